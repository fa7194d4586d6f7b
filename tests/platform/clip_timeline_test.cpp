/*
 * Drives clips through their timelines on a test stage and checks which frame shows, which frame
 * scripts run and in what order, and which children exist. A typical test defines a class from
 * artwork, places an instance, binds scripts that append to a local log, moves the playhead, and
 * compares the log. A goto moves the playhead within the call, while `frames(n)` lets n ticks
 * pass. The scripts hold the log by reference, so it has to stay alive for as long as a script can
 * still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Timeline : public StageTest {
protected:
    // Five frames labelled a (1), b (3), c (5), with a child `kid` living on frames 2 to 3.
    Clip five(bool playing = false) {
        // The 10 by 10 fill gives the clip an area that a tap can hit. With `kid` absent on frames
        // 1, 4 and 5, tests can watch it come and go.
        define("Five", clip("five", {fill({0, 0, 10, 10}), clip("kid").on(2, 3)})
                           .frames(5, playing)
                           .label("a", 1)
                           .label("b", 3)
                           .label("c", 5));
        return place("Five");
    }
    // Records which frame scripts run, in order.
    void record(const Clip& c, std::vector<std::string>& log) {
        // Frames count from 1. Binding the frame that is showing also earns it one run at the next
        // tick, so the log of a playing clip begins with "1".
        for (int f = 1; f <= c.totalFrames(); ++f) {
            c.setFrameScript(scope, f, [&log, f] { log.push_back(std::to_string(f)); });
        }
    }
};

TEST_F(Timeline, GotoTakesNumbersAndLabelsWithinTheFrames) {
    struct Case {
        Frame to;
        int shown;
        bool missing;
    };
    // Numbers are clamped to 1..5 without a report: 9 shows 5, while 0 and -3 show 1. An unknown
    // label leaves the playhead where it was and makes one report.
    const Case cases[] = {{2, 2, false}, {"b", 3, false}, {"c", 5, false},     {9, 5, false},
                          {0, 1, false}, {-3, 1, false},  {"nowhere", 4, true}};
    Clip c = five();
    for (const Case& test : cases) {
        // No valid target in the table ends on frame 4, so a shown 4 can only mean that the goto
        // did not move.
        c.gotoAndStop(4);
        // Drops earlier reports, so that the count below belongs to this case alone.
        stage.takeMissing();
        c.gotoAndStop(test.to);
        EXPECT_EQ(c.currentFrame(), test.shown);
        EXPECT_EQ(stage.takeMissing().size(), test.missing ? 1u : 0u);
    }
}

TEST_F(Timeline, CurrentLabelIsTheLastAtOrBeforeTheFrame) {
    // The first label stands on frame 3, so frames 1 and 2 have none before them and answer with
    // an empty label.
    define("Late", clip("late").frames(6).label("x", 3).label("y", 5));
    Clip c = place("Late");
    const std::pair<int, std::string_view> cases[] = {{1, ""}, {2, ""}, {3, "x"}, {4, "x"}, {5, "y"}, {6, "y"}};
    for (auto [frame, label] : cases) {
        c.gotoAndStop(frame);
        EXPECT_EQ(c.currentLabel(), label) << frame;
    }
    EXPECT_EQ(c.frameOf("y"), 5);
    // As frames start at 1, the answer 0 can stand for "no such label".
    EXPECT_EQ(c.frameOf("z"), 0);
}

TEST_F(Timeline, GotoFromOrdinaryCodeRunsTheScriptBeforeReturning) {
    Clip c = five();
    std::vector<std::string> log;
    record(c, log);
    c.gotoAndStop("b");
    EXPECT_EQ(log, std::vector<std::string>{"3"});
    // A press handler is ordinary code too.
    c.onPress(scope, [&] { c.gotoAndStop("c"); });
    tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"3", "5"}));
}

TEST_F(Timeline, GotoFromItsOwnScriptRunsTheNewScriptAfterTheRunningOneReturns) {
    Clip c = five();
    std::vector<std::string> log;
    c.setFrameScript(scope, 2, [&] {
        log.push_back("2 begins");
        // The playhead moves here, but frame 3's script waits until this one returns. It still
        // runs inside the outer goto, hence before "outer returns".
        c.gotoAndStop(3);
        // Frame and children have moved at once.
        log.push_back("now " + std::to_string(c.currentFrame()) + (c.find("kid") ? " with kid" : ""));
        log.push_back("2 ends");
    });
    c.setFrameScript(scope, 3, [&] { log.push_back("3"); });
    c.gotoAndStop(2);
    log.push_back("outer returns");
    EXPECT_EQ(log, (std::vector<std::string>{"2 begins", "now 3 with kid", "2 ends", "3", "outer returns"}));
}

TEST_F(Timeline, OfSeveralGotosInAScriptOnlyTheLastFramesScriptRuns) {
    Clip c = five();
    std::vector<std::string> log;
    record(c, log);
    c.setFrameScript(scope, 2, [&] {
        log.push_back("2");
        // Frames 3 and 4 are left again before this script returns, so their waiting scripts are
        // dropped, not queued. Only frame 5's script is still due at the end.
        c.gotoAndStop(3);
        c.gotoAndStop(4);
        c.gotoAndStop("c");
    });
    c.gotoAndStop(2);
    EXPECT_EQ(log, (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(c.currentFrame(), 5);
}

// The order in which label handlers run at a level's hand-over: "empty" goes on to "start", whose
// handler must see what "empty" finished, and both run before the outer call returns.
TEST_F(Timeline, LabelHandlersRunInTheOrderOfTheHandOver) {
    define("Scene", clip("scene").frames(4).label("empty", 1).label("start", 2).label("game", 3).label("cong", 4));
    Clip c = place("Scene");
    std::vector<std::string> log;
    c.setFrameScript(scope, "empty", [&] {
        c.gotoAndStop("start");
        log.push_back("empty done");
    });
    c.setFrameScript(scope, "start", [&] { log.push_back("start"); });
    c.setFrameScript(scope, "game", [&] {
        // Replaced by the next goto before its script could run. The one "start" in the log comes
        // from the later hand-over.
        c.gotoAndStop("start");
        c.gotoAndStop("cong");
        log.push_back("game done");
    });
    c.setFrameScript(scope, "cong", [&] { log.push_back("cong"); });
    // No tick passes in this test, so the script bound to the showing frame "empty" has not run
    // yet and the log begins with "game done".
    c.gotoAndStop(3);
    c.gotoAndStop("empty");
    log.push_back("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"game done", "cong", "empty done", "start", "returned"}));
}

TEST_F(Timeline, AnotherClipsScriptRunsAtOnce) {
    define("Pair", clip("pair", {clip("one").frames(2), clip("two").frames(2)}));
    Clip pair = place("Pair");
    std::vector<std::string> log;
    pair["two"].setFrameScript(scope, 2, [&] { log.push_back("two"); });
    // Waiting applies to a clip's own running script only. The goto on "two" runs that clip's
    // script inside the call, so "two" is logged before "one".
    pair["one"].setFrameScript(scope, 2, [&] {
        pair["two"].gotoAndStop(2);
        log.push_back("one");
    });
    pair["one"].gotoAndStop(2);
    EXPECT_EQ(log, (std::vector<std::string>{"two", "one"}));
}

TEST_F(Timeline, GotoToTheShownFrameOnlyStopsOrPlaysOn) {
    Clip c = five();
    c.gotoAndStop(2);
    Clip kid = c["kid"];
    // A position set by code marks this instance: a child made afresh would stand at 0 again.
    kid.setX(40);
    int runs = 0;
    c.setFrameScript(scope, 2, [&] { ++runs; });
    frames(1);  // the bound script's one run at the next tick
    ASSERT_EQ(runs, 1);
    // The frame is already showing, so this is no new entry: the script does not run again, and
    // only the playing state changes.
    c.gotoAndPlay(2);
    EXPECT_TRUE(c.playing());
    EXPECT_EQ(runs, 1);
    c.gotoAndStop(2);
    EXPECT_FALSE(c.playing());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(c["kid"], kid);
    EXPECT_EQ(c["kid"].x(), 40);
}

TEST_F(Timeline, AScriptBoundToTheShownFrameRunsOnceAtTheNextTick) {
    Clip c = five(true);
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Each binding replaces the one before, so a single run with i = 2 is due.
        c.setFrameScript(scope, 1, [&log, i] { log.push_back("bound " + std::to_string(i)); });
    }
    c.setFrameScript(scope, 2, [&] { log.push_back("2"); });
    EXPECT_TRUE(log.empty());
    // One tick does two things in order: it runs the script due on frame 1, then moves to frame 2
    // and runs that one.
    frames(1);
    // Only the last binding, before the playhead moved on.
    EXPECT_EQ(log, (std::vector<std::string>{"bound 2", "2"}));
    frames(4);  // round to frame 1 again: it runs on entering, as any frame's script
    EXPECT_EQ(log.back(), "bound 2");
}

TEST_F(Timeline, AScriptBoundToTheShownFrameOfADiscardedClipNeverRuns) {
    Clip c = five();
    c.gotoAndStop(2);
    int runs = 0;
    Clip kid = c["kid"];
    // The kid is already showing its frame 1, so this run is due at the next tick. The goto below
    // discards the kid before that tick comes.
    kid.setFrameScript(scope, 1, [&] { ++runs; });
    c.gotoAndStop(4);  // the kid's span ends
    frames(2);
    EXPECT_EQ(runs, 0);
}

TEST_F(Timeline, PlayingRunsEveryFramesScriptAndLoops) {
    Clip c = five(true);
    std::vector<std::string> log;
    record(c, log);
    c.hide();  // plays on while hidden
    // Six ticks give seven entries: the first tick runs the due script of frame 1 and also enters
    // frame 2.
    frames(6);
    // Frame 1's script, bound while it was shown, runs at the first tick.
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4", "5", "1", "2"}));
}

TEST_F(Timeline, StopsAndJumpsShapeThePlay) {
    // Playing leads from frame 2 straight to 5, so the stop on frame 4 is met only by starting
    // from frame 3.
    define("Shaped", clip("shaped").frames(6, true).stops({4}).jump(2, 5));
    Clip c = place("Shaped");
    std::vector<std::string> log;
    record(c, log);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "5", "6"}));
    frames(4);  // 1, 2, 5, 6 ...: the jump skips the stop
    c.gotoAndPlay(3);
    // The first tick reaches frame 4 and stops there; the other two change nothing.
    frames(3);
    EXPECT_EQ(c.currentFrame(), 4);
    EXPECT_FALSE(c.playing());
}

TEST_F(Timeline, AStopInTheScriptWinsOverThePlayThatLedThere) {
    Clip c = five(true);
    c.setFrameScript(scope, 3, [&] { c.stop(); });
    frames(5);
    EXPECT_EQ(c.currentFrame(), 3);
    EXPECT_FALSE(c.playing());
    // And a play in the script of a stop frame plays on.
    define("Stopping", clip("stopping").frames(4, true).stops({2}));
    Clip s = place("Stopping");
    // The frame's stop takes effect before its script, so `play()` has the last word and the
    // second tick reaches frame 3.
    s.setFrameScript(scope, 2, [&] { s.play(); });
    frames(2);
    EXPECT_EQ(s.currentFrame(), 3);
}

TEST_F(Timeline, ClassCodeRunsForEveryNewInstanceOnceItsChildrenExist) {
    define("Knob", clip("knob", {clip("cap")}).frames(2));
    define("Panel", clip("panel", {clip("left").instanceOf("Knob"), clip("right").instanceOf("Knob")}));
    std::vector<std::string> log;
    stage.defineClass(scope, "Knob", [&](const Clip& knob) {
        // `place` finishes one instance before the next: "left" has its child, its class code and
        // its frame 1 script behind it before "right" begins.
        log.push_back(knob.name() + (knob.find("cap") ? " with cap" : ""));
        // A frame-1 script bound here runs at once, not at the next tick.
        knob.setFrameScript(scope, 1, [&log, knob] { log.push_back(knob.name() + " frame 1"); });
    });
    place("Panel");
    EXPECT_EQ(log, (std::vector<std::string>{"left with cap", "left frame 1", "right with cap", "right frame 1"}));
    log.clear();
    frames(1);
    EXPECT_TRUE(log.empty());
    // An instance made directly takes its name from the artwork, "knob", where those in the panel
    // bear the names of their places.
    Clip made = place("Knob");
    EXPECT_EQ(made.className(), "Knob");
    EXPECT_EQ(log, (std::vector<std::string>{"knob with cap", "knob frame 1"}));
}

TEST_F(Timeline, AChildLivesOnItsSpanAndIsMadeAfreshOnReturning) {
    Clip c = five();
    EXPECT_FALSE(c.find("kid"));
    c.gotoAndStop(2);
    Clip kid = c["kid"];
    kid.setX(30);
    kid.hide();
    c.gotoAndStop(3);  // still inside the span: the same clip, as code left it
    EXPECT_EQ(c["kid"], kid);
    EXPECT_EQ(c["kid"].x(), 30);
    EXPECT_FALSE(c["kid"].visible());
    c.gotoAndStop(4);
    EXPECT_FALSE(c.find("kid"));
    // A handle outlives the span: the discarded clip can still be asked, but has no parent.
    EXPECT_FALSE(kid.parent());
    c.gotoAndStop(2);
    ASSERT_TRUE(c.find("kid"));
    EXPECT_NE(c["kid"], kid);
    EXPECT_EQ(c["kid"].x(), 0);
    EXPECT_TRUE(c["kid"].visible());
}

TEST_F(Timeline, AChildTakenByCodeIsNotMadeAgainWithinItsSpan) {
    Clip c = five();
    c.gotoAndStop(2);
    Clip kid = c["kid"];
    // Frame 3 is still within the kid's span, yet no replacement is made, because the kid was
    // moved away and not ended by its span.
    stage.root().addChild(kid);
    c.gotoAndStop(3);
    EXPECT_FALSE(c.find("kid"));
    EXPECT_EQ(kid.parent(), stage.root());
}

TEST_F(Timeline, MotionsEaseBetweenFramesUntilCodeMovesTheClip) {
    // X runs from 0 on frame 1 to 100 on frame 5, so frame 2 gives 100 * 1 / 4 = 25. Alpha's
    // motion begins and ends on frame 3, so it switches there. Both keep their end value on frame
    // 6.
    define("Slide", clip("slide", {clip("door")
                                       .motion({Motion::Property::X, 1, 5, 100, Ease::Linear})
                                       .motion({Motion::Property::Alpha, 3, 3, 0.5f, Ease::Linear})})
                        .frames(6));
    Clip c = place("Slide");
    const std::pair<int, std::pair<float, float>> cases[] = {
        {1, {0, 1}}, {2, {25, 1}}, {3, {50, 0.5f}}, {5, {100, 0.5f}}, {6, {100, 0.5f}}};
    for (auto [frame, pose] : cases) {
        c.gotoAndStop(frame);
        EXPECT_FLOAT_EQ(c["door"].x(), pose.first) << frame;
        EXPECT_FLOAT_EQ(c["door"].alpha(), pose.second) << frame;
    }
    c.gotoAndStop(2);
    // Setting x by code ends the motion's hold on it: frame 4 would otherwise give 75.
    c["door"].setX(7);
    c.gotoAndStop(4);
    EXPECT_FLOAT_EQ(c["door"].x(), 7);
}

TEST_F(Timeline, GroupsBelongToTheClipAbove) {
    // The group adds no level of its own: its members count as children of `held` and its name
    // appears in no path. Its offset of 10 still shifts them on the stage.
    define("Held", clip("held", {group({clip("inner").on(2, 2), text("label", {0, 0, 10, 10})}).at(10, 0)}).frames(2));
    Clip c = place("Held");
    EXPECT_FALSE(c.find("inner"));
    c.gotoAndStop(2);
    ASSERT_TRUE(c.find("inner"));
    EXPECT_EQ(c["inner"].parent(), c);
    EXPECT_EQ(c["inner"].path(), "held.inner");
    EXPECT_EQ(c.children().size(), 2u);
    EXPECT_FLOAT_EQ(c["inner"].localToStage({0, 0}).x, 10);
}

}  // namespace
}  // namespace tamboril::testing
