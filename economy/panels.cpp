// The spend panels (one class, one table), the earn-coins panel, its reward pop-up and the no-video panel.
#include <string>

#include "economy/economy.h"
#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// What each spend panel says and offers. Every panel is the class "SpendPanel"; its states are its
// frames, and each state shows the controls that this table and `controlsOf` give it.
struct SpendPanelText {
    std::string_view name;     // the panel's instance name
    std::string_view heading;  // catalogue keys
    std::string_view confirm;
    std::string_view paid;
    std::string_view on;
    std::string_view confirmButton;
    std::string_view paidButton;
    bool checkBox;        // the confirm state offers "don't ask again"
    bool watchVideo;      // the short state offers a video for 5 coins
    bool watchOnConfirm;  // the confirm state offers it too: its 5 coins go towards the price
};

// clang-format off
constexpr SpendPanelText spendPanels[helpCount] = {
    {"mcHintPuzzleContainer",  "spend.hint.heading",        "spend.hint.confirm",        "",                          "",                  "spend.buy", "",              true,  true,  false},
    {"mcHintPuzzleContainer1", "spend.sceneHint.heading",   "spend.sceneHint.confirm",   "",                          "",                  "spend.buy", "",              true,  true,  false},
    {"mcSkipPuzzleContainer",  "spend.skip.heading",        "spend.skip.confirm",        "",                          "",                  "spend.buy", "",              true,  true,  false},
    {"mcSkiplevelContainer",   "spend.levelSkip.heading",   "spend.levelSkip.confirm",   "",                          "",                  "spend.buy", "",              false, false, false},
    {"mcVideoPuzzleContainer", "spend.video.heading",       "spend.video.confirm",       "spend.video.paid",          "",                  "spend.buy", "spend.open",    true,  false, true},
    {"mcWalkthrough",          "spend.walkthrough.heading", "spend.walkthrough.confirm", "spend.walkthrough.paid",    "",                  "spend.buy", "spend.open",    true,  false, true},
    {"GliterMC",               "spend.glitter.heading",     "spend.glitter.confirm",     "spend.glitter.paid",        "spend.glitter.on",  "spend.buy", "spend.switchOn", false, false, false},
};
// clang-format on

const SpendPanelText& textOf(Help help) {
    // The enum value is the row number, so the rows of `spendPanels` must stay in the order of
    // `Help`; a new help needs its row at the same place.
    return spendPanels[static_cast<int>(help)];
}

constexpr float centreX = 640;
constexpr float priceY = 414;
constexpr float rowY = 506;
constexpr float boxX = 386;
// The raised positions serve the one layout with three controls, where the tick box needs a row of
// its own below the buttons.
constexpr float raisedPriceY = 392;
constexpr float raisedRowY = 474;
constexpr float boxBelowX = 530;
constexpr float boxBelowY = 548;
constexpr float rightX = 806;
// These are frame numbers of the earn-coins panel and of its selection bar. The reward pop-up
// later reads the same frame to tell coins from keys.
constexpr int coinsTab = 1;
constexpr int keysTab = 2;
constexpr int rewardCoinFrames = 14;
constexpr Milliseconds rewardHideDelay{800};
// The coin's flight lasts its 14 frames; the pop-up goes by this clock, not by the flight's last frame,
// which a paused or interrupted flight would never reach.
constexpr Milliseconds rewardFlightTime{600};
// Used both for the amount shown in the reward pop-up and for the grant itself, so the two cannot
// drift apart.
constexpr int watchVideoCoins = 5;

}  // namespace

// --- Spend panels ---

void Economy::buildSpendPanel(Help help) {
    // May run again: the clip and its handler are made once, and later calls only rewind and hide
    // the panel. A callback still waiting in `paid` is not touched here.
    Panel& panel = at(help);
    if (!panel.clip) {
        panel.clip = platform_.stage.create("SpendPanel");
        panel.clip.setName(std::string(textOf(help).name));
        platform_.stage.root().addChild(panel.clip);
        // One handler on the whole panel serves the controls of every state, so nothing has to be
        // bound again when the frame changes. `onPanelPress` finds the control from the event's
        // target.
        panel.clip.onPress(scope_, [this, help](const ClipEvent& event) { onPanelPress(help, event.target); });
    }
    panel.clip.gotoAndStop(1);
    panel.clip.hide();
    // While this is false, the confirm button leads to the earn-coins panel instead of a charge.
    panel.enough = false;
}

// Draws one state from the table. The price must be in the panel before the call, because it is
// printed here, while `enough` is neither read nor set: the frame alone does not decide what the
// confirm button does.
void Economy::showPanel(Help help, PanelState state) {
    Panel& panel = at(help);
    Clip clip = panel.clip;
    if (!clip) return;
    const SpendPanelText& text = textOf(help);
    // The values of `PanelState` are the frame numbers themselves, so renumbering the enum would
    // show the wrong frames.
    clip.gotoAndStop(static_cast<int>(state));
    clip["header.heading"].setTextKey(std::string(text.heading));
    // Frames count from 1 and helps from 0: the hint has icon frame 1, glitter frame 7.
    clip["icon"].gotoAndStop(static_cast<int>(help) + 1);
    const bool confirming = state == PanelState::Confirm;
    const bool isShort = state == PanelState::Short;
    // The short state has no text of its own in the table. It falls through to `on` here and the
    // next line replaces it.
    std::string message(confirming ? text.confirm : state == PanelState::Paid ? text.paid : text.on);
    if (isShort) message = text.watchVideo ? "spend.short.video" : "spend.short";
    clip["message"].setTextKey(message);
    clip["price"].setVisible(confirming || isShort);
    clip["price.txt"].setText(std::to_string(panel.price));
    Clip button = clip["btnConfirm"];
    button.setVisible(state != PanelState::On);
    button["label"].setTextKey(std::string(isShort                     ? "spend.getCoins"
                                           : state == PanelState::Paid ? text.paidButton
                                                                       : text.confirmButton));
    button["iconBuy"].setVisible(confirming);
    button["iconGet"].setVisible(isShort);
    button["iconOpen"].setVisible(state == PanelState::Paid);
    // The hint, scene hint and puzzle skip offer the video only when the player is short of coins.
    // The solution video and walkthrough offer it on the confirm frame instead, and the level skip
    // and glitter never do.
    const bool watch = (isShort && text.watchVideo) || (confirming && text.watchOnConfirm);
    clip["btnConfirm1"].setVisible(watch);
    // With a video, a tick box and the buy button on one frame, the tick box goes below the buttons.
    const bool three = confirming && text.watchOnConfirm && text.checkBox;
    // Positions are written at every showing, in both directions, because one clip serves all
    // states. Otherwise the raised layout of a confirm frame would carry over to the paid frame
    // that follows it.
    clip["price"].setY(three ? raisedPriceY : priceY);
    for (const char* name : {"btnConfirm", "btnConfirm1"}) clip[name].setY(three ? raisedRowY : rowY);
    clip["chk_box"].setPosition(three ? Point{boxBelowX, boxBelowY} : Point{boxX, rowY});
    clip["btnConfirm1.pros1"].hide();
    clip["btnConfirm1.pros1"].gotoAndStop(1);
    clip["btnConfirm3"].setVisible(state == PanelState::On);
    Clip box = clip["chk_box"];
    box.setVisible(confirming && text.checkBox);
    // The box starts unticked at each showing; `tick` relies on frame 1 meaning unticked.
    box.gotoAndStop(1);
    // A button alone on its row stands in the middle.
    const bool alone = !box.visible() && !watch;
    button.setX(alone ? centreX : rightX);
    clip["btnConfirm3"].setX(alone ? centreX : rightX);
    clip.show();
    clip.raise();
}

// Hides without answering: the callback stays with the panel, so whoever hides it for good has to
// call `answer` or drop the callback.
void Economy::hidePanel(Help help) {
    Clip clip = at(help).clip;
    clip.hide();
    clip.find("btnConfirm1.pros1").hide();
}

bool Economy::panelShown(Help help) const {
    return at(help).clip && at(help).clip.visible();
}

// A hidden panel keeps its last frame, so the frame counts only while the panel is visible.
bool Economy::panelShort(Help help) const {
    return panelShown(help) && at(help).clip.currentFrame() == static_cast<int>(PanelState::Short);
}

void Economy::hideSpendPanels(bool withGlitter) {
    for (int n = 0; n < helpCount; ++n) {
        const Help help = static_cast<Help>(n);
        if (help != Help::Glitter || withGlitter) hidePanel(help);
    }
}

// Tells the level the outcome at most once. The callback is taken out and the slot cleared before
// the call, so a callback that opens the same panel again can store a new one without losing it.
// The explicit null is needed because a moved-from object need not be empty.
void Economy::answer(Help help, bool paid) {
    Paid callback = std::move(at(help).paid);
    at(help).paid = nullptr;
    if (callback) callback(paid);
}

void Economy::onPanelPress(Help help, const Clip& target) {
    // The control pressed: the target itself or the nearest named control above it.
    Clip control = target;
    // A press on a button's label or icon climbs to the button that holds it. The climb ends at
    // the panel itself, so a press on the background does nothing.
    while (control && control != at(help).clip) {
        const std::string& name = control.name();
        if (name == "btnConfirm") return confirm(help);
        if (name == "btnConfirm1") return watchVideo(help);
        // This button is visible only in the `On` state, where its one meaning is to switch the
        // glitter off.
        if (name == "btnConfirm3") return gotoGliterOFF();
        if (name == "btnClose") return closePanel(help);
        if (name == "chk_box") return tick(help);
        control = control.parent();
    }
}

// `enough` parts the two roads: charge, or earn first. On the earning road the hint, scene hint
// and both skips stay open beneath the earn-coins panel, while the video, walkthrough and glitter
// panels hide first.
void Economy::confirm(Help help) {
    shell_.ClickSound();
    Panel& panel = at(help);
    switch (help) {
        case Help::Hint:
            if (panel.enough) return HintdeductCoins();
            LevelID_ = earn::hint;
            return earnCoins(earn::hint);
        case Help::SceneHint:
            if (panel.enough) return HintdeductCoins1();
            // The scene hint leaves two different codes pending: 53 in `LevelID_` and 29 in
            // `selectedState_`. The hint, by contrast, uses 7 for both.
            LevelID_ = earn::sceneHintCode;
            return earnCoins(earn::sceneHint);
        case Help::PuzzleSkip:
            if (panel.enough) return deductCoins();
            LevelID_ = earn::skipPuzzle;
            return earnCoins(earn::skipPuzzle);
        case Help::LevelSkip:
            if (panel.enough) return LeveldeductCoins();
            LevelID_ = earn::levelSkip;
            return earnCoins(earn::levelSkip);
        case Help::Video:
            if (!panel.enough) {
                hidePanel(help);
                LevelID_ = earn::video;
                return earnCoins(earn::video);
            }
            // The paid frame uses this same button, so the paid-once list is asked before any
            // charge. A solution already bought for this level and puzzle opens without taking
            // coins again.
            if (listed("arrpuzzvideoEnabled", paidKey(gameIdNum_, skippuzzleNum_))) {
                hidePanel(help);
                return gotoskipvideoPage();
            }
            return deductCoins1();
        case Help::Walkthrough:
            if (!panel.enough) {
                hidePanel(help);
                // No spend is left pending here, neither in `LevelID_` nor in the state passed on.
                LevelID_ = 0;
                return earnCoins(earn::justEarn);
            }
            if (keys_.paidOnce.arrWalkthroughEnabled.get().contains(Value(walkthorughNum_))) {
                hidePanel(help);
                return gotoWalkthroughPage(ssst());
            }
            return deductCoinsWalkthrough();
        case Help::Glitter:
            if (!panel.enough) {
                hidePanel(help);
                return earnCoins(earn::glitter);
            }
            // Glitter switches on without a charge in two cases: this level's glitter was paid for
            // before, or the level is the one stored as having free glow.
            if (keys_.paidOnce.arrGlitercoindeducted.get().contains(Value(gliter_levelNUM_)) ||
                ssst() == keys_.levels.freeGlow.get()) {
                return gotoGliterON();
            }
            return deductCoinsGliter();
    }
}

void Economy::watchVideo(Help help) {
    // The level skip and glitter have no video offer in the table, so the call ends before a
    // spinner or an advert starts.
    if (!textOf(help).watchVideo && !textOf(help).watchOnConfirm) return;
    startSpinner(help);
    if (help == Help::Hint || help == Help::PuzzleSkip) videoseen_ = false;
    shell_.ClickSound();
    displayIncentivizedAd();
}

void Economy::startSpinner(Help help) {
    Clip spinner = at(help).clip.find("btnConfirm1.pros1");
    spinner.show();
    spinner.gotoAndPlay(2);
}

// Among the spend panels only those in the short state are touched, since that is where these
// three offer a video. The spinners of the earn-coins panel and of the level selection's key panel
// are reset in any case.
void Economy::stopSpinners() {
    for (Help help : {Help::Hint, Help::SceneHint, Help::PuzzleSkip}) {
        if (!panelShort(help)) continue;
        Clip spinner = at(help).clip.find("btnConfirm1.pros1");
        spinner.hide();
        spinner.gotoAndStop(1);
    }
    Clip earnSpinner = mcEarnCoins_.find("mcEarnCoins.pros1");
    earnSpinner.hide();
    earnSpinner.gotoAndStop(1);
    Clip keySpinner = shell_.levels().selection.panel().find("RandomPanel.pros1");
    keySpinner.hide();
    keySpinner.gotoAndStop(1);
}

// Closing counts as a refusal. The hint, scene hint and both skips pass false to the waiting
// callback; the solution video, walkthrough and glitter panels close without calling one.
void Economy::closePanel(Help help) {
    if (help != Help::Video) shell_.ClickSound();
    hidePanel(help);
    switch (help) {
        case Help::PuzzleSkip:
            if (level_) {
                // The level leaves its pause and redraws its coins before the refusal is passed
                // on, so the callback meets a level that is running again.
                level_->setPausevar(false);
                level_->updateCoins();
            }
            return answer(help, false);
        case Help::Glitter:
            return log("PURCHASE_NO_GLITTER", std::to_string(ssst()));
        case Help::Video:
        case Help::Walkthrough:
            return;
        default:
            return answer(help, false);
    }
}

void Economy::tick(Help help) {
    if (help != Help::Video) shell_.ClickSound();
    Clip box = at(help).clip["chk_box"];
    // The frame is read before it changes: a box on frame 1 is being ticked now, so `ticked` is
    // true and the box goes to frame 2. The next press finds frame 2 and stores false.
    const bool ticked = box.currentFrame() == 1;
    box.gotoAndStop(ticked ? 2 : 1);
    auto& flags = keys_.spendPanels;
    switch (help) {
        case Help::Hint:
            // The box of the 5-coin panel is the one that later hints read.
            (at(help).price == 5 ? flags.dontshow_hintvar2 : flags.dontshow_hintvar).set(ticked);
            break;
        case Help::SceneHint:
            flags.dontshow_hintvar1.set(ticked);
            break;
        case Help::PuzzleSkip:
            flags.dontshow_skipvar.set(ticked);
            break;
        case Help::Video:
            flags.dontshow_puzzlevideovar.set(ticked);
            break;
        case Help::Walkthrough:
            flags.dontshow_videovar.set(ticked);
            break;
        // Helps without a tick box change no flag, so they leave before the record is written.
        default:
            return;
    }
    shell_.files().mainStorage();
}

// --- The no-video panel ---

void Economy::showNoVideoPanel(std::string_view why, std::string_view then) {
    if (!adspanel_) return;
    adspanel_["txt78"].setTextKey(std::string(why));
    // The panel is reused, so the second line is hidden when there is none; otherwise the text of
    // an earlier showing would stay.
    adspanel_["txt79"].setVisible(!then.empty());
    if (!then.empty()) adspanel_["txt79"].setTextKey(std::string(then));
    adspanel_["test_btn"].setVisible(keys_.adverts.consent_showed.get());
    adspanel_.show();
    adspanel_.raise();
}

// --- The earn-coins panel ---

void Economy::calEarnPage() {
    // Builds each of the three clips once and leaves all of them hidden, also on a repeated call.
    // The earn-coins panel is two clips of one name, an empty holder with the real panel inside,
    // which is why paths from `mcEarnCoins_` begin with "mcEarnCoins.".
    if (!mcEarnCoins_) {
        mcEarnCoins_ = platform_.stage.createEmpty("mcEarnCoins");
        Clip panel = platform_.stage.create("EarnCoins");
        panel.setName("mcEarnCoins");
        mcEarnCoins_.addChild(panel);
        platform_.stage.root().addChild(mcEarnCoins_);
    }
    mcEarnCoins_.hide();
    mcEarnCoins_["mcEarnCoins"].hide();
    showTab(Coin_store_);
    if (!rewardpop_) {
        rewardpop_ = platform_.stage.create("RewardPop");
        rewardpop_.setName("rewardpop");
        platform_.stage.root().addChild(rewardpop_);
        rewardpop_["clm1"].onPress(scope_, [this] { RewardAdFun(); });
        for (const char* animation : {"coin1", "key1"}) {
            Clip clip = rewardpop_[animation];
            clip.setFrameScript(scope_, 2, [this] { shell_.sounds().Playsound("coincollect"); });
            // The last frame only puts the coin or key back to rest. Nothing is paid here, as
            // `RewardAdFun` has already granted the reward at the press.
            clip.setFrameScript(scope_, rewardCoinFrames, [clip] { clip.gotoAndStop(1); });
        }
    }
    rewardpop_.hide();
    if (!adspanel_) {
        adspanel_ = platform_.stage.create("NoVideoPanel");
        adspanel_.setName("adspanel");
        platform_.stage.root().addChild(adspanel_);
        adspanel_["btnClose"].on(Event::Click, scope_, "close", [this] { adspanel_.hide(); });
        adspanel_["test_btn"].on(Event::Click, scope_, "consent", [this] { ShowFun(); });
    }
    adspanel_.hide();
}

void Economy::showTab(bool coins) {
    Clip panel = mcEarnCoins_.find("mcEarnCoins");
    if (!panel) return;
    // More than a matter of looks: `rewardPopVis` and `RewardAdFun` read this frame to choose
    // between coins and a key.
    panel.gotoAndStop(coins ? coinsTab : keysTab);
    panel["selection_bar"].gotoAndStop(coins ? coinsTab : keysTab);
    panel["hidepanel"].hide();
    panel[coins ? "pros1" : "pros2"].hide();
    panel[coins ? "pros1" : "pros2"].gotoAndStop(1);
    if (coins) {
        // The invite leads to the referral scheme's pop-up, when the game has one.
        Clip invite = panel["inviteshare"];
        // Checked at every showing of the tab, so a handler that is set after the panel was built
        // still brings the button up.
        invite.setVisible(static_cast<bool>(invitepopuptrue));
        panel["stxt2"].setVisible(static_cast<bool>(invitepopuptrue));
        invite["numtxt"].setText("+" + std::to_string(refferalBonus));
    }
    // The parameter `coins` hides the method of the same name, so the balance needs `this->`.
    panel["TtxtCoins1"].setText(std::to_string(this->coins()));
    panel["TtxtKey"].setText(std::to_string(keys()));
}

void Economy::onEarnFun(bool coinsTab) {
    shell_.sounds().panelSoundFun();
    // Clears the pending code, so that an earlier spend is not taken for the reason of this visit.
    LevelID_ = 0;
    earnCoins(earn::justEarn, coinsTab);
}

void Economy::EarnPanelFun() {
    if (level_) platform_.audio.stopAll();
    LevelID_ = 0;
    earnCoins(earn::justEarn, true);
}

void Economy::earnCoins(int state, std::optional<bool> coinsTab) {
    if (!mcEarnCoins_) return;
    // Without a tab in the call, the panel opens on the tab used last, which `Coin_store_`
    // remembers. The spend panels' calls come in this way.
    if (coinsTab) Coin_store_ = *coinsTab;
    showTab(Coin_store_);
    selectedState_ = state;
    showCoinsPanel(true);
    Clip panel = mcEarnCoins_["mcEarnCoins"];
    // Bound at each opening; `showCoinsPanel(false)` takes it off again.
    panel.onPress(scope_, [this](const ClipEvent& event) { earnCoinsActivity(event.target); });
    updateCoins();
}

void Economy::showCoinsPanel(bool show) {
    if (!mcEarnCoins_) return;
    mcEarnCoins_.setVisible(show);
    // Holder and inner panel are switched together, because `calEarnPage` hides both and showing
    // one alone would leave the panel unseen.
    mcEarnCoins_["mcEarnCoins"].setVisible(show);
    if (show) {
        mcEarnCoins_.raise();
        if (level_) platform_.audio.stopAll();
        // Has to follow the showing, since the check hides this panel's gift timer only when the
        // panel is visible.
        CheckGiftAvailability();
        return;
    }
    // Opening silenced the level, so closing brings its sound back: the "cong" label gets its own
    // sound, and elsewhere the game sound starts after everything else has stopped. With no level
    // loaded there is nothing to restore.
    if (level_) {
        if (level_->gameMc().currentLabel() == "cong") {
            shell_.sounds().congsound();
        } else {
            platform_.audio.stopAll();
            level_->gamesound();
        }
    }
    mcEarnCoins_["mcEarnCoins"].offPress(scope_);
}

void Economy::earnCoinsActivity(const Clip& target) {
    Clip panel = mcEarnCoins_["mcEarnCoins"];
    // Climbs from the pressed clip to the nearest named control, as `onPanelPress` does for the
    // spend panels.
    for (Clip control = target; control && control != panel; control = control.parent()) {
        const std::string& name = control.name();
        if (name == "selection1" || name == "selection2") {
            shell_.ClickSound();
            Coin_store_ = name == "selection1";
            return showTab(Coin_store_);
        }
        // Both tabs lead to the same advert call. What the video pays is settled later, by the
        // tab's frame in the reward pop-up.
        if (name == "mcWatchVideo" || name == "key_video") {
            shell_.ClickSound();
            return displayIncentivizedAd();
        }
        if (name == "inviteshare") {
            shell_.ClickSound();
            if (invitepopuptrue) invitepopuptrue();
            return;
        }
        if (name == "btnClose") {
            shell_.ClickSound();
            // The panel goes first, so that the check for a pending spend runs with the earn-coins
            // panel out of the way.
            showCoinsPanel(false);
            return checkYouHaveEnoughCoins();
        }
        if (name == "btnClose11") {
            shell_.ClickSound();
            // Hides the holder only: the level's sound is not restarted and no pending spend is
            // looked at.
            mcEarnCoins_.hide();
            return;
        }
    }
}

// --- The reward pop-up ---

void Economy::rewardPopVis() {
    if (!rewardpop_) return;
    // This local hides the file's constant `keysTab`, hence the plain 2, which is the frame of the
    // keys tab.
    const bool keysTab = mcEarnCoins_["mcEarnCoins"].currentFrame() == 2;
    rewardpop_["coinsymbol"].gotoAndStop(keysTab ? 2 : 1);
    rewardpop_["xtxt"].setText("+" + std::to_string(keysTab ? 1 : watchVideoCoins));
    rewardpop_["txtCoins"].setText(std::to_string(coins()));
    rewardpop_["TtxtKey"].setText(std::to_string(keys()));
    rewardpop_["clm1"].show();
    // Arms exactly one claim. Each opening must pass here, or the claim button would do nothing.
    rewardClaimArmed_ = true;
    rewardpop_.show();
    rewardpop_.raise();
}

void Economy::RewardAdFun() {
    // One opening pays once, however often the claim is pressed.
    if (!rewardClaimArmed_) return;
    rewardClaimArmed_ = false;
    shell_.ClickSound();
    // The tab is read afresh instead of being kept from the opening, so the reward matches the
    // amount shown only while the tab stays the same in between.
    const bool keysTab = mcEarnCoins_["mcEarnCoins"].currentFrame() == 2;
    if (keysTab) {
        grant(0, 1);
        rewardpop_["key1"].gotoAndPlay(2);
    } else {
        // The reward is granted and stored at the press, before the flight ends, so an interrupted
        // animation costs the player nothing.
        grant(watchVideoCoins);
        rewardpop_["coin1"].gotoAndPlay(2);
    }
    rewardpop_["clm1"].hide();
    shell_.sounds().Playsound("coin");
    updateCoins();
    // The timer finishes the showing: `RCoinAnim` writes the new balances after 600 ms and hides
    // the pop-up 800 ms later, 1400 ms after the claim.
    scope_.after(rewardFlightTime, [this] { RCoinAnim(); });
}

void Economy::RCoinAnim() {
    rewardpop_["txtCoins"].setText(std::to_string(coins()));
    rewardpop_["TtxtKey"].setText(std::to_string(keys()));
    updateCoins();
    scope_.after(rewardHideDelay, [this] { rewardpop_.hide(); });
}

}  // namespace tamboril
