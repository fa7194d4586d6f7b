// The promotion packages against a web server on this machine: announced by their version files,
// downloaded (from the studio host after a 404), verified, stored, shown in the panels' slots, and
// calling the shell back from there.
#include <gtest/gtest.h>

#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "outreach/promotions.h"
#include "platform/package_file.h"
#include "tests/outreach/loopback_server.h"
#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;
using namespace std::chrono_literals;

// The display of a promotion package: its four store buttons side by side, each a coloured box.
Artwork promotionArtwork() {
    Artwork artwork;
    artwork.nodes.push_back(NodeData{.kind = NodeData::Kind::Clip, .name = "Promotion", .className = "Promotion"});
    artwork.classes["Promotion"] = 0;
    float x = 0;
    for (const char* name : {"newRelease", "recommended", "trending", "latest"}) {
        NodeData button{.kind = NodeData::Kind::Clip, .name = name};
        button.pose.x = x;
        button.button = true;
        artwork.nodes[0].children.push_back(static_cast<int>(artwork.nodes.size()));
        artwork.nodes.push_back(button);
        NodeData face{.kind = NodeData::Kind::Fill, .box = {0, 0, 100, 100}};
        face.color = 0x3a7d44;
        artwork.nodes.back().children.push_back(static_cast<int>(artwork.nodes.size()));
        artwork.nodes.push_back(face);
        x += 120;
    }
    return artwork;
}

constexpr std::string_view promotionJson = R"({
  "newGameName": "Lantern Cove",
  "newReleaseLink": "https://store.example.org/lantern-cove",
  "RecomondedGame_Name": ["Brass Harbour", "Mossy Keep", "Owl Tower"],
  "recommendedLinks": ["https://store.example.org/brass-harbour", "https://store.example.org/mossy-keep",
                       "market://details?id=org.example.owl"],
  "TrendingGameGame_Name": ["Salt Mill"],
  "trendingLinks": ["https://store.example.org/salt-mill"],
  "LatestGameGame_Name": [],
  "latestLinks": []
})";

class Promotions : public OutreachTest {
protected:
    std::string package(const std::string& name, const std::string& version = "1") const {
        PackageContents contents;
        contents.name = name;
        contents.version = version;
        contents.entries["artwork"] = encodeArtwork(promotionArtwork());
        contents.entries["promotion.json"] = std::string(promotionJson);
        return signPackage(writePackage(contents), keys.secretKey).value();
    }
    static std::string versionFile(const std::string& element, const std::string& id) {
        return "<?xml version=\"1.0\"?><promotion><" + element + " id=\"" + id + "\"/></promotion>";
    }
    std::unique_ptr<Install> install(const std::string& key) const {
        auto one = std::make_unique<Install>(root / "one", key, true);
        one->settings.set("MORE_GAMES_HOST", server.host("/more"));
        one->settings.set("STUDIO_HOST", server.host("/studio"));
        return one;
    }
    Clip exitPanel(Install& one) {
        one.shell->exitPanel.buttonPressed();
        Clip panel = one.shell->exitPanel.exit_panel();
        EXPECT_TRUE(panel.shown());
        return panel;
    }

    SigningKeys keys = makeSigningKeys();
    LoopbackServer server;
};

TEST_F(Promotions, AnAnnouncedExitPackageIsStoredShownAndCallsBack) {
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    auto one = install(keys.publicKey);
    one->start();
    Outreach& outreach = one->shell->outreach;
    ASSERT_TRUE(outreach.exitPromotion().loaded());
    EXPECT_EQ(one->shell->keys().promotions.ExitPromotion_version.get(), 2);
    EXPECT_TRUE(one->storage.exists("Exit_promo"));

    Clip panel = exitPanel(*one);
    Clip slot = panel["promo_mc"];
    EXPECT_EQ(slot.currentFrame(), 2);
    Clip display = outreach.exitPromotion().display();
    EXPECT_TRUE(slot["exit_promo"].contains(display));
    EXPECT_LE(display.bounds().width, 301.0f);
    EXPECT_TRUE(outreach.Exit_promo);
    EXPECT_FALSE(outreach.congrate_promo);

    // The recommended button opens its first game, logs it for the exit panel and moves on.
    one->tap(display["recommended"]);
    ASSERT_EQ(one->device.opened.size(), 1U);
    EXPECT_EQ(one->device.opened[0], "https://store.example.org/brass-harbour");
    EXPECT_NE(one->events().back().find("\"level_name\":\"Brass Harbour\""), std::string::npos) << one->events().back();
    EXPECT_EQ(one->eventsNamed("EXIT_PROMO"), 1);
    EXPECT_EQ(one->shell->record().object().get("Recomanded_promo_count"), Value(2));
    one->tap(display["recommended"]);
    // The third game's link is no web page: it opens nothing, and its name is still logged.
    one->tap(display["recommended"]);
    EXPECT_EQ(one->device.opened.size(), 2U);
    EXPECT_NE(one->events().back().find("Owl Tower"), std::string::npos);
    // A category the package lists no game for logs an empty name and opens nothing.
    one->tap(display["latest"]);
    EXPECT_EQ(one->device.opened.size(), 2U);

    // The next start finds no newer version and loads the stored package.
    one->shell->files().mainStorage();
    one->stop();
    server.drop("/more/android/Exit_promo");
    one->start();
    EXPECT_TRUE(one->shell->outreach.exitPromotion().loaded());
    EXPECT_EQ(server.hits("/more/android/Exit_promo"), 1);
}

TEST_F(Promotions, TheCommonUisSlotsShowTheOutreachsPackages) {
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    auto one = install(keys.publicKey);
    one->start();
    Outreach& outreach = one->shell->outreach;
    ShellCommonRoot& root = one->shell->commonRoot();
    ASSERT_TRUE(outreach.exitPromotion().loaded());
    ASSERT_FALSE(outreach.rewardPromotion().loaded());

    // The pause slot shows the exit package and hands it over, with the pause panel's flags.
    EXPECT_EQ(root.promotionContent(PromoSlot::Pause), outreach.exitPromotion().display());
    root.promotionShown(PromoSlot::Pause);
    EXPECT_TRUE(outreach.pause_promo);
    EXPECT_FALSE(outreach.congrate_promo);
    Clip display = outreach.exitPromotion().display();
    one->shell->clip().addChild(display);
    one->tap(display["recommended"]);
    ASSERT_EQ(one->device.opened.size(), 1U);
    EXPECT_EQ(one->device.opened[0], "https://store.example.org/brass-harbour");
    // The reward box's second slot waits for the reward package, and offers the offline game meanwhile.
    EXPECT_FALSE(root.promotionContent(PromoSlot::DailyReward));
    root.promotionShown(PromoSlot::DailyExit);
    EXPECT_TRUE(outreach.congrate_promo);
    EXPECT_TRUE(outreach.reward_open);
    EXPECT_EQ(root.promocategory(), one->shell->keys().promotions.promocategory.get());
}

TEST_F(Promotions, TheDailyRewardPanelShowsTheRewardAndTheExitPackagesInItsSlots) {
    server.put("/more/android/Rewardpromotion.xml", versionFile("Rewardpromo_version", "2"));
    server.put("/more/android/Reward_promo", package("Reward_promo", "2"));
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    auto one = install(keys.publicKey);
    // A player whose daily invite brought a friend.
    Object saved = one->onDisk();
    saved.set("dailyreward_invited", Value(true));
    one->storage.writeObject("tamborilwood.conf", saved);
    one->start();
    Outreach& outreach = one->shell->outreach;
    ASSERT_TRUE(outreach.rewardPromotion().loaded());
    ASSERT_TRUE(outreach.exitPromotion().loaded());
    // Then a day has passed since the last claim.
    one->shell->keys().dailyReward.gift_opened_server_Time.set(1'800'000'000 - 90'000);
    one->shell->economy.gettime();
    one->settle();
    Clip daily = one->shell->economy.dailyPanel();
    ASSERT_TRUE(daily.shown());
    for (auto [name, promotion] :
         {std::pair{"promo_mc1", &outreach.rewardPromotion()}, std::pair{"promo_mc", &outreach.exitPromotion()}}) {
        Clip slot = daily[name];
        EXPECT_EQ(slot.currentFrame(), 2) << name;
        EXPECT_TRUE(slot["exit_promo"].contains(promotion->display())) << name;
        // Fitted inside the slot's window.
        EXPECT_LE(promotion->display().bounds().width, 247.0f) << name;
    }
    EXPECT_TRUE(outreach.congrate_promo);
    EXPECT_TRUE(outreach.reward_open);
    one->tap(outreach.rewardPromotion().display()["newRelease"]);
    ASSERT_EQ(one->device.opened.size(), 1U);
    EXPECT_EQ(one->device.opened[0], "https://store.example.org/lantern-cove");
    // The back key over the daily panel: the exit panel makes the fixed offer and leaves the package there.
    Clip panel = exitPanel(*one);
    EXPECT_EQ(panel["promo_mc"].currentFrame(), 1);
    EXPECT_TRUE(daily["promo_mc.exit_promo"].contains(outreach.exitPromotion().display()));
}

// The first shown clip of that name under the clip, looked for depth first.
Clip shownNamed(const Clip& under, std::string_view name) {
    for (const Clip& child : under.children()) {
        if (child.name() == name && child.shown()) return child;
        if (Clip found = shownNamed(child, name)) return found;
    }
    return {};
}

// From the title into play on level 1, by its buttons: its title page, no tutorial, its instructions.
void playLevel1(Install& one) {
    one.tap(one.shell->clip()["start_mc"]);
    one.tap(shownNamed(one.stage.root(), "L1"));
    for (int step = 0; step < 20; ++step) {
        one.settle(Milliseconds{500});
        LevelContainer* level = one.shell->levels().level.container();
        if (!level) continue;
        const std::string label(level->gameMc().currentLabel());
        const bool asked = static_cast<bool>(shownNamed(level->gameMc(), "nobtn"));
        if (label.starts_with("main") && !asked) return;
        const char* button = asked ? "nobtn" : label == "start" ? "playbt" : label == "inst" ? "nxtbtn" : nullptr;
        if (button) one.tap(shownNamed(level->gameMc(), button));
    }
    FAIL() << "level 1 did not reach play";
}

TEST_F(Promotions, TheExitPanelLeavesTheExitPackageToAPausedLevelOrItsCongratulation) {
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    auto one = install(keys.publicKey);
    one->start();
    ASSERT_TRUE(one->shell->outreach.exitPromotion().loaded());
    ASSERT_NO_FATAL_FAILURE(playLevel1(*one));
    // The first task's card comes and goes while input waits.
    one->settle(Milliseconds{6000});
    LevelContainer& level = *one->shell->levels().level.container();
    Clip exitSlot = one->shell->exitPanel.exit_panel()["promo_mc"];
    auto backKeySlotFrame = [&] {
        exitPanel(*one);
        const int frame = exitSlot.currentFrame();
        one->shell->exitPanel.buttonPressed();
        return frame;
    };

    // In play the exit panel shows the package itself.
    EXPECT_EQ(backKeySlotFrame(), 2);
    // Paused by the top bar's pause button: the pause panel keeps it.
    one->tap(level.mcGamePlayUI()["pause_btn"]);
    ASSERT_TRUE(level.pausevar());
    EXPECT_EQ(backKeySlotFrame(), 1);
    one->tap(level.pauseMc()["MC"]);
    ASSERT_FALSE(level.pausevar());
    EXPECT_EQ(backKeySlotFrame(), 2);
    // Ended by a paid skip, at the congratulation: that panel keeps it.
    one->tap(level.mcGamePlayUI()["Menu"]);
    one->settle();
    one->tap(level.settingMc()["gskip_btn"]);
    one->settle();
    one->tap(one->popup("mcSkiplevelContainer")["btnConfirm"]);
    one->settle();
    ASSERT_EQ(level.gameMc().currentLabel(), "cong");
    EXPECT_EQ(backKeySlotFrame(), 1);
}

TEST_F(Promotions, AfterA404TheSecondHostIsAskedOnce) {
    server.put("/more/android/Rewardpromotion.xml", versionFile("Rewardpromo_version", "3"));
    server.put("/studio/korvexgames/moregamesflash/android/Reward_promo", package("Reward_promo"));
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "3"));
    auto one = install(keys.publicKey);
    one->start();
    Outreach& outreach = one->shell->outreach;
    EXPECT_TRUE(outreach.rewardPromotion().loaded());
    EXPECT_EQ(server.hits("/more/android/Reward_promo"), 1);
    EXPECT_EQ(server.hits("/studio/korvexgames/moregamesflash/android/Reward_promo"), 1);
    // The exit package is on neither host: one request to each, then nothing, and nothing changes.
    EXPECT_FALSE(outreach.exitPromotion().loaded());
    EXPECT_EQ(server.hits("/more/android/Exit_promo"), 1);
    EXPECT_EQ(server.hits("/studio/korvexgames/moregamesflash/android/Exit_promo"), 1);
    EXPECT_EQ(one->shell->keys().promotions.ExitPromotion_version.get(), 1);
    EXPECT_FALSE(outreach.exitPromotion().secondHostMark());

    // The level-end reward box: the reward package in its first slot, the exit slot's fixed offer.
    one->settings.set("OFFLINE_GAME_PAGE", "https://store.example.org/offline");
    Clip box = one->stage.create("ExitPanel");
    one->stage.root().addChild(box);
    box["promo_mc"].setName("promo_mc1");
    outreach.DailyReward_promo_init1(box, false);
    EXPECT_EQ(box["promo_mc1"].currentFrame(), 2);
    one->tap(outreach.rewardPromotion().display()["newRelease"]);
    EXPECT_EQ(one->device.opened.back(), "https://store.example.org/lantern-cove");
    EXPECT_EQ(one->shell->record().object().get("Rewardnewrelease_promo_count"), Value(2));
    box.removeFromParent();
    Clip second = one->stage.create("ExitPanel");
    one->stage.root().addChild(second);
    outreach.Daily_promo_init1(second, false);
    EXPECT_EQ(second["promo_mc"].currentFrame(), 1);
    one->tap(second["promo_mc.Gplay_btn"]);
    EXPECT_EQ(one->device.opened.back(), "https://store.example.org/offline");
    second.removeFromParent();
}

TEST_F(Promotions, AnAlteredPackageNeverLoadsNorReplacesAGoodOne) {
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    auto one = install(keys.publicKey);
    one->start();
    const std::string good = *one->storage.read("Exit_promo");
    one->shell->files().mainStorage();
    one->stop();

    // A newer version arrives altered on the way, or signed with another key.
    for (std::string bad : {package("Exit_promo", "3"), std::string()}) {
        if (bad.empty()) {
            PackageContents contents;
            contents.name = "Exit_promo";
            contents.entries["artwork"] = encodeArtwork(promotionArtwork());
            bad = signPackage(writePackage(contents), makeSigningKeys().secretKey).value();
        } else {
            bad[bad.size() / 2] ^= 0x20;
        }
        server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "3"));
        server.put("/more/android/Exit_promo", bad);
        one->start();
        EXPECT_EQ(*one->storage.read("Exit_promo"), good);
        EXPECT_EQ(one->shell->keys().promotions.ExitPromotion_version.get(), 2);
        // The good one stays on show.
        EXPECT_TRUE(one->shell->outreach.exitPromotion().loaded());
        one->stop();
    }

    // A stored file altered on disk is not loaded.
    std::string altered = good;
    altered[altered.size() / 3] ^= 0x01;
    one->storage.write("Exit_promo", altered);
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    one->start();
    EXPECT_FALSE(one->shell->outreach.exitPromotion().loaded());
    Clip panel = exitPanel(*one);
    EXPECT_EQ(panel["promo_mc"].currentFrame(), 1);
}

TEST_F(Promotions, WithoutAKeyNothingLoadsAndWithoutHostsNothingIsFetched) {
    server.put("/more/android/Exitpromotion.xml", versionFile("Exitpromo_version", "2"));
    server.put("/more/android/Exit_promo", package("Exit_promo", "2"));
    {
        auto one = install("");
        one->start();
        EXPECT_FALSE(one->shell->outreach.exitPromotion().loaded());
        EXPECT_FALSE(one->storage.exists("Exit_promo"));
        EXPECT_EQ(one->shell->keys().promotions.ExitPromotion_version.get(), 1);
    }
    fs::remove_all(root / "one");
    auto two = std::make_unique<Install>(root / "one", keys.publicKey, true);
    two->start();
    EXPECT_EQ(server.hits("/more/android/Exitpromotion.xml"), 1);
}

TEST_F(Promotions, TheDailyRewardPackageComesAtEveryStart) {
    server.put("/studio/korvexgames/moregamesflash/android/dailyRewardpromotion.xml",
               versionFile("dailyExitpromo_version", "1"));
    server.put("/more/android/dailyReward_promo", package("dailyReward_promo"));
    auto one = install(keys.publicKey);
    for (int start = 1; start <= 2; ++start) {
        one->start();
        EXPECT_TRUE(one->shell->outreach.dailyRewardPromotion().loaded());
        // At least once a start, whatever the version file says; a second time when the first download
        // lands before the version file, as it then stores the version as 0.
        EXPECT_GE(server.hits("/more/android/dailyReward_promo"), start);
        one->stop();
    }
    // A day later, and not the first claim ever: the pop-up after the coin claim shows the package, whose
    // button opens the new game and logs the daily event, and its close takes the daily panel with it.
    Object saved = one->onDisk();
    saved.set("gift_opened_server_Time", Value(0));
    saved.set("autoopen_daily_invit", Value(true));
    one->storage.writeObject("tamborilwood.conf", saved);
    one->start();
    Clip daily = one->popup("dailyreward");
    ASSERT_TRUE(daily.shown());
    one->tap(daily["w1"]);
    one->settle(2500ms);
    Clip popup = one->popup("newgame_popup");
    ASSERT_TRUE(popup.shown());
    EXPECT_EQ(popup.currentLabel(), "online");
    EXPECT_FALSE(popup["newlink_btn"].shown());
    Clip display = one->shell->outreach.dailyRewardPromotion().display();
    EXPECT_TRUE(popup["exit_promo"].contains(display));
    EXPECT_LE(display.bounds().width, popup["exit_promo"].bounds().width + 1);
    one->tap(display["newRelease"]);
    EXPECT_EQ(one->device.opened, std::vector<std::string>{"https://store.example.org/lantern-cove"});
    EXPECT_EQ(one->eventsNamed("DAILY_REWARD_NEW_GAME"), 1);
    one->tap(popup["btnClose"]);
    EXPECT_FALSE(popup.visible());
    EXPECT_FALSE(daily.visible());
}

}  // namespace
}  // namespace tamboril
