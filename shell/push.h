#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scope.h"
#include "platform/services/install_referrer.h"
#include "platform/services/push_notifications.h"
#include "shell/record/keys.h"
#include "shell/record/save_files.h"

namespace tamboril {

// The one channel and the one category, with its accept and delete actions, that the game registers.
PushSetup invitePushSetup();

// Start-up frame 6. Without push support nothing happens. Otherwise the service is set up, and by the
// authorisation it reports: granted registers the device (its token is kept nowhere); undecided asks the
// player once, unless a refusal is on record, and the answer only counts from the next start; denied
// puts the refusal on record and writes the record.
void setUpPushNotifications(PushNotifications& push, Scope& scope, ShellKeys& keys, SaveFiles& files);

// The daily invite's referral id hidden in an install's referrer text: each UTF-16 unit of the text
// combined with `key` by exclusive or. Absent unless the result starts with `marker`, and for an id that
// could step outside its own node of the referral database (a slash, a dot, one of "#$[]", a backslash or
// a control character), or that is not valid text.
std::optional<std::string> dailyReferralId(std::string_view referrer, std::string_view marker, int key);

// Start-up frame 5's daily invite lookup. Until one has arrived, each start asks for the install's
// referrer text; the first to arrive is examined, `daily_callOnlyOnce` goes on record and the record is
// written. A valid referral id goes to `payout`, which credits the inviter.
struct DailyInviteLookup {
    std::string marker;
    int key = 0;
    std::function<void(const std::string& referralId)> payout;

    void start(InstallReferrer& referrer, Scope& scope, ReferralKeys& keys, SaveFiles& files) const;
};

}  // namespace tamboril
