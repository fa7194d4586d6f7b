/*
 * Derives two folder paths from the environment and the running program's own location, creating
 * neither folder.
 */
#include "platform/desktop/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tamboril {

namespace {

// getenv gives null for an unset variable, and a std::string must not be built from null.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::optional<std::string> defaultStorageDirectory() {
    // The XDG rules ignore a relative data directory.
    const std::filesystem::path data = environment("XDG_DATA_HOME");
    if (data.is_absolute()) return (data / "tamboril-wood").string();
    const std::filesystem::path home = environment("HOME");
    if (home.is_absolute()) return (home / ".local" / "share" / "tamboril-wood").string();
    return std::nullopt;
}

std::string builtInPackageDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current directory stands in for the program's folder.
    const std::filesystem::path folder = error ? std::filesystem::current_path(error) : program.parent_path();
    if (std::filesystem::is_directory(folder / "packages", error)) return (folder / "packages").string();
    // A program at /opt/x/bin/game gives /opt/x/share/tamboril-wood/packages, returned without
    // checking that it exists.
    return (folder.parent_path() / "share" / "tamboril-wood" / "packages").string();
}

}  // namespace tamboril
