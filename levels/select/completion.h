#pragma once

#include "platform/scope.h"

namespace tamboril {

class Shell;
struct LevelLife;
struct Platform;

// The shell's side of a level's completion (`shared_object`): it books the completion in the saved
// record, empties the level's progress, deletes the stored packages of earlier completed levels when
// auto-delete is on, and starts the congratulation panel.
class LevelCompletion {
public:
    static constexpr int totalLevels = 50;

    LevelCompletion(Shell& shell, LevelLife& life, const Platform& platform);

    void shared_object(int level, int score);
    // Coins charged inside the current level, counted until its next completion.
    void CalculateCoinsSpent(int coins);

    // The level-end sequence is running: the panel's next, home and replay and the contact links wait.
    bool nextstop = false;

private:
    Shell& shell_;
    LevelLife& life_;
    const Platform& platform_;
};

}  // namespace tamboril
