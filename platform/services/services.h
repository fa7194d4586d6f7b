#pragma once

#include <functional>
#include <memory>

#include "platform/services/analytics.h"
#include "platform/services/app_update.h"
#include "platform/services/game_services.h"
#include "platform/services/install_referrer.h"
#include "platform/services/network_monitor.h"
#include "platform/services/push_notifications.h"
#include "platform/services/realtime_database.h"
#include "platform/services/review.h"
#include "platform/services/share_sheet.h"

namespace tamboril {

struct Platform;

// The phone services that the shell reaches. Each belongs to the platform that made it, and must be
// dropped before that platform's stage.
struct Services {
    std::unique_ptr<GameServices> games;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PushNotifications> push;
    std::unique_ptr<AppUpdate> update;
    std::unique_ptr<InstallReferrer> referrer;
    std::unique_ptr<Review> review;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<RealtimeDatabase> database;
    // The shell keeps several monitors of the one address.
    std::function<std::unique_ptr<NetworkMonitor>()> newNetworkMonitor;
};

class Device;
class Http;
class Settings;
class Stage;
class Storage;

// The local stand-ins, as the settings ask (docs/settings.md, "Game services, analytics, push and
// updates"). The game-services session is remembered in `storage`.
Services makeLocalServices(const Settings& settings, Stage& stage, Storage& storage, Http& http, Device& device);
Services makeLocalServices(const Platform& platform);

}  // namespace tamboril
