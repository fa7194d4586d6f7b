#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "outreach/feedback_mail.h"
#include "outreach/promotions.h"
#include "platform/clip.h"
#include "platform/scope.h"
#include "shell/record/saved.h"

namespace tamboril {

class Shell;
struct Platform;
struct XmlElement;

// Each 16-bit unit of the text combined with the key by exclusive or; the same call turns the result back.
// UTF-8 in and out: nothing when the text is not UTF-8, or its result is no text.
std::optional<std::string> xorString(std::string_view text, int key);
// A referral id: the marker, then at least one letter, digit, "-" or "_", and nothing else.
bool corectRefferal(std::string_view id, std::string_view marker);

// The shell's outreach: the feedback mail, the rating prompt, and invites with their referral rewards.
class Outreach {
public:
    Outreach(Shell& shell, const Platform& platform);
    // Its pop-ups leave the stage with it.
    ~Outreach();
    Outreach(const Outreach&) = delete;
    Outreach& operator=(const Outreach&) = delete;

    // Start-up frame 1: the pop-ups made and hidden, the referral ids formed.
    void startUp();

    // --- Feedback mail ---

    // Start-up frame 7: the texts emptied, then composed in the player's language.
    void prepareMail();
    // Composes the texts in the player's language and hands them to the contact buttons.
    void ContactDetails();
    // Opens the feedback mail.
    void contactFun();
    const FeedbackMail& mail() const { return mail_; }

    // --- Rating ---

    // The level-end prompt, for the level just finished.
    void ratemepopfun(int level);
    void yesfunn();
    void nofunn();
    // The game's store page, for a rating.
    void rateusFun();
    void Ratingfun1() { rateusFun(); }
    void rFun() { Ratingfun1(); }
    void rateusfunction() { Ratingfun1(); }
    // The update buttons: the store page only while the configuration announces a newer version.
    void updatenewversion(std::string_view currentVer, std::string_view version1);
    // The five-star panel, which no screen opens; `RateStrategy` opens it at every fourth call number.
    void rateuspanell();
    void RateStrategy(int count);
    Clip ratemepanel() const { return ratemepanel_; }
    Clip rateuspanel() const { return rateuspanel_; }

    // --- Promotions ---

    // Start-up frame 4: the daily-reward, reward and exit promotions, in that order.
    void startPromotions();
    Promotion& dailyRewardPromotion() { return *dailyReward_; }
    Promotion& rewardPromotion() { return *reward_; }
    Promotion& exitPromotion() { return *exit_; }

    // The panels' promotion slots, each time the panel opens.
    void Pause_promo_init1(const Clip& panel);
    // Hidden on levels 1 to 3.
    void cong_promo_init1(const Clip& panel, int level);
    // `offlineOnly` while the exit package is held by another panel that shows.
    void exit_promo_init(const Clip& panel, bool offlineOnly);
    // The level-end reward box, or the daily reward panel: the reward package in `promo_mc1`, the exit
    // package in `promo_mc`. With neither package loaded both slots would make the same fixed offer of
    // the maker's games, so `promo_mc1` makes it alone and `promo_mc` is hidden.
    void DailyReward_promo_init1(const Clip& panel, bool dailyRewardPanel);
    void Daily_promo_init1(const Clip& panel, bool dailyRewardPanel);
    // Whether `promo_mc` of those two panels has something of its own to show.
    bool secondSlotShows() const;
    // Whether the daily-reward package has loaded, so that the pop-up after a daily claim can show it.
    bool dailyRewardPromoLoaded() const { return dailyReward_ && dailyReward_->loaded(); }
    // The daily reward's pop-up after a claim: true when the daily-reward package is in its `exit_promo`.
    bool darilyreward_newgame(const Clip& popup);

    // The hand-overs: each package's buttons call the shell back from now on.
    void TonewPromotion();
    void TonewRewardPromotion();
    void dailyTonewRewardPromotion();

    // What the packages call.
    void Gplay_btn_clicked_Newrelease(const std::string& link);
    void Gplay_btn_clicked_Recomanded(const std::string& link);
    void Gplay_btn_clicked_Trending(const std::string& link);
    void Gplay_btn_clicked_Latest(const std::string& link);
    void RewardGplay_btn_clicked_Newrelease(const std::string& link);
    void dailyRewardGplay_btn_clicked_Newrelease(const std::string& link);
    void promo_variable_save();
    void Rewardpromo_variable_save();
    void dailyRewardpromo_variable_save();

    // The slots' fixed offer while a package is not loaded.
    void offlineGplay_btn_clicked();
    void congratspromo();
    void levelendpromo_clicked();
    void RewardofflineGplay_btn_clicked();
    void dailyreward_offline1();
    void dailyreward_offline2();
    void Exitpromoclicked();

    // Which panel showed the exit package last.
    bool congrate_promo = false;
    bool pause_promo = false;
    bool deactivate_promo = false;
    bool Exit_promo = false;
    bool reward_open = false;
    bool LevelEndPromo = false;

    // --- New-game promotion ---

    // Start-up frame 8: reads the promotion file and loads the new game's icon.
    void newGamePromotion1();
    // After the player quits a level for the title: the promotion file again, and maybe its pop-up.
    void newGamePromotion();
    // The pop-up's package, stored by an earlier run, loaded and shown.
    void newGameSwfLoad();
    void newgamenavigate();
    void remindFun();
    void dontmcFun();
    void glitterFun();
    // Readings that no screen starts: like the one after a quit, but they fetch the pop-up's package
    // when the file names a newer version, and show the pop-up only while fewer than five reminders
    // were given. The day readings take the package version from the element that the setting
    // `NEW_GAME_DAY_ELEMENT` names, keep the promoted id of the last reading, and load the icon only
    // from the third start on; the first day reading shows the pop-up once for every newer app version.
    void newGamePromotionNew();
    void newgamepromotionday1();
    void newgamepromotionday2();
    // The pop-up's package as bytes from the studio host, or after a 404 from the bucket; verified, then
    // stored, and only then is its version recorded. Nothing is loaded or shown.
    void downloadFullPromotionString(int version);
    // The news panel's new-game bar: the new game's store page, marked as visited.
    void gotonewgame();
    Clip NG() const { return NG_; }
    Clip GL() const { return GL_; }
    bool newgameswf = false;
    Clip iconmc;
    std::string newGamelaunch;
    std::string newGamelaunchLink;
    std::string newGamelaunchLink1;
    std::string ChangeIdNewgame;
    std::string NewgameNameId;
    std::string PromoAirIDFullProm;
    int MaxsessionIdNewgame = 0;
    // The pop-up package's version as the last dormant reading found it.
    std::string FullPromotionVersion;
    // The package download went on to the bucket after a 404 at the studio host.
    bool promo_load_error = false;
    // Set by the remote configuration: "YES" offers the new game, and the flag that marks it visited.
    std::string newgameavailable;
    std::string newvar;

    // --- New-release promotions, which nothing starts ---

    void CheckPromoNum();
    void CheckPromoNumFull();
    // The landscape promotion, for the congratulation screen's holder `OutMc`.
    void PromoteGame();
    // The full-screen promotion, for `FullMc`, which no screen shows.
    void PromoteGameFull();
    void ShowFullPromotion() {}
    // At a level's "cong": the landscape package's holder while it is loaded.
    void CheckPromoArea();
    Clip OutMc() const { return OutMc_; }
    Clip FullMc() const { return FullMc_; }
    int PromoRange = 6;
    int PromNumFull = 1;
    bool isXmlComplete = false;
    bool isFullXmlComplete = false;
    // The change numbers and slots of the two new-release promotions are saved, so that a start neither
    // fetches an unchanged package again nor shows the same slot twice running.
    Saved<std::string> CurChange;
    Saved<std::string> CurChangeFull;
    Saved<std::uint32_t> LastShownPromo;
    Saved<int> LastClickPromFull;
    Saved<int> PromNumFullSD;

    // --- News panel ---

    void NewsFun();
    void gamebar1Fun();
    void gamebar2Fun();
    Clip Newspanel() const { return Newspanel_; }

    // --- Referral ---

    // Start-up frame 4: the general invite's lookups, when there is a database.
    void startReferral();
    // Start-up frame 5: the daily invite's.
    void dailyreward_checkRefferalurl();
    // The invite pop-up, from the title's and the earn-coins panel's invite buttons.
    void invitepopuptrue();
    void invitepopupfalse();
    // The daily invite pop-up's button.
    void daily_ShareFunForRefferal();
    // This install's invite links, as shared.
    std::string inviteLink() const;
    std::string dailyInviteLink() const;
    const std::string& encrptString() const { return encrptString_; }
    const std::string& daily_encrptString() const { return daily_encrptString_; }
    Clip invitepopup() const { return invitepopup_; }
    Clip refferalRewrdPopUp() const { return refferalRewrdPopUp_; }
    int refferalBonus = 10;
    int daily_refferalBonus = 5;

    // Saved and restored, and steering nothing.
    Saved<bool> ULrateusstar;
    Saved<int> ULrateusstar11;

private:
    void ratefunnn(int stars);

    void slot(const Clip& slot, Promotion& promotion, int heading, float width, float height,
              void (Outreach::*offline)());
    void exitFlags(bool congrate, bool pause, bool exit);
    void openRemote(const std::string& link);
    void logByFlag(const std::string& name);
    void offline(bool log, std::string_view suffix);
    int categoryHeading(bool secondSlot) const;

    void newRelease(bool full);
    void loadNewRelease(bool full, const std::string& link);
    void showNewRelease(bool full, std::shared_ptr<Package> package);
    void resetNews();
    void showUpdateNotice();
    void openSetting(std::string_view setting);
    std::string newGameFileUrl() const;
    void readNewGameFile(const std::string& body, bool afterQuit);
    // What a reading after a quit and the dormant ones share: the file's fields, then the answers
    // cleared for a newer change id, and the pop-up shown when its rule holds.
    void readNewGameFields(const XmlElement& root, bool readsPromoId);
    void applyNewGameRules(bool fewReminders);
    struct DormantReading {
        std::string versionElement;
        bool readsPromoId = true;
        bool showsForNewAppVersion = false;
    };
    void dormantReading(DormantReading reading);
    void readDormantFile(const std::string& body, const DormantReading& reading);
    void fetchPopupPackage(const std::string& url, bool fromBucket, int version);
    std::string bucketPackageUrl() const;
    bool promotesAnotherGame() const;
    void loadIcon();
    void NewgameComplete(std::shared_ptr<Package> package);
    std::string promotionText(std::string_view what) const;

    void gettingRefferalurl();
    void installReferrerEventHandler(const std::string& referrer);
    void vaidateUrl(const std::string& referrer);
    void readRewardFromDatabase(const std::string& id, int bonus, const std::string& ownId);
    void setcoinvalueindatabase(const std::string& id, std::int64_t coins, const std::string& ownId);
    void disconnectSetValue(const std::string& ownId);
    void checkSharedReward(const std::string& ownId);
    void callrefferalRewrdPopUp(std::int64_t owed);
    void refferalRewardClaimFun();
    void refferalRewardClaimClosefun();
    void refferalRewardcompeted();
    void addcoins(std::int64_t coins);
    void ShareFunForRefferal();
    void daily_gettingRefferalurl();
    void daily_installReferrerEventHandler(const std::string& referrer);
    void daily_checkSharedReward(const std::string& ownId);
    void daily_callrefferalRewrdPopUp();
    std::string linkFor(const std::string& id) const;

    Shell& shell_;
    const Platform& platform_;
    FeedbackMail mail_;

    std::unique_ptr<Promotion> dailyReward_;
    std::unique_ptr<Promotion> reward_;
    std::unique_ptr<Promotion> exit_;

    Clip OutMc_;
    Clip FullMc_;
    std::shared_ptr<Package> landscapePackage_;
    std::shared_ptr<Package> fullPackage_;
    std::unique_ptr<HttpTransfer> newReleaseTransfer_;
    std::unique_ptr<HttpTransfer> newReleaseDownload_;
    // The slot's store link and promoted id, as the file gave them.
    std::string promoteLink_;
    Clip Newspanel_;
    Clip NG_;
    Clip GL_;
    std::shared_ptr<Package> newGamePackage_;
    std::shared_ptr<Package> iconPackage_;
    std::unique_ptr<HttpTransfer> newGameTransfer_;
    std::unique_ptr<HttpTransfer> iconTransfer_;
    std::unique_ptr<HttpTransfer> popupDownload_;
    std::unique_ptr<HttpTransfer> popupFallback_;

    Clip ratemepanel_;
    Clip rateuspanel_;
    int ratedLevel_ = 0;

    Clip invitepopup_;
    Clip refferalRewrdPopUp_;
    std::string constanString_;
    std::string daily_constanString_;
    std::string encrptString_;
    std::string daily_encrptString_;
    int key_ = 0;
    int daily_key_ = 0;
    std::string RefferalId;
    std::string daily_RefferalId;
    std::int64_t Tempvalue = 0;
    // A claim is under way: its coins are paid once the database has let go of them.
    bool claiming_ = false;

    std::int64_t startedAt_ = 0;
    Scope scope_;
};

}  // namespace tamboril
