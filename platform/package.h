#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/scope.h"

namespace tamboril {

// Raised with every change to the platform's headers or the level contract that breaks built packages.
inline constexpr int packageInterfaceVersion = 1;

// A loaded package. Its code is unloaded with it, so destroy whatever that code made first, callbacks
// included. Loading adds nothing to the class space: Stage::addAssets does.
class Package {
public:
    virtual ~Package() = default;

    virtual const std::string& name() const = 0;
    virtual const std::string& version() const = 0;
    virtual std::shared_ptr<const Assets> assets() const = 0;
    // An `extern "C"` symbol of the package's code; null when it has no such symbol, or no code.
    virtual void* symbol(const char* name) const = 0;
};

struct PackageResult {
    std::shared_ptr<Package> package;  // null on failure
    std::string error;
};

class PackageLoader {
public:
    using Done = std::function<void(PackageResult)>;

    // `publicKey` is an Ed25519 key in hex. Without one, nothing from outside the app loads.
    PackageLoader(std::string builtInDirectory, std::string publicKey);

    bool isBuiltIn(std::string_view name) const;
    // Whether these bytes are the package of that name, whole, signed with our key and made for this app.
    bool isAuthentic(std::string_view name, std::string_view bytes) const;

    // Both complete on a later tick, unless the scope has ended by then.
    void loadBuiltIn(Scope& scope, std::string name, Done done) const {
        scope.soon(
            [loader = *this, name = std::move(name), done = std::move(done)] { done(loader.openBuiltIn(name)); });
    }
    void loadSigned(Scope& scope, std::string name, std::string bytes, Done done) const {
        scope.soon([loader = *this, name = std::move(name), bytes = std::move(bytes), done = std::move(done)] {
            done(loader.openSigned(name, bytes));
        });
    }

    // At once: for the shell's own artwork, which the first frame needs, and for tools.
    PackageResult openBuiltIn(std::string_view name) const;
    // At once: for tools and tests. The game loads what comes from outside through loadSigned.
    PackageResult openSigned(std::string_view name, std::string_view bytes) const;
    // The artwork, pictures, sounds and texts of any whole package, never its code, which is neither
    // loaded nor run: for tools that only look at a package.
    static PackageResult openWithoutCode(std::string_view bytes);

private:
    std::string builtInDirectory_;
    std::string publicKey_;
};

}  // namespace tamboril
