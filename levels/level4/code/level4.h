#pragma once

// Level 4, Orchard House: the engine with level 4's book and the steps that are its own. The panels
// that follow one counter are rows of the book's views; what a state does beyond a press, a take or a
// wait (its locks, second pickables, puzzles and closings) is a short function here, and the rooms'
// restore is a table of what each counter shows or hides, with the yard's and the door's animated
// objects beside it.
#include <optional>
#include <string>

#include "levels/engine/boards/toggle_board.h"
#include "levels/engine/level.h"
#include "levels/level4/code/tile_board.h"

namespace tamboril::level4 {

class Level4 : public engine::Level {
public:
    explicit Level4(const LevelPlatform& platform);

    // The close-ups that no item of the level opens, shown and armed as an item would open them.
    void openDormantView(int view);
    // The next wheel, tile, light or button on the way to the answer that the open lock or board checks.
    Clip nextAnswerPress() const override;

protected:
    void armPanel(int panel) override;
    void armInnerView(int view) override;
    void restoreScene() override;
    void enteredRoom(const engine::Room& room) override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void inputOpened() override;
    void stateEntered(const engine::ViewSteps& steps, const Clip& stateClip, int state) override;
    void dropped(const engine::DropRow& row, const Clip& state) override;
    void dropMissed(int item, const Clip& dragged) override;
    std::string music(const engine::Room& room) const override;
    bool sceneHintSlot(const engine::Room& room, int slot) const override;
    std::string resumeLabel(const std::string& saved) override;

private:
    void showRoomBehind(const Clip& panelClip);
    // Which of the vault's slots (0 to 2) holds syringe `syringe` (0 to 2), -1 for none yet.
    int vaultSlotOf(int syringe) const;
    void showVaultSlots(const Clip& vault, bool inCloseUp);
    void syringeDropped(int item, const Clip& vault);
    void followRoom(const Clip& behind, const Clip& inRoom);
    void armPickables(const std::string& view, const std::string& state, const Clip& holder);
    void lockEntered(int panel, const Clip& stateClip, int state);
    void markNextTap(const engine::ViewSteps& steps, const Clip& stateClip, int state);
    // A press on `lockButton` with the wheels `a<i>` of `lock` at `answer` while `clueCounter` is 0.
    void answerClueFirst(const Clip& lock, const std::vector<int>& answer, const std::string& clueCounter,
                         const Clip& lockButton, int clueItem = 0);
    void monitorEntered(const Clip& stateClip, int state);
    void pictureStarted(const Clip& stateClip);
    void pictureSkipped(bool paid);
    void doorEntered(const Clip& stateClip, int state);
    void lightBoxEntered(const Clip& stateClip, int state);
    void gateEntered(const Clip& stateClip, int state);
    void buttonsStarted(const Clip& stateClip);
    void computerEntered(const Clip& stateClip, int state);
    void vaultEntered(const Clip& stateClip, int state);
    // The message for a step of the QR paper still to do before `item` works on it, 0 for none.
    int qrStepMissing(int item) const;
    void closeOwnPanel(std::chrono::milliseconds delay);
    void reachTask(int task);

    void applyRoomRules(const std::string& room);
    void restoreSafeHouse();
    void restoreWorkshop();
    void restoreYard();
    void showStory();
    void storyPressed(const ClipEvent& event);

    void lightsStarted();
    void colourBoardStarted();
    void slideStarted();
    void solved(const std::string& room, int panel);

    std::string stepLabelOfLock(int panel) const;

    Stage& pointerStage_;  // where the pointer let go of a dragged item
    TileBoard picture_, tileRow_, colours_, slide_;
    std::optional<boards::ToggleBoard> lights_;
    int doorWakeWheel_ = 0;  // the steel door's wheel that the tap waking its lock landed on
    bool yardCalm_ = false;  // the yard's music has taken the sleeping dog's track
};

}  // namespace tamboril::level4
