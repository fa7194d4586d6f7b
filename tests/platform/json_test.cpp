/*
 * Checks the JSON reader and writer against each other and against fixed texts. A record with
 * awkward values is written, read back and compared, then cut short at each byte to see that no
 * fragment is accepted. The rest covers the limits on depth and size, and the two ways of writing:
 * toJson replaces what JSON cannot hold, while toJsonExactly gives nothing instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json.h"

namespace tamboril {
namespace {

Object sampleRecord() {
    Object bracket;
    Object level;
    level.set("timeCount", 95);
    level.set("inventory", List{"key", "", "map"});
    bracket.set("Game3", level);
    Object record;
    record.set("tcoin", 50);
    // A whole number held as a double must come back as a double, so it has to be written as 2.0
    // and not 2.
    record.set("speed", 2.0);
    record.set("ratio", 0.1);
    // The smallest positive double; careless printing or parsing would turn it into zero.
    record.set("tiny", 5e-324);
    record.set("name", "Zoë \"the\" \\ 名前\n");
    record.set("sound", true);
    record.set("nothing", Value());
    record.set("LevelOpenedArr", List{1, 2, 2});
    record.set("Object1to10", bracket);
    // Its magnitude is one more than the largest int64, so a reader that parses the digits first
    // and negates afterwards would overflow.
    record.set("big", std::numeric_limits<std::int64_t>::min());
    return record;
}

TEST(Json, RoundTripKeepsKindsAndValues) {
    Object record = sampleRecord();
    std::string text = toJson(record);
    EXPECT_NE(text.find("\"speed\":2.0"), std::string::npos) << text;
    std::optional<Value> back = parseJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value(record));
    Object read = back->toObject();
    EXPECT_TRUE(read.get("speed").as<double>());
    EXPECT_TRUE(read.get("tcoin").as<std::int64_t>());
    EXPECT_EQ(read.get("ratio").toReal(), 0.1);
    EXPECT_EQ(read.get("tiny").toReal(), 5e-324);
    EXPECT_EQ(toJsonExactly(record), text);
}

TEST(Json, ReadsWhatOthersWrite) {
    auto value = parseJson(R"( {"a": [1, -0.5e1, 1E2, "\u00e9\ud83d\ude00"], "b": {}, "a2": null,
                               "huge": 18446744073709551615} )");
    ASSERT_TRUE(value);
    Object object = value->toObject();
    List a = object.get("a").toList();
    // An exponent or a fraction makes a number a double, so -0.5e1 is -5.0 and 1E2 is 100.0. The
    // surrogate pair d83d de00 joins into one code point, U+1F600, of four UTF-8 bytes.
    EXPECT_EQ(Value(a), Value(List{1, -5.0, 100.0, "\xc3\xa9\xf0\x9f\x98\x80"}));
    EXPECT_TRUE(a.items()[2].as<double>());
    EXPECT_TRUE(object.get("b").toObject().empty());
    EXPECT_TRUE(object.has("a2"));
    // 2^64 - 1 does not fit an int64, so it is read as a double.
    EXPECT_DOUBLE_EQ(object.get("huge").toReal(), 18446744073709551615.0);
    EXPECT_EQ(parseJson("3"), Value(3));
    EXPECT_EQ(parseJson("\"x\""), Value("x"));
}

TEST(Json, MalformedInputGivesNothing) {
    std::string whole = toJson(sampleRecord());
    // The text is one object, so each shorter piece lacks at least the closing brace. Some cuts
    // also fall inside an escape or a UTF-8 character.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_FALSE(parseJson(std::string_view(whole).substr(0, cut))) << "cut at " << cut;
    }
    for (const char* text :
         {"",         " ",       "{",       "}",           "[1,]",     "{\"a\":1,}", "{\"a\" 1}", "{a:1}",
          "[1] [2]",  "01",      "1.",      "NaN",         "Infinity", "'x'",        "\"\\x\"",   "\"\xff\"",
          "\"a\nb\"", "// c\n1", "[1e999]", "\"\\ud800\"", "tru",      "nul"}) {
        EXPECT_FALSE(parseJson(text)) << text;
    }
}

TEST(Json, DepthHasALimitBothWays) {
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_TRUE(parseJson(nested(maxJsonDepth)));
    EXPECT_FALSE(parseJson(nested(maxJsonDepth + 1)));
    // Refused by the depth limit, before nesting like this can exhaust the stack.
    EXPECT_FALSE(parseJson(nested(1'000'000)));
    EXPECT_FALSE(parseJson(std::string(1'000'000, '[')));

    // What is written at the limit reads back; one deeper is cut to null on the way out.
    List outer;
    // Copies of a List share their items, so pushing into inner makes outer deeper. The loop
    // starts at 1 because outer is itself the first level.
    List inner = outer;
    for (int depth = 1; depth < maxJsonDepth; ++depth) {
        List next;
        inner.push(next);
        inner = next;
    }
    EXPECT_EQ(parseJson(toJson(outer)), Value(outer));
    // The list holding 7 is one level too deep, so null takes its place.
    inner.push(List{7});
    auto depth = static_cast<std::size_t>(maxJsonDepth);
    EXPECT_EQ(toJson(outer), std::string(depth, '[') + "null" + std::string(depth, ']'));
    EXPECT_FALSE(toJsonExactly(outer));
}

TEST(Json, WhatJsonCannotHoldIsCutOrRefused) {
    List loop{1};
    // The list now contains itself, and the writer must stop there instead of descending.
    loop.push(loop);
    EXPECT_EQ(toJson(loop), "[1,null]");
    EXPECT_FALSE(toJsonExactly(loop));
    loop.items().clear();  // nothing else frees a loop

    Object object;
    object.set("nan", std::numeric_limits<double>::quiet_NaN());
    object.set("inf", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(toJson(object), R"({"inf":null,"nan":null})");
    EXPECT_FALSE(toJsonExactly(object));

    Value badText = std::string("a\xff");
    EXPECT_TRUE(parseJson(toJson(badText)));
    EXPECT_FALSE(toJsonExactly(badText));
    Object badKey;
    badKey.set("\xc3", 1);
    EXPECT_FALSE(toJsonExactly(badKey));
}

TEST(Json, HugeInputIsRefusedUnread) {
    // A number followed by spaces is valid JSON, so only its size can get it refused.
    std::string huge(100u << 20, ' ');
    huge[0] = '1';
    EXPECT_FALSE(parseJson(huge));
    // Just over the limit, though well formed.
    std::string big = "\"" + std::string(maxJsonSize, 'a') + "\"";
    EXPECT_FALSE(parseJson(big));
    // With its quotes the text was two bytes over the limit; without two letters it has exactly
    // maxJsonSize bytes, which is still allowed.
    big.erase(1, 2);
    EXPECT_TRUE(parseJson(big));
}

}  // namespace
}  // namespace tamboril
