/*
 * Keeps each value as a file whose place below the folder is its database path. The file work is
 * done inside the call, but the answer is queued on the database's own scope and wrapped in the
 * caller's guard, so it is dropped if either has ended. Values left for disconnection wait in
 * memory until the destructor writes them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/services/realtime_database.h"

namespace tamboril {

namespace fs = std::filesystem;

// Accepts names joined by single slashes, such as "a/b_1", and refuses "/a", "a/" and "a//b". Dots
// are refused as well, so neither ".." nor a name ending in ".part" passes.
bool RealtimeDatabase::validPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    char previous = '/';
    for (char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain && c != '/') return false;
        if (c == '/' && previous == '/') return false;
        previous = c;
    }
    return true;
}

FolderDatabase::FolderDatabase(Stage& stage, std::string folder, Mode mode)
    : folder_(std::move(folder)), mode_(mode), scope_(stage) {}

FolderDatabase::~FolderDatabase() {
    // The client goes: what it left for that moment is put in place.
    for (const auto& [path, value] : onDisconnect_) {
        // Taking an error code keeps a failed directory creation from throwing out of the
        // destructor.
        std::error_code error;
        fs::path file = fs::path(folder_) / path;
        fs::create_directories(file.parent_path(), error);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << value;
    }
}

void FolderDatabase::readOnce(Scope& scope, std::string path,
                              std::function<void(bool ok, std::optional<std::string> value)> done) {
    bool ok = usable(path);
    std::optional<std::string> value;
    if (ok) {
        std::ifstream file(fs::path(folder_) / path, std::ios::binary);
        // A file that cannot be opened leaves `value` empty while `ok` stays true, so callers can
        // tell an absent value from an unusable path.
        if (file) {
            std::ostringstream bytes;
            bytes << file.rdbuf();
            value = std::move(bytes).str();
        }
    }
    scope_.soon([reply = scope.guard(std::move(done)), ok, value = std::move(value)] { reply(ok, value); });
}

void FolderDatabase::set(Scope& scope, std::string path, std::string value, std::function<void(bool ok)> done) {
    // The guard calls whatever it was given, and calling an empty `std::function` would throw.
    if (!done) done = [](bool) {};
    bool ok = usable(path);
    if (ok) {
        std::error_code error;
        fs::path file = fs::path(folder_) / path;
        fs::create_directories(file.parent_path(), error);
        // Written beside, then moved into place, so that a reader never sees half a value.
        fs::path part = file;
        part += ".part";
        {
            // The inner block closes the stream before the rename, and the flush brings out write
            // errors while the old value is still in place.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << value;
            ok = static_cast<bool>(out.flush());
        }
        if (ok) fs::rename(part, file, error);
        ok = ok && !error;
    }
    scope_.soon([reply = scope.guard(std::move(done)), ok] { reply(ok); });
}

void FolderDatabase::remove(Scope& scope, std::string path, std::function<void(bool ok)> done) {
    if (!done) done = [](bool) {};
    bool ok = usable(path);
    if (ok) {
        std::error_code error;
        // Takes everything below the path too. A path that does not exist is no error, so removing
        // it twice succeeds.
        fs::remove_all(fs::path(folder_) / path, error);
        ok = !error;
    }
    scope_.soon([reply = scope.guard(std::move(done)), ok] { reply(ok); });
}

void FolderDatabase::setOnDisconnect(std::string path, std::string value) {
    // A later value for the same path replaces the earlier one; an unusable path is dropped
    // without an answer.
    if (usable(path)) onDisconnect_[std::move(path)] = std::move(value);
}

}  // namespace tamboril
