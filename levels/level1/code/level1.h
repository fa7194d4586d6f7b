#pragma once

// Level 1, St Brigid's on the hill: the engine with level 1's book and the steps that are its own. The
// panels that follow one counter are rows of the book's views; what a state does beyond a press, a take
// or a wait (its locks, keypads, second pickables and tasks) is a short function here, and the rooms'
// restore is a table of what each counter shows or hides.
#include <optional>
#include <string>
#include <vector>

#include "levels/engine/board_view.h"
#include "levels/engine/level.h"
#include "levels/level1/code/boards.h"
#include "levels/level1/code/tool_bag.h"

namespace tamboril::level1 {

class Level1 : public engine::Level {
public:
    explicit Level1(const LevelPlatform& platform);

    // Arm panels 25, 26 and 27 while the panel layer shows them. No hot spot, hint or puzzle opens these
    // panels and no room's range holds them, so nothing in play calls these.
    void panelln25fun2() { armPanel(25); }
    void panelln26fun2() { armPanel(26); }
    void panelln27fun2() { armPanel(27); }

    // Beside the engine's locks: the keypads, the two slide boards and the doctor's bag.
    Clip nextAnswerPress() const override;

protected:
    void armPanel(int panel) override;
    void armInnerView(int view) override;
    void restoreScene() override;
    bool sceneHintSlot(const engine::Room& room, int slot) const override;
    void enteredRoom(const engine::Room& room) override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void afterPickUp() override;
    void inputOpened() override;
    void dropped(const engine::DropRow& row, const Clip& state) override;
    void dropMissed(int item, const Clip& dragged) override;
    void stateEntered(const engine::ViewSteps& steps, const Clip& stateClip, int state) override;
    bool glintShows(const engine::ViewSteps& steps, int state) const override;
    bool spotGlitters(int spot) const override;

private:
    // Pickables of a panel that no state counter carries: flat panels, and the second of a state's two.
    void armPickables(const std::string& view, const std::string& state, const Clip& holder);
    void answerClueFirst(const Clip& lock, std::vector<int> answer, std::string clue, const Clip& lockButton);
    void armKeypad(std::optional<engine::KeypadView>& keypad, const boards::KeypadTable& table, Clip clip,
                   std::function<bool()> clue, std::function<void()> accepted);
    void panel4Entered(const Clip& stateClip, int state);
    void panel16Entered(const Clip& stateClip, int state);
    void closeOwnPanel();
    void showTubeContents();

    void restoreWard();
    void restoreOffice();
    void restoreLab();
    void applyRoomRules(const std::string& room);
    void glassCaseWhole(const Clip& glassCase);
    void glassCaseOpen();
    void nurseWaiting(const Clip& nurse);
    void showNurseCallout(bool shown);
    void showNurseWants();
    void showStory();
    void storyPressed(const ClipEvent& event);
    void layOutPageButtons(const Clip& story) const;
    void showFinalNote();

    void benchSolved();
    void solved(const std::string& room, int panel, bool progress);

    std::optional<engine::KeypadView> keypad4_, keypadCode_, keypadDate_;
    std::optional<engine::GraphView> tileDoor_, bench_;
    ToolBag bag_;
    bool caseOpening_ = false;  // the glass case plays its opening; a restore leaves it alone
};

}  // namespace tamboril::level1
