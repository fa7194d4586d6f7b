/*
 * Parses small catalogues held in string literals and compares either the whole resulting
 * Catalogue or the first message in Diagnostics. The file name passed to parseCatalogue only
 * labels messages here, since the text comes in as an argument. Good input must leave the error
 * list empty, and bad input must report its file, line and fault.
 */
#include "tools/artc/catalogue.h"

#include <gtest/gtest.h>

namespace tamboril::artc {
namespace {

TEST(Catalogue, EntriesLinesEscapesAndComments) {
    Diagnostics d;
    Catalogue c = parseCatalogue("english.po",
                                 "msgid \"\"\n"
                                 "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                 "\n"
                                 "#. On the play button.\n"
                                 "msgid \"title.play\"\n"
                                 "msgstr \"Play\"\n"
                                 "\n"
                                 "msgid \"lock.hint\"\n"
                                 "msgstr \"\"\n"
                                 "\"Four wheels, \"\n"
                                 "  \"one \\\"number\\\".\\n{0}\\t\\\\\"\n"
                                 "msgid \"untranslated\"\n"
                                 "msgstr \"\"\n",
                                 d);
    EXPECT_TRUE(d.errors.empty());
    // Comparing the whole catalogue also proves what is left out: the header under the empty msgid
    // and the entry whose msgstr is empty. The strings of lock.hint are joined with nothing
    // between them, so the space after the comma comes from the first one.
    EXPECT_EQ(c, (Catalogue{{"lock.hint", "Four wheels, one \"number\".\n{0}\t\\"}, {"title.play", "Play"}}));
}

TEST(Catalogue, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"msgid \"a\"\nmsgstr Play\n", "english.po:2: expected a quoted string"},
        {"msgid \"a\"\nmsgstr \"x\\q\"\n", "english.po:2: unknown escape \\q"},
        {"msgid \"a\"\nmsgstr \"x\\\"\n", "english.po:2: a string ends in a backslash"},
        {"msgid \"a\"\nmsgstr \"a\" \"b\"\n", "english.po:2: a quote inside a string"},
        {"msgstr \"x\"\n", "english.po:1: msgstr without msgid"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", "english.po:1: msgid without msgstr"},
        {"msgid \"a\"\nmsgstr \"x\"\nmsgid \"a\"\nmsgstr \"y\"\n", "english.po:3: 'a' is already given at line 1"},
        {"\"lost\"\n", "english.po:1: a string that belongs to no msgid"},
        {"msgctxt \"menu\"\n", "english.po:1: 'msgctxt' is not used here"},
        {"title = Play\n", "english.po:1: unknown line"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        parseCatalogue("english.po", c.text, d);
        ASSERT_FALSE(d.errors.empty()) << c.text;
        EXPECT_NE(d.errors.front().find(c.error), std::string::npos) << c.text << "gave: " << d.errors.front();
    }
}

}  // namespace
}  // namespace tamboril::artc
