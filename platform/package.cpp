/*
 * Turns the bytes of a package into a live object holding its code, artwork, texts and raw
 * entries. PackageLoader makes the checks its caller's route calls for and passes the parsed
 * contents to open, which compares name and interface version, builds a LoadedPackage, has it take
 * the data and then loads the code. Failures come back as a PackageResult with a null package and
 * a message. The shared pointers handed out, assets included, keep the whole package alive, and
 * the code is unloaded when the last of them goes.
 */
#include "platform/package.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include "platform/clip_data.h"
#include "platform/package_file.h"

namespace tamboril {

namespace {

// Far above any real package; a file beyond it is not even read.
constexpr std::size_t maxPackageBytes = std::size_t{256} << 20;

// The code and artwork entries and those under the text prefix are interpreted on loading. The
// others stay as raw bytes for read.
constexpr std::string_view codeEntry = "code.so";
constexpr std::string_view artworkEntry = "artwork";
constexpr std::string_view textPrefix = "text/";

// A package name is also a file name, so it is kept plain.
bool isPlainName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and a slash is not among the characters
    // allowed below, so a name joined to the built-in directory stays directly inside it.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
        if (!fine) return false;
    }
    return true;
}

// The whole file, read once; nothing for a missing, unreadable or oversized one.
std::optional<std::string> readWhole(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    auto size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 when the size cannot be told. The limit is checked before the string is made,
    // so an oversized file costs no memory.
    if (size < 0 || static_cast<std::uint64_t>(size) > maxPackageBytes) {
        error = path + " is not a package of a sensible size";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!file.read(bytes.data(), size)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

// One object serves as both the package and its assets. It has to be set up in order: made by
// make_shared, self_ set, take, then loadCode, which looks for the code among the entries that
// take stored.
class LoadedPackage final : public Package, public Assets {
public:
    ~LoadedPackage() override {
        // The module goes before the descriptor. Closing first would free the number while a
        // module is still loaded under it, and the next package to get that number would be
        // refused by the check in loadCode.
        if (module_) dlclose(module_);
        if (moduleFile_ >= 0) close(moduleFile_);
    }

    const std::string& name() const override { return name_; }
    const std::string& version() const override { return version_; }
    // The pointer aims at the Assets part but shares ownership of the whole package, so holding
    // only the assets keeps the code loaded too.
    std::shared_ptr<const Assets> assets() const override { return {self_.lock(), this}; }
    void* symbol(const char* symbolName) const override { return module_ ? dlsym(module_, symbolName) : nullptr; }

    const Artwork& artwork() const override { return artwork_; }
    std::optional<std::string> read(std::string_view entry) const override {
        auto found = entries_.find(entry);
        if (found == entries_.end()) return std::nullopt;
        return found->second;
    }
    bool has(std::string_view entry) const override { return entries_.find(entry) != entries_.end(); }
    // Looks in the one language asked for. An unknown language and an unknown key both give
    // nothing, with no fallback to another language here.
    std::optional<std::string> text(std::string_view languageId, std::string_view key) const override {
        auto catalogue = catalogues_.find(languageId);
        if (catalogue == catalogues_.end()) return std::nullopt;
        auto found = catalogue->second.find(key);
        if (found == catalogue->second.end()) return std::nullopt;
        return found->second;
    }

    // Everything but the code. The error, if the contents do not make a package.
    std::optional<std::string> take(PackageContents contents) {
        name_ = std::move(contents.name);
        version_ = std::move(contents.version);
        entries_ = std::move(contents.entries);
        // A package without artwork is valid and keeps a default Artwork. The encoded entry stays
        // in entries_, so read can still return it.
        if (auto artwork = entries_.find(artworkEntry); artwork != entries_.end()) {
            auto decoded = decodeArtwork(artwork->second);
            if (!decoded) return "its artwork is damaged";
            artwork_ = std::move(*decoded);
        }
        for (const auto& [entry, bytes] : entries_) {
            if (!entry.starts_with(textPrefix)) continue;
            auto catalogue = decodeCatalogue(bytes);
            if (!catalogue) return "its catalogue " + entry + " is damaged";
            // The language id is what follows the prefix: "text/english" fills the catalogue
            // "english".
            catalogues_.emplace(entry.substr(textPrefix.size()), std::move(*catalogue));
        }
        return std::nullopt;
    }

    // Loads the code from the bytes in memory, in a sealed file that nothing can change once it is
    // written, so what runs is exactly what was checked. The error, if it does not load.
    std::optional<std::string> loadCode() {
        auto code = entries_.find(codeEntry);
        // No code is not an error: the package then holds data alone and symbol returns null.
        if (code == entries_.end()) return std::nullopt;
        // Sealing has to be allowed here, at creation, or adding the seals below would fail.
        // MFD_CLOEXEC keeps the descriptor from programs started by exec.
        int file = memfd_create(("package " + name_).c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (file < 0) return std::string("cannot hold its code: ") + std::strerror(errno);
        // Stored at once, so that the destructor closes it on every failing return below.
        moduleFile_ = file;
        std::string_view rest = code->second;
        // write may take only part of the bytes, so the loop goes on from where it stopped. A
        // signal before anything was written means another try; a result of 0 counts as failure,
        // or the loop might never end.
        while (!rest.empty()) {
            ssize_t written = write(file, rest.data(), rest.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return std::string("cannot hold its code: ") + std::strerror(errno);
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        if (fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
            return std::string("cannot seal its code: ") + std::strerror(errno);
        }
        // The loader knows modules by path, and this path names the descriptor. One that is still loaded
        // under the same number (kept alive by something) would be handed back instead of this code.
        std::string path = "/proc/self/fd/" + std::to_string(file);
        // RTLD_NOLOAD only asks whether the path is loaded, but a hit still adds a reference,
        // which dlclose gives back.
        if (void* stale = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            dlclose(stale);
            return std::string("another module is still loaded as ") + path;
        }
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) {
            const char* why = dlerror();
            return std::string("its code does not load: ") + (why ? why : "unknown error");
        }
        // From here on has and read no longer find the code, the same as in a package opened
        // without it.
        entries_.erase(code);  // the module holds it now
        return std::nullopt;
    }

    // Set by open right after construction, and needed by assets. It is weak because a shared
    // pointer to itself would keep the package from ever being destroyed.
    std::weak_ptr<LoadedPackage> self_;

private:
    std::string name_;
    std::string version_;
    std::map<std::string, std::string, std::less<>> entries_;
    Artwork artwork_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> catalogues_;
    void* module_ = nullptr;
    // Stays open as long as the module is loaded, so that its number, and with it the module's
    // path, cannot pass to another package meanwhile.
    int moduleFile_ = -1;
};

PackageResult failure(std::string_view name, std::string why) {
    return {nullptr, "package " + std::string(name) + ": " + std::move(why)};
}

// Whether open loads the code or drops it before the package is built.
enum class Code { Load, Leave };

// The last step for both kinds, once the contents are known to be the package asked for.
PackageResult open(std::string_view name, PackageContents contents, Code code = Code::Load) {
    if (contents.name != name) return failure(name, "the file holds the package " + contents.name);
    if (contents.interfaceVersion != packageInterfaceVersion) {
        return failure(name, "made for interface version " + std::to_string(contents.interfaceVersion) +
                                 ", this app has " + std::to_string(packageInterfaceVersion));
    }
    auto package = std::make_shared<LoadedPackage>();
    package->self_ = package;
    // With the entry gone, loadCode finds nothing to load and reports success, so both kinds share
    // the steps below.
    if (code == Code::Leave) contents.entries.erase(std::string(codeEntry));
    // On an error the half-built package is destroyed on return, which also releases a descriptor
    // it had opened.
    if (auto error = package->take(std::move(contents))) return failure(name, *error);
    if (auto error = package->loadCode()) return failure(name, *error);
    return {package, {}};
}

}  // namespace

PackageLoader::PackageLoader(std::string builtInDirectory, std::string publicKey)
    : builtInDirectory_(std::move(builtInDirectory)), publicKey_(std::move(publicKey)) {}

bool PackageLoader::isBuiltIn(std::string_view name) const {
    if (!isPlainName(name)) return false;
    struct stat info {};
    // Only a regular file counts, so a directory of that name does not. The contents are not read,
    // so openBuiltIn may still fail after a true here.
    return stat((builtInDirectory_ + "/" + std::string(name)).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PackageLoader::isAuthentic(std::string_view name, std::string_view bytes) const {
    if (publicKey_.empty() || !isPlainName(name) || bytes.size() > maxPackageBytes) return false;
    auto contents = readSignedPackage(bytes, publicKey_);
    // Nothing is decoded or loaded, so damaged artwork or code that does not load shows up only in
    // openSigned.
    return contents && contents->name == name && contents->interfaceVersion == packageInterfaceVersion;
}

PackageResult PackageLoader::openBuiltIn(std::string_view name) const {
    if (!isPlainName(name)) return failure(name, "not a package name");
    std::string error;
    auto bytes = readWhole(builtInDirectory_ + "/" + std::string(name), error);
    if (!bytes) return failure(name, error);
    // readPackage drops a signature without checking it, so a built-in package need not be signed.
    auto contents = readPackage(*bytes);
    if (!contents) return failure(name, "the file is not a whole package");
    return open(name, std::move(*contents));
}

PackageResult PackageLoader::openSigned(std::string_view name, std::string_view bytes) const {
    if (publicKey_.empty()) return failure(name, "no package key is set, so nothing from outside loads");
    if (!isPlainName(name)) return failure(name, "not a package name");
    if (bytes.size() > maxPackageBytes) return failure(name, "too large");
    auto contents = readSignedPackage(bytes, publicKey_);
    if (!contents) {
        // readSignedPackage gives nothing for any failure, so the bytes are read once more, only
        // to choose the message.
        bool whole = readPackage(bytes).has_value();
        return failure(name, whole ? "not signed with our key, or changed since" : "not a whole package");
    }
    return open(name, std::move(*contents));
}

PackageResult PackageLoader::openWithoutCode(std::string_view bytes) {
    if (bytes.size() > maxPackageBytes) return failure("", "too large");
    auto contents = readPackage(bytes);
    if (!contents) return failure("", "not a whole package");
    // The package is opened under the name in its own manifest, so the name check in open passes
    // and the interface version is what can still be refused. The copy is needed because contents
    // is moved from in the next call.
    std::string name = contents->name;
    return open(name, std::move(*contents), Code::Leave);
}

}  // namespace tamboril
