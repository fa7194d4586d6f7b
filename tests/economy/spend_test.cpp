// The spend panels: every help bought, declined, found too dear and given again free once paid.
#include "tests/economy/economy_fixture.h"

namespace tamboril::economytest {
namespace {

// The request only opens the panel and keeps the level's callback; the charge, the answer and the
// saved entry all come with the tap on confirm. A balance of 10 is still asked 5, and 11 is
// already asked 10.
TEST_F(EconomyTest, AHintAsksFiveOrTenByTheBalanceAndPaysOnConfirm) {
    start();
    struct Case {
        int balance, price;
    };
    for (Case c : {Case{10, 5}, Case{11, 10}, Case{60, 10}}) {
        openLevel(4);
        setCoins(c.balance);
        Answers answers;
        // The balance goes into the hint number to make it new in each case (40, 41, 90). A
        // repeated number would already be paid and open no panel.
        economy().deductHintPuzzleCoins(answers.paid(), 4, 30 + c.balance, HintKind::HotSpot);
        ASSERT_TRUE(panel(Help::Hint).visible());
        EXPECT_EQ(state(Help::Hint), static_cast<int>(PanelState::Confirm));
        EXPECT_EQ(panel(Help::Hint)["price.txt"].text(), std::to_string(c.price));
        EXPECT_TRUE(answers.got.empty());
        tap(panel(Help::Hint)["btnConfirm"]);
        EXPECT_EQ(answers.got, std::vector<bool>{true}) << c.balance;
        EXPECT_EQ(coins(), c.balance - c.price);
        EXPECT_FALSE(panel(Help::Hint).visible());
        // The entry is level and hint written together as text: level 4, hint 40 is "440".
        EXPECT_TRUE(recordLists("ZSarrShownHint", Value("4" + std::to_string(30 + c.balance))));
        // Read back from storage without a restart, so the new balance must be written by the time
        // the tap is done.
        EXPECT_EQ(record().get("TotalHintCount"), Value(static_cast<double>(c.balance - c.price)));
        leaveLevel();
    }
}

// A declined hint still has to answer, with false, and must not be listed as paid.
TEST_F(EconomyTest, ClosingAHintPanelAnswersFalseAndTakesNothing) {
    start();
    openLevel(7);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 7, 3, HintKind::Item);
    tap(panel(Help::Hint)["btnClose"]);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_EQ(coins(), 50);
    EXPECT_FALSE(economy().hintPaid(7, 3));
}

// On level 2 the answer comes at once, without a panel. The hint is still listed as paid, and
// SpentCount gets 5 at the index of the level, although a balance of 50 would be asked 10 on a
// paying level.
TEST_F(EconomyTest, FirstLevelsGiveHintsFreeButListAndCountThem) {
    start();
    openLevel(2);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 2, 14, HintKind::HotSpot);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_FALSE(panel(Help::Hint).visible());
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(level->bar["num_text"].text(), "0");
    EXPECT_TRUE(economy().hintPaid(2, 14));
    const Value spent = record().get("SpentCount");
    ASSERT_NE(spent.as<List>(), nullptr);
    EXPECT_EQ(spent.as<List>()->items().at(2), Value(5));
}

// Three kinds of help are bought in one session and looked up in the next. From 50 coins the hint
// takes 10, the skip 20 at a balance of 40, and the scene hint 10, which leaves 10.
TEST_F(EconomyTest, WhatWasPaidOnceIsFreeAfterARestart) {
    start();
    openLevel(6);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 6, 9, HintKind::Pointer);
    tap(panel(Help::Hint)["btnConfirm"]);
    economy().deductSkipPuzzleCoins(answers.paid(), 6, 2);
    tap(panel(Help::PuzzleSkip)["btnConfirm"]);
    economy().deductnewHintPuzzleCoins(answers.paid(), 6, HintKind::AllHotSpots);
    tap(panel(Help::SceneHint)["btnConfirm"]);
    const int left = coins();
    restart();
    openLevel(6);
    EXPECT_EQ(coins(), left);
    EXPECT_TRUE(economy().hintPaid(6, 9));
    EXPECT_TRUE(economy().skipPaid(6, 2));
    EXPECT_TRUE(economy().sceneHintPaid(6, 1));
    // The scene hint asked again in its scene is given at once.
    economy().deductnewHintPuzzleCoins(answers.paid(), 6, HintKind::AllHotSpots);
    // The answers outlive the restart, so the fourth true is the free repeat after it.
    EXPECT_EQ(answers.got, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(coins(), left);
}

// The paid entry hangs on the number in the scene's label, so "main5" counts as 5 even though
// scenes 3 and 4 were never visited.
TEST_F(EconomyTest, ASceneHintIsPaidPerMainSceneByItsNumber) {
    start();
    openLevel(1);
    Answers answers;
    struct Case {
        std::string_view scene;
        int charged;
    };
    for (Case c : {Case{"main1", 10}, Case{"main1", 0}, Case{"main2", 10}, Case{"main5", 10}, Case{"main5", 0}}) {
        level->scene.gotoAndStop(c.scene);
        const int before = coins();
        economy().deductnewHintPuzzleCoins(answers.paid(), 1, HintKind::AllHotSpots);
        // A scene already paid opens no panel, so there is a button to tap only on the first
        // visit.
        if (panel(Help::SceneHint).visible()) tap(panel(Help::SceneHint)["btnConfirm"]);
        EXPECT_EQ(before - coins(), c.charged) << c.scene;
    }
    EXPECT_EQ(coins(), 50 - 3 * 10);
    // Five requests give five true answers, the two free ones included.
    EXPECT_EQ(answers.got, std::vector<bool>(5, true));
    EXPECT_TRUE(economy().sceneHintPaid(1, 5));
    EXPECT_FALSE(economy().sceneHintPaid(1, 3));
}

// The first hint costs 5 of 10 coins through the panel. With the box ticked the second is charged
// 10 of 40 straight away, which leaves 30.
TEST_F(EconomyTest, TheDontAskBoxPaysLaterHintsAtOnce) {
    start();
    openLevel(8);
    setCoins(10);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 8, 1, HintKind::HotSpot);
    tap(panel(Help::Hint)["chk_box"]);
    // The tick is saved as soon as it is made, before the purchase is confirmed.
    EXPECT_EQ(record().get("dontshow_hintvar2"), Value(true));
    tap(panel(Help::Hint)["btnConfirm"]);
    setCoins(40);
    economy().deductHintPuzzleCoins(answers.paid(), 8, 2, HintKind::HotSpot);
    EXPECT_FALSE(panel(Help::Hint).visible());
    EXPECT_EQ(answers.got, (std::vector<bool>{true, true}));
    EXPECT_EQ(coins(), 30);
}

// A hidden bar stands for the puzzle screen, where the price is 20 up to a balance of 40 and 40
// above it. With the bar showing it is 10 up to 20 coins and 20 above.
TEST_F(EconomyTest, APuzzleSkipIsPricedByTheScreenAndTheBalance) {
    start();
    struct Case {
        bool puzzleScreen;
        int balance, price;
    };
    for (Case c : {Case{true, 40, 20}, Case{true, 41, 40}, Case{false, 20, 10}, Case{false, 21, 20}}) {
        openLevel(9);
        level->bar.setVisible(!c.puzzleScreen);
        setCoins(c.balance);
        Answers answers;
        // The balance serves as the puzzle number, so that no case meets a skip an earlier one has
        // paid for.
        economy().deductSkipPuzzleCoins(answers.paid(), 9, c.balance);
        EXPECT_EQ(economy().price(Help::PuzzleSkip), c.price) << c.balance;
        tap(panel(Help::PuzzleSkip)["btnConfirm"]);
        EXPECT_EQ(coins(), c.balance - c.price);
        EXPECT_EQ(answers.got, std::vector<bool>{true});
        EXPECT_FALSE(level->paused);
        leaveLevel();
    }
}

// Declining has to release the level as well as answer it; a level left paused would stay stuck
// behind a closed panel.
TEST_F(EconomyTest, ClosingTheSkipPanelUnpausesTheLevelAndAnswersFalse) {
    start();
    openLevel(5);
    Answers answers;
    economy().deductSkipPuzzleCoins(answers.paid(), 5, 4);
    // Opening the panel may have redrawn the coins already, so only redraws after this point
    // count.
    const int redraws = level->redraws;
    tap(panel(Help::PuzzleSkip)["btnClose"]);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_FALSE(level->paused);
    EXPECT_GT(level->redraws, redraws);
    EXPECT_EQ(coins(), 50);
    // Level 3 skips free, listed, counted as 10.
    leaveLevel();
    openLevel(3);
    economy().deductSkipPuzzleCoins(answers.paid(), 3, 1);
    // The false is from the closed panel on level 5; level 3 adds the true without a panel.
    EXPECT_EQ(answers.got, (std::vector<bool>{false, true}));
    EXPECT_TRUE(economy().skipPaid(3, 1));
    const Value spent = record().get("SpentCount");
    EXPECT_EQ(spent.as<List>()->items().at(3), Value(10));
}

// The limit is tried from both sides: 24 coins show the short state, and exactly 25 are enough and
// leave zero. Closing the short panel answers false.
TEST_F(EconomyTest, ALevelSkipCostsTwentyFiveEveryTime) {
    start();
    openLevel(12);
    setCoins(24);
    Answers answers;
    economy().deductSkiplevelkeys(answers.paid());
    EXPECT_EQ(state(Help::LevelSkip), static_cast<int>(PanelState::Short));
    tap(panel(Help::LevelSkip)["btnClose"]);
    setCoins(25);
    economy().deductSkiplevelkeys(answers.paid());
    EXPECT_EQ(state(Help::LevelSkip), static_cast<int>(PanelState::Confirm));
    tap(panel(Help::LevelSkip)["btnConfirm"]);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(answers.got, (std::vector<bool>{false, true}));
    EXPECT_EQ(record().get("levelComplete"), Value(true));
    // Only the paid skip is counted, not the one given up at 24 coins.
    EXPECT_EQ(record().get("levelSkipCount"), Value(1));
}

// Without links in the settings neither call may charge, open a confirm panel or list anything as
// paid.
TEST_F(EconomyTest, AVideoOrWalkthroughWithoutALinkChargesNothingAndSaysSo) {
    start();
    openLevel(10);
    economy().PuzzleVideoFun();
    // This comes while the notice from the video call is still up, so the texts read below are the
    // walkthrough's.
    economy().walkthroughFun(10);
    EXPECT_EQ(coins(), 50);
    EXPECT_TRUE(economy().noVideoPanel().visible());
    // No walkthrough comes later for waiting: the panel does not say to try again.
    EXPECT_EQ(economy().noVideoPanel()["txt78"].text(), "There is no walkthrough for this level yet.");
    EXPECT_FALSE(economy().noVideoPanel()["txt79"].visible());
    EXPECT_FALSE(panel(Help::Video).visible());
    // Level 10 and video 1 are written together as "101", while the walkthrough list holds the
    // level number alone.
    EXPECT_FALSE(recordLists("arrpuzzvideoEnabled", Value("101")));
    EXPECT_FALSE(recordLists("arrWalkthroughEnabled", Value(10)));
    EXPECT_TRUE(device.opened.empty());
}

// The video takes 15 of 50 coins and the walkthrough 10 more, leaving 25. Each is then asked for
// again, the walkthrough after a restart, and opens its link without a charge.
TEST_F(EconomyTest, AVideoAndAWalkthroughArePaidOnceAndOpenTheirLinks) {
    settings.set("SOLUTION_VIDEOS", ";;;;;;;;;https://videos.example.org/l10v1,https://videos.example.org/l10v2");
    settings.set("WALKTHROUGHS", ",,,,,,,,,https://videos.example.org/walk10");
    start();
    openLevel(10);
    level->video = 2;
    economy().PuzzleVideoFun();
    EXPECT_EQ(state(Help::Video), static_cast<int>(PanelState::Confirm));
    tap(panel(Help::Video)["btnConfirm"]);
    EXPECT_EQ(coins(), 35);
    // Now paid, the video opens its link directly and no panel comes up.
    economy().PuzzleVideoFun();
    EXPECT_FALSE(panel(Help::Video).visible());
    economy().walkthroughFun(10);
    tap(panel(Help::Walkthrough)["btnConfirm"]);
    EXPECT_EQ(coins(), 25);
    restart();
    openLevel(10);
    level->video = 2;
    economy().walkthroughFun(10);
    EXPECT_EQ(coins(), 25);
    EXPECT_EQ(device.opened,
              (std::vector<std::string>{"https://videos.example.org/l10v2", "https://videos.example.org/l10v2",
                                        "https://videos.example.org/walk10", "https://videos.example.org/walk10"}));
}

// Nine coins are one short of the walkthrough's 10, so its own panel is passed over. Closing the
// earn panel neither brings it back nor opens the link.
TEST_F(EconomyTest, AWalkthroughTooDearOpensTheEarnPanelOnItsCoinsTab) {
    settings.set("WALKTHROUGHS", "https://videos.example.org/walk1,https://videos.example.org/walk2");
    start();
    openLevel(2);
    setCoins(9);
    economy().walkthroughFun(2);
    EXPECT_FALSE(panel(Help::Walkthrough).visible());
    ASSERT_TRUE(earn().visible());
    EXPECT_EQ(earn().currentFrame(), 1);
    tap(earn()["btnClose"]);
    EXPECT_FALSE(panel(Help::Walkthrough).visible());
    EXPECT_TRUE(device.opened.empty());
}

// Level 4 is the first one opened in this record and gets its sparkles free. Level 6 costs 25 of
// 30 coins once; switching off and on again after that costs nothing.
TEST_F(EconomyTest, SparklesAreFreeOnTheFirstLevelAndPaidOnceElsewhere) {
    start();
    openLevel(4);
    economy().gliteronofffun(4);
    EXPECT_EQ(state(Help::Glitter), static_cast<int>(PanelState::Paid));
    tap(panel(Help::Glitter)["btnConfirm"]);
    EXPECT_EQ(coins(), 50);
    EXPECT_TRUE(level->glitter);
    leaveLevel();

    openLevel(6);
    setCoins(30);
    economy().gliteronofffun(6);
    EXPECT_EQ(state(Help::Glitter), static_cast<int>(PanelState::Confirm));
    tap(panel(Help::Glitter)["btnConfirm"]);
    EXPECT_EQ(coins(), 5);
    EXPECT_TRUE(level->glitter);
    // Asked again while the sparkles are on, the panel offers to switch them off, and that has its
    // own button, btnConfirm3.
    economy().gliteronofffun(6);
    EXPECT_EQ(state(Help::Glitter), static_cast<int>(PanelState::On));
    tap(panel(Help::Glitter)["btnConfirm3"]);
    EXPECT_FALSE(level->glitter);
    economy().gliteronofffun(6);
    EXPECT_EQ(state(Help::Glitter), static_cast<int>(PanelState::Paid));
    tap(panel(Help::Glitter)["btnConfirm"]);
    EXPECT_EQ(coins(), 5);
    EXPECT_TRUE(level->glitter);
    leaveLevel();

    // Too few coins for another level: straight to the earn panel.
    openLevel(7);
    // Five coins are left from level 6, too few for 25.
    economy().gliteronofffun(7);
    EXPECT_FALSE(panel(Help::Glitter).visible());
    EXPECT_TRUE(earn().visible());
}

// On the button, frame 2 means off and frame 1 means on. The price beside it drops from 25 to 0
// with the purchase and stays 0 when the sparkles are switched off again.
TEST_F(EconomyTest, TheTopBarsSparkleButtonFollowsTheSwitchAndItsPriceGoesOncePaid) {
    start();
    // Opening level 4 first uses up the free level, so that level 6 has a price to show.
    openLevel(4);
    leaveLevel();
    openLevel(6);
    shell->handOverCommon(*level);
    // The plain bar is replaced by the real artwork, and it must hang on the root for a tap to
    // reach its button.
    level->bar = shell->getClass("MfGamePlayUI");
    stage.root().addChild(level->bar);
    Clip glow = level->bar["Glow_btn"];
    EXPECT_EQ(glow.currentFrame(), 2);
    EXPECT_EQ(glow["txt"].text(), "25");
    setCoins(30);
    tap(glow);
    tap(panel(Help::Glitter)["btnConfirm"]);
    EXPECT_EQ(glow.currentFrame(), 1);
    EXPECT_EQ(glow["txt"].text(), "0");
    tap(glow);
    tap(panel(Help::Glitter)["btnConfirm3"]);
    EXPECT_EQ(glow.currentFrame(), 2);
    EXPECT_EQ(glow["txt"].text(), "0");
    // The test put the bar on the stage itself, and the fixture's teardown does not take it off.
    level->bar.removeFromParent();
}

// Leaving is not the same as declining: the level that asked is going away, so its callback must
// get neither true nor false.
TEST_F(EconomyTest, LeavingTheLevelHidesEveryPanelAndDropsItsAnswer) {
    start();
    openLevel(5);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 5, 1, HintKind::Item);
    // The clip is fetched before leaving so that the very panel that was open is checked
    // afterwards.
    Clip hint = panel(Help::Hint);
    leaveLevel();
    EXPECT_FALSE(hint.visible());
    // Lets 24 frames go by, so that an answer that came late would be caught too.
    run(Milliseconds{1000});
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(coins(), 50);
}

// The panel opens at 50 coins with a price of 10, and the balance falls to 2 before the tap.
// Confirm has to look at the balance again: the panel turns to its short state, takes nothing and
// leaves the request unanswered.
TEST_F(EconomyTest, APanelThatFindsTheBalanceGoneAtConfirmTakesTheShortPath) {
    start();
    openLevel(5);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 5, 1, HintKind::Item);
    setCoins(2);
    tap(panel(Help::Hint)["btnConfirm"]);
    EXPECT_EQ(coins(), 2);
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(state(Help::Hint), static_cast<int>(PanelState::Short));
}

}  // namespace
}  // namespace tamboril::economytest
