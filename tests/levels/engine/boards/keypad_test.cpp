#include "levels/engine/boards/keypad.h"

#include <gtest/gtest.h>

#include "levels/level1/code/boards.h"

namespace tamboril::boards {
namespace {

using Press = Keypad::Press;

TEST(Keypad, EachCodeIsTypedWithItsOwnKeysAndAccepted) {
    struct Case {
        const char* name;
        KeypadTable table;
        std::vector<int> keys;
        int check;
    };
    const Case cases[] = {
        // The code reads 6260: with keys 1 to 10 typing 1 to 9 and 0, that is keys 6, 2, 6, 10.
        {"panel 4", level1::panel4Keypad(), {6, 2, 6, 10}, 12},
        {"panel 16, first", level1::panel16FirstKeypad(), {5, 4, 8, 6}, 10},
        {"panel 16, second", level1::panel16SecondKeypad(), {1, 7, 3, 2, 9}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keypad keypad = c.table.make();
        EXPECT_EQ(keypad.keysFor(keypad.code()), c.keys);
        for (int key : c.keys) EXPECT_EQ(keypad.press(key), Press::Typed);
        EXPECT_EQ(keypad.entry(), keypad.code());
        EXPECT_EQ(keypad.press(c.check), Press::Accepted);
        // Accepted: the code stays on display and the keys do nothing more.
        EXPECT_EQ(keypad.press(c.keys[0]), Press::Ignored);
        EXPECT_EQ(keypad.entry(), keypad.code());
    }
}

TEST(Keypad, TheKeysOfTheTypoInTheEdgeCaseTypeAnotherCode) {
    Keypad keypad = level1::panel4Keypad().make();
    for (int key : {5, 3, 9, 4}) keypad.press(key);
    EXPECT_EQ(keypad.entry(), "5394");
    EXPECT_EQ(keypad.press(12), Press::Refused);
    EXPECT_EQ(keypad.entry(), "");
}

TEST(Keypad, RefusesWrongEntriesAndARightCodeBeforeItsClue) {
    Keypad keypad = level1::panel16FirstKeypad().make();
    // An empty entry is refused with no change.
    EXPECT_EQ(keypad.press(10), Press::Refused);
    for (int key : {5, 4, 8, 6}) keypad.press(key);
    EXPECT_EQ(keypad.press(10, false), Press::Refused);
    EXPECT_EQ(keypad.entry(), "");
    EXPECT_FALSE(keypad.accepted());
    for (int key : {5, 4, 8, 6}) keypad.press(key);
    EXPECT_EQ(keypad.press(10, true), Press::Accepted);
}

TEST(Keypad, ClearEmptiesTheEntryAndASixthCharacterChecksAndRefuses) {
    Keypad keypad = level1::panel4Keypad().make();
    keypad.press(6);
    keypad.press(2);
    EXPECT_EQ(keypad.press(11), Press::Cleared);
    EXPECT_EQ(keypad.entry(), "");
    // The right code and a digit more: the code is only taken through the check key.
    for (int key : {6, 2, 6, 10}) keypad.press(key);
    EXPECT_EQ(keypad.press(1), Press::Typed);
    EXPECT_EQ(keypad.press(1), Press::Refused);
    EXPECT_EQ(keypad.entry(), "");
    EXPECT_EQ(keypad.press(0), Press::Ignored);
    EXPECT_EQ(keypad.press(13), Press::Ignored);
}

TEST(Keypad, ResetArmsItAgainAndACodeItCannotTypeIsRefused) {
    Keypad keypad = level1::panel4Keypad().make();
    for (int key : {6, 2, 6, 10, 12}) keypad.press(key);
    ASSERT_TRUE(keypad.accepted());
    keypad.reset();
    EXPECT_FALSE(keypad.accepted());
    EXPECT_EQ(keypad.entry(), "");
    // The office keypads have no 4.
    EXPECT_THROW(Keypad(level1::panel16Keys(), "1234"), std::invalid_argument);
}

}  // namespace
}  // namespace tamboril::boards
