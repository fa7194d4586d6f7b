/*
 * Runs short script texts through the evaluator, the word splitter, the substitution and the
 * package expansion, and compares each outcome with one written by hand. The expansion tests
 * flatten the statement tree into indented text, so a single string comparison covers keywords,
 * words, order and nesting. Mistakes surface in two ways: evaluation and substitution throw
 * std::runtime_error, while expansion collects its errors in a Diagnostics object, which the tests
 * read afterwards.
 */
#include "tools/artc/script.h"

#include <gtest/gtest.h>

#include "tools/artc/expression.h"

namespace tamboril::artc {
namespace {

// The lookup knows one numeric name and one that holds text, so a case can tell a name that is
// unknown (nullopt) from one whose value cannot be calculated with, as in word*2.
double eval(const std::string& text) {
    return evaluate(text, [](std::string_view name) -> std::optional<std::string> {
        if (name == "k") return "3";
        if (name == "word") return "oak";
        return std::nullopt;
    });
}

// The table fixes the rules that are easy to get wrong. A single slash keeps the fraction, while
// // rounds down, so -7//2 is -4 and not -3. The remainder follows the divisor's sign, so -1%3 is
// 2. Subtraction groups from the left: 2-3-4 is (2-3)-4 = -5. Comparisons give 1 or 0, angles are
// in degrees, and a name may be written with or without its dollar sign.
TEST(Expression, Arithmetic) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1+2*3", 7},     {"(1+2)*3", 9}, {"7/2", 3.5},   {"7//2", 3},      {"-7//2", -4},    {"7%3", 1},
        {"-1%3", 2},      {"k-1", 2},     {"$k*60", 180}, {"-k", -3},       {"2-3-4", -5},    {"k>2", 1},
        {"k<=2", 0},      {"k==3", 1},    {"k!=3", 0},    {"sin(30)", 0.5}, {"cos(180)", -1}, {"sin(180)", 0},
        {"cos(90)*5", 0}, {" 1 + 1 ", 2}, {"1.5*2", 3},
    };
    // The small tolerance is for the trigonometric cases, where turning degrees into radians can
    // leave a rounding error in the last digits.
    for (const Case& c : cases) EXPECT_NEAR(eval(c.text), c.value, 1e-9) << c.text;
}

TEST(Expression, ErrorsSayWhat) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1/0", "division by zero"},
        {"1//0", "division by zero"},
        {"(1+2", "not closed"},
        {"nope+1", "unknown name 'nope'"},
        {"word*2", "not a number"},
        {"1 2", "unexpected '2'"},
        {"sin 30", "needs brackets"},
        {"", "missing"},
        {"3*", "missing"},
    };
    // Reaching ADD_FAILURE means the text was evaluated without complaint. An exception of another
    // type is not caught here, so GoogleTest reports it as a failure of the whole test.
    for (const Case& c : cases) {
        try {
            eval(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            // Searching for a part of the message leaves the wording around it free to change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// Calculated values end up inside words such as at=60,0, so a whole number must carry no decimal
// point and a negative zero no sign. One third shows that a long fraction is cut to six digits.
TEST(Expression, NumbersAreWrittenBackPlainly) {
    EXPECT_EQ(formatNumber(60), "60");
    EXPECT_EQ(formatNumber(-0.0), "0");
    EXPECT_EQ(formatNumber(2.5), "2.5");
    EXPECT_EQ(formatNumber(1.0 / 3), "0.333333");
}

// Quotes join words and are themselves dropped; braces keep their spaces and stay in the word for
// the later substitution. A # opens a comment only where a word would begin, so color=#ff0000 and
// ward#bed come through whole, and the lone # at the end is an empty comment.
TEST(Words, QuotesBracesAndComments) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitWords("text box=1,2,3,4 value=\"two words\""), (V{"text", "box=1,2,3,4", "value=two words"}));
    EXPECT_EQ(splitWords("use wheel ${i * 60} # a comment"), (V{"use", "wheel", "${i * 60}"}));
    EXPECT_EQ(splitWords("fill 0,0,1,1 color=#ff0000 #"), (V{"fill", "0,0,1,1", "color=#ff0000"}));
    EXPECT_EQ(splitWords("draw ward#bed"), (V{"draw", "ward#bed"}));
}

// Values are stored as text and become numbers only inside braces: with i as "2", ${i*30} gives
// 60. A name ends at the first character that cannot belong to it, so $name$i is two names side by
// side. A dollar sign with nothing after it is ordinary text, but an unknown name or an open brace
// throws.
TEST(Substitute, NamesAndArithmetic) {
    Variables v{{"i", "2"}, {"name", "wheel"}};
    EXPECT_EQ(substitute("$name$i", v), "wheel2");
    EXPECT_EQ(substitute("a${i*30}b", v), "a60b");
    EXPECT_EQ(substitute("x=${i-1},${i+1}", v), "x=1,3");
    EXPECT_EQ(substitute("cost$", v), "cost$");
    EXPECT_THROW(substitute("$missing", v), std::runtime_error);
    EXPECT_THROW(substitute("${i+", v), std::runtime_error);
}

// The expanded statements as indented text, to compare with what one would write by hand.
void print(const std::vector<Statement>& statements, std::string& out, int depth = 0) {
    for (const auto& s : statements) {
        // Two spaces for each level, so a statement at depth 2 starts after four.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + s.keyword;
        for (const auto& w : s.words) out += " " + w;
        out += "\n";
        // Children follow their parent's line directly, before its next sibling, which gives the
        // order of a script written by hand.
        print(s.children, out, depth + 1);
    }
}

// This overload leaves the errors to the caller, which the tests that expect errors depend on.
std::string expand(const std::vector<ClipsFile>& files, Diagnostics& diagnostics) {
    std::string out;
    print(expandPackage(files, diagnostics), out);
    return out;
}

// For scripts that should be correct: every collected error becomes a test failure, yet the text
// is still returned so that the comparison can show how far the expansion came.
std::string expand(const std::string& text) {
    Diagnostics diagnostics;
    std::string out = expand({{"a.clips", text}}, diagnostics);
    for (const auto& e : diagnostics.errors) ADD_FAILURE() << e;
    return out;
}

// A range includes both ends, and one that runs backwards, like 2..1, yields nothing and is no
// error. In the i,v form the first name counts the items from 1. In the x:y form each item is
// split at its colon, so 10:20 sets x to 10 and y to 20.
TEST(Expansion, RepeatOverRangesListsAndTuples) {
    EXPECT_EQ(expand("class A\n"
                     "  repeat i 1..3\n"
                     "    clip c$i at=${i*10},0\n"
                     "  repeat v in oak ash\n"
                     "    draw $v\n"
                     "  repeat i,v in oak ash\n"
                     "    draw $v on=$i\n"
                     "  repeat x:y in 10:20 30:40\n"
                     "    hit $x,$y,5,5\n"
                     "  repeat i 2..1\n"
                     "    draw never\n"),
              "class A\n"
              "  clip c1 at=10,0\n  clip c2 at=20,0\n  clip c3 at=30,0\n"
              "  draw oak\n  draw ash\n"
              "  draw oak on=1\n  draw ash on=2\n"
              "  hit 10,20,5,5\n  hit 30,40,5,5\n");
}

// A let outside the class is visible inside it, and neither let nor if leaves a statement behind.
// Here half is 40/2 = 20, and only i = 2 and i = 4 pass the condition, giving 40 and 80. The
// condition is the whole rest of the line, spaces included.
TEST(Expansion, LetAndIf) {
    EXPECT_EQ(expand("let gap 40\n"
                     "class A\n"
                     "  let half ${gap/2}\n"
                     "  repeat i 1..4\n"
                     "    if $i % 2 == 0\n"
                     "      draw even at=${i*half},0\n"),
              "class A\n  draw even at=40,0\n  draw even at=80,0\n");
}

// The file that uses wheel comes before the one that defines it, and wheel uses face before its
// definition, so order must not matter. For i = 1, x is 60 and the default step is worked out from
// it as 30; digits is given by name. The lines below the use replace the children statement, with
// the caller's $i already filled in, hence extra1 and extra2.
TEST(Expansion, ComponentsWithDefaultsChildrenAndNesting) {
    Diagnostics diagnostics;
    std::string out = expand({{"b.clips",
                               "class Lock\n"
                               "  repeat i 1..2\n"
                               "    use wheel w$i ${i*60} digits=3\n"
                               "      draw extra$i\n"},
                              {"a.clips",
                               "component wheel(name, x, digits=10, step=${x/2})\n"
                               "  clip $name at=$x,$step solid\n"
                               "    frames $digits\n"
                               "    children\n"
                               "    use face\n"
                               "component face\n"
                               "  draw face\n"}},
                             diagnostics);
    // front() on an empty list is not reached: the message after the macro is evaluated only when
    // the check fails.
    EXPECT_TRUE(diagnostics.errors.empty()) << diagnostics.errors.front();
    EXPECT_EQ(out,
              "class Lock\n"
              "  clip w1 at=60,30 solid\n    frames 3\n    draw extra1\n    draw face\n"
              "  clip w2 at=120,60 solid\n    frames 3\n    draw extra2\n    draw face\n");
}

TEST(Expansion, ComponentLinesKeepTheirOwnFile) {
    Diagnostics diagnostics;
    auto statements = expandPackage(
        {{"room.clips", "class A\n  use prop\n"}, {"props.clips", "component prop\n  draw lamp\n"}}, diagnostics);
    // Both sizes are asserted before the indexing below, so a failed expansion ends the test
    // instead of reading past the end.
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0].children.size(), 1u);
    EXPECT_EQ(statements[0].children[0].file, "props.clips");
    EXPECT_EQ(statements[0].children[0].line, 2);
}

// A mistake in a component's body is reported at its own line with the place of use added, while a
// missing or surplus argument is reported at the use. The component that uses itself must end in
// an error and not in endless expansion.
TEST(Expansion, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"class A\n  use nothing\n", "a.clips:2: unknown component 'nothing'"},
        {"class A\n  draw $nope\n", "a.clips:2: unknown name '$nope'"},
        {"class A\n  draw ${1/0}\n", "a.clips:2: bad expression '1/0': division by zero"},
        {"class A\n  repeat i 1..x\n    draw a\n", "a.clips:2: bad range '1..x'"},
        {"class A\n  repeat x:y in 1:2 3\n    draw a\n", "a.clips:2: '3' has 1 parts"},
        {"class A\n  children\n", "a.clips:2: 'children' stands in a component only"},
        {"component c(a)\n  draw $a\nclass A\n  use c\n", "a.clips:4: component 'c' needs a value for 'a'"},
        {"component c(a)\n  draw $a\nclass A\n  use c 1 2\n", "a.clips:4: too many arguments"},
        {"component c\n  use c\nclass A\n  use c\n", "uses itself"},
        {"component c(a)\n  draw ${a+}\nclass A\n  use c 1\n",
         "a.clips:2: bad expression 'a+': a value is missing (in 'c' used at a.clips:4)"},
        {"component c\n  draw a\ncomponent c\n  draw b\n", "a.clips:3: component 'c' is already defined at a.clips:1"},
        {"class A\n\tdraw a\n", "a.clips:2: indent with spaces, not tabs"},
        {"class A\n    draw a\n  draw b\n", "a.clips:3: the indentation matches no line above"},
        {"class A\n  if\n    draw a\n", "a.clips:2: 'if' needs an expression"},
        {"let\n", "a.clips:1: write 'let NAME VALUE'"},
    };
    for (const Case& c : cases) {
        Diagnostics diagnostics;
        expand({{"a.clips", c.text}}, diagnostics);
        // Asserted, because front() below needs at least one error.
        ASSERT_FALSE(diagnostics.errors.empty()) << c.text;
        EXPECT_NE(diagnostics.errors.front().find(c.error), std::string::npos)
            << c.text << "gave: " << diagnostics.errors.front();
    }
}

}  // namespace
}  // namespace tamboril::artc
