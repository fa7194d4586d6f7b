// The tutorial: accepted, skipped midway and declined.
#include <gtest/gtest.h>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

class Tutorial : public Play {
protected:
    void SetUp() override {
        tutorial = true;
        handOver();
        startNewGame();
    }
    Clip overlay() const { return at("tutorial"); }
    void accept() {
        ASSERT_TRUE(tap(overlay()["yesbtn"]));
        for (int page = 2; page <= 6; ++page) {
            ASSERT_EQ(overlay().currentFrame(), page);
            ASSERT_TRUE(tap(overlay()["btnclose"]));
        }
        ASSERT_EQ(overlay().currentFrame(), 7);
    }
};

TEST_F(Tutorial, TheFirstRoomAsksAndNoHidesItAndShowsTheFirstTask) {
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().currentFrame(), 1);
    ASSERT_TRUE(tap(overlay()["nobtn"]));
    EXPECT_FALSE(overlay().visible());
    EXPECT_TRUE(level->flag("tutofinish1"));
    EXPECT_EQ(record().get("tutofinish1").toBool(), true);
    EXPECT_TRUE(at("taskcompl").visible());
    settle();
    // Declined for good: the question does not come back in the room.
    ASSERT_TRUE(tap(at("main2")));
    ASSERT_TRUE(tap(at("main1")));
    EXPECT_FALSE(overlay().visible());
}

// Guided mode: once the first card has gone, the next step's hint shows by itself, free, whenever the
// player is free again, and a panel closes only when the hint points at its way out.
TEST_F(Tutorial, AcceptedItGuidesByFreeHintsAndBarsClosingUntilTheWayOut) {
    accept();
    EXPECT_TRUE(level->flag("tutostart1"));
    settle();
    wait(1000ms);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
    EXPECT_EQ(at("BGHintpath_mc").currentFrame(), 1);
    EXPECT_TRUE(shell.wallet.asked.empty());
    EXPECT_FLOAT_EQ(hud("s_hint").alpha(), 0.5f);
    ASSERT_TRUE(tap(at("mov1")));
    wait(1000ms);
    EXPECT_TRUE(at("FreeZoomHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "a1");
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    settle();
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "");
    EXPECT_TRUE(shell.wallet.asked.empty());
}

// A step that holds the player and lets them go says nothing to the guide (the drawer's press shuts input
// and its end opens it): the next step's glow comes back by itself within a second all the same.
TEST_F(Tutorial, WhateverHeldThePlayerTheNextHintComesOnceTheyAreFree) {
    accept();
    settle();
    ASSERT_TRUE(at("BGHintpath_mc").visible());
    ASSERT_TRUE(tap(at("mc5")));
    EXPECT_FALSE(at("BGHintpath_mc").visible());
    for (int i = 0; i < 100 && !level->inputOn(); ++i) wait(50ms);
    ASSERT_TRUE(level->inputOn());
    ASSERT_EQ(at("mc5").currentLabel(), "a2");
    wait(1000ms);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
    EXPECT_EQ(at("BGHintpath_mc").currentFrame(), 1);
}

// A close-up opened before its time stays open: the guide lights its way out, which then closes it,
// and it does not shut it to light the place in the room that comes first.
TEST_F(Tutorial, AViewOpenedEarlyIsNeverShutButItsWayOutGlows) {
    accept();
    settle();
    ASSERT_TRUE(tap(at("mov2")));
    wait(1000ms);
    EXPECT_EQ(view(), "a2");
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    wait(3000ms);
    EXPECT_EQ(view(), "a2");
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "");
    wait(1000ms);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
}

// A press on a barred way out, before the guide's next second, is answered at once: the way out lights
// up, and the next press closes.
TEST_F(Tutorial, ABarredWayOutPressedBeforeTheGuideSpeaksLightsAtOnce) {
    accept();
    settle();
    ASSERT_TRUE(tap(at("mov2")));
    for (int i = 0; i < 100 && !level->inputOn(); ++i) wait(50ms);
    ASSERT_EQ(view(), "a2");
    ASSERT_FALSE(at("DownHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "a2");
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "");
}

TEST_F(Tutorial, SkippedMidwayHintsAreChargedAgainAndTheQuestionIsGone) {
    accept();
    settle();
    ASSERT_TRUE(tap(overlay()["skip"]));
    EXPECT_EQ(overlay().currentFrame(), 8);
    ASSERT_TRUE(tap(overlay()["nobtn"]));
    EXPECT_EQ(overlay().currentFrame(), 7);
    ASSERT_TRUE(tap(overlay()["skip"]));
    ASSERT_TRUE(tap(overlay()["yesbtn"]));
    EXPECT_FALSE(overlay().visible());
    EXPECT_TRUE(level->flag("tutofinish3"));
    EXPECT_FALSE(level->flag("tutostart1"));
    EXPECT_FLOAT_EQ(hud("s_hint").alpha(), 1.f);
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.size(), 1u);
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_FALSE(overlay().visible());
}

TEST_F(Tutorial, GuidanceEndsInTheSecondRoomAndComesBackWithTheSavedGame) {
    accept();
    settle();
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_FALSE(level->flag("tutostart1"));
    EXPECT_FALSE(overlay().visible());
    EXPECT_TRUE(level->closecheck());
    // Back in the first room in the same run the question comes again.
    ASSERT_TRUE(tap(at("main1")));
    EXPECT_EQ(overlay().currentFrame(), 1);
    // The saved game still guides.
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_TRUE(level->flag("tutostart1"));
    EXPECT_EQ(overlay().currentFrame(), 7);
}

// Left while the first card was up: declining afterwards shows the card once more, and it goes again.
TEST_F(Tutorial, DecliningAfterTheFirstCardWasCutShortGivesInputBack) {
    ASSERT_TRUE(tap(overlay()["nobtn"]));
    wait(300ms);
    leaveAndReturn();
    record().erase("tutofinish1");
    handOver();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    ASSERT_EQ(level->counter("task1"), 1);
    ASSERT_EQ(level->counter("task2"), 0);
    ASSERT_TRUE(tap(overlay()["nobtn"]));
    EXPECT_FALSE(level->inputOn());
    wait(5000ms);
    EXPECT_TRUE(level->inputOn());
    EXPECT_NEAR(at("taskcompl").y(), 800, 1);
}

}  // namespace
}  // namespace tamboril::enginetest
