/*
 * Sets up the outreach panels over the stage and runs the feedback mail, the rating prompts and
 * the referral invites. startUp has to run before any panel is used: it creates them, builds the
 * referral ids and hands the economy its invite callbacks. Button handlers and delayed steps are
 * registered with scope_, which the destructor clears before it removes the panels. The rating
 * prompt stores the level it was opened for, and the later rating events report that level.
 */
#include "outreach/outreach.h"

#include <cstdlib>

#include "levels/select/packages/remote_config.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/popups.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Comes from a macro set outside this code and goes into the feedback mail through prepareMail.
constexpr std::string_view appVersion = TAMBORIL_VERSION;

// The five-star panel's rate button logs the rating event with the level just finished.
constexpr AnalyticsEvent fiveStarRating{
    "RATE",           "ratfunnn",     AnalyticsKey::ItemId,
    "RatePop_in_L{}", "RATING_EVENT", "the five-star panel's rate button; the level just finished"};

}  // namespace

// Binds the saved values to the shell's record and notes the clock, from which the new-release
// requests count their elapsed time. No panel exists yet; startUp creates them.
Outreach::Outreach(Shell& shell, const Platform& platform)
    : CurChange(shell.record(),
                {.key = "CurChange", .start = "1", .meaning = "change number of the landscape new-release promotion"}),
      CurChangeFull(
          shell.record(),
          {.key = "CurChangeFull", .start = "1", .meaning = "change number of the full-screen new-release promotion"}),
      LastShownPromo(
          shell.record(),
          {.key = "LastShownPromo", .start = 0, .meaning = "slot of the landscape new-release promotion, 1 to 6"}),
      LastClickPromFull(shell.record(), {.key = "LastClickPromFull",
                                         .start = 0,
                                         .meaning = "slot of the full-screen new-release promotion last shown"}),
      PromNumFullSD(
          shell.record(),
          {.key = "PromNumFullSD", .start = 0, .meaning = "1 once the full-screen promotion has chosen a slot"}),
      ULrateusstar(shell.record(),
                   {.key = "ULrateusstar", .start = false, .meaning = "the five-star panel's rate button was tapped"}),
      ULrateusstar11(shell.record(),
                     {.key = "ULrateusstar11", .start = 0, .meaning = "taps on the five-star panel's stars and pages"}),
      shell_(shell),
      platform_(platform),
      startedAt_(platform.device.wallClock()),
      scope_(platform.stage) {}

Outreach::~Outreach() {
    // Handlers capture this object, so they go first. The economy's two callbacks capture it as
    // well but are not held by scope_, so they are emptied by hand.
    scope_.clear();
    shell_.economy.invitepopuptrue = {};
    shell_.economy.daily_ShareFunForRefferal = {};
    for (const Clip& clip :
         {ratemepanel_, rateuspanel_, invitepopup_, refferalRewrdPopUp_, Newspanel_, NG_, GL_, OutMc_, FullMc_}) {
        // The clips are still empty if startUp never ran.
        if (clip) clip.removeFromParent();
    }
}

// Can run more than once: the panels are created the first time only, while their state, the
// referral ids and the economy's callbacks are renewed on each run.
void Outreach::startUp() {
    Stage& stage = platform_.stage;
    // This one panel stands for all of them, as they are created together.
    if (!ratemepanel_) {
        ratemepanel_ = layOver(stage, "RateMePanel", "ratemepanel");
        rateuspanel_ = layOver(stage, "RateUsPanel", "rateuspanel");
        invitepopup_ = layOver(stage, "InvitePopup", "Invitepopup");
        refferalRewrdPopUp_ = layOver(stage, "ReferralRewardPopup", "refferalRewrdPopUp");
        Newspanel_ = layOver(stage, "NewsPanel", "Newspanel");
        OutMc_ = layOver(stage, "NewGameHolder", "OutMc");
        FullMc_ = layOver(stage, "NewGameHolder", "FullMc");
        NG_ = layOver(stage, "NewGameHolder", "NG");
        GL_ = layOver(stage, "NewGameHolder", "GL");
        // Frame 3 sends the panel round to frame 1, which hides it, so that its next opening rebuilds it.
        Newspanel_.setFrameScript(scope_, 3, [this] { resetNews(); });
    }
    resetNews();
    ratemepanel_.gotoAndStop(1);
    for (const Clip& clip : {ratemepanel_, rateuspanel_, invitepopup_, refferalRewrdPopUp_, OutMc_, FullMc_}) {
        clip.hide();
    }

    // The referral ids: each variant's marker followed by the shell's device id. Without a device id
    // there are none: every such install would share one database node.
    const Settings& settings = platform_.settings;
    constanString_ = settings.text("INVITE_MARKER");
    daily_constanString_ = settings.text("DAILY_INVITE_MARKER");
    key_ = static_cast<int>(settings.number("INVITE_KEY"));
    daily_key_ = static_cast<int>(settings.number("DAILY_INVITE_KEY"));
    const std::string& device = shell_.DeviceId;
    // The id is the marker with the device id directly after it, so the same install gets the same
    // id as long as both stay unchanged.
    encrptString_ = device.empty() ? std::string() : constanString_ + device;
    daily_encrptString_ = device.empty() ? std::string() : daily_constanString_ + device;

    // The economy's panels offer the invites wherever an invite link can be made.
    Economy& economy = shell_.economy;
    // Emptied first, so that a repeated run withdraws an offer whose link can no longer be made.
    economy.invitepopuptrue = {};
    economy.daily_ShareFunForRefferal = {};
    if (!inviteLink().empty()) economy.invitepopuptrue = [this] { invitepopuptrue(); };
    if (!dailyInviteLink().empty()) economy.daily_ShareFunForRefferal = [this] { daily_ShareFunForRefferal(); };

    invitepopup_["invitebtn"].onPress(scope_, [this] { ShareFunForRefferal(); });
    invitepopup_["closebtn"].onPress(scope_, [this] { invitepopupfalse(); });
    Clip coins = refferalRewrdPopUp_["coin1"];
    coins.setFrameScript(scope_, 2, [this] { shell_.sounds().Playsound("coincollect"); });
    // Returning to frame 1 stops the coin animation after one pass, and only then is the reward
    // completed.
    coins.setFrameScript(scope_, 14, [this, coins] {
        coins.gotoAndStop(1);
        refferalRewardcompeted();
    });
}

// --- Feedback mail ---

void Outreach::prepareMail() {
    // The reset comes first, so the contact details are filled into a fresh mail carrying the
    // current version.
    mail_.reset(appVersion);
    ContactDetails();
}

void Outreach::ContactDetails() {
    // If the details cannot be produced for the language, the popups keep the subject and specs
    // they already had.
    if (!mail_.ContactDetails(shell_.keys().shell.Language.get())) return;
    shell_.popups.subj = mail_.subj;
    shell_.popups.MySpecs = mail_.MySpecs;
}

// Uses the subject and specs held in mail_, so prepareMail should have filled them beforehand.
void Outreach::contactFun() {
    platform_.device.openLink(shell_.settingsPanel.supportMailLink(mail_.subj, mail_.MySpecs));
}

// --- Rating ---

void Outreach::ratemepopfun(int level) {
    // Kept beyond this prompt: the yes and no events report it, and so does the five-star panel's
    // rate event.
    ratedLevel_ = level;
    ratemepanel_.gotoAndStop(2);
    ratemepanel_.show();
    ratemepanel_.raise();
    // The labels take no presses, so a tap anywhere on a button reaches the button.
    for (std::string_view button : {"yes", "no"}) ratemepanel_[button]["txt"].setInteractive(false);
    ratemepanel_["yes"].onPress(scope_, [this] { yesfunn(); });
    ratemepanel_["no"].onPress(scope_, [this] { nofunn(); });
}

void Outreach::yesfunn() {
    shell_.btnSoundFun();
    // Logged before the review service is looked at, so a yes counts even where no review can be
    // requested.
    shell_.analytics().logRatingYesEvent(std::to_string(ratedLevel_));
    ratemepanel_.hide();
    ratemepanel_.gotoAndStop(1);
    Review* review = shell_.services().review.get();
    if (!review || !review->supported()) return;
    // Set only when a review is really about to be requested; without a supported service the flag
    // stays as it was.
    shell_.keys().rating.ratemeshowyes.set(true);
    review->requestReview(scope_);
}

void Outreach::nofunn() {
    shell_.btnSoundFun();
    shell_.analytics().logRatingNoEvent(std::to_string(ratedLevel_));
    ratemepanel_.hide();
    ratemepanel_.gotoAndStop(1);
}

void Outreach::rateusFun() {
    // An unset store page opens nothing; the event is logged all the same.
    platform_.device.openLink(platform_.settings.text("STORE_PAGE"));
    shell_.analytics().logRatingEvent();
}

// Opens the rating route only when the installed version is strictly lower. "1.4" against "1.5"
// opens it, equal versions do not, and two missing versions compare as 0 with 0 and do nothing.
void Outreach::updatenewversion(std::string_view currentVer, std::string_view version1) {
    // A missing version counts as 0; one that is not a single number opens nothing.
    auto installed = currentVer.empty() ? std::optional(0.0) : versionNumber(currentVer);
    auto newest = version1.empty() ? std::optional(0.0) : versionNumber(version1);
    if (!installed || !newest || !(*installed < *newest)) return;
    Ratingfun1();
    shell_.ClickSound();
}

// Opens the panel on every fourth count, such as 4 and 8, and also on 0.
void Outreach::RateStrategy(int count) {
    if (count % 4 == 0) rateuspanell();
}

// Returns the panel to its first page and connects the stars again, because a rating leaves it on
// page 3 or 4 with the stars disconnected.
void Outreach::rateuspanell() {
    Clip panel = rateuspanel_;
    panel.gotoAndStop(1);
    panel.show();
    panel.raise();
    panel["starrate"].gotoAndStop(1);
    panel["btnClose"].onPress(scope_, [this, panel] {
        shell_.btnSoundFun();
        panel.hide();
    });
    for (int stars = 1; stars <= 5; ++stars) {
        panel["a" + std::to_string(stars)].onPress(scope_, [this, stars] { ratefunnn(stars); });
    }
}

void Outreach::ratefunnn(int stars) {
    Clip panel = rateuspanel_;
    // Frame 1 shows no rating, so the frames run one ahead of the stars: three stars is frame 4.
    panel["starrate"].gotoAndStop(stars + 1);
    ULrateusstar11.set(ULrateusstar11.get() + 1);
    // Disconnects all five stars, so a second tap during the 300 ms pause cannot rate again.
    for (int k = 1; k <= 5; ++k) panel["a" + std::to_string(k)].offPress(scope_);
    scope_.after(300ms, [this, panel, stars] {
        if (stars <= 3) {
            // A low rating is counted a second time for its mail page: one to three stars add 2 in
            // total, four or five add 1.
            ULrateusstar11.set(ULrateusstar11.get() + 1);
            panel.gotoAndStop(4);
            panel["emailbtn"].onPress(scope_, [this] {
                shell_.ClickSound();
                shell_.popups.showMailPopup();
            });
        } else {
            // Four or five stars lead to the store page button, while lower ratings were sent to
            // the mail page above.
            panel.gotoAndStop(3);
            panel["ratenow"].onPress(scope_, [this] {
                // rateusFun logs its own rating event, so one tap here produces two events: that
                // one and the five-star event with the level.
                rateusFun();
                ULrateusstar.set(true);
                shell_.analytics().log(fiveStarRating, {std::to_string(ratedLevel_)});
            });
        }
        // Connected again after the page change, so that the close button found on the new page
        // responds.
        panel["btnClose"].onPress(scope_, [this, panel] {
            shell_.btnSoundFun();
            panel.hide();
        });
    });
}

}  // namespace tamboril
