// The promotion slots of the shell's panels, the hand-over of a loaded package, and what its buttons call.
#include <algorithm>

#include "outreach/outreach.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr Promotion::Kind dailyRewardKind{
    .name = "dailyReward_promo",
    .versionHost = "STUDIO_HOST",
    .versionPath = "/korvexgames/moregamesflash/android/dailyRewardpromotion.xml",
    .versionElement = "dailyExitpromo_version",
    .firstPath = "/android/dailyReward_promo",
    .secondPath = "/korvexgames/moregamesflash/android/dailyReward_promo",
};
constexpr Promotion::Kind rewardKind{
    .name = "Reward_promo",
    .versionHost = "MORE_GAMES_HOST",
    .versionPath = "/android/Rewardpromotion.xml",
    .versionElement = "Rewardpromo_version",
    .firstPath = "/android/Reward_promo",
    .secondPath = "/korvexgames/moregamesflash/android/Reward_promo",
};
constexpr Promotion::Kind exitKind{
    .name = "Exit_promo",
    .versionHost = "MORE_GAMES_HOST",
    .versionPath = "/android/Exitpromotion.xml",
    .versionElement = "Exitpromo_version",
    .firstPath = "/android/Exit_promo",
    .secondPath = "/korvexgames/moregamesflash/android/Exit_promo",
};

// The heading over a slot, by its frame: 1 a new release, 2 recommended, 3 trending, 4 latest.
constexpr std::string_view headings[] = {"promo.newRelease", "promo.recommended", "promo.trending", "promo.latest"};

// The name at a counter, from 1; an empty one for a counter that a package set out of range.
std::string nameAt(const std::vector<std::string>& names, int counter) {
    if (counter < 1 || counter > static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(counter - 1)];
}

// Places the display in the holder, as large as fits the holder's own box where its artwork gives one,
// else the given size.
void fitInto(const Clip& holder, const Clip& display, float width, float height) {
    Rect room = holder.localBounds();
    if (room.width > 0 && room.height > 0) {
        width = room.width;
        height = room.height;
    }
    display.setScale(1);
    Rect box = display.localBounds();
    if (box.width > 0 && box.height > 0) display.setScale(std::min(width / box.width, height / box.height));
    holder.addChild(display);
}

}  // namespace

void Outreach::startPromotions() {
    PromotionKeys& keys = shell_.keys().promotions;
    if (!dailyReward_) {
        dailyReward_ =
            std::make_unique<Promotion>(shell_, platform_, dailyRewardKind, keys.dailyRewardPromotion_version);
        reward_ = std::make_unique<Promotion>(shell_, platform_, rewardKind, keys.RewardPromotion_version);
        exit_ = std::make_unique<Promotion>(shell_, platform_, exitKind, keys.ExitPromotion_version);
    }
    dailyReward_->start(true);
    reward_->start(false);
    exit_->start(false);
}

// --- Slots ---

int Outreach::categoryHeading(bool secondSlot) const {
    const int category = shell_.keys().promotions.promocategory.get();
    return secondSlot && category == 1 ? 2 : category;
}

void Outreach::slot(const Clip& slot, Promotion& promotion, int heading, float width, float height,
                    void (Outreach::*offlineOperation)()) {
    if (!slot) return;
    slot.gotoAndStop(1);
    if (!promotion.loaded()) {
        slot.find("Gplay_btn").onPress(scope_, [this, offlineOperation] {
            (this->*offlineOperation)();
            shell_.ClickSound();
        });
        return;
    }
    slot.gotoAndStop(2);
    Clip holder = slot.find("exit_promo");
    Clip display = promotion.display();
    holder.show();
    holder.removeAddedChildren();
    fitInto(holder, display, width, height);
    if (heading >= 1 && heading <= 4) {
        slot.find("pro_heading.catagory_text").setTextKey(std::string(headings[heading - 1]));
    }
}

void Outreach::exitFlags(bool congrate, bool pause, bool exit) {
    congrate_promo = congrate;
    pause_promo = pause;
    deactivate_promo = false;
    Exit_promo = exit;
}

void Outreach::Pause_promo_init1(const Clip& panel) {
    slot(panel.find("promo_mc"), *exit_, categoryHeading(false), 275, 171, &Outreach::offlineGplay_btn_clicked);
    if (!exit_->loaded()) return;
    exitFlags(false, true, false);
    TonewPromotion();
}

void Outreach::cong_promo_init1(const Clip& panel, int level) {
    Clip promo = panel.find("promo_mc");
    promo.setVisible(level > 3);
    if (level <= 3) return;
    slot(promo, *exit_, categoryHeading(false), 275, 171, &Outreach::congratspromo);
    if (!exit_->loaded()) return;
    exitFlags(true, false, false);
    LevelEndPromo = false;
    TonewPromotion();
}

void Outreach::exit_promo_init(const Clip& panel, bool offlineOnly) {
    Clip promo = panel.find("promo_mc");
    if (offlineOnly || !exit_->loaded()) {
        promo.gotoAndStop(1);
        promo.find("Gplay_btn").onPress(scope_, [this] {
            offlineGplay_btn_clicked();
            shell_.ClickSound();
        });
        return;
    }
    slot(promo, *exit_, categoryHeading(false), 300, 189, &Outreach::offlineGplay_btn_clicked);
    exitFlags(false, false, true);
    TonewPromotion();
}

void Outreach::DailyReward_promo_init1(const Clip& panel, bool dailyRewardPanel) {
    slot(panel.find("promo_mc1"), *reward_, 1, 302, 200,
         dailyRewardPanel ? &Outreach::dailyreward_offline2 : &Outreach::RewardofflineGplay_btn_clicked);
    if (reward_->loaded()) TonewRewardPromotion();
}

bool Outreach::secondSlotShows() const {
    return (exit_ && exit_->loaded()) || (reward_ && reward_->loaded());
}

void Outreach::Daily_promo_init1(const Clip& panel, bool dailyRewardPanel) {
    Clip promo = panel.find("promo_mc");
    slot(promo, *exit_, categoryHeading(true), 302, 200,
         dailyRewardPanel ? &Outreach::dailyreward_offline1 : &Outreach::levelendpromo_clicked);
    promo.setVisible(secondSlotShows());
    if (!exit_->loaded()) return;
    exitFlags(true, false, false);
    reward_open = true;
    TonewPromotion();
}

bool Outreach::darilyreward_newgame(const Clip& popup) {
    if (!dailyRewardPromoLoaded()) return false;
    Clip holder = popup.find("exit_promo");
    Clip display = dailyReward_->display();
    holder.removeAddedChildren();
    fitInto(holder, display, 1700, 900);
    dailyTonewRewardPromotion();
    return true;
}

// --- Hand-over: the package's buttons ---

void Outreach::TonewPromotion() {
    // The exit package's display, as the package would wire it: each category button opens the game at
    // its counter and moves the counter on to the next game.
    Clip display = exit_->display();
    PromotionKeys& keys = shell_.keys().promotions;
    display.find("newRelease").onPress(scope_, [this] {
        Gplay_btn_clicked_Newrelease(exit_->data().newReleaseLink);
        auto& counter = shell_.keys().promotions.newrelease_promo_count;
        counter.setUnsaved(counter.get() + 1);
        promo_variable_save();
    });
    struct Category {
        std::string_view button;
        Saved<int>& counter;
        const std::vector<std::string>& links;
        void (Outreach::*callback)(const std::string&);
    };
    const PromotionData& data = exit_->data();
    for (const Category& category : {
             Category{"recommended", keys.Recomanded_promo_count, data.recommendedLinks,
                      &Outreach::Gplay_btn_clicked_Recomanded},
             Category{"trending", keys.Trending_promo_count, data.trendingLinks, &Outreach::Gplay_btn_clicked_Trending},
             Category{"latest", keys.Latest_promo_count, data.latestLinks, &Outreach::Gplay_btn_clicked_Latest},
         }) {
        display.find(category.button)
            .onPress(scope_,
                     [this, &counter = category.counter, &links = category.links, callback = category.callback] {
                         (this->*callback)(nameAt(links, counter.get()));
                         const int games = std::max(1, static_cast<int>(links.size()));
                         counter.setUnsaved(counter.get() % games + 1);
                         promo_variable_save();
                     });
    }
}

void Outreach::TonewRewardPromotion() {
    reward_->display().find("newRelease").onPress(scope_, [this] {
        RewardGplay_btn_clicked_Newrelease(reward_->data().newReleaseLink);
        auto& counter = shell_.keys().promotions.Rewardnewrelease_promo_count;
        counter.setUnsaved(counter.get() + 1);
        Rewardpromo_variable_save();
    });
}

void Outreach::dailyTonewRewardPromotion() {
    dailyReward_->display().find("newRelease").onPress(scope_, [this] {
        dailyRewardGplay_btn_clicked_Newrelease(dailyReward_->data().newReleaseLink);
        auto& counter = shell_.keys().promotions.dailyRewardnewrelease_promo_count;
        counter.setUnsaved(counter.get() + 1);
        dailyRewardpromo_variable_save();
    });
}

// --- What the packages call ---

void Outreach::openRemote(const std::string& link) {
    // A link from a package or a remote file opens only as a web page.
    if (link.starts_with("https://")) platform_.device.openLink(link);
}

void Outreach::logByFlag(const std::string& name) {
    ShellAnalytics& analytics = shell_.analytics();
    if (congrate_promo) {
        analytics.logGamecongrate_promo(name);
    } else if (pause_promo) {
        analytics.logGamepause_promo(name);
    } else if (deactivate_promo) {
        analytics.logGamedeactivate_promo(name);
    } else if (Exit_promo) {
        analytics.logGameExit_promo(name);
    }
}

void Outreach::Gplay_btn_clicked_Newrelease(const std::string& link) {
    openRemote(link);
    if (congrate_promo || pause_promo || deactivate_promo || Exit_promo) {
        shell_.analytics().logGamecongrate_promo(exit_->data().newGameName);
    }
}

void Outreach::Gplay_btn_clicked_Recomanded(const std::string& link) {
    openRemote(link);
    logByFlag(nameAt(exit_->data().RecomondedGame_Name, shell_.keys().promotions.Recomanded_promo_count.get()));
}

void Outreach::Gplay_btn_clicked_Trending(const std::string& link) {
    openRemote(link);
    logByFlag(nameAt(exit_->data().TrendingGameGame_Name, shell_.keys().promotions.Trending_promo_count.get()));
}

void Outreach::Gplay_btn_clicked_Latest(const std::string& link) {
    openRemote(link);
    logByFlag(nameAt(exit_->data().LatestGameGame_Name, shell_.keys().promotions.Latest_promo_count.get()));
}

void Outreach::RewardGplay_btn_clicked_Newrelease(const std::string& link) {
    openRemote(link);
    if (congrate_promo || pause_promo || deactivate_promo || Exit_promo) {
        shell_.analytics().logGamecongrate_promo(reward_->data().newGameName);
    }
}

void Outreach::dailyRewardGplay_btn_clicked_Newrelease(const std::string& link) {
    openRemote(link);
    shell_.analytics().logDailyrewardnew_promo(dailyReward_->data().newGameName);
}

void Outreach::promo_variable_save() {
    PromotionKeys& keys = shell_.keys().promotions;
    for (Saved<int>* counter : {&keys.Trending_promo_count, &keys.Latest_promo_count, &keys.Recomanded_promo_count,
                                &keys.newrelease_promo_count, &keys.promocategory}) {
        counter->set(counter->get());
    }
}

void Outreach::Rewardpromo_variable_save() {
    auto& counter = shell_.keys().promotions.Rewardnewrelease_promo_count;
    counter.set(counter.get());
}

void Outreach::dailyRewardpromo_variable_save() {
    auto& counter = shell_.keys().promotions.dailyRewardnewrelease_promo_count;
    counter.set(counter.get());
}

// --- The fixed offer ---

void Outreach::offline(bool log, std::string_view suffix) {
    platform_.device.openLink(platform_.settings.text("OFFLINE_GAME_PAGE"));
    if (log)
        shell_.analytics().logGameoffline_promo(platform_.settings.text("OFFLINE_GAME_NAME") + std::string(suffix));
}

void Outreach::offlineGplay_btn_clicked() {
    offline(congrate_promo || pause_promo || deactivate_promo || Exit_promo, "");
}

void Outreach::congratspromo() {
    offline(congrate_promo, "");
}

void Outreach::levelendpromo_clicked() {
    offline(congrate_promo, "_LevelEndpromo");
}

void Outreach::RewardofflineGplay_btn_clicked() {
    offline(true, "_LevelEndpromo");
}

void Outreach::dailyreward_offline1() {
    offline(congrate_promo, "_DailyReward");
}

void Outreach::dailyreward_offline2() {
    offline(congrate_promo, "_DailyReward");
}

void Outreach::Exitpromoclicked() {
    offline(congrate_promo, "_EXITpromo");
}

}  // namespace tamboril
