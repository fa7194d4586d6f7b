#pragma once

// Level 5, Grandad's house: the engine with level 5's book and the steps that are its own. The panels
// that follow one counter are rows of the book; what a state does beyond a press, a take or a wait (its
// locks, second pickables, boards and doors) is a short function here, and each room's restore is a
// table of what its counters show or hide.
#include <optional>
#include <string>
#include <vector>

#include "levels/engine/board_view.h"
#include "levels/engine/boards/rotate_board.h"
#include "levels/engine/boards/selector_board.h"
#include "levels/engine/level.h"
#include "levels/level5/code/board_search.h"

namespace tamboril::level5 {

class Level5 : public engine::Level {
public:
    explicit Level5(const LevelPlatform& platform);

    // For the test driver: the wheel, piece, cell or button to press next on the way to the answer of
    // the lock or board on screen.
    Clip nextAnswerPress() const override;

protected:
    void armPanel(int panel) override;
    void armInnerView(int view) override;
    void restoreScene() override;
    void enteredRoom(const engine::Room& room) override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void inputOpened() override;
    void dropped(const engine::DropRow& row, const Clip& state) override;
    void stateEntered(const engine::ViewSteps& steps, const Clip& stateClip, int state) override;
    bool sceneHintSlot(const engine::Room& room, int slot) const override;
    void afterPickUp() override;
    void dropMissed(int item, const Clip& dragged) override;
    bool answerEarlyItem(int item, const Clip& dragged);

private:
    void armPickables(const std::string& view, const std::string& state, const Clip& holder);
    void armLock(const Clip& stateClip, const Clip& lockButton, int wheels, const char* counterName,
                 const std::vector<int>& answer, const char* clue, const char* sound, const char* buttons,
                 const char* wheelNames);
    void showLockOpen(const Clip& lockButton);
    void placedPair(const Clip& state, const char* first, const char* second, const char* counterName, int setTo,
                    const char* playFrom);

    void applyRoomRules(const std::string& room, bool poses = true);
    void restoreYard();
    void restoreLounge();
    void restoreBedroom();
    void restoreShed();
    void restoreLoft();
    void checkLoftClue();
    void loftTilesEntered(const Clip& stateClip, const std::string& label);
    void bindDoor(const char* doorName, const char* openCounter, const char* unlockCounter, bool leadsOn);
    void boneStep(const Clip& bone, bool arrived);
    void joinShovel();
    void showBoxOpen();
    void showKnifeUnwrapped();
    void showNoteJoined();

    void showText(int page);
    void textPressed(const ClipEvent& event);
    bool endTextDue() const;

    void glide(const Clip& piece, Point start, Milliseconds time);
    void armPieceBoard(const Clip& stateClip);
    void armLid(const Clip& view);
    void lidSkipPaid(bool paid);
    void armRings(const Clip& board);
    void solved(const std::string& counterName, const std::string& room, int panel);
    Clip nextPiecePress() const;
    Clip nextRowsPress() const;
    Clip nextArmsPress() const;

    std::optional<engine::GraphView> lid_, links_, tiles_;
    std::optional<boards::RotateBoard> rows_;
    std::optional<boards::SelectorBoard> arms_;
    int placedPieces_ = 0;
    std::vector<float> ringHome_;  // the rings' pointers as the artwork lays them, read once
    int ringChosen_ = 0;           // the pointer picked first, 1..8 inner, 9..16 outer; 0 for none
    bool solving_ = false;         // a screen's solve is on its way to its panel; it lands once
    mutable BoardSearch<boards::RotateBoard>::Way rowsWay_;
    mutable BoardSearch<boards::SelectorBoard>::Way armsWay_;
};

}  // namespace tamboril::level5
