// The shared text check on a package made here: a field that fits, one too small for its text, one
// whose text one catalogue lacks, a field that code fills and a key that no field shows. Each fault
// fails the check, and nothing else does.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/package_file.h"
#include "tests/common/text_fit.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

NodeData textField(std::string name, std::string key, Rect box) {
    NodeData node;
    node.kind = NodeData::Kind::Text;
    node.name = std::move(name);
    node.text.key = std::move(key);
    node.text.size = 24;
    node.box = box;
    return node;
}

// The package "Probe": its class "Probe" holds the fields; every catalogue has every key but the one
// that only English has.
std::string probePackage() {
    Artwork artwork;
    NodeData root;
    root.name = "Probe";
    root.className = "Probe";
    root.children = {1, 2, 3, 4};
    artwork.nodes = {
        root, textField("roomy", "probe.short", {0, 0, 300, 40}), textField("tiny", "probe.long", {0, 0, 60, 16}),
        textField("english", "probe.englishOnly", {0, 0, 300, 40}), textField("filled", "", {0, 0, 300, 40})};
    artwork.classes["Probe"] = 0;

    PackageContents contents;
    contents.name = "Probe";
    contents.entries["artwork"] = encodeArtwork(artwork);
    for (const LanguageInfo& language : languages) {
        std::map<std::string, std::string, std::less<>> texts{
            {"probe.short", "OK"},
            {"probe.long", "A sentence far too long for the little box it is given"},
            {"probe.byCode", "12"},
            {"probe.unshown", "Nobody reads this"},
        };
        if (language.id == "english") texts["probe.englishOnly"] = "Only here";
        contents.entries["text/" + std::string(language.id)] = encodeCatalogue(texts);
    }
    return writePackage(contents);
}

class TextFitCheck : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("text-fit-check-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "Probe", std::ios::binary) << probePackage();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The failures that a check reports, each as its message.
    template <typename Check>
    static std::vector<std::string> failuresOf(Check check) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            check();
        }
        std::vector<std::string> messages;
        messages.reserve(static_cast<std::size_t>(results.size()));
        for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
        return messages;
    }

    static int mentioning(const std::vector<std::string>& failures, const std::string& words) {
        return static_cast<int>(std::count_if(failures.begin(), failures.end(), [&](const std::string& failure) {
            return failure.find(words) != std::string::npos;
        }));
    }

    fs::path folder_;
};

TEST_F(TextFitCheck, EachFaultFailsAndNothingElse) {
    const textfit::Packages packages(folder_.string(), {"Probe"});
    const std::vector<textfit::CodeText> code{{"Probe", "Probe", "filled", {"probe.byCode"}, {}}};
    textfit::Checked checked;
    const auto failures = failuresOf([&] { checked = textfit::expectEveryTextFits(packages, code); });

    const int otherLanguages = static_cast<int>(languages.size()) - 1;
    EXPECT_EQ(mentioning(failures, "\"probe.englishOnly\""), otherLanguages);
    EXPECT_EQ(mentioning(failures, "no text in the catalogue"), otherLanguages);
    // Too long for its box in every language: it overflows, or it shrinks below the readable size.
    EXPECT_GE(mentioning(failures, "\"probe.long\""), static_cast<int>(languages.size()));
    EXPECT_EQ(mentioning(failures, "\"probe.short\""), 0);
    EXPECT_EQ(mentioning(failures, "\"probe.byCode\""), 0);
    EXPECT_EQ(static_cast<int>(failures.size()),
              mentioning(failures, "\"probe.englishOnly\"") + mentioning(failures, "\"probe.long\""));
    EXPECT_TRUE(checked.keys.contains("probe.byCode"));

    // A key that no field shows fails until it is named as shown elsewhere.
    const auto unshown = failuresOf([&] { textfit::expectEveryKeyChecked(packages, checked, {}); });
    ASSERT_EQ(unshown.size(), 1u);
    EXPECT_NE(unshown.front().find("\"probe.unshown\""), std::string::npos);
    EXPECT_TRUE(failuresOf([&] { textfit::expectEveryKeyChecked(packages, checked, {"probe.unshown"}); }).empty());

    // A field that code's table names and the artwork lacks.
    const std::vector<textfit::CodeText> lost{{"Probe", "Probe", "gone", {"probe.byCode"}, {}}};
    EXPECT_EQ(failuresOf([&] { textfit::expectCodeFieldsExist(packages, lost); }).size(), 1u);
    EXPECT_TRUE(failuresOf([&] { textfit::expectCodeFieldsExist(packages, code); }).empty());
}

// A fault reported to its makers is not repeated, and must go on failing.
TEST_F(TextFitCheck, AReportedFaultIsQuietUntilItIsMended) {
    const textfit::Packages packages(folder_.string(), {"Probe"});
    const auto failures = failuresOf([&] {
        textfit::expectEveryTextFits(packages, {},
                                     {"Probe probe.long", "Probe probe.englishOnly", "Probe probe.short"});
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find("Probe probe.short: reported as failing, and passes now"), std::string::npos);
}

}  // namespace
}  // namespace tamboril
