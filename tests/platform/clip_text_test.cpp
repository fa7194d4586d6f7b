/*
 * Checks the texts that fields show and how they follow the stage's language. The menu has a
 * heading looked up by key, a score with a fixed value and a clip with one frame per language.
 * Changing the language updates the first and last of these in clips already placed, and the final
 * test adds a second package to see which one answers a lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Texts : public StageTest {
public:
    void SetUp() override {
        // No German title is given, so asking for it in German exercises the fallback to English.
        assets->texts[{"english", "title"}] = "Tamboril Wood";
        assets->texts[{"french", "title"}] = "Bois de Tamboril";
        assets->texts[{"english", "coins"}] = "{0} coins, {1} keys, {0} again";
        assets->texts[{"english", "only.english"}] = "Only here";
        // A localized clip: one frame a language, each with its own text.
        Art words = clip("words").frames(3).label("english", 1).label("french", 2).label("german", 3);
        // Each word exists on a single frame, so the clip's current frame alone decides which
        // language is painted.
        words = words.with({text("", {0, 0, 100, 20}, "Play").on(1, 1), text("", {0, 0, 100, 20}, "Jouer").on(2, 2),
                            text("", {0, 0, 100, 20}, "Spielen").on(3, 3)});
        define("Menu", clip("menu", {text("heading", {0, 0, 200, 40}, "", "title"),
                                     text("score", {0, 50, 200, 40}, "0"), words}));
        menu = place("Menu");
    }
    // Collects texts in painting order, back to front, and therefore leaves out the words on
    // frames that are not current.
    std::vector<std::string> paintedTexts() {
        std::vector<std::string> result;
        for (const auto& item : stage.drawList()) {
            if (item.kind == DrawItem::Kind::Text) result.push_back(item.text);
        }
        return result;
    }
    Clip menu;
};

TEST_F(Texts, FieldsShowCatalogueTextsValuesOrWhatCodeSets) {
    EXPECT_EQ(paintedTexts(), (std::vector<std::string>{"Tamboril Wood", "0", "Play"}));
    menu["score"].setText("12");
    // The arguments fill the numbered places: {0} becomes 3 both times it appears and {1} becomes
    // 1.
    menu["heading"].setTextKey("coins", {"3", "1"});
    EXPECT_EQ(menu["score"].text(), "12");
    EXPECT_EQ(menu["heading"].text(), "3 coins, 1 keys, 3 again");
    EXPECT_EQ(menu.text(), "3 coins, 1 keys, 3 again");  // a clip's first field
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(Texts, ChangingTheLanguageUpdatesEveryTextAndLocalizedClip) {
    stage.setLanguage("french");
    // The score has a plain value and no key, so it stays the same in every language.
    EXPECT_EQ(paintedTexts(), (std::vector<std::string>{"Bois de Tamboril", "0", "Jouer"}));
    EXPECT_EQ(menu["words"].currentLabel(), "french");
    // New clips start in the stage's language; a missing translation falls back to English.
    Clip other = place("Menu");
    EXPECT_EQ(other["words"].text(), "Jouer");
    other["heading"].setTextKey("only.english");
    EXPECT_EQ(other["heading"].text(), "Only here");
    stage.setLanguage("german");
    EXPECT_EQ(other["words"].text(), "Spielen");
    EXPECT_EQ(stage.translate("title"), "Tamboril Wood");
    EXPECT_EQ(stage.language(), "german");
    // A language without its frame keeps the clip where it is.
    stage.setLanguage("arabic");
    EXPECT_EQ(other["words"].currentLabel(), "german");
    // A text found through the fallback does not count as missing, nor does a language that has no
    // frame.
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(Texts, AMissingTextIsReported) {
    menu["heading"].setTextKey("no.such.key");
    EXPECT_EQ(menu["heading"].text(), "");
    // The field shows an empty text, and the report names the kind of thing sought followed by its
    // key.
    EXPECT_EQ(stage.takeMissing(), std::vector<std::string>{"text no.such.key"});
}

TEST_F(Texts, EarlierPackagesWinTheClassSpace) {
    auto later = std::make_shared<FakeAssets>("later");
    later->artwork_.classes["Menu"] = put(later->artwork_, clip("laterMenu"));
    later->artwork_.classes["Extra"] = put(later->artwork_, clip("extra"));
    later->texts[{"english", "title"}] = "Later";
    later->entries.insert(Assets::soundEntry("click"));
    // The fixture's own package joined the stage when SetUp placed the menu, so this one comes
    // second. It answers only for what the first lacks: Extra and the click sound, but neither
    // Menu nor the title.
    stage.addAssets(later);
    EXPECT_EQ(stage.create("Menu").name(), "menu");
    EXPECT_EQ(stage.create("Extra").name(), "extra");
    EXPECT_EQ(stage.translate("title"), "Tamboril Wood");
    EXPECT_EQ(stage.findSound("click"), later);
    EXPECT_TRUE(stage.hasClass("Extra"));
    // Removing the package takes away the class and the sound that it alone supplied.
    stage.removeAssets(*later);
    EXPECT_FALSE(stage.hasClass("Extra"));
    EXPECT_EQ(stage.findSound("click"), nullptr);
}

}  // namespace
}  // namespace tamboril::testing
