// Short of coins: the video on the spend panel, the earn-coins panel with its reward pop-up, the
// resume of the pending spend, and videos that fail.
#include <fstream>

#include "tests/economy/economy_fixture.h"

namespace tamboril::economytest {
namespace {

TEST_F(EconomyTest, AVideoOnAShortHintPanelPaysFiveAndTheNextRequestAsksAgain) {
    start();
    openLevel(4);
    // Three coins are fewer than the reduced price of 5, so the panel opens short. The video's 5
    // make 8, which is still 10 or less, so the price at the end stays 5 and is now covered.
    setCoins(3);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 4, 7, HintKind::HotSpot);
    ASSERT_EQ(state(Help::Hint), static_cast<int>(PanelState::Short));
    watch(panel(Help::Hint)["btnConfirm1"]);
    EXPECT_EQ(coins(), 8);
    // The resumed request closes the panel without a charge and without an answer.
    EXPECT_FALSE(panel(Help::Hint).visible());
    EXPECT_TRUE(answers.got.empty());
    economy().deductHintPuzzleCoins(answers.paid(), 4, 7, HintKind::HotSpot);
    EXPECT_EQ(state(Help::Hint), static_cast<int>(PanelState::Confirm));
    EXPECT_EQ(economy().price(Help::Hint), 5);
}

// The price a hint will cost, as the puzzle bar shows it: 10, or 5 at a balance of 10 or less, and
// nothing on the levels whose hints are free.
TEST_F(EconomyTest, TheHintPriceFollowsTheBalanceAndIsNothingWhereHintsAreFree) {
    start();
    openLevel(4);
    setCoins(11);
    EXPECT_EQ(economy().hintPrice(), 10);
    setCoins(10);
    EXPECT_EQ(economy().hintPrice(), 5);
    // The balance is still 10, which would give 5, so the nothing comes from the level alone.
    openLevel(3);
    EXPECT_EQ(economy().hintPrice(), 0);
}

TEST_F(EconomyTest, CoinsEarnedInTheEarnPanelReopenTheHintAtItsNewPrice) {
    start();
    openLevel(4);
    // The two videos take 2 coins to 12. That is above 10, so the hint that cost 5 when it was
    // first asked for comes back at 10, and paying it leaves 2.
    setCoins(2);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 4, 7, HintKind::HotSpot);
    // On a short panel this button leads to the earn panel; once the balance covers the price, the
    // same button pays.
    tap(panel(Help::Hint)["btnConfirm"]);
    ASSERT_TRUE(earn().visible());
    EXPECT_TRUE(panel(Help::Hint).visible());
    for (int video = 0; video < 2; ++video) {
        watch(earn()["mcWatchVideo"]);
        ASSERT_TRUE(economy().rewardPopup().visible());
        EXPECT_EQ(economy().rewardPopup()["xtxt"].text(), "+5");
        tap(economy().rewardPopup()["clm1"]);
        run(Milliseconds{2000});
        EXPECT_FALSE(economy().rewardPopup().visible());
    }
    EXPECT_EQ(coins(), 12);
    // Closing the earn panel takes up the hint request that is still pending, with its price and
    // state worked out again from the new balance.
    tap(earn()["btnClose"]);
    ASSERT_TRUE(panel(Help::Hint).visible());
    EXPECT_EQ(state(Help::Hint), static_cast<int>(PanelState::Confirm));
    EXPECT_EQ(panel(Help::Hint)["price.txt"].text(), "10");
    tap(panel(Help::Hint)["btnConfirm"]);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_EQ(coins(), 2);
}

TEST_F(EconomyTest, AVideoWatchedOnTheSolutionPanelPaysTowardsItAndOpensIt) {
    // The entries are separated by semicolons and stand in level order: seven empty ones come
    // first, so this link is the eighth, for level 8.
    settings.set("SOLUTION_VIDEOS", ";;;;;;;https://videos.example.org/l8v1");
    start();
    openLevel(8);
    setCoins(20);
    economy().PuzzleVideoFun();
    ASSERT_EQ(state(Help::Video), static_cast<int>(PanelState::Confirm));
    // Here the balance already covers the price, so the video does more than add coins: the same
    // tap completes the purchase, takes the balance from 20 to 10 and opens the link.
    watch(panel(Help::Video)["btnConfirm1"]);
    EXPECT_EQ(coins(), 10);
    EXPECT_FALSE(panel(Help::Video).visible());
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://videos.example.org/l8v1"});
}

TEST_F(EconomyTest, ASkipAtTwentyNeedsFourVideosFromNothing) {
    start();
    openLevel(8);
    level->bar.hide();
    setCoins(0);
    Answers answers;
    economy().deductSkipPuzzleCoins(answers.paid(), 8, 3);
    // From 0 the first three videos make 5, 10 and 15, all below the price of 20, so the panel
    // stays open and short after each.
    for (int video = 1; video <= 3; ++video) {
        watch(panel(Help::PuzzleSkip)["btnConfirm1"]);
        EXPECT_EQ(coins(), 5 * video);
        EXPECT_EQ(state(Help::PuzzleSkip), static_cast<int>(PanelState::Short));
    }
    // The fourth video reaches exactly 20, which is enough. The panel closes as the hint's does,
    // with nothing charged and no answer given, and the skip has to be asked for again.
    watch(panel(Help::PuzzleSkip)["btnConfirm1"]);
    EXPECT_EQ(coins(), 20);
    EXPECT_FALSE(panel(Help::PuzzleSkip).visible());
    EXPECT_TRUE(answers.got.empty());
    economy().deductSkipPuzzleCoins(answers.paid(), 8, 3);
    EXPECT_EQ(state(Help::PuzzleSkip), static_cast<int>(PanelState::Confirm));
}

TEST_F(EconomyTest, TheRewardPopUpPaysFiveCoinsOrAKeyByTheTabOnceAtTheClaim) {
    start();
    tap(shell->clip()["coins_mc.mcearn"]);
    ASSERT_TRUE(earn().visible());
    EXPECT_EQ(earn().currentFrame(), 1);
    watch(earn()["mcWatchVideo"]);
    // Nothing is paid before the claim, and a second press pays nothing more.
    EXPECT_EQ(coins(), 50);
    Clip claim = economy().rewardPopup()["clm1"];
    tap(claim);
    // The button goes at the press, while the pop-up is still up for its animation, so there is
    // nothing left to press a second time.
    EXPECT_FALSE(claim.visible());
    EXPECT_FALSE(economy().rewardPopup()["clm1"].shown());
    EXPECT_EQ(coins(), 55);
    run(Milliseconds{2000});
    EXPECT_FALSE(economy().rewardPopup().visible());
    EXPECT_EQ(earn()["TtxtCoins1"].text(), "55");

    tap(earn()["selection2"]);
    EXPECT_EQ(earn().currentFrame(), 2);
    watch(earn()["key_video"]);
    EXPECT_EQ(economy().rewardPopup()["xtxt"].text(), "+1");
    tap(economy().rewardPopup()["clm1"]);
    EXPECT_EQ(economy().keys(), 1);
    EXPECT_EQ(coins(), 55);
    run(Milliseconds{2000});
    EXPECT_EQ(earn()["TtxtKey"].text(), "1");
    EXPECT_EQ(record().get("TotalKeyCount"), Value(1.0));
}

TEST_F(EconomyTest, AVideoThatCannotLoadPaysNothingAndTellsOnlyAfterConsent) {
    settings.set("ADVERT_REWARDED", "load-error");
    start();
    openLevel(4);
    setCoins(3);
    Answers answers;
    economy().deductHintPuzzleCoins(answers.paid(), 4, 7, HintKind::HotSpot);
    watch(panel(Help::Hint)["btnConfirm1"]);
    EXPECT_EQ(coins(), 3);
    EXPECT_FALSE(panel(Help::Hint)["btnConfirm1.pros1"].visible());
    // No consent has been recorded yet, so the failure is silent; the second half repeats it with
    // consent_showed set and gets the panel.
    EXPECT_FALSE(economy().noVideoPanel().visible());

    saved.set("consent_showed", Value(true));
    leaveLevel();
    shell.reset();
    start();
    openLevel(4);
    setCoins(3);
    economy().deductHintPuzzleCoins(answers.paid(), 4, 7, HintKind::HotSpot);
    watch(panel(Help::Hint)["btnConfirm1"]);
    EXPECT_EQ(coins(), 3);
    EXPECT_TRUE(economy().noVideoPanel().visible());
    EXPECT_TRUE(economy().noVideoPanel()["test_btn"].visible());
    // Another video may load in a while, and the panel says so under the news.
    EXPECT_EQ(economy().noVideoPanel()["txt78"].text(), "There is no video to watch right now.");
    EXPECT_TRUE(economy().noVideoPanel()["txt79"].visible());
    EXPECT_EQ(economy().noVideoPanel()["txt79"].text(), "Please try again in a little while.");
}

TEST_F(EconomyTest, AVideoThatFailsToShowDropsTheLevelEndRewardItWasFor) {
    settings.set("ADVERT_REWARDED", "fails-to-show");
    start();
    int paid = 0;
    economy().calimreward = [&paid] { ++paid; };
    // Marks the next video as the one for the level's end, so it has to be set before the advert
    // is asked for.
    economy().levelend_reward = true;
    economy().displayIncentivizedAd();
    run(Milliseconds{2000});
    EXPECT_FALSE(economy().levelend_reward);
    settings.set("ADVERT_REWARDED", "pays");
    restart();
    // Set again after the restart, but without the flag: a video that finishes must now go to the
    // reward pop-up and leave calimreward uncalled.
    economy().calimreward = [&paid] { ++paid; };
    tap(shell->clip()["coins_mc.mcearn"]);
    watch(earn()["mcWatchVideo"]);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(economy().rewardPopup().visible());
}

TEST_F(EconomyTest, TheSecondVideoFailingToLoadDropsNoRewardAVideoIsPayingFor) {
    // Both units load for a minute; the first shows once loaded, and the second fails just after.
    settings.set("ADVERT_LOAD_MS", "60000");
    settings.set("ADVERT_REWARDED_SECOND", "load-error");
    start();
    int paid = 0;
    economy().calimreward = [&paid] { ++paid; };
    economy().levelend_reward = true;
    economy().displayIncentivizedAd();
    // Sixty seconds of loading and five for the first video to show and pay. The second unit's
    // failure falls inside that time and must not clear levelend_reward before the payment.
    run(Milliseconds{65000});
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(economy().levelend_reward);
}

TEST_F(EconomyTest, ConsentStartsTheAdvertsByItsAnswer) {
    // startsAtOnce is whether adverts run as soon as the start is over, consented whether
    // consent_showed is then set. The two can differ: for not-required, fails and no-form, adverts
    // start with nothing recorded.
    struct Case {
        const char* consent;
        bool startsAtOnce;
        bool consented;
    };
    for (Case c : {Case{"not-required", true, false}, Case{"obtained", true, true}, Case{"fails", true, false},
                   Case{"no-form", true, false}, Case{"form-fails", false, false}, Case{"form", false, false}}) {
        settings.set("CONSENT", c.consent);
        saved.erase("consent_showed");
        start();
        EXPECT_EQ(economy().advertsStarted(), c.startsAtOnce) << c.consent;
        EXPECT_EQ(shell->keys().adverts.consent_showed.get(), c.consented) << c.consent;
        // This case goes on: adverts wait while the form is up, and closing it both starts them
        // and records the consent.
        if (std::string_view(c.consent) == "form") {
            Clip form = stage.root()["standInConsent"];
            ASSERT_TRUE(form.shown());
            tap(form["btnClose"]);
            run(Milliseconds{200});
            EXPECT_TRUE(economy().advertsStarted());
            EXPECT_TRUE(shell->keys().adverts.consent_showed.get());
        }
        shell.reset();
    }
}

TEST_F(EconomyTest, TheStandInVideoIsMarkedAsOneAndPausesTheGameWhileItShows) {
    start();
    tap(shell->clip()["earnbtn2"]);
    // A plain tap instead of watch, so that the test can look while the card is up: it shows at
    // one second, and by four it is gone and the pause with it.
    tap(earn()["mcWatchVideo"]);
    run(Milliseconds{1000});
    Clip card = stage.root()["standInAdvert"];
    ASSERT_TRUE(card.shown());
    EXPECT_EQ(card.currentLabel(), "rewarded");
    EXPECT_TRUE(shell->focus.popupMc().visible());
    run(Milliseconds{3000});
    EXPECT_FALSE(card.onStage());
    EXPECT_FALSE(shell->focus.popupMc().visible());
    EXPECT_TRUE(economy().rewardPopup().visible());
}

}  // namespace
}  // namespace tamboril::economytest

namespace tamboril::economytest {
namespace {

TEST_F(EconomyTest, AnInterstitialAtALevelsEndPausesAndAFailedShowLeavesNothingWaiting) {
    settings.set("ADVERT_INTERSTITIAL", "fills");
    start();
    openLevel(5);
    economy().ShowInterstitials();
    run(Milliseconds{100});
    Clip card = stage.root()["standInAdvert"];
    ASSERT_TRUE(card.shown());
    EXPECT_EQ(card.currentLabel(), "fullscreen");
    EXPECT_TRUE(economy().adloading());
    // Closed within two seconds: the overlay comes after and waits for its own close.
    tap(card["btnClose"]);
    EXPECT_FALSE(economy().adloading());
    run(Milliseconds{2500});
    Clip overlay = stage.root()["adload"];
    ASSERT_TRUE(overlay.shown());
    tap(overlay["btnclose"]);
    EXPECT_FALSE(overlay.visible());

    settings.set("ADVERT_INTERSTITIAL", "fails-to-show");
    restart();
    openLevel(5);
    economy().ShowInterstitials();
    run(Milliseconds{3000});
    // A show that fails has no card to close, so the failure itself must clear adloading, or it
    // would stay set with no advert to end it.
    EXPECT_FALSE(economy().adloading());
    EXPECT_FALSE(stage.root().find("standInAdvert"));
}

// The network as the test reports it, to every monitor the shell has started. The monitors share its
// state, as they may outlive the test's own handle on it.
class ScriptedNetwork {
    // started holds bare pointers to the callbacks inside the monitors, so a monitor has to take
    // its own out before it goes. reachable stays empty until the first report.
    struct Listeners {
        std::vector<std::function<void(bool)>*> started;
        std::optional<bool> reachable;
    };

public:
    class Monitor final : public NetworkMonitor {
    public:
        explicit Monitor(std::shared_ptr<Listeners> network) : network_(std::move(network)) {}
        // Without this, report would call through a pointer into a monitor that is gone.
        ~Monitor() override { stop(); }
        void start(Scope&, std::function<void(bool)> changed) override {
            // A second start replaces the first; without the stop, the same address would be
            // listed twice and one report would call the callback twice.
            stop();
            changed_ = std::move(changed);
            network_->started.push_back(&changed_);
        }
        void stop() override {
            std::erase(network_->started, &changed_);
            changed_ = {};
        }
        void probe() override {}
        std::optional<bool> reachable() const override { return network_->reachable; }

    private:
        std::shared_ptr<Listeners> network_;
        std::function<void(bool)> changed_;
    };

    std::unique_ptr<NetworkMonitor> monitor() const { return std::make_unique<Monitor>(network_); }
    void report(bool reachable) {
        // Stored before anyone is told, so that a listener that asks reachable gets the new state.
        network_->reachable = reachable;
        // Goes through a copy of the list, since a callback may start or stop a monitor and so
        // change started in the middle of the loop.
        for (auto* changed : std::vector(network_->started)) (*changed)(reachable);
    }

private:
    std::shared_ptr<Listeners> network_ = std::make_shared<Listeners>();
};

TEST_F(EconomyTest, AnInterstitialThatCouldNotLoadIsAskedForAgainWhenTheNetworkComesBack) {
    ScriptedNetwork network;
    networkMonitor = [&network] { return network.monitor(); };
    settings.set("ANALYTICS_FILE", (directory / "analytics.jsonl").string());
    // Counts the lines of the analytics file that tell of an interstitial request, reading it from
    // the top at each call. A file that is not there yet counts as 0.
    auto requests = [this] {
        std::ifstream file(directory / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(file, line);)
            count += line.find("INTERSTITIAL_AD-REQUEST") != std::string::npos;
        return count;
    };
    // With no fill the interstitial is not loaded. A report that the network is there asks nothing; its
    // return after a loss asks once.
    start();
    network.report(true);
    run(Milliseconds{1000});
    // The start makes at least one request of its own, so the later checks compare with this
    // count, not with a fixed number.
    const int first = requests();
    EXPECT_GE(first, 1);
    network.report(true);
    EXPECT_EQ(requests(), first);
    network.report(false);
    EXPECT_EQ(requests(), first);
    network.report(true);
    run(Milliseconds{1000});
    EXPECT_EQ(requests(), first + 1);

    // A loaded interstitial is left as it is.
    settings.set("ADVERT_INTERSTITIAL", "fills");
    restart();
    run(Milliseconds{1000});
    const int loaded = requests();
    network.report(false);
    network.report(true);
    EXPECT_EQ(requests(), loaded);
}

TEST_F(EconomyTest, AnAppOpenAdvertShowsFromTheSecondStartOnly) {
    // Its first load of a run comes after the start has been counted.
    settings.set("ADVERT_APP_OPEN", "fills");
    settings.set("ADVERT_LOAD_MS", "8000");
    settings.set("ADVERT_CARD_MS", "60000");
    saved.set("SessionNumber", Value(0));
    start();
    run(Milliseconds{8000});
    // The wait is as long as in the second start, where the advert does appear, so its absence
    // here is due to the count of starts, not to the load.
    EXPECT_FALSE(stage.root().find("standInAdvert"));
    restart();
    run(Milliseconds{8000});
    ASSERT_TRUE(stage.root().find("standInAdvert"));
    EXPECT_EQ(stage.root()["standInAdvert"].currentLabel(), "fullscreen");
}

}  // namespace
}  // namespace tamboril::economytest

namespace tamboril::economytest {
namespace {

class Tasks : public FakeLevel {
public:
    using FakeLevel::FakeLevel;
    // Counts the calls, so that the test can tell that one claim is acknowledged to the level
    // exactly once.
    void funActionTaskCompleted() override { ++acknowledged; }
    int acknowledged = 0;
};

TEST_F(EconomyTest, TheKeptPopUpsPayWhatTheySay) {
    start();
    Tasks tasks(stage);
    shell->keys().levels.ssst.set(5);
    economy().levelLoaded(tasks);
    economy().TaskRewardpopfun();
    watch(economy().taskRewardPopup()["claim"]);
    run(Milliseconds{1500});
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(tasks.acknowledged, 1);
    EXPECT_FALSE(economy().taskRewardPopup().visible());
    economy().levelLeft();

    economy().adendpopplayfun();
    run(Milliseconds{3000});
    // Nothing was tapped: this pop-up pays its key and closes by itself within the three seconds.
    EXPECT_EQ(economy().keys(), 1);
    EXPECT_FALSE(economy().adEndPopup().visible());

    economy().playerfun();
    tap(economy().playerPopup()["p2"]);
    EXPECT_EQ(shell->record().object().get("BiginnerPlayer"), Value(true));
    EXPECT_FALSE(economy().playerPopup().visible());
    // A player who answered gets the daily reward from the title, once the answer is written.
    shell->files().mainStorage();
    // Copied before the shell is dropped, so that the next start begins from a record that holds
    // the answer.
    saved = record();
    saved.set("isDailyRewardShow", Value(false));
    shell.reset();
    start();
    EXPECT_TRUE(economy().dailyPanel().visible());
}

}  // namespace
}  // namespace tamboril::economytest

namespace tamboril::economytest {
namespace {

TEST_F(EconomyTest, TheGiftBoxStaysShutAndItsTimerShowsOnTheTitle) {
    start();
    EXPECT_TRUE(shell->clip()["bonus"].shown());
    economy().openGiftBox();
    EXPECT_FALSE(economy().giftBox().visible());
    // A box that a record calls available opens, and a cell starts to unwrap at a press.
    saved.set("isGiftBoxAvaiable", Value(true));
    shell.reset();
    start();
    economy().openGiftBox();
    ASSERT_TRUE(economy().giftBox().visible());
    EXPECT_EQ(economy().giftBox()["tx1"].text(), "15");
    tap(economy().giftBox()["a2"]);
    EXPECT_GT(economy().giftBox()["a2"].currentFrame(), 1);
    // The press only starts the unwrapping; no coins have been paid at this point.
    EXPECT_EQ(coins(), 50);
}

}  // namespace
}  // namespace tamboril::economytest
