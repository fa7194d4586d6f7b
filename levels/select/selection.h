#pragma once

#include <array>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct LevelLife;
struct Platform;

// The level selection, the shell's frame "selectionLevel": three pages of level buttons and a page of
// the maker's other games, the key unlock of a locked level, the wallet counters with their doors to
// the earn-coins panel, and the deletion of stored level packages.
class LevelSelection {
public:
    // The five looks of a level button, by frame.
    enum ButtonFrame { Locked = 1, Completed = 2, Opened = 3, LastEntry = 4, Playing = 5 };
    static constexpr int pageCount = 4;
    static constexpr int moreGamesPage = 4;
    static constexpr int iconCount = 18;
    // First and last level of pages 1 to 3 (`Level1`, `Level2`).
    static constexpr std::array<int, 3> Level1{1, 19, 37};
    static constexpr std::array<int, 3> Level2{18, 36, 50};
    static constexpr int REQUIRED_OPEN_LEVEL_KEYS = 2;

    LevelSelection(Shell& shell, LevelLife& life, const Platform& platform);

    // The work of frame "selectionLevel", at every arrival.
    void arrive();
    void UNLOCKALL_LEVEL();
    // The page that holds the current level, drawn.
    void goTotalLevel();
    void levelCheck_fun2();
    void nextPage();
    void prevPage();
    void SimpleDemo1();
    // A tap on the button of level n.
    void onSlideChange(int level);
    void LoadCheck1();
    void levelopen();
    // Opens level `ssst`: the game page loads it.
    void GameLoadfun1();
    void GameLoadfun();
    void valuedisplay();
    void key_check_enough();
    void levelUnlock();
    void updateCoins1();
    void EarnPanelFun();

    // The button frame of a level from the saved lists, a later rule winning.
    static int buttonFrame(bool opened, bool playingLevel, bool completed, bool lastEntry);
    // The page, 1 to 3, whose range holds the level.
    static int pageOf(int level);

    int pageNumber() const { return pageNumber_; }
    Clip panel() const { return levePanel_; }
    // The level of the tapped button, and that button's frame when it was tapped.
    int st = 1;
    int frame = 0;
    // The in-level play-again asks for the level to be reset and loaded again.
    bool ResetClicked = false;
    bool enterFileST = false;
    bool Coin_store = true;

private:
    Clip levels() const { return levePanel_["levels"]; }
    void armControls();
    void showNewsMarker();
    void drawButton(int level);
    void drawIcons();
    void setUpMoreGames();
    void openLink(std::string_view setting);
    void toTitle();

    Shell& shell_;
    LevelLife& life_;
    const Platform& platform_;
    Clip levePanel_;
    int pageNumber_ = 1;
    Scope scope_;
};

}  // namespace tamboril
