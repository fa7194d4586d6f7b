/*
 * Checks how a stage's clock drives tweens, timers, frame handlers and clip timelines. Time is
 * simulated and moves as a test advances the stage, so results depend on the milliseconds passed
 * in and not on the speed of the machine. Tests schedule work through scope, advance, then read
 * clip properties or a log of callbacks. The later ones also check busy, which tells whether
 * one-off work is pending, and idleFor, which tells how long the stage can be left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Time : public StageTest {
public:
    void SetUp() override {
        // The square spans 0 to 10 both ways, so the press at {5, 5} further down lands on it.
        define("Ball", clip("ball", {fill({0, 0, 10, 10})}));
        ball = place("Ball");
    }
    Clip ball;
};

TEST_F(Time, ATweenEasesWithQuadraticOutUnlessTold) {
    scope.tween(ball, 1000ms, {.x = 100});
    stage.advance(500ms);
    stage.drawList();  // a tween shows its value as of the present moment
    EXPECT_NEAR(ball.x(), 100 * eased(Ease::QuadOut, 0.5f), 0.01);
    scope.tween(ball, 1000ms, {.y = 100, .ease = Ease::Linear});
    stage.advance(250ms);
    stage.drawList();
    EXPECT_NEAR(ball.y(), 25, 0.01);
    // Both tweens are past their ends here, x at 1750 of 1000 ms and y at 1250, so the values must
    // rest exactly on the targets and not run beyond them.
    stage.advance(1000ms);
    EXPECT_FLOAT_EQ(ball.x(), 100);
    EXPECT_FLOAT_EQ(ball.y(), 100);
}

TEST_F(Time, EasingsStartAtZeroAndEndAtOne) {
    for (Ease ease : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::ExpoOut, Ease::BackIn,
                      Ease::BackOut, Ease::ElasticOut, Ease::BounceOut}) {
        // The tolerance leaves room for curves whose formula only comes close to its end value.
        // The number printed on failure is the enumerator's, as the loop covers several curves.
        EXPECT_NEAR(eased(ease, 0), 0, 1e-3) << static_cast<int>(ease);
        EXPECT_NEAR(eased(ease, 1), 1, 1e-3) << static_cast<int>(ease);
    }
    EXPECT_GT(eased(Ease::BackOut, 0.6f), 1);  // overshoots on the way
    EXPECT_LT(eased(Ease::BackIn, 0.2f), 0);
}

TEST_F(Time, ANewTweenOfAPropertyReplacesTheOldAndItsCompletion) {
    std::vector<std::string> log;
    scope.tween(ball, 1000ms, {.x = 100, .alpha = 0}, [&] { log.push_back("first"); });
    stage.advance(200ms);
    // Started at 200 ms, this one ends at 700, while the first, left with alpha, ends at 1000.
    // That is why "second" is logged before "first".
    scope.tween(ball, 500ms, {.x = -50}, [&] { log.push_back("second"); });
    stage.advance(2000ms);
    // The first goes on with alpha only and still completes; x is the second's.
    EXPECT_FLOAT_EQ(ball.x(), -50);
    EXPECT_FLOAT_EQ(ball.alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    log.clear();
    scope.tween(ball, 1000ms, {.y = 100}, [&] { log.push_back("dropped"); });
    // The earlier tween moved y alone, so nothing of it is left once y is taken over, and its
    // completion is dropped with it.
    scope.tween(ball, 100ms, {.y = 10}, [&] { log.push_back("kept"); });
    stage.advance(2000ms);
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    EXPECT_FLOAT_EQ(ball.y(), 10);
}

TEST_F(Time, TweensToThePresentValueOrOfAnAbsentClipStillComplete) {
    int done = 0;
    scope.tween(ball, 300ms, {.x = ball.x()}, [&] { ++done; });
    // Neither tween changes anything visible, yet code may wait on the completion, so both must
    // take their full 300 ms: nothing at 299, both one millisecond later.
    scope.tween(Clip(), 300ms, {.x = 5}, [&] { ++done; });
    stage.advance(299ms);
    EXPECT_EQ(done, 0);
    stage.advance(1ms);
    EXPECT_EQ(done, 2);
}

TEST_F(Time, TimersTweenEndsAndFramesRunInTheOrderTheyFallDue) {
    std::vector<std::string> log;
    ball.on(Event::EnterFrame, scope, "", [&] { log.push_back("frame " + std::to_string(stage.now().count())); });
    scope.after(50ms, [&] { log.push_back("after 50"); });
    scope.tween(ball, 30ms, {.x = 1}, [&] { log.push_back("tween 30"); });
    scope.after(10ms, [&] {
        log.push_back("after 10");
        // Set from inside a callback at 10 ms, this falls due at 20, within the same advance. It
        // must still run before the tween's end at 30, so the stage has to look for the next due
        // item after each callback.
        scope.after(10ms, [&] { log.push_back("after 20"); });
    });
    stage.advance(100ms);
    // Frames fall about 41.67 ms apart, at 41.67 and 83.33, and now() shows them as whole
    // milliseconds rounded down.
    EXPECT_EQ(log, (std::vector<std::string>{"after 10", "after 20", "tween 30", "frame 41", "after 50", "frame 83"}));
}

TEST_F(Time, RepeatingTimersAndCancelling) {
    int ticks = 0;
    TimerId clock = scope.every(1000ms, [&] { ++ticks; });
    TimerId never = scope.after(500ms, [&] { ticks += 100; });
    // Cancelled before its 500 ms are up; had it run, ticks would be 103 and not 3.
    scope.cancel(never);
    stage.advance(3500ms);
    EXPECT_EQ(ticks, 3);
    scope.cancel(clock);
    stage.advance(3000ms);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Time, SoonRunsAfterTheHandlerBeforeTimePasses) {
    std::vector<std::string> log;
    ball.onPress(scope, [&] {
        scope.soon([&] { log.push_back("soon"); });
        log.push_back("handler");
    });
    // The stage is not advanced after the press, so "soon" must run as part of handling the press
    // itself.
    stage.press({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"handler", "soon"}));
}

TEST_F(Time, TheBackgroundRateSlowsFramesButNotTimers) {
    int framesRun = 0;
    int timersRun = 0;
    ball.on(Event::EnterFrame, scope, "", [&] { ++framesRun; });
    scope.every(1000ms, [&] { ++timersRun; });
    // One frame in 100 seconds: none falls within the first 10 seconds, and one within the 110
    // seconds that have passed after the second advance.
    stage.setFrameRate(0.01);
    stage.advance(10'000ms);
    EXPECT_EQ(framesRun, 0);
    EXPECT_EQ(timersRun, 10);
    stage.advance(100'000ms);
    EXPECT_EQ(framesRun, 1);
    stage.setFrameRate(Stage::defaultFrameRate);
    stage.advance(1000ms);
    // The one slow frame plus 24 at the default rate.
    EXPECT_EQ(framesRun, 25);
}

TEST_F(Time, BusyWhileSomethingOneOffIsUnderWay) {
    EXPECT_FALSE(stage.busy());
    // With nothing scheduled there is no moment to wake for, which the largest duration stands
    // for.
    EXPECT_EQ(stage.idleFor(), Milliseconds::max());
    scope.tween(ball, 100ms, {.x = 10});
    EXPECT_TRUE(stage.busy());
    // The wait is rounded up from 41.67 ms; rounded down, a caller would wake just before the
    // frame was due.
    EXPECT_EQ(stage.idleFor(), 42ms);  // it moves at the next frame
    stage.advance(100ms);
    EXPECT_FALSE(stage.busy());
    scope.after(2000ms, [] {});
    EXPECT_TRUE(stage.busy());
    EXPECT_EQ(stage.idleFor(), 2000ms);
    stage.advance(2000ms);
    scope.every(5000ms, [] {});
    EXPECT_FALSE(stage.busy());  // a clock is no one-off
    EXPECT_EQ(stage.idleFor(), 5000ms);
}

TEST_F(Time, AShownClipPlayingTowardsAStopIsBusyOneLoopingIsNot) {
    define("Door", clip("door").frames(4).stops({1, 4}));
    define("Flame", clip("flame").frames(4, true));
    Clip door = place("Door");
    place("Flame");
    EXPECT_FALSE(stage.busy());
    EXPECT_EQ(stage.idleFor(), 42ms);  // the flame still needs frames
    door.play();
    EXPECT_TRUE(stage.busy());
    // Played from frame 1, three steps bring the door to its stop at 4, where it is no longer busy
    // though the flame loops on.
    frames(3);
    EXPECT_EQ(door.currentFrame(), 4);
    EXPECT_FALSE(stage.busy());
}

TEST_F(Time, AHiddenLoopNeedsNoFramesUntilItShowsOrHasAFrameScript) {
    define("Spinner", clip("spinner").frames(4, true));
    define("Panel", clip("panel", {clip("spin").instanceOf("Spinner")}));
    Clip panel = place("Panel");
    Clip spinner = panel["spin"];
    panel.hide();
    EXPECT_EQ(stage.idleFor(), Milliseconds::max());
    // Its frames are caught up when the stage moves on, as if it had been woken for each.
    stage.advance(2 * 42ms + 1ms);
    // The 85 ms that passed hold two frames, at 41.67 and 83.33, so the loop moves from frame 1 to
    // 3.
    EXPECT_EQ(spinner.currentFrame(), 3);
    panel.show();
    // At most and not exactly 42, because the clock now stands part of the way to the next frame.
    EXPECT_LE(stage.idleFor(), 42ms);
    panel.hide();
    int scriptsRun = 0;
    spinner.setFrameScript(scope, 2, [&] { ++scriptsRun; });
    EXPECT_LE(stage.idleFor(), 42ms);  // its script runs on its own frame
}

}  // namespace
}  // namespace tamboril::testing
