#pragma once

// Level 2, Aunt Ines's house at the edge of the wood: the engine with level 2's book and the steps that
// are its own. The panels and views that follow one counter are rows of the book; what a state does
// beyond a press, a take or a wait (the strongbox, the dials, the box's tiles, the laptop's keys, the
// torn page, the moon-lily and its mosaic, the letter and the cut scene) is a short function here, and
// the rooms' restore is a table of what each counter shows or hides.
#include <optional>
#include <string>

#include "levels/engine/level.h"
#include "levels/level2/code/boards.h"

namespace tamboril::level2 {

class Level2 : public engine::Level {
public:
    explicit Level2(const LevelPlatform& platform);

    // The engine's strongbox, or the next dial, tile, laptop key or mosaic knob on the way to its answer.
    Clip nextAnswerPress() const override;

protected:
    void armPanel(int panel) override;
    void armInnerView(int view) override;
    void restoreScene() override;
    void enteredRoom(const engine::Room& room) override;
    void enteredCloseUp(const std::string& label) override;
    void playStarted() override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void dropped(const engine::DropRow& row, const Clip& state) override;
    void stateEntered(const engine::ViewSteps& steps, const Clip& stateClip, int state) override;
    bool sceneHintSlot(const engine::Room& room, int slot) const override;

private:
    void armPickables(int panel, const Clip& layer);
    void strongboxEntered(const Clip& box, const std::string& label);
    void dialsEntered(const Clip& cabinet);
    void tilesEntered(const Clip& box);
    void tilesSolved(const Clip& box);
    void keysEntered(const Clip& laptop);
    void showEntry(const Clip& laptop) const;
    void joinRake();
    void drawPageCorners(const Clip& page);
    void readBooks();
    void dressSeedCard();

    void applyRoomRules(const std::string& room);
    void restoreGlasshouse();
    void lilyAt(const Clip& lily, const std::string& label);
    void showLetter();
    void letterPressed(const ClipEvent& event);
    void closeLetter(bool lastPage);
    void cutSceneAt(const std::string& label);
    void turnKnob(int knob);

    std::optional<boards::CombinationLock> dials_, tiles_;
    std::optional<boards::SequenceBoard> keys_;
    std::optional<boards::RotateBoard> mosaic_;
};

}  // namespace tamboril::level2
