// The news panel, opened from the title's news button: its two game bars, the update notice, the
// new-game bar and the contact row.
#include <gtest/gtest.h>

#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

// Each test gets an install with no package key and no network, so what the panel shows comes from
// saved state, settings and fields the test sets itself.
class NewsPanel : public OutreachTest {
protected:
    // All of this has to be in place before start(), which builds the shell. The saved object is
    // read back from disk and extended, so the coins and flags that Install wrote stay in it.
    NewsPanel() {
        install.settings.set("NEWS_GAMES_PAGE", "https://store.example.org/games/");
        install.settings.set("STORE_PAGE", "https://store.example.org/tamboril");
        Object saved = install.onDisk();
        saved.set("LearderValue", Value(3));
        install.storage.writeObject("tamborilwood.conf", saved);
    }
    Clip panel() const { return install.popup("Newspanel"); }
    // The ASSERT here ends only this helper: a test goes on after a failed opening, and its own
    // checks then fail as well.
    void open() {
        install.tap(install.shell->clip()["newsbtn"]);
        ASSERT_TRUE(panel().shown());
    }
    // Reads the running shell's record, not the file on disk. A key that is missing or holds no
    // int reads as 0, so start() must have run first.
    int position(std::string_view key) const {
        return fromValue<int>(install.shell->record().object().get(key)).value_or(0);
    }

    // Destroyed before the base class removes the folder it lives in.
    Install install{root / "one"};
};

TEST_F(NewsPanel, TheFirstOpeningShowsTheFirstGamesAndTheContactRow) {
    install.start();
    EXPECT_FALSE(panel().visible());
    open();
    EXPECT_EQ(panel().currentFrame(), 1);
    EXPECT_EQ(panel()["gamebar1.m1"].currentFrame(), 1);
    EXPECT_EQ(panel()["gamebar2.m1"].currentFrame(), 1);
    EXPECT_EQ(panel()["gamebar1.gname"].text(), "Lantern Cove");
    EXPECT_FALSE(panel()["newupdate"].visible());
    EXPECT_FALSE(panel()["gamebar"].visible());
    EXPECT_TRUE(panel()["reach"].shown());
    install.tap(panel()["close_btn"]);
    EXPECT_FALSE(panel().visible());
}

TEST_F(NewsPanel, GameBarOneWalksItsEightGamesOnceAndThenShowsTheDimmedNotice) {
    install.start();
    open();
    // The position starts at game 1 and moves on with each tap: the seventh tap brings it to 8,
    // where it stays. Taps 8, 9 and 10 therefore open the eighth game, and each still logs its
    // event.
    for (int tap = 1; tap <= 10; ++tap) {
        install.tap(panel()["gamebar1.N1"]);
        ASSERT_TRUE(panel().shown());
    }
    ASSERT_EQ(install.device.opened.size(), 10U);
    EXPECT_EQ(install.device.opened[0], "https://store.example.org/games/lantern-cove");
    EXPECT_EQ(install.device.opened[7], "https://store.example.org/games/frost-manor");
    EXPECT_EQ(install.device.opened[9], "https://store.example.org/games/frost-manor");
    EXPECT_EQ(install.eventsNamed("MOREGAME_NEWS"), 10);
    EXPECT_EQ(position("fpromonews1"), 8);
    Clip notice = panel()["newupdate"];
    EXPECT_TRUE(notice.shown());
    EXPECT_FLOAT_EQ(notice["updatemc"].alpha(), 0.3f);
    // Emptied so that the check below sees only what the dimmed notice opens.
    install.device.opened.clear();
    install.tap(notice["updatemc"]);
    EXPECT_TRUE(install.device.opened.empty());
}

TEST_F(NewsPanel, AfterTheFifthGameOfBarTwoThePanelOpensOnItsSecondLayout) {
    install.start();
    open();
    // Four taps take the position from 1 to 5, and the layout changes at once, while the panel is
    // still open.
    for (int tap = 1; tap <= 4; ++tap) install.tap(panel()["gamebar2.N1"]);
    EXPECT_EQ(position("fpromonews2"), 5);
    EXPECT_EQ(panel().currentFrame(), 2);
    install.tap(panel()["close_btn"]);
    open();
    EXPECT_EQ(panel().currentFrame(), 2);
    EXPECT_EQ(panel()["gamebar2.gname"].text(), "Orchid Vault");
}

TEST_F(NewsPanel, PositionsBeyondTheTablesStandAtTheirLastGames) {
    Object saved = install.onDisk();
    // Out of range on either side: 40 is held to bar one's last game, 8, and -3 to bar two's
    // first, 1.
    saved.set("fpromonews1", Value(40));
    saved.set("fpromonews2", Value(-3));
    install.storage.writeObject("tamborilwood.conf", saved);
    install.start();
    open();
    EXPECT_EQ(panel()["gamebar1.m1"].currentFrame(), 8);
    EXPECT_EQ(panel()["gamebar2.m1"].currentFrame(), 1);
}

TEST_F(NewsPanel, AnAnnouncedUpdateOpensTheStorePage) {
    install.start();
    // One above the running version, whatever that is, and set before the panel opens.
    install.shell->settingsPanel.version1 = install.shell->settingsPanel.CurrentVer + 1;
    open();
    Clip notice = panel()["newupdate"];
    ASSERT_TRUE(notice.shown());
    EXPECT_EQ(notice["updtxt"].currentFrame(), 2);
    install.tap(notice["updatemc"]);
    ASSERT_EQ(install.device.opened.size(), 1U);
    EXPECT_EQ(install.device.opened[0], "https://store.example.org/tamboril");
}

TEST_F(NewsPanel, AnOfferedNewGameTakesThePlaceOfTheContactRow) {
    install.start();
    Outreach& outreach = install.shell->outreach;
    // With no network to deliver an offer, its fields are filled by hand.
    outreach.newgameswf = true;
    outreach.newgameavailable = "YES";
    outreach.newGamelaunchLink = "https://store.example.org/lantern-cove";
    outreach.iconmc = install.stage.create("NewGameHolder");
    // Each tap on the bar closes the panel, so every round opens it afresh and must find the same
    // icon clip placed in it again.
    for (const char* flag : {"Game7", "SGame2", "NewGameSeen"}) {
        outreach.newvar = flag;
        open();
        EXPECT_TRUE(panel()["gamebar"].shown());
        EXPECT_FALSE(panel()["reach"].visible());
        EXPECT_TRUE(panel()["gamebar.ic"].contains(outreach.iconmc));
        install.tap(panel()["gamebar.N1"]);
        EXPECT_FALSE(panel().visible());
    }
    EXPECT_EQ(install.device.opened.size(), 3U);
    // A remote name never completes a level.
    CompletionMap completion = install.shell->keys().levels.completion();
    // The first two flags opened their link like the third, yet only the third may be recorded in
    // the completion map.
    EXPECT_FALSE(completion.data().has("Game7"));
    EXPECT_FALSE(completion.data().has("SGame2"));
    EXPECT_TRUE(completion.flag("NewGameSeen"));
}

}  // namespace
}  // namespace tamboril
