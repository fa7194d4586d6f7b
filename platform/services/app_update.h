#pragma once

#include <functional>
#include <string>

#include "platform/scope.h"

namespace tamboril {

struct AppUpdateInfo {
    bool ok = false;
    bool updateAvailable = false;
    std::string error;
};

enum class AppUpdateEvent { Started, Completed, Cancelled, Failed };

// Updating the app in place. Answers come on a later tick of the stage, and not at all once the caller's
// scope has ended.
class AppUpdate {
public:
    virtual ~AppUpdate() = default;

    // Without support, the requests fail.
    virtual bool supported() const = 0;
    virtual void updateInfo(Scope& scope, std::function<void(const AppUpdateInfo&)> done) = 0;
    // The immediate update flow, asset packs allowed to be deleted; each step of it is reported.
    virtual void startImmediateUpdate(Scope& scope, std::function<void(AppUpdateEvent)> events) = 0;
};

// Unsupported unless told otherwise. A desktop program cannot replace itself, so with an update available
// the flow starts and is then cancelled, as if the player had declined; with none it fails.
class LocalAppUpdate : public AppUpdate {
public:
    enum class Mode { Unsupported, NoUpdate, Available };

    LocalAppUpdate(Stage& stage, Mode mode) : mode_(mode), scope_(stage) {}

    bool supported() const override { return mode_ != Mode::Unsupported; }
    void updateInfo(Scope& scope, std::function<void(const AppUpdateInfo&)> done) override;
    void startImmediateUpdate(Scope& scope, std::function<void(AppUpdateEvent)> events) override;

private:
    Mode mode_;
    Scope scope_;
};

}  // namespace tamboril
