// The daily reward: once a day of server time after the last coin claim, on the title.
#include "tests/economy/economy_fixture.h"

namespace tamboril::economytest {
namespace {

class DailyTest : public EconomyTest {
protected:
    Clip daily() { return economy().dailyPanel(); }
    void startAfter(std::int64_t seconds) {
        saved.set("gift_opened_server_Time", Value(deviceSeconds - seconds));
        start();
    }
    void claimFreeCoins() {
        tap(daily()["w1"]);
        run(Milliseconds{2500});
    }
};

TEST_F(DailyTest, ItOpensOnlyAfterMoreThanADay) {
    for (std::int64_t away : {86400, 86401}) {
        startAfter(away);
        EXPECT_EQ(daily().visible(), away > 86400) << away;
        shell.reset();
    }
}

TEST_F(DailyTest, AFirstStartShowsItAndItClosesOnlyAfterACoinClaim) {
    saved.erase("gift_opened_server_Time");
    start();
    ASSERT_TRUE(daily().shown());
    EXPECT_FALSE(daily()["btnclose"].visible());
    EXPECT_EQ(daily()["w1.coinbox"].text(), "5");
    claimFreeCoins();
    EXPECT_EQ(coins(), 55);
    EXPECT_EQ(record().get("gift_opened_server_Time"), Value(static_cast<double>(deviceSeconds)));
    tap(daily()["btnclose"]);
    EXPECT_FALSE(daily().visible());
    // The same day, a new start shows nothing and pays nothing.
    restart();
    EXPECT_FALSE(daily().visible());
    EXPECT_EQ(coins(), 55);
    // A day and a second later it is back, with every cell fresh.
    device.clock += std::int64_t{86401} * 1000;
    restart();
    ASSERT_TRUE(daily().visible());
    EXPECT_EQ(daily()["w1"].currentFrame(), 2);
    EXPECT_EQ(daily()["y1"].currentFrame(), 2);
}

TEST_F(DailyTest, TheVideoCellPaysFifteenAndAFreeClaimWhileItLoadsEndsIt) {
    startAfter(90000);
    tap(daily()["w11"]);
    run(Milliseconds{5000});
    EXPECT_EQ(coins(), 65);
    EXPECT_TRUE(daily()["btnclose"].visible());
    // Drawn again after the key claim, the video cell shows its coins taken, the free cell is gone,
    // and the panel waits for its close.
    tap(daily()["y1"]);
    run(Milliseconds{2000});
    ASSERT_TRUE(daily().visible());
    EXPECT_TRUE(daily()["w11"].visible());
    EXPECT_EQ(daily()["w11"].currentFrame(), 3);
    EXPECT_FALSE(daily()["w1"].visible());

    // The video cell asked while no video is loaded yet, and the free cell taken before one comes:
    // the free coins only.
    device.clock += std::int64_t{90000} * 1000;
    settings.set("ADVERT_LOAD_MS", "30000");
    restart();
    ASSERT_TRUE(daily().visible());
    tap(daily()["w11"]);
    tap(daily()["w1"]);
    run(Milliseconds{40000});
    EXPECT_FALSE(stage.root().find("standInAdvert"));
    EXPECT_EQ(coins(), 70);
}

TEST_F(DailyTest, TheKeyCellPaysOneKeyHoweverOftenItIsTapped) {
    startAfter(90000);
    for (int n = 0; n < 4; ++n) tap(daily()["y1"]);
    run(Milliseconds{2000});
    EXPECT_EQ(economy().keys(), 1);
    // The key first: the panel stays until a coin cell is claimed.
    EXPECT_TRUE(daily().visible());
    EXPECT_FALSE(daily()["btnclose"].visible());
    claimFreeCoins();
    run(Milliseconds{1000});
    EXPECT_EQ(coins(), 55);
}

// A claim whose animation is cut short, by the panel drawn again after the coin claim or by a close,
// still reaches every wallet on the screen and the saved record.
TEST_F(DailyTest, AClaimCutShortStillShowsEverywhereAndIsWritten) {
    saved.set("autoopen_daily_invit", Value(true));
    startAfter(90000);
    Clip title = shell->clip();
    // The key taken just before the panel is drawn again a second after the coin claim.
    tap(daily()["w1"]);
    run(Milliseconds{1650});
    tap(daily()["y1"]);
    run(Milliseconds{3000});
    EXPECT_EQ(daily()["ktxt"].text(), "1");
    EXPECT_EQ(title["keybtn.TtxtKey"].text(), "1");
    EXPECT_EQ(title["coins_mc.Ttxthint"].text(), "55");
    EXPECT_EQ(record().get("TotalKeyCount"), Value(1.0));
    // The panel closes by itself once the key's claim has ended.
    EXPECT_FALSE(daily().visible());

    // The next day both are taken and the panel closed while they still fly.
    device.clock += std::int64_t{90000} * 1000;
    restart();
    ASSERT_TRUE(daily().visible());
    title = shell->clip();
    tap(daily()["w1"]);
    tap(daily()["y1"]);
    tap(daily()["btnclose"]);
    run(Milliseconds{3000});
    EXPECT_FALSE(daily().visible());
    EXPECT_EQ(title["keybtn.TtxtKey"].text(), "2");
    EXPECT_EQ(title["coins_mc.Ttxthint"].text(), "60");
    EXPECT_EQ(record().get("TotalKeyCount"), Value(2.0));
    EXPECT_EQ(record().get("TotalHintCount"), Value(60.0));
}

TEST_F(DailyTest, AnInvitedPlayerGetsThirtyAndNoVideoCell) {
    saved.set("dailyreward_invited", Value(true));
    startAfter(90000);
    EXPECT_FALSE(daily()["w11"].visible());
    EXPECT_EQ(daily()["w1.coinbox"].text(), "25 + 5");
    claimFreeCoins();
    EXPECT_EQ(coins(), 80);
}

// No promotion package has loaded: the first slot makes the fixed offer of the maker's games, and makes
// it alone, for the second would make the same. It stands at the top of the column above the invite,
// or in the column's middle when nothing stands under it (an invited player has no invite to make).
TEST_F(DailyTest, TheMakersGamesAreOfferedOnceAboveTheInviteOrAloneInTheColumn) {
    settings.set("OFFLINE_GAME_PAGE", "https://store.example.org/lantern-cove");
    for (bool invited : {false, true}) {
        saved.set("dailyreward_invited", Value(invited));
        startAfter(90000);
        economy().daily_ShareFunForRefferal = [] {};
        economy().gettime();
        run(Milliseconds{200});
        ASSERT_TRUE(daily().shown());
        Clip first = daily()["promo_mc1"];
        EXPECT_TRUE(first.shown()) << invited;
        EXPECT_EQ(first.currentFrame(), 1);
        EXPECT_FALSE(daily()["promo_mc"].visible()) << invited;
        EXPECT_EQ(daily()["daily_inviteMC"].visible(), !invited);
        const float column = invited ? 284 : 160;
        EXPECT_EQ(first.y(), column) << invited;
        device.opened.clear();
        tap(first["Gplay_btn"]);
        EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/lantern-cove"}) << invited;
        // A tap on a slot claims nothing.
        EXPECT_EQ(coins(), 50);
        shell.reset();
    }
}

TEST_F(DailyTest, ALadderCellPaysOnceItsVideosAreWatched) {
    startAfter(90000);
    claimFreeCoins();
    ASSERT_EQ(daily()["w2"].currentFrame(), 2);
    tap(daily()["w2"]);
    run(Milliseconds{5000});
    EXPECT_EQ(coins(), 65);
    EXPECT_EQ(daily()["w3"].currentFrame(), 2);
    for (int video = 1; video <= 3; ++video) {
        tap(daily()["w3"]);
        run(Milliseconds{5000});
    }
    EXPECT_EQ(coins(), 85);
    EXPECT_EQ(daily()["w4"].currentFrame(), 2);
}

TEST_F(DailyTest, TheServerTimeDecidesAndOnlyANumberStampsTheDay) {
    settings.set("TIME_SERVER", "https://time.example.org");
    startAfter(0);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, "https://time.example.org/korvexgames/GetDate1.php?id=1800000000000");
    http.answer("not a time");
    run(Milliseconds{200});
    EXPECT_FALSE(daily().visible());

    restart();
    http.answer(std::to_string(deviceSeconds + 86401) + "\n");
    run(Milliseconds{200});
    ASSERT_TRUE(daily().visible());
    claimFreeCoins();
    // The claim stamps the time the day check was answered; the stamp's own answer is no number.
    EXPECT_EQ(shell->keys().dailyReward.gift_opened_server_Time.get(), static_cast<double>(deviceSeconds + 86401));
    ASSERT_EQ(http.requests.size(), 3u);
    http.answer("<html>busy</html>");
    EXPECT_EQ(shell->keys().dailyReward.gift_opened_server_Time.get(), static_cast<double>(deviceSeconds + 86401));
    restart();
    http.answer(std::to_string(deviceSeconds + 86402));
    run(Milliseconds{200});
    EXPECT_FALSE(daily().visible());
}

TEST_F(DailyTest, AfterTheFirstClaimTheInviteThenAnotherGameFollowAndCloseThePanel) {
    settings.set("DEVELOPER_PAGE", "https://store.example.org/maker");
    startAfter(90000);
    int shares = 0;
    economy().daily_ShareFunForRefferal = [&shares] { ++shares; };
    economy().gettime();
    run(Milliseconds{200});
    // The prompt opens the invite by hand: closing it leaves the panel, which still needs a claim.
    tap(daily()["daily_inviteMC.invite_btn"]);
    tap(economy().dailyInvitePopup()["btnClose"]);
    EXPECT_TRUE(daily().visible());
    claimFreeCoins();
    ASSERT_TRUE(economy().dailyInvitePopup().visible());
    tap(economy().dailyInvitePopup()["invite"]);
    EXPECT_EQ(shares, 1);
    tap(economy().dailyInvitePopup()["btnClose"]);
    EXPECT_FALSE(daily().visible());
    EXPECT_EQ(record().get("autoopen_daily_invit"), Value(true));

    device.clock += std::int64_t{90000} * 1000;
    restart();
    claimFreeCoins();
    ASSERT_TRUE(economy().newGamePopup().visible());
    tap(economy().newGamePopup()["newlink_btn"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/maker"});
    EXPECT_TRUE(economy().newGamePopup().visible());
    tap(economy().newGamePopup()["btnClose"]);
    EXPECT_FALSE(daily().visible());
}

TEST_F(DailyTest, WithNoOtherGameToShowALaterClaimLeavesThePanelToItsClose) {
    saved.set("autoopen_daily_invit", Value(true));
    startAfter(90000);
    claimFreeCoins();
    EXPECT_FALSE(economy().newGamePopup().visible());
    ASSERT_TRUE(daily().shown());
    tap(daily()["btnclose"]);
    EXPECT_FALSE(daily().visible());
}

}  // namespace
}  // namespace tamboril::economytest
