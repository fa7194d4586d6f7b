// Every text that the five built-in levels can show, in every language: the rooms' and close-ups'
// texts, the messages, the task cards, the hint pictures, the puzzles' rules and the names of the items,
// each in every catalogue, with a glyph for every character, fitting its box at a readable size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/text_fit.h"

namespace tamboril {
namespace {

using textfit::CodeText;

const std::vector<std::string> levelPackages{"Tamboril_1", "Tamboril_2", "Tamboril_3", "Tamboril_4", "Tamboril_5"};
// A level's fields find texts of the shell and of the common UI too, and the common UI shows the names
// of the level's items.
const std::vector<std::string> aroundLevels{"CUI", "Shell"};

// The common UI's fields that show the name of a tapped or picked-up item: the engine puts
// "<level>.item.<frame>" there, for every item that the level's catalogue names.
std::vector<CodeText> itemNames(const textfit::Packages& packages) {
    std::vector<std::string> keys;
    for (std::size_t level = 1; level <= levelPackages.size(); ++level) {
        const std::string prefix = "level" + std::to_string(level) + ".item.";
        for (const std::string& key : packages.keys(levelPackages[level - 1])) {
            if (key.starts_with(prefix)) keys.push_back(key);
        }
    }
    return {{"CUI", "", "txtObject", keys, {}}, {"CUI", "", "txtObject1", keys, {}}};
}

class LevelTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        packages_ = new textfit::Packages(TAMBORIL_BUILT_IN_PACKAGES, levelPackages, aroundLevels);
    }
    static void TearDownTestSuite() {
        delete packages_;
        packages_ = nullptr;
    }
    static textfit::Packages* packages_;
};

textfit::Packages* LevelTexts::packages_ = nullptr;

TEST_F(LevelTexts, EveryTextThatCodeSetsHasItsField) {
    const std::vector<CodeText> codeTexts = itemNames(*packages_);
    // Every level names its items.
    EXPECT_GE(codeTexts.front().keys.size(), 5 * levelPackages.size());
    textfit::expectCodeFieldsExist(*packages_, codeTexts);
}

TEST_F(LevelTexts, EveryTextIsInEveryLanguageAndFitsItsBoxReadably) {
    const textfit::Checked checked = textfit::expectEveryTextFits(*packages_, itemNames(*packages_));
    // The walk found the fields at all: a walk that finds nothing checks nothing.
    EXPECT_GT(checked.texts, 20000);
    textfit::expectEveryKeyChecked(*packages_, checked, {});
}

}  // namespace
}  // namespace tamboril
