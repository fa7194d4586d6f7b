#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/advert_service.h"
#include "levels/contract/level_charges.h"
#include "platform/clip.h"
#include "platform/scope.h"
#include "platform/services/network_monitor.h"
#include "platform/value.h"
#include "shell/record/saved.h"

namespace tamboril {

class LevelContainer;

class Shell;
class HttpTransfer;
struct Platform;
struct SavedKeys;

// The seven helps that coins buy, one spend panel each.
enum class Help { Hint, SceneHint, PuzzleSkip, LevelSkip, Video, Walkthrough, Glitter };
inline constexpr int helpCount = 7;

// The states of a spend panel, one frame each of the class "SpendPanel".
enum class PanelState { Confirm = 1, Short = 2, Paid = 3, On = 4 };

// What a pending spend left behind while the player earns coins (`selectedState`, `LevelID`).
namespace earn {
inline constexpr int justEarn = 0;
inline constexpr int skipPuzzle = 1;
inline constexpr int hintPanel = 2;
inline constexpr int skipPanel = 3;
inline constexpr int levelSkipPanel = 4;
inline constexpr int walkthrough = 5;
inline constexpr int video = 6;
inline constexpr int hint = 7;
inline constexpr int levelSkip = 18;
inline constexpr int glitter = 25;           // the earn-coins argument of the glitter panel
inline constexpr int glitterRequest = 5;     // what a glitter request leaves pending
inline constexpr int levelSkipRequest = 25;  // what a level-skip request leaves pending
inline constexpr int sceneHint = 29;
inline constexpr int sceneHintCode = 53;
inline constexpr int keys = -1;
}  // namespace earn

// The coin economy of the shell: the wallet, the prices and paid-once lists, the charge operations that
// a level calls, the spend panels, the earn-coins panel and its reward pop-up, the rewarded, interstitial
// and app-open adverts with consent, and the daily reward. Coins and keys change only in `grant`.
class Economy : public LevelCharges {
public:
    Economy(Shell& shell, const Platform& platform, std::unique_ptr<AdvertService> adverts = nullptr);
    ~Economy() override;
    Economy(const Economy&) = delete;
    Economy& operator=(const Economy&) = delete;

    // The price of glitter on a level, which the gameplay bar's glow button shows.
    static constexpr int glitterPrice = 25;

    // --- Start-up and the level's coming and going ---

    // Start-up frame 1, after the record was read: the advert set-up and the consent request.
    void startUp();
    // Start-up frame 9: the spend panels, the earn-coins panel, the pop-ups (all hidden) and the prices.
    void buildPanels();
    // A level was handed over: its glitter state, and the level the panels talk to.
    void levelLoaded(LevelContainer& level);
    // The level goes: every spend panel hides and forgets its callback, and the level-end reward's
    // pending video is dropped.
    void levelLeft();
    // Every spend panel hidden, and their callbacks dropped (`panelfalse`).
    void panelfalse();
    LevelContainer* level() const { return level_; }

    // --- Wallet ---

    int coins() const override;
    int hintPrice() const override;
    int keys() const;
    // The one place where coins and keys change; a charge never takes more than there is.
    void grant(int coins, int keys = 0);
    // Redraws every balance, stores the wallet and writes the record.
    void updateCoins();
    // After a change of the balance the cloud save takes the record up, once the network answers.
    void CheckNetBeforeSave();

    // --- Charges a level calls ---

    void deductHintPuzzleCoins(Paid paid, int level, int hintId, HintKind kind) override;
    void deductnewHintPuzzleCoins(Paid paid, int level, HintKind kind) override;
    void deductSkipPuzzleCoins(Paid paid, int level, int puzzleId) override;
    void reduceSkip(Paid paid, int level, int puzzleId) override;
    bool hintPaid(int level, int hintId) const override;
    bool sceneHintPaid(int level, int scene) const override;
    bool skipPaid(int level, int puzzleId) const override;

    // The hint and solution-video prices by the balance, at each entry of the game page; the hint price.
    int InitCoinValue();
    // At each entry of the level selection: the earn-coins panel's gift timer hides while it shows.
    void CheckGiftAvailability();

    // The level-skip button of the in-level settings.
    void deductSkiplevelkeys(Paid paid);
    // The puzzle bar's solution-video button, the walkthrough and glow buttons of the gameplay bar.
    void PuzzleVideoFun();
    void walkthroughFun(int level);
    void gliteronofffun(int level);

    // --- Earning ---

    // The title's coin and key shortcuts, and a level's earn button (`EarnPanelFun`): no spend pending.
    void onEarnFun(bool coinsTab);
    void EarnPanelFun();
    // Opens the earn-coins panel with a pending state; `coinsTab` picks the tab first, when given.
    void earnCoins(int state, std::optional<bool> coinsTab = std::nullopt);
    // The one way into a rewarded video, from every watch-a-video button.
    void displayIncentivizedAd();
    // The level-end reward box (its video pays through `calimreward`, set by the level selection).
    std::function<void()> calimreward;
    bool levelend_reward = false;
    // The invite pop-up of the referral scheme, when the outreach offers one.
    std::function<void()> invitepopuptrue;
    // Coins that each invited friend brings, shown on the invite button.
    int refferalBonus = 10;
    // The daily invite's share (`daily_ShareFunForRefferal`), when the outreach offers one.
    std::function<void()> daily_ShareFunForRefferal;
    // The level selection's key check after a key was earned on its key panel (`key_check_enough`).
    std::function<void()> keyCheck;

    // --- Interstitial and app-open adverts ---

    // Level completion: shows an interstitial when one is loaded and the pacing allows, then lets the
    // level acknowledge its task (`funActionTaskCompleted`) or goes on at once.
    void ShowInterstitials();
    bool adloading() const { return adloading_; }
    // The pacing hook of a task completion (`funCheckToShowInterstitialAds`): an interstitial at most
    // every 8 minutes, then the level acknowledges its task.
    void funCheckToShowInterstitialAds();
    // The app came back after minutes away.
    void showappOpenAd();
    // The network monitor's report: an interstitial lost to a drop-out is loaded again once the
    // connection is back.
    void onConnection(bool reachable);
    // The consent buttons: the consent form again, for review.
    void ShowFun();

    // --- Daily reward ---

    // Asks the time once a run and shows the panel when a new day has come (`gettime`).
    void gettime();
    // Start-up frame 5: the device's date of the first showing of this day's panel (`daliybonuscheck`).
    void daliybonuscheck() { stampDate(); }

    // --- Pop-ups that the game keeps but no road opens ---

    // A key for a watched advert (`adendpopplayfun`).
    void adendpopplayfun();
    // A task is done: 10 coins for a video, or go on (`TaskRewardpopfun`).
    void TaskRewardpopfun();
    // Expert or beginner (`playerfun`); the answer lets the daily reward open from the title.
    void playerfun();
    // The title has arrived: the daily reward opens there for a player who answered the type question,
    // and the gift timer shows (`CheckGiftAvailability`).
    void titleArrived();
    // The gift box: three cells of coins, a video to double them. Nothing makes it available.
    void openGiftBox();
    Clip giftBox() const { return BonusBox_; }

    // --- What tests and play scripts look at ---

    Clip panel(Help help) const { return panels_[static_cast<std::size_t>(help)].clip; }
    Clip earnPanel() const { return mcEarnCoins_; }
    Clip rewardPopup() const { return rewardpop_; }
    Clip noVideoPanel() const { return adspanel_; }
    Clip dailyPanel() const { return dailyreward_; }
    Clip adEndPopup() const { return adendpop_; }
    Clip taskRewardPopup() const { return TaskReward_; }
    Clip playerPopup() const { return playerpopup_; }
    Clip dailyInvitePopup() const { return daily_invit_popup_; }
    Clip newGamePopup() const { return newgame_popup_; }
    int selectedState() const { return selectedState_; }
    bool advertsStarted() const { return s_; }
    // The price that the panel of that help asks now.
    int price(Help help) const { return panels_[static_cast<std::size_t>(help)].price; }

private:
    struct Panel {
        Clip clip;
        Paid paid;
        int id = 0;
        int kind = 0;
        int price = 0;
        bool enough = false;
    };
    struct Unit {
        std::unique_ptr<AdvertUnit> unit;
        bool paysAtReward = false;
    };

    // Spend panels.
    Panel& at(Help help) { return panels_[static_cast<std::size_t>(help)]; }
    const Panel& at(Help help) const { return panels_[static_cast<std::size_t>(help)]; }
    void buildSpendPanel(Help help);
    void showPanel(Help help, PanelState state);
    void hidePanel(Help help);
    bool panelShown(Help help) const;
    bool panelShort(Help help) const;
    void hideSpendPanels(bool withGlitter);
    void onPanelPress(Help help, const Clip& target);
    void confirm(Help help);
    void watchVideo(Help help);
    void closePanel(Help help);
    void tick(Help help);
    void answer(Help help, bool paid);
    void startSpinner(Help help);
    void stopSpinners();

    // The paid-once lists.
    static std::string paidKey(int level, int id);
    int ssst() const;
    bool listed(std::string_view list, const std::string& key) const;
    void list(std::string_view list, const Value& entry);
    void countSpent(int amount);

    // The charges.
    // A request that the level's free list did not settle: short of coins, ended by a video's coins,
    // paid at once for a ticked box, or the confirm frame. `cashItem` names a silent payment.
    void offer(Help help, bool dontAsk, void (Economy::*pay)(), std::string_view cashItem);
    void HintdeductCoins();
    void HintdeductCoins1();
    void deductCoins();
    void LeveldeductCoins();
    void deductvideoPuzzleCoins();
    void deductCoins1();
    void gotoskipvideoPage();
    void deductWalkthroughCoins();
    void deductCoinsWalkthrough();
    void gotoWalkthroughPage(int level);
    void deductGliterCoins();
    void deductCoinsGliter();
    void gotoGliterON();
    void gotoGliterOFF();
    // The top bar's sparkle button shows whether the sparkles are on, and their price until paid.
    void showGlowButton();
    void TweencoinDecrese(int amount);
    std::string videoLink(int level, int video) const;
    std::string walkthroughLink(int level) const;
    void noLinkFor(Help help);
    // Takes the price when the balance covers it; false, taking nothing, when it does not.
    bool charge(int price);

    // Short of coins, rewarded grants and the resume.
    void doWatchVideoAction();
    void checkYouHaveEnoughCoins();
    void videoGrant(Help help);

    // The earn-coins panel and its reward pop-up.
    void calEarnPage();
    void showCoinsPanel(bool show);
    void earnCoinsActivity(const Clip& target);
    void showTab(bool coins);
    void rewardPopVis();
    void RewardAdFun();
    void RCoinAnim();

    // Adverts and consent.
    void consentAnswered(std::optional<ConsentStatus> status);
    void formDismissedHandler();
    void adintialize();
    void initRewarded(Unit& unit, bool paysAtReward);
    void ShowRewarded();
    void rewardedLoaded(Unit& unit);
    void rewardedShown();
    void rewardedDismissed(Unit& unit);
    void rewardedError();
    void keyVideoError();
    // The no-video panel saying `why`, with `then` (a text key, or "" for none) as its second line.
    void showNoVideoPanel(std::string_view why, std::string_view then = {});
    void InitInterstitials();
    void InterstitialShow();
    void showAdPopUp(bool show, int frame = 1);
    void adloadCloseFun();
    void appOpenAdInit();
    void interstitialEnded();

    // The pop-ups that no road opens.
    void buildDormantPopups();
    void TaskRewardAdfun();
    void TaskRewardAvailable();
    void TaskRewardClaim();
    void RejectTaskReward();
    void Selecttypefun(int choice);
    void claimyourgiftnew(int cell);
    void claimYourGiftnewFinal(int cell);
    void claimYourGiftNewtheas(int cell);
    void watchadclaimDoubleUp(int cell);
    void noThanksfun(int cell);
    void bindGiftCells(bool bound);
    void newcoingetfun2();
    void getCoinFromGiftBox(int coins);
    void AddBonusCoins();
    void FinboxFun();

    // Daily reward.
    void buildDailyPanel();
    void dayCheck(std::optional<double> now);
    void resetvalues();
    void DailyRewardFun();
    void stampDate();
    void claimCoinCell(int cell);
    void claimKeyCell(int cell);
    void payCoinCell(int amount);
    void ladderGrant();
    void dailyrewardedgiftfun();
    void animendpopuphint();
    void animendpopupkey();
    void dailyrewardclose();
    // The panel goes back to its empty frame: a claim still flying lands in the wallets first.
    void endDailyShowing();
    void afterCoinClaim();
    // The new-game pop-up: the daily-reward promotion when its package has loaded, else the maker's
    // store page.
    void darilyreward_newgame_visible();
    void Invit_dailyOnline_promo();
    void Invit_dailyoffline_promo();
    void daily_ShareFunpopup(bool automatic);
    void closeDailyPopup(const Clip& popup);
    void askTime(std::function<void(std::optional<double>)> answer);
    int freeCoinAmount() const;

    bool levelLoadedAndPlaying() const;
    void log(std::string_view name, std::string_view text);

    Shell& shell_;
    const Platform& platform_;
    SavedKeys& keys_;
    std::unique_ptr<AdvertService> adverts_;
    LevelContainer* level_ = nullptr;

    std::array<Panel, helpCount> panels_;
    int selectedState_ = 0;
    int LevelID_ = 0;
    bool videoseen_ = false;
    int gameIdNum_ = 0;
    int skippuzzleNum_ = 0;
    int walkthorughNum_ = 0;
    int gliter_levelNUM_ = 0;

    Clip mcEarnCoins_;
    Clip rewardpop_;
    Clip adspanel_;
    Clip dailyreward_;
    Clip daily_invit_popup_;
    Clip adendpop_;
    Clip TaskReward_;
    Clip playerpopup_;
    bool Taskreward_Advar_ = false;
    // The player-type answer and the gift box's stage stay in the record beside the shell's keys, so that
    // these pop-ups, once something opens them, take up where they stood.
    Saved<bool> ExpertPlayer_;
    Saved<bool> BiginnerPlayer_;
    Saved<bool> playertype_;
    Clip BonusBox_;
    Saved<bool> isGiftBoxAvaiable_;
    Saved<std::uint32_t> RewardStance_;
    Saved<int> rewardcount_;
    Saved<List> setNewArra_;
    Saved<bool> GofferTimeFinish_;
    int RandomBonus_ = 0;
    bool Addon_ADS_ = false;
    Clip newgame_popup_;
    bool inviteClosesPanel_ = false;
    bool Coin_store_ = true;
    bool rewardClaimArmed_ = false;

    // Adverts.
    bool s_ = false;
    bool IWantToSeeVideoNow_ = false;
    bool rewardbtnclk_ = false;
    bool adloading_ = false;
    bool isNetworkFailed_ = false;
    Unit rewarded_;
    Unit rewarded1_;
    std::unique_ptr<AdvertUnit> interstitial_;
    std::unique_ptr<AdvertUnit> appOpenAd_;
    std::int64_t numLastAdsSeenTime_ = 0;
    bool _isTaskCompletionStage = false;
    Clip adload_;
    Clip consentrtpopup_;

    // Daily reward.
    bool LevelReward2_ = false;
    int dailyLadder_ = 0;  // the ladder cell whose video is awaited: 2 to 5 coins, 7 to 10 keys
    int dailyRewardValue = 5;
    double numCurrentTime_ = 0;
    int RewardCount5_ = 0;
    int RewardCount15_ = 0;
    bool dailyClaiming_ = false;
    // A coin or key claim's animation is playing; its end shows the new balances everywhere.
    bool coinFlying_ = false;
    bool keyFlying_ = false;
    std::unique_ptr<HttpTransfer> timeRequest_;

    Scope panelScope_;  // the spend panels' callbacks and their delayed steps; cleared when a level goes
    Scope scope_;
};

}  // namespace tamboril
