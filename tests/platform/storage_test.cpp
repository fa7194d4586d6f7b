/*
 * Tests Storage on a real temporary directory: what it writes it must read back, and damaged,
 * oversized or badly named files must be refused without harming what is there. Helpers write and
 * list files behind its back to stage damage and find strays. The last test replays a fixed series
 * of writes while making file operations fail, and checks after each write that the file holds its
 * old or its new contents whole.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/storage.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;
using State = Storage::ObjectFile::State;

class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Every entry of a directory, hidden ones too.
    static std::vector<std::string> entries(const fs::path& folder) {
        std::vector<std::string> names;
        // A run whose first write failed may have no folder yet, which counts as no entries.
        // Sorting is needed because directory_iterator gives no fixed order.
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static void put(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path root_;
};

// Covers the cases where a round trip could lose something: 1.0 must stay a double and not become
// 1, "7" must stay text, a null must stay present, and the largest 64-bit integer has more digits
// than a double can hold exactly.
Object sampleRecord() {
    Object level;
    level.set("timeCount", 95);
    level.set("slots", List{"key", "", "map"});
    Object bracket;
    bracket.set("Game3", level);
    Object record;
    record.set("tcoin", 50);
    record.set("volume", 1.0);
    record.set("LearderValue", "7");
    record.set("bgsoundon", false);
    record.set("unset", Value());
    record.set("LevelOpenedArr", List{3, 1, 3});
    record.set("Object1to10", bracket);
    record.set("deviceId", std::numeric_limits<std::int64_t>::max());
    return record;
}

TEST_F(StorageTest, ObjectsReadBackExactly) {
    Storage storage((root_ / "a" / "b").string());  // made at the first write, parents too
    Object record = sampleRecord();
    ASSERT_TRUE(storage.writeObject("tamborilwood.conf", record));
    Storage::ObjectFile file = storage.readObject("tamborilwood.conf");
    ASSERT_EQ(file.state, State::Read);
    EXPECT_EQ(Value(file.object), Value(record));
    EXPECT_TRUE(file.object.get("volume").as<double>());
    EXPECT_TRUE(file.object.get("tcoin").as<std::int64_t>());
    EXPECT_TRUE(file.object.get("LearderValue").as<std::string>());
    EXPECT_TRUE(file.object.get("unset").isNull());
    EXPECT_TRUE(file.object.has("unset"));
    EXPECT_EQ(storage.list(), std::vector<std::string>{"tamborilwood.conf"});
}

TEST_F(StorageTest, TellsMissingEmptyAndUnreadable) {
    Storage storage(root_.string());
    EXPECT_EQ(storage.readObject("File1to10.conf").state, State::Missing);
    ASSERT_TRUE(storage.write("File1to10.conf", ""));
    EXPECT_EQ(storage.readObject("File1to10.conf").state, State::Empty);

    ASSERT_TRUE(storage.writeObject("record", sampleRecord()));
    const std::string whole = *storage.read("record");
    // Cut anywhere.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        put(root_ / "cut", whole.substr(0, cut));
        EXPECT_EQ(storage.readObject("cut").state, State::Unreadable) << "cut at " << cut;
    }
    // One byte changed anywhere, heading and checksum included.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string garbled = whole;
        // Flipping one bit guarantees a different byte: `0`, 0x30, becomes `4`, 0x34.
        garbled[at] = static_cast<char>(garbled[at] ^ 0x04);
        put(root_ / "garbled", garbled);
        EXPECT_EQ(storage.readObject("garbled").state, State::Unreadable) << "byte " << at;
    }
    // Wrongly typed: whole and well formed, but no object file; the fourth is summed right but holds a list.
    for (const std::string& bytes :
         {std::string(R"({"tcoin":50})"), std::string("\x89PNG\r\n\x1a\n", 8), whole + "x",
          std::string("tamboril-object 1 5 088b50bf\n[1,2]"), std::string("tamboril-object 1 5\n[1,2]"),
          "tamboril-object 2" + whole.substr(17)}) {
        // The 5 in the heading is the length of `[1,2]`. The last sample swaps the heading's 1 for
        // a 2: `tamboril-object 1` is 17 characters, so substr(17) keeps what follows it.
        put(root_ / "typed", bytes);
        EXPECT_EQ(storage.readObject("typed").state, State::Unreadable) << bytes;
    }
    fs::create_directory(root_ / "folder");
    EXPECT_EQ(storage.readObject("folder").state, State::Unreadable);
    // A folder of that name makes readObject say Unreadable and not Missing, while read and exists
    // treat it as no file.
    EXPECT_FALSE(storage.read("folder"));
    EXPECT_FALSE(storage.exists("folder"));
    EXPECT_EQ(storage.readObject("record").state, State::Read);
}

TEST_F(StorageTest, HugeFilesAreRefused) {
    Storage storage(root_.string());
    ASSERT_TRUE(storage.write("package", "old"));
    // This is 104,857,600 bytes. A refused write must leave the old package in place and no
    // temporary file beside it, which `entries` would show.
    std::string huge(100u << 20, 'x');
    EXPECT_FALSE(storage.write("package", huge));
    EXPECT_EQ(storage.read("package"), "old");
    EXPECT_EQ(entries(root_), std::vector<std::string>{"package"});

    put(root_ / "package", huge);  // put there from outside
    EXPECT_FALSE(storage.read("package"));
    EXPECT_EQ(storage.readObject("package").state, State::Unreadable);

    Object tooLarge;
    tooLarge.set("text", std::string(Storage::maxFileSize / 2, 'a'));
    EXPECT_FALSE(storage.writeObject("record", tooLarge));
    EXPECT_FALSE(storage.exists("record"));
}

TEST_F(StorageTest, ObjectsJsonCannotKeepAreNotWritten) {
    Storage storage(root_.string());
    ASSERT_TRUE(storage.writeObject("record", sampleRecord()));
    Object bad = sampleRecord();
    // JSON has no infinity, so the write is refused as a whole; the record written before stays,
    // as the last check shows.
    bad.set("speed", std::numeric_limits<double>::infinity());
    EXPECT_FALSE(storage.writeObject("record", bad));
    List loop;
    // Pushing the list into itself makes it endless, so the write has to notice the loop and fail
    // where plain recursion would not end.
    loop.push(loop);
    Object looped;
    looped.set("loop", loop);
    EXPECT_FALSE(storage.writeObject("record", looped));
    loop.items().clear();  // nothing else frees a loop
    EXPECT_EQ(Value(storage.readObject("record").object), Value(sampleRecord()));
}

TEST_F(StorageTest, NamesCannotLeaveTheDirectory) {
    fs::create_directory(root_ / "store");
    Storage storage((root_ / "store").string());
    // A real target: a name joined to the folder unchecked would reach it through `../outside`, or
    // through the absolute path, which replaces the folder when paths are joined.
    put(root_ / "outside", "secret");
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../outside"),
                                    std::string("a/b"), (root_ / "outside").string(), std::string(".hidden"),
                                    std::string("a\0b", 3), std::string(Storage::maxNameSize + 1, 'n')}) {
        EXPECT_FALSE(storage.write(name, "x")) << name;
        EXPECT_FALSE(storage.writeObject(name, Object())) << name;
        EXPECT_FALSE(storage.read(name)) << name;
        EXPECT_FALSE(storage.exists(name)) << name;
        EXPECT_FALSE(storage.remove(name)) << name;
        EXPECT_FALSE(storage.setAside(name)) << name;
        EXPECT_EQ(storage.readObject(name).state, State::Missing) << name;
    }
    EXPECT_EQ(entries(root_ / "store"), std::vector<std::string>{});
    EXPECT_EQ(entries(root_), (std::vector<std::string>{"outside", "store"}));
    EXPECT_TRUE(storage.write(std::string(Storage::maxNameSize, 'n'), "x"));
}

TEST_F(StorageTest, ListRemoveAndSetAside) {
    Storage storage(root_.string());
    EXPECT_TRUE(Storage((root_ / "none").string()).list().empty());
    ASSERT_TRUE(storage.write("b", "2"));
    ASSERT_TRUE(storage.write("a", "1"));
    fs::create_directory(root_ / "folder");
    put(root_ / ".hidden.tmp", "left by a crash");
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"a", "b"}));
    // A real failure, not an injected one: the rename cannot replace a folder.
    EXPECT_FALSE(storage.write("folder", "x"));
    // The failed write left no temporary file of its own and did not touch the older hidden one,
    // which list() passes over along with the folder.
    EXPECT_EQ(entries(root_), (std::vector<std::string>{".hidden.tmp", "a", "b", "folder"}));

    EXPECT_TRUE(storage.remove("b"));
    EXPECT_FALSE(storage.remove("b"));
    EXPECT_FALSE(storage.exists("b"));

    put(root_ / "record", "garbage 1");
    // Renames the file to the lowest free `.unreadable-N`, so `record` is Missing afterwards and a
    // second damaged file gets number 2.
    ASSERT_TRUE(storage.setAside("record"));
    put(root_ / "record", "garbage 2");
    ASSERT_TRUE(storage.setAside("record"));
    EXPECT_FALSE(storage.setAside("record"));  // nothing left to set aside
    EXPECT_EQ(storage.readObject("record").state, State::Missing);
    EXPECT_EQ(storage.read("record.unreadable-1"), "garbage 1");
    EXPECT_EQ(storage.read("record.unreadable-2"), "garbage 2");
    // A gap is filled, and nothing already set aside is overwritten.
    ASSERT_TRUE(storage.remove("record.unreadable-1"));
    put(root_ / "record", "garbage 3");
    ASSERT_TRUE(storage.setAside("record"));
    EXPECT_EQ(storage.read("record.unreadable-1"), "garbage 3");
    EXPECT_EQ(storage.read("record.unreadable-2"), "garbage 2");
}

// Fails file operations of writes, and counts them.
struct Faults {
    int calls = 0;
    int at = 0;           // the call that fails; 0: none
    bool repeat = false;  // and every at-th call after it
    bool operator()() {
        ++calls;
        // With at = 3 the third call fails; with repeat the sixth, the ninth and so on fail too.
        return at > 0 && (repeat ? calls % at == 0 : calls == at);
    }
};

// One step of a run: what a file should hold after it, and how to write it.
struct Step {
    std::string name;
    std::optional<Object> object;  // else raw bytes
    std::string bytes;
};

std::vector<Step> run() {
    Object first = sampleRecord();
    Object second = sampleRecord();
    second.set("tcoin", 51);
    second.set("long", std::string(5000, 'q'));
    std::string package(2'500'000, '\0');  // written in several pieces
    // The cast keeps the low eight bits, so the pattern repeats every 256 bytes: byte 37 is 259 -
    // 256 = 3.
    for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7);
    // The order matters: files are created, then replaced by longer and shorter contents, and one
    // goes from empty raw bytes to an object, so later steps have an old state that a failed write
    // must keep.
    return {
        {"tamborilwood.conf", first, {}},  {"Tamboril_7", {}, package},
        {"tamborilwood.conf", second, {}}, {"Tamboril_7", {}, "small"},
        {"File1to10.conf", {}, ""},        {"File1to10.conf", Object(), {}},
        {"tamborilwood.conf", first, {}},  {"Tamboril_7", {}, package.substr(1000)},
    };
}

TEST_F(StorageTest, AFailedOperationLeavesEachFileWhollyOldOrWhollyNew) {
    const std::vector<Step> steps = run();

    // A run without faults counts the operations.
    Faults counting;
    {
        Storage storage((root_ / "count").string());
        // The hook returns true when an operation should fail. It holds `counting` by reference,
        // which is declared outside the block so that the total outlives the storage.
        storage.injectFaults([&] { return counting(); });
        for (const Step& step : steps) {
            ASSERT_TRUE(step.object ? storage.writeObject(step.name, *step.object)
                                    : storage.write(step.name, step.bytes));
        }
    }
    ASSERT_GT(counting.calls, 8 * 8);

    for (bool repeat : {false, true}) {
        // One past the count is on purpose: no call reaches it, so that run must succeed
        // throughout.
        for (int at = 1; at <= counting.calls + 1; ++at) {
            SCOPED_TRACE(testing::Message() << (repeat ? "every " : "only ") << "call " << at);
            fs::path folder = root_ / ("run-" + std::to_string(repeat) + "-" + std::to_string(at));
            Storage storage(folder.string());  // its directory is made inside the run
            Faults faults{.at = at, .repeat = repeat};
            storage.injectFaults([&] { return faults(); });

            std::map<std::string, std::optional<Object>> objects;  // what each file holds now
            // For a given name one of the two maps holds the contents. Both empty means that the
            // file does not exist yet, which matches the nullopt that read returns.
            std::map<std::string, std::optional<std::string>> raw;
            int failures = 0;
            for (const Step& step : steps) {
                bool written =
                    step.object ? storage.writeObject(step.name, *step.object) : storage.write(step.name, step.bytes);
                failures += written ? 0 : 1;

                Storage::ObjectFile file = storage.readObject(step.name);
                std::optional<std::string> bytes = storage.read(step.name);
                bool isNew = step.object ? file.state == State::Read && Value(file.object) == Value(*step.object)
                                         : bytes == step.bytes;
                // Indexing adds the name to `objects`, so the stray check below knows it even when
                // its write failed. An empty optional there sends the comparison to the raw bytes.
                bool isOld = objects[step.name]
                                 ? file.state == State::Read && Value(file.object) == Value(*objects[step.name])
                                 : bytes == raw[step.name];
                // A write that says it failed may have failed only in syncing the directory after the rename.
                ASSERT_TRUE(written ? isNew : isOld || isNew)
                    << step.name << " after a write that " << (written ? "succeeded" : "failed");
                // The record follows what is on disk, not what the write returned, so a failed
                // write that took effect is the old state for the next step.
                if (isNew) {
                    objects[step.name] = step.object;
                    raw[step.name] = step.object ? std::nullopt : std::optional(step.bytes);
                }
                // No temporary file is left behind.
                for (const std::string& entry : entries(folder)) {
                    EXPECT_TRUE(objects.count(entry)) << "stray " << entry;
                }
            }
            if (at <= counting.calls) {
                // A run with a fault must have at least one write that reports it, so an ignored
                // error would show up here.
                EXPECT_GT(failures, 0);
            } else {
                EXPECT_EQ(failures, 0);
            }
        }
    }
}

}  // namespace
}  // namespace tamboril
