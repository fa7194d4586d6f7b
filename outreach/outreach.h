#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "outreach/feedback_mail.h"
#include "platform/clip.h"
#include "platform/scope.h"
#include "shell/record/saved.h"

namespace tamboril {

class Shell;
struct Platform;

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

    std::string deviceId();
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

    Scope scope_;
};

}  // namespace tamboril
