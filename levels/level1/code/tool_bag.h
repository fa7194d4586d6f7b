#pragma once

#include <functional>

#include "levels/engine/boards/sequence_board.h"
#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril::level1 {

// The doctor's bag ("zoom52"): four trays one after the other, each with four tools to choose from. A
// tool shows in the tray; the right one lights a lamp more and brings the next tray, and the last one
// leaves every lamp lit with its tool in the tray. Which trays are done is the level's (its stage
// flags), so that a reset or a close forgets them and nothing else does; opened again before that, the
// bag shows itself done under its plate `won`.
class ToolBag {
public:
    struct Stages {
        std::function<bool(int stage)> done;
        std::function<void(int stage)> markDone;
    };
    struct Events {
        std::function<void()> chosen;  // every tool pressed
        std::function<void()> solved;
    };

    explicit ToolBag(Scope& scope);

    // Arms the bag `puz42` and shows the first tray not done (after a moment, but for the first).
    void start(Clip board, Stages stages, Events events);
    int current() const;
    // For the test driver: the right tool of the tray on show, while the bag is on screen.
    Clip nextAnswerPress() const;

private:
    void showStage(int stage);
    void showLamp(int stage, int onShow);
    void showSolved(bool plate);
    void choose(int option);

    Scope& scope_;
    Clip board_;
    Stages stages_;
    Events events_;
    int generation_ = 0;  // a start forgets the delayed steps of the one before
};

}  // namespace tamboril::level1
