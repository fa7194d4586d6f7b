// Every sound that the game names exists in a package that holds it: the rooms' music, the sounds of
// the levels' steps, drops and cues in their tables, and every name that code plays by a call of its own.
// (Whether each one is silent, clips or is levelled, the renderer's check says: see CMakeLists.txt.)

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level1/code/book.h"
#include "levels/level2/code/book.h"
#include "levels/level3/code/book.h"
#include "levels/level4/code/book.h"
#include "levels/level5/code/book.h"
#include "platform/package.h"
#include "tests/common/files.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<const Assets> openPackage(const std::string& name) {
    PackageResult opened =
        PackageLoader::openWithoutCode(readFile(std::string(TAMBORIL_BUILT_IN_PACKAGES) + "/" + name));
    return opened.package ? opened.package->assets() : nullptr;
}

struct BuiltInLevel {
    int number;
    std::function<engine::LevelBook()> book;
};

const std::vector<BuiltInLevel> levels{
    {1, level1::book}, {2, level2::book}, {3, level3::book}, {4, level4::book}, {5, level5::book},
};

std::string packageOf(int level) {
    return "Tamboril_" + std::to_string(level);
}

class SoundNames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"Shell", "CUI"}) packages_[name] = openPackage(name);
        for (const BuiltInLevel& level : levels)
            packages_[packageOf(level.number)] = openPackage(packageOf(level.number));
    }

    // Whether the game finds the sound while the level is loaded: in the level's package, the common
    // UI's or the shell's.
    static bool found(int level, const std::string& sound) {
        for (const std::string& name : {packageOf(level), std::string("CUI"), std::string("Shell")}) {
            const auto& assets = packages_[name];
            if (assets && assets->has(Assets::soundEntry(sound))) return true;
        }
        return false;
    }

    static std::map<std::string, std::shared_ptr<const Assets>> packages_;
};

std::map<std::string, std::shared_ptr<const Assets>> SoundNames::packages_;

TEST_F(SoundNames, EveryPackageOpens) {
    for (const auto& [name, assets] : packages_) EXPECT_TRUE(assets) << name;
}

// The names in a level's tables: the rooms' music by its whole name, the level sounds of steps, cues and
// drops with the level's suffix.
TEST_F(SoundNames, EverySoundOfTheLevelsTablesExists) {
    for (const BuiltInLevel& level : levels) {
        const engine::LevelBook book = level.book();
        std::set<std::string> named;
        for (const engine::Room& room : book.rooms) {
            if (!room.music.empty()) named.insert(room.music);
        }
        auto levelSound = [&](const std::string& sound) {
            if (!sound.empty()) named.insert(sound + book.soundSuffix);
        };
        for (const auto& [label, steps] : book.views) {
            for (const engine::ViewState& state : steps.states) levelSound(state.sound);
            for (const auto& [cue, sound] : steps.cues) levelSound(sound);
        }
        for (const engine::DropRow& drop : book.drops) levelSound(drop.sound);
        EXPECT_FALSE(named.empty()) << "level " << level.number << " names no sound at all";
        for (const std::string& sound : named) {
            EXPECT_TRUE(found(level.number, sound)) << "level " << level.number << " names the sound " << sound;
        }
    }
}

// The names that code plays by a call of its own: the shell's, the economy's and the outreach's sounds
// anywhere, the engine's level sounds (`playsoundk`, which adds the level's suffix) in every level, and
// a level's in that level.
TEST_F(SoundNames, EverySoundThatCodePlaysByNameExists) {
    const std::regex call(R"re(\b(Playsound|playsoundk|playsound|play|loop)\("([A-Za-z0-9_-]+)")re");
    const fs::path source = TAMBORIL_SOURCE_DIR;
    int calls = 0;
    for (const char* folder : {"shell", "economy", "outreach", "levels"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string relative = fs::relative(entry.path(), source).generic_string();
            const std::string code = readFile(entry.path());
            // The levels whose packages the code plays into: its own, or all of them.
            std::vector<int> numbers;
            const bool ofOneLevel = relative.starts_with("levels/level");
            for (const BuiltInLevel& level : levels) {
                if (!ofOneLevel || relative.starts_with("levels/level" + std::to_string(level.number) + "/")) {
                    numbers.push_back(level.number);
                }
            }
            for (auto match = std::sregex_iterator(code.begin(), code.end(), call); match != std::sregex_iterator();
                 ++match) {
                const std::string function = (*match)[1];
                const std::string sound = (*match)[2];
                ++calls;
                for (int number : numbers) {
                    const std::string name =
                        function == "playsoundk" ? sound + levels[number - 1].book().soundSuffix : sound;
                    EXPECT_TRUE(found(number, name)) << relative << ": " << function << "(\"" << sound << "\") plays "
                                                     << name << ", which level " << number << " cannot find";
                }
            }
        }
    }
    // The scan found the calls at all.
    EXPECT_GT(calls, 100);
}

}  // namespace
}  // namespace tamboril
