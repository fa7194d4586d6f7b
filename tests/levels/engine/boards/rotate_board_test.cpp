#include "levels/engine/boards/rotate_board.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "levels/level2/code/boards.h"
#include "levels/level3/code/boards.h"
#include "levels/level5/code/boards.h"

namespace tamboril::boards {
namespace {

TEST(RotateBoard, ATurnMovesEachPieceOnePlaceOnAlongItsGroup) {
    // Groups share cell 3, which carries a piece from one to the other.
    RotateBoard board({{{1, 2, 3}, {3, 4}}, {1, 2, 3, 4}, {3, 1, 4, 2}});
    ASSERT_TRUE(board.turn(1));
    EXPECT_EQ(board.pieces(), (std::vector<int>{3, 1, 2, 4}));
    ASSERT_TRUE(board.turn(2));
    EXPECT_EQ(board.pieces(), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_TRUE(board.solved());
    EXPECT_FALSE(board.turn(0));
    EXPECT_FALSE(board.turn(3));
    board.reset();
    EXPECT_EQ(board.pieces(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(RotateBoard({{{1, 5}}, {1, 2}, {1, 2}}), std::invalid_argument);
}

TEST(RotateBoard, EveryGroupComesBackAfterAsManyTurnsAsItHasCells) {
    struct Case {
        const char* name;
        RotateBoard::Layout layout;
    };
    const Case cases[] = {
        {"level 2 tiles", level2::tileGroups()},
        {"level 3 rings", level3::rings()},
        {"level 5 rows and columns", level5::rowsAndColumns()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RotateBoard board(c.layout);
        EXPECT_FALSE(board.solved());
        for (int g = 1; g <= board.groups(); ++g) {
            const auto& cells = c.layout.groups[static_cast<std::size_t>(g - 1)];
            for (std::size_t t = 0; t < cells.size(); ++t) board.turn(g);
            EXPECT_EQ(board.pieces(), c.layout.start) << "group " << g;
        }
    }
}

TEST(RotateBoard, LevelTwoTilesFollowTheirWrittenSolution) {
    RotateBoard board(level2::tileGroups());
    for (int press : level2::tileGroupsWay()) {
        ASSERT_FALSE(board.solved());
        ASSERT_TRUE(board.turn(press));
    }
    EXPECT_TRUE(board.solved());
}

// 15 presses is the fewest: a search from both ends found no shorter way, and this is one it found.
TEST(RotateBoard, LevelFiveRowsAndColumnsAreSortedIn15Presses) {
    RotateBoard board(level5::rowsAndColumns());
    for (int press : {1, 5, 7, 4, 10, 10, 11, 8, 7, 3, 13, 13, 4, 3, 5}) {
        ASSERT_FALSE(board.solved());
        ASSERT_TRUE(board.turn(press));
    }
    EXPECT_TRUE(board.solved());
}

// The rings hold all 16 pictures, and their target can be reached: turning ring 1 and ring 3 to bring
// two places to the shared pair, swapping it and turning back exchanges the pictures of those two
// places and no other. Sorting by such exchanges, through the board's own turns, must reach the target.
TEST(RotateBoard, LevelThreeRingsCanReachTheirTarget) {
    const RotateBoard::Layout layout = level3::rings();
    RotateBoard board(layout);
    const std::vector<int> ring1{1, 2, 3, 4, 5, 6, 7, 8}, ring3{9, 10, 11, 12, 13, 14, 15, 16};
    auto indexIn = [](const std::vector<int>& ring, int cell) {
        return static_cast<int>(std::find(ring.begin(), ring.end(), cell) - ring.begin());
    };
    auto turns = [&](int group, int times) {
        for (int t = 0; t < times % 8; ++t) board.turn(group);
    };
    // Exchanges a place of ring 1 with a place of ring 3; cell 3 and cell 15 are the shared pair.
    auto across = [&](int inner, int outer) {
        int k = (indexIn(ring1, 3) - indexIn(ring1, inner) + 8) % 8;
        int m = (indexIn(ring3, 15) - indexIn(ring3, outer) + 8) % 8;
        turns(1, k);
        turns(3, m);
        board.turn(2);
        turns(3, 8 - m);
        turns(1, 8 - k);
    };
    auto exchange = [&](int a, int b) {
        bool aIn = a <= 8, bIn = b <= 8;
        if (aIn != bIn) {
            across(aIn ? a : b, aIn ? b : a);
        } else {
            int other = aIn ? 9 : 1;  // through a place of the other ring: (a o)(b o)(a o) = (a b)
            auto pair = [&](int x, int y) { x <= 8 ? across(x, y) : across(y, x); };
            pair(a, other);
            pair(b, other);
            pair(a, other);
        }
    };
    for (int cell = 1; cell <= 16; ++cell) {
        int want = layout.goal[static_cast<std::size_t>(cell - 1)];
        if (board.piece(cell) == want) continue;
        int from = cell + 1;
        while (from <= 16 && board.piece(from) != want) ++from;
        ASSERT_LE(from, 16) << "no picture " << want << " left for cell " << cell;
        exchange(cell, from);
        ASSERT_EQ(board.piece(cell), want);
    }
    EXPECT_TRUE(board.solved());
}

TEST(RotateBoard, LevelThreeMiddleRingSwapsTwoPicturesBetweenTheOuterRings) {
    RotateBoard board(level3::rings());
    board.turn(2);
    EXPECT_EQ(board.piece(3), 2);
    EXPECT_EQ(board.piece(15), 13);
    // The first ring carries the picture of its last piece to its first.
    board.reset();
    board.turn(1);
    EXPECT_EQ(board.piece(1), 9);
    EXPECT_EQ(board.piece(2), 16);
}

TEST(RotateBoard, LevelFiveButtonsShiftRowsBothWaysAndTurnColumns) {
    RotateBoard board(level5::rowsAndColumns());
    // Button 1 moves row B towards its first token, button 3 back again.
    board.turn(1);
    EXPECT_EQ(board.piece(11), 3);
    EXPECT_EQ(board.piece(20), 2);
    board.turn(3);
    EXPECT_EQ(board.pieces(), level5::rowsAndColumns().start);
    // Button 5 moves column 1 one row on: A to B, B to C, C to A.
    board.turn(5);
    EXPECT_EQ(board.piece(1), 2);
    EXPECT_EQ(board.piece(11), 2);
    EXPECT_EQ(board.piece(21), 2);
    board.reset();
    board.turn(6);
    EXPECT_EQ(board.piece(12), 1);
    EXPECT_EQ(board.piece(22), 3);
    EXPECT_EQ(board.piece(2), 1);
}

}  // namespace
}  // namespace tamboril::boards
