#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"

namespace tamboril {

class LevelVersions;
class PackageLoader;
class PackageStore;

// Where level packages come from, and what every fetch of one shares.
struct LevelServer {
    Http& http;
    const PackageLoader& packages;
    PackageStore& store;
    LevelVersions& versions;
    std::string srcUrl;      // the level server's folder, ending in "/"; empty when none is set
    std::string new_srcUrl;  // its mirror, asked once after a 404; may be empty

    // A folder address as the settings give it, with the "/" that package names are appended to.
    static std::string folder(std::string address);
    // The largest package a fetch accepts.
    static constexpr std::size_t maxPackageSize = std::size_t{64} << 20;
};

// Why a fetch did not store its package.
enum class FetchFailure {
    NoServer,      // no level server is set
    Unreachable,   // no whole answer: refused, dropped, stalled or larger than a package may be
    ServerError,   // an answer other than 2xx, or 404 from both the server and the mirror
    NotAuthentic,  // the bytes are not the level's package, whole and signed with our key
    NotWritten,    // the storage directory would not take it
};

// One fetch of one level's package, with its own mirror state: the level server first, the mirror once
// after a 404 there. Only a whole 2xx body that is the level's authentic package is written, by rename,
// under the level the fetch was made for; then that level's installed version is raised to the
// version list's. Dropping the fetch, or starting it again, abandons the transfer under way.
class PackageFetch {
public:
    struct Handlers {
        std::function<void(std::int64_t received, std::int64_t total)> progress = {};
        // The package is stored; `fromMirror` says which host served it.
        std::function<void(int level, bool fromMirror)> stored = {};
        std::function<void(int level, FetchFailure failure)> failed = {};
    };

    explicit PackageFetch(LevelServer& server) : server_(server) {}

    void start(int level, Handlers handlers);
    // Keeps the transfer but none of its outcome handlers: it still stores what arrives.
    void forget() { handlers_ = {}; }
    void cancel();
    bool busy() const { return transfer_ != nullptr; }
    int level() const { return level_; }
    bool onMirror() const { return load_error_; }

private:
    void request();
    void answered(const HttpResponse& response);
    void fail(FetchFailure failure);

    LevelServer& server_;
    Handlers handlers_;
    int level_ = 0;
    // The mirror state: false while the level server is asked, true once the fetch moved to the mirror.
    bool load_error_ = false;
    std::unique_ptr<HttpTransfer> transfer_;
    // Bumped by every start and cancel, so that an answer for an abandoned request is told apart.
    std::uint64_t generation_ = 0;
};

}  // namespace tamboril
