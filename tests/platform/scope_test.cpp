/*
 * Checks that work tied to a Scope stops when the scope is cleared or destroyed, and which timers
 * make the stage count as busy. The tests register callbacks through a scope, end or clear it,
 * then advance the stage and press the ball to show that nothing runs. The ball from SetUp covers
 * 0 to 10 both ways, so a press at 5, 5 lands on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Scopes : public StageTest {
public:
    void SetUp() override {
        define("Ball", clip("ball", {fill({0, 0, 10, 10})}));
        ball = place("Ball");
    }
    Clip ball;
};

TEST_F(Scopes, AClearedScopesTimersTweensAndHandlersNeverRun) {
    std::vector<std::string> log;
    auto guarded = scope.guard([&](int n) { log.push_back("guarded " + std::to_string(n)); });
    scope.after(100ms, [&] { log.push_back("timer"); });
    scope.every(100ms, [&] { log.push_back("interval"); });
    scope.tween(ball, 100ms, {.x = 50}, [&] { log.push_back("tween"); });
    ball.onPress(scope, [&] { log.push_back("press"); });
    ball.setFrameScript(scope, 1, [&] { log.push_back("script"); });
    scope.clear();
    guarded(1);
    stage.advance(1000ms);
    stage.press({5, 5});
    EXPECT_TRUE(log.empty());
    // The tween would have reached 50 after 100ms; a smaller x after 1000ms shows that it stopped.
    EXPECT_LT(ball.x(), 50);
    // The scope works again after clearing.
    scope.after(10ms, [&] { log.push_back("again"); });
    stage.advance(10ms);
    EXPECT_EQ(log, std::vector<std::string>{"again"});
}

// A step still to come keeps the stage busy; one that only takes away what already shows does not, and
// still runs on time.
TEST_F(Scopes, OnlyAStepStillToComeKeepsTheStageBusy) {
    bool hidden = false;
    scope.afterShown(4000ms, [&] { hidden = true; });
    EXPECT_FALSE(stage.busy());
    TimerId step = scope.after(500ms, [] {});
    EXPECT_TRUE(stage.busy());
    scope.cancel(step);
    EXPECT_FALSE(stage.busy());
    stage.advance(4000ms);
    EXPECT_TRUE(hidden);
}

TEST_F(Scopes, AScopeMayClearItselfFromItsOwnTimer) {
    int runs = 0;
    scope.every(100ms, [&] {
        ++runs;
        scope.clear();
    });
    scope.after(150ms, [&] { runs += 10; });
    stage.advance(1000ms);
    // The interval runs once, at 100ms, and clears the scope. Had it gone on it would have counted
    // further, and the timer due at 150ms would have added 10.
    EXPECT_EQ(runs, 1);
}

TEST_F(Scopes, AnEndedScopeTakesItsWorkAlong) {
    int runs = 0;
    {
        Scope level(stage);
        level.after(100ms, [&] { ++runs; });
        ball.onPress(level, [&] { ++runs; });
        // The class handler belongs to level as well, so creating a Ball after level has ended
        // must not call it.
        stage.defineClass(level, "Ball", [&](const Clip&) { ++runs; });
    }
    stage.advance(1000ms);
    stage.press({5, 5});
    stage.create("Ball");
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tamboril::testing
