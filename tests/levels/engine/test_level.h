#pragma once

// A small level on the engine: two rooms, a desk with a key, a locked box with a note inside, a safe
// whose code the note gives, and a puzzle screen of two lamps that lights the way to the safe.
#include "levels/engine/level.h"

namespace tamboril::enginetest {

engine::LevelBook testBook(bool tutorial = false);

class TestLevel : public engine::Level {
public:
    explicit TestLevel(const LevelPlatform& platform, bool tutorial = false);
    TestLevel(const LevelPlatform& platform, engine::LevelBook book);

protected:
    void armPanel(int panel) override;
    void armInnerView(int view) override;
    void restoreScene() override;
    void restartPuzzle(const engine::PuzzleScreen& screen) override;
    void skipLanded(const engine::PuzzleScreen& screen) override;
    void enteredRoom(const engine::Room& room) override;
};

}  // namespace tamboril::enginetest
