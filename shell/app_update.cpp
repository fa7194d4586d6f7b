/*
 * Forwards two start-up calls to platform services; the update callback keeps references, so both
 * arguments must outlive the request.
 */
#include "shell/app_update.h"

namespace tamboril {

void startInAppUpdate(AppUpdate& update, Scope& scope) {
    if (!update.supported()) return;
    update.updateInfo(
        scope, [&update, &scope](const AppUpdateInfo&) { update.startImmediateUpdate(scope, [](AppUpdateEvent) {}); });
}

void setUpRating(Review& review, std::string_view appId) {
    review.setUp(appId);
}

}  // namespace tamboril
