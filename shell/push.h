#pragma once

#include "platform/scope.h"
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

}  // namespace tamboril
