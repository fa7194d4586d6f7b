#pragma once

#include <optional>
#include <string>

namespace tamboril {

// "tamboril-wood" in the XDG data directory: $XDG_DATA_HOME, else ~/.local/share. Nothing when
// neither that nor $HOME is set.
std::optional<std::string> defaultStorageDirectory();

// Where the built-in packages lie: "packages" beside the program in a build tree, else the installed
// share/tamboril-wood/packages.
std::string builtInPackageDirectory();

}  // namespace tamboril
