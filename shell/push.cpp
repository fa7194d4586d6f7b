#include "shell/push.h"

namespace tamboril {

PushSetup invitePushSetup() {
    return PushSetup{
        .channelId = "test_channel",
        .channelName = "Test Channel",
        .categoryId = "INVITE_CATEGORY",
        .actions = {{.id = "ACCEPT_IDENTIFIER", .title = "Accept", .destructive = false},
                    {.id = "DELETE_IDENTIFIER", .title = "Delete", .destructive = true}},
        .showInForeground = true,
    };
}

void setUpPushNotifications(PushNotifications& push, Scope& scope, ShellKeys& keys, SaveFiles& files) {
    if (!push.supported()) return;
    push.setUp(invitePushSetup());
    switch (push.authorisation()) {
        case PushAuthorisation::Granted:
            // Received and tapped messages are the platform's to show; the token goes nowhere.
            push.registerDevice(scope, [](const PushRegistration&) {});
            break;
        case PushAuthorisation::Undecided:
            // Whatever the player answers, registration waits for the next start.
            if (!keys.isNotificationDenied.get()) push.requestAuthorisation(scope, [](PushAuthorisation) {});
            break;
        case PushAuthorisation::Denied:
            keys.isNotificationDenied.set(true);
            files.mainStorage();
            break;
    }
}

}  // namespace tamboril
