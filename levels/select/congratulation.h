#pragma once

#include <string>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct LevelLife;
struct Platform;

// The congratulation panel once a level has reported its completion: its texts, the star animation,
// the level-end reward box (5 coins free, or 15 for a video, once per level), the closing prompts and
// the next, home, replay, rate, share and more-games buttons. The panel is the level's (`mcGameCong`);
// the first level to complete makes it and later levels reuse it.
class CongratulationPanel {
public:
    static constexpr int freeReward = 5;
    static constexpr int videoReward = 15;
    static constexpr int lastLevel = 50;
    static constexpr int bannerFrames = 9;
    // The claim's box closes this long after its coins were credited.
    static constexpr int closeAfterCreditMs = 1000;

    CongratulationPanel(Shell& shell, LevelLife& life, const Platform& platform);

    // The panel of the loaded level; absent without one.
    Clip panel() const;

    // Completion's steps.
    void promouter(int score);
    void fillTexts();
    void showBalance();
    void hideRewardBox();
    // The promotion slot of the panel, and the two of its reward box, filled by the common UI.
    void congPromotion();
    void rewardPromotions();
    void starsToStart();
    void congpanstop();
    void congpanelvisible();
    void Nxtadd();
    void showExtras();

    // The star animation and the reward box.
    void starnewfun();
    void rewardvisible();
    void EndReward();
    void calimclosefun();
    void calimreward();
    void calimclosefun1();
    void NcoinanimStop();
    void EndRewardclosed();

    // The buttons.
    void onclikFFFunNextlevel();
    void Home_btnCong();
    void Nplayagnfn();
    void RateCongFun();
    void share_btnFun();
    void morelevelsfun2();
    void newpromocongfun();
    void socialmedia_listener();
    // The in-level reset, run by the level selection on its way to loading the level again.
    void ResetGameFun();

    // Pure rules, for the tests.
    static std::string timeText(int seconds);
    static std::string scoreText(int score, int stars, bool skipped);

    bool rewardcheck = false;
    bool coinclick = false;
    bool freeclaim = false;
    bool levelend_reward = false;

private:
    void starStep(int label);
    void starLast();
    void endStep();
    void claimStart();
    void openSetting(std::string_view setting);
    void clearStarScripts();

    Shell& shell_;
    LevelLife& life_;
    const Platform& platform_;
    // The level whose reward is being claimed, fixed when the claim starts.
    int rewardLevel_ = 0;
    // Counts completions, so that a delayed step of an earlier one does nothing.
    int run_ = 0;
    Scope scope_;
};

}  // namespace tamboril
