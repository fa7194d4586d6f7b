// Invites between installs that share one realtime database: the invitee credits its inviter, and the
// inviter claims the coins once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "outreach/outreach.h"
#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

constexpr int key = 4621;

TEST(ReferralId, TheScramblerTurnsBackAndKeepsEveryUnit) {
    for (std::string text : {"TWIN3f9a0c2b", "", "j\xc3\xa9r\xc3\xb4me", "\xf0\x9f\x8c\xb3 tree"}) {
        auto scrambled = xorString(text, key);
        ASSERT_TRUE(scrambled) << text;
        EXPECT_EQ(xorString(*scrambled, key), text);
    }
    EXPECT_EQ(xorString("TWINabc", 0), "TWINabc");
    // A cut UTF-8 sequence, and a unit that comes out as half of a surrogate pair.
    EXPECT_EQ(xorString("\xc3", key), std::nullopt);
    EXPECT_EQ(xorString("A", 0xD800), std::nullopt);
}

TEST(ReferralId, OnlyTheMarkerFollowedByAPathSafeIdIsAccepted) {
    struct Case {
        const char* id;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"TWIN3f9a0c2b", true},
        {"TWINa-b_C9", true},
        // Without the marker, with it later on, or with nothing after it.
        {"TWDI3f9a", false},
        {"3f9aTWIN", false},
        {"x/TWINabc", false},
        {"TWIN", false},
        {"", false},
        // Anything that reaches another node of the database, or is no plain id.
        {"TWIN/../status/x", false},
        {"TWINabc/Coin", false},
        {"TWIN..", false},
        {"TWINa.b", false},
        {"TWINa#b", false},
        {"TWINa$b", false},
        {"TWINa[0]", false},
        {"TWINa\\b", false},
        {"TWINa\nb", false},
        {"TWINa\x7f", false},
        {"TWINj\xc3\xa9r\xc3\xb4me", false},
    };
    for (const Case& c : cases) EXPECT_EQ(corectRefferal(c.id, "TWIN"), c.accepted) << c.id;
    EXPECT_FALSE(corectRefferal("abc", ""));
}

class Referral : public OutreachTest {
protected:
    std::unique_ptr<Install> install(const std::string& name) {
        auto one = std::make_unique<Install>(root / name);
        one->settings.set("STORE_PAGE", "https://store.example.org/details?id=org.example.tamborilwood");
        one->settings.set("REALTIME_DATABASE_FOLDER", database.string());
        return one;
    }
    // The invite link that the player shares: the title's invite button, then the pop-up's.
    std::string share(Install& inviter) {
        inviter.tap(inviter.shell->clip()["inviteshare"]);
        Clip popup = inviter.popup("Invitepopup");
        EXPECT_TRUE(popup.shown());
        EXPECT_EQ(popup["coinbox"].text(), "10");
        inviter.tap(popup["invitebtn"]);
        inviter.settle(Milliseconds{100});
        const std::string shared = inviter.device.clipboard;
        EXPECT_TRUE(shared.starts_with("Reffer and Get Reward https://store.example.org/details?id=")) << shared;
        return shared.substr(shared.find(' ', sizeof("Reffer and Get Reward")) + 1);
    }
    // What the store hands the friend's install: the link's referrer, decoded.
    static std::string referrerOf(const std::string& link) {
        auto at = link.find("&referrer=");
        EXPECT_NE(at, std::string::npos) << link;
        return percentDecoded(link.substr(at + 10));
    }
    std::optional<std::string> node(const std::string& path) const {
        std::ifstream file(database / path);
        if (!file) return std::nullopt;
        std::string value;
        std::getline(file, value);
        return value;
    }
    void setNode(const std::string& path, const std::string& value) const {
        fs::create_directories((database / path).parent_path());
        std::ofstream(database / path) << value;
    }
    // The inviter's claim: the button, and the coin animation run to its end.
    void claim(Install& inviter) {
        Clip popup = inviter.popup("refferalRewrdPopUp");
        ASSERT_TRUE(popup.shown());
        inviter.tap(popup["claimBtn"]);
        inviter.settle();
    }

    // An inviter who shared the link at an earlier start, and now has coins owed; the app is closed.
    std::unique_ptr<Install> inviterOwed(const std::string& coins, std::string& id) {
        auto inviter = install("inviter");
        inviter->start();
        share(*inviter);
        id = inviter->shell->outreach.encrptString();
        inviter->stop();
        setNode("referrals/" + id + "/Coin", coins);
        return inviter;
    }

    fs::path database = root / "database";
};

TEST_F(Referral, AFriendInstalledThroughTheLinkPaysTheInviterExactlyOnce) {
    auto inviter = install("inviter");
    inviter->start();
    const std::string link = share(*inviter);
    const std::string id = inviter->shell->outreach.encrptString();
    // The marker, then the one device id that the shell keeps.
    ASSERT_EQ(id, "TWIN" + inviter->shell->DeviceId);
    // The link carries the id scrambled and percent-encoded, never in the clear.
    EXPECT_EQ(link.find(id), std::string::npos) << link;
    EXPECT_EQ(inviter->eventsNamed("INVITE_FRENDS"), 1);
    EXPECT_EQ(inviter->eventsNamed("SHARE_COMPLETE"), 1);
    EXPECT_EQ(inviter->onDisk().get("isShareRefferal"), Value(true));
    inviter->stop();

    auto friendOne = install("friend");
    friendOne->settings.set("INSTALL_REFERRER", referrerOf(link));
    friendOne->start();
    EXPECT_EQ(node("referrals/" + id + "/Coin"), "10");
    EXPECT_EQ(friendOne->onDisk().get("callOnlyOnce"), Value(true));
    // The friend's presence: connected while it runs, disconnected once it has gone.
    const std::string status = "status/" + friendOne->shell->outreach.encrptString();
    EXPECT_EQ(node(status), "connected");
    EXPECT_EQ(friendOne->coins(), 50);
    friendOne->stop();
    EXPECT_EQ(node(status), "disconnected");
    // The friend starts again: the referrer was handled and counts no more.
    friendOne->start();
    friendOne->stop();
    EXPECT_EQ(node("referrals/" + id + "/Coin"), "10");

    inviter->start();
    Clip popup = inviter->popup("refferalRewrdPopUp");
    ASSERT_TRUE(popup.shown());
    EXPECT_EQ(popup["cointxt"].text(), "1X10=10");
    EXPECT_EQ(popup["txtCoins"].text(), "50");
    claim(*inviter);
    EXPECT_EQ(inviter->coins(), 60);
    EXPECT_EQ(inviter->onDisk().get("TotalHintCount"), Value(60.0));
    EXPECT_EQ(inviter->shell->clip()["coins_mc.Ttxthint"].text(), "60");
    EXPECT_FALSE(popup.visible());
    EXPECT_EQ(node("referrals/" + id + "/Coin"), std::nullopt);
    EXPECT_EQ(inviter->eventsNamed("REFERRAL_REWARD_CLAIMED"), 1);

    inviter->start();
    EXPECT_FALSE(inviter->popup("refferalRewrdPopUp").visible());
    EXPECT_EQ(inviter->coins(), 60);
}

TEST_F(Referral, OwnLinkAndForeignTextsCreditNobody) {
    auto player = install("player");
    player->start();
    const std::string link = share(*player);
    player->stop();
    // The player reinstalls through its own link: its storage is new, its id is not.
    const std::string deviceId = *player->storage.read("device.id");
    fs::remove_all(root / "player");
    for (const std::string& referrer : {referrerOf(link), std::string("utm_source=store"), std::string()}) {
        auto again = install("player");
        again->storage.write("device.id", deviceId);
        again->settings.set("INSTALL_REFERRER", referrer);
        again->start();
        EXPECT_EQ(again->onDisk().get("callOnlyOnce"), Value(true));
        again->stop();
        fs::remove_all(root / "player");
    }
    EXPECT_FALSE(fs::exists(database / "referrals"));
}

TEST_F(Referral, TheSumShowsWholeBonusesAndPaysAllThatIsOwed) {
    std::string id;
    auto inviter = inviterOwed("25", id);
    inviter->start();
    EXPECT_EQ(inviter->popup("refferalRewrdPopUp")["cointxt"].text(), "2X10=20");
    claim(*inviter);
    EXPECT_EQ(inviter->coins(), 75);
}

TEST_F(Referral, ClosingBeforeTheClaimKeepsTheCoinsForTheNextStart) {
    std::string id;
    auto inviter = inviterOwed("20", id);
    inviter->start();
    inviter->tap(inviter->popup("refferalRewrdPopUp")["closeBtn"]);
    EXPECT_FALSE(inviter->popup("refferalRewrdPopUp").visible());
    EXPECT_EQ(inviter->coins(), 50);
    EXPECT_EQ(node("referrals/" + id + "/Coin"), "20");
    inviter->start();
    EXPECT_TRUE(inviter->popup("refferalRewrdPopUp").shown());
}

TEST_F(Referral, ClosingDuringTheCoinAnimationStillPays) {
    std::string id;
    auto inviter = inviterOwed("10", id);
    inviter->start();
    Clip popup = inviter->popup("refferalRewrdPopUp");
    inviter->tap(popup["claimBtn"]);
    inviter->tap(popup["closeBtn"]);
    EXPECT_FALSE(popup.visible());
    inviter->settle();
    EXPECT_EQ(inviter->coins(), 60);
    EXPECT_EQ(node("referrals/" + id + "/Coin"), std::nullopt);
}

TEST_F(Referral, APlayerWhoNeverInvitedIsOfferedNothing) {
    auto player = install("player");
    player->start();
    const std::string id = player->shell->outreach.encrptString();
    player->stop();
    setNode("referrals/" + id + "/Coin", "30");
    player->start();
    EXPECT_FALSE(player->popup("refferalRewrdPopUp").visible());
    EXPECT_EQ(node("referrals/" + id + "/Coin"), "30");
}

TEST_F(Referral, WithoutAWorkingDatabaseNothingIsPaidOrLookedUp) {
    for (const char* mode : {"absent", "fails"}) {
        SCOPED_TRACE(mode);
        auto inviter = install(std::string("inviter-") + mode);
        inviter->settings.set("REALTIME_DATABASE", mode);
        inviter->start();
        share(*inviter);
        const std::string id = inviter->shell->outreach.encrptString();
        inviter->stop();
        setNode("referrals/" + id + "/Coin", "10");
        inviter->start();
        if (inviter->popup("refferalRewrdPopUp").visible()) claim(*inviter);
        EXPECT_EQ(inviter->coins(), 50);
        EXPECT_EQ(node("referrals/" + id + "/Coin"), "10");
        // Without a database the referrer is not even looked at, so a later start with one still can; a
        // failing one has it looked at once, and its lost write is not tried again.
        EXPECT_EQ(inviter->onDisk().get("callOnlyOnce") == Value(true), std::string(mode) == "fails");
    }
}

TEST_F(Referral, TheDailyInviteOpensTheDailyRewardsCellAndWritesTheRecordFirst) {
    auto inviter = install("inviter");
    // A day after the last claim: the daily reward panel opens with its invite prompt, whose pop-up
    // shares the daily link.
    Object saved = inviter->onDisk();
    saved.set("gift_opened_server_Time", Value(1'800'000'000 - 90'000));
    inviter->storage.writeObject("tamborilwood.conf", saved);
    inviter->start();
    inviter->tap(inviter->shell->economy.dailyPanel()["daily_inviteMC.invite_btn"]);
    Clip invite = inviter->popup("daily_invit_popup");
    ASSERT_TRUE(invite.shown());
    inviter->tap(invite["invite"]);
    inviter->settle(Milliseconds{100});
    const std::string shared = inviter->device.clipboard;
    const std::string dailyId = inviter->shell->outreach.daily_encrptString();
    ASSERT_TRUE(dailyId.starts_with("TWDI"));
    EXPECT_EQ(inviter->eventsNamed("DAILYREWARD_SHARE_COMPLETE"), 1);
    inviter->stop();

    auto friendOne = install("friend");
    friendOne->settings.set("INSTALL_REFERRER", referrerOf(shared.substr(shared.find("https://"))));
    friendOne->start();
    friendOne->stop();
    EXPECT_EQ(node("referrals/" + dailyId + "/Coin"), "5");
    // The general invite did not take the daily link: the daily node is the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(database / "referrals"), fs::directory_iterator{}), 1);

    inviter->start();
    EXPECT_FALSE(inviter->popup("refferalRewrdPopUp").visible());
    EXPECT_EQ(inviter->onDisk().get("dailyreward_invited"), Value(true));
    EXPECT_EQ(node("referrals/" + dailyId + "/Coin"), std::nullopt);
    EXPECT_EQ(inviter->coins(), 50);
    EXPECT_EQ(inviter->eventsNamed("DAILYREWARD_CLAIMED"), 1);
}

}  // namespace
}  // namespace tamboril
