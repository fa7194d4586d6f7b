/*
 * Tests two boards: ToggleBoard, where a press turns over a row of lights, and PickBoard, where
 * the right buttons are gathered in any order. The toggle tests first pin down what a single press
 * does, then try whole sets of presses to show that level 4 has one answer, and last play out what
 * solution() returns from several stands. Lights and buttons count from 1, and each case builds
 * its own board, so no press carries over to the next.
 */
#include "levels/engine/boards/toggle_board.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "levels/level4/code/boards.h"
#include "levels/level5/code/boards.h"

namespace tamboril::boards {
namespace {

TEST(ToggleBoard, APressTurnsOverItsRowAndASecondPressUndoesIt) {
    ToggleBoard board(level4::lightToggles());
    ASSERT_EQ(board.lights(), 27);
    ASSERT_TRUE(board.press(1));
    for (int l = 1; l <= 27; ++l) EXPECT_EQ(board.on(l), l == 1 || l == 4 || l == 7) << "light " << l;
    // The row of 4 holds 1 and 4 but not 7, so the two lights lit by press 1 go dark again and 7
    // stays lit.
    board.press(4);
    EXPECT_FALSE(board.on(1));
    EXPECT_FALSE(board.on(4));
    EXPECT_TRUE(board.on(7));
    board.press(4);
    board.press(1);
    for (int l = 1; l <= 27; ++l) EXPECT_FALSE(board.on(l));
    EXPECT_FALSE(board.press(0));
    EXPECT_FALSE(board.press(28));
}

TEST(ToggleBoard, LevelFourLightsHaveOneSolutionABoard) {
    // Every set of presses of one board of nine, tried: only all lights but the seventh light it.
    const auto toggles = level4::lightToggles();
    for (int offset : {0, 9, 18}) {
        int solutions = 0;
        // Nine presses make 2^9 = 512 sets, and bit k stands for press offset + k + 1. Order and
        // repeats need no trying, since a second press only undoes the first.
        for (int set = 0; set < 512; ++set) {
            ToggleBoard board(toggles);
            for (int k = 0; k < 9; ++k) {
                if (set & (1 << k)) board.press(offset + k + 1);
            }
            bool lit = true;
            // Only this board's nine lights are looked at; solved() would ask for all 27.
            for (int l = offset + 1; l <= offset + 9; ++l) lit = lit && board.on(l);
            if (lit) {
                ++solutions;
                EXPECT_EQ(set, 0x1FF & ~(1 << 6)) << "board from light " << offset + 1;
            }
        }
        EXPECT_EQ(solutions, 1);
    }
    ToggleBoard board(toggles);
    for (int l = 1; l <= 27; ++l) {
        // The seventh light of each board is left out: 7, 7 + 9 and 7 + 18. That leaves 24
        // presses.
        if (l != 7 && l != 16 && l != 25) board.press(l);
    }
    EXPECT_TRUE(board.solved());
    board.reset();
    EXPECT_FALSE(board.on(1));
}

TEST(ToggleBoard, TheSolutionFromAnyStandLightsEverything) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> toggles;
        std::vector<int> pressedFirst;
        std::optional<std::size_t> presses;  // how many the way takes; nothing when none lights all
    };
    // The level 4 counts start from the full answer of 24: a needless 7 has to be undone, which
    // makes 25; seven right presses leave 17; the first board's eight leave 16.
    const Case cases[] = {
        {"level 4 from off", level4::lightToggles(), {}, 24},
        {"level 4 after a wrong press", level4::lightToggles(), {7}, 25},
        {"level 4 halfway", level4::lightToggles(), {1, 2, 3, 4, 10, 11, 19}, 17},
        {"level 4, its first board lit", level4::lightToggles(), {1, 2, 3, 4, 5, 6, 8, 9}, 16},
        // Two presses of the same row: either will do, and one is the fewest.
        {"a press that repeats another", {{1, 2}, {1, 2}}, {}, 1},
        {"a light no press reaches", {{1}, {1}}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleBoard board(c.toggles);
        for (int l : c.pressedFirst) board.press(l);
        auto way = board.solution();
        // A failed ASSERT ends the whole test, so below it the count in c.presses is read only
        // when there is one.
        ASSERT_EQ(way.has_value(), c.presses.has_value());
        if (!way) continue;
        EXPECT_EQ(way->size(), *c.presses);
        for (int l : *way) board.press(l);
        EXPECT_TRUE(board.solved());
    }
}

TEST(PickBoard, RightButtonsAreKeptInAnyOrderAndWrongOnesChangeNothing) {
    struct Case {
        const char* name;
        int buttons;
        std::vector<int> right;
        std::vector<int> presses;
    };
    const Case cases[] = {
        {"level 4 panel 31", level4::panel31Buttons(), level4::panel31Right(), {6, 1, 2, 3, 4}},
        {"level 5 panel 25", level5::panel25Pieces(), {1, 2, 3, 4, 5, 6}, {6, 5, 4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickBoard board(c.buttons, c.right);
        for (int b : c.presses) {
            bool right = std::find(c.right.begin(), c.right.end(), b) != c.right.end();
            EXPECT_EQ(board.press(b), right ? PickBoard::Press::Right : PickBoard::Press::Wrong);
            EXPECT_EQ(board.picked(b), right);
        }
        EXPECT_TRUE(board.solved());
        // Once the board is solved, even a right button is ignored.
        EXPECT_EQ(board.press(c.right[0]), PickBoard::Press::Ignored);
        board.reset();
        EXPECT_FALSE(board.solved());
    }
}

}  // namespace
}  // namespace tamboril::boards
