#pragma once

// Level 3, the quarantine station on Gull Rock: the engine with level 3's book and the steps that are
// its own. The panels that follow one counter are rows of the book's views; what a state does beyond a
// press, a take or a wait (the locks and dials, the chest that waits for its tile trail, the gate and
// the tide clock that close themselves, the box that leads to its rings) is a short function here, and
// the rooms' restore is a table of what each counter shows or hides.
#include <string>
#include <vector>

#include "levels/engine/level.h"

namespace tamboril::level3 {

// A wheel lock that stays shut on its right code until its clue has been seen: its button in the
// panel, its wheels and its clue.
struct ClueLock {
    const char* button;
    int wheels;
    const char* counter;
    const std::vector<int>& (*answer)();
    const char* clueCounter;
    int clueSeenAt;  // the clue counter's value from which the lock's strip no longer asks for it
    const char* wheelPrefix;
    int clueMessage;
};

class Level3 : public engine::Level {
public:
    explicit Level3(const LevelPlatform& platform);

    // For the test driver: the next press toward the answer of the lock, dials, keypad or board on
    // screen, from the same tables that their checks read.
    Clip nextAnswerPress() const override;

protected:
    void armPanel(int panel) override;
    void restoreScene() override;
    void enteredRoom(const engine::Room& room) override;
    void enteredCloseUp(const std::string& label) override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void skipLanded(const engine::PuzzleScreen& screen) override;
    void afterPickUp() override;
    void inputOpened() override;
    void stateEntered(const engine::ViewSteps& steps, const Clip& stateClip, int state) override;

private:
    // Hides, arms or opens the lock's button as its panel's state stands (0 shut away, 1 on the lock,
    // else solved).
    void clueLockEntered(const ClueLock& lock, const Clip& stateClip, int state);

    // Panels with steps of their own.
    void buttonLockEntered(const Clip& stateClip, int state);
    void chestEntered(const Clip& stateClip, int state);
    void drumCupboardEntered(const Clip& stateClip, int state);
    void dialCupboardEntered(const Clip& stateClip, int state);
    void tideClockEntered(const Clip& stateClip, int state);
    void dishEntered(const Clip& stateClip, int state);
    void keypadPanelEntered(const Clip& stateClip, int state);
    void boxEntered(const Clip& stateClip, int state);
    // A right code entered before its clue was seen is refused with `clueMessage`, which says where the
    // clue is.
    void answerClueFirst(const Clip& lock, const std::string& wheelPrefix, const std::vector<int>& answer,
                         const std::string& clueCounter, const Clip& lockButton, int clueMessage);
    void checkClues();
    // The lock's button glints once one of its wheels `<buttonPrefix>1` .. has been turned.
    void glintOnceTurned(const Clip& lock, const std::string& buttonPrefix, int wheels, const Clip& lockButton);
    // Whether every dial of the tide clock has been turned since it was shown.
    bool everyOneTurned() const;
    // The artwork's glint `gl` in `holder`: looping while on, hidden at rest otherwise.
    void setGlint(const Clip& holder, bool on);
    // The room's other props in a close-up's backdrop, each at the state it shows in the room.
    void showRoomBehind(const Clip& panelClip);
    // The gate and the tide clock close their own panel a moment after their last step.
    void closeOwnPanel(int panel, const std::string& sceneClip, const std::string& sceneLabel);
    void reachTask(int task);

    // Dials that turn one frame a press and wrap: the dial cupboard's and the tide clock's.
    void turnDial(const Clip& dial) const;
    bool dialsAt(const Clip& holder, const std::string& prefix, const std::vector<int>& answer) const;
    void armDialCupboard(const Clip& stateClip);
    void armTideClock(const Clip& stateClip);
    // Keypads of panel 28 that no play opens: a key is taken only as the next of its code.
    void armKeypad(const Clip& stateClip, int keypad);

    // The next press toward each answer, or none while that puzzle is not on screen and armed.
    // The button `<buttonPrefix>k` of the first dial `<dialPrefix>k` of `dials` off its answer.
    Clip nextDialPress(const Clip& dials, const std::string& buttonPrefix, const std::string& dialPrefix,
                       const std::vector<int>& answer) const;
    Clip nextKeypadPress() const;
    Clip nextTilePress() const;
    Clip nextRingPress() const;

    // Rooms.
    void applyRoomRules(const std::string& room);
    void showStory(const char* name);
    void storyPressed(const char* name, const std::string& pressed);

    // The film on "zoom5".
    void filmWaiting();
    void filmEnded();

    // The tile trail of "zoom51" and the rings of "zoom53".
    void startTiles();
    void tilePressed(int tile);
    void tilesSolved();
    void startRings();
    void turnRing(int ring);
    void ringTurned(const std::vector<int>& ring, int carried);
    void ringsSolved();
    void backToBox();

    // The tile trail: what has been pressed since the last start, and the start it belongs to.
    std::string tileEntry_;
    int tilesRight_ = 0;
    int lastTile_ = 0;
    int tileRun_ = 0;
    // The rings: each piece's home, and the slides of the turn under way.
    std::vector<Point> ringHome_;
    int ringSlides_ = 0;
    // The tide clock's dials that have been turned since it was shown.
    std::vector<bool> turned_;
    // The tide clock's presses: a wrong setting is told only if no press came after it.
    int clockSetting_ = 0;
    // The keypads of panel 28: the keys taken since the last start.
    std::vector<int> keypadEntry_;
    int keypadCount_ = 1;
    int armedKeypad_ = 0;  // the keypad whose code is being typed, or 0
};

}  // namespace tamboril::level3
