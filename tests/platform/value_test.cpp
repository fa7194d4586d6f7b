/*
 * Pins down how Value, List and Object share, copy, compare and convert. Lists and objects are
 * handles to shared content, so plain copies see each other's changes and clone is the way to
 * separate them. Equality goes by content, while isSame asks whether two handles lead to the same
 * list. Conversions to a kind the value does not hold give the caller's fallback instead of
 * failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/value.h"

namespace tamboril {
namespace {

TEST(Value, ListsAndObjectsAreSharedByReference) {
    List levels{1, 2};
    Object record;
    record.set("opened", levels);
    // Pushed after the list was stored: the record must show three items, as it holds the list
    // itself and no snapshot of it.
    levels.push(3);
    EXPECT_EQ(record.get("opened").toList().size(), 3u);
    EXPECT_TRUE(record.get("opened").toList().isSame(levels));

    Object copy = record;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
    copy.set("coins", 5);
    EXPECT_EQ(record.get("coins").toInt(), 5);
}

TEST(Value, CloneIsDeepAndKeepsWhatIsShared) {
    List inner{1};
    Object record;
    record.set("a", inner);
    record.set("b", inner);
    Object copy = record.clone();
    // Compared before inner changes, since equality follows the content at the time of the call.
    EXPECT_EQ(Value(copy), Value(record));
    inner.push(2);
    EXPECT_EQ(copy.get("a").toList().size(), 1u);
    // One list held twice stays one list in the copy.
    EXPECT_TRUE(copy.get("a").toList().isSame(copy.get("b").toList()));
    EXPECT_FALSE(copy.get("a").toList().isSame(inner));
}

TEST(Value, ALoopCanBeClonedAndCompared) {
    List loop{1};
    // The list now contains itself as its second item, so clone and comparison must notice what
    // they have already visited or they would never end.
    loop.push(loop);
    List copy = loop.clone();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_TRUE(copy.items()[1].toList().isSame(copy));
    EXPECT_EQ(Value(copy), Value(loop));
    copy.push(3);
    EXPECT_NE(Value(copy), Value(loop));
    // Nothing frees a loop of references but breaking it.
    loop.items().clear();
    // The clone contains itself too, so it is a second loop to break.
    copy.items().clear();
}

TEST(Value, KindsStayApart) {
    Value whole = 2;
    Value real = 2.0;
    Value text = "2";
    // as gives only the kind actually stored, without conversion, even though a whole and a real
    // number can compare equal.
    EXPECT_TRUE(whole.as<std::int64_t>());
    EXPECT_FALSE(whole.as<double>());
    EXPECT_TRUE(real.as<double>());
    EXPECT_EQ(whole, real);  // by content
    EXPECT_NE(whole, text);
    EXPECT_NE(Value(true), Value(1));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value(), Value());
    EXPECT_NE(Value(2.5), Value(2));
    // Past 2^53 a double cannot hold every whole number, and must not seem to.
    std::int64_t big = (std::int64_t{1} << 53) + 1;
    // 2^53 + 1 becomes 2^53 when cast to double, so comparing both sides as doubles would wrongly
    // find them equal.
    EXPECT_NE(Value(big), Value(static_cast<double>(big)));
    // The largest 64-bit integer is 2^63 - 1 and rounds up to 2^63 as a double. Casting that
    // double back would be out of range, so neither cast alone can settle the comparison.
    EXPECT_NE(Value(std::numeric_limits<std::int64_t>::max()), Value(9223372036854775808.0));
}

TEST(Value, ConversionsClampAndFallBack) {
    struct Case {
        Value value;
        int asInt;
        double asReal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int row = 0;
    for (const Case& c : {
             Case{7, 7, 7.0},
             Case{-2.9, -2, -2.9},
             Case{1e300, std::numeric_limits<int>::max(), 1e300},
             Case{std::int64_t{-1} << 40, std::numeric_limits<int>::min(), -1099511627776.0},
             Case{"7", -1, -1.0},
             Case{true, -1, -1.0},
             Case{nan, -1, nan},
         }) {
        ++row;
        // The fallback is -1. Reals are cut towards zero, so -2.9 gives -2, and numbers out of
        // range stop at the limits of int. Text and booleans give the fallback, even "7", and so
        // does NaN, which has no whole number.
        EXPECT_EQ(c.value.toInt(-1), c.asInt) << "row " << row;
        double real = c.value.toReal(-1);
        // NaN is unequal even to itself, so that row needs its own check.
        EXPECT_TRUE(real == c.asReal || (std::isnan(real) && std::isnan(c.asReal))) << "row " << row;
    }
    EXPECT_TRUE(Value(true).toBool());
    // Asked with both fallbacks, to show that the fallback decides and not the number 1.
    EXPECT_TRUE(Value(1).toBool(true));
    EXPECT_FALSE(Value(1).toBool(false));
    EXPECT_EQ(Value(3).toText("none"), "none");
    EXPECT_TRUE(Value(3).toList().empty());
    // Two failed conversions must not hand out one common empty list, or a push to one would show
    // up in the other.
    EXPECT_FALSE(Value(3).toList().isSame(Value(3).toList()));
}

TEST(Value, ListHelpers) {
    List list{1, 2.0, "2", 2, List{2}};
    EXPECT_TRUE(list.contains(2));
    EXPECT_TRUE(list.contains(List{2}));
    EXPECT_FALSE(list.contains("1"));
    list.remove(2);  // removes 2 and 2.0, not "2"
    EXPECT_EQ(Value(list), Value(List{1, "2", List{2}}));
    EXPECT_EQ(List::of({4, 5}).ints(), (std::vector<int>{4, 5}));
    // Items that are no numbers are left out, and 2.5 is cut to 2.
    EXPECT_EQ((List{1, "x", 2.5}).ints(), (std::vector<int>{1, 2}));
    // Removing by an item of the list itself.
    List same{7, 7, 8};
    // The argument refers into the storage that remove is changing, so the value sought has to
    // outlast the shifting of items. Both sevens must go.
    same.remove(same.items()[0]);
    EXPECT_EQ(Value(same), Value(List{8}));
}

TEST(Value, ObjectHelpers) {
    Object object;
    EXPECT_TRUE(object.empty());
    EXPECT_TRUE(object.get("x").isNull());
    object.set("x", 1);
    // Setting a key again replaces its value, even with another kind.
    object.set("x", "one");
    EXPECT_TRUE(object.has("x"));
    EXPECT_EQ(object.get("x").toText(), "one");
    object.erase("x");
    // Erasing a key that is not there does nothing.
    object.erase("missing");
    EXPECT_FALSE(object.has("x"));
}

}  // namespace
}  // namespace tamboril
