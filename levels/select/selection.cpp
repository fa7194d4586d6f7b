/*
 * Builds the level selection panel at each arrival and carries a tap on a level button through to
 * the game page. arrive() puts a new level_mc on the stage, binds the controls through scope_ and
 * draws the page that holds the saved level ssst. A tap puts its level in st; LoadCheck1 then
 * picks the notice, the key panel or levelopen, which writes ssst before GameLoadfun1 changes the
 * screen. The saved lists decide how the buttons look, and pageNumber_ decides which are drawn. A
 * page has to be drawn before a tap is judged, because LoadCheck1 reads the frame the button
 * shows.
 */
#include "levels/select/selection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/select/level_life.h"
#include "levels/select/packages/package_store.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Tests for presence alone, so a level that was appended twice reads the same as one appended
// once.
bool listed(const Saved<List>& saved, int level) {
    return saved.get().contains(Value(level));
}

// Appends the level unless the list holds it, and sets the key.
void appendOnce(Saved<List>& saved, int level) {
    // Leaving here also spares the key a write when nothing would change.
    if (listed(saved, level)) return;
    List list = saved.get();
    list.push(Value(level));
    saved.set(list);
}

// Adds without looking, so repeats can gather, as level 1 does at each arrival. The button drawing
// is unaffected, since it goes through listed().
void appendAlways(Saved<List>& saved, int level) {
    List list = saved.get();
    list.push(Value(level));
    saved.set(list);
}

}  // namespace

LevelSelection::LevelSelection(Shell& shell, LevelLife& life, const Platform& platform)
    : shell_(shell), life_(life), platform_(platform), scope_(platform.stage) {}

// The order of the tests is the rank, and the frame numbers are not: a level that is opened,
// playing and completed gives Completed (2) although Playing is 5, and lastEntry overrides the
// other three. With no flag set the result is Locked.
int LevelSelection::buttonFrame(bool opened, bool playingLevel, bool completed, bool lastEntry) {
    int shown = Locked;
    if (opened) shown = Opened;
    if (playingLevel) shown = Playing;
    if (completed) shown = Completed;
    if (lastEntry) shown = LastEntry;
    return shown;
}

// Level 20 lies in 19 to 36 and gives page 2. A level outside the three ranges, such as 0 or 51,
// falls back to page 1, so the result can index Level1 and Level2 after subtracting 1.
int LevelSelection::pageOf(int level) {
    for (int page = 1; page <= 3; ++page) {
        if (level >= Level1[page - 1] && level <= Level2[page - 1]) return page;
    }
    return 1;
}

// --- Entry ---

void LevelSelection::arrive() {
    SavedKeys& keys = shell_.keys();
    scope_.clear();
    // Has to come before goTotalLevel, whose buttons take their frames from LevelOpenedArr.
    UNLOCKALL_LEVEL();
    shell_.popups.hideUpdateReward();

    Clip holder = shell_.clip()["mMc2"];
    holder.removeAddedChildren();
    levePanel_ = shell_.getClass("level_mc");
    holder.addChild(levePanel_);
    levels().gotoAndStop(1);
    levePanel_["RandomPanel"].hide();
    levePanel_["cantUse_Panel"].hide();
    updateCoins1();
    armControls();
    // A key earned by a video while the key panel shows tries the unlock again.
    shell_.economy.keyCheck = [this] { key_check_enough(); };

    shell_.files().mainStorage();
    shell_.economy.CheckGiftAvailability();
    life_.updateCoins();
    enterFileST = true;

    appendAlways(keys.levels.RarrWaitingRemove, 1);
    appendAlways(keys.levels.LevelOpenedArr, 1);
    shell_.files().mainStorage();

    levels()["newsbtn"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.outreach.NewsFun();
    });
    levels()["share_btn"].onPress(scope_, [this] { life_.cong.share_btnFun(); });
    levels()["contactbtn"].on(Event::Click, scope_, "contact", [this] { shell_.settingsPanel.ContactFun1(); });
    showNewsMarker();

    levels()["coins_mc.txtCoins"].setText(countText(keys.wallet.TotalHintCount.get()));
    SimpleDemo1();
    goTotalLevel();
    levels()["popup22"].hide();

    // After a play-again the selection is passed through without stopping: the level is reset and
    // the game page opened at once. The flag is cleared before leaving, or the next arrival would
    // reset again. ssst is not touched here, so the game page gets the level saved earlier.
    if (ResetClicked) {
        life_.cong.ResetGameFun();
        ResetClicked = false;
        shell_.files().mainStorage();
        GameLoadfun1();
        return;
    }
    levels()["downlolad_btn"].on(Event::Click, scope_, "bulk", [this] {
        shell_.ClickSound();
        shell_.levelPackages.bulk.Downloadlevelpopup();
    });
}

void LevelSelection::showNewsMarker() {
    // An update, or a new game not seen yet, is worth a mark once the player has finished three levels;
    // before that the mark keeps the artwork's rest, hidden.
    constexpr int markFrom = 3;
    const SettingsPanel& news = shell_.settingsPanel;
    const SavedKeys& keys = shell_.keys();
    Clip marker = levels()["newsbtn.exm"];
    const bool update = news.version1 && news.CurrentVer < *news.version1;
    // newgameswf is set by Outreach::loadIcon once the promotion package has opened, and get_now
    // by Outreach::newgamenavigate, so taking the offer ends this reason for the mark.
    const bool newGame = news.newgameavailable && !keys.levels.completion().data().has(news.newvar) &&
                         shell_.outreach.newgameswf && !keys.newGame.get_now.get();
    if (update || newGame) {
        if (keys.levels.LearderValue.get() >= markFrom) marker.show();
        return;
    }
    marker.hide();
    marker.gotoAndStop(1);
}

// Puts the levels from 1 to levelCount in both lists, so a button drawn afterwards for one of them
// is at least Opened. Repeating it at each arrival adds nothing, because appendOnce skips levels
// already listed.
void LevelSelection::UNLOCKALL_LEVEL() {
    LevelSelectionKeys& keys = shell_.keys().levels;
    for (int level = 1; level <= levelCount; ++level) {
        appendOnce(keys.RarrWaitingRemove, level);
        appendOnce(keys.LevelOpenedArr, level);
    }
}

void LevelSelection::armControls() {
    Clip panel = levels();
    panel["home"].onPress(scope_, [this] { toTitle(); });
    panel["CatBtn"].onPress(scope_, [this] { toTitle(); });
    panel["keybtn"].on(Event::Click, scope_, "keys", [this] {
        Coin_store = false;
        shell_.economy.earnCoins(earn::justEarn, Coin_store);
    });
    panel["coins_mc"].on(Event::Click, scope_, "coins", [this] {
        Coin_store = true;
        shell_.economy.earnCoins(earn::justEarn, Coin_store);
    });
    // These two doors leave Coin_store as it was, so they open the page chosen last, whereas the
    // key and coin buttons above set it first.
    for (const char* door : {"store", "stmc"}) {
        panel[door].onPress(scope_, [this] {
            shell_.ClickSound();
            shell_.economy.earnCoins(earn::justEarn, Coin_store);
        });
    }
}

void LevelSelection::toTitle() {
    shell_.ClickSound();
    levePanel_.removeFromParent();
    shell_.gotoScreen("Title");
}

// --- Drawing ---

void LevelSelection::goTotalLevel() {
    const LevelSelectionKeys& keys = shell_.keys().levels;
    // A lastEntryNo of 0 means no level has been entered yet, and page 1 is shown. Otherwise the
    // page follows ssst: 37 gives page 3.
    pageNumber_ = keys.lastEntryNo.get() != 0 ? pageOf(keys.ssst.get()) : 1;
    levelCheck_fun2();
}

void LevelSelection::levelCheck_fun2() {
    Clip pages = levels()["lpan"];
    pages.gotoAndStop(pageNumber_);
    // Level1 and Level2 have three entries, so page 4 must not reach them; its index would be 3,
    // past the end.
    if (pageNumber_ != moreGamesPage) {
        for (int level = Level1[pageNumber_ - 1]; level <= Level2[pageNumber_ - 1]; ++level) drawButton(level);
    }
    pages["btn1"].onPress(scope_, [this] { nextPage(); });
    pages["btn2"].onPress(scope_, [this] { prevPage(); });
    drawIcons();
}

void LevelSelection::drawButton(int level) {
    const SavedKeys& keys = shell_.keys();
    Clip button = levels()["lpan"].numbered("L", level);
    const int shown = buttonFrame(listed(keys.levels.LevelOpenedArr, level), listed(keys.levels.PlayingLevel, level),
                                  keys.levels.completion().completed(level), level == keys.levels.lastEntryNo.get());
    button.gotoAndStop(shown);
    const std::string number = std::to_string(level);
    // In the LastEntry look the number sits deeper, inside ball.b1, so the frame must be known
    // before the texts are set.
    if (shown == LastEntry) {
        button["ball.b1.Lnum"].setText(number);
        button["ball.b1.Lnum1"].setText(number);
    } else {
        button["Lnum"].setText(number);
        button["Lnum1"].setText(number);
    }
    // The best stars of a finished level, 0 to 5, under its number.
    if (Clip stars = button.find("stars")) {
        const List& best = keys.levels.StarArray1.get();
        // The list is indexed by the level number itself, so level 7 needs at least 8 entries. A
        // shorter list counts as no stars.
        const int count =
            static_cast<std::size_t>(level) < best.size() ? best.items()[static_cast<std::size_t>(level)].toInt() : 0;
        // Frame 1 stands for no stars, hence the added 1: 3 stars give frame 4, and a stored 9 is
        // cut to 5 and gives frame 6.
        stars.gotoAndStop(std::clamp(count, 0, 5) + 1);
    }
    button.onPress(scope_, [this, level] { onSlideChange(level); });
}

void LevelSelection::drawIcons() {
    DownloadManager& downloads = shell_.levelPackages.downloads;
    for (int icon = 1; icon <= iconCount; ++icon) {
        Clip clip = levels().numbered("d", icon);
        const int level = DownloadManager::levelOfIcon(icon, pageNumber_);
        clip.setVisible(level != 0);
        // The icon and its level are captured by value, so a tap keeps the pair that belonged to
        // the page when it was drawn. The next draw binds them again for the new page.
        clip.onPress(scope_, [&downloads, icon, level] { downloads.Downloadlevelclicked1(icon, level); });
    }
    downloads.levelinitialState(levels(), pageNumber_);
}

void LevelSelection::nextPage() {
    shell_.ClickSound();
    // Wraps round: page 4 leads to page 1, and in prevPage page 1 leads to page 4.
    pageNumber_ = pageNumber_ == pageCount ? 1 : pageNumber_ + 1;
    SimpleDemo1();
    levelCheck_fun2();
    // Has to follow levelCheck_fun2, because drawIcons in there sets the visibility of the icons
    // that setUpMoreGames hides.
    if (pageNumber_ == moreGamesPage) setUpMoreGames();
}

void LevelSelection::prevPage() {
    shell_.ClickSound();
    pageNumber_ = pageNumber_ == 1 ? pageCount : pageNumber_ - 1;
    SimpleDemo1();
    levelCheck_fun2();
    if (pageNumber_ == moreGamesPage) setUpMoreGames();
}

void LevelSelection::setUpMoreGames() {
    Clip page = levels()["lpan"];
    static constexpr std::array<std::string_view, 3> links{"MORE_GAME_1", "MORE_GAME_2", "MORE_GAME_3"};
    for (int entry = 1; entry <= 3; ++entry) {
        page.numbered("m", entry).onPress(scope_, [this, entry] {
            shell_.ClickSound();
            openLink(links[static_cast<std::size_t>(entry - 1)]);
        });
    }
    for (int icon = 1; icon <= iconCount; ++icon) levels().numbered("d", icon).hide();
}

void LevelSelection::SimpleDemo1() {
    // The page titles, the heading and the labels name catalogue keys, so they already show the
    // stage's language, which is the player's: nothing is left to set.
}

void LevelSelection::openLink(std::string_view setting) {
    const std::string link = platform_.settings.text(setting);
    // A setting without text makes the tap do nothing beyond its sound.
    if (!link.empty()) platform_.device.openLink(link);
}

// --- Opening a level ---

void LevelSelection::onSlideChange(int level) {
    shell_.btnSoundFun();
    st = level;
    LoadCheck1();
}

void LevelSelection::LoadCheck1() {
    // The tap is judged by the frame on show, not by the saved lists, so st must be on the page
    // that is drawn.
    frame = levels()["lpan"].numbered("L", st).currentFrame();
    // The released count is tested before the lock: with swftotal at 40, level 41 gets the notice
    // even if its button looks opened, and level 40 goes on.
    if (st > shell_.keys().remoteConfig.swftotal.get()) {
        Clip notice = levePanel_["cantUse_Panel"];
        notice.show();
        notice.gotoAndStop(2);
        notice["closeBtn"].onPress(scope_, [this, notice] {
            shell_.ClickSound();
            notice.hide();
        });
        return;
    }
    // Completed is 2 and the lowest frame above Locked, so this lets through the four other looks
    // and sends Locked alone to the key panel. Renumbering ButtonFrame would break it.
    if (frame >= Completed) {
        levelopen();
    } else {
        valuedisplay();
    }
}

// Records st as the current level before the screen changes, because the game page loads whatever
// ssst holds. From levelUnlock the level is already in LevelOpenedArr, and appendOnce leaves it
// there once more unrepeated.
void LevelSelection::levelopen() {
    LevelSelectionKeys& keys = shell_.keys().levels;
    keys.ssst.set(st);
    shell_.files().mainStorage();
    appendOnce(keys.LevelOpenedArr, st);
    appendOnce(keys.PlayingLevel, st);
    shell_.files().mainStorage();
    GameLoadfun1();
}

void LevelSelection::GameLoadfun1() {
    shell_.keys().levels.levelComplete.set(false);
    shell_.files().mainStorage();
    shell_.gotoScreen("gamepage");
}

void LevelSelection::GameLoadfun() {
    shell_.ClickSound();
    GameLoadfun1();
}

// --- Key unlock ---

void LevelSelection::valuedisplay() {
    Clip unlock = levePanel_["RandomPanel"];
    unlock.show();
    unlock.gotoAndStop(2);
    unlock["key_count"].setText(std::to_string(REQUIRED_OPEN_LEVEL_KEYS));
    unlock["clbtn"].onPress(scope_, [this, unlock] {
        shell_.ClickSound();
        unlock.hide();
    });
    unlock["randomBtn"].onPress(scope_, [this] {
        shell_.ClickSound();
        key_check_enough();
    });
}

void LevelSelection::key_check_enough() {
    // Reached from the panel's button and from economy.keyCheck, both acting on the level in st.
    // With 2 keys the unlock goes ahead and leaves 0; with 1 the panel turns to frame 3, which
    // offers the earn-coins panel or a video.
    if (shell_.keys().wallet.TotalKeyCount.get() >= REQUIRED_OPEN_LEVEL_KEYS) {
        levelUnlock();
        return;
    }
    Clip unlock = levePanel_["RandomPanel"];
    unlock.gotoAndStop(3);
    unlock["xreward"].gotoAndStop(1);
    unlock["btnConfirm"].onPress(scope_, [this, unlock] {
        shell_.ClickSound();
        Coin_store = false;
        shell_.economy.earnCoins(earn::keys, Coin_store);
        unlock.hide();
    });
    unlock["btnConfirm1"].onPress(scope_, [this, unlock] {
        shell_.ClickSound();
        // The spinner turns until the video has shown, or could not (the economy stops it).
        Clip spinner = unlock["pros1"];
        spinner.show();
        spinner.gotoAndPlay(2);
        shell_.economy.displayIncentivizedAd();
    });
}

void LevelSelection::levelUnlock() {
    SavedKeys& keys = shell_.keys();
    // The price is a negative grant of keys, with coins left at 0 change. It does not test the
    // balance, so key_check_enough has to come first.
    shell_.economy.grant(0, -REQUIRED_OPEN_LEVEL_KEYS);
    appendAlways(keys.levels.RarrWaitingRemove, st);
    appendAlways(keys.levels.LevelOpenedArr, st);
    levePanel_["RandomPanel"].hide();
    levelopen();
}

// --- Wallet ---

void LevelSelection::updateCoins1() {
    // levePanel_ is not reset when the player leaves, so the screen name is tested as well. That
    // lets other code call this from any screen.
    if (!levePanel_ || shell_.screen() != "selectionLevel") return;
    const WalletKeys& wallet = shell_.keys().wallet;
    levels()["coins_mc.txtCoins"].setText(countText(wallet.TotalHintCount.get()));
    levels()["keybtn.TtxtKey"].setText(countText(wallet.TotalKeyCount.get()));
}

void LevelSelection::EarnPanelFun() {
    // The sound of a loaded level is stopped before the panel covers it; without a level the audio
    // is left alone.
    if (life_.level.loaded()) platform_.audio.stopAll();
    Coin_store = true;
    shell_.economy.EarnPanelFun();
}

}  // namespace tamboril
