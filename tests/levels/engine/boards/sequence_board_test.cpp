#include "levels/engine/boards/sequence_board.h"

#include <gtest/gtest.h>

#include "levels/level1/code/boards.h"
#include "levels/level2/code/boards.h"
#include "levels/level3/code/boards.h"

namespace tamboril::boards {
namespace {

using Press = SequenceBoard::Press;

TEST(SequenceBoard, EachRuleForAWrongKey) {
    // Answer 1, 2, 3; the player presses 1, then the wrong 3 twice, then 2.
    struct Case {
        SequenceBoard::OnWrong rule;
        std::vector<Press> results;
        int step;
    };
    const Case cases[] = {
        // Starts over at the first wrong key; the 2 after it is wrong too.
        {SequenceBoard::OnWrong::Restart, {Press::Right, Press::Restarted, Press::Restarted, Press::Restarted}, 0},
        // The same wrong key again spoils the entry, and the next key starts over without counting.
        {SequenceBoard::OnWrong::RestartUnlessRepeated,
         {Press::Right, Press::Restarted, Press::Wrong, Press::Restarted},
         0},
        // The step stays, so the 2 is still right.
        {SequenceBoard::OnWrong::Stay, {Press::Right, Press::Wrong, Press::Wrong, Press::Right}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        SequenceBoard board({3, {1, 2, 3}, c.rule});
        std::vector<Press> results;
        for (int key : {1, 3, 3, 2}) results.push_back(board.press(key));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(board.step(), c.step);
    }
}

TEST(SequenceBoard, LevelOneStagesAreSolvedByOptionsOneToFour) {
    SequenceBoard board(level1::stageChoice());
    EXPECT_EQ(board.press(3), Press::Wrong);
    for (int option : {1, 2, 3}) EXPECT_EQ(board.press(option), Press::Right);
    EXPECT_EQ(board.press(4), Press::Solved);
    EXPECT_TRUE(board.solved());
    // Solved: further options do nothing until the board is reset.
    EXPECT_EQ(board.press(1), Press::Ignored);
    board.reset();
    EXPECT_EQ(board.step(), 0);
}

TEST(SequenceBoard, LevelTwoLaptopStartsOverAndTheNextKeyCountsAsFirst) {
    SequenceBoard board(level2::laptopKeys());
    for (int key : {2, 3, 4, 1, 3, 2}) EXPECT_EQ(board.press(key), Press::Right);
    EXPECT_EQ(board.press(1), Press::Restarted);
    EXPECT_EQ(board.press(2), Press::Right);
    board.reset();
    Press last = Press::Ignored;
    for (int key : {2, 3, 4, 1, 3, 2, 4, 1}) last = board.press(key);
    EXPECT_EQ(last, Press::Solved);
}

TEST(SequenceBoard, LevelThreeTrailFixesEachRightTileAndTheStartMarker) {
    SequenceBoard board(level3::tileTrail());
    // The marked start tile is never right.
    EXPECT_EQ(board.press(1), Press::Restarted);
    EXPECT_EQ(board.press(2), Press::Right);
    EXPECT_TRUE(board.fixed(1));
    EXPECT_TRUE(board.fixed(2));
    EXPECT_EQ(board.press(2), Press::Ignored);
    EXPECT_EQ(board.press(1), Press::Ignored);
    // A wrong tile starts over and frees the fixed ones.
    EXPECT_EQ(board.press(9), Press::Restarted);
    EXPECT_FALSE(board.fixed(2));
    Press last = Press::Ignored;
    for (int tile = 2; tile <= 18; ++tile) last = board.press(tile);
    EXPECT_EQ(last, Press::Solved);
    EXPECT_THROW(SequenceBoard({18, {1, 2}, SequenceBoard::OnWrong::Restart, true, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace tamboril::boards
