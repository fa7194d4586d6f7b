#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage.h"
#include "platform/value.h"
#include "shell/record/keys.h"
#include "shell/record/saved.h"

namespace tamboril {

// The saved record and the level progress on disk: "tamborilwood.conf" holds the record whole, and five
// bracket files hold the progress of ten levels each, a level's under "Game<n>". Every write replaces a
// file whole, so a crash leaves the old file or the new one; an error is left for the next write to mend.
class SaveFiles {
public:
    static constexpr std::string_view recordFile = "tamborilwood.conf";
    static constexpr std::array<std::string_view, LevelProgressKeys::bracketCount> bracketFiles{
        "File1to10.conf", "File11to20.conf", "File21to30.conf", "File31to40.conf", "File41to50.conf"};

    SaveFiles(Storage& storage, Record& record, SavedKeys& keys) : storage_(storage), record_(record), keys_(keys) {}

    // Start-up: every field at its default, then what the files hold. A file that cannot be read is set
    // aside first, so nothing overwrites it; a missing or unreadable bracket file is made anew, empty. Ends
    // with the record written whole, so the file always holds a valid record afterwards.
    void readAtStartUp();

    // From the title on, stored level progress also goes into the record's copy of its bracket.
    void reachedTitle() { pastStartUp_ = true; }

    // The record written whole, with the coin count that makes it valid (`MainStorage`).
    void mainStorage();
    // With a level's record: stored in the bracket of the current level `ssst`, whose file is rewritten.
    // Without: the saved record written whole.
    void storeData1(std::optional<Object> levelRecord = std::nullopt);
    // Puts the current level's bracket into the record, unless the level is completed, was never loaded or
    // the title has not been reached. Writes nothing.
    void writeGameData();

    // The record of level n as the shell holds it ("Game<n>"); nothing until one was set or stored.
    std::optional<Object> game(int level) const;
    void setGame(int level, Object levelRecord) { games_[level] = std::move(levelRecord); }

    enum class Adoption { Adopted, Unparsable, NotARecord };
    // Takes a record from elsewhere (the cloud copy) in place of this one. One without a coin count, or
    // that is no object, is refused and changes nothing. The adopted bracket copies are written to their
    // files, and the record is written. With a level open, the current level and its skip flag stay.
    Adoption adopt(std::string_view json, bool levelOpen);
    Adoption adopt(const Object& copy, bool levelOpen);

    // From 0 for levels 1 to 10; nothing for a level outside 1 to 50.
    static std::optional<int> bracketOf(int level);

private:
    // The record's values into the fields, then the wallet's into the record.
    void restore();
    void writeBracket(int group);
    // False while a file that could not be read is still in the way of a write: it is set aside first,
    // and until that succeeds nothing overwrites it.
    bool clearWay(std::string_view name);

    Storage& storage_;
    Record& record_;
    SavedKeys& keys_;
    std::map<int, Object> games_;
    bool pastStartUp_ = false;
    std::set<std::string, std::less<>> unreadable_;
};

}  // namespace tamboril
