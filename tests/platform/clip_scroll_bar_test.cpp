/*
 * Drives a scroll bar with presses and moves on the stage, and records what it reports through its
 * two callbacks: one gets the position from 0 to 1, the other marks the end of a movement. Both
 * the thumb's place in the clip and the reported values are checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scroll_bar.h"
#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class ScrollBars : public StageTest {
public:
    void SetUp() override {
        // A track 400 high with a thumb 40 high at its top: the thumb travels 360.
        define("Bar",
               clip("_mcScrollbar", {clip("track", {fill({0, 0, 20, 400})}), clip("thumb", {fill({0, 0, 20, 40})}),
                                     clip("mcUpLeft", {fill({0, 0, 20, 20})}).at(0, -30),
                                     clip("mcDownRight", {fill({0, 0, 20, 20})}).at(0, 410)})
                   .at(1200, 100));
        barClip = place("Bar");
        // Built in place once the clip exists, which is why the member is optional.
        bar.emplace(
            stage, barClip, [this](float p) { moves.push_back(p); }, [this] { ++ends; });
    }
    Clip barClip;
    std::vector<float> moves;
    int ends = 0;
    std::optional<ScrollBar> bar;
};

TEST_F(ScrollBars, DraggingTheThumbReportsItsPlaceAlongTheTrack) {
    stage.press({1210, 110});
    // The pointer moves down by 180 of the 360 the thumb can travel, so the position is 180 / 360
    // = 0.5.
    stage.movePointer({1210, 290});
    frames(1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FLOAT_EQ(moves.back(), 0.5f);
    EXPECT_FLOAT_EQ(barClip["thumb"].y(), 180);
    EXPECT_EQ(ends, 0);
    // Past the end it stops at 1; letting go anywhere ends the movement.
    stage.movePointer({1000, 900});
    stage.release({1000, 900});
    EXPECT_FLOAT_EQ(moves.back(), 1);
    EXPECT_FLOAT_EQ(barClip["thumb"].y(), 360);
    EXPECT_EQ(ends, 1);
    // Once let go, the thumb no longer follows.
    stage.movePointer({1210, 110});
    frames(2);
    EXPECT_FLOAT_EQ(bar->position(), 1);
}

TEST_F(ScrollBars, TheArrowsStepTheThumbAndEndAMovementEach) {
    // This point is on the lower arrow, which spans y 510 to 530 on the stage; the upper one spans
    // 70 to 90. Each tap moves the position by 0.1.
    tap({1210, 520});
    tap({1210, 520});
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_NEAR(bar->position(), 0.2f, 1e-5);
    EXPECT_EQ(ends, 2);
    tap({1210, 80});
    tap({1210, 80});
    tap({1210, 80});
    EXPECT_FLOAT_EQ(bar->position(), 0);
    EXPECT_EQ(moves.size(), 4u);  // the last press moved nothing and reported nothing
}

TEST_F(ScrollBars, ResetPutsTheThumbBackQuietly) {
    tap({1210, 520});
    moves.clear();
    bar->reset();
    EXPECT_FLOAT_EQ(bar->position(), 0);
    EXPECT_FLOAT_EQ(barClip["thumb"].y(), 0);
    EXPECT_TRUE(moves.empty());
}

TEST_F(ScrollBars, BindingAgainReplacesTheOldBinding) {
    int newMoves = 0;
    // The old bar is destroyed before the new one binds to the same clip; its callback then
    // records nothing when the arrow is tapped.
    bar.reset();
    bar.emplace(
        stage, barClip, [&](float) { ++newMoves; }, [] {});
    tap({1210, 520});
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(newMoves, 1);
}

}  // namespace
}  // namespace tamboril::testing
