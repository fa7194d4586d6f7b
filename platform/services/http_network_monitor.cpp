#include "platform/services/network_monitor.h"

#include <utility>

namespace tamboril {

void HttpNetworkMonitor::start(Scope& scope, std::function<void(bool reachable)> changed) {
    changed_ = scope.guard(std::move(changed));
    listening_ = scope.guard([](bool* flag) { *flag = true; });
    reportNext_ = true;
    probe();
}

void HttpNetworkMonitor::stop() {
    changed_ = {};
    listening_ = {};
    transfer_.reset();
    scope_.clear();
    probing_ = false;
}

void HttpNetworkMonitor::probe() {
    if (probing_) return;
    probing_ = true;
    scope_.cancel(nextProbe_);
    if (address_.empty()) {
        scope_.soon([this] { finish(false); });
        return;
    }
    transfer_ = http_.get({.url = address_,
                           .done = [this](const HttpResponse& response) { finish(response.status != 0); },
                           .maxBytes = 1 << 16,
                           .headOnly = true});
    timeoutTimer_ = scope_.after(timeout_, [this] { finish(false); });
}

void HttpNetworkMonitor::finish(bool reachable) {
    // Dropping the handle from inside its own callback is allowed; after a time-out it cancels the probe.
    transfer_.reset();
    scope_.cancel(timeoutTimer_);
    probing_ = false;
    const bool report = reportNext_ || reachable_ != reachable;
    reportNext_ = false;
    reachable_ = reachable;
    bool listening = false;
    if (listening_) listening_(&listening);
    if (!listening) {
        stop();
        return;
    }
    // A repeating timer, which each probe cancels, so that waiting for the next probe is not activity.
    if (interval_ > 0ms) nextProbe_ = scope_.every(interval_, [this] { probe(); });
    if (report) {
        auto changed = changed_;  // the listener may stop or restart the monitor
        changed(reachable);
    }
}

}  // namespace tamboril
