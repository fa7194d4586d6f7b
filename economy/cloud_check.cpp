// The wallet's way to the cloud: a short wait for the network before the cloud save starts.
#include "economy/economy.h"
#include "platform/platform.h"
#include "platform/services/services.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr Milliseconds networkLimit{3000};

}  // namespace

void Economy::CheckNetBeforeSave() {
    preCheck(CloudMonitor_, AutoSave);
}

void Economy::CheckNetBeforeAutoSave() {
    preCheck(CloudMonitor2_, AutoCheckSnapShot);
}

void Economy::preCheck(CloudCheck& check, const std::function<void()>& save) {
    Services& services = shell_.services();
    if (!services.games || !services.games->signedIn()) return;
    if (!check.monitor && services.newNetworkMonitor) check.monitor = services.newNetworkMonitor();
    if (!check.monitor) return;
    CloudCheck* waiting = &check;
    const std::function<void()>* push = &save;
    check.monitor->start(scope_, [this, waiting, push](bool reachable) {
        // Unreachable: keep waiting for a better report until the limit.
        if (!reachable) return;
        scope_.cancel(waiting->limit);
        waiting->monitor->stop();
        if (*push) (*push)();
    });
    // A second wait shares the monitor; the earlier limit still ends it for both.
    check.limit = scope_.after(networkLimit, [this, waiting] {
        scope_.cancel(waiting->limit);
        waiting->monitor->stop();
    });
}

}  // namespace tamboril
