/*
 * Runs the panel shown when a level ends, from its texts through the stars and the reward box to
 * the buttons that leave or replay the level. Frame scripts drive it: congpanstop binds steps to
 * the star clip's labels, the last step calls endStep, and rewardvisible shows the box or goes on
 * to the closing prompts. A claim sets its flags, plays the coin animation and is credited on that
 * clip's last frame. The nextstop flag shared with the completion holds back next, home and replay
 * until the stars have settled, and run_ makes delayed work of an earlier completion void.
 */
#include "levels/select/congratulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// One label more than there are stars: s1 to s5 each decide whether another star follows, and s6
// is the end, where the result is drawn.
constexpr int starLabels = 6;
constexpr int maxStars = 5;
constexpr std::array<int, 6> signInLevels{3, 9, 13, 17, 21, 24};
constexpr int communityUpTo = 3;
// The full-screen promotion is asked for on every 13th level.
constexpr int fullPromotionEvery = 13;
// How far the reward box's coins move down, from above its left promotion slot into the slot's place.
constexpr float rewardBalanceDrop = 160;

std::string starLabel(int j) {
    return "s" + std::to_string(j);
}

}  // namespace

CongratulationPanel::CongratulationPanel(Shell& shell, LevelLife& life, const Platform& platform)
    : shell_(shell), life_(life), platform_(platform), scope_(platform.stage) {}

Clip CongratulationPanel::panel() const {
    LevelContainer* level = life_.level.container();
    return level ? level->mcGameCong() : Clip{};
}

// LevelEndPromo is set before the slot is filled and is true as long as the level's reward is
// still open. NcoinanimStop comes back here after it has marked the reward taken, so the flag is
// false on that second call.
void CongratulationPanel::congPromotion() {
    Clip cong = panel();
    if (!cong) return;
    const int n = shell_.keys().levels.ssst.get();
    shell_.outreach.LevelEndPromo = !shell_.keys().levels.completion().rewardTaken(n);
    shell_.outreach.cong_promo_init1(cong, n);
}

void CongratulationPanel::rewardPromotions() {
    Clip reward = panel()["reward"];
    if (!reward) return;
    shell_.outreach.DailyReward_promo_init1(reward, false);
    shell_.outreach.Daily_promo_init1(reward, false);
    // The coins stand above the left slot, or in its place when it shows nothing.
    reward["balance"].setY(shell_.outreach.secondSlotShows() ? 0 : rewardBalanceDrop);
}

// Minutes are not wrapped into hours and only the seconds are padded: 65 gives 1:05 and 3600 gives
// 60:00. Zero and negative times give 00:00.
std::string CongratulationPanel::timeText(int seconds) {
    if (seconds <= 0) return "00:00";
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// The shown score depends on the star count: with 3 stars a score below 5000 becomes 5345 and a
// higher one stays, with 5 stars 1000 becomes 7723, and with another count 1000 becomes 5339. A
// skipped level shows 0.
std::string CongratulationPanel::scoreText(int score, int stars, bool skipped) {
    if (skipped) return "0";
    long long r = score;
    if (stars == 3) {
        if (r < 5000) r = 5345;
    } else if (stars == 5) {
        r += 6723;
    } else {
        r += 4339;
    }
    return std::to_string(r);
}

// --- What the completion fills in ---

void CongratulationPanel::promouter(int score) {
    if (life_.level.state() != "cong") return;
    const bool skipped = shell_.keys().levels.levelComplete.get();
    panel()["scorepan.score1"].setText(scoreText(score, life_.level.starCount(), skipped));
}

void CongratulationPanel::fillTexts() {
    Clip cong = panel();
    LevelContainer* level = life_.level.container();
    cong["timeText"].setText(timeText(level ? level->timeCount() : 0));
    showBalance();
    cong["leno.levelNo.txt"].setText(std::to_string(shell_.keys().levels.ssst.get()));
}

void CongratulationPanel::showBalance() {
    panel()["starText"].setText(countText(shell_.keys().wallet.TotalHintCount.get()));
}

void CongratulationPanel::hideRewardBox() {
    panel()["reward"].hide();
}

void CongratulationPanel::clearStarScripts() {
    Clip star = panel()["star"];
    for (int j = 1; j <= starLabels; ++j) star.setFrameScript(scope_, starLabel(j), {});
}

void CongratulationPanel::starsToStart() {
    // A new number makes the delayed closing step in NcoinanimStop see that its completion is
    // over, even if the same level is completed again.
    ++run_;
    // The panel lives on from one completion to the next: what an earlier run bound must not run now.
    clearStarScripts();
    panel()["star"].gotoAndStop("s1");
}

void CongratulationPanel::congpanstop() {
    SavedKeys& keys = shell_.keys();
    const int n = keys.levels.ssst.get();
    CompletionMap completion = keys.levels.completion();
    Clip star = panel()["star"];
    star.show();
    if (keys.levels.levelComplete.get()) {
        life_.completion.nextstop = false;
        congpanelvisible();
        return;
    }
    // Level 50 pays no reward, and a level whose reward was taken has no box to wait for, so both
    // finish their sequence and arm the buttons at once. Otherwise the sequence is marked finished
    // only with the claim, in NcoinanimStop.
    if (n < lastLevel && !completion.rewardTaken(n)) {
        rewardcheck = true;
        starnewfun();
    } else {
        starnewfun();
        completion.markSequenceFinished(n);
        Nxtadd();
    }
    keys.levels.completed.set(completion.data());
}

// --- The star animation ---

void CongratulationPanel::starnewfun() {
    Clip star = panel()["star"];
    for (int j = 1; j < starLabels; ++j) star.setFrameScript(scope_, starLabel(j), [this, j] { starStep(j); });
    star.setFrameScript(scope_, starLabel(starLabels), [this] { starLast(); });
}

// Runs on labels s1 to s5, and label j asks whether j - 1 stars are all there are. With 3 stars,
// s1 to s3 play on with a sound each, and s4 jumps to s6, where starLast draws the result. With 5
// stars no label matches and the clip plays through to s6.
void CongratulationPanel::starStep(int label) {
    Clip star = panel()["star"];
    const int stars = std::clamp(life_.level.starCount(), 0, maxStars);
    if (stars == label - 1) {
        life_.completion.nextstop = false;
        // No stars: the clip stays on s1 and the sequence ends here, since starLast is not
        // reached.
        if (label == 1) {
            star.gotoAndStop("s1");
            endStep();
        } else {
            star.gotoAndStop(starLabel(starLabels));
        }
        return;
    }
    star.play();
    shell_.sounds().Playsound("starfix");
    if (label == 1) hideRewardBox();
}

void CongratulationPanel::starLast() {
    Clip star = panel()["star"];
    star.stop();
    const int stars = std::clamp(life_.level.starCount(), 0, maxStars);
    for (int slot = 1; slot <= maxStars; ++slot) star.numbered("s", slot).gotoAndStop(slot <= stars ? 2 : 1);
    endStep();
}

// Both ends of the star animation, no stars and s6, meet here. Setting rewardcheck again lets
// rewardvisible offer the box; whether the reward is still open is decided there from the saved
// completion.
void CongratulationPanel::endStep() {
    life_.completion.nextstop = false;
    rewardcheck = true;
    rewardvisible();
}

// --- The reward box ---

void CongratulationPanel::rewardvisible() {
    SavedKeys& keys = shell_.keys();
    const int n = keys.levels.ssst.get();
    Clip reward = panel()["reward"];
    reward["balance.starText"].setText(countText(keys.wallet.TotalHintCount.get()));
    if (n % 5 == 0) Nxtadd();
    if (n == lastLevel) return;
    coinclick = false;
    if (!keys.levels.completion().rewardTaken(n) && rewardcheck) {
        rewardcheck = false;
        reward.show();
        Clip coins = reward["coinanim"];
        coins.gotoAndStop(1);
        reward["btnClose"].onPress(scope_, [this] { EndRewardclosed(); });
        Clip box = reward["box"];
        box.setFrameScript(scope_, box.totalFrames(), [this] { EndReward(); });
        coins.setFrameScript(scope_, coins.totalFrames(), [this] { NcoinanimStop(); });
        box.gotoAndPlay(2);
        rewardPromotions();
    } else {
        reward.hide();
        congpanelvisible();
    }
}

void CongratulationPanel::EndReward() {
    Clip box = panel()["reward.box"];
    box.gotoAndStop(box.totalFrames());
    box["coina.ctxt"].setText(std::to_string(freeReward));
    box["btn"].onPress(scope_, [this] { calimclosefun(); });
    box["btn1"].onPress(scope_, [this] { calimclosefun1(); });
    box["btn.txt1"].setInteractive(false);
    box["btn1.txt1"].setInteractive(false);
}

// The video claim only asks for the ad; nothing is paid until the economy calls calimreward.
// freeclaim is cleared so that NcoinanimStop grants 15 and not 5.
void CongratulationPanel::calimclosefun() {
    Clip box = panel()["reward.box"];
    box["coina.ctxt"].setText(std::to_string(videoReward));
    freeclaim = false;
    levelend_reward = true;
    box["pros1"].gotoAndPlay(2);
    // The video's grant comes back here, as long as no claim or error has cleared the wait.
    Economy& economy = shell_.economy;
    economy.levelend_reward = true;
    economy.calimreward = [this] { calimreward(); };
    economy.displayIncentivizedAd();
}

void CongratulationPanel::calimreward() {
    // Clearing the flag on the first call makes a repeated callback for the same video do nothing,
    // and a callback that comes after a free claim or a closed box stops here too.
    if (!levelend_reward) return;
    levelend_reward = false;
    shell_.analytics().logLevel_end_watchAd(std::to_string(shell_.keys().levels.ssst.get()));
    claimStart();
}

void CongratulationPanel::calimclosefun1() {
    // Taking the free coins gives up a video still pending, so one box can't pay both amounts.
    levelend_reward = false;
    shell_.economy.levelend_reward = false;
    freeclaim = true;
    Clip box = panel()["reward.box"];
    box["coina.ctxt"].setText(std::to_string(freeReward));
    box["pros1"].gotoAndStop(1);
    shell_.analytics().logLevel_end_freeclaim(std::to_string(shell_.keys().levels.ssst.get()));
    claimStart();
}

void CongratulationPanel::claimStart() {
    Clip box = panel()["reward.box"];
    // Accepts a claim only with the box on its last frame and no other claim under way. Both
    // buttons are then released, and the credit waits for the coin animation's last frame.
    if (box.currentFrame() != box.totalFrames() || coinclick) return;
    box["btn"].offPress(scope_);
    box["btn1"].offPress(scope_);
    // The claim belongs to the level completed now, whatever is open when its coins arrive.
    rewardLevel_ = shell_.keys().levels.ssst.get();
    panel()["reward.coinanim"].gotoAndPlay(2);
    coinclick = true;
    shell_.sounds().Playsound("candyattach");
    showBalance();
}

void CongratulationPanel::NcoinanimStop() {
    // The clip's last-frame script pays only for a started claim, and clearing coinclick first
    // keeps it to one grant per claim.
    if (!coinclick) return;
    coinclick = false;
    SavedKeys& keys = shell_.keys();
    shell_.economy.grant(freeclaim ? freeReward : videoReward);
    freeclaim = false;
    // The coins and the flag that they were taken are saved together, so that neither a quick next
    // button nor a kill of the app can pay the reward twice or mark another level.
    CompletionMap completion = keys.levels.completion();
    completion.markRewardTaken(rewardLevel_);
    completion.markSequenceFinished(rewardLevel_);
    keys.levels.completed.set(completion.data());
    shell_.files().mainStorage();

    Clip reward = panel()["reward"];
    showBalance();
    reward["balance.starText"].setText(countText(keys.wallet.TotalHintCount.get()));
    reward["coinanim"].stop();
    scope_.after(Milliseconds{closeAfterCreditMs}, [this, run = run_, level = rewardLevel_] {
        // Nothing more for a level that was left or replaced in the meantime.
        if (run != run_ || life_.level.state() != "cong" || shell_.keys().levels.ssst.get() != level) return;
        Clip box = panel()["reward"];
        box.hide();
        box["coinanim"].hide();
        Nxtadd();
        congpanelvisible();
        life_.updateCoins();
        congPromotion();
    });
}

// Closing without a claim leaves the reward unmarked, so a later completion of the level offers
// the box again.
void CongratulationPanel::EndRewardclosed() {
    shell_.ClickSound();
    // A video started from the box pays it no more once the box is closed.
    levelend_reward = false;
    shell_.economy.levelend_reward = false;
    panel()["reward"].hide();
    congpanelvisible();
    Nxtadd();
}

// --- Closing prompts and buttons ---

void CongratulationPanel::congpanelvisible() {
    // The prompts are independent and can come together: level 13 gets the full promotion and,
    // when signed out with cloud support, the login popup as well. The rating prompt is asked for
    // until ratemeshowyes is set.
    const int n = shell_.keys().levels.ssst.get();
    if (!shell_.keys().rating.ratemeshowyes.get()) shell_.outreach.ratemepopfun(n);
    if (n % fullPromotionEvery == 0) shell_.outreach.ShowFullPromotion();
    const bool signInLevel = std::find(signInLevels.begin(), signInLevels.end(), n) != signInLevels.end();
    if (signInLevel && shell_.cloud.supported() && !shell_.cloud.signedIn()) shell_.popups.showLoginPopup();
}

void CongratulationPanel::Nxtadd() {
    Clip cong = panel();
    // The panel is reused from level to level: the next button shows again after level 50 hid it.
    cong["mcNext"].setVisible(shell_.keys().levels.ssst.get() != lastLevel);
    cong["nmoreg"].onPress(scope_, [this] { morelevelsfun2(); });
    cong["mcNext"].onPress(scope_, [this] { onclikFFFunNextlevel(); });
    cong["Home_btn"].onPress(scope_, [this] { Home_btnCong(); });
    cong["playagnbtn1"].onPress(scope_, [this] { Nplayagnfn(); });
    cong["Rate_Mc"].onPress(scope_, [this] { RateCongFun(); });
    cong["share_btn"].onPress(scope_, [this] { share_btnFun(); });
}

void CongratulationPanel::onclikFFFunNextlevel() {
    if (life_.completion.nextstop) return;
    LevelSelectionKeys& keys = shell_.keys().levels;
    const int n = keys.ssst.get();
    if (n == shell_.keys().remoteConfig.swftotal.get()) {
        shell_.ClickSound();
        Clip notice = panel()["popup22"];
        notice.show();
        notice["close_btn"].onPress(scope_, [this, notice] {
            shell_.ClickSound();
            notice.hide();
        });
        return;
    }
    keys.lastEntryNo.set(n);
    life_.level.nextBtnClick = true;
    // MainMenu has to come before ssst moves on, because it files the progress under the current
    // ssst. Leaving level 7 from its cong label stores 100 in entry 7; with ssst already at 8,
    // entry 8 would get it instead.
    life_.level.MainMenu();
    keys.ssst.set(n + 1);
    life_.selection.st = n + 1;
    if (keys.LevelOpenedArr.get().contains(Value(n + 1))) {
        life_.selection.GameLoadfun();
    } else {
        life_.selection.valuedisplay();
    }
}

void CongratulationPanel::Home_btnCong() {
    shell_.ClickSound();
    if (life_.completion.nextstop) return;
    life_.level.MainMenu();
}

void CongratulationPanel::Nplayagnfn() {
    if (life_.completion.nextstop) return;
    LevelContainer* level = life_.level.container();
    if (!level) return;
    platform_.audio.stopAll();
    level->playsound("Marrowsnd");
    // A replay is played, not skipped: its completion scores and gets its stars again.
    shell_.keys().levels.levelComplete.set(false);
    level->resets();
    level->clearRecord();
    level->gameMc().gotoAndStop("inst");
}

void CongratulationPanel::RateCongFun() {
    shell_.outreach.rFun();
    shell_.ClickSound();
}

void CongratulationPanel::share_btnFun() {
    // The same share as the title's.
    shell_.titleScreen.share_btnFun();
}

void CongratulationPanel::morelevelsfun2() {
    shell_.popups.askFun1(platform_.settings.text("DEVELOPER_PAGE"));
    shell_.ClickSound();
}

void CongratulationPanel::newpromocongfun() {
    shell_.ClickSound();
    const std::vector<std::string>& links = shell_.titleScreen.newpromarr;
    // Clip frames count from 1, so banner frame 1 opens link 1 and entry 0 is not used; a list too
    // short or an empty link opens nothing.
    const auto frame = static_cast<std::size_t>(panel()["promo1"].currentFrame());
    if (frame < links.size() && !links[frame].empty()) platform_.device.openLink(links[frame]);
}

void CongratulationPanel::showExtras() {
    Clip cong = panel();
    LevelSelectionKeys& keys = shell_.keys().levels;
    Clip banner = cong["promo1"];
    // The banner changes with each call: frame 4 is shown and 5 stored, and after frame 9 the
    // stored value returns to 1. A stored 0 is shown as frame 1 and a value above 9 as frame 9.
    const int frame = static_cast<int>(std::clamp<std::uint32_t>(keys.fpromo1.get(), 1, bannerFrames));
    banner.show();
    banner.gotoAndStop(frame);
    keys.fpromo1.set(frame == bannerFrames ? 1U : static_cast<std::uint32_t>(frame + 1));
    banner.onPress(scope_, [this] { newpromocongfun(); });
    cong["popup22"].hide();
    const bool community = keys.ssst.get() <= communityUpTo;
    cong["socialmedia"].setVisible(community);
    if (community) socialmedia_listener();
}

void CongratulationPanel::socialmedia_listener() {
    struct Page {
        const char* button;
        const char* setting;
        void (ShellAnalytics::*log)();
    };
    static constexpr std::array<Page, 5> pages{{
        {"fbkorvex", "FACEBOOK_PAGE", &ShellAnalytics::logFull_socialmedia_Facebook},
        {"instakorvex", "INSTAGRAM_PAGE", &ShellAnalytics::logFull_socialmedia_insta},
        {"tweetkorvex", "TWITTER_PAGE", &ShellAnalytics::logFull_socialmedia_tweeter},
        {"Wappkorvex", "CHAT_LINK", &ShellAnalytics::logFull_socialmedia_whatsup},
        {"youtubekorvex", "YOUTUBE_PAGE", &ShellAnalytics::logFull_socialmedia_youtube},
    }};
    Clip community = panel()["socialmedia"];
    for (const Page& page : pages) {
        community[page.button].onPress(scope_, [this, page] {
            (shell_.analytics().*page.log)();
            openSetting(page.setting);
            shell_.btnSoundFun();
        });
    }
}

void CongratulationPanel::openSetting(std::string_view setting) {
    const std::string link = platform_.settings.text(setting);
    if (!link.empty()) platform_.device.openLink(link);
}

void CongratulationPanel::ResetGameFun() {
    if (life_.completion.nextstop) return;
    // lastLevel still answers with the level MainMenu has just let go, which lives until its
    // deferred release, so the reset reaches it after the page has been left.
    LevelContainer* level = life_.level.lastLevel();
    if (!level) return;
    platform_.audio.stopAll();
    level->playsound("Marrowsnd");
    level->settingMc().hide();
    level->resets();
    level->clearRecord();
}

}  // namespace tamboril
