#include "levels/engine/boards/rotate_board.h"

#include <gtest/gtest.h>

#include "levels/engine/boards/catalogue.h"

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
    const int presses[] = {8,  15, 15, 13, 9, 13, 5, 8,  15, 13, 3,  5, 8,  15, 11, 11, 12, 7,
                           17, 17, 7,  12, 1, 17, 7, 12, 10, 10, 11, 7, 12, 6,  6,  11, 12};
    for (int press : presses) {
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
