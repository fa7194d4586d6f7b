#include "levels/engine/boards/graph_board.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/level1/code/boards.h"
#include "levels/level4/code/boards.h"
#include "levels/level5/code/boards.h"
#include "tests/levels/engine/boards/search.h"

namespace tamboril::boards {
namespace {

std::vector<GraphBoard> allMoves(const GraphBoard& board) {
    std::vector<GraphBoard> next;
    for (int from = 1; from <= board.cells(); ++from) {
        for (int to : board.layout().links.neighbours[static_cast<std::size_t>(from - 1)]) {
            GraphBoard b = board;
            if (b.move(from, to)) next.push_back(b);
        }
    }
    return next;
}

std::string key(const GraphBoard& board) {
    return {board.pieces().begin(), board.pieces().end()};
}

std::optional<int> fewestMoves(const GraphBoard::Layout& layout) {
    return search::fewestMoves(GraphBoard(layout), allMoves, key);
}

TEST(GraphBoard, EachRuleTakesItsMovesAndRefusesTheRest) {
    // A path 1 - 2 - 3 - 4 with pieces 1, 2, an empty cell, piece 3; and cell 4 not linked to cell 1.
    GraphBoard::Layout layout{GraphBoard::Rule::Slide, Links::grid(1, 4), {1, 2, 9, 3}, {1, 9, 2, 3}, 9};
    struct Case {
        GraphBoard::Rule rule;
        int from, to;
        bool legal;
    };
    const Case cases[] = {
        {GraphBoard::Rule::Slide, 2, 3, true},  {GraphBoard::Rule::Slide, 4, 3, true},
        {GraphBoard::Rule::Slide, 1, 2, false},  // onto a piece
        {GraphBoard::Rule::Slide, 1, 3, false},  // not linked
        {GraphBoard::Rule::Slide, 3, 2, false},  // nothing to move
        {GraphBoard::Rule::Slide, 2, 2, false}, {GraphBoard::Rule::Slide, 0, 1, false},
        {GraphBoard::Rule::Slide, 4, 5, false}, {GraphBoard::Rule::Swap, 1, 2, true},
        {GraphBoard::Rule::Swap, 2, 3, true},   {GraphBoard::Rule::Swap, 3, 4, false},
        {GraphBoard::Rule::Swap, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(c.rule) << ", " << c.from << " to " << c.to);
        layout.rule = c.rule;
        GraphBoard board(layout);
        EXPECT_EQ(board.move(c.from, c.to), c.legal);
        if (c.legal) {
            EXPECT_EQ(board.piece(c.to), layout.start[static_cast<std::size_t>(c.from - 1)]);
            EXPECT_EQ(board.piece(c.from), layout.start[static_cast<std::size_t>(c.to - 1)]);
        } else {
            EXPECT_EQ(board.pieces(), layout.start);
        }
    }
}

TEST(GraphBoard, SolvesOnItsGoalAndResetsToItsStart) {
    GraphBoard board({GraphBoard::Rule::Slide, Links::grid(1, 3), {1, 2, 9}, {1, 9, 2}, 9});
    EXPECT_FALSE(board.solved());
    EXPECT_EQ(board.firstMoveFrom(2), 3);
    EXPECT_EQ(board.firstMoveFrom(1), std::nullopt);
    ASSERT_TRUE(board.move(2, 3));
    EXPECT_TRUE(board.solved());
    board.reset();
    EXPECT_EQ(board.pieces(), (std::vector<int>{1, 2, 9}));
    // A goal that needs pieces the board does not hold could never be met.
    EXPECT_THROW(GraphBoard({GraphBoard::Rule::Swap, Links::grid(1, 2), {1, 2}, {7, 5}, 0}), std::invalid_argument);
}

TEST(GraphBoard, EveryBoardOfTheLevelsHasLinksThatRunBothWays) {
    const GraphBoard::Layout layouts[] = {
        level1::sortingSlide(), level1::tokenSlide(), level4::panel6Picture(),
        level4::colourSort(),   level4::panel34Row(), level4::tileSlide(),
        level5::view9Slide(),   level5::placeSwap(),  level5::panel47Ring(),
    };
    for (const auto& layout : layouts) {
        EXPECT_TRUE(layout.links.symmetric());
        EXPECT_FALSE(GraphBoard(layout).solved());
    }
}

// A tap on a tile moves it into the empty cell beside it. 27 taps is the fewest: a search from both
// ends found no shorter way, and this is one it found.
TEST(GraphBoard, LevelOneSortingSlideIsSolvedIn27Taps) {
    GraphBoard board(level1::sortingSlide());
    const int taps[] = {4, 10, 14, 6, 9, 5, 16, 14, 4, 2, 5, 13, 10, 4, 6, 7, 5, 3, 4, 14, 17, 5, 12, 10, 6, 14, 5};
    for (int tap : taps) {
        ASSERT_FALSE(board.solved());
        auto to = board.firstMoveFrom(tap);
        ASSERT_TRUE(to) << "tile " << tap << " has no empty cell beside it";
        ASSERT_TRUE(board.move(tap, *to));
    }
    EXPECT_TRUE(board.solved());
    // With the centre empty again, every tile may move into it.
    for (int cell = 1; cell <= 17; ++cell)
        EXPECT_EQ(board.firstMoveFrom(cell), cell == 5 ? std::nullopt : std::optional(5));
}

TEST(GraphBoard, FewestMovesOfTheSmallBoards) {
    struct Case {
        const char* name;
        GraphBoard::Layout layout;
        int moves;
    };
    const Case cases[] = {
        {"level 1 token slide", level1::tokenSlide(), 17}, {"level 4 tile slide", level4::tileSlide(), 17},
        {"level 4 picture", level4::panel6Picture(), 9},   {"level 4 row", level4::panel34Row(), 5},
        {"level 5 place swap", level5::placeSwap(), 12},   {"level 5 ring", level5::panel47Ring(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fewestMoves(c.layout), c.moves);
    }
}

// The way that the test driver takes: each move legal, ending on the goal; the fewest moves on a board
// small enough to search from both ends, a way found soon on one that is not.
TEST(GraphBoard, SolutionIsALegalWayThatEndsOnTheGoal) {
    struct Case {
        const char* name;
        GraphBoard::Layout layout;
        bool tapsOnly;
        std::size_t moves;  // at most
    };
    const Case cases[] = {
        {"level 1 sorting slide, by taps", level1::sortingSlide(), true, 80},
        {"level 1 token slide, picked and placed", level1::tokenSlide(), false, 17},
        {"level 4 picture, swaps", level4::panel6Picture(), false, 9},
        {"level 5 box lid, two empty cells", level5::view9Slide(), false, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphBoard board(c.layout);
        auto way = board.solution(c.tapsOnly);
        ASSERT_TRUE(way);
        EXPECT_LE(way->size(), c.moves);
        for (auto [from, to] : *way) {
            ASSERT_FALSE(board.solved());
            if (c.tapsOnly) {
                ASSERT_EQ(board.firstMoveFrom(from), std::optional(to));
            }
            ASSERT_TRUE(board.move(from, to));
        }
        EXPECT_TRUE(board.solved());
        EXPECT_EQ(board.solution(c.tapsOnly), std::vector<GraphBoard::Move>{});
    }
}

TEST(GraphBoard, SolutionGivesUpPastItsLimit) {
    EXPECT_FALSE(GraphBoard(level1::sortingSlide()).solution(true, 1000));
}

TEST(GraphBoard, LevelFiveBoxLidNeedsAtLeast22Slides) {
    EXPECT_EQ(fewestMoves(level5::view9Slide()), 22);
}

TEST(GraphBoard, LevelFourPictureAndColourFollowTheirWrittenSolutions) {
    GraphBoard picture(level4::panel6Picture());
    // Its start: swapping 4 and 5 gives 5, 8, 9, 1, 3, 2, 4, 7, 6; 1 and 5 are not beside each other.
    EXPECT_FALSE(picture.move(1, 5));
    for (auto [a, b] :
         std::vector<std::pair<int, int>>{{1, 2}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {7, 8}, {6, 9}}) {
        ASSERT_TRUE(picture.move(a, b));
    }
    EXPECT_TRUE(picture.solved());

    // Any tile trades with the empty cell, however far away.
    GraphBoard colour(level4::colourSort());
    for (int tap : {1, 7, 2, 9, 4, 11, 6, 14, 3, 16, 5, 18, 8, 13, 10, 15, 12, 17, 19}) {
        auto to = colour.firstMoveFrom(tap);
        ASSERT_TRUE(to);
        ASSERT_TRUE(colour.move(tap, *to));
    }
    EXPECT_TRUE(colour.solved());
}

}  // namespace
}  // namespace tamboril::boards
