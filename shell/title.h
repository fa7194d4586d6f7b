#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scope.h"

namespace tamboril {

class Shell;
class SettingsPanel;
struct Platform;

// The title screen, frame "Title" of the shell: its set-up at every arrival and its buttons.
class Title {
public:
    Title(Shell& shell, SettingsPanel& settings, const Platform& platform);

    // The work of frame "Title".
    void arrive();
    // The play and the levels button.
    void onclickstartFun();
    // The number the level button shows: the last level entered, else the current one.
    static int shownLevel(int lastEntryNo, int ssst);
    // The balances and the level button's number again, after the saved record changed under the screen.
    void refresh();
    // The news button's notice marker, by what is waiting now: an update or an unseen new game, shown
    // once three levels are completed.
    void refreshNewsBadge();
    // A click, then the share sheet with the store link under the text `share.message` in the player's
    // language; the in-level settings and the level selection share the same way.
    void share_btnFun();

    // The store pages of the maker's games on the congratulation banner, by the banner's frame from 1;
    // entry 0 is empty. Set at each arrival from the setting `BANNER_GAMES`.
    std::vector<std::string> newpromarr;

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
