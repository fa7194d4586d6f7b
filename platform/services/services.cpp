/*
 * Builds the set of local services from the settings. Small functions first turn setting texts
 * into modes, and `makeLocalServices` then hands these to the constructors along with the stage,
 * storage and device. The services are made at once, except for network monitors, for which the
 * caller gets a factory.
 */
#include "platform/services/services.h"

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/storage.h"

namespace tamboril {

namespace {

// Short, so that a save waiting on the network is not held up long.
constexpr Milliseconds probeTimeout = 3000ms;

// Any text not named here, a misspelt one included, gives working services.
LocalGameServices::Mode gameServicesMode(const Settings& settings) {
    if (settings.is("GAME_SERVICES", "absent")) return LocalGameServices::Mode::Absent;
    if (settings.is("GAME_SERVICES", "sign-in-fails")) return LocalGameServices::Mode::SignInFails;
    return LocalGameServices::Mode::Present;
}

// Unlike the game services, updates are off unless a setting names a mode.
LocalAppUpdate::Mode updateMode(const Settings& settings) {
    if (settings.is("APP_UPDATE", "none")) return LocalAppUpdate::Mode::NoUpdate;
    if (settings.is("APP_UPDATE", "available")) return LocalAppUpdate::Mode::Available;
    return LocalAppUpdate::Mode::Unsupported;
}

// "unsupported" is not handled here: it falls through to `Undecided`, and `makeLocalServices`
// tests for it separately.
PushAuthorisation pushAuthorisation(const Settings& settings) {
    if (settings.is("PUSH", "granted")) return PushAuthorisation::Granted;
    if (settings.is("PUSH", "denied")) return PushAuthorisation::Denied;
    return PushAuthorisation::Undecided;
}

// Falls back to a working database when neither text matches.
FolderDatabase::Mode databaseMode(const Settings& settings) {
    if (settings.is("REALTIME_DATABASE", "absent")) return FolderDatabase::Mode::Absent;
    if (settings.is("REALTIME_DATABASE", "fails")) return FolderDatabase::Mode::Fails;
    return FolderDatabase::Mode::Present;
}

}  // namespace

Services makeLocalServices(const Platform& platform) {
    return makeLocalServices(platform.settings, platform.stage, platform.storage, platform.http, platform.device);
}

Services makeLocalServices(const Settings& settings, Stage& stage, Storage& storage, Http& http, Device& device) {
    std::string folder = settings.text("GAME_SERVICES_FOLDER");
    // With no folder named, the files go below this app's own storage directory; naming one lets
    // several installs share it.
    if (folder.empty()) folder = storage.directory() + "/game-services";

    Services services;
    services.games = std::make_unique<LocalGameServices>(stage, device, folder, storage, gameServicesMode(settings),
                                                         settings.text("PLAYER_NAME"));
    services.analytics = std::make_unique<FileAnalytics>(settings.text("ANALYTICS_FILE"));
    // The one setting decides both support and the starting authorisation.
    services.push = std::make_unique<LocalPushNotifications>(stage, !settings.is("PUSH", "unsupported"),
                                                             pushAuthorisation(settings));
    services.update = std::make_unique<LocalAppUpdate>(stage, updateMode(settings));
    services.referrer = std::make_unique<LocalInstallReferrer>(stage, settings.text("INSTALL_REFERRER"));
    services.review = std::make_unique<LocalReview>(stage);
    services.share = std::make_unique<ClipboardShareSheet>(stage, device);
    std::string databaseFolder = settings.text("REALTIME_DATABASE_FOLDER");
    if (databaseFolder.empty()) databaseFolder = storage.directory() + "/realtime-database";
    services.database = std::make_unique<FolderDatabase>(stage, databaseFolder, databaseMode(settings));
    // The stage and the HTTP client are held by reference and must outlive this factory and its
    // monitors. The address and interval are copied now, so later changes to the settings do not
    // reach new monitors. Each call makes a separate monitor with its own listener and timers.
    services.newNetworkMonitor = [&stage, &http, address = settings.text("NETWORK_PROBE"),
                                  interval = Milliseconds(settings.number("NETWORK_PROBE_INTERVAL_MS"))] {
        return std::make_unique<HttpNetworkMonitor>(stage, http, address, interval, probeTimeout);
    };
    return services;
}

}  // namespace tamboril
