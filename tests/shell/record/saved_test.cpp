/*
 * Tests the saved fields and their record in memory, without files. Building SavedKeys over a
 * Record registers the fields with it, setting a field puts its value into the record's object,
 * and restoreFields carries values the other way and returns the keys it skipped. Much of the
 * checking concerns identity: lists and objects are handles, so a field and the record can hold
 * the same one and see each other's changes. CompletionMap, a view over one such object, is tested
 * last.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/json.h"
#include "print_value.h"

#include "shell/record/keys.h"

namespace tamboril {
namespace {

TEST(SavedKeys, EachKeyIsDeclaredOnce) {
    Record record;
    SavedKeys keys(record);
    std::set<std::string> seen;
    // The insertion reports false for a key already seen, and the message then names the
    // duplicate.
    for (const SavedField* field : record.fields()) EXPECT_TRUE(seen.insert(field->key()).second) << field->key();
    // Adding or removing a saved field changes this count, so it has to be updated along with the
    // keys.
    EXPECT_EQ(seen.size(), 170u);
}

TEST(SavedKeys, AFieldLeavesItsRecordWithItsOwner) {
    Record record;
    {
        WalletKeys wallet(record);
        // The record finds fields by pointer, so the owner must take its fields out when it is
        // destroyed, or the record would be left pointing at dead objects.
        EXPECT_NE(record.find("TotalHintCount"), nullptr);
    }
    EXPECT_EQ(record.find("TotalHintCount"), nullptr);
    EXPECT_TRUE(record.fields().empty());
}

TEST(SavedKeys, StartUpDefaults) {
    Record record;
    SavedKeys keys(record);
    EXPECT_EQ(keys.shell.Language.get(), "english");
    EXPECT_EQ(keys.shell.totalCoins.get(), 50);
    // The key in the record need not match the member's name.
    EXPECT_EQ(keys.shell.totalCoins.key(), "tcoin");
    EXPECT_EQ(keys.wallet.TotalHintCount.get(), 50.0);
    EXPECT_EQ(keys.wallet.TotalEnergyCount.get(), 125.0);
    EXPECT_TRUE(keys.spendPanels.glitter_on.get());
    EXPECT_EQ(keys.remoteConfig.upcoming1.get(), 40);
    EXPECT_EQ(keys.remoteConfig.cate2.get(), "YES");
    EXPECT_EQ(keys.levels.fpromo2.get(), 2u);
    EXPECT_EQ(keys.downloads.L[50].get(), 1);
    const List& progress = keys.levels.PROGRESS_COUNT.get();
    // Entries are indexed by level number, so levels 1 to 50 need 51 entries and entry 0 is an
    // unused empty text. The ASSERT protects the indexing that follows.
    ASSERT_EQ(progress.size(), 51u);
    EXPECT_EQ(progress.items()[0], Value(""));
    EXPECT_EQ(progress.items()[50], Value(0));
    EXPECT_EQ(keys.levels.SpentCount.get().size(), 102u);
    // The fresh record holds only its empty `data`.
    EXPECT_EQ(record.object().entries().size(), 1u);
    EXPECT_TRUE(record.object().get("data").as<Object>());
}

// How each kind of field takes a record value: what it becomes, or nothing where it is skipped.
TEST(SavedKeys, RestoreTakesOnlyValuesOfTheFieldsKindAndRange) {
    struct Case {
        const char* key;
        Value stored;
        Value expected;  // null: skipped, the field keeps its default
    };
    // Conversions are narrow: text is taken for a number only by LearderValue and only if all of
    // it is numeric, and booleans and numbers do not stand in for each other. A whole double such
    // as 4.0 fits an integer field, but 1 << 40 is beyond 32 bits and is skipped. Limits are
    // inclusive: ssst takes 50 and refuses 0 and 51, and str3 takes 25 and refuses 26.
    const Case cases[] = {
        {"LearderValue", 12, 12},
        {"LearderValue", "7", 7},  // stored as text once the leaderboard has it
        {"LearderValue", "7 levels", {}},
        {"LearderValue", true, {}},
        {"LearderValue", 4.0, 4},
        {"LearderValue", std::int64_t{1} << 40, {}},
        {"TotalHintCount", 80, 80.0},
        {"TotalHintCount", 80.5, 80.5},
        {"TotalHintCount", "lots", {}},
        {"SessionNumber", 3, 3},
        {"SessionNumber", -1, {}},
        {"fpromo1", 9, 9},
        {"ssst", 50, 50},
        {"ssst", 0, {}},
        {"ssst", 51, {}},
        {"str3", 25, 25},
        {"str3", 26, {}},
        {"Language", "thailand", "thailand"},
        {"Language", "klingon", {}},
        {"Language", 3, {}},
        {"LangPanelSaw", true, true},
        {"LangPanelSaw", 1, {}},
        {"Langstr", "3", "3"},
        {"Langstr", 3, {}},
        {"LevelOpenedArr", List{1, 2}, List{1, 2}},
        {"LevelOpenedArr", "1,2", {}},
        {"completed", Object{}, Object{}},
        {"completed", List{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + toJson(c.stored));
        // Each case gets a new record and keys, so a value restored by one case cannot pass for
        // the default of another.
        Record record;
        SavedKeys keys(record);
        SavedField* field = record.find(c.key);
        ASSERT_NE(field, nullptr);
        Value before = field->value();
        record.object().set("tcoin", 50);
        record.object().set(c.key, c.stored);
        std::vector<std::string> skipped = record.restoreFields();
        if (c.expected.isNull()) {
            EXPECT_EQ(field->value(), before);
            // Exactly one key is reported although nearly all the others are missing from the
            // record: a missing key is not a skipped one.
            EXPECT_EQ(skipped, std::vector<std::string>{c.key});
            // Kept in the record as it was: nothing is pruned.
            EXPECT_EQ(record.object().get(c.key), c.stored);
        } else {
            EXPECT_EQ(field->value(), c.expected);
            EXPECT_TRUE(skipped.empty());
        }
    }
}

TEST(SavedKeys, OneBadKeyLeavesTheOthersRestored) {
    Record record;
    SavedKeys keys(record);
    record.object().set("tcoin", 50);
    record.object().set("TotalHintCount", 340.0);
    record.object().set("ssst", "twelve");
    record.object().set("TotalKeyCount", 6.0);
    record.object().set("L7", 3);
    // The bad key sits between good ones, so stopping at the first failure would lose
    // TotalKeyCount or L7.
    EXPECT_EQ(record.restoreFields(), std::vector<std::string>{"ssst"});
    EXPECT_EQ(keys.wallet.TotalHintCount.get(), 340.0);
    EXPECT_EQ(keys.wallet.TotalKeyCount.get(), 6.0);
    EXPECT_EQ(keys.downloads.L[7].get(), 3);
    EXPECT_EQ(keys.levels.ssst.get(), 1);
}

TEST(SavedKeys, AMissingKeyKeepsTheFieldButClearsTheDontAskAgainTicks) {
    Record record;
    SavedKeys keys(record);
    keys.spendPanels.dontshow_skipvar.set(true);
    keys.spendPanels.dontshow_hintvar1.set(true);
    keys.spendPanels.dontshow_puzzlevideovar.set(true);
    keys.shell.LangPanelSaw.set(true);
    Object copy;
    copy.set("tcoin", 50);
    // Swaps in an object that lacks the four keys set above, as happens when a copy is adopted.
    record.replace(copy);
    record.restoreFields();
    EXPECT_FALSE(keys.spendPanels.dontshow_skipvar.get());
    EXPECT_FALSE(keys.spendPanels.dontshow_hintvar1.get());
    // This tick is the exception: unlike the two above, it keeps its value when its key is
    // missing.
    EXPECT_TRUE(keys.spendPanels.dontshow_puzzlevideovar.get());
    EXPECT_TRUE(keys.shell.LangPanelSaw.get());
}

TEST(SavedKeys, ListsAndObjectsAreSharedWithTheRecord) {
    Record record;
    SavedKeys keys(record);

    // Set: the record holds the field's own list, so a later push shows in it.
    List opened;
    keys.levels.LevelOpenedArr.set(opened);
    // The push comes after the set and still reaches the record, because opened, the field and the
    // record are handles to one list.
    opened.push(4);
    EXPECT_TRUE(record.object().get("LevelOpenedArr").toList().isSame(keys.levels.LevelOpenedArr.get()));
    EXPECT_EQ(record.object().get("LevelOpenedArr"), Value(List{4}));

    // Except where the record keeps a copy.
    keys.levels.PROGRESS_COUNT.get().items()[3] = 40;
    // Setting this field stores a copy of the list as it is now. The record keeps 40 when the
    // field's entry becomes 60, so a change to this list needs another set before it can be saved.
    keys.levels.PROGRESS_COUNT.set(keys.levels.PROGRESS_COUNT.get());
    keys.levels.PROGRESS_COUNT.get().items()[3] = 60;
    EXPECT_EQ(record.object().get("PROGRESS_COUNT").toList().items()[3], Value(40));

    // Restore: the field takes the record's list and object themselves.
    List paid{"31", "52"};
    Object done;
    record.object().set("tcoin", 50);
    record.object().set("SarrShownHint", paid);
    record.object().set("completed", done);
    record.restoreFields();
    EXPECT_TRUE(keys.paidOnce.SarrShownHint.get().isSame(paid));
    // The mark is made through the field and read through done, which shows that restoring did not
    // copy the object.
    keys.levels.completion().markCompleted(3);
    EXPECT_TRUE(CompletionMap(done).completed(3));
}

TEST(SavedKeys, ResetMakesFreshListsAndRecord) {
    Record record;
    SavedKeys keys(record);
    List before = keys.paidOnce.SSKarrShownHint.get();
    before.push("11");
    keys.paidOnce.SSKarrShownHint.set(before);
    keys.shell.SessionNumber.set(4);
    record.reset();
    EXPECT_TRUE(keys.paidOnce.SSKarrShownHint.get().empty());
    // Reset must give the field a new list instead of emptying the old one, which other holders
    // may still share.
    EXPECT_FALSE(keys.paidOnce.SSKarrShownHint.get().isSame(before));
    EXPECT_EQ(keys.shell.SessionNumber.get(), 0u);
    EXPECT_FALSE(record.object().has("SessionNumber"));
}

TEST(CompletionMap, FlagsPerLevel) {
    CompletionMap map(Object{});
    EXPECT_FALSE(map.completed(4));
    // A level without any flag is not held; marking it completed is enough to change that.
    EXPECT_FALSE(map.holdsLevel(4));
    map.markCompleted(4);
    map.markRewardTaken(4);
    EXPECT_TRUE(map.completed(4));
    EXPECT_TRUE(map.holdsLevel(4));
    EXPECT_TRUE(map.rewardTaken(4));
    EXPECT_FALSE(map.sequenceFinished(4));
    // Keys must match whole: Game4 says nothing about level 14.
    EXPECT_FALSE(map.completed(14));
    map.markSequenceFinished(4);
    map.setFlag("newGame", true);
    EXPECT_EQ(map.data().get("Game4"), Value(true));
    EXPECT_EQ(map.data().get("Rew4"), Value(true));
    EXPECT_EQ(map.data().get("SGame4"), Value(true));
    EXPECT_TRUE(map.flag("newGame"));
    // A copy is the same map.
    CompletionMap copy = map;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
    // Copying the map copies only the handle to its object, so a mark made through either one
    // shows in both.
    copy.markCompleted(9);
    EXPECT_TRUE(map.completed(9));
}

}  // namespace
}  // namespace tamboril
