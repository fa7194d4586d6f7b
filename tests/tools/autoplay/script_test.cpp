/*
 * Feeds single lines to parseLine and checks its three possible outcomes: a command, an error
 * text, or neither for a line with nothing to do. The file name and line number passed in reappear
 * only in the command's where(), not in the error texts compared here.
 */
#include "tools/autoplay/script.h"

#include <gtest/gtest.h>

namespace tamboril::autoplay {
namespace {

TEST(PlayScript, ReadsCommandsCommentsAndTheNoWaitMark) {
    auto parsed = parseLine("  tap n1.obj1 x3   # three times", "a.play", 4);
    ASSERT_TRUE(parsed.command) << parsed.error;
    EXPECT_EQ(parsed.command->verb, "tap");
    EXPECT_EQ(parsed.command->arguments, (std::vector<std::string>{"n1.obj1", "x3"}));
    EXPECT_FALSE(parsed.command->noWait);
    EXPECT_EQ(parsed.command->where(), "a.play:4");

    auto interrupted = parseLine("slide mov1 mov2 &", "a.play", 5);
    ASSERT_TRUE(interrupted.command);
    EXPECT_TRUE(interrupted.command->noWait);

    // The quoted argument keeps its quotes and its backslash exactly as written. Neither the # nor
    // the escaped quote inside it ends the argument.
    auto quoted = parseLine(R"(given-shell note "a # b \" c")", "a.play", 6);
    ASSERT_TRUE(quoted.command) << quoted.error;
    EXPECT_EQ(quoted.command->arguments.at(1), R"("a # b \" c")");

    // A lone carriage return counts as blank too, so scripts with Windows line ends can have empty
    // lines.
    for (auto blank : {"", "   ", "# only a comment", "\r"}) {
        auto nothing = parseLine(blank, "a.play", 1);
        EXPECT_FALSE(nothing.command);
        EXPECT_TRUE(nothing.error.empty()) << blank;
    }
}

TEST(PlayScript, RefusesMisshapenLines) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"jump mov1", "unknown command 'jump'"},
        {"tap", "usage: tap PATH [xN]"},
        {"tap mov1 3", "a count is written x3"},
        {"open one", "the level must be a number"},
        {"open 1 quickly", "only 'tutorial' may follow the level"},
        {"wait soon", "'soon' is not a whole number"},
        {"monkey many", "'many' is not a whole number"},
        {"finish now", "usage: finish"},
        {"tap-at 10 y", "'y' is not a number"},
        {"expect-items 1 two", "'two' is not an item frame"},
        {"given-shell key \"open", "a quote is not closed"},
        {"&", "'&' follows no command"},
    };
    for (const auto& c : cases) {
        auto parsed = parseLine(c.line, "a.play", 1);
        EXPECT_FALSE(parsed.command) << c.line;
        // The error is compared whole, so any change of wording in the parser has to be repeated
        // in this table.
        EXPECT_EQ(parsed.error, c.error) << c.line;
    }
}

}  // namespace
}  // namespace tamboril::autoplay
