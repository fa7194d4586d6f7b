#pragma once

#include <string_view>

#include "platform/scope.h"

namespace tamboril {

class Shell;
class SettingsPanel;
struct Platform;

// The title screen, frame "Title" of the shell: its set-up at every arrival and its buttons.
class Title {
public:
    Title(Shell& shell, SettingsPanel& settings, const Platform& platform);

    // Text and link that the share button hands to the share sheet.
    static constexpr std::string_view shareText = "Download now";

    // The work of frame "Title".
    void arrive();
    // The play and the levels button.
    void onclickstartFun();
    // The number the level button shows: the last level entered, else the current one.
    static int shownLevel(int lastEntryNo, int ssst);
    // The balances and the level button's number again, after the saved record changed under the screen.
    void refresh();
    // A click, then the share sheet with the store link; the in-level settings share the same way.
    void share_btnFun();

private:
    void wireButtons();
    void updateBalances();
    void showLevel();

    Shell& shell_;
    SettingsPanel& settings_;
    const Platform& platform_;
    Scope scope_;
};

}  // namespace tamboril
