#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamboril {

class Storage;

// Levels 1 to this come inside the app; the others are downloaded.
inline constexpr int levelsInApp = 5;

// The name of level n's package, inside the app and on the level server: "Tamboril_<n>".
std::string packageName(int level);
bool comesInsideApp(int level);
// Whether a level's package is downloaded: 6 to 50.
bool isDownloadable(int level);

// The downloaded level packages in the storage directory, one file each under its package name. A level
// counts as stored when its file exists. Only verified, whole packages are written, each in one rename.
class PackageStore {
public:
    explicit PackageStore(Storage& storage) : storage_(storage) {}

    bool stored(int level) const;
    std::optional<std::string> read(int level) const;
    bool write(int level, std::string_view bytes);
    // `DeleteFile`: removes a downloaded level's file if there is one; levels inside the app and numbers
    // outside 1 to 50 are left alone.
    void DeleteFile(int level);

private:
    Storage& storage_;
};

}  // namespace tamboril
