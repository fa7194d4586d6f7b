#include "levels/engine/boards/rotate_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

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

// The fewest turns from a layout's start to its goal, searched from both ends up to `limit` turns; a
// turn is undone by turning its group on until it comes round. Nothing when none is that short.
std::optional<int> fewestTurns(const RotateBoard::Layout& layout, int limit) {
    auto keyOf = [](const RotateBoard& b) { return b.pieces(); };
    RotateBoard start(layout);
    RotateBoard::Layout atGoal = layout;
    atGoal.start = layout.goal;
    RotateBoard goal(atGoal);
    if (start.solved()) return 0;
    std::map<std::vector<int>, int> fromStart{{keyOf(start), 0}}, fromGoal{{keyOf(goal), 0}};
    std::vector<RotateBoard> frontStart{start}, frontGoal{goal};
    for (int depthStart = 0, depthGoal = 0; depthStart + depthGoal < limit;) {
        const bool forward = frontStart.size() <= frontGoal.size();
        auto& front = forward ? frontStart : frontGoal;
        auto& mine = forward ? fromStart : fromGoal;
        auto& other = forward ? fromGoal : fromStart;
        int& depth = forward ? depthStart : depthGoal;
        ++depth;
        std::vector<RotateBoard> next;
        for (const RotateBoard& b : front) {
            for (int g = 1; g <= b.groups(); ++g) {
                RotateBoard moved = b;
                const std::size_t turns = forward ? 1 : layout.groups[static_cast<std::size_t>(g - 1)].size() - 1;
                for (std::size_t t = 0; t < turns; ++t) moved.turn(g);
                auto key = keyOf(moved);
                if (auto met = other.find(key); met != other.end()) return depth + met->second;
                if (mine.emplace(key, depth).second) next.push_back(moved);
            }
        }
        front = std::move(next);
    }
    return std::nullopt;
}

// The rows start short of sorted: a search from both ends finds no way under eight presses.
TEST(RotateBoard, LevelFiveRowsAndColumnsAreSortedInEightPresses) {
    EXPECT_EQ(fewestTurns(level5::rowsAndColumns(), 12), 8);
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
    const std::vector<int> start = level5::rowsAndColumns().start;
    auto was = [&start](int cell) { return start[static_cast<std::size_t>(cell - 1)]; };
    RotateBoard board(level5::rowsAndColumns());
    // Button 1 moves row B towards its first token, button 3 back again.
    board.turn(1);
    EXPECT_EQ(board.piece(11), was(12));
    EXPECT_EQ(board.piece(20), was(11));
    board.turn(3);
    EXPECT_EQ(board.pieces(), start);
    // Button 5 moves column 1 one row on: A to B, B to C, C to A.
    board.turn(5);
    EXPECT_EQ(board.piece(1), was(21));
    EXPECT_EQ(board.piece(11), was(1));
    EXPECT_EQ(board.piece(21), was(11));
    board.reset();
    board.turn(6);
    EXPECT_EQ(board.piece(12), was(2));
    EXPECT_EQ(board.piece(22), was(12));
    EXPECT_EQ(board.piece(2), was(22));
}

}  // namespace
}  // namespace tamboril::boards
