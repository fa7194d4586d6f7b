#include "levels/level1/code/tool_bag.h"

#include <utility>

#include "levels/level1/code/boards.h"

namespace tamboril::level1 {

namespace {

constexpr int stageCount = 4;
constexpr int lampDark = 1, lampOnShow = 2, lampLit = 3;
// The frame of each tray for the tool of each option.
constexpr int trayFrame[stageCount][4] = {{2, 1, 3, 4}, {1, 4, 2, 3}, {2, 1, 3, 4}, {2, 1, 3, 4}};

}  // namespace

ToolBag::ToolBag(Scope& scope) : scope_(scope) {}

int ToolBag::current() const {
    for (int s = 1; s <= stageCount; ++s) {
        if (!stages_.done(s)) return s;
    }
    return 0;
}

Clip ToolBag::nextAnswerPress() const {
    if (!board_ || !board_.shown() || !stages_.done) return {};
    int stage = current();
    if (stage == 0) return {};
    Clip tray = board_.numbered("q", stage);
    if (!tray.shown()) return {};
    return tray.numbered("a", boards::level1::stageAnswers()[static_cast<std::size_t>(stage - 1)]);
}

void ToolBag::start(Clip board, Stages stages, Events events) {
    board_ = std::move(board);
    stages_ = std::move(stages);
    events_ = std::move(events);
    ++generation_;
    for (int s = 1; s <= stageCount; ++s) {
        Clip tray = board_.numbered("q", s);
        tray.gotoAndStop(1);
        for (int k = 1; k <= 4; ++k) {
            Clip option = tray.numbered("a", k);
            option.gotoAndStop(1);
            option.on(Event::Click, scope_, "choose", [this, k] { choose(k); });
        }
    }
    board_["won"].hide();
    int stage = current();
    if (stage == 0) {
        showSolved(true);
    } else if (stage == 1) {
        showStage(1);
    } else {
        int generation = generation_;
        scope_.after(400ms, [this, stage, generation] {
            if (generation == generation_) showStage(stage);
        });
    }
}

void ToolBag::showStage(int stage) {
    for (int s = 1; s <= stageCount; ++s) {
        showLamp(s, stage);
        board_.numbered("q", s).setVisible(s == stage);
    }
}

// A lamp lights for each tray done and stays lit, so that the lamps count the trays; the tray on show
// has its lamp ringed.
void ToolBag::showLamp(int stage, int onShow) {
    board_.numbered("s", stage).gotoAndStop(stages_.done(stage) ? lampLit : stage == onShow ? lampOnShow : lampDark);
}

// The bag done, as it ends and whenever it is opened again before a reset or a close forgets it: every
// lamp lit and the last tray with its tool in place. Opened again, the plate says so; at the last tool
// the puzzle bar's plate does, and the tray stays in sight.
void ToolBag::showSolved(bool plate) {
    for (int s = 1; s <= stageCount; ++s) {
        board_.numbered("s", s).gotoAndStop(lampLit);
        board_.numbered("q", s).setVisible(s == stageCount);
    }
    int right = boards::level1::stageAnswers()[stageCount - 1];
    Clip tray = board_.numbered("q", stageCount);
    tray.gotoAndStop(trayFrame[stageCount - 1][right - 1]);
    tray.numbered("a", right).gotoAndStop(2);
    board_["won"].setVisible(plate);
}

void ToolBag::choose(int option) {
    if (events_.chosen) events_.chosen();
    int stage = current();
    if (stage == 0) return;
    board_.numbered("q", stage).gotoAndStop(trayFrame[stage - 1][option - 1]);
    if (option != boards::level1::stageAnswers()[static_cast<std::size_t>(stage - 1)]) return;
    int generation = generation_;
    scope_.after(300ms, [this, stage, option, generation] {
        if (generation != generation_) return;
        stages_.markDone(stage);
        board_.numbered("q", stage).numbered("a", option).gotoAndStop(2);
        showLamp(stage, stage);
    });
    scope_.after(800ms, [this, stage, generation] {
        if (generation != generation_) return;
        if (stage < stageCount) {
            start(board_, stages_, events_);
            return;
        }
        for (int s = 1; s <= stageCount; ++s) {
            for (int k = 1; k <= 4; ++k) board_.numbered("q", s).numbered("a", k).off(Event::Click, scope_, "choose");
        }
        showSolved(false);
        if (events_.solved) events_.solved();
    });
}

}  // namespace tamboril::level1
