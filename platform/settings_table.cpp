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
    {"STORE_PAGE", Text, "", "Store page of this game, a web or market: link: shared by the share button, opened by rate and update; unset, nothing opens"},
    {"DEVELOPER_PAGE", Text, "", "Store listing of the maker's other games, a web or market: link"},
    {"FACEBOOK_PAGE", Address, "", "The maker's page on Facebook"},
    {"INSTAGRAM_PAGE", Address, "", "The maker's page on Instagram"},
    {"TWITTER_PAGE", Address, "", "The maker's page on Twitter"},
    {"CHAT_LINK", Address, "", "Web link of the maker's WhatsApp chat"},
    {"YOUTUBE_PAGE", Address, "", "The maker's channel on YouTube, from the community panel after a level"},
    {"SUPPORT_MAIL", Text, "", "Support mail address of the contact buttons; unset, they open nothing"},
    {"SUPPORT_MAIL_COPIES", Text, "", "Further support addresses, with commas between them, that the contact mail is copied to"},

    // Game services, analytics, push and updates
    {"APP_ID", Text, "org.example.tamborilwood", "The app's package id, as its store page names it; the review service is set up with it"},
    {"GAME_SERVICES", Choice, "local", "Game services: a local player, none at all, or a sign-in that always fails", "local|absent|sign-in-fails"},
    {"GAME_SERVICES_FOLDER", Path, "", "Folder of the local player's leaderboards and saved games; storage directories that name the same folder share one account. Unset, game-services in the storage directory"},
    {"PLAYER_NAME", Text, "Player", "Name of the local player of the game services"},
    {"LEADERBOARD_ID", Text, "completed_levels", "Id of the game services' leaderboard of completed levels"},
    {"ANALYTICS_FILE", Path, "", "File that analytics events are appended to, one JSON object a line; unset, they go nowhere"},
    {"PUSH", Choice, "unsupported", "Push notifications: unsupported, or supported with the permission granted, denied or not yet asked (the dialog grants)", "unsupported|granted|denied|undecided"},
    {"APP_UPDATE", Choice, "unsupported", "In-app updates: unsupported, supported with no update, or an update available (its flow starts and is cancelled)", "unsupported|none|available"},
    {"INSTALL_REFERRER", Text, "", "Referrer text of this installation"},
    {"DAILY_INVITE_MARKER", Text, "TWDI", "First four characters of every daily invite's referral id"},
    {"DAILY_INVITE_KEY", Number, "5147", "Key that a daily invite's referral id is scrambled with in the install's referrer text"},
    {"NETWORK_PROBE", Address, "", "Public web address whose reachability the network monitor probes; unset, the network counts as unreachable"},
    {"NETWORK_PROBE_INTERVAL_MS", Number, "30000", "How often, in milliseconds, the network monitor probes again; 0, only when asked"},

    // Levels
    {"LEVEL_SERVER", Address, "", "Folder address of the level server"},
    {"LEVEL_MIRROR", Address, "", "Asked once when the level server answers 404"},
    {"CONFIG_HOST", Address, "", "Host of the remote configuration tamborilwood/tamborilwood.xml; unset, none is read"},
    {"ARCHITECTURE", Text, "armv7", "Processor architecture whose newest app version the remote configuration names: armv7, or any other for the 64-bit entry"},
    {"MORE_GAME_1", Text, "", "Store page of the first of the maker's games on the level selection's last page, a web or market: link"},
    {"MORE_GAME_2", Text, "", "Store page of the second of those games"},
    {"MORE_GAME_3", Text, "", "Store page of the third of those games"},

    // Economy

    // Outreach
};
// clang-format on

}  // namespace

std::span<const SettingInfo> settingsTable() {
    return table;
}

}  // namespace tamboril
