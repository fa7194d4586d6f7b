#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/http.h"
#include "platform/scope.h"

namespace tamboril {

// Whether a public web address can be reached. Reports come while `Http::poll` or the stage's time runs,
// never inside a call, and not at all once the caller's scope has ended.
class NetworkMonitor {
public:
    virtual ~NetworkMonitor() = default;

    // Probes now, then again and again until stopped or until the listener's scope has ended; reports the
    // first result and every change after it. Starting again replaces the listener and reports the next
    // result afresh.
    virtual void start(Scope& scope, std::function<void(bool reachable)> changed) = 0;
    // No report after this until the next start.
    virtual void stop() = 0;
    // Probes now, unless a probe is under way.
    virtual void probe() = 0;
    // The last result; nothing before the first.
    virtual std::optional<bool> reachable() const = 0;
};

// Asks the address for its head, with a short time-out: any answer at all counts as reachable. With no
// address it reports unreachable at once. An interval of 0 probes only when asked.
class HttpNetworkMonitor : public NetworkMonitor {
public:
    HttpNetworkMonitor(Stage& stage, Http& http, std::string address, Milliseconds interval,
                       Milliseconds timeout = 5000ms)
        : http_(http), address_(std::move(address)), interval_(interval), timeout_(timeout), scope_(stage) {}

    void start(Scope& scope, std::function<void(bool reachable)> changed) override;
    void stop() override;
    void probe() override;
    std::optional<bool> reachable() const override { return reachable_; }

private:
    void finish(bool reachable);

    Http& http_;
    std::string address_;
    Milliseconds interval_;
    Milliseconds timeout_;
    std::function<void(bool)> changed_;
    // Sets the flag it is given while the listener's scope lasts.
    std::function<void(bool*)> listening_;
    std::optional<bool> reachable_;
    bool reportNext_ = false;
    bool probing_ = false;
    std::unique_ptr<HttpTransfer> transfer_;
    TimerId timeoutTimer_{};
    TimerId nextProbe_{};
    Scope scope_;
};

}  // namespace tamboril
