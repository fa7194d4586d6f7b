#include "shell/record/save_files.h"

#include "platform/json.h"

namespace tamboril {

std::optional<int> SaveFiles::bracketOf(int level) {
    if (level < 1 || level > levelCount) return std::nullopt;
    return (level - 1) / 10;
}

void SaveFiles::readAtStartUp() {
    record_.reset();
    games_.clear();
    pastStartUp_ = false;
    unreadable_.clear();

    Storage::ObjectFile file = storage_.readObject(recordFile);
    switch (file.state) {
        case Storage::ObjectFile::State::Read:
            record_.replace(file.object);
            break;
        case Storage::ObjectFile::State::Missing:
            break;
        case Storage::ObjectFile::State::Empty:
        case Storage::ObjectFile::State::Unreadable:
            unreadable_.insert(std::string(recordFile));
            clearWay(recordFile);
            break;
    }
    // A record without its coin count restores nothing this time; written back with one, it restores
    // everything next time.
    if (record_.valid()) restore();

    // The bracket files alone decide each level's progress: the record's copies give way.
    for (int group = 0; group < LevelProgressKeys::bracketCount; ++group) {
        std::string_view name = bracketFiles[static_cast<std::size_t>(group)];
        Storage::ObjectFile bracket = storage_.readObject(name);
        keys_.progress.bracket(group).setUnsaved(bracket.object);
        switch (bracket.state) {
            case Storage::ObjectFile::State::Read:
            case Storage::ObjectFile::State::Empty:
                break;
            case Storage::ObjectFile::State::Unreadable:
                unreadable_.insert(std::string(name));
                if (clearWay(name)) storage_.write(name, "");
                break;
            case Storage::ObjectFile::State::Missing:
                storage_.write(name, "");
                break;
        }
    }
    mainStorage();
}

void SaveFiles::restore() {
    record_.restoreFields();
    // As the wallet's refresh does: its balances go back into the record.
    keys_.wallet.TotalHintCount.set(keys_.wallet.TotalHintCount.get());
    keys_.wallet.TotalKeyCount.set(keys_.wallet.TotalKeyCount.get());
}

void SaveFiles::mainStorage() {
    keys_.shell.totalCoins.set(keys_.shell.totalCoins.get());
    // A failed write leaves the old file whole; the record stays in memory for the next one.
    if (clearWay(recordFile)) storage_.writeObject(recordFile, record_.object());
}

void SaveFiles::storeData1(std::optional<Object> levelRecord) {
    if (!levelRecord) {
        mainStorage();
        return;
    }
    int level = keys_.levels.ssst.get();
    if (std::optional<int> group = bracketOf(level)) {
        std::string name = CompletionMap::levelKey(level);
        games_[level] = *levelRecord;
        keys_.progress.bracket(*group).get().set(name, *levelRecord);
        writeBracket(*group);
    }
    writeGameData();
}

void SaveFiles::writeGameData() {
    int level = keys_.levels.ssst.get();
    std::optional<int> group = bracketOf(level);
    if (!pastStartUp_ || !group) return;
    if (!keys_.levels.RarrWaitingRemove.get().contains(Value(level))) return;
    if (keys_.levels.completion().holdsLevel(level)) return;
    // The bracket itself, so later stores show in every later write of the record.
    Saved<Object>& bracket = keys_.progress.bracket(*group);
    bracket.set(bracket.get());
}

void SaveFiles::writeBracket(int group) {
    std::string_view name = bracketFiles[static_cast<std::size_t>(group)];
    if (clearWay(name)) storage_.writeObject(name, keys_.progress.bracket(group).get());
}

bool SaveFiles::clearWay(std::string_view name) {
    auto found = unreadable_.find(name);
    if (found == unreadable_.end()) return true;
    if (storage_.exists(name) && !storage_.setAside(name)) return false;
    unreadable_.erase(found);
    return true;
}

std::optional<Object> SaveFiles::game(int level) const {
    auto found = games_.find(level);
    if (found == games_.end()) return std::nullopt;
    return found->second;
}

SaveFiles::Adoption SaveFiles::adopt(std::string_view json, bool levelOpen) {
    std::optional<Value> parsed = parseJson(json);
    const Object* copy = parsed ? parsed->as<Object>() : nullptr;
    if (!copy) return Adoption::Unparsable;
    return adopt(*copy, levelOpen);
}

SaveFiles::Adoption SaveFiles::adopt(const Object& copy, bool levelOpen) {
    if (!copy.has(Record::validityKey)) return Adoption::NotARecord;
    int level = keys_.levels.ssst.get();
    bool skipped = keys_.levels.levelComplete.get();

    record_.replace(copy);
    restore();
    // The level that is open stays the current one, so leaving it stores its progress where it belongs.
    if (levelOpen) {
        keys_.levels.ssst.set(level);
        keys_.levels.levelComplete.set(skipped);
    }
    for (int group = 0; group < LevelProgressKeys::bracketCount; ++group) {
        const Saved<Object>& bracket = keys_.progress.bracket(group);
        Value adopted = copy.get(bracket.key());
        if (adopted.as<Object>() && adopted.as<Object>()->isSame(bracket.get())) writeBracket(group);
    }
    mainStorage();
    return Adoption::Adopted;
}

}  // namespace tamboril
