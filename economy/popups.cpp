// The ad-end, task-reward and player-type pop-ups: the game keeps them, though no road opens them.
#include <string>

#include "economy/economy.h"
#include "levels/contract/level_container.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int taskRewardCoins = 10;
constexpr int taskRewardAnimationEnd = 18;
constexpr Milliseconds keyShownAfter{1000};
constexpr Milliseconds adEndHides{2000};

}  // namespace

void Economy::buildDormantPopups() {
    if (!adendpop_) {
        adendpop_ = platform_.stage.create("AdEndPopup");
        adendpop_.setName("adendpop");
        platform_.stage.root().addChild(adendpop_);
        adendpop_.setFrameScript(scope_, "a1", [this] {
            adendpop_["Txtkeys"].setText(std::to_string(keys()));
            adendpop_.gotoAndStop(1);
            adendpop_.hide();
        });
        adendpop_.setFrameScript(scope_, "a2", [this] {
            adendpop_["Txtkeys"].setText(std::to_string(keys()));
            scope_.after(adEndHides, [this] {
                adendpop_.hide();
                adendpop_.gotoAndStop(1);
            });
        });

        TaskReward_ = platform_.stage.create("TaskRewardPopup");
        TaskReward_.setName("TaskReward");
        platform_.stage.root().addChild(TaskReward_);

        playerpopup_ = platform_.stage.create("PlayerPopup");
        playerpopup_.setName("playerpopup");
        platform_.stage.root().addChild(playerpopup_);
    }
    adendpop_.gotoAndStop(1);
    adendpop_.hide();
    TaskReward_.gotoAndStop(1);
    TaskReward_.hide();
    playerpopup_.hide();
}

void Economy::adendpopplayfun() {
    adendpop_.show();
    adendpop_.raise();
    adendpop_.gotoAndPlay(2);
    grant(0, 1);
    scope_.after(keyShownAfter, [this] { adendpop_["Txtkeys"].setText(std::to_string(keys())); });
}

void Economy::TaskRewardpopfun() {
    TaskReward_.show();
    TaskReward_.raise();
    TaskReward_.gotoAndStop(2);
    TaskReward_["anim"].gotoAndStop(1);
    TaskReward_["txtcoins"].setText(std::to_string(coins()));
    TaskReward_["claim"].onPress(scope_, [this] { TaskRewardAdfun(); });
    TaskReward_["continueBtn"].onPress(scope_, [this] { RejectTaskReward(); });
}

void Economy::TaskRewardAdfun() {
    Taskreward_Advar_ = true;
    TaskReward_["claim.pros"].show();
    TaskReward_["claim.pros"].gotoAndPlay(2);
    displayIncentivizedAd();
}

void Economy::TaskRewardAvailable() {
    grant(taskRewardCoins);
    updateCoins();
    TaskReward_["claim.pros"].gotoAndStop(1);
    TaskReward_["claim.pros"].hide();
    Clip anim = TaskReward_["anim"];
    anim.setFrameScript(scope_, taskRewardAnimationEnd, [this] { TaskRewardClaim(); });
    anim.gotoAndPlay(2);
}

void Economy::TaskRewardClaim() {
    TaskReward_["txtcoins"].setText(std::to_string(coins()));
    TaskReward_.hide();
    TaskReward_.gotoAndStop(1);
    if (!Taskreward_Advar_) return;
    Taskreward_Advar_ = false;
    if (level_) level_->funActionTaskCompleted();
}

void Economy::RejectTaskReward() {
    Taskreward_Advar_ = false;
    TaskReward_.hide();
    TaskReward_.gotoAndStop(1);
    funCheckToShowInterstitialAds();
}

void Economy::playerfun() {
    if (playertype_.get()) return;
    playerpopup_.show();
    playerpopup_.raise();
    playerpopup_["p1"].onPress(scope_, [this] { Selecttypefun(1); });
    playerpopup_["p2"].onPress(scope_, [this] { Selecttypefun(2); });
}

void Economy::Selecttypefun(int choice) {
    const bool expert = choice == 1;
    shell_.analytics().logPlayerType(expert ? "EXPERT_PLAYER" : "BIGINNER_PLAYER");
    ExpertPlayer_.set(expert);
    BiginnerPlayer_.set(!expert);
    shell_.ClickSound();
    playertype_.set(true);
    playerpopup_.hide();
}

void Economy::titleArrived() {
    CheckGiftAvailability();
    auto& daily = keys_.dailyReward;
    if (!daily.isDailyRewardShow.get() && playertype_.get() && daily.gift_Timer_checked.get()) DailyRewardFun();
}

}  // namespace tamboril
