// Locks, tasks, puzzle screens, panels, the menu, the clock and the sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

class Steps : public Play {
protected:
    // A saved game in the second room with the lamps lit and, when asked, the note read.
    void atTheSafe(bool clueFound) {
        Object saved;
        for (auto [key, value] : std::map<std::string, int>{
                 {"tasvar1", 2}, {"tasvar2", 2}, {"task1", 1}, {"task2", 1}, {"lights", 1}, {"clue", clueFound}}) {
            saved.set(key, Value(value));
        }
        saved.set("saved", Value("saved"));
        saved.set("labelname", Value("main2"));
        shell.games[1] = saved;
        handOver();
        ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
        ASSERT_TRUE(tap(at("mov3")));
    }
    Clip safe() const { return at("panell.n3.mc3.mc3a"); }
    void turn(int wheel, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(tap(safe().numbered("b", wheel)));
    }
};

TEST_F(Steps, AWheelTurnsOnAndFromItsLastFrameBackToTheFirst) {
    atTheSafe(true);
    turn(1, 3);
    EXPECT_EQ(safe()["w1"].currentFrame(), 4);
    turn(1, 1);
    EXPECT_EQ(safe()["w1"].currentFrame(), 1);
}

TEST_F(Steps, AWrongCodeSaysSoForFourSeconds) {
    atTheSafe(true);
    turn(1, 1);
    ASSERT_TRUE(tap(safe()["lock1"]));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 3);
    wait(3900ms);
    EXPECT_TRUE(at("Mtxt").visible());
    wait(200ms);
    EXPECT_FALSE(at("Mtxt").visible());
    EXPECT_EQ(level->counter("safe"), 0);
}

// Pressed again while it still shows, the message answers again: it springs up afresh and stays its four
// seconds from the later press, not from the first.
TEST_F(Steps, AMessageAskedForAgainAnswersAgain) {
    atTheSafe(true);
    turn(1, 1);
    Clip message = at("Mtxt");
    ASSERT_TRUE(tap(safe()["lock1"]));
    wait(3000ms);
    ASSERT_TRUE(message.visible());
    EXPECT_FLOAT_EQ(message.pose().scaleX, 1.f);
    ASSERT_TRUE(tap(safe()["lock1"]));
    EXPECT_LT(message.pose().scaleX, 1.f);
    wait(3900ms);
    EXPECT_TRUE(message.visible());
    EXPECT_FLOAT_EQ(message.pose().scaleX, 1.f);
    EXPECT_EQ(message.currentFrame(), 3);
    wait(200ms);
    EXPECT_FALSE(message.visible());
}

TEST_F(Steps, TheRightCodeOpensOnlyOnceTheClueIsFound) {
    atTheSafe(false);
    turn(1, 1);
    turn(2, 2);
    turn(3, 3);
    ASSERT_TRUE(tap(safe()["lock1"]));
    EXPECT_FALSE(at("Mtxt").visible());
    EXPECT_EQ(level->counter("safe"), 0);
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Steps, AnOpenedLockTakesNoMoreTurnsAndPlaysOpenAfterItsDelay) {
    atTheSafe(true);
    turn(1, 1);
    turn(2, 2);
    turn(3, 3);
    ASSERT_TRUE(tap(safe()["lock1"]));
    EXPECT_EQ(level->counter("safe"), 1);
    EXPECT_EQ(safe()["lock1"].currentFrame(), 2);
    EXPECT_FALSE(level->inputOn());
    wait(600ms);
    EXPECT_EQ(safe().currentLabel(), "a1");
    wait(600ms);
    EXPECT_EQ(safe().currentLabel(), "a2");
    EXPECT_FALSE(safe()["b1"].listens(Event::Press));
}

// A reached task: the card comes up with its tick and stands a second so, before the shell acknowledges
// it; then it shows the next task for two seconds more and goes, and input comes back.
TEST_F(Steps, AReachedTaskIsReadableThenAcknowledgedAndTheCardGoes) {
    startNewGame();
    takeKey();
    ASSERT_TRUE(tap(at("mov2")));
    drag(at("mcContent.mcContainer.i1"), at("panell.n2.mc2.mc2a"));
    wait(400ms);
    Clip card = at("taskcompl");
    EXPECT_EQ(level->counter("tasvar1"), 1);
    EXPECT_TRUE(card.visible());
    EXPECT_EQ(card["txt"].currentFrame(), 4);
    EXPECT_FALSE(level->inputOn());
    wait(1400ms);
    EXPECT_NEAR(card.y(), 430, 1);
    EXPECT_EQ(card["txt"].currentFrame(), 4);
    EXPECT_EQ(shell.acknowledgements, 0);
    wait(400ms);
    EXPECT_EQ(shell.acknowledgements, 1);
    EXPECT_EQ(level->counter("tasvar1"), 2);
    EXPECT_EQ(card["txt"].currentFrame(), 2);
    wait(1800ms);
    EXPECT_NEAR(card.y(), 430, 1);
    EXPECT_FALSE(level->inputOn());
    wait(1400ms);
    EXPECT_NEAR(card.y(), 800, 1);
    EXPECT_FALSE(card.visible());  // no edge of a tall card is left over the strip
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(record().get("task2").toInt(), 1);
}

// The last task leads to the congratulation while its card is still on its way out: the card goes with
// play, so that it covers none of the congratulation's buttons.
TEST_F(Steps, TheCardIsGoneAtTheLevelsEnd) {
    atTheSafe(true);
    turn(1, 1);
    turn(2, 2);
    turn(3, 3);
    ASSERT_TRUE(tap(safe()["lock1"]));
    for (int t = 0; t < 250 && label() != "cong"; ++t) stage.advance(40ms);
    ASSERT_EQ(label(), "cong");
    EXPECT_FALSE(at("taskcompl").visible());
    EXPECT_FALSE(at("taskalpha").visible());
    wait(2000ms);
    EXPECT_FALSE(at("taskcompl").visible());
    EXPECT_TRUE(level->inputOn());
}

// The language panel hands the level over again in mid-card: the title stays, and the task waits for
// the next play, where it is acknowledged and leads on.
TEST_F(Steps, ACardCutShortByANewHandOverActsOnlyInTheNextPlay) {
    atTheSafe(true);
    turn(1, 1);
    turn(2, 2);
    turn(3, 3);
    ASSERT_TRUE(tap(safe()["lock1"]));
    wait(1500ms);
    ASSERT_EQ(level->counter("tasvar3"), 1);
    level->getAccess(shell, Object(), "english", 1);
    EXPECT_EQ(label(), "start");
    wait(5000ms);
    EXPECT_EQ(label(), "start");
    EXPECT_EQ(level->counter("tasvar3"), 1);
    ASSERT_TRUE(tap(level->titilepage().parent().parent()["btnCon"].children().at(0)));
    wait(5000ms);
    EXPECT_EQ(label(), "cong");
}

// The task button shows the card with the task still open, standing up for two seconds before it goes.
TEST_F(Steps, TheTaskButtonShowsTheCurrentTaskAndGivesInputBack) {
    startNewGame();
    ASSERT_TRUE(tap(hud("taskl")));
    Clip card = at("taskcompl");
    EXPECT_TRUE(card.visible());
    EXPECT_EQ(card["txt"].currentFrame(), 1);
    EXPECT_FALSE(level->inputOn());
    wait(1040ms);
    EXPECT_NEAR(card.y(), 430, 1);
    wait(1900ms);
    EXPECT_NEAR(card.y(), 430, 1);
    EXPECT_FALSE(level->inputOn());
    wait(2000ms);
    EXPECT_NEAR(card.y(), 800, 1);
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(shell.acknowledgements, 0);
}

TEST_F(Steps, AHotSpotOpensItsPanelAndTheCloseButtonShutsIt) {
    startNewGame();
    shell.sounds.clear();
    ASSERT_TRUE(tap(at("mov1")));
    EXPECT_EQ(view(), "a1");
    EXPECT_EQ(shell.sounds, (std::vector<std::string>{"panel"}));
    EXPECT_FLOAT_EQ(hud("s_hint").alpha(), 0.5f);
    EXPECT_TRUE(level->inputOn());
    ASSERT_TRUE(tap(at("panell.but")));
    EXPECT_EQ(view(), "");
    EXPECT_FLOAT_EQ(hud("s_hint").alpha(), 1.f);
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Steps, ANeedsAreaSaysWhatIsMissing) {
    startNewGame();
    ASSERT_TRUE(tap(at("mov2")));
    ASSERT_TRUE(tap(at("panell.n2.objtext")));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 1);
}

TEST_F(Steps, TheRouterFollowsNamesAndSkipsTheOnesBeginningWithF) {
    startNewGame();
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(record().get("labelname").toText(), "main2");
    EXPECT_EQ(level->counter("seen2"), 1);
    ASSERT_TRUE(tap(at("fzoom2")));
    EXPECT_EQ(label(), "main2");
    ASSERT_TRUE(tap(at("zoom51")));
    EXPECT_EQ(label(), "zoom51");
    EXPECT_EQ(record().get("labelname").toText(), "zoom51");
    EXPECT_FALSE(hud("").visible());
}

TEST_F(Steps, AZoomSceneIsSavedAndItsBackButtonReturns) {
    startNewGame();
    ASSERT_TRUE(tap(at("zoom1")));
    EXPECT_EQ(label(), "zoom1");
    EXPECT_EQ(record().get("labelname").toText(), "zoom1");
    EXPECT_TRUE(level->inputOn());
    ASSERT_TRUE(tap(at("downbtn")));
    EXPECT_EQ(label(), "main1");
}

class Puzzle : public Steps {
protected:
    void openScreen() {
        startNewGame();
        ASSERT_TRUE(tap(at("main2")));
        ASSERT_TRUE(tap(at("zoom51")));
        ASSERT_EQ(label(), "zoom51");
    }
};

TEST_F(Puzzle, TheBarStandsInPlaceOfTheHud) {
    openScreen();
    EXPECT_TRUE(bar().visible());
    EXPECT_FALSE(level->mcGamePlayUI().visible());
    EXPECT_FALSE(at("mcContent").visible());
    EXPECT_TRUE(bar("skipbtn.txt").visible());
    EXPECT_EQ(level->videoID1(), 1);
    ASSERT_TRUE(tap(bar("downbtn")));
    EXPECT_EQ(label(), "main2");
    EXPECT_TRUE(level->mcGamePlayUI().visible());
    EXPECT_FALSE(bar().visible());
}

TEST_F(Puzzle, AGrantedSkipLandsOnThePanelThatSolvingLeadsTo) {
    openScreen();
    int before = level->procount();
    ASSERT_TRUE(tap(bar("skipbtn")));
    EXPECT_EQ(shell.wallet.asked.back(), "skip 11");
    EXPECT_EQ(level->counter("lights"), 1);
    EXPECT_FALSE(level->inputOn());
    wait(200ms);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "a3");
    EXPECT_GT(level->procount(), before);
    // The lit lamps were a task: its card comes and goes, and then the panel takes presses.
    EXPECT_EQ(level->counter("tasvar2"), 1);
    wait(5000ms);
    EXPECT_TRUE(level->inputOn());
    // A second skip of the same puzzle is free.
    ASSERT_TRUE(tap(at("panell.but")));
    level->setCounter("lights", 0);
    level->updatecheck();
    ASSERT_TRUE(tap(at("zoom51")));
    EXPECT_FALSE(bar("skipbtn.txt").visible());
    ASSERT_TRUE(tap(bar("skipbtn")));
    EXPECT_EQ(shell.wallet.asked.back(), "free skip 11");
}

TEST_F(Puzzle, ARefusedSkipLeavesTheScreenAsItWas) {
    openScreen();
    shell.wallet.grant = false;
    ASSERT_TRUE(tap(bar("skipbtn")));
    wait(500ms);
    EXPECT_EQ(label(), "zoom51");
    EXPECT_EQ(level->counter("lights"), 0);
    EXPECT_TRUE(level->inputOn());
}

// The bar's price tag answers for the picture the screen's hint shows, which need not be its rules picture:
// once that is paid, the tag stays off when the screen is opened again.
TEST_F(Puzzle, APaidHintShowsNoPriceWhenTheScreenOpensAgain) {
    openScreen();
    EXPECT_TRUE(bar("hint_btn.txt").visible());
    ASSERT_TRUE(tap(bar("hint_btn")));
    wait(500ms);
    ASSERT_TRUE(at("mcHintContainer").visible());
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    wait(500ms);
    ASSERT_TRUE(tap(bar("downbtn")));
    ASSERT_TRUE(tap(at("zoom51")));
    ASSERT_EQ(label(), "zoom51");
    EXPECT_FALSE(bar("hint_btn.txt").visible());
}

// A skip whose payment comes after the player left the screen lands nowhere and blocks nothing.
TEST_F(Puzzle, ALateSkipAfterTheScreenWasLeftBlocksNothing) {
    openScreen();
    shell.wallet.later = true;
    ASSERT_TRUE(tap(bar("skipbtn")));
    ASSERT_TRUE(tap(at("butt")));
    EXPECT_EQ(label(), "main2");
    shell.wallet.pending(true);
    wait(500ms);
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "");
}

// The winning move: the solved board stays in view under the bar's plate, with its chime and no input,
// and then the screen leads on as solving it does.
TEST_F(Puzzle, TheWinningMoveShowsTheSolvedBoardAMomentAndThenLands) {
    openScreen();
    ASSERT_TRUE(tap(at("q1")));
    EXPECT_FALSE(bar("solved").visible());
    ASSERT_TRUE(tap(at("q2")));
    EXPECT_EQ(level->counter("lights"), 1);
    wait(engine::Level::kSolvedHold - 300ms);
    EXPECT_EQ(label(), "zoom51");
    EXPECT_EQ(at("q2").currentLabel(), "on");
    EXPECT_TRUE(bar("solved").visible());
    EXPECT_FALSE(level->inputOn());
    EXPECT_EQ(std::count(shell.sounds.begin(), shell.sounds.end(), "Msolved"), 1);
    tap(at("q1"));
    EXPECT_EQ(at("q1").currentLabel(), "on");
    wait(300ms);
    EXPECT_EQ(label(), "main2");
    EXPECT_FALSE(bar("solved").visible());
    EXPECT_EQ(level->counter("tasvar2"), 1);
    settle();
    EXPECT_TRUE(level->inputOn());
    // The next screen shows no plate until its own puzzle is solved.
    level->setCounter("lights", 0);
    level->updatecheck();
    ASSERT_TRUE(tap(at("zoom51")));
    EXPECT_FALSE(bar("solved").visible());
    EXPECT_TRUE(level->inputOn());
}

// Left in that moment, the level comes back with the puzzle solved, in the room that solving leads to,
// and takes input; the landing of the level that was left never acts.
TEST_F(Puzzle, LeavingInTheSolvedMomentKeepsTheSolveAndInput) {
    openScreen();
    ASSERT_TRUE(tap(at("q1")));
    ASSERT_TRUE(tap(at("q2")));
    wait(300ms);
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    settle();
    EXPECT_EQ(level->counter("lights"), 1);
    EXPECT_EQ(label(), "main2");
    EXPECT_FALSE(bar("solved").visible());
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Puzzle, ResetRestartsAndRulesShowTheirPicture) {
    openScreen();
    ASSERT_TRUE(tap(at("q1")));
    EXPECT_EQ(at("q1").currentLabel(), "on");
    ASSERT_TRUE(tap(bar("resetbtn")));
    EXPECT_EQ(at("q1").currentLabel(), "off");
    ASSERT_TRUE(tap(bar("identy")));
    EXPECT_TRUE(at("mcHintContainer").visible());
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 2);
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    EXPECT_FALSE(at("mcHintContainer").visible());
}

TEST_F(Steps, TheClockCountsOnlyWhilePlayingAndShowsMinutesAndSeconds) {
    startNewGame();
    EXPECT_EQ(hud("timeText").text(), "00:00");
    wait(1000ms);
    EXPECT_EQ(hud("timeText").text(), "00:01");
    ASSERT_TRUE(tap(hud("Menu")));
    wait(900ms);
    EXPECT_TRUE(level->settingMc().visible());
    EXPECT_TRUE(level->inputOn());
    wait(3000ms);
    EXPECT_EQ(level->timeCount(), 1);
    level->settingMc().hide();
    level->setPausevar(true);
    wait(2000ms);
    EXPECT_EQ(level->timeCount(), 1);
    level->setPausevar(false);
    wait(1000ms);
    EXPECT_EQ(level->timeCount(), 2);
}

TEST_F(Steps, TheMenuSlidesInWithInputOffUntilItStands) {
    startNewGame();
    ASSERT_TRUE(tap(hud("Menu")));
    EXPECT_FALSE(level->inputOn());
    wait(900ms);
    EXPECT_NEAR(level->settingMc().y(), 0, 0.5);
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Steps, EachRoomLoopsItsMusicLoudWithoutAPanelAndSoftWithOne) {
    startNewGame();
    auto missing = stage.takeMissing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "sound room_T"), missing.end());
    shell.music = false;
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    missing = stage.takeMissing();
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "sound room_T"), missing.end());
}

TEST_F(Steps, GlitterSparklesTheRoomsHotSpots) {
    shell.glitter = true;
    handOver();
    startNewGame();
    EXPECT_TRUE(at("mov1.gl").visible());
    EXPECT_TRUE(at("mov1.gl").playing());
    level->setGlitterOn(false);
    level->GlitterFun();
    EXPECT_FALSE(at("mov1.gl").visible());
}

}  // namespace
}  // namespace tamboril::enginetest
