// Every text that the shell's packages can show, in every language: its key is in every catalogue, it
// fits its box at a size that can still be read, and every character has a glyph. The shell's package
// holds the economy's panels, the outreach's and the level selection's too.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/desktop/text_raster.h"
#include "platform/language.h"
#include "tests/common/text_fit.h"

namespace tamboril {
namespace {

using textfit::CodeText;
using textfit::readableSize;

const std::vector<std::string> shellPackages{"Shell", "CUI", "DesignPanel", "LevelPackages"};

const std::vector<std::string> promotionHeadings{"promo.newRelease", "promo.recommended", "promo.trending",
                                                 "promo.latest"};

const std::vector<CodeText> codeTexts{
    {"Shell", "Shell", "ltxt.vTxt2", {"title.level"}, {"50"}},
    {"Shell", "ExitPanel", "progress_text", {"exit.message.almost"}, {"70"}},
    {"Shell", "MessagePopup", "txt", {"popup.noConnection"}, {}},
    {"Shell", "NoticeToast", "txt", {"toast.signedIn", "toast.signedOut", "toast.restored"}, {}},
    {"Shell", "UpdateRewardPanel", "rwd_txt", {"popup.updateReward"}, {"10"}},
    // The spend panels: one class, whose heading, message and button the economy's table fills.
    {"Shell",
     "SpendPanel",
     "header.heading",
     {"spend.hint.heading", "spend.sceneHint.heading", "spend.skip.heading", "spend.levelSkip.heading",
      "spend.video.heading", "spend.walkthrough.heading", "spend.glitter.heading"},
     {}},
    {"Shell",
     "SpendPanel",
     "message",
     {"spend.hint.confirm", "spend.sceneHint.confirm", "spend.skip.confirm", "spend.levelSkip.confirm",
      "spend.video.confirm", "spend.video.paid", "spend.walkthrough.confirm", "spend.walkthrough.paid",
      "spend.glitter.confirm", "spend.glitter.paid", "spend.glitter.on", "spend.short", "spend.short.video"},
     {}},
    {"Shell", "SpendPanel", "btnConfirm.label", {"spend.buy", "spend.open", "spend.switchOn", "spend.getCoins"}, {}},
    {"Shell", "NoVideoPanel", "txt78", {"popup.noVideo.body", "novideo.noSolution", "novideo.noWalkthrough"}, {}},
    {"Shell", "NoVideoPanel", "txt79", {"popup.noVideo.later"}, {}},
    // A promotion slot's heading names its category, wherever a slot stands.
    {"Shell", "", "pro_heading.catagory_text", promotionHeadings, {}},
    {"CUI", "", "pro_heading.catagory_text", promotionHeadings, {}},
    {"LevelPackages",
     "GamePage",
     "txtInfo1",
     {"load.failed", "load.noServer", "load.damaged", "load.noSpace", "load.broken"},
     {}},
    {"LevelPackages", "BulkDownloadPopup", "p_txt1", {"bulk.pack"}, {"41", "50"}},
    {"LevelPackages", "BulkDownloadPopup", "txtInfo1", {"download.noServer", "bulk.offline"}, {}},
    {"LevelPackages", "LevelDeletePopup", "txt5", {"download.delete.pack"}, {"41", "50"}},
    {"LevelPackages", "NoInternetPopup", "txtInfo1", {"download.noServer", "download.noInternet.body"}, {}},
};

// Texts of the catalogues that the game shows in no box: the share sheet takes the text it hands on as
// it is.
const std::set<std::string> outsideBoxes{"share.message"};

class ShellTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { packages_ = new textfit::Packages(TAMBORIL_BUILT_IN_PACKAGES, shellPackages); }
    static void TearDownTestSuite() {
        delete packages_;
        packages_ = nullptr;
    }
    static textfit::Packages* packages_;
};

textfit::Packages* ShellTexts::packages_ = nullptr;

TEST_F(ShellTexts, EveryPackageOpens) {
    for (const std::string& name : shellPackages) EXPECT_TRUE((*packages_)[name]) << name;
}

TEST_F(ShellTexts, EveryTextThatCodeSetsHasItsField) {
    textfit::expectCodeFieldsExist(*packages_, codeTexts);
}

TEST_F(ShellTexts, EveryTextIsInEveryLanguageAndFitsItsBoxReadably) {
    const textfit::Checked checked = textfit::expectEveryTextFits(*packages_, codeTexts);
    // The walk found the fields at all: a walk that finds nothing checks nothing.
    EXPECT_GT(checked.texts, 1000);
    textfit::expectEveryKeyChecked(*packages_, checked, outsideBoxes);
}

// The check itself: a text too long for its box, one that shrinks below the readable size, and one in
// a script that no font has, each fail it.
TEST(ShellTextsCheck, CatchesOverflowShrinkingAndMissingGlyphs) {
    TextData style;
    style.size = 24;
    const int english = *languageIndex("english");

    const TextImage fits = rasteriseText("Play", style, english, 200, 40, 1, 1);
    EXPECT_TRUE(fits.fits);
    EXPECT_GE(fits.fittedSize, readableSize);
    EXPECT_EQ(fits.missingGlyphs, 0);

    const TextImage shrunk = rasteriseText("Continue the adventure where you left it", style, english, 120, 30, 1, 1);
    EXPECT_LT(shrunk.fittedSize, readableSize);

    const TextImage overflowing =
        rasteriseText("Unbreakablewordthatcannotbeshrunkintoitsbox", style, english, 20, 8, 1, 1);
    EXPECT_FALSE(overflowing.fits);

    // A private-use character: no font of the system draws it.
    const TextImage missing = rasteriseText("\xee\x80\x80", style, english, 200, 40, 1, 1);
    EXPECT_GT(missing.missingGlyphs, 0);
}

}  // namespace
}  // namespace tamboril
