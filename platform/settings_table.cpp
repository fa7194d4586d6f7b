#include "platform/settings.h"

namespace tamboril {

namespace {

using enum SettingInfo::Kind;

// clang-format off
constexpr SettingInfo table[] = {
    // Platform
    {"STORAGE", Path, "", "Directory of saved games and downloads; unset, tamboril-wood in the XDG data directory"},
    {"PACKAGE_KEY", HexKey, "", "Public key that downloaded packages are signed with; unset, none is loaded"},
    {"HTTP_STALL_MS", Number, "20000", "How long, in milliseconds, a transfer may receive nothing before it fails"},

    // Shell

    // Game services, analytics, push and updates

    // Levels
    {"LEVEL_SERVER", Address, "", "Folder address of the level server"},
    {"LEVEL_MIRROR", Address, "", "Asked once when the level server answers 404"},

    // Economy

    // Outreach
};
// clang-format on

}  // namespace

std::span<const SettingInfo> settingsTable() {
    return table;
}

}  // namespace tamboril
