// The title screen and its settings panel on the real packages, driven by taps with a simulated clock
// and a fresh storage directory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

// Drives a real Shell to its title screen and checks what each tap there leads to. A test adjusts
// `saved` and `settings`, then toTitle() writes the record, builds the shell and runs the
// simulated clock until the title appears. From there taps go through the stage, and results are
// read back from the clips, the record on disk, the speaker's counts and the links in
// `device.opened`. The record and those settings that start-up reads must therefore be in place
// before toTitle(). A test that calls toTitle() more than once resets the shell between passes,
// while `saved`, the speaker and the device carry over.
constexpr Milliseconds frame{42};
// Must be the name the shell reads at start, or the values in `saved` would have no effect on it.
constexpr std::string_view recordFile = "tamborilwood.conf";

class TitleTest : public shelltest::ShellTest<> {
protected:
    TitleTest() : ShellTest("title") {
        // These entries take the start-up chain straight to the title: with LangPanelSaw true it
        // passes the language panel by. The gift time is in seconds, the test device's clock in
        // milliseconds: 1'800'000'000'000 / 1000 gives the 1'800'000'000 stored here.
        saved.set("tcoin", Value(50));
        saved.set("SessionNumber", Value(1));
        saved.set("LangPanelSaw", Value(true));
        // The daily reward was claimed at the device's time, so it does not cover the title.
        saved.set("gift_opened_server_Time", Value(1'800'000'000));
        // The store page that the update and share tests expect to see; a test that needs another
        // sets it again before its own toTitle().
        settings.set("STORE_PAGE", "https://store.example.org/tamboril");
    }

    // The record goes to disk before the shell exists, because the shell takes its values from
    // there while starting. The assignment builds the new Shell before it destroys an old one, so
    // a loop has to call shell.reset() first or two shells would share the stage for a moment.
    void toTitle() {
        storage.writeObject(std::string(recordFile), saved);
        shell = std::make_unique<Shell>(platform);
        // Small steps stop the clock close to the moment of arrival; the bound of 3000 steps, 15
        // simulated seconds, ends the loop if the title never comes, and the assertion after it
        // then fails.
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) stage.advance(Milliseconds{5});
        ASSERT_EQ(shell->screen(), "Title");
        stage.advance(frame);
    }
    // Looked up from the stage root at each call, so it finds the present shell's clip after a
    // rebuild.
    Clip title() const { return stage.root()["Shell"]; }
    Clip panel() const { return title()["settingPanels"]; }
    // Reads the file afresh, so an expectation on it proves that the change was saved and not just
    // held in the shell's memory.
    Object record() const { return storage.readObject(std::string(recordFile)).object; }
    // The tap itself runs one frame of 42 ms; the further 500 ms let the panel's slide end, so
    // that it rests at `slideTo` before a test taps anything on it.
    void openSettings() {
        tap(title()["setting_mc1"]);
        stage.advance(Milliseconds{500});
    }

    // Keeps its entries from one toTitle() to the next within a test, so a loop needs to change
    // just the entry it is about.
    Object saved;
    std::unique_ptr<Shell> shell;
};

// The record given here has no StarArray1, so the 51 zeros found on disk must have been written by
// the shell. It has no LearderValue either, which is why the news button stays hidden.
TEST_F(TitleTest, ArrivalShowsTheBalancesAndFillsAFreshStarList) {
    saved.set("TotalHintCount", Value(120));
    saved.set("TotalKeyCount", Value(3));
    saved.set("lastEntryNo", Value(7));
    toTitle();
    EXPECT_EQ(title()["coins_mc.Ttxthint"].text(), "120");
    EXPECT_EQ(title()["keybtn.TtxtKey"].text(), "3");
    EXPECT_EQ(title()["levelbtn.ltxt.vTxt2"].text(), "Level 7");
    EXPECT_FALSE(panel().visible());
    EXPECT_FALSE(title()["newsbtn"].visible());
    // A missing entry, or one that is no list, becomes an empty list, so the size check fails
    // instead of a null result being dereferenced.
    List stars = record().get("StarArray1").as<List>() ? *record().get("StarArray1").as<List>() : List{};
    EXPECT_EQ(stars.size(), 51U);
    EXPECT_EQ(stars.ints(), std::vector<int>(51, 0));
}

TEST_F(TitleTest, TheLevelButtonShowsTheCurrentLevelOutsideOneToFifty) {
    struct Case {
        int lastEntryNo, ssst, shown;
    };
    // Both edges and their neighbours: 1 and 50 are shown as they are, while 0 and 51 fall back to
    // `ssst`, here 4. The last case pairs -3 with 9 to show that the fallback follows `ssst` and
    // is no fixed number.
    for (Case c : {Case{0, 4, 4}, Case{1, 4, 1}, Case{50, 4, 50}, Case{51, 4, 4}, Case{-3, 9, 9}}) {
        EXPECT_EQ(Title::shownLevel(c.lastEntryNo, c.ssst), c.shown) << c.lastEntryNo;
    }
}

// Three is the lowest value that shows the button, so this pins the edge itself.
TEST_F(TitleTest, TheNewsButtonShowsFromThreeCompletedLevels) {
    saved.set("LearderValue", Value(3));
    toTitle();
    EXPECT_TRUE(title()["newsbtn"].shown());
    // No update and no new game known: no marker.
    EXPECT_FALSE(title()["newsbtn.exm"].visible());
}

TEST_F(TitleTest, TheSettingsButtonSlidesThePanelInOnceAndASecondPressOnlyClicks) {
    toTitle();
    tap(title()["setting_mc1"]);
    EXPECT_TRUE(panel().shown());
    // Still under way: the elastic ease carries it past its resting place and back.
    EXPECT_NE(panel().x(), SettingsPanel::slideTo);
    EXPECT_EQ(speaker.started["panelpop"], 1);
    stage.advance(Milliseconds{500});
    EXPECT_FLOAT_EQ(panel().x(), SettingsPanel::slideTo);
    EXPECT_EQ(panel().currentFrame(), 1);
    EXPECT_EQ(panel()["S1"].currentFrame(), 2);

    // Counted from here, so that clicks made on the way to this point do not matter. A tap() would
    // fail its check that nothing covers the button, hence the direct call below. The panel's
    // sound staying at 1 shows that no second slide began.
    const int clicks = speaker.started["arrowsnd"];
    // The panel's scrim covers the settings button, so the second press goes through the shell.
    shell->settingsPanel.onclicksetting();
    stage.advance(frame);
    EXPECT_EQ(speaker.started["arrowsnd"], clicks + 1);
    EXPECT_EQ(speaker.started["panelpop"], 1);
    EXPECT_FLOAT_EQ(panel().x(), SettingsPanel::slideTo);
}

TEST_F(TitleTest, EachTitleButtonClicksOrSoundsItsPanel) {
    // The earn-coins doors open with the panel's sound alone; the leaderboard asks to sign in with it.
    struct Case {
        const char* button;
        int clicks, panelSounds;
    };
    // Without this the news button would be hidden and tap() would refuse it.
    saved.set("LearderValue", Value(3));
    for (const Case& c :
         {Case{"start_mc", 1, 0}, Case{"levelbtn", 1, 0}, Case{"newsbtn", 1, 0}, Case{"coins_mc.mcearn", 0, 1},
          Case{"earnbtn2", 0, 1}, Case{"keybtn.mcearn5", 0, 1}, Case{"inviteshare", 1, 0}, Case{"share_btn", 1, 0},
          Case{"promotion", 1, 0}, Case{"showlead", 1, 1}}) {
        // A new shell for each button, because what one button opens may cover the next.
        toTitle();
        // Drops the sounds of the start-up chain, such as the logo's and the music's. A sound that
        // is never started then reads as 0, since the map creates a missing entry with that value.
        speaker.started.clear();
        tap(title().find(c.button));
        EXPECT_EQ(speaker.started["arrowsnd"], c.clicks) << c.button;
        EXPECT_EQ(speaker.started["panelpop"], c.panelSounds) << c.button;
        shell.reset();
    }
}

TEST_F(TitleTest, MusicOffAtOpeningIsTurnedOnByOnePressAndSaved) {
    saved.set("bgsoundon", Value(false));
    toTitle();
    openSettings();
    EXPECT_EQ(panel()["btnMute"].currentFrame(), 2);
    // The difference from this count is checked, so it does not matter whether start-up had
    // already asked for the music.
    const int music = speaker.started["bgSnd"];
    tap(panel()["btnMute"]);
    EXPECT_EQ(panel()["btnMute"].currentFrame(), 1);
    EXPECT_EQ(record().get("bgsoundon"), Value(true));
    EXPECT_EQ(speaker.started["bgSnd"], music + 1);
    tap(panel()["btnMute"]);
    EXPECT_EQ(record().get("bgsoundon"), Value(false));
}

// Opening the panel with effects off leaves the count at 0, yet the press that turns them on is
// itself heard. That holds only if the setting changes before the click is played; in the other
// order the count would still be 0.
TEST_F(TitleTest, EffectsTurnedOnMakeTheSecondClickHeard) {
    saved.set("effctsound", Value(false));
    toTitle();
    openSettings();
    EXPECT_EQ(panel()["btnMute1"].currentFrame(), 2);
    EXPECT_EQ(speaker.started["arrowsnd"], 0);
    tap(panel()["btnMute1"]);
    EXPECT_EQ(speaker.started["arrowsnd"], 1);
    EXPECT_EQ(record().get("effctsound"), Value(true));
}

TEST_F(TitleTest, TheConsentButtonShowsOnlyOnceTheQuestionWasAnswered) {
    // The two passes differ in this one entry, so the button's showing can depend on nothing else
    // in the record.
    for (bool answered : {false, true}) {
        saved.set("consent_showed", Value(answered));
        toTitle();
        openSettings();
        EXPECT_EQ(panel()["test_btn"].visible(), answered);
        shell.reset();
    }
}

TEST_F(TitleTest, AnUpdateShowsTheMarkersAndItsButtonOpensTheStorePage) {
    toTitle();
    // 1.6 against an installed 1.5 makes an update known, which puts `updtxt` on frame 2 and lets
    // the button open the store page. Equal numbers put it back on frame 1.
    shell->settingsPanel.CurrentVer = 1.5;
    shell->settingsPanel.version1 = 1.6;
    openSettings();
    EXPECT_TRUE(panel()["exm"].shown());
    tap(panel()["S2"]);
    EXPECT_TRUE(panel()["exm"].shown());
    tap(panel()["S3"]);
    EXPECT_EQ(panel()["updatemc.updtxt"].currentFrame(), 2);
    tap(panel()["updatemc"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/tamboril"});

    // With equal versions the button is dimmed and opens nothing.
    shell->settingsPanel.version1 = 1.5;
    // The third page is opened again so that it is drawn from the changed number before its button
    // is examined. The link opened earlier stays in the list, so a size of still 1 means that this
    // last tap opened nothing.
    tap(panel()["S3"]);
    EXPECT_FLOAT_EQ(panel()["updatemc"].alpha(), 0.3F);
    EXPECT_EQ(panel()["updatemc.updtxt"].currentFrame(), 1);
    tap(panel()["updatemc"]);
    EXPECT_EQ(device.opened.size(), 1U);
}

// Two separate states are followed here. The flag named by `newvar` records that the game was seen
// and clears the markers; `get_now` records that the offer was taken and withdraws the bar, giving
// the contact row its place back.
TEST_F(TitleTest, AnAnnouncedNewGameTakesTheThirdPageUntilItsOfferIsTaken) {
    saved.set("LearderValue", Value(3));
    toTitle();
    SettingsPanel& settings = shell->settingsPanel;
    Outreach& outreach = shell->outreach;
    settings.newgameavailable = true;
    settings.newvar = "LanternCoveSeen";
    // Both objects get the same flag name: the tap on the bar sets the flag under it, and the
    // markers are judged by it.
    outreach.newvar = settings.newvar;
    outreach.newgameswf = true;
    outreach.newGamelaunchLink = "https://store.example.org/lantern-cove";
    outreach.iconmc = stage.create("NewGameHolder");
    // The title was already up when the new game was announced above, so its badge has to be
    // brought up to date by hand.
    shell->titleScreen.refreshNewsBadge();
    Clip badge = title()["newsbtn.exm"];
    EXPECT_TRUE(badge.shown());
    openSettings();
    EXPECT_TRUE(panel()["exm"].shown());
    tap(panel()["S3"]);
    Clip bar = panel()["gamebar"];
    ASSERT_TRUE(bar.shown());
    EXPECT_TRUE(bar["ic"].contains(outreach.iconmc));
    EXPECT_FALSE(panel()["reach"].visible());

    // One tap does four things: it opens the game's link, sets the seen flag, hides the badge and
    // hides the bar. The bar's hiding is not lasting, as the return to the third page below shows.
    tap(bar["N1"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/lantern-cove"});
    EXPECT_TRUE(shell->keys().levels.completion().flag("LanternCoveSeen"));
    EXPECT_FALSE(badge.visible());
    EXPECT_FALSE(bar.visible());
    // Seen, it marks nothing more; the bar stays offered until the offer is taken.
    tap(panel()["S1"]);
    EXPECT_FALSE(panel()["exm"].visible());
    tap(panel()["S3"]);
    EXPECT_TRUE(panel()["gamebar"].shown());
    shell->keys().newGame.get_now.set(true);
    tap(panel()["S3"]);
    EXPECT_FALSE(panel()["gamebar"].visible());
    EXPECT_TRUE(panel()["reach"].shown());
}

TEST_F(TitleTest, LinksOpenOnlyWebAndStoreAddresses) {
    struct Case {
        std::string storePage;
        bool opens;
    };
    // The last case contains a web address but does not begin with one, so a check that merely
    // searched the text for an address would let it through. An empty page is the case of a
    // setting left unset.
    for (const Case& c : {Case{"market://details?id=org.example.tamborilwood", true}, Case{"", false},
                          Case{"file:///bin/sh", false}, Case{"xdg-open https://x.example.org", false}}) {
        settings.set("STORE_PAGE", c.storePage);
        toTitle();
        openSettings();
        // The device outlives the shell, so links from the pass before must be cleared for the
        // count to be this pass's own.
        device.opened.clear();
        tap(panel()["rate_mc"]);
        EXPECT_EQ(device.opened.size(), c.opens ? 1U : 0U) << c.storePage;
        shell.reset();
    }
}

TEST_F(TitleTest, TheSupportMailIsPercentEncodedWithItsCopies) {
    settings.set("SUPPORT_MAIL", "help@example.org");
    settings.set("SUPPORT_MAIL_COPIES", "a@example.org,,b@example.org");
    toTitle();
    // The empty entry between the two commas of the copies is dropped. In subject and body the
    // signs that would end or split a field are encoded: & becomes %26, = becomes %3D, ? becomes
    // %3F and the line break %0A. Left as they are, "Hi & bye" would end the subject after "Hi ".
    EXPECT_EQ(shell->settingsPanel.supportMailLink("Hi & bye?", "line 1\nline=2"),
              "mailto:help@example.org?cc=a@example.org,b@example.org&subject=Hi%20%26%20bye%3F"
              "&body=line%201%0Aline%3D2");
    // Changed while the shell is running: the address is read at each call, and without one there
    // is no link at all.
    settings.set("SUPPORT_MAIL", "");
    EXPECT_EQ(shell->settingsPanel.supportMailLink("x", "y"), "");
}

TEST_F(TitleTest, ThePrivacyStripReturnsToItsFirstPage) {
    toTitle();
    openSettings();
    tap(panel()["privacy"]);
    // Two clips bear this name: the one on the settings panel is the button, the one on the title
    // is the popup it opens.
    Clip popup = title()["privacy"];
    ASSERT_TRUE(popup.shown());
    EXPECT_FALSE(popup["prev"].visible());
    tap(popup["nxt"]);
    // Both arrows are hidden while the strip slides, so neither can be pressed in mid-course.
    // After 600 ms the strip rests one page width to the left and the arrow back can be tapped.
    EXPECT_FALSE(popup["nxt"].visible());
    EXPECT_FALSE(popup["prev"].visible());
    stage.advance(Milliseconds{600});
    EXPECT_FLOAT_EQ(popup["mc"].x(), SettingsPanel::privacyPage1 - SettingsPanel::privacyPageWidth);
    tap(popup["prev"]);
    stage.advance(Milliseconds{600});
    EXPECT_FLOAT_EQ(popup["mc"].x(), SettingsPanel::privacyPage1);
    EXPECT_TRUE(popup["nxt"].visible());
    tap(popup["cls"]);
    EXPECT_FALSE(popup.visible());
}

TEST_F(TitleTest, TheLanguageButtonComesBackToTheOpenPanel) {
    toTitle();
    openSettings();
    // Going to the second page and back first makes sure that the panel's return to page 1 also
    // holds after its pages have been turned.
    tap(panel()["S2"]);
    tap(panel()["S1"]);
    tap(panel()["LangBtn"]);
    ASSERT_EQ(shell->screen(), "LangBg");
    stage.advance(frame);
    tap(title()["Lmc.languagepanel_mc1.Titlecontinue"]);
    ASSERT_EQ(shell->screen(), "Title");
    stage.advance(frame);
    EXPECT_TRUE(panel().shown());
    EXPECT_EQ(panel().currentFrame(), 1);
    // The shell's flag must not stay set once the panel is back.
    EXPECT_FALSE(shell->setlangvar);
}

// The text goes out in the player's language, as the friend who receives it most likely reads it too.
TEST_F(TitleTest, ShareHandsTheTextAndStorePageToTheShareSheet) {
    const std::pair<const char*, const char*> languages[] = {{"english", "Download now"},
                                                             {"german", "Jetzt herunterladen"}};
    for (auto [language, text] : languages) {
        SCOPED_TRACE(language);
        // The language is taken from the record at start, so it has to be set before toTitle(),
        // with a new shell for each language.
        saved.set("Language", Value(language));
        toTitle();
        tap(title()["share_btn"]);
        stage.advance(frame);
        // The test device keeps just the latest copied text, so each pass sees its own: the
        // message, one space and the store page.
        EXPECT_EQ(device.clipboard, std::string(text) + " https://store.example.org/tamboril");
        shell.reset();
    }
}

TEST_F(TitleTest, PlayAndLevelsLeadToTheLevelSelection) {
    for (std::string_view button : {"start_mc", "levelbtn"}) {
        toTitle();
        tap(title()[button]);
        // No further time is run: the one frame that tap() adds is enough for the screen to
        // change.
        EXPECT_EQ(shell->screen(), "selectionLevel") << button;
        shell.reset();
    }
}

TEST_F(TitleTest, TheOtherGamesButtonAsksBeforeItOpensTheMakersPage) {
    settings.set("DEVELOPER_PAGE", "https://store.example.org/maker");
    toTitle();
    // The question hangs from the stage root, beside the shell's clip and not inside it, so
    // title() would not find it.
    Clip ask = stage.root()["askpanel"];
    EXPECT_FALSE(ask.visible());
    tap(title()["promotion"]);
    ASSERT_TRUE(ask.shown());
    tap(ask["no"]);
    EXPECT_FALSE(ask.visible());
    EXPECT_TRUE(device.opened.empty());

    // The back key hides the question too, and opens nothing.
    tap(title()["promotion"]);
    shell->exitPanel.buttonPressed();
    EXPECT_FALSE(ask.visible());
    // The tap that follows needs the promotion button uncovered, and this second press of the back
    // key leaves it so.
    shell->exitPanel.buttonPressed();

    tap(title()["promotion"]);
    tap(ask["yes"]);
    EXPECT_FALSE(ask.visible());
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/maker"});
}

TEST_F(TitleTest, TheContactPopupOpensTheMailAndTheMakersPages) {
    settings.set("SUPPORT_MAIL", "help@example.org");
    settings.set("FACEBOOK_PAGE", "https://facebook.example.org/maker");
    settings.set("CHAT_LINK", "https://chat.example.org/maker");
    toTitle();
    openSettings();
    tap(panel()["Contact_Us"]);
    Clip contact = stage.root()["mailpop"];
    ASSERT_TRUE(contact.shown());
    tap(contact["fbkorvex"]);
    tap(contact["Wappkorvex"]);
    // Twitter is unset: nothing opens for it.
    tap(contact["tweetkorvex"]);
    tap(contact["mailkorvex"]);
    // Four taps but three links, in the order of the taps. Checked with ASSERT because the lines
    // below index the list.
    ASSERT_EQ(device.opened.size(), 3U);
    EXPECT_EQ(device.opened[0], "https://facebook.example.org/maker");
    EXPECT_EQ(device.opened[1], "https://chat.example.org/maker");
    // No copies are set, so the subject follows the address directly, with no cc field between
    // them. The slash in the subject is encoded as %2F.
    EXPECT_TRUE(
        device.opened[2].starts_with("mailto:help@example.org?subject=Regarding%20Issue%2FFeedback&body=Device"))
        << device.opened[2];
    EXPECT_TRUE(contact.shown());
    tap(contact["btnClose"]);
    EXPECT_FALSE(contact.visible());
}

TEST_F(TitleTest, TheFollowPageAndTheContactRowOpenTheMakersPagesWithAClickEach) {
    settings.set("SUPPORT_MAIL", "help@example.org");
    settings.set("FACEBOOK_PAGE", "https://facebook.example.org/maker");
    settings.set("INSTAGRAM_PAGE", "https://instagram.example.org/maker");
    settings.set("TWITTER_PAGE", "https://twitter.example.org/maker");
    settings.set("CHAT_LINK", "https://chat.example.org/maker");
    toTitle();
    openSettings();
    // In the order of C1 to C4. The whole list is compared, so a wrong order or an extra link
    // fails as well.
    const std::vector<std::string> pages{"https://facebook.example.org/maker", "https://instagram.example.org/maker",
                                         "https://twitter.example.org/maker", "https://chat.example.org/maker"};
    tap(panel()["S2"]);
    // Taken after the tap on S2, so that the tab's own click is not counted among the four.
    int before = speaker.started["arrowsnd"];
    for (const char* button : {"C1", "C2", "C3", "C4"}) tap(panel()[button]);
    EXPECT_EQ(device.opened, pages);
    EXPECT_EQ(speaker.started["arrowsnd"], before + 4);

    // The third page's contact row: the feedback mail first, then the same four.
    tap(panel()["S3"]);
    device.opened.clear();
    before = speaker.started["arrowsnd"];
    for (const char* button : {"mailkorvex", "fbkorvex", "instakorvex", "tweetkorvex", "watsappkorvex"}) {
        tap(panel()["reach"][button]);
    }
    ASSERT_EQ(device.opened.size(), 5U);
    EXPECT_TRUE(device.opened[0].starts_with("mailto:help@example.org?subject=")) << device.opened[0];
    // The first link is the mail, checked above by its beginning; the rest must equal the same
    // four pages.
    EXPECT_EQ(std::vector<std::string>(device.opened.begin() + 1, device.opened.end()), pages);
    EXPECT_EQ(speaker.started["arrowsnd"], before + 5);
}

TEST_F(TitleTest, ThePrivacyPagesContactButtonWritesTheFeedbackMail) {
    settings.set("SUPPORT_MAIL", "help@example.org");
    toTitle();
    openSettings();
    tap(panel()["privacy"]);
    // The button lies on the strip `mc` that slides between the pages, and is reached here on its
    // first page. Writing the mail leaves the popup open.
    tap(title()["privacy.mc.ct"]);
    ASSERT_EQ(device.opened.size(), 1U);
    EXPECT_TRUE(device.opened[0].starts_with("mailto:help@example.org?subject=")) << device.opened[0];
    EXPECT_TRUE(title()["privacy"].shown());
}

TEST_F(TitleTest, APromotionSlotWithoutItsPackageOffersTheMakersOtherGames) {
    settings.set("OFFLINE_GAME_PAGE", "https://store.example.org/maker");
    toTitle();
    // Any panel with a slot will do: the exit panel's has the same parts, here as a first slot.
    Clip panel = stage.create("ExitPanel");
    stage.root().addChild(panel);
    // The two calls look for different names: the first slot is `promo_mc1`, the second keeps the
    // artwork's `promo_mc`.
    panel["promo_mc"].setName("promo_mc1");
    // Moved off frame 1 beforehand, so that finding it there afterwards proves the call put it
    // back.
    panel["promo_mc1"].gotoAndStop(2);
    shell->popups.DailyReward_promo_init1(panel);
    EXPECT_EQ(panel["promo_mc1"].currentFrame(), 1);
    tap(panel["promo_mc1.Gplay_btn"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/maker"});
    panel.removeFromParent();
    // The second slot would make the same offer beside it: it is hidden instead.
    Clip second = stage.create("ExitPanel");
    stage.root().addChild(second);
    shell->popups.Daily_promo_init1(second);
    EXPECT_FALSE(second["promo_mc"].visible());
    second.removeFromParent();
}

TEST_F(TitleTest, TheExitPanelsOfferWithoutItsPackageOpensTheMakersGameAndKeepsThePanel) {
    settings.set("OFFLINE_GAME_PAGE", "https://store.example.org/maker");
    toTitle();
    shell->exitPanel.buttonPressed();
    stage.advance(frame);
    Clip panel = shell->exitPanel.exit_panel();
    // Frame 1 is the slot's offer for when its package is absent, the same one the test above
    // finds in a first slot.
    ASSERT_EQ(panel["promo_mc"].currentFrame(), 1);
    tap(panel["promo_mc.Gplay_btn"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/maker"});
    EXPECT_TRUE(panel.shown());
}

TEST_F(TitleTest, TheMessagePopUpThatNoScreenOpensClosesWithAClick) {
    toTitle();
    Clip message = shell->popups.messagePopup();
    EXPECT_FALSE(message.visible());
    // Opened by a direct call, as no tap on the title leads to it.
    shell->popups.showMessage("popup.noConnection");
    stage.advance(frame);
    ASSERT_TRUE(message.shown());
    const int clicks = speaker.started["arrowsnd"];
    tap(message["btnClose"]);
    EXPECT_FALSE(message.visible());
    EXPECT_EQ(speaker.started["arrowsnd"], clicks + 1);
}

TEST_F(TitleTest, WithoutGameServicesTheLeaderboardAndAccountButtonsAskToSignIn) {
    // Set before the shell is built, so that it starts without the services.
    settings.set("GAME_SERVICES", "absent");
    toTitle();
    Clip prompt = stage.root()["loginpopup"];
    tap(title()["showlead"]);
    ASSERT_TRUE(prompt.shown());
    EXPECT_EQ(speaker.started["panelpop"], 1);
    // Its sign-in finds no services and leaves it open; the close button hides it.
    tap(prompt["loginBtn"]);
    EXPECT_TRUE(prompt.shown());
    // The prompt has to be gone before the settings button can be tapped, since tap() fails on a
    // covered clip.
    tap(prompt["clbtn"]);
    EXPECT_FALSE(prompt.visible());
    // The settings panel offers the sign-in, which finds no services either; its cloud load does nothing.
    openSettings();
    EXPECT_FALSE(panel()["switchAcc"].visible());
    // Unlike the leaderboard button, this sign-in does not bring the prompt back, which the check
    // below confirms after both taps.
    tap(panel()["gplayLogin"]);
    tap(panel()["LoadcloudSave"]);
    EXPECT_FALSE(prompt.visible());
    EXPECT_FALSE(stage.root()["RT_POP"].visible());
}

}  // namespace
}  // namespace tamboril
