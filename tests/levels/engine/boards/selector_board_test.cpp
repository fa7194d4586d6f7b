#include "levels/engine/boards/selector_board.h"

#include <gtest/gtest.h>

#include "levels/level5/code/boards.h"

namespace tamboril::boards {
namespace {

TEST(SelectorBoard, TakesAPieceOutOfAnArmAndLetsTheArmSlideOn) {
    SelectorBoard board(level5::armsAndSelector());
    // Nothing is empty at the start, so no piece can slide.
    EXPECT_FALSE(board.slide(2));
    ASSERT_TRUE(board.exchange());
    EXPECT_EQ(board.held(), 3);
    EXPECT_EQ(board.piece(3), 4);
    ASSERT_TRUE(board.slide(2));
    EXPECT_EQ(board.piece(3), 2);
    EXPECT_EQ(board.piece(2), 4);
    // An empty place does not move, nor does a piece with no empty place beside it.
    EXPECT_FALSE(board.slide(2));
    EXPECT_FALSE(board.slide(4));
    EXPECT_FALSE(board.slide(19));
}

TEST(SelectorBoard, TurnsBothWaysRoundTheArmEnds) {
    SelectorBoard board(level5::armsAndSelector());
    board.turn(1);
    EXPECT_EQ(board.facing(), 6);
    board.reset();
    board.turn(-1);
    EXPECT_EQ(board.facing(), 18);
    for (int i = 0; i < 6; ++i) board.turn(-1);
    EXPECT_EQ(board.facing(), 18);
    EXPECT_FALSE(board.turn(2));
    EXPECT_FALSE(board.turn(0));
}

TEST(SelectorBoard, PuttingBackWhatWasTakenRestoresTheBoard) {
    SelectorBoard board(level5::armsAndSelector());
    const auto start = level5::armsAndSelector().start;
    board.turn(1);
    ASSERT_TRUE(board.exchange());
    EXPECT_FALSE(board.solved());
    ASSERT_TRUE(board.exchange());
    for (int p = 1; p <= 18; ++p) EXPECT_EQ(board.piece(p), start[static_cast<std::size_t>(p - 1)]);
    EXPECT_EQ(board.held(), 4);
}

// 35 taps is the fewest: a search from both ends found no shorter way, and this is one it found.
// Places are slid by number; `Back` is the turn button to -60 degrees, `On` to +60, `Swap` the selector.
TEST(SelectorBoard, LevelFiveArmsAreSortedIn35Taps) {
    constexpr int Back = -1, On = -2, Swap = -3;
    const int taps[] = {Back, Swap, 17, Swap, 18, Swap, Back, Swap, 14, Swap, 15, Swap, Back, Swap, 11, Swap, 12,  Swap,
                        Back, Swap, 8,  Swap, On, Swap, On,   Swap, On, Swap, On, Swap, On,   Swap, On, 9,    Swap};
    SelectorBoard board(level5::armsAndSelector());
    for (int tap : taps) {
        ASSERT_FALSE(board.solved());
        bool moved = tap == Back   ? board.turn(-1)
                     : tap == On   ? board.turn(1)
                     : tap == Swap ? board.exchange()
                                   : board.slide(tap);
        ASSERT_TRUE(moved) << "tap " << tap;
    }
    EXPECT_TRUE(board.solved());
}

TEST(SelectorBoard, SolvedOnlyWithEveryArmRightAndTheSelectorEmpty) {
    // One arm of two places, solved by carrying the piece from the end of one arm to the other.
    SelectorBoard board({Links::fromEdges(4, {{1, 2}, {3, 4}}), {2, 4}, {9, 1, 9, 9}, {9, 9, 9, 1}, 9});
    ASSERT_TRUE(board.exchange());
    board.turn(1);
    EXPECT_FALSE(board.solved());
    ASSERT_TRUE(board.exchange());
    EXPECT_TRUE(board.solved());
    // Facing an empty place with nothing held: an exchange would change nothing and is refused.
    board.turn(1);
    EXPECT_FALSE(board.exchange());
    EXPECT_TRUE(board.solved());
    board.reset();
    EXPECT_EQ(board.piece(2), 1);
    EXPECT_EQ(board.facing(), 2);
}

}  // namespace
}  // namespace tamboril::boards
