#pragma once

#include <cstdint>
#include <optional>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct Platform;

// The shell's save-and-pause point when the app loses focus, its return, and the pause pop-up `popupMc`
// that the player taps to resume.
class Focus {
public:
    Focus(Shell& shell, const Platform& platform);

    // Start-up frame 1: the pop-up is made hidden and the app counts as in front.
    void startUp();

    void deActivate();
    void Activate();
    void continueFun();
    // The app is about to end (its window closed, or the exit panel's quit): the records that
    // deActivate writes, from start-up frame 3 on.
    void closing();

    const Clip& popupMc() const { return popupMc_; }
    bool inBackground() const { return isAppInBackground_; }
    // Whole minutes since the last deactivation; 0 before the first.
    std::int64_t minutesAway() const;

private:
    // The work of deActivate that also runs before the app quits: the level's and the shell's records.
    void saveAll();
    bool levelLoaded() const;
    void soundreset();
    // A level in play gets its input handlers and its clock back.
    void UrateusFun();

    Shell& shell_;
    const Platform& platform_;
    Clip popupMc_;
    std::optional<std::int64_t> deActivatedate_;
    bool isAppInBackground_ = false;
    Scope scope_;

    friend class ExitPanel;
};

}  // namespace tamboril
