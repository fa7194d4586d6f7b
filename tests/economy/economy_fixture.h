#pragma once

// The economy on the real shell and its packages, with a simulated clock, a fresh storage directory
// and a stand-in level: the player's taps reach the panels as on a phone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/economy.h"
#include "levels/contract/level_container.h"
#include "platform/audio.h"
#include "platform/package.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/common/idle_level.h"
#include "tests/shell/shell_test.h"

namespace tamboril::economytest {

// What the economy asks of a level, and what it did to it.
class FakeLevel : public IdleLevel {
public:
    explicit FakeLevel(Stage& stage) : scene(stage.create("EconomyTestScene")), bar(stage.create("EconomyTestBar")) {
        scene.gotoAndStop("main1");
    }
    Clip gameMc() const override { return scene; }
    bool pausevar() const override { return paused; }
    void setPausevar(bool p) override { paused = p; }
    Clip mcGamePlayUI() const override { return bar; }
    void gamesound() override { ++sounds; }
    void updateCoins() override { ++redraws; }
    void setGlitterOn(bool on) override { glitter = on; }
    void GlitterFun() override { ++glitterDrawn; }
    int videoID1() const override { return video; }

    Clip scene;
    Clip bar;
    bool paused = true;
    bool glitter = false;
    int redraws = 0;
    int sounds = 0;
    int glitterDrawn = 0;
    int video = 1;
};

// The answers a level got from one charge.
struct Answers {
    std::vector<bool> got;
    Paid paid() {
        return [this](bool answer) { got.push_back(answer); };
    }
};

// The network answers only what a test tells it to, and nothing unasked.
class ScriptedHttp : public Http {
public:
    std::unique_ptr<HttpTransfer> get(HttpRequest request) override {
        requests.push_back(std::move(request));
        return std::make_unique<Transfer>();
    }
    void poll(Milliseconds) override {}
    bool busy() const override { return false; }
    // Answers the oldest request not yet answered.
    void answer(std::string body, int status = 200) {
        HttpRequest request = std::move(requests.at(answered++));
        if (request.done) request.done(HttpResponse{.status = status, .body = std::move(body)});
    }
    std::vector<HttpRequest> requests;
    std::size_t answered = 0;

private:
    struct Transfer : HttpTransfer {};
};

constexpr Milliseconds frame{42};
constexpr std::int64_t deviceSeconds = 1'800'000'000;

class EconomyTest : public shelltest::ShellTest<shelltest::CountingAudio, ScriptedHttp> {
protected:
    EconomyTest() : ShellTest("economy") {
        saved.set("tcoin", Value(50));
        saved.set("SessionNumber", Value(1));
        saved.set("LangPanelSaw", Value(true));
        // Today's daily reward is taken, unless a test wants the panel.
        saved.set("gift_opened_server_Time", Value(deviceSeconds));
        auto opened = packages.openBuiltIn("EconomyTest");
        EXPECT_TRUE(opened.package) << opened.error;
        if (opened.package) {
            testPackage = opened.package;
            stage.addAssets(testPackage->assets());
        }
    }
    ~EconomyTest() override {
        // Every clip and text that the economy asked for is in its artwork.
        std::vector<std::string> missing = stage.takeMissing();
        EXPECT_TRUE(missing.empty()) << missing.front();
        level.reset();
        shell.reset();
        if (testPackage) stage.removeAssets(*testPackage->assets());
    }

    // Starts the game with the record so far and waits on the title.
    void start() {
        storage.writeObject("tamborilwood.conf", saved);
        launch();
    }
    // Quits and starts again on the same files.
    void restart() {
        if (shell) economy().levelLeft();
        level.reset();
        shell.reset();
        launch();
    }
    void launch() {
        Services services = makeLocalServices(platform);
        if (networkMonitor) services.newNetworkMonitor = networkMonitor;
        shell = std::make_unique<Shell>(platform, std::move(services));
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) stage.advance(Milliseconds{5});
        ASSERT_EQ(shell->screen(), "Title");
        run(Milliseconds{600});
    }
    // Hands a stand-in of level n to the economy, at a main scene.
    void openLevel(int n, std::string_view label = "main1") {
        shell->keys().levels.ssst.set(n);
        level = std::make_unique<FakeLevel>(stage);
        level->scene.gotoAndStop(label);
        economy().levelLoaded(*level);
    }
    void leaveLevel() {
        economy().levelLeft();
        level.reset();
    }
    Economy& economy() { return shell->economy; }
    int coins() { return economy().coins(); }
    void setCoins(int n) {
        shell->keys().wallet.TotalHintCount.set(n);
        economy().updateCoins();
    }
    Object record() const { return storage.readObject("tamborilwood.conf").object; }
    bool recordLists(std::string_view list, const Value& entry) const {
        const Value entries = record().get(list);
        return entries.as<List>() && entries.as<List>()->contains(entry);
    }
    void run(Milliseconds time) {
        for (Milliseconds spent{0}; spent < time; spent += frame) stage.advance(frame);
    }
    Clip panel(Help help) { return economy().panel(help); }
    int state(Help help) { return panel(help).currentFrame(); }
    Clip earn() { return economy().earnPanel()["mcEarnCoins"]; }
    // Watches the video that the tap asked for to its end.
    void watch(const Clip& button) {
        tap(button);
        run(Milliseconds{settings.number("ADVERT_LOAD_MS") + settings.number("ADVERT_CARD_MS") + 500});
    }

    Object saved;
    std::shared_ptr<Package> testPackage;
    // The network monitors the shell makes, where a test reports the network itself.
    std::function<std::unique_ptr<NetworkMonitor>()> networkMonitor;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<FakeLevel> level;
};

}  // namespace tamboril::economytest
