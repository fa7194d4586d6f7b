// What the book changes: the numbers by which the other levels differ.
#include <gtest/gtest.h>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

class Book : public Play {
protected:
    void with(std::function<void(engine::LevelBook&)> change) {
        adjust = std::move(change);
        shell.games.clear();
        handOver();
        startNewGame();
    }
};

TEST_F(Book, HintNumbersTakeTheLevelsBases) {
    with([](engine::LevelBook& b) { b.hintNumbers.spot = 6000; });
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 16001");
}

TEST_F(Book, StepsThatCountNoProgress) {
    with([](engine::LevelBook& b) {
        b.progressBy.pickUp = false;
        b.progressBy.press = false;
    });
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->counter("drawer"), 1);
    takeKey();
    EXPECT_EQ(level->procount(), 0);
}

TEST_F(Book, ProgressStepsAndTheFullBar) {
    with([](engine::LevelBook& b) {
        b.progress = {.threshold = 1, .small = 3, .large = 5, .full = {engine::atLeast("desk", 1)}};
    });
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->procount(), 3);
    EXPECT_EQ(hud("progressbar.Txt").text(), "3");
    takeKey();
    EXPECT_EQ(level->procount(), 8);
    // The bar is drawn again at the next room entry (or task card).
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

TEST_F(Book, AScreenThatIsNotResumedLeavesTheRoomAsTheSavedPlace) {
    with([](engine::LevelBook& b) { b.puzzles[0].resumable = false; });
    ASSERT_TRUE(tap(at("main2")));
    ASSERT_TRUE(tap(at("zoom51")));
    EXPECT_EQ(record().get("labelname").toText(), "main2");
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_EQ(label(), "main2");
}

TEST_F(Book, UsedItemsCanAlsoLeaveWhenARoomIsEntered) {
    with([](engine::LevelBook& b) {
        b.usedItemsOnEntry = true;
        b.usedItems = {{.counter = "drawer", .atLeast = 1, .item = 1}};
    });
    takeKey();
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_TRUE(level->strip().empty());
}

// A hint row may ask for one of several counters, read a flag, test what only the clips know, and send
// the view to the room where an item is used.
TEST_F(Book, HintRowsWithAlternativesFlagsAndARoomForAnItem) {
    with([](engine::LevelBook& b) {
        b.flags = {"lamp"};
        b.hints = {
            {.scene = "main1", .target = engine::spotHint(2, "main1"), .any = {engine::is("lamp", 1)}},
            {.scene = "main1",
             .target = engine::spotHint(1, "main1"),
             .also = [](const engine::Level& l) { return l.gameMc()["mc5"].currentLabel() == "a2"; }},
            {.scene = "main1", .all = {engine::atLeast("desk", 1)}, .target = engine::itemHint(1, 10, "main2")},
        };
    });
    takeKey();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(shell.wallet.asked.back(), "hint 11401");
    wait(1100ms);  // the hand's demonstration
    ASSERT_TRUE(tap(at("main1")));
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 11");
    level->setFlag("lamp", true);
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 12");
}

}  // namespace
}  // namespace tamboril::enginetest
