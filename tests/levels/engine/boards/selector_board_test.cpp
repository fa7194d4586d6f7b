#include "levels/engine/boards/selector_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/level5/code/boards.h"
#include "tests/levels/engine/boards/search.h"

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

// The arms start eleven taps from sorted at the fewest: a search of every position within reach finds
// no shorter way. A tap slides a piece, turns the selector either way or trades with the faced place.
TEST(SelectorBoard, LevelFiveArmsAreSortedInElevenTaps) {
    auto moves = [](const SelectorBoard& board) {
        std::vector<SelectorBoard> next;
        auto tryMove = [&](auto move) {
            SelectorBoard moved = board;
            if (move(moved)) next.push_back(moved);
        };
        for (int p = 1; p <= board.places(); ++p) tryMove([p](SelectorBoard& b) { return b.slide(p); });
        tryMove([](SelectorBoard& b) { return b.exchange(); });
        for (int by : {-1, 1}) tryMove([by](SelectorBoard& b) { return b.turn(by); });
        return next;
    };
    auto key = [](const SelectorBoard& board) {
        std::string k;
        for (int p = 1; p <= board.places(); ++p) k += static_cast<char>('0' + board.piece(p));
        return k + static_cast<char>('0' + board.held()) + std::to_string(board.facing());
    };
    EXPECT_EQ(search::fewestMoves(SelectorBoard(level5::armsAndSelector()), moves, key), 11);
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
