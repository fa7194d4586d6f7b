#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "platform/xml.h"

namespace tamboril {

class PackageStore;
struct DownloadKeys;

// The level version list "LevelVersionCheck.xml" of the level server: the newest version of each level's
// package. Read once a run; a stored package whose installed version is lower is deleted, and every
// download records the version that it brought.
class LevelVersions {
public:
    LevelVersions(Http& http, PackageStore& store, DownloadKeys& keys) : http_(http), store_(store), keys_(keys) {}

    // `levelVersionCheckFun`: asks the server at `srcUrl` for the list. Without a server nothing is asked.
    void levelVersionCheckFun(const std::string& srcUrl);
    // `LevelUpdatecheck`: the list's text has come. Malformed text is no list.
    void LevelUpdatecheck(std::string_view text);

    bool read() const { return LevelVersionCheck.has_value(); }
    // The list's version of a level: nothing before the list is read or for a level it does not name; a
    // text that is no number reads as nothing too.
    std::optional<double> newest(int level) const;
    // A package of the level was stored: its installed version `L<n>` rises to the list's, whole part only,
    // when that is higher; the key is set for the next record write.
    void recordDownload(int level);

    static constexpr std::string_view fileName = "LevelVersionCheck.xml";

private:
    Http& http_;
    PackageStore& store_;
    DownloadKeys& keys_;
    std::optional<XmlElement> LevelVersionCheck;
    std::unique_ptr<HttpTransfer> request_;
};

}  // namespace tamboril
