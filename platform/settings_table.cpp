/*
 * Holds the rows that define which settings exist, and hands them out as one read-only span. Row
 * order matters: the environment is checked and the help printed in it, and a lookup by name takes
 * the first match, so names must be unique. Fallbacks bypass settingProblem, so a Number's must
 * parse (otherwise it reads as 0) and a Choice's must be among its choices. For example, the row
 * ADVERT_LOAD_MS makes TAMBORIL_ADVERT_LOAD_MS a variable, which reads as 400 until overridden. An
 * empty fallback reads as empty text, except that Settings::text replaces the one of STORAGE with
 * a directory.
 */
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
    {"BANNER_GAMES", Text, "", "Store pages of the maker's games on the congratulation panel's banner, one per frame, separated by spaces; unset, the banner opens nothing"},

    // Economy
    {"ADVERT_REWARDED", Choice, "pays", "Rewarded videos: a stand-in card that pays when it ends, no fill, a load error, a video that fails to show, or no such unit", "pays|no-fill|load-error|fails-to-show|absent"},
    {"ADVERT_REWARDED_SECOND", Choice, "as-first", "The second rewarded unit (the one that pays at its reward event): as the first, or one of the same outcomes", "as-first|pays|no-fill|load-error|fails-to-show|absent"},
    {"ADVERT_INTERSTITIAL", Choice, "no-fill", "Interstitial adverts: no fill, a stand-in card with a close button, a load error, one that fails to show, or no such unit", "no-fill|fills|load-error|fails-to-show|absent"},
    {"ADVERT_APP_OPEN", Choice, "no-fill", "App-open adverts, as the interstitial ones", "no-fill|fills|load-error|fails-to-show|absent"},
    {"ADVERT_LOAD_MS", Number, "400", "How long, in milliseconds, a stand-in advert takes to load"},
    {"ADVERT_CARD_MS", Number, "3000", "How long, in milliseconds, a stand-in advert card shows before it is dismissed"},
    {"CONSENT", Choice, "not-required", "The consent service's answer: not required, obtained, not determined, required with a form (shown as a card), required with no form, required with a form that fails to load, or a failed request", "not-required|obtained|unknown|form|no-form|form-fails|fails"},
    {"TIME_SERVER", Address, "", "Web host of the daily reward's server time (GET /korvexgames/GetDate1.php?id=<ms>, answering Unix seconds); unset, the device's clock answers"},
    {"SOLUTION_VIDEOS", Text, "", "Solution-video links of levels 1 to 30: the levels' rows with semicolons between them, each row's links (video 1 first) with commas between them; an empty link means no video"},
    {"WALKTHROUGHS", Text, "", "Walkthrough links of levels 1 to 30, with commas between them; an empty link means no walkthrough"},

    // Outreach
    {"MORE_GAMES_HOST", Address, "", "Web address of the host of the maker's promotion packages and their version files; unset, none is fetched"},
    {"STUDIO_HOST", Address, "", "Web address of the maker's studio host: the daily-reward promotion's version file, and every promotion package after a 404"},
    {"STORAGE_BUCKET", Address, "", "Web address of the storage bucket of the new-game promotion's file and package"},
    {"NEW_GAME_DAY_ELEMENT", Text, "", "Element of the new-game promotion file, named after another game of the maker, whose id is the pop-up package's version for the daily readings; unset, they fetch no package"},
    {"NEWS_GAMES_PAGE", Text, "", "Store address that the id of a game of the news panel's game bars is appended to; unset, they open nothing"},
    {"OFFLINE_GAME_PAGE", Text, "", "Store page of the maker's game that a promotion slot offers while its package is not loaded"},
    {"OFFLINE_GAME_NAME", Text, "MoreGames", "Name of that game in the analytics events of the slots' fixed offer"},
    {"REALTIME_DATABASE", Choice, "local", "Realtime database of invites: kept in a folder, none at all, or one that fails every access", "local|absent|fails"},
    {"REALTIME_DATABASE_FOLDER", Path, "", "Folder of the realtime database's nodes; installs that name the same folder share one database. Unset, realtime-database in the storage directory"},
    {"DATABASE_URL", Address, "", "Address of the realtime database that invites are credited in"},
    {"INVITE_MARKER", Text, "TWIN", "First four characters of every invite's referral id"},
    {"INVITE_KEY", Number, "4621", "Key that an invite's referral id is scrambled with in the invite link, below 55296"},
};
// clang-format on

}  // namespace

// The span takes its length from the array, so a new row shows up in lookup, environment reading
// and help without a change here. Array and string literals have static storage, so pointers to
// rows and views of their texts stay valid for the whole run; Settings relies on this when it
// keeps a pointer to a row while it checks a value. Rows are constant, and changed values live in
// each Settings object's overrides, so two such objects share the defaults but not the overrides.
std::span<const SettingInfo> settingsTable() {
    return table;
}

}  // namespace tamboril
