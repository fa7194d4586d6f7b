// The whole level from the title to its end, and the hand-over around it.
#include <gtest/gtest.h>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

TEST_F(Play, NewGameOpensAtTheInstructionsWithAnEmptyRecord) {
    EXPECT_EQ(label(), "inst");
    ASSERT_TRUE(level->recordData());
    EXPECT_TRUE(level->recordData()->empty());
    startNewGame();
    EXPECT_EQ(record().get("labelname").toText(), "main1");
    EXPECT_EQ(record().get("saved").toText(), "saved");
    EXPECT_TRUE(hud("s_hint").visible());
}

TEST_F(Play, WholeLevelByPressesAndDrags) {
    startNewGame();
    takeKey();
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    openBoxAndTakeNote();
    EXPECT_EQ(level->counter("tasvar1"), 2);
    EXPECT_EQ(level->strip(), (std::vector<int>{2}));
    // The note opens a close-up of itself, which shows the safe's code.
    ASSERT_TRUE(tap(at("mcContent.mcContainer.i1")));
    EXPECT_EQ(view(), "iner1");
    EXPECT_EQ(level->counter("clue"), 1);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    EXPECT_EQ(view(), "");
    lightLamps();
    EXPECT_EQ(level->counter("tasvar2"), 2);
    openSafe();
    wait(5000ms);
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(shell.completedLevel, 1);
    EXPECT_EQ(shell.stars, 5);
    EXPECT_TRUE(record().empty());
    // A few steps, no condition of a full bar in the book: the finished level still shows it full.
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

}  // namespace
}  // namespace tamboril::enginetest
