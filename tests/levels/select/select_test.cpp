// Level selection, hand-over, leaving, completion and the congratulation panel, on the game's own shell
// packages and a small level package built from source (level/), loaded for real and driven by taps on
// a simulated clock with a fresh storage directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/package_file.h"
#include "platform/services/analytics.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/shell/test_platform.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

// Turns each logged event into one string, the name, a space and one detail, so tests can match an
// exact event or a prefix of it. A free claim on level 1 becomes "LEVEL_END_FREECLAIM
// LEVEL_END_FREECLAIM_LEVEL: 1".
class RecordingAnalytics : public Analytics {
public:
    // Keeps a reference, not a copy: the recorder itself is moved into the shell and is out of
    // reach for the test, so the strings must land in a vector that the fixture owns and that
    // outlives the shell.
    explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
    void logEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        // The item id wins over the level name when both are set. With neither, the string still
        // ends in the space after the name.
        events_.push_back(std::string(name) + " " + parameters.itemId.value_or(parameters.levelName.value_or("")));
    }

private:
    std::vector<std::string>& events_;
};

constexpr Milliseconds frame{42};

// Tests change saved and settings first, then call start() or toSelection(), which write the file
// and build the shell. Edits to saved after that reach nothing until the next start(). Clips are
// looked up again by path on each call, because a level's clips come and go with the level.
class SelectTest : public testing::Test {
protected:
    SelectTest() {
        fs::create_directories(directory);
        // The balance tests count from 50: a free claim gives 55, the video 65, a paid hint leaves
        // 40 and a level skip 25. A test that needs another balance sets TotalHintCount as well.
        saved.set("tcoin", Value(50));
        // Today's daily reward was taken, so its panel does not cover the title.
        saved.set("gift_opened_server_Time", Value(1'800'000'000));
        saved.set("SessionNumber", Value(1));
        saved.set("LangPanelSaw", Value(true));
    }
    // The shell has to go before its folder does. Members are destroyed only after this body, so
    // without the explicit reset the shell would still be alive, working on storage whose
    // directory is gone.
    ~SelectTest() override {
        shell.reset();
        fs::remove_all(directory);
    }

    // Writes the whole saved object over the file on every call, so a second start in one test
    // begins from saved and not from what the previous shell left on disk.
    void start() {
        storage.writeObject("tamborilwood.conf", saved);
        Services services = makeLocalServices(platform);
        // The recorder has to be in place before the services are moved into the shell, since the
        // local object is given up there.
        services.analytics = std::make_unique<RecordingAnalytics>(events);
        shell = std::make_unique<Shell>(platform, std::move(services));
        // Steps in 5 ms slices until the title appears, for at most 3000 * 5 ms = 15 s of
        // simulated time, so a shell that hangs fails the check below and does not block the run.
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) stage.advance(Milliseconds{5});
        // An ASSERT in a helper returns from that helper only. The test is marked as failed but
        // carries on with the caller's next line, so later failures may just follow from the first
        // one here.
        ASSERT_EQ(shell->screen(), "Title");
        stage.advance(frame);
    }
    void toSelection() {
        start();
        tap(root()["start_mc"]);
        ASSERT_EQ(shell->screen(), "selectionLevel");
    }
    // Opens level n from its page, as far as its instructions, or its room for a saved game.
    void open(int level) {
        // The level must have a button on one of the pages: the loop below stops only when it
        // finds it. As btn1 leads from the last page back to the first, the search works from
        // whichever page is showing.
        ASSERT_EQ(shell->screen(), "selectionLevel");
        while (!lpan().find("L" + std::to_string(level)).shown()) tap(lpan()["btn1"]);
        tap(lpan()["L" + std::to_string(level)]);
        stage.advance(Milliseconds{500});
        ASSERT_TRUE(life().level.loaded());
        // A fresh level waits at its instructions, one with stored progress goes straight to its
        // room. Both count as opened, and play() evens out the difference.
        ASSERT_TRUE(scene().currentLabel() == "inst" || scene().currentLabel() == "main1") << scene().currentLabel();
    }
    // Does nothing for a resumed game, which is already in main1 and has no instructions to
    // dismiss, so callers may use it after any open().
    void play() {
        if (scene().currentLabel() == "main1") return;
        tap(scene()["go"]);
        ASSERT_EQ(scene().currentLabel(), "main1");
    }
    void complete() {
        tap(scene()["done"]);
        ASSERT_EQ(scene().currentLabel(), "cong");
    }
    // The rating prompt that a level end raises over the panel, answered "no".
    void declineRating() {
        // The prompt lies over the congratulation panel, so tests call this before they tap that
        // panel's play-again or next button. It fails when no prompt is up, so it also checks that
        // one was raised.
        Clip prompt = shell->outreach.ratemepanel();
        ASSERT_TRUE(prompt.shown());
        tap(prompt["no"]);
        EXPECT_FALSE(prompt.visible());
    }
    // Lets the star animation and the reward box's opening run.
    void settle() { stage.advance(Milliseconds{4000}); }
    // From the selection to the end of the level's stars.
    void finish(int level) {
        // Stops with the panel's stars done and its reward box, if there is one, still unanswered.
        // The caller has to close or claim the box itself.
        open(level);
        play();
        complete();
        settle();
    }

    Clip root() const { return stage.root()["Shell"]; }
    Clip levels() const { return root()["mMc2.level_mc.levels"]; }
    Clip lpan() const { return levels()["lpan"]; }
    Clip scene() const { return root().find("MC1.gameMc"); }
    Clip cong() const { return scene()["congUI.MfgameCong"]; }
    LevelLife& life() const { return shell->levels(); }
    SavedKeys& keys() const { return shell->keys(); }
    // Reads the file again on each call, so a check through it proves that the value was stored. A
    // check through keys() sees only the running shell's value.
    Object file() const { return storage.readObject("tamborilwood.conf").object; }
    Object fileBracket() const { return storage.readObject("File1to10.conf").object; }

    void tap(const Clip& clip) { shelltest::tap(stage, clip); }
    std::vector<int> listed(std::string_view key) const { return file().get(key).toList().ints(); }
    // Level n's package as a download leaves it in storage: the test level, signed with the run's key.
    void storeDownloaded(int level) {
        // The packages in the test folder are read unsigned and signed here, because the key pair
        // is made anew for each fixture and no signature prepared in advance could match it.
        std::ifstream in(fs::path(TAMBORIL_SELECT_PACKAGES) / ("Tamboril_" + std::to_string(level)), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto signedBytes = signPackage(bytes.str(), signingKeys.secretKey);
        ASSERT_TRUE(signedBytes);
        storage.write("Tamboril_" + std::to_string(level), *signedBytes);
    }
    // Matches by prefix, so counting "LEVEL_END" also takes in "LEVEL_END_FREECLAIM" and
    // "LEVEL_END_WATCHAD". Where that matters, count before those events occur or compare the
    // whole string.
    int count(std::string_view event) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.starts_with(event); }));
    }

    // The order of the members from here on matters. They are built from top to bottom and later
    // ones take earlier ones: audio needs stage and speaker, storage needs directory, and platform
    // needs nearly all of them. Destruction runs the other way, so shell, declared last, goes
    // first.
    fs::path directory = shelltest::testFolder("select");
    Object saved;
    Settings settings;
    Stage stage;
    shelltest::CountingAudio speaker;
    Audio audio{stage, speaker};
    Storage storage{directory.string()};
    // A real client: without a level server set, it only ever answers that there is none.
    std::unique_ptr<Http> http = makeHttp(Milliseconds{1500});
    SigningKeys signingKeys = makeSigningKeys();
    // Takes the public half of the pair above, which must therefore be declared first.
    // storeDownloaded() signs with the secret half, and that is what makes its packages acceptable
    // to this loader.
    PackageLoader packages{TAMBORIL_SELECT_PACKAGES, signingKeys.publicKey};
    shelltest::TestDevice device;
    Platform platform{settings, stage, audio, storage, *http, packages, device};
    std::vector<std::string> events;
    std::unique_ptr<Shell> shell;
};

// --- The pages ---

TEST_F(SelectTest, AFirstVisitOpensEveryLevelAndShowsPageOneWithTheLastEntry) {
    toSelection();
    EXPECT_EQ(lpan().currentFrame(), 1);
    EXPECT_EQ(lpan()["L1"].currentFrame(), LevelSelection::LastEntry);
    EXPECT_EQ(lpan()["L1.ball.b1.Lnum"].text(), "1");
    // Frame 3 is the state of a level that is opened but neither being played, completed nor the
    // last entry. Level 1 is left out because it already shows as the last entry.
    for (int level = 2; level <= 18; ++level) EXPECT_EQ(lpan()["L" + std::to_string(level)].currentFrame(), 3);
    EXPECT_EQ(lpan()["L12.Lnum"].text(), "12");
    std::vector<int> opened = listed("LevelOpenedArr");
    for (int level = 1; level <= 50; ++level) EXPECT_NE(std::find(opened.begin(), opened.end(), level), opened.end());
    // Levels inside the app carry no download mark; the others can be fetched.
    EXPECT_EQ(levels()["d5"].currentFrame(), 4);
    EXPECT_EQ(levels()["d6"].currentFrame(), 1);
    EXPECT_TRUE(levels()["d6"].shown());
}

// The four flags are tried in a fixed order and the last one that holds decides the frame: opened
// gives 3, playing 5, completed 2 and last entry 4. With none of them set the frame is 1.
TEST_F(SelectTest, AButtonShowsItsLastMatchingState) {
    struct Case {
        bool opened, playing, completed, last;
        int frame;
    };
    // The fourth case is opened, playing and completed, and gives 2, so completed beats playing.
    // The final case is the last entry without being opened and still gives 4.
    for (Case c :
         {Case{false, false, false, false, 1}, Case{true, false, false, false, 3}, Case{true, true, false, false, 5},
          Case{true, true, true, false, 2}, Case{true, false, true, true, 4}, Case{false, false, false, true, 4}}) {
        EXPECT_EQ(LevelSelection::buttonFrame(c.opened, c.playing, c.completed, c.last), c.frame)
            << c.opened << c.playing << c.completed << c.last;
    }
}

TEST_F(SelectTest, PagesFormARingAndTheCurrentLevelPicksThePageShown) {
    saved.set("ssst", Value(40));
    saved.set("lastEntryNo", Value(7));
    toSelection();
    // The current level, 40, picks page 3. Had the last entry, 7, picked it, page 1 would be
    // showing, which is where L7 is found further down.
    EXPECT_EQ(life().selection.pageNumber(), 3);
    // At 18 levels to a page, the 50 levels leave 50 - 36 = 14 for page 3, so its icons end at d14
    // and the four left over must be hidden.
    EXPECT_TRUE(levels()["d14"].shown());
    EXPECT_FALSE(levels()["d15"].visible());
    EXPECT_FALSE(levels()["d18"].visible());
    tap(lpan()["btn1"]);
    EXPECT_EQ(lpan().currentFrame(), 4);
    EXPECT_TRUE(lpan()["m2"].shown());
    for (int icon = 1; icon <= 18; ++icon) EXPECT_FALSE(levels()["d" + std::to_string(icon)].visible());
    tap(lpan()["btn1"]);
    EXPECT_EQ(lpan().currentFrame(), 1);
    EXPECT_EQ(lpan()["L7"].currentFrame(), LevelSelection::LastEntry);
    // The second button goes the other way round the ring: from page 1 back to page 4.
    tap(lpan()["btn2"]);
    EXPECT_EQ(lpan().currentFrame(), 4);
    EXPECT_EQ(speaker.started["arrowsnd"], 4);
}

TEST_F(SelectTest, TheNewsMarkShowsAnUpdateFromThreeFinishedLevels) {
    for (int finished : {2, 3}) {
        saved.set("LearderValue", Value(finished));
        // Each round writes saved again, so the second one starts with 3 finished levels and
        // nothing carried over from the first.
        start();
        // Both versions have to be set before the tap that opens the selection. The newer one is
        // 1.1 against 1.0, so in both rounds an update exists and only the number of finished
        // levels differs.
        shell->settingsPanel.CurrentVer = 1.0;
        shell->settingsPanel.version1 = 1.1;
        tap(root()["start_mc"]);
        EXPECT_EQ(levels()["newsbtn.exm"].visible(), finished == 3) << finished;
        // Drops this shell before the next start(). Assigning the new one directly would build it
        // while the old one was still alive on the same stage and storage.
        shell.reset();
    }
}

TEST_F(SelectTest, ALevelAboveTheReleasedCountShowsTheNoticeAndOpensNothing) {
    // Level 21 is the first above a released count of 20. Making it the current level as well
    // brings up its page at once, so its button can be tapped without paging.
    saved.set("swftotal", Value(20));
    saved.set("ssst", Value(21));
    toSelection();
    tap(lpan()["L21"]);
    Clip notice = root()["mMc2.level_mc.cantUse_Panel"];
    EXPECT_TRUE(notice.shown());
    EXPECT_EQ(notice.currentFrame(), 2);
    EXPECT_EQ(shell->screen(), "selectionLevel");
    tap(notice["closeBtn"]);
    EXPECT_FALSE(notice.visible());
}

TEST_F(SelectTest, TheSelectionsWalletAndNewsButtonsOpenTheirPanels) {
    toSelection();
    Clip earn = shell->economy.earnPanel();
    tap(levels()["keybtn"]);
    ASSERT_TRUE(earn.shown());
    // Both buttons open the same earn panel. The flag tells which one did: it stays false for the
    // key button and turns true for the coins.
    EXPECT_FALSE(life().selection.Coin_store);
    tap(earn["mcEarnCoins.btnClose"]);
    EXPECT_FALSE(earn.visible());
    tap(levels()["coins_mc"]);
    ASSERT_TRUE(earn.shown());
    EXPECT_TRUE(life().selection.Coin_store);
    tap(earn["mcEarnCoins.btnClose"]);
    tap(levels()["newsbtn"]);
    EXPECT_TRUE(shell->outreach.Newspanel().shown());
}

TEST_F(SelectTest, TheKeyUnlockPaysTwoKeysOrSaysTheyAreTooFew) {
    saved.set("TotalKeyCount", Value(3));
    toSelection();
    // Sets the level to unlock by hand and then has the panel display itself, which puts the test
    // straight at the key price without a tap on a level button.
    life().selection.st = 2;
    life().selection.valuedisplay();
    Clip unlock = root()["mMc2.level_mc.RandomPanel"];
    EXPECT_EQ(unlock["key_count"].text(), "2");
    tap(unlock["randomBtn"]);
    stage.advance(Milliseconds{500});
    // The keys go 3 - 2 = 1 here. One is too few for level 3, so the second attempt takes nothing.
    // The video then adds one and the repeated unlock spends both: 1 + 1 - 2 = 0.
    EXPECT_EQ(keys().wallet.TotalKeyCount.get(), 1);
    EXPECT_TRUE(life().level.loaded());
    EXPECT_EQ(keys().levels.ssst.get(), 2);

    tap(root()["MC1.gameMc.go"]);
    life().level.MainMenu();
    life().selection.st = 3;
    life().selection.valuedisplay();
    tap(root()["mMc2.level_mc.RandomPanel.randomBtn"]);
    EXPECT_EQ(root()["mMc2.level_mc.RandomPanel"].currentFrame(), 3);
    EXPECT_EQ(keys().wallet.TotalKeyCount.get(), 1);
    EXPECT_FALSE(life().level.loaded());

    // A watched video brings the second key, and the unlock is tried again: it opens level 3.
    tap(root()["mMc2.level_mc.RandomPanel.btnConfirm1"]);
    EXPECT_EQ(keys().wallet.TotalKeyCount.get(), 1);
    // Its spinner turns while the video loads, and stops once it has shown.
    EXPECT_TRUE(root()["mMc2.level_mc.RandomPanel.pros1"].shown());
    // Long enough for the video to run, its key to be credited and the unlock to be repeated
    // without another tap. The checks below see only the end of that chain.
    stage.advance(Milliseconds{5000});
    EXPECT_FALSE(root()["mMc2.level_mc.RandomPanel.pros1"].visible());
    EXPECT_EQ(keys().wallet.TotalKeyCount.get(), 0);
    EXPECT_EQ(keys().levels.ssst.get(), 3);
    EXPECT_EQ(shell->screen(), "gamepage");
}

// --- Hand-over and leaving ---

TEST_F(SelectTest, AnOpenedLevelIsHandedOverAndItsProgressSurvivesLeaving) {
    toSelection();
    open(1);
    EXPECT_EQ(keys().levels.freeGlow.get(), 1);
    EXPECT_TRUE(keys().levels.initialGliter_show.get());
    EXPECT_TRUE(keys().levels.initial_level_loaded.get());
    EXPECT_EQ(count("LEVEL_START"), 1);
    play();
    tap(scene()["step"]);
    tap(scene()["step"]);
    // The back key's exit panel leads out of the level.
    ASSERT_TRUE(shell->exitPanel.buttonPressed());
    tap(stage.root()["exit_panel.mv1.contBtn"]);
    EXPECT_FALSE(life().level.loaded());
    EXPECT_EQ(shell->screen(), "Title");
    Object stored = fileBracket().get("Game1").toObject();
    // Two taps on step were made, and leaving through the exit panel stored both without any
    // explicit save. The counter in the resumed room is checked against the same 2.
    EXPECT_EQ(stored.get("steps").toInt(), 2);
    EXPECT_EQ(stored.get("saved").toText(), "saved");
    EXPECT_EQ(file().get("LastEntryLevel").toInt(), 1);

    // The saved game resumes in its room.
    tap(root()["start_mc"]);
    tap(lpan()["L1"]);
    stage.advance(Milliseconds{500});
    EXPECT_EQ(scene().currentLabel(), "main1");
    EXPECT_EQ(scene()["counter"].text(), "2");
    // The second hand-over leaves the free sparkles with the first level ever loaded.
    EXPECT_EQ(keys().levels.freeGlow.get(), 1);
}

TEST_F(SelectTest, OpeningAndLeavingAgainAndAgainLeavesOneLevelAtMost) {
    toSelection();
    // Every round has to end where it began. The exit panel leads to the title and not to the
    // selection, so the last tap of the loop goes back there for the next open().
    for (int round = 0; round < 100; ++round) {
        open(1);
        play();
        // Exactly one child while a level is open and none after it is left: a level that stayed
        // behind would show up here as a second child in the next round.
        EXPECT_EQ(root()["MC1"].children().size(), 1U);
        ASSERT_TRUE(shell->exitPanel.buttonPressed());
        tap(stage.root()["exit_panel.mv1.contBtn"]);
        stage.advance(frame);
        EXPECT_TRUE(root().find("MC1").children().empty());
        tap(root()["start_mc"]);
    }
    EXPECT_EQ(shell->screen(), "selectionLevel");
}

TEST_F(SelectTest, ThePlayAgainInsideALevelResetsItAndLoadsItAgain) {
    toSelection();
    open(1);
    play();
    tap(scene()["step"]);
    // The in-level options' play-again.
    shell->commonObj()->Nplayagnfn();
    // The reset flag must already be down when the call returns. If it stayed up, the load that
    // follows could be taken for part of the reset.
    EXPECT_FALSE(life().selection.ResetClicked);
    stage.advance(Milliseconds{500});
    ASSERT_TRUE(life().level.loaded());
    // The level comes back at its instructions and not in main1, because its stored progress was
    // cleared and there is nothing left to resume.
    EXPECT_EQ(scene().currentLabel(), "inst");
    EXPECT_FALSE(fileBracket().get("Game1").toObject().has("steps"));
}

TEST_F(SelectTest, TheCommonUiReachesTheLevelFromItsHandOverUntilItIsLeft) {
    toSelection();
    open(1);
    // The pointer is taken once and used after the level has been left and opened again, because
    // the common UI belongs to the shell. Only its link to the level comes and goes, and it is
    // null in between.
    CommonCode* common = shell->commonObj();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->level(), life().level.container());
    EXPECT_EQ(common->rootAccess(), &shell->commonRoot());
    // The in-level home button leads to the level selection, the level bar's levels button to the title.
    common->GotoHome();
    EXPECT_EQ(shell->screen(), "selectionLevel");
    EXPECT_FALSE(life().level.loaded());
    EXPECT_EQ(common->level(), nullptr);
    open(1);
    common->GotoLevels();
    EXPECT_EQ(shell->screen(), "Title");
    EXPECT_EQ(common->level(), nullptr);
    // With the level gone, the common UI's buttons do nothing.
    common->pauseGame();
    common->nextFunGame();
    EXPECT_EQ(shell->screen(), "Title");
}

TEST_F(SelectTest, TheInLevelSkipIsPaidOnItsPanelAndAReplayAfterItScoresAgain) {
    toSelection();
    open(1);
    play();
    // The in-level options' level skip asks on the economy's panel first: nothing is skipped yet.
    shell->commonObj()->Mlevelskipfun();
    stage.advance(frame);
    Clip panel = shell->economy.panel(Help::LevelSkip);
    ASSERT_TRUE(panel.shown());
    EXPECT_EQ(scene().currentLabel(), "main1");
    // The skip is paid here and costs 25 of the 50 coins. Only now does the level jump to its
    // panel, and as a skipped one it gets no score, stars or reward.
    tap(panel["btnConfirm"]);
    stage.advance(Milliseconds{500});
    ASSERT_EQ(scene().currentLabel(), "cong");
    EXPECT_FALSE(life().completion.nextstop);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(file().get("TotalHintCount").toInt(), 25);
    EXPECT_EQ(file().get("levelSkipCount").toInt(), 1);
    EXPECT_EQ(cong()["scorepan.score1"].text(), "0");
    settle();
    EXPECT_EQ(speaker.started["starfix"], 0);
    EXPECT_FALSE(cong()["reward"].visible());
    EXPECT_EQ(file().get("StarArray1").toList().items()[1].toInt(), 0);
    declineRating();

    // The replay is played for real: finished, it scores, has its stars and offers the reward.
    tap(cong()["playagnbtn1"]);
    // The replay has to clear this flag along with the skip. Otherwise the real completion that
    // follows would still be treated as a skipped one and score 0.
    EXPECT_FALSE(keys().levels.levelComplete.get());
    play();
    complete();
    settle();
    EXPECT_EQ(speaker.started["starfix"], 5);
    // The level's own score is 4000 + 600 = 4600, and five stars add 6723, so the panel shows
    // 11323.
    EXPECT_EQ(cong()["scorepan.score1"].text(), std::to_string(4000 + 600 + 6723));
    EXPECT_TRUE(cong()["reward"].shown());
    EXPECT_EQ(file().get("StarArray1").toList().items()[1].toInt(), 5);
}

TEST_F(SelectTest, TheLevelSkipIsOnlyTakenWhenTheBalanceCoversIt) {
    // 10 coins do not cover the skip's price of 25. The panel still opens, so the balance is
    // checked on the confirm button and not before.
    saved.set("TotalHintCount", Value(10));
    toSelection();
    open(1);
    play();
    shell->commonObj()->Mlevelskipfun();
    stage.advance(frame);
    Clip panel = shell->economy.panel(Help::LevelSkip);
    ASSERT_TRUE(panel.shown());
    tap(panel["btnConfirm"]);
    stage.advance(Milliseconds{500});
    // Short of coins: the level goes on, nothing is taken and nothing counts as skipped.
    EXPECT_EQ(scene().currentLabel(), "main1");
    EXPECT_FALSE(keys().levels.levelComplete.get());
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 10);
    EXPECT_EQ(keys().wallet.levelSkipCount.get(), 0);
}

TEST_F(SelectTest, ACompletionOfASignedInPlayerReachesTheLeaderboard) {
    // Must be set before start(), which builds the local services. The folder lies inside the
    // test's own directory, so the destructor removes it with the rest.
    settings.set("GAME_SERVICES_FOLDER", (directory / "services").string());
    start();
    tap(root()["setting_mc1"]);
    tap(root()["settingPanels.gplayLogin"]);
    stage.advance(Milliseconds{500});
    ASSERT_TRUE(shell->cloud.signedIn());
    tap(root()["settingPanels.close_btn"]);
    stage.advance(Milliseconds{500});
    tap(root()["start_mc"]);
    finish(1);
    stage.advance(Milliseconds{500});
    // Opens a second storage on the services folder to read what was really written there,
    // independently of the shell's own state.
    const Object board =
        Storage((directory / "services").string()).readObject("leaderboard-completed_levels.json").object;
    // The entry is taken by position, since the player's key is not known to the test. The size
    // check above it makes sure that there is one to take.
    ASSERT_EQ(board.entries().size(), 1U);
    EXPECT_EQ(board.entries().begin()->second.toObject().get("score").toInt(), 1);
}

TEST_F(SelectTest, ADownloadedLevelWithoutALevelServerSaysSoAndLeadsBack) {
    toSelection();
    // Its icon: no network for a download.
    tap(levels()["d6"]);
    EXPECT_TRUE(shell->levelPackages.downloads.noInternetPopup().shown());
    tap(shell->levelPackages.downloads.noInternetPopup()["close_btn"]);
    EXPECT_FALSE(shell->levelPackages.downloads.noInternetPopup().shown());
    // Its button: the game page says what is wrong at once, and home leads back.
    tap(lpan()["L6"]);
    EXPECT_EQ(shell->screen(), "gamepage");
    Clip page = shell->levelPackages.loader.page();
    // The HTTP client does not run on the simulated clock, so it has to be polled next to each
    // step of the stage. Five rounds, 5 * 42 = 210 ms of simulated time, are the limit for the
    // message to appear.
    for (int i = 0; i < 5 && !page["txtInfo1"].shown(); ++i) {
        http->poll(Milliseconds{2});
        stage.advance(frame);
    }
    ASSERT_TRUE(page["txtInfo1"].shown());
    EXPECT_EQ(page["txtInfo1"].text(), stage.translate("load.noServer"));
    EXPECT_FALSE(life().level.loaded());
    tap(page["LHomebtn"]);
    stage.advance(Milliseconds{400});
    EXPECT_EQ(shell->screen(), "selectionLevel");
    EXPECT_FALSE(page.shown());
    EXPECT_FALSE(storage.exists("Tamboril_6"));
}

TEST_F(SelectTest, TheBackgroundStoresALevelInPlayAndATapOnThePausePlaysOn) {
    toSelection();
    open(1);
    play();
    tap(scene()["step"]);
    stage.advance(Milliseconds{3000});
    shell->focus.deActivate();
    LevelContainer* level = life().level.container();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->pausevar());
    EXPECT_EQ(fileBracket().get("Game1").toObject().get("steps").toInt(), 1);
    // Taken after the pause, so the same number serves twice: it must not move during 5 s in the
    // background and must grow once the pause is lifted.
    const int played = level->timeCount();
    // In the background the clock counts nothing and the room takes no taps.
    stage.advance(Milliseconds{5000});
    EXPECT_EQ(level->timeCount(), played);
    shell->focus.Activate();
    // The tap on the pause popup is what the test relies on to end the pause after the app is
    // active again, and the step after it shows that the room takes taps once more.
    tap(stage.root()["popupMc"]);
    EXPECT_FALSE(level->pausevar());
    stage.advance(Milliseconds{2000});
    EXPECT_GT(level->timeCount(), played);
    tap(scene()["step"]);
    EXPECT_EQ(scene()["counter"].text(), "2");
}

TEST_F(SelectTest, TheSteppingControlsDoNothingBeforeALevelIsLoaded) {
    toSelection();
    // Goes to the game page without opening a level, so the stepping controls are called with no
    // level behind them. They must neither load one nor fail.
    shell->gotoScreen("gamepage");
    life().level.gamenext();
    life().level.gameprev1();
    EXPECT_FALSE(life().level.loaded());
}

// --- Completion and the congratulation panel ---

TEST_F(SelectTest, ACompletionBooksTheLevelAndRunsTheStarsAndTheReward) {
    toSelection();
    open(1);
    play();
    complete();
    // Up while the stars run and down once they are done. While it is up, Next is ignored, as the
    // tap below shows.
    EXPECT_TRUE(life().completion.nextstop);
    EXPECT_TRUE(keys().levels.completion().completed(1));
    EXPECT_EQ(file().get("LearderValue").toInt(), 1);
    EXPECT_EQ(file().get("StarArray1").toList().items()[1].toInt(), 5);
    EXPECT_EQ(file().get("PROGRESS_COUNT").toList().items()[1].toInt(), 100);
    // Has to be counted before the reward is claimed: the claim's event name also begins with
    // LEVEL_END and would raise this prefix count to 2.
    EXPECT_EQ(count("LEVEL_END"), 1);
    EXPECT_EQ(count("COINS_SPENT"), 1);
    // Next waits for the stars.
    tap(cong()["mcNext"]);
    EXPECT_TRUE(life().level.loaded());

    settle();
    EXPECT_FALSE(life().completion.nextstop);
    EXPECT_EQ(speaker.started["starfix"], 5);
    // The label runs one ahead of the number of stars: five stars end on s6.
    EXPECT_EQ(cong()["star"].currentLabel(), "s6");
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(cong()["star.s" + std::to_string(slot)].currentFrame(), 2);
    EXPECT_EQ(cong()["scorepan.score1"].text(), std::to_string(4000 + 600 + 6723));
    EXPECT_EQ(cong()["leno.levelNo.txt"].text(), "1");
    Clip reward = cong()["reward"];
    ASSERT_TRUE(reward.shown());

    tap(reward["box.btn1"]);
    // Long enough for the claim to be credited, 50 + 5 = 55, but too short for the box to close.
    // That leaves its last step pending when the level is left below.
    stage.advance(Milliseconds{900});
    // Credited: the coins and the reward's flag are on disk together, before the box closes.
    EXPECT_EQ(file().get("TotalHintCount").toInt(), 55);
    EXPECT_TRUE(file().get("completed").toObject().get("Rew1").toBool());
    EXPECT_EQ(std::ranges::count(events, "LEVEL_END_FREECLAIM LEVEL_END_FREECLAIM_LEVEL: 1"), 1);
    EXPECT_EQ(count("LEVEL_END_FREECLAIM"), 1);
    EXPECT_EQ(speaker.started["candyattach"], 1);
    // Leaving before the box has closed: the reward stays level 1's, and the box's last step does
    // nothing to the level that is open then.
    ASSERT_TRUE(shell->exitPanel.buttonPressed());
    tap(stage.root()["exit_panel.mv1.contBtn"]);
    tap(root()["start_mc"]);
    // Opens another level while level 1's box still has a step to run, and the wait after it lets
    // that step come due. Booked on the current level, the reward would wrongly land on level 2.
    open(2);
    stage.advance(Milliseconds{1500});
    EXPECT_FALSE(keys().levels.completion().rewardTaken(2));
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 55);
    play();
    complete();
    settle();
    EXPECT_TRUE(cong()["reward"].shown());
    tap(cong()["reward.btnClose"]);
    declineRating();
    // Next leads on to level 3, which the completion opened.
    tap(cong()["mcNext"]);
    stage.advance(Milliseconds{500});
    // Next moves the current level to 3, while the last entry remains level 2, the one just left.
    EXPECT_EQ(keys().levels.ssst.get(), 3);
    EXPECT_EQ(keys().levels.LastEntryLevel.get(), 2);
    EXPECT_EQ(file().get("PROGRESS_COUNT").toList().items()[2].toInt(), 100);
}

TEST_F(SelectTest, ALevelsHintIsChargedOnTheSpendPanelAndFreeOncePaid) {
    saved.set("ssst", Value(50));
    // The package has to be in storage before the level is opened, since level 50 is not among
    // those inside the app and no level server is set to fetch it from.
    storeDownloaded(50);
    toSelection();
    open(50);
    play();
    tap(scene()["hint"]);
    Clip panel = shell->economy.panel(Help::Hint);
    ASSERT_TRUE(panel.shown());
    // Asked, not given: closing the panel gives nothing and takes nothing.
    tap(panel["btnClose"]);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 50);
    tap(scene()["hint"]);
    ASSERT_TRUE(panel.shown());
    tap(panel["btnConfirm"]);
    stage.advance(Milliseconds{500});
    EXPECT_FALSE(panel.visible());
    // The hint costs 10, so 50 becomes 40. The payment is remembered for this hint, and the next
    // request skips the panel, raises the hint count to 2 and leaves the 40 alone.
    EXPECT_EQ(file().get("TotalHintCount").toInt(), 40);
    EXPECT_TRUE(shell->economy.hintPaid(50, 7));
    EXPECT_EQ(life().level.container()->recordData()->get("hints").toInt(), 1);
    // Paid once: the same hint again is given at once, for nothing.
    tap(scene()["hint"]);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 40);
    EXPECT_EQ(life().level.container()->recordData()->get("hints").toInt(), 2);
}

TEST_F(SelectTest, TheRewardBoxVideoPaysFifteenOnceItsCardHasEnded) {
    toSelection();
    finish(1);
    ASSERT_TRUE(cong()["reward"].shown());
    tap(cong()["reward.box.btn"]);
    EXPECT_EQ(cong()["reward.box.coina.ctxt"].text(), "15");
    // Nothing is paid while the video shows.
    stage.advance(Milliseconds{1000});
    // One second in, the offer already reads 15 but the balance is still 50. The coins come only
    // after the video has ended: 50 + 15 = 65, which the panel's own text must show as well.
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 50);
    stage.advance(Milliseconds{4000});
    settle();
    EXPECT_EQ(file().get("TotalHintCount").toInt(), 65);
    EXPECT_TRUE(file().get("completed").toObject().get("Rew1").toBool());
    EXPECT_EQ(std::ranges::count(events, "LEVEL_END_WATCHAD LEVEL_END_WATCHAD_LEVEL: 1"), 1);
    EXPECT_EQ(count("LEVEL_END_WATCHAD"), 1);
    EXPECT_FALSE(shell->economy.levelend_reward);
    EXPECT_FALSE(cong()["reward"].visible());
    EXPECT_EQ(cong()["starText"].text(), "65");
}

TEST_F(SelectTest, AFailedRewardBoxVideoLeavesTheFreeClaim) {
    // Makes the rewarded video fail to load. It is set before the shell is built, so that the
    // services start with it.
    settings.set("ADVERT_REWARDED", "load-error");
    toSelection();
    finish(1);
    tap(cong()["reward.box.btn"]);
    stage.advance(Milliseconds{6000});
    EXPECT_FALSE(shell->economy.levelend_reward);
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 50);
    ASSERT_TRUE(cong()["reward"].shown());
    // A failed video must not use up the reward: the box stays open, the flag is down again, and
    // the free claim still pays its 5.
    tap(cong()["reward.box.btn1"]);
    settle();
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 55);
    EXPECT_EQ(count("LEVEL_END_WATCHAD"), 0);
}

// Plays level 1 three times. Closing the box books nothing, so the second completion offers it
// again. Claiming it sets the level's flag, so the third does not. The balance rises by 5 just
// once, to 55.
TEST_F(SelectTest, AClosedRewardBoxIsOfferedAgainAndATakenOneNeverAgain) {
    toSelection();
    finish(1);
    tap(cong()["reward.btnClose"]);
    EXPECT_FALSE(cong()["reward"].visible());
    EXPECT_FALSE(keys().levels.completion().rewardTaken(1));
    declineRating();
    tap(cong()["playagnbtn1"]);
    EXPECT_EQ(scene().currentLabel(), "inst");
    play();
    complete();
    settle();
    ASSERT_TRUE(cong()["reward"].shown());
    tap(cong()["reward.box.btn1"]);
    settle();
    EXPECT_FALSE(cong()["reward"].visible());
    declineRating();
    tap(cong()["playagnbtn1"]);
    play();
    complete();
    settle();
    EXPECT_FALSE(cong()["reward"].visible());
    EXPECT_EQ(keys().wallet.TotalHintCount.get(), 55);
    // Completed again: one more level is not counted twice.
    EXPECT_EQ(keys().levels.LearderValue.get(), 1);
}

// The congratulation panel is reused between levels, so whatever one level hides has to be shown
// again for the next. Finishing level 50 and then level 1 in the same shell checks the way back.
TEST_F(SelectTest, TheLastLevelHasNoNextButtonAndTheReusedPanelShowsItAgainAfter) {
    saved.set("ssst", Value(50));
    storeDownloaded(50);
    toSelection();
    finish(50);
    EXPECT_FALSE(cong()["mcNext"].visible());
    EXPECT_FALSE(cong()["reward"].visible());
    EXPECT_EQ(keys().levels.lastEntryNo.get(), 50);
    tap(cong()["Home_btn"]);
    EXPECT_EQ(shell->screen(), "selectionLevel");
    finish(1);
    tap(cong()["reward.btnClose"]);
    EXPECT_TRUE(cong()["mcNext"].shown());
}

TEST_F(SelectTest, NextOnTheLastReleasedLevelShowsTheNoticeAndStays) {
    // With one released level, level 1 is also the last. Next must then raise the notice and keep
    // the level loaded, although level 2 has a button on the page.
    saved.set("swftotal", Value(1));
    toSelection();
    finish(1);
    tap(cong()["reward.btnClose"]);
    declineRating();
    tap(cong()["mcNext"]);
    EXPECT_TRUE(cong()["popup22"].shown());
    EXPECT_TRUE(life().level.loaded());
    tap(cong()["popup22.close_btn"]);
    EXPECT_FALSE(cong()["popup22"].visible());
}

TEST_F(SelectTest, LeavingDuringTheStarsFreesTheButtonsForLater) {
    toSelection();
    open(1);
    play();
    complete();
    ASSERT_TRUE(life().completion.nextstop);
    ASSERT_TRUE(shell->exitPanel.buttonPressed());
    tap(stage.root()["exit_panel.mv1.contBtn"]);
    // Leaving cuts the star animation short, so its normal end never comes to lower this flag.
    // Left up, it would block the buttons of the next panel.
    EXPECT_FALSE(life().completion.nextstop);
    EXPECT_EQ(file().get("PROGRESS_COUNT").toList().items()[1].toInt(), 100);
    // The level starts again from its beginning.
    EXPECT_TRUE(fileBracket().get("Game1").toObject().empty());
}

TEST_F(SelectTest, TheTimeAndScoreTextsFollowTheirRules) {
    struct TimeCase {
        int seconds;
        const char* text;
    };
    // Zero and negative times share the fixed text "00:00". From one second on, the minutes have
    // no leading zero and the seconds always have two digits: 75 gives "1:15", 605 gives "10:05".
    for (TimeCase c : {TimeCase{0, "00:00"}, TimeCase{-4, "00:00"}, TimeCase{9, "0:09"}, TimeCase{75, "1:15"},
                       TimeCase{605, "10:05"}}) {
        EXPECT_EQ(CongratulationPanel::timeText(c.seconds), c.text) << c.seconds;
    }
    struct ScoreCase {
        int score, stars;
        bool skipped;
        const char* text;
    };
    // The amount added depends on the score and the stars: 3800 with three stars gains 1545, 4000
    // with five gains 6723, and 3700 with four or 3000 with none gains 4339. 5200 with three stars
    // stays as it is, and a skipped level shows 0 whatever it scored.
    for (ScoreCase c :
         {ScoreCase{3800, 3, false, "5345"}, ScoreCase{5200, 3, false, "5200"}, ScoreCase{4000, 5, false, "10723"},
          ScoreCase{3700, 4, false, "8039"}, ScoreCase{3000, 0, false, "7339"}, ScoreCase{4000, 5, true, "0"}}) {
        EXPECT_EQ(CongratulationPanel::scoreText(c.score, c.stars, c.skipped), c.text) << c.score << " " << c.stars;
    }
}

// --- Stored packages ---

TEST_F(SelectTest, AutoDeleteRemovesThePackagesOfEarlierCompletedLevelsOnly) {
    start();
    // The content does not matter, as the check goes by level number and file name only and never
    // loads these packages.
    for (int level : {3, 6, 9, 12, 30}) storage.write("Tamboril_" + std::to_string(level), "package");
    keys().levels.DeleteCheckArray.set(List::of({6, 9, 12, 3}));
    keys().downloads.download_completedArr.set(List::of({12, 6, 30}));
    // Level 9 is the one passed in and is kept. Of the others in DeleteCheckArray, 6 and 12 lose
    // their files while 3 is inside the app. Level 30 was downloaded but is not in that list, so
    // it stays.
    shell->levelPackages.downloads.DeleteFileCheck(9);
    EXPECT_FALSE(storage.exists("Tamboril_6"));
    EXPECT_FALSE(storage.exists("Tamboril_12"));
    EXPECT_TRUE(storage.exists("Tamboril_9"));
    // Levels inside the app are never deleted.
    EXPECT_TRUE(storage.exists("Tamboril_3"));
    EXPECT_TRUE(storage.exists("Tamboril_30"));
    // The deleted levels also leave the list of finished downloads, so 12, 6, 30 shrinks to 30.
    // Otherwise 6 and 12 would still count as downloaded with no file behind them.
    EXPECT_EQ(keys().downloads.download_completedArr.get().ints(), std::vector<int>{30});
}

}  // namespace
}  // namespace tamboril
