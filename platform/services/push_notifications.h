#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scope.h"

namespace tamboril {

struct PushAction {
    std::string id;
    std::string title;
    bool destructive = false;
};

// What the app registers: one channel and one category of actions.
struct PushSetup {
    std::string channelId;
    std::string channelName;
    std::string categoryId;
    std::vector<PushAction> actions;
    bool showInForeground = true;
};

enum class PushAuthorisation { Undecided, Granted, Denied };

struct PushRegistration {
    bool ok = false;
    std::string token;  // the device's token, when it worked
    std::string error;
};

// The platform's push messages. Answers come on a later tick of the stage, and not at all once the
// caller's scope has ended. Received and tapped messages are the platform's business: the game does
// nothing with them.
class PushNotifications {
public:
    virtual ~PushNotifications() = default;

    // Without support, nothing else does anything and every request fails.
    virtual bool supported() const = 0;
    virtual void setUp(const PushSetup& setup) = 0;
    virtual PushAuthorisation authorisation() const = 0;
    // The platform's permission dialog.
    virtual void requestAuthorisation(Scope& scope, std::function<void(PushAuthorisation)> done) = 0;
    // Fails unless set up and granted.
    virtual void registerDevice(Scope& scope, std::function<void(const PushRegistration&)> done) = 0;
};

// Unsupported unless told otherwise; supported, it starts with the authorisation it is given. Asked while
// undecided, its dialog grants.
class LocalPushNotifications : public PushNotifications {
public:
    LocalPushNotifications(Stage& stage, bool supported, PushAuthorisation authorisation)
        : supported_(supported), authorisation_(authorisation), scope_(stage) {}

    bool supported() const override { return supported_; }
    void setUp(const PushSetup& setup) override;
    PushAuthorisation authorisation() const override { return authorisation_; }
    void requestAuthorisation(Scope& scope, std::function<void(PushAuthorisation)> done) override;
    void registerDevice(Scope& scope, std::function<void(const PushRegistration&)> done) override;

    // What was set up, for tests.
    const std::optional<PushSetup>& setup() const { return setup_; }

private:
    bool supported_;
    PushAuthorisation authorisation_;
    std::optional<PushSetup> setup_;
    Scope scope_;
};

}  // namespace tamboril
