// The daily reward: a day is more than 86400 s of server time since the last coin claim.
#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "economy/economy.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr double secondsADay = 86400;
constexpr int videoCellCoins = 15;
constexpr int freeKeys = 1;
constexpr int inviteBonus = 25;
constexpr int ladderCells = 5;
constexpr int locked = 1;
constexpr int claimable = 2;
constexpr int claimed = 3;
constexpr int claimFrames = 20;
constexpr Milliseconds afterCoinClaimDelay{1000};
// Where the first promotion slot stands in the panel's right column: at its top above the invite or the
// second slot, or in its middle alone (the artwork's column runs from 150 to 590, a slot is 172 high).
constexpr float dailyColumnTop = 160;
constexpr float dailyColumnMiddle = 284;
constexpr Milliseconds afterKeyClaim{500};

// A further cell of a row: it pays once its videos are watched.
struct LadderCell {
    int videos;  // 0: the count is not kept, one video pays
    int amount;  // 0: one of `draws` at random
    std::string_view item;
};
constexpr LadderCell coinLadder[] = {{0, 10, "DAILYREWARD_COIN_1AD"},
                                     {3, 20, "DAILYREWARD_COIN_3AD"},
                                     {6, 40, "DAILYREWARD_COIN_6AD"},
                                     {0, 0, "DAILYREWARD_COIN_RANDOM"}};
constexpr LadderCell keyLadder[] = {{0, 2, "DAILYREWARD_KEY_1AD"},
                                    {2, 3, "DAILYREWARD_KEY_2AD"},
                                    {4, 5, "DAILYREWARD_KEY_4AD"},
                                    {0, 0, "DAILYREWARD_KEY_RANDOM"}};
constexpr int coinDraws[] = {5, 10, 20, 40};
constexpr int keyDraws[] = {1, 2, 3, 5};

std::optional<double> secondsIn(std::string_view body) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
    double value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc{} || end != body.data() + body.size() || body.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void Economy::buildDailyPanel() {
    if (!dailyreward_) {
        dailyreward_ = platform_.stage.create("DailyReward");
        dailyreward_.setName("dailyreward");
        platform_.stage.root().addChild(dailyreward_);
        dailyreward_.onPress(scope_, [this](const ClipEvent& event) {
            for (Clip control = event.target; control && control != dailyreward_; control = control.parent()) {
                const std::string& name = control.name();
                if (name.size() >= 2 && name[0] == 'w' && control.nameNumber() > 0) {
                    return claimCoinCell(control.nameNumber());
                }
                if (name.size() >= 2 && name[0] == 'y' && control.nameNumber() > 0) {
                    return claimKeyCell(control.nameNumber());
                }
                if (name == "btnclose") return dailyrewardclose();
            }
        });
    }
    dailyreward_.gotoAndStop(1);
    dailyreward_.hide();
    if (!daily_invit_popup_) {
        daily_invit_popup_ = platform_.stage.create("DailyInvitePopup");
        daily_invit_popup_.setName("daily_invit_popup");
        platform_.stage.root().addChild(daily_invit_popup_);
        daily_invit_popup_["invite"].on(Event::Click, scope_, "share", [this] {
            if (daily_ShareFunForRefferal) daily_ShareFunForRefferal();
        });
        daily_invit_popup_["btnClose"].on(Event::Click, scope_, "close",
                                          [this] { closeDailyPopup(daily_invit_popup_); });
        newgame_popup_ = platform_.stage.create("NewGamePopup");
        newgame_popup_.setName("newgame_popup");
        platform_.stage.root().addChild(newgame_popup_);
        newgame_popup_["newlink_btn"].onPress(
            scope_, [this] { platform_.device.openLink(platform_.settings.text("DEVELOPER_PAGE")); });
        newgame_popup_["btnClose"].onPress(scope_, [this] { closeDailyPopup(newgame_popup_); });
    }
    daily_invit_popup_.hide();
    newgame_popup_.hide();
}

void Economy::daily_ShareFunpopup(bool automatic) {
    if (!automatic) shell_.ClickSound();
    // Once the automatic form was shown, a close shuts the daily panel too.
    if (automatic) inviteClosesPanel_ = true;
    shell_.analytics().logdailyinvitefrends();
    daily_invit_popup_.show();
    daily_invit_popup_.raise();
}

void Economy::closeDailyPopup(const Clip& popup) {
    shell_.btnSoundFun();
    popup.hide();
    if (popup == newgame_popup_ || inviteClosesPanel_) endDailyShowing();
}

void Economy::endDailyShowing() {
    // The empty frame drops the claim animations with their ends: what they would have shown and
    // written is done here.
    const bool flying = coinFlying_ || keyFlying_;
    coinFlying_ = false;
    keyFlying_ = false;
    dailyClaiming_ = false;
    dailyreward_.hide();
    dailyreward_.gotoAndStop(1);
    if (flying) updateCoins();
}

void Economy::afterCoinClaim() {
    // The first claim ever asks for an invite, later ones show another game of the maker; each only
    // where the game can share, or has a game to show.
    auto& daily = keys_.dailyReward;
    if (!daily.autoopen_daily_invit.get() && daily_ShareFunForRefferal) {
        daily.autoopen_daily_invit.set(true);
        return daily_ShareFunpopup(true);
    }
    darilyreward_newgame_visible();
}

void Economy::darilyreward_newgame_visible() {
    const bool online = shell_.outreach.dailyRewardPromoLoaded();
    // Without the package or a store page to open the pop-up could only be closed: the panel stays.
    if (!online && platform_.settings.text("DEVELOPER_PAGE").empty()) {
        if (dailyreward_.visible()) DailyRewardFun();
        return;
    }
    newgame_popup_.show();
    newgame_popup_.raise();
    online ? Invit_dailyOnline_promo() : Invit_dailyoffline_promo();
}

void Economy::Invit_dailyOnline_promo() {
    newgame_popup_.gotoAndStop("online");
    Clip holder = newgame_popup_["exit_promo"];
    holder.show();
    shell_.outreach.darilyreward_newgame(newgame_popup_);
}

void Economy::Invit_dailyoffline_promo() {
    newgame_popup_.gotoAndStop("offline");
}

int Economy::freeCoinAmount() const {
    const int base = dailyRewardValue;
    return keys_.referral.dailyreward_invited.get() ? base + inviteBonus : base;
}

void Economy::askTime(std::function<void(std::optional<double>)> answer) {
    const std::string host = platform_.settings.text("TIME_SERVER");
    const std::int64_t now = platform_.device.wallClock();
    if (host.empty()) {
        // No time server: the device's clock answers, a moment later as a server would.
        const std::int64_t seconds = now / 1000;  // in whole seconds, as a server's clock answers
        scope_.soon([answer = std::move(answer), seconds] { answer(static_cast<double>(seconds)); });
        return;
    }
    timeRequest_ = platform_.http.get({
        .url = host + "/korvexgames/GetDate1.php?id=" + std::to_string(now),
        .done = scope_.guard([answer = std::move(answer)](const HttpResponse& response) {
            if (response.ok()) answer(secondsIn(response.body));
        }),
        .maxBytes = 64,
    });
}

void Economy::gettime() {
    askTime([this](std::optional<double> now) { dayCheck(now); });
}

void Economy::dayCheck(std::optional<double> now) {
    if (!now) return;
    numCurrentTime_ = *now;
    auto& daily = keys_.dailyReward;
    if (*now - daily.gift_opened_server_Time.get() > secondsADay) {
        daily.gift_Timer_checked.set(true);
        resetvalues();
        DailyRewardFun();
    }
}

void Economy::resetvalues() {
    auto& daily = keys_.dailyReward;
    daily.isDailyRewardShow.set(false);
    daily.Dayvalue4.set(false);
    daily.FreeCoin11.set(false);
    daily.hintsuccess1.set(false);
    daily.keysuccess1.set(false);
    for (int n = 2; n <= ladderCells; ++n) {
        daily.hintsuccess[n].set(false);
        daily.keysuccess[n].set(false);
    }
    for (int n = 1; n <= 2; ++n) {
        daily.HintAdCount[n].set(0);
        daily.KeyAdCount[n].set(0);
        daily.SkipAdCount[n].set(0);
    }
}

void Economy::DailyRewardFun() {
    if (!dailyreward_) return;
    auto& daily = keys_.dailyReward;
    daily.isDailyRewardShow.set(true);
    daily.gift_Timer_checked.set(true);
    stampDate();
    Clip panel = dailyreward_;
    panel.gotoAndStop(2);
    panel.show();
    panel.raise();
    const bool coinClaimed = daily.hintsuccess1.get() || daily.FreeCoin11.get();
    panel["btnclose"].setVisible(coinClaimed);
    // The maker's games wait beside the claim; after it they keep what they showed.
    if (!coinClaimed) {
        shell_.outreach.DailyReward_promo_init1(panel, true);
        shell_.outreach.Daily_promo_init1(panel, true);
    }
    panel["htxt"].setText(std::to_string(coins()));
    panel["ktxt"].setText(std::to_string(keys()));
    // A claim under way plays on to its end, which shows the new balances on every screen.
    if (!coinFlying_ && !keyFlying_) panel["dailyhitpopup"].hide();
    if (!coinFlying_) {
        panel["anim"].gotoAndStop(1);
        panel["anim"].hide();
    }
    if (!keyFlying_) {
        panel["anim1"].gotoAndStop(1);
        panel["anim1"].hide();
    }
    panel["pros"].hide();
    panel["w3.t1.dtxt"].setText(std::to_string(daily.HintAdCount[1].get()));
    panel["w4.t2.dtxt"].setText(std::to_string(daily.HintAdCount[2].get()));
    panel["y3.s1.dtxt"].setText(std::to_string(daily.KeyAdCount[1].get()));
    panel["y4.s2.dtxt"].setText(std::to_string(daily.KeyAdCount[2].get()));

    // Each row: the first unclaimed cell is claimable, the ones before it claimed.
    auto row = [&panel](char prefix, bool first, auto success, std::string_view load) {
        for (int n = 1; n <= ladderCells; ++n) panel.numbered(std::string(1, prefix), n).gotoAndStop(locked);
        int next = 0;
        if (!first) {
            next = 1;
        } else {
            next = ladderCells + 1;
            for (int n = 2; n <= ladderCells; ++n) {
                if (!success(n)) {
                    next = n;
                    break;
                }
            }
        }
        for (int n = 1; n < next && n <= ladderCells; ++n)
            panel.numbered(std::string(1, prefix), n).gotoAndStop(claimed);
        if (next <= ladderCells) panel.numbered(std::string(1, prefix), next).gotoAndStop(claimable);
        panel[load].gotoAndStop(std::min(next, ladderCells));
    };
    row(
        'w', daily.hintsuccess1.get() || daily.FreeCoin11.get(), [&daily](int n) { return daily.hintsuccess[n].get(); },
        "coinload1");
    row(
        'y', daily.keysuccess1.get(), [&daily](int n) { return daily.keysuccess[n].get(); }, "keyload1");
    // The free coins or the video's: once one is claimed, that cell shows it taken and the other is gone.
    const bool videoTaken = daily.FreeCoin11.get() && !daily.hintsuccess1.get();
    panel["w11"].setVisible(coinClaimed ? videoTaken : !keys_.referral.dailyreward_invited.get());
    panel["w11"].gotoAndStop(coinClaimed ? claimed : claimable);
    panel["w1"].setVisible(!videoTaken);
    panel["w5.coinrandombonus"].setText(daily.hintsuccess[5].get() ? std::to_string(RewardCount5_) : "?");
    panel["y5.keyrandombonus"].setText(daily.keysuccess[5].get() ? std::to_string(RewardCount15_) : "?");
    const bool invited = keys_.referral.dailyreward_invited.get();
    Clip prompt = panel["daily_inviteMC"];
    prompt.setVisible(!invited && static_cast<bool>(daily_ShareFunForRefferal));
    // An invited player has no invite to make: the second promotion takes the prompt's place, when it
    // has one of its own to show.
    panel["promo_mc"].setVisible(invited && shell_.outreach.secondSlotShows());
    // With nothing under it, the first slot stands in the middle of the column.
    const bool columnShared = prompt.visible() || panel["promo_mc"].visible();
    panel["promo_mc1"].setY(columnShared ? dailyColumnTop : dailyColumnMiddle);
    prompt["invite_btn"].on(Event::Click, scope_, "invite", [this] { daily_ShareFunpopup(false); });
    panel["w1.coinbox"].setText(invited ? std::to_string(inviteBonus) + " + " + std::to_string(dailyRewardValue)
                                        : std::to_string(freeCoinAmount()));
}

void Economy::stampDate() {
    auto& daily = keys_.dailyReward;
    if (!daily.isDailyRewardShow.get()) return;
    const std::time_t now = static_cast<std::time_t>(platform_.device.wallClock() / 1000);
    std::tm date{};
    localtime_r(&now, &date);
    if (!daily.Dayvalue4.get()) {
        daily.Dayvalue4.set(true);
        daily.rewarddays.set(date.tm_mday);
        daily.rewardmonth.set(date.tm_mon + 1);
        daily.rewardyear.set(date.tm_year + 1900);
    }
}

void Economy::claimCoinCell(int cell) {
    shell_.btnSoundFun();
    Clip panel = dailyreward_;
    Clip pressed = panel.numbered("w", cell);
    if (pressed.currentFrame() != claimable || dailyClaiming_) return;
    auto& daily = keys_.dailyReward;
    if (cell == 11) {
        LevelReward2_ = true;
        dailyLadder_ = 0;
        panel["pros"].show();
        panel["pros"].gotoAndPlay(2);
        return displayIncentivizedAd();
    }
    if (cell == 1) {
        if (daily.hintsuccess1.get() || daily.FreeCoin11.get()) return;
        // The free claim ends any wait for the video cell, so a late video pays nothing more.
        LevelReward2_ = false;
        daily.hintsuccess1.set(true);
        payCoinCell(freeCoinAmount());
        shell_.analytics().logDailyRewardAdEvent("DAILYREWARD_COIN_FREE");
        return;
    }
    LevelReward2_ = false;
    dailyLadder_ = cell;
    panel["pros"].show();
    panel["pros"].gotoAndPlay(2);
    displayIncentivizedAd();
}

void Economy::payCoinCell(int amount) {
    Clip panel = dailyreward_;
    dailyClaiming_ = true;
    panel["btnclose"].show();
    panel["pros"].hide();
    panel["w1"].hide();
    panel["w11"].hide();
    panel["dailyhitpopup"].show();
    panel["dailyhitpopup"].gotoAndStop("coins");
    panel["dailyhitpopup.amount"].setText("+" + std::to_string(amount));
    Clip anim = panel["anim"];
    anim.show();
    anim.gotoAndPlay(2);
    coinFlying_ = true;
    anim.setFrameScript(scope_, claimFrames, [this] { animendpopuphint(); });
    shell_.sounds().Playsound("coin");
    grant(amount);
    // The day counts from this claim; a time answer that is a number replaces the stamp a moment later.
    keys_.dailyReward.gift_opened_server_Time.set(numCurrentTime_);
}

void Economy::dailyrewardedgiftfun() {
    LevelReward2_ = false;
    auto& daily = keys_.dailyReward;
    if (daily.hintsuccess1.get() || daily.FreeCoin11.get()) return;
    daily.FreeCoin11.set(true);
    payCoinCell(videoCellCoins);
    shell_.analytics().logFull_Daily_RewardedVideoSuccess();
}

void Economy::ladderGrant() {
    const int cell = dailyLadder_;
    dailyLadder_ = 0;
    if (cell == 0) return;
    auto& daily = keys_.dailyReward;
    const bool keyRow = cell > ladderCells;
    const int n = keyRow ? cell - ladderCells : cell;
    if (n < 2 || n > ladderCells) return;
    const LadderCell& step = (keyRow ? keyLadder : coinLadder)[n - 2];
    Saved<bool>& done = keyRow ? daily.keysuccess[n] : daily.hintsuccess[n];
    if (done.get()) return;
    if (step.videos > 0) {
        Saved<int>& count = keyRow ? daily.KeyAdCount[n - 2] : daily.HintAdCount[n - 2];
        count.set(count.get() + 1);
        if (count.get() < step.videos) return DailyRewardFun();
    }
    int amount = step.amount;
    if (amount == 0) {
        const int* draws = keyRow ? keyDraws : coinDraws;
        amount = draws[platform_.device.random(0, 3)];
        (keyRow ? RewardCount15_ : RewardCount5_) = amount;
    }
    done.set(true);
    keyRow ? grant(0, amount) : grant(amount);
    shell_.analytics().logDailyRewardAdEvent(step.item);
    shell_.sounds().Playsound("coin");
    updateCoins();
    DailyRewardFun();
}

void Economy::claimKeyCell(int cell) {
    shell_.btnSoundFun();
    Clip panel = dailyreward_;
    Clip pressed = panel.numbered("y", cell);
    if (pressed.currentFrame() != claimable) return;
    auto& daily = keys_.dailyReward;
    if (cell == 1) {
        // One key a day, however often the cell is tapped while its animation plays.
        if (daily.keysuccess1.get()) return;
        daily.keysuccess1.set(true);
        panel["dailyhitpopup"].show();
        panel["dailyhitpopup"].gotoAndStop("keys");
        panel["dailyhitpopup.amount"].setText("+" + std::to_string(freeKeys));
        Clip anim = panel["anim1"];
        anim.show();
        anim.gotoAndPlay(2);
        keyFlying_ = true;
        anim.setFrameScript(scope_, claimFrames, [this] { animendpopupkey(); });
        shell_.sounds().Playsound("coin");
        grant(0, freeKeys);
        shell_.analytics().logDailyRewardAdEvent("DAILYREWARD_KEY_FREE");
        return;
    }
    LevelReward2_ = false;
    dailyLadder_ = ladderCells + cell;
    panel["pros"].show();
    panel["pros"].gotoAndPlay(2);
    displayIncentivizedAd();
}

void Economy::animendpopuphint() {
    coinFlying_ = false;
    Clip panel = dailyreward_;
    panel["anim"].gotoAndStop(1);
    panel["anim"].hide();
    panel["htxt"].setText(std::to_string(coins()));
    panel["ktxt"].setText(std::to_string(keys()));
    updateCoins();
    scope_.after(afterCoinClaimDelay, [this] {
        dailyClaiming_ = false;
        askTime([this](std::optional<double> now) {
            if (!now) return;
            keys_.dailyReward.gift_opened_server_Time.set(*now);
            shell_.files().mainStorage();
        });
        afterCoinClaim();
    });
}

void Economy::animendpopupkey() {
    keyFlying_ = false;
    Clip panel = dailyreward_;
    panel["anim1"].gotoAndStop(1);
    panel["anim1"].hide();
    panel["htxt"].setText(std::to_string(coins()));
    panel["ktxt"].setText(std::to_string(keys()));
    updateCoins();
    scope_.after(afterKeyClaim, [this] {
        DailyRewardFun();
        auto& daily = keys_.dailyReward;
        if (daily.hintsuccess1.get() && daily.keysuccess1.get()) dailyreward_.hide();
    });
}

void Economy::dailyrewardclose() {
    LevelReward2_ = false;
    dailyLadder_ = 0;
    shell_.ClickSound();
    endDailyShowing();
}

}  // namespace tamboril
