#pragma once

#include <optional>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Focus;
class Shell;
struct Platform;

// The back key's panel: what leaving means, stay, back to the menu, or quit.
class ExitPanel {
public:
    ExitPanel(Shell& shell, Focus& focus, const Platform& platform);

    // Start-up frame 8: the panel is made, hidden, and the back key is taken from then on.
    void startUp();
    // The back key. Gives false while the shell does not handle it yet, so the platform may.
    bool buttonPressed();

    const Clip& exit_panel() const { return exit_panel_; }

    // The message page for a level's progress text: 2 unless from 1 to 70 percent is missing (then 3).
    static int pageFor(std::string_view progressText, std::optional<int>& missing);

private:
    void exit_promo_init();
    // Whether a panel under this one shows the exit promotion package, so that this slot makes the
    // fixed offer instead.
    bool exitPackageHeldBelow() const;
    void quitFun();
    void Enter_in();
    void Continue_in();
    void panelfalse();
    bool levelLoaded() const;

    Shell& shell_;
    Focus& focus_;
    const Platform& platform_;
    Clip exit_panel_;
    Scope scope_;
};

}  // namespace tamboril
