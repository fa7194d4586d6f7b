#pragma once

#include <memory>
#include <string_view>

#include "platform/clip.h"
#include "platform/platform.h"
#include "platform/value.h"

namespace tamboril {

// The whole game on some platform: the shell with its services, level selection, economy and outreach.
// Making it starts the start-up chain.
class Game {
public:
    explicit Game(const Platform& platform);
    ~Game();

    void activate();
    void deactivate();
    // Whether the game took the back key; when not, the platform's own handling may run.
    bool backKey();
    // The window is closing: the game writes what it would write on going to the background.
    void close();

    // What the test driver may look at.
    std::string_view screen() const;  // the shell's label: "LangBg", "Title" ...
    Object shellRecord() const;
    int openLevel() const;       // 0 with no level loaded
    Object levelRecord() const;  // of the open level
    Clip levelScene() const;     // its `gameMc`
    // The next press of the answer of the lock, keypad or board on screen (LevelContainer).
    Clip nextAnswerPress() const;
    // The frame of an empty inventory slot of the open level (LevelContainer).
    int emptyItemFrame() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tamboril
