/*
 * Runs the save files against a real temporary directory and compares three views of the same
 * data: the fields in memory, the record object behind them and the bytes on disk. Calling start()
 * plays one launch of the game, and calling it again over the same directory plays a restart, so
 * what passes between two runs has gone through the files. Files are planted before a start with
 * put or putObject and inspected afterwards with bytesOf or readObject. The tests cover start-up,
 * level brackets, damaged files, adopting a copy from elsewhere and failed writes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/json.h"
#include "print_value.h"
#include "shell/record/save_files.h"
#include "tests/common/files.h"
#include "tests/shell/record/game_start.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

class SaveFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer, and
        // root_ may be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "save-files-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Reading happens in the GameStart constructor, so files must be planted before this call. An
    // earlier run that is still alive keeps its own fields and record and does not see what a
    // later one reads.
    std::unique_ptr<GameStart> start() { return std::make_unique<GameStart>(root_.string()); }

    void put(std::string_view name, std::string_view bytes) { writeFile(root_ / name, bytes); }
    std::string bytesOf(std::string_view name) const { return readFile(root_ / name); }
    // Writes through a Storage of its own so that the file has the form a start can read; put
    // writes raw bytes and is meant for damaged or empty files.
    void putObject(std::string_view name, const Object& object) {
        Storage storage(root_.string());
        ASSERT_TRUE(storage.writeObject(name, object));
    }
    // Uses a separate Storage, so faults injected into a run's storage do not affect what the test
    // reads back. The state check does not stop the test, and the object is returned even when it
    // fails.
    Object readObject(std::string_view name) const {
        Storage storage(root_.string());
        Storage::ObjectFile file = storage.readObject(name);
        EXPECT_EQ(file.state, Storage::ObjectFile::State::Read) << name;
        return file.object;
    }

    fs::path root_;
};

// Every field as a record would hold it.
Object fieldsOf(const Record& record) {
    Object fields;
    for (const SavedField* field : record.fields()) fields.set(field->key(), field->value());
    return fields;
}

TEST_F(SaveFilesTest, FirstStartWritesAValidRecordAndEmptyBrackets) {
    auto run = start();
    EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 50.0);
    Object saved = readObject(SaveFiles::recordFile);
    EXPECT_EQ(saved.get("tcoin"), Value(50));
    for (std::string_view bracket : SaveFiles::bracketFiles) {
        // This must be an ASSERT, because file_size throws on a missing file.
        ASSERT_TRUE(fs::exists(root_ / bracket)) << bracket;
        EXPECT_EQ(fs::file_size(root_ / bracket), 0u);
    }
    // A second start finds nothing to set aside, and runs on the same defaults.
    auto second = start();
    EXPECT_EQ(Value(fieldsOf(second->record)), Value(fieldsOf(run->record)));
    // Six files are the record and its five brackets; a file set aside by the second start would
    // make seven.
    EXPECT_EQ(run->storage.list().size(), 6u);
}

TEST_F(SaveFilesTest, UnreadableRecordIsSetAsideAndTheGameStartsWithDefaults) {
    Object good;
    good.set("tcoin", 50);
    good.set("TotalHintCount", 340.0);
    putObject(SaveFiles::recordFile, good);
    const std::string whole = bytesOf(SaveFiles::recordFile);
    std::string garbled = whole;
    // Flipping one bit keeps the file's length, so this damage shows only in the content, unlike
    // the cut case.
    garbled[garbled.size() - 4] ^= 0x20;

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The "not ours" bytes are valid JSON, yet they count as unreadable because they lack the form
    // that Storage writes. The binary case passes its length of 4 explicitly, since a string built
    // from the bare literal would end at the leading zero byte and repeat the empty case.
    const Case cases[] = {
        {"empty", ""},
        {"cut", whole.substr(0, whole.size() / 2)},
        {"garbled", garbled},
        {"not ours", "{\"tcoin\": 50}"},
        {"binary", std::string("\x00\xff\x13\x37", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file set aside by the previous case; the name checked below ends in 1 and so
        // depends on an empty directory.
        fs::remove_all(root_);
        fs::create_directories(root_);
        put(SaveFiles::recordFile, c.bytes);

        auto run = start();
        EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 50.0);
        // The damaged bytes are kept exactly, and a good record takes their place during the same
        // start.
        EXPECT_EQ(bytesOf("tamborilwood.conf.unreadable-1"), c.bytes);
        EXPECT_EQ(readObject(SaveFiles::recordFile).get("tcoin"), Value(50));
    }
}

TEST_F(SaveFilesTest, AWronglyTypedKeyIsSkippedAndTheRestRestored) {
    Object saved;
    saved.set("tcoin", 50);
    saved.set("TotalHintCount", 340.0);
    // These values fail in different ways: text where a number belongs, a language that is not
    // accepted, and further down a number for PlayingLevel. Each such field keeps its default
    // while its neighbours are restored.
    saved.set("TotalKeyCount", "three");
    saved.set("Language", "martian");
    saved.set("str3", 14);
    saved.set("LangPanelSaw", true);
    saved.set("PlayingLevel", 7);
    putObject(SaveFiles::recordFile, saved);

    auto run = start();
    EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 340.0);
    EXPECT_EQ(run->keys.wallet.TotalKeyCount.get(), 0.0);
    EXPECT_EQ(run->keys.shell.Language.get(), "english");
    EXPECT_EQ(run->keys.shell.str3.get(), 14);
    EXPECT_TRUE(run->keys.shell.LangPanelSaw.get());
    EXPECT_TRUE(run->keys.levels.PlayingLevel.get().empty());
    // The file could be read, so it stays; the coins written back are the real ones.
    EXPECT_FALSE(fs::exists(root_ / "tamborilwood.conf.unreadable-1"));
    EXPECT_EQ(readObject(SaveFiles::recordFile).get("TotalHintCount"), Value(340.0));
}

TEST_F(SaveFilesTest, ARecordWithoutCoinCountRestoresOnlyAtTheNextStart) {
    Object saved;
    saved.set("TotalHintCount", 340.0);
    saved.set("somethingElse", "kept");
    putObject(SaveFiles::recordFile, saved);

    auto first = start();
    // The field and the record disagree during this run: the field shows its default 50 while the
    // record still holds 340. Start-up adds the missing tcoin, which is what lets the next start
    // restore 340.
    EXPECT_EQ(first->keys.wallet.TotalHintCount.get(), 50.0);
    Object written = readObject(SaveFiles::recordFile);
    EXPECT_EQ(written.get("tcoin"), Value(50));
    EXPECT_EQ(written.get("TotalHintCount"), Value(340.0));

    auto second = start();
    EXPECT_EQ(second->keys.wallet.TotalHintCount.get(), 340.0);
    // A key that no field claims must survive being read and written back.
    EXPECT_EQ(readObject(SaveFiles::recordFile).get("somethingElse"), Value("kept"));
}

TEST_F(SaveFilesTest, SaveRestoreAndASecondStartGiveTheSameFields) {
    {
        // The inner scope ends this run before the next one starts, so the values can reach it
        // only through the files.
        auto run = start();
        SavedKeys& keys = run->keys;
        keys.shell.Language.set("japanese");
        keys.shell.str3.set(14);
        keys.shell.SessionNumber.set(3);
        keys.wallet.TotalHintCount.set(72.0);
        keys.levels.ssst.set(23);
        keys.levels.LearderValue.set(2);
        keys.levels.LevelOpenedArr.set(List{1, 2, 23});
        keys.levels.fpromo1.set(9);
        keys.paidOnce.ZSarrShownHint.set(List{"231", "2314"});
        keys.downloads.L[23].set(4);
        keys.newGame.lastVer.set(1.5);
        // The completion marks are flags inside one object, so the map is edited first and its
        // data then set on the field, which puts it into the record.
        CompletionMap done = keys.levels.completion();
        done.markCompleted(1);
        done.markRewardTaken(1);
        keys.levels.completed.set(done.data());
        // Setting a field changes only the memory of this run; this call is what writes it out.
        run->files.storeData1();
    }
    auto second = start();
    // The second start also writes files, so comparing a third with it shows that reading and
    // rewriting does not drift.
    auto third = start();
    Object restored = fieldsOf(second->record);
    EXPECT_EQ(restored.get("Language"), Value("japanese"));
    EXPECT_EQ(restored.get("ssst"), Value(23));
    EXPECT_EQ(restored.get("L23"), Value(4));
    EXPECT_EQ(restored.get("ZSarrShownHint"), Value(List{"231", "2314"}));
    EXPECT_TRUE(second->keys.levels.completion().rewardTaken(1));
    EXPECT_EQ(second->keys.shell.SessionNumber.get(), 3u);
    EXPECT_EQ(Value(fieldsOf(third->record)), Value(restored));
    // After a restore, the fields share the record's lists.
    EXPECT_TRUE(
        second->keys.levels.LevelOpenedArr.get().isSame(second->record.object().get("LevelOpenedArr").toList()));
}

TEST_F(SaveFilesTest, ALevelRecordGoesToTheBracketOfItsTenLevels) {
    auto run = start();
    Object twelve;
    twelve.set("timeCount", 40);
    Object fifteen;
    fifteen.set("inventory", List{"key"});
    // Kept to show later that saving levels 12 and 15 leaves the bracket of levels 1 to 10
    // untouched, byte for byte.
    const std::string firstBefore = bytesOf("File1to10.conf");

    // The current level in ssst picks both the file and the key: 12 goes to File11to20.conf under
    // Game12. It must be set before storeData1, which receives only the level's object.
    run->keys.levels.ssst.set(12);
    run->files.storeData1(twelve);
    run->keys.levels.ssst.set(15);
    run->files.storeData1(fifteen);

    Object bracket = readObject("File11to20.conf");
    EXPECT_EQ(bracket.entries().size(), 2u);
    EXPECT_EQ(bracket.get("Game12"), Value(twelve));
    EXPECT_EQ(bracket.get("Game15"), Value(fifteen));
    EXPECT_EQ(bytesOf("File1to10.conf"), firstBefore);
    EXPECT_EQ(fs::file_size(root_ / "File41to50.conf"), 0u);
    ASSERT_TRUE(run->files.game(15));
    // The run keeps the very object it was given, not a copy, so later changes to fifteen would
    // show in it too.
    EXPECT_TRUE(run->files.game(15)->isSame(fifteen));
    EXPECT_FALSE(run->files.game(16));

    // Levels 10 and 11 lie on either side of a bracket's edge.
    run->keys.levels.ssst.set(10);
    run->files.storeData1(twelve);
    // Level 10 closes the first bracket; a plain 10 / 10 = 1 would put it in the second one.
    EXPECT_TRUE(readObject("File1to10.conf").has("Game10"));
    EXPECT_FALSE(readObject("File11to20.conf").has("Game10"));

    // The next start takes the levels' progress from the brackets.
    auto next = start();
    EXPECT_EQ(next->keys.progress.Object11to20.get().get("Game15"), Value(fifteen));
}

// Three conditions are tried for copying a bracket into the record: the title has been reached,
// the level is listed in RarrWaitingRemove, and it is not marked completed. The bracket's own file
// does not depend on them.
TEST_F(SaveFilesTest, TheBracketJoinsTheRecordOnlyForALoadedUnfinishedLevelAfterTheTitle) {
    auto run = start();
    Object record;
    record.set("step", 3);
    run->keys.levels.ssst.set(34);
    // Listing 34 here is what counts as having loaded the level.
    run->keys.levels.RarrWaitingRemove.set(List{34});

    // Still starting up.
    run->files.storeData1(record);
    EXPECT_FALSE(run->record.object().has("Object31to40"));

    run->files.reachedTitle();
    run->files.storeData1(record);
    Value copy = run->record.object().get("Object31to40");
    ASSERT_TRUE(copy.as<Object>());
    // The record holds the field's own object, so later progress in this bracket shows in the
    // record without another copy step.
    EXPECT_TRUE(copy.as<Object>()->isSame(run->keys.progress.Object31to40.get()));
    run->files.mainStorage();
    EXPECT_EQ(readObject(SaveFiles::recordFile).get("Object31to40").toObject().get("Game34"), Value(record));

    // A completed level, or one never loaded, leaves the record's copy alone.
    run->keys.levels.completion().markCompleted(35);
    run->keys.levels.ssst.set(35);
    // Level 35 meets the other two conditions, so only its completion mark sets it apart. The push
    // goes straight into the field's list.
    run->keys.levels.RarrWaitingRemove.get().push(35);
    run->files.storeData1(Object{});
    // Level 44 is not in the list, so Object41to50 stays out of the record while File41to50.conf
    // still receives Game44.
    run->keys.levels.ssst.set(44);
    run->files.storeData1(Object{});
    EXPECT_FALSE(run->record.object().has("Object41to50"));
    EXPECT_TRUE(readObject("File41to50.conf").has("Game44"));
}

TEST_F(SaveFilesTest, BracketFilesBeatTheRecordsCopies) {
    Object fromFile;
    fromFile.set("Game3", Object{});
    putObject("File1to10.conf", fromFile);
    // The stale object stands in the record for two brackets: one whose file exists with other
    // content, and one whose file is missing. Neither copy may win, so Game7 must not appear in
    // either field.
    Object stale;
    stale.set("Game7", Object{});
    Object saved;
    saved.set("tcoin", 50);
    saved.set("Object1to10", stale);
    saved.set("Object11to20", stale);
    putObject(SaveFiles::recordFile, saved);

    auto run = start();
    EXPECT_EQ(run->keys.progress.Object1to10.get(), Value(fromFile));
    // A file that is missing leaves its levels with no progress, and is made anew, empty.
    EXPECT_TRUE(run->keys.progress.Object11to20.get().empty());
    EXPECT_EQ(fs::file_size(root_ / "File11to20.conf"), 0u);
}

TEST_F(SaveFilesTest, AnUnreadableBracketIsSetAsideAndAnEmptyOneIsNormal) {
    // Content that breaks off is damage and is set aside, whereas zero bytes are what a bracket
    // without progress looks like.
    put("File21to30.conf", "tamboril-object 1 99 00000000\n{\"Ga");
    put("File31to40.conf", "");
    auto run = start();
    EXPECT_TRUE(run->keys.progress.Object21to30.get().empty());
    EXPECT_EQ(bytesOf("File21to30.conf.unreadable-1"), "tamboril-object 1 99 00000000\n{\"Ga");
    EXPECT_EQ(fs::file_size(root_ / "File21to30.conf"), 0u);
    EXPECT_FALSE(fs::exists(root_ / "File31to40.conf.unreadable-1"));
}

// A record as another device would have written it.
Object cloudCopy() {
    // Level 22 belongs to the bracket 21 to 30, so its object is nested there under Game22. The
    // leaderboard value is text on purpose, as restoring turns "5" into the number 5.
    Object bracket;
    Object level;
    level.set("scene", 4);
    bracket.set("Game22", level);
    Object copy;
    copy.set("tcoin", 50);
    copy.set("TotalHintCount", 900.0);
    copy.set("ssst", 22);
    copy.set("LearderValue", "5");
    copy.set("Object21to30", bracket);
    return copy;
}

TEST_F(SaveFilesTest, AdoptingACopyRestoresItAndWritesItsBrackets) {
    auto run = start();
    // Neither of these two keys is in the copy. Adopting clears the first and leaves the second,
    // so a missing key does not mean the same for every field.
    run->keys.spendPanels.dontshow_skipvar.set(true);
    run->keys.shell.LangPanelSaw.set(true);
    EXPECT_EQ(run->files.adopt(toJson(cloudCopy()), false), SaveFiles::Adoption::Adopted);

    EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 900.0);
    EXPECT_EQ(run->keys.levels.ssst.get(), 22);
    EXPECT_EQ(run->keys.levels.LearderValue.get(), 5);
    EXPECT_FALSE(run->keys.spendPanels.dontshow_skipvar.get());
    EXPECT_TRUE(run->keys.shell.LangPanelSaw.get());
    EXPECT_EQ(readObject(SaveFiles::recordFile).get("TotalHintCount"), Value(900.0));
    // The bracket must reach its own file, because a start takes progress from the bracket files
    // and ignores the record's copies.
    EXPECT_EQ(readObject("File21to30.conf"), Value(cloudCopy().get("Object21to30")));

    // And it survives a restart.
    auto next = start();
    EXPECT_EQ(next->keys.wallet.TotalHintCount.get(), 900.0);
    EXPECT_TRUE(next->keys.progress.Object21to30.get().has("Game22"));
}

TEST_F(SaveFilesTest, ACopyWithoutCoinCountOrThatCannotBeReadIsNeverAdopted) {
    auto run = start();
    run->keys.wallet.TotalHintCount.set(120.0);
    // Puts 120 on disk first, so that the byte comparison below would notice a refused copy being
    // written.
    run->files.mainStorage();
    const std::string before = bytesOf(SaveFiles::recordFile);

    Object noCoins = cloudCopy();
    noCoins.erase("tcoin");
    // Both forms of adopt are tried, with an object and with JSON text. Text that parses to
    // something other than an object, such as [50], counts as Unparsable, while an object without
    // tcoin is NotARecord.
    EXPECT_EQ(run->files.adopt(noCoins, false), SaveFiles::Adoption::NotARecord);
    EXPECT_EQ(run->files.adopt(toJson(noCoins), false), SaveFiles::Adoption::NotARecord);
    EXPECT_EQ(run->files.adopt("{\"tcoin\": 5", false), SaveFiles::Adoption::Unparsable);
    EXPECT_EQ(run->files.adopt("[50]", false), SaveFiles::Adoption::Unparsable);

    EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 120.0);
    // A refusal must come before anything changes: fields, record, record file and bracket files
    // are all as they were.
    EXPECT_EQ(run->record.object().get("TotalHintCount"), Value(120.0));
    EXPECT_FALSE(run->record.object().has("Object21to30"));
    EXPECT_EQ(bytesOf(SaveFiles::recordFile), before);
    EXPECT_EQ(fs::file_size(root_ / "File21to30.conf"), 0u);
}

TEST_F(SaveFilesTest, AdoptingWithALevelOpenKeepsThatLevelCurrent) {
    auto run = start();
    run->keys.levels.ssst.set(3);
    run->keys.levels.levelComplete.set(false);
    Object copy = cloudCopy();
    copy.set("levelComplete", true);
    // The second argument says that a level is open. The copy brings ssst 22 and levelComplete
    // true, but the running values 3 and false stay, while the coins still change to 900.
    ASSERT_EQ(run->files.adopt(copy, true), SaveFiles::Adoption::Adopted);
    EXPECT_EQ(run->keys.levels.ssst.get(), 3);
    EXPECT_FALSE(run->keys.levels.levelComplete.get());
    // The record must hold 3 as well, or the next write would save the copy's level 22.
    EXPECT_EQ(run->record.object().get("ssst"), Value(3));
    EXPECT_EQ(run->keys.wallet.TotalHintCount.get(), 900.0);
}

TEST_F(SaveFilesTest, WriteErrorsLeaveTheRecordForTheNextWrite) {
    auto run = start();
    bool fail = true;
    // The lambda captures fail by reference, so clearing the flag later ends the faults without
    // installing anything new.
    run->storage.injectFaults([&] { return fail; });
    run->keys.wallet.TotalHintCount.set(61.0);
    run->files.storeData1();
    // The file still holds what the first start wrote, and that record has no TotalHintCount
    // because the field had not been set by then.
    EXPECT_FALSE(readObject(SaveFiles::recordFile).has("TotalHintCount"));
    EXPECT_EQ(run->record.object().get("TotalHintCount"), Value(61.0));
    fail = false;
    // The value is not set again: it stayed in the record after the failed write, so a later store
    // is enough to save it.
    run->files.storeData1();
    EXPECT_EQ(readObject(SaveFiles::recordFile).get("TotalHintCount"), Value(61.0));
}

}  // namespace
}  // namespace tamboril
