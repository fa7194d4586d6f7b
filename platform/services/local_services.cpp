// The small stand-ins: each answers on a later tick of its own scope, through the caller's guard.

#include <cstdio>
#include <string>
#include <utility>

#include "platform/device.h"
#include "platform/services/app_update.h"
#include "platform/services/install_referrer.h"
#include "platform/services/push_notifications.h"
#include "platform/services/review.h"
#include "platform/services/share_sheet.h"

namespace tamboril {

// Without support the setup is dropped, and `setup()` stays empty.
void LocalPushNotifications::setUp(const PushSetup& setup) {
    if (supported_) setup_ = setup;
}

// Only an undecided state turns into granted; an earlier denial stands. Without support the answer
// is `Denied`, though the stored authorisation does not change.
void LocalPushNotifications::requestAuthorisation(Scope& scope, std::function<void(PushAuthorisation)> done) {
    scope_.soon([this, reply = scope.guard(std::move(done))] {
        if (supported_ && authorisation_ == PushAuthorisation::Undecided) authorisation_ = PushAuthorisation::Granted;
        reply(supported_ ? authorisation_ : PushAuthorisation::Denied);
    });
}

// The first unmet condition gives the error, in the order support, setup, authorisation. They are
// tested when the tick comes, so a `setUp` made just after this call still counts.
void LocalPushNotifications::registerDevice(Scope& scope, std::function<void(const PushRegistration&)> done) {
    scope_.soon([this, reply = scope.guard(std::move(done))] {
        PushRegistration registration;
        if (!supported_) {
            registration.error = "push notifications are not supported";
        } else if (!setup_) {
            registration.error = "push notifications are not set up";
        } else if (authorisation_ != PushAuthorisation::Granted) {
            registration.error = "push notifications are not authorised";
        } else {
            registration.ok = true;
            registration.token = "local-device";
        }
        reply(registration);
    });
}

// Having no update is a successful answer with `updateAvailable` false; only the unsupported mode
// gives an error.
void LocalAppUpdate::updateInfo(Scope& scope, std::function<void(const AppUpdateInfo&)> done) {
    scope_.soon([this, reply = scope.guard(std::move(done))] {
        AppUpdateInfo info;
        if (mode_ == Mode::Unsupported) {
            info.error = "in-app updates are not supported";
        } else {
            info.ok = true;
            info.updateAvailable = mode_ == Mode::Available;
        }
        reply(info);
    });
}

// The listener may be called twice: an available update sends `Started` and then `Cancelled` in
// the same tick, any other mode `Failed` alone.
void LocalAppUpdate::startImmediateUpdate(Scope& scope, std::function<void(AppUpdateEvent)> events) {
    scope_.soon([this, reply = scope.guard(std::move(events))] {
        if (mode_ != Mode::Available) {
            reply(AppUpdateEvent::Failed);
            return;
        }
        reply(AppUpdateEvent::Started);
        std::fprintf(stderr, "app update: an update would install now; this build cannot replace itself\n");
        reply(AppUpdateEvent::Cancelled);
    });
}

void LocalInstallReferrer::fetch(Scope& scope, std::function<void(const std::string& referrer)> done) {
    scope_.soon([this, reply = scope.guard(std::move(done))] { reply(referrer_); });
}

// The request is counted during the call, and only if an app id was set. `done` is queued either
// way, so a caller waiting for it can go on.
void LocalReview::requestReview(Scope& scope, std::function<void()> done) {
    if (!done) done = [] {};
    if (supported()) {
        ++requests_;
        std::fprintf(stderr, "review: a review of %s was asked for; nothing is shown here\n", appId_.c_str());
    }
    scope_.soon(scope.guard(std::move(done)));
}

void ClipboardShareSheet::share(Scope& scope, std::string_view text, std::string_view link,
                                std::function<void(bool completed)> done) {
    if (!done) done = [](bool) {};
    std::string shared(text);
    // A space goes in only between two non-empty parts: "Play" and "link" give "Play link", and a
    // link alone has no leading space.
    if (!link.empty()) shared += (shared.empty() ? "" : " ") + std::string(link);
    // The clipboard changes during the call; only the answer waits for a later tick, and it is
    // true in every case.
    device_.copyToClipboard(shared);
    scope_.soon([reply = scope.guard(std::move(done))] { reply(true); });
}

}  // namespace tamboril
