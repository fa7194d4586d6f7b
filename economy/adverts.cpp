// Consent, the rewarded videos and the interstitial and app-open adverts.
#include <string>

#include "economy/economy.h"
#include "levels/contract/level_container.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// showappOpenAd compares the session count with this: session 1 loads the app-open advert but does
// not show it, session 2 and later ones do.
constexpr std::uint32_t firstSessionWithAppOpen = 2;
constexpr Milliseconds overlayDelay{2000};
constexpr Milliseconds taskCompletionDelay{2000};
constexpr Milliseconds afterOverlay{1000};
// In milliseconds, as the wall clock it is compared with: 8 * 60 * 1000 = 480000.
constexpr std::int64_t interstitialInterval = std::int64_t{8} * 60 * 1000;
// The frame at which the consent spinner gives up: ShowFun puts a script there that hides the
// wait. It must stay within the spinner's timeline, or the wait ends only by its button or a
// loaded form.
constexpr int consentSpinnerEnd = 118;
// A hint whose id is this, on the first ten levels, is the tutorial's special hint.
constexpr int tutorialHintId = 95491;
constexpr int lastTutorialLevel = 10;

}  // namespace

// Begins the chain that leads to adverts: the status goes to consentAnswered, which calls
// adintialize directly or after the form is dismissed. Until then no unit exists, and ShowRewarded
// answers as if no video could be had.
void Economy::startUp() {
    IWantToSeeVideoNow_ = false;
    rewardbtnclk_ = false;
    adloading_ = false;
    adverts_->consent().requestStatus(
        scope_.guard([this](std::optional<ConsentStatus> status) { consentAnswered(status); }));
    // Clearing the once-only mark of adintialize after the request is still in time, because the
    // consent service answers later, from the main loop.
    s_ = false;
}

void Economy::buildPanels() {
    for (int n = 0; n < helpCount; ++n) buildSpendPanel(static_cast<Help>(n));
    videoseen_ = false;
    at(Help::SceneHint).id = 0;
    at(Help::Hint).id = 0;
    InitCoinValue();
    calEarnPage();
    buildDailyPanel();
    buildDormantPopups();
}

// --- Consent ---

void Economy::consentAnswered(std::optional<ConsentStatus> status) {
    // This saved flag also decides whether rewardedError and keyVideoError may show the no-video
    // panel, so it matters beyond consent.
    if (status == ConsentStatus::Obtained) keys_.adverts.consent_showed.set(true);
    if (status == ConsentStatus::Required) {
        ConsentService& consent = adverts_->consent();
        if (!consent.formAvailable()) return adintialize();
        // A form that fails to load starts nothing in this run.
        consent.loadForm(scope_.guard([this](bool loaded) {
            if (loaded) adverts_->consent().showForm(scope_.guard([this] { formDismissedHandler(); }));
        }));
        // The adverts now wait for formDismissedHandler; falling through would start them before
        // the player has answered.
        return;
    }
    adintialize();
}

// Ends both ways to the form, the one at start-up and the one through ShowFun. If the adverts
// already run, adintialize returns at once and only the flag and the panel change.
void Economy::formDismissedHandler() {
    adintialize();
    keys_.adverts.consent_showed.set(true);
    adspanel_.hide();
}

void Economy::ShowFun() {
    if (!consentrtpopup_) {
        consentrtpopup_ = platform_.stage.create("ConsentWait");
        consentrtpopup_.setName("consentrtpopup");
        platform_.stage.root().addChild(consentrtpopup_);
        // The spinner rests on frame 1 and plays from 2. Reaching the end frame rewinds it and
        // hides the pop-up, which bounds the wait when no answer comes.
        consentrtpopup_["pros"].setFrameScript(scope_, consentSpinnerEnd, [this] {
            consentrtpopup_["pros"].gotoAndStop(1);
            consentrtpopup_.hide();
        });
        // Giving up the wait only hides it, without a click; a form that loads later still shows.
        consentrtpopup_["btnClose"].onPress(scope_, [this] { consentrtpopup_.hide(); });
    }
    consentrtpopup_.show();
    consentrtpopup_.raise();
    consentrtpopup_["pros"].gotoAndPlay(2);
    adverts_->consent().loadForm(scope_.guard([this](bool loaded) {
        // A failed load changes nothing here: the pop-up stays until its spinner runs out or the
        // player closes it.
        if (!loaded) return;
        consentrtpopup_.hide();
        adverts_->consent().showForm(scope_.guard([this] { formDismissedHandler(); }));
    }));
}

void Economy::adintialize() {
    if (s_) return;
    // Set before any unit is made, so that a second call, for example from a form opened later
    // through ShowFun, cannot replace units whose events or videos are under way.
    s_ = true;
    adverts_->initialise();
    InitInterstitials();
    initRewarded(rewarded_, false);
    initRewarded(rewarded1_, true);
    appOpenAdInit();
}

// --- Rewarded videos ---

void Economy::initRewarded(Unit& unit, bool paysAtReward) {
    // Keeps which of two payment rules holds: true pays in the reward event, false pays in
    // rewardedDismissed. Each video must pay by one rule only, or it would pay twice.
    unit.paysAtReward = paysAtReward;
    unit.unit = adverts_->makeUnit(AdvertKind::Rewarded, paysAtReward ? "rewarded-keys" : "rewarded");
    if (!unit.unit) return;
    // The handlers keep this address for as long as the unit lives, so the Unit must not be moved
    // or copied elsewhere after this call.
    Unit* self = &unit;
    unit.unit->setEvents({
        .loaded = scope_.guard([this, self] { rewardedLoaded(*self); }),
        .error = scope_.guard([this, self](int) {
            if (self->paysAtReward) return keyVideoError();
            rewardedError();
        }),
        .shown = scope_.guard([this, self] {
            if (self->paysAtReward) {
                mcEarnCoins_.find("mcEarnCoins.pros1").hide();
                shell_.analytics().logRewardKeyOpenedEvent();
                shell_.analytics().logRewardKeySuccessEvent();
                shell_.focus.deActivate();
            } else {
                rewardedShown();
            }
        }),
        // A video that cannot show counts as one that could not load: it pays nothing and stops the
        // spinners, and the reward that waited for it is dropped.
        .failedToShow = scope_.guard([this, self] {
            rewardedError();
            self->unit->load();
        }),
        .reward = scope_.guard([this, self] {
            if (self->paysAtReward) doWatchVideoAction();
        }),
        .dismissed = scope_.guard([this, self] { rewardedDismissed(*self); }),
    });
    // Loading comes after setEvents, so the handlers are in place for the first loaded or error
    // event.
    unit.unit->load();
}

void Economy::displayIncentivizedAd() {
    rewardbtnclk_ = true;
    // Even a failure here is reported later, so the spinners started below are already running
    // when rewardedError stops them. Were it reported at once, they would start afterwards and
    // keep turning.
    ShowRewarded();
    const bool earnShown = mcEarnCoins_ && mcEarnCoins_.visible();
    if (shell_.clip().currentFrame() >= 8 && dailyreward_.visible() && !earnShown) {
        dailyreward_.find("pros").show();
        dailyreward_.find("pros").gotoAndPlay(2);
    }
    if (earnShown) {
        Clip panel = mcEarnCoins_["mcEarnCoins"];
        Clip spinner = panel.currentFrame() == 1 ? panel.find("pros1") : panel.find("pros2");
        spinner.show();
        spinner.gotoAndPlay(2);
    }
}

void Economy::ShowRewarded() {
    if (!rewarded_.unit) {
        // No unit yet (before consent answered) or none offered: as a video that could not load.
        scope_.soon([this] { rewardedError(); });
        return;
    }
    if (rewarded_.unit->isLoaded()) return rewarded_.unit->show();
    // Remembers the request across the load: rewardedLoaded then shows the video without a second
    // tap.
    IWantToSeeVideoNow_ = true;
    rewarded_.unit->load();
}

void Economy::rewardedLoaded(Unit& unit) {
    // Units also load in the background, at start and after each dismissal, and those loads must
    // not open a video unasked. Both units share the flag, so whichever loads first serves the
    // request and clears it.
    if (!IWantToSeeVideoNow_ || !unit.unit->isLoaded()) return;
    IWantToSeeVideoNow_ = false;
    unit.unit->show();
}

void Economy::rewardedShown() {
    mcEarnCoins_.find("mcEarnCoins.pros1").hide();
    if (level_) {
        const bool tutorial = ssst() <= lastTutorialLevel && at(Help::Hint).id == tutorialHintId;
        for (Help help : {Help::Hint, Help::SceneHint, Help::PuzzleSkip}) {
            if (!panelShort(help)) continue;
            Clip spinner = at(help).clip.find("btnConfirm1.pros1");
            spinner.hide();
            spinner.gotoAndStop(1);
            // The skip is tested first, so the tutorial never changes its name. On level 5 with
            // hint 95491, the Hint panel logs NoCoinPop_videoSpecialHint; on level 11 the same
            // hint logs NoCoinPop_Hint.
            const char* context = help == Help::PuzzleSkip ? "NoCoinPop_Skip"
                                  : tutorial               ? "NoCoinPop_videoSpecialHint"
                                  : help == Help::Hint     ? "NoCoinPop_Hint"
                                                           : "NoCoinPop_SpecialHint";
            shell_.analytics().logRewardVideoOpenedEvent(context);
        }
    } else {
        shell_.analytics().logRewardVideoOpenedEvent("NoCoin_Shop");
    }
    shell_.analytics().logRewardVideoSuccessEvent();
    // Paired with continueFun in rewardedDismissed, which takes the game up again.
    shell_.focus.deActivate();
}

void Economy::rewardedDismissed(Unit& unit) {
    // The first unit pays at its dismissal, whether or not its reward event came.
    if (!unit.paysAtReward) doWatchVideoAction();
    adspanel_.hide();
    stopSpinners();
    shell_.focus.continueFun();
    unit.unit->load();
}

void Economy::keyVideoError() {
    // The second unit loads in the background: its failure drops no reward that a video of the first
    // unit is on its way to pay.
    if (keys_.adverts.consent_showed.get() && rewardbtnclk_) {
        showNoVideoPanel("popup.noVideo.body", "popup.noVideo.later");
        rewardbtnclk_ = false;
    }
    Clip spinner = mcEarnCoins_.find("mcEarnCoins.pros1");
    spinner.hide();
    spinner.gotoAndStop(1);
}

void Economy::rewardedError() {
    // Drops the marks that say what the video was to pay for. Left set, they would let a later
    // video, watched for something else, pay this reward; ladderGrant, for one, takes 0 as nothing
    // to pay.
    levelend_reward = false;
    Taskreward_Advar_ = false;
    LevelReward2_ = false;
    dailyLadder_ = 0;
    if (keys_.adverts.consent_showed.get() && rewardbtnclk_) {
        // No video could be had this time; another may load in a while.
        showNoVideoPanel("popup.noVideo.body", "popup.noVideo.later");
        rewardbtnclk_ = false;
    }
    stopSpinners();
    Clip panel = mcEarnCoins_.find("mcEarnCoins");
    panel.find("pros2").hide();
    dailyreward_.find("pros").hide();
}

// --- Interstitial and app-open adverts ---

void Economy::InitInterstitials() {
    interstitial_ = adverts_->makeUnit(AdvertKind::Interstitial, "interstitial");
    if (!interstitial_) return;
    interstitial_->setEvents({
        .loaded = {},
        .error = scope_.guard([this](int) {
            shell_.analytics().logFullVideoRequestFailed();
            adloading_ = false;
            // The level is waiting for the advert to end, so a failed load must release it as a
            // dismissal does.
            if (_isTaskCompletionStage) adloadCloseFun();
        }),
        .shown = scope_.guard([this] {
            shell_.analytics().logFullVideoSuccessEvent();
            shell_.focus.deActivate();
        }),
        // A show that fails leaves nothing under way: a later level must not wait for it.
        .failedToShow = scope_.guard([this] {
            adloading_ = false;
            showAdPopUp(false);
        }),
        .reward = {},
        .dismissed = scope_.guard([this] { interstitialEnded(); }),
    });
    shell_.analytics().logFullVideoRequestEvent();
    interstitial_->load();
}

void Economy::ShowInterstitials() {
    platform_.audio.stopAll();
    // A request for a unit not yet made does nothing.
    if (!interstitial_) return;
    if (!interstitial_->isLoaded()) {
        shell_.analytics().logFullVideoRequestEvent();
        interstitial_->load();
        return;
    }
    if (!_isTaskCompletionStage) return InterstitialShow();
    // The delay leaves the waiting overlay on screen before the advert covers it. InterstitialShow
    // checks the unit again, since it may no longer be loaded by then.
    scope_.after(taskCompletionDelay, [this] { InterstitialShow(); });
}

void Economy::InterstitialShow() {
    if (!interstitial_ || !interstitial_->isLoaded()) return;
    interstitial_->show();
    // The interval counts from the moment of showing, not from the dismissal.
    numLastAdsSeenTime_ = platform_.device.wallClock();
    adloading_ = true;
    if (level_) scope_.after(overlayDelay, [this] { showAdPopUp(true, 2); });
}

void Economy::interstitialEnded() {
    shell_.focus.continueFun();
    shell_.analytics().logFullVideoRequestEvent();
    interstitial_->load();
    adloading_ = false;
    if (level_) adloadCloseFun();
}

void Economy::onConnection(bool reachable) {
    if (!reachable) {
        isNetworkFailed_ = true;
        return;
    }
    // Only a change from unreachable to reachable asks for a new load; repeated reports of a
    // working network do nothing.
    if (!isNetworkFailed_) return;
    isNetworkFailed_ = false;
    if (interstitial_ && !interstitial_->isLoaded()) {
        shell_.analytics().logFullVideoRequestEvent();
        interstitial_->load();
    }
}

void Economy::funCheckToShowInterstitialAds() {
    const std::int64_t now = platform_.device.wallClock();
    // Zero means no advert shown yet, so the first check passes. After one shown at 1000000, a
    // check at 1300000 finds 300000 ms and goes on without an advert; from 1480000 on one is due
    // again.
    if (numLastAdsSeenTime_ == 0 || now - numLastAdsSeenTime_ >= interstitialInterval) {
        _isTaskCompletionStage = true;
        if (interstitial_ && interstitial_->isLoaded()) showAdPopUp(true, 1);
        return ShowInterstitials();
    }
    scope_.after(afterOverlay, [this] {
        // The level may have been left during the delay, so it is looked up when the timer fires.
        if (level_) level_->funActionTaskCompleted();
    });
}

void Economy::showAdPopUp(bool show, int frame) {
    if (!show) {
        if (adload_) {
            adload_.hide();
            adload_.gotoAndStop(3);
        }
        return;
    }
    if (!adload_) {
        adload_ = platform_.stage.create("AdLoadMc");
        adload_.setName("adload");
        platform_.stage.root().addChild(adload_);
    }
    adload_.show();
    adload_.raise();
    adload_.gotoAndStop(frame);
    // Frame 1 is the wait before an advert, with a spinner; frame 2, shown while one is under way,
    // has the close button instead.
    if (frame == 1) {
        adload_["pros"].show();
        adload_["pros"].gotoAndPlay(2);
    } else {
        adload_["btnclose"].onPress(scope_, [this] { adloadCloseFun(); });
    }
}

void Economy::adloadCloseFun() {
    showAdPopUp(false);
    // The close button and the advert's dismissal can both arrive here. Whichever comes first
    // clears the flag, so the level hears of its completed task once.
    if (!_isTaskCompletionStage) return;
    _isTaskCompletionStage = false;
    scope_.after(afterOverlay, [this] {
        if (level_) level_->funActionTaskCompleted();
    });
}

void Economy::appOpenAdInit() {
    appOpenAd_ = adverts_->makeUnit(AdvertKind::AppOpen, "app-open");
    if (!appOpenAd_) return;
    // Shared, so the mark outlives this call and stays one value if the handler is copied. It lets
    // only the first load show the advert; the reload after a dismissal just keeps one ready.
    auto firstLoad = std::make_shared<bool>(false);
    appOpenAd_->setEvents({
        .loaded = scope_.guard([this, firstLoad] {
            if (*firstLoad) return;
            *firstLoad = true;
            showappOpenAd();
        }),
        .error = scope_.guard([this](int) { shell_.analytics().logAPPOPENADfaildEvent(); }),
        .shown = scope_.guard([this] { shell_.analytics().logAPPOPENADSuccessEvent(); }),
        .failedToShow = {},
        .reward = {},
        .dismissed = scope_.guard([this] { appOpenAd_->load(); }),
    });
    appOpenAd_->load();
}

void Economy::showappOpenAd() {
    if (!appOpenAd_) return;
    if (!appOpenAd_->isLoaded()) return appOpenAd_->load();
    if (keys_.shell.SessionNumber.get() >= firstSessionWithAppOpen) appOpenAd_->show();
}

}  // namespace tamboril
