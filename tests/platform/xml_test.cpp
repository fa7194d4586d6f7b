/*
 * Checks parseXml, which gives a tree of elements for a well-formed document and nothing for any
 * other input tried here. The tests cover lookups in the tree, malformed text, entities that must
 * stay unexpanded, and the limits on depth and size.
 */
#include <gtest/gtest.h>

#include "platform/xml.h"

namespace tamboril {
namespace {

TEST(Xml, ReadsTheServerFiles) {
    auto versions = parseXml(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- newest package of each level -->
<levels>
  <L1>1</L1>
  <L7>  3
  </L7>
  <L9><![CDATA[4]]></L9>
</levels>)");
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->name, "levels");
    // The line breaks and spaces around the 3 are trimmed.
    EXPECT_EQ(versions->childText("L7"), "3");
    EXPECT_EQ(versions->childText("L9"), "4");
    EXPECT_EQ(versions->childText("L2"), "");
    // Neither the comment before the root nor the white space between elements counts as a child.
    EXPECT_EQ(versions->children.size(), 3u);

    auto config = parseXml(R"(<config><Quillamoorv8 id="1.4"/><NewGame var1="seen" available='YES'
        link="https://example.org/?a=1&amp;b=2"/><NewGame available="NO"/></config>)");
    ASSERT_TRUE(config);
    const XmlElement* newGame = config->child("NewGame");
    // Must stop the test on failure, as the pointer is followed below.
    ASSERT_TRUE(newGame);
    EXPECT_EQ(newGame->attribute("available"), "YES");  // the first of that name
    EXPECT_EQ(newGame->attribute("link"), "https://example.org/?a=1&b=2");
    EXPECT_EQ(newGame->attribute("icon"), "");
    EXPECT_EQ(config->child("Quillamoorv8")->attribute("id"), "1.4");
    EXPECT_EQ(config->child("Missing"), nullptr);
}

TEST(Xml, MalformedInputGivesNothing) {
    const std::string whole = "<a><b x=\"1\">t</b><c/></a>";
    // Cuts the text after 0 to 24 of its 25 characters. No such beginning is a whole document,
    // since the root closes with the last character.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_FALSE(parseXml(std::string_view(whole).substr(0, cut))) << "cut at " << cut;
    }
    // Among these are an unquoted and a repeated attribute, two roots, text after the root, a name
    // starting with a digit and tags closed in the wrong order.
    for (const char* text : {"", "   ", "just text", "<a>", "<a></b>", "<a x=1/>", "<a x=\"1\" x=\"2\"/>", "<a/><b/>",
                             "<a/>trailing", "<1a/>", "<a><b></a></b>", "<!-- only a comment -->"}) {
        EXPECT_FALSE(parseXml(text)) << text;
    }
}

TEST(Xml, EntitiesAreNeverExpanded) {
    // An entity declared in a document type stays a plain reference, so no nesting can make it grow and
    // no file is read for it.
    auto bomb = parseXml(R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<lolz>&lol2;</lolz>)");
    ASSERT_TRUE(bomb);
    // Expanded, this would be ten times "lol", thirty characters; the reference keeps its six.
    EXPECT_EQ(bomb->text, "&lol2;");
    auto outside = parseXml(R"(<!DOCTYPE a [<!ENTITY x SYSTEM "file:///etc/passwd">]><a>&x;</a>)");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->text, "&x;");
}

TEST(Xml, DepthAndSizeHaveLimits) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    EXPECT_TRUE(parseXml(nested(maxXmlDepth)));
    // The limit itself is still allowed and one level more is not.
    EXPECT_FALSE(parseXml(nested(maxXmlDepth + 1)));
    // Far beyond the limit, the parser must give up early and not recurse to the full depth, which
    // could exhaust the stack.
    EXPECT_FALSE(parseXml(nested(200'000)));

    std::string huge(100u << 20, ' ');
    // A complete element followed by about 100 MiB of blanks, so size alone is the reason to
    // refuse it.
    huge.replace(0, 4, "<a/>");
    EXPECT_FALSE(parseXml(huge));
    std::string big = "<a>" + std::string(maxXmlSize, 'x') + "</a>";
    EXPECT_FALSE(parseXml(big));
    // The two tags add 7 characters to maxXmlSize; taking out seven of the x's brings the text to
    // exactly the limit, which is accepted.
    big.erase(3, 7);
    EXPECT_TRUE(parseXml(big));
}

}  // namespace
}  // namespace tamboril
