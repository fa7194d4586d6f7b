/*
 * Sets the title screen up again whenever the shell arrives at its frame. `arrive` hides leftover
 * panels, fills in the level number and balances and binds the buttons, whose handlers go on to
 * the shell's other parts: the economy, outreach, cloud, popups and level packages. What is
 * displayed comes from the shell's saved keys, so `refresh` can redraw the balances and the level
 * number from them without a new arrival. The news button and its marker share one threshold of
 * completed levels.
 */
#include "shell/title.h"

#include <cmath>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/settings_panel.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Completed levels from which the news button shows.
constexpr int newsFromLevels = 3;
constexpr int refferalBonus = 10;

}  // namespace

Title::Title(Shell& shell, SettingsPanel& settings, const Platform& platform)
    : shell_(shell), settings_(settings), platform_(platform), scope_(platform.stage) {}

// A last entry outside 1 to `levelCount` falls back to the second number: (0, 5) gives 5, while
// (1, 5) gives 1. The fallback is returned as it is, without a range test.
int Title::shownLevel(int lastEntryNo, int ssst) {
    return lastEntryNo >= 1 && lastEntryNo <= levelCount ? lastEntryNo : ssst;
}

void Title::arrive() {
    Clip title = shell_.clip();
    SavedKeys& keys = shell_.keys();
    shell_.outreach.Newspanel().hide();
    Clip giftBox = shell_.economy.giftBox();
    giftBox.hide();
    giftBox.gotoAndStop(1);
    title["bonus"].show();
    title["setting_mc1"].onPress(scope_, [this] { settings_.onclicksetting(); });
    shell_.economy.titleArrived();

    // Two completed levels keep the button hidden, three show it. The marker inside it applies the
    // same threshold for itself.
    Clip newsButton = title["newsbtn"];
    newsButton.setVisible(keys.levels.LearderValue.get() >= newsFromLevels);
    refreshNewsBadge();
    newsButton.onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.outreach.NewsFun();
    });

    title["settingPanels"].hide();
    title["settingPanels"].gotoAndStop(1);
    title["privacy"].hide();

    // Rebuilt from scratch, so repeated arrivals do not pile up links. The setting is split at
    // white space: "a b" gives entries "", "a", "b", which puts the first link at index 1. An
    // empty setting leaves just entry 0.
    newpromarr = {std::string{}};
    std::istringstream links(platform_.settings.text("BANNER_GAMES"));
    for (std::string link; links >> link;) newpromarr.push_back(link);

    showLevel();

    // Only a record without the key gets the zeros, so stars already earned survive later
    // arrivals. The list has `levelCount` + 1 entries, for indexes 0 to `levelCount`.
    if (!shell_.record().object().has("StarArray1")) {
        List stars;
        for (int level = 0; level <= levelCount; ++level) stars.push(Value(0));
        keys.levels.StarArray1.set(stars);
    }
    keys.cloud.CloudCheck1.setUnsaved(false);
    shell_.LevelVar = false;
    shell_.MenuVar = false;

    wireButtons();
    title["inviteshare.numtxt"].setText("+" + std::to_string(refferalBonus));
    title["start_mc"].show();
    updateBalances();

    // Cleared once used, so the settings panel opens again for the one return from the language
    // panel and not at later arrivals.
    if (shell_.setlangvar) {
        settings_.settingFFun1();
        shell_.setlangvar = false;
    }
}

void Title::refreshNewsBadge() {
    Clip marker = shell_.clip().find("newsbtn.exm");
    const bool news = shell_.keys().levels.LearderValue.get() >= newsFromLevels;
    // Below the threshold the marker stays hidden even when a notice is waiting. Hidden, it is put
    // back to frame 1.
    marker.setVisible(news && settings_.noticeWaiting());
    if (!marker.visible()) marker.gotoAndStop(1);
}

void Title::showLevel() {
    const SavedKeys& keys = shell_.keys();
    shell_.clip()
        .find("levelbtn.ltxt.vTxt2")
        .setTextKey("title.level", {std::to_string(shownLevel(keys.levels.lastEntryNo.get(), keys.levels.ssst.get()))});
}

void Title::refresh() {
    // The shell's one clip carries all its screens, so away from "Title" there is nothing of this
    // screen to update; the next arrival reads the saved keys anyway.
    if (shell_.screen() != "Title") return;
    updateBalances();
    showLevel();
}

void Title::wireButtons() {
    Clip title = shell_.clip();
    title["start_mc"].setInteractive(true);
    title["start_mc"].onPress(scope_, [this] { onclickstartFun(); });
    title["levelbtn"].onPress(scope_, [this] { onclickstartFun(); });
    // The earn-coins panel on its coin tab (`onEarnFun2`) or its key tab (`onEarnFun3`).
    title["coins_mc.mcearn"].onPress(scope_, [this] { shell_.economy.onEarnFun(true); });
    title["earnbtn2"].onPress(scope_, [this] { shell_.economy.onEarnFun(true); });
    title["keybtn.mcearn5"].on(Event::Click, scope_, "earnKeys", [this] { shell_.economy.onEarnFun(false); });
    title["inviteshare"].onPress(scope_, [this] { shell_.outreach.invitepopuptrue(); });
    title["showlead"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.cloud.showLeaderBoard();
    });
    title["share_btn"].onPress(scope_, [this] { share_btnFun(); });
    title["promotion"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.popups.askFun(platform_.settings.text("DEVELOPER_PAGE"));
    });
    title["downlolad_btn1"].on(Event::Click, scope_, "Downloadlevelpopup",
                               [this] { shell_.levelPackages.bulk.Downloadlevelpopup(); });
}

void Title::updateBalances() {
    const WalletKeys& wallet = shell_.keys().wallet;
    shell_.clip()["coins_mc.Ttxthint"].setText(countText(wallet.TotalHintCount.get()));
    shell_.clip()["keybtn.TtxtKey"].setText(countText(wallet.TotalKeyCount.get()));
    // The wallet's refresh stores the balances and writes the record.
    shell_.economy.updateCoins();
}

void Title::onclickstartFun() {
    // The stop must come before the click: the click becomes the effect started last, and a stop
    // after it would cut it off.
    shell_.sounds().soundStop();
    shell_.ClickSound();
    shell_.gotoScreen("selectionLevel");
}

void Title::share_btnFun() {
    shell_.ClickSound();
    ShareSheet* sheet = shell_.services().share.get();
    // Without a share service, or with one that is not supported, the player hears the click and
    // no sheet opens.
    if (!sheet || !sheet->supported()) return;
    sheet->share(scope_, platform_.stage.translate("share.message"), platform_.settings.text("STORE_PAGE"));
}

}  // namespace tamboril
