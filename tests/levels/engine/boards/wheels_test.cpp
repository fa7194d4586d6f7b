/*
 * Tests a set of wheels whose frames count from 1, and the combination lock built on them, which
 * opens when the wheels show its answer and the clue is there. The wheel tests cover wrapping,
 * bounds and the start position. The lock tests walk through the results of check(), then dial the
 * levels' own locks from their start to their answer with a shared helper.
 */
#include "levels/engine/boards/wheels.h"

#include <gtest/gtest.h>

#include "levels/level1/code/boards.h"
#include "levels/level2/code/boards.h"
#include "levels/level3/code/boards.h"
#include "levels/level4/code/boards.h"
#include "levels/level5/code/boards.h"

namespace tamboril::boards {
namespace {

// Turns each wheel from where it stands to its answer frame, as a player would.
void dialIn(CombinationLock& lock) {
    // Wheels count from 1 but the answer vector from 0, hence w - 1. The ASSERT also ends the
    // loop: a refused turn, as on an open lock, would otherwise repeat forever. It leaves only
    // this helper, so callers still check the lock afterwards.
    for (int w = 1; w <= lock.wheels().count(); ++w) {
        while (lock.wheels().frame(w) != lock.answer()[static_cast<std::size_t>(w - 1)]) ASSERT_TRUE(lock.turn(w));
    }
}

TEST(Wheels, TurnsOnAndWrapsFromTheLastFrameToTheFirst) {
    // The first list gives each wheel's number of frames, the second its starting frame; wheel 1
    // stands on its last, 3 of 3.
    Wheels wheels({3, 10}, {3, 1});
    ASSERT_TRUE(wheels.turn(1));
    EXPECT_EQ(wheels.frame(1), 1);
    EXPECT_EQ(wheels.frame(2), 1);
    ASSERT_TRUE(wheels.turn(2));
    EXPECT_EQ(wheels.frame(2), 2);
}

TEST(Wheels, RefusesAWheelItDoesNotHaveAndResetsToItsStart) {
    Wheels wheels({4, 4}, {2, 2});
    EXPECT_FALSE(wheels.turn(0));
    EXPECT_FALSE(wheels.turn(3));
    EXPECT_EQ(wheels.frame(1), 2);
    wheels.turn(1);
    wheels.reset();
    EXPECT_EQ(wheels.frame(1), 2);
    // A start past the last frame is refused when the wheels are built.
    EXPECT_THROW(Wheels({4}, {5}), std::invalid_argument);
}

TEST(CombinationLock, OpensOnlyWithItsClueAndThenTakesNoTurns) {
    CombinationLock lock(Wheels({10, 10}), {3, 1});
    // With no start given the wheels stand at 1, so the answer 3, 1 takes two turns of wheel 1;
    // after this first one it shows 2.
    lock.turn(1);
    EXPECT_EQ(lock.check(true), CombinationLock::Check::Wrong);
    lock.turn(1);
    // The wheels are right now, yet without the clue the lock stays shut and can be checked again.
    EXPECT_EQ(lock.check(false), CombinationLock::Check::NeedsClue);
    EXPECT_FALSE(lock.open());
    EXPECT_EQ(lock.check(true), CombinationLock::Check::Opened);
    EXPECT_FALSE(lock.turn(1));
    EXPECT_EQ(lock.wheels().frame(1), 3);
    EXPECT_EQ(lock.check(true), CombinationLock::Check::AlreadyOpen);
    // Reset both shuts the lock and takes the wheels back to their start.
    lock.reset();
    EXPECT_FALSE(lock.open());
    EXPECT_EQ(lock.wheels().frame(1), 1);
}

TEST(CombinationLock, RefusesAnAnswerThatNoWheelCanShow) {
    // A frame 0 or a frame past the wheel's last would leave the lock shut for good.
    EXPECT_THROW(CombinationLock(Wheels({10, 10}), {0, 1}), std::invalid_argument);
    EXPECT_THROW(CombinationLock(Wheels({6}), {7}), std::invalid_argument);
    // An answer must give one frame for each wheel; here one frame meets two wheels.
    EXPECT_THROW(CombinationLock(Wheels({6, 6}), {1}), std::invalid_argument);
}

TEST(CombinationLock, EveryLockOfTheLevelsOpensWithItsOwnAnswer) {
    struct Case {
        const char* name;
        LockTable table;
    };
    const Case cases[] = {
        {"level 1 panel 13", level1::panel13Lock()},  {"level 1 panel 23", level1::panel23Lock()},
        {"level 1 view 10", level1::view10Lock()},    {"level 2 panel 13", level2::panel13Lock()},
        {"level 2 box", level2::boxTiles()},          {"level 2 dials", level2::panel15Dials()},
        {"level 3 panel 7", level3::panel7Lock()},    {"level 3 panel 10", level3::panel10Lock()},
        {"level 3 panel 15", level3::panel15Dials()}, {"level 3 panel 18", level3::panel18Dials()},
        {"level 4 panel 6", level4::panel6Lock()},    {"level 4 panel 8", level4::panel8Lock()},
        {"level 4 panel 14", level4::panel14Lock()},  {"level 4 panel 18", level4::panel18Lock()},
        {"level 5 view 3", level5::view3Lock()},      {"level 5 panel 12", level5::panel12Lock()},
        {"level 5 panel 18", level5::panel18Lock()},  {"level 5 panel 21", level5::panel21Lock()},
        {"level 5 panel 29", level5::panel29Lock()},  {"level 5 panel 48", level5::panel48Lock()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // make() builds the lock from its table, with the wheels at their start.
        CombinationLock lock = c.table.make();
        // None starts solved, or the clue would mean nothing.
        EXPECT_EQ(lock.check(true), CombinationLock::Check::Wrong);
        // The wrong check above leaves the lock shut, so its wheels still turn.
        dialIn(lock);
        EXPECT_EQ(lock.check(true), CombinationLock::Check::Opened);
    }
}

TEST(CombinationLock, LevelOneViewTenStartsAtFrameTwo) {
    CombinationLock lock = level1::view10Lock().make();
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(lock.wheels().frame(w), 2);
    // 9, 1, 5, 1, 7, 1: the wheels at 1 must go all the way round.
    dialIn(lock);
    EXPECT_EQ(lock.check(true), CombinationLock::Check::Opened);
}

}  // namespace
}  // namespace tamboril::boards
