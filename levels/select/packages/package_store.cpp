/*
 * Maps level numbers to package files and guards each storage access with `isDownloadable`, so
 * other numbers never reach the storage directory.
 */
#include "levels/select/packages/package_store.h"

#include "platform/storage.h"
#include "shell/record/keys.h"

namespace tamboril {

std::string packageName(int level) {
    return "Tamboril_" + std::to_string(level);
}

bool comesInsideApp(int level) {
    return level >= 1 && level <= levelsInApp;
}

bool isDownloadable(int level) {
    // Level 5 comes inside the app and level 6 is the first downloaded one; 0 is neither.
    return level > levelsInApp && level <= levelCount;
}

bool PackageStore::stored(int level) const {
    return isDownloadable(level) && storage_.exists(packageName(level));
}

std::optional<std::string> PackageStore::read(int level) const {
    if (!isDownloadable(level)) return std::nullopt;
    return storage_.read(packageName(level));
}

bool PackageStore::write(int level, std::string_view bytes) {
    // False means either a level that is not downloadable or a failed write.
    return isDownloadable(level) && storage_.write(packageName(level), bytes);
}

void PackageStore::DeleteFile(int level) {
    if (isDownloadable(level)) storage_.remove(packageName(level));
}

}  // namespace tamboril
