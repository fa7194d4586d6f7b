// The common UI's pieces on the real packages: each made with the shell's getClass, pressed where a
// finger would press it, and followed through the common code object to a level and to the shell.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/common/idle_level.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

// The step by which the tests let the stage run; make() lets one pass after adding a piece, so the
// piece has had a frame of stage time when the test first looks at it.
constexpr Milliseconds frame{42};

// A level as far as the common UI reaches it: a scene clip with a level's labels, the pieces it holds
// and a note of what was asked of it.
class FakeLevel : public IdleLevel {
public:
    explicit FakeLevel(Clip scene) : scene_(std::move(scene)) {}

    // Notes the flags in the fields that the tests read, so a switch pressed on the settings panel
    // can be followed through to the level.
    void setSoundFlags(bool effects, bool music) override {
        effctsound = effects;
        bgsoundon = music;
    }
    // A copied Clip still refers to the same clip: tests move the scene through one call of this
    // and read the new label through another.
    Clip gameMc() const override { return scene_; }
    bool pausevar() const override { return paused; }
    void setPausevar(bool value) override { paused = value; }
    int OverAllTime() const override { return 600; }
    void removel() override { ++removels; }
    Clip pauseMc() const override { return pause; }
    Clip settingMc() const override { return settings; }
    // Undoes what a pause did to the level, and counts the call, so a test can tell a real resume
    // from a flag that was simply never set.
    void repausefun() override {
        ++resumes;
        paused = false;
        pause.hide();
        pause.gotoAndStop(1);
    }
    void gamesound() override { ++gamesounds; }

    // Both are empty until a test assigns a piece it made. A press that works through pauseMc() or
    // settingMc() needs that assignment first.
    Clip pause, settings;
    bool paused = false, effctsound = true, bgsoundon = true;
    int removels = 0, resumes = 0, gamesounds = 0;

private:
    Clip scene_;
};

// The shell's own root, but with the roads that other parts of the game own noted instead of taken.
class NotingRoot : public ShellCommonRoot {
public:
    using ShellCommonRoot::ShellCommonRoot;

    // Counting instead of leaving keeps the shell and the pressed panel in place, so one test can
    // press several leaving buttons in a row.
    void MainMenu() override { ++leaves; }
    void eneryadded() override { ++titlePages; }
    void EarnPanelFun() override { ++earnPanels; }
    void contact(int which) override { contacts.push_back(which); }
    // Keeps the callback and leaves it unanswered. The test then plays the answer itself, with
    // true or false, at once or after the level is gone.
    void deductSkiplevelkeys(int, std::function<void(bool)> skipped) override { skipAnswer = std::move(skipped); }
    void walkthroughFun(int level) override { walkthroughs.push_back(level); }
    void gliteronofffun(int level) override { glitters.push_back(level); }
    void PuzzleVideoFun() override { ++puzzleVideos; }
    void promotionOffline(PromoSlot slot) override { offline.push_back(slot); }
    // Empty unless a test fills it, and with an empty clip the pause panel's slot stays on its
    // offline frame.
    Clip promotionContent(PromoSlot) override { return content; }
    int promocategory() const override { return category; }
    void promotionShown(PromoSlot slot) override { shown.push_back(slot); }

    int leaves = 0, titlePages = 0, earnPanels = 0, puzzleVideos = 0;
    std::vector<int> contacts, walkthroughs, glitters;
    std::vector<PromoSlot> offline, shown;
    // Empty until a skip button is pressed, and each further press replaces it. Calling it while
    // empty would throw.
    std::function<void(bool)> skipAnswer;
    Clip content;
    int category = 1;
};

// Runs a real shell to its title and puts a fake level and a noting root behind its common code
// object. Tests press real pieces and read the outcome from the fakes, the keys, the stored record
// or the device doubles.
class CommonCodeTest : public shelltest::ShellTest<> {
protected:
    // The record has to be in storage before SetUp makes the shell. The ssst of 4 is what later
    // tests get back as level 4, in the glitter and walkthrough calls and on the title page's
    // badge.
    CommonCodeTest() : ShellTest("cui") {
        Object saved;
        saved.set("tcoin", Value(50));
        saved.set("LangPanelSaw", Value(true));
        saved.set("ssst", Value(4));
        storage.writeObject("tamborilwood.conf", saved);
    }
    ~CommonCodeTest() override {
        // Comes first because the common object was handed references to the root and the level,
        // and both still exist here. The checks cover a SetUp that stopped early, before there was
        // a shell or a common object.
        if (shell && shell->commonObj()) shell->commonObj()->levelGone();
        // The root was built on *shell, so it goes before the shell does.
        root.reset();
        levelScope.reset();
        shell.reset();
        if (scenePackage) stage.removeAssets(*scenePackage->assets());
    }

    // The shell up to its title, with both UI packages loaded, and a level handed over.
    void SetUp() override {
        shell = std::make_unique<Shell>(platform);
        // Stops as soon as the title is up, and gives up after 3000 steps of 5 ms, which is 15
        // seconds of stage time. The assertion below then ends SetUp, and the test body does not
        // run.
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) stage.advance(Milliseconds{5});
        ASSERT_EQ(shell->screen(), "Title");
        ASSERT_NE(shell->commonObj(), nullptr);
        scenePackage = packages.openBuiltIn("UiTestScene").package;
        ASSERT_TRUE(scenePackage);
        // The scene is created by name from these assets, so they have to be on the stage before
        // the level is made. The destructor takes them off again.
        stage.addAssets(scenePackage->assets());
        level = std::make_unique<FakeLevel>(stage.create("UiTestScene"));
        root = std::make_unique<NotingRoot>(*shell, platform);
        handOver("english");
    }

    // Sets the language in the shell's key, on the stage and in the handover together, so a piece
    // made afterwards finds the same one wherever it looks. It may be called again in a test, with
    // the same root and level.
    void handOver(const std::string& language) {
        shell->keys().shell.Language.set(language);
        stage.setLanguage(language);
        common().handOver(*root, *level, language, "1");
    }
    CommonCode& common() { return *shell->commonObj(); }

    // A piece as a level makes it: by class name from the shell, on the stage.
    Clip make(std::string_view className) {
        // An unknown name gives an empty clip, which is reported here with the name but does not
        // stop the test.
        Clip piece = shell->getClass(className);
        EXPECT_TRUE(piece) << className;
        // The piece stays on the stage until the test removes it. Tests that make one in a loop
        // and press it remove it at the end of the round, so that it does not lie under or over
        // the next.
        stage.root().addChild(piece);
        stage.advance(frame);
        return piece;
    }
    // Counts from the start of the test, so tests with earlier presses compare against a value
    // taken before the press.
    int clicks() { return speaker.started["arrowsnd"]; }
    // Reads the file afresh at each call, so it shows what was really saved and not what the shell
    // holds in memory.
    Object record() const { return storage.readObject("tamborilwood.conf").object; }
    // Sends a kept piece round to another frame and back, as a level does when it takes it up again.
    static void refresh(const Clip& piece, int through = 2) {
        piece.gotoAndStop(through);
        // The return to frame 1 makes the piece set itself up again. After bgsoundon is set to
        // false, for instance, gbtnMute moves to frame 2 only through this round trip.
        piece.gotoAndStop(1);
    }

    std::unique_ptr<Shell> shell;
    std::shared_ptr<Package> scenePackage;
    std::unique_ptr<FakeLevel> level;
    std::unique_ptr<NotingRoot> root;
    // Owns the press handlers that a test adds in the level's place, apart from those the pieces
    // wire for themselves.
    std::unique_ptr<Scope> levelScope = std::make_unique<Scope>(stage);
};

TEST_F(CommonCodeTest, EveryPieceThatLevelsAskForIsMadeByName) {
    for (const char* name :
         {"MfGamePlayUI",     "puzzle_design",  "setting_mc",   "MPauseUI",         "MfgameCong",
          "MtitileMc",        "Mplaybtn",       "MbtnContinue", "invtweenbox",      "level_comp1",
          "MHintani_mc1",     "MHintani_mc2",   "MinvUI",       "taskpan",          "zoomUI",
          "Hand_mc",          "MGlow_mc",       "hitspark",     "MHintpanel",       "MgameZoom",
          "instUI",           "MSharepop",      "levelskip_mc", "Symbol11copy3_80", "Symbol1copy35_114",
          "Symbol55copy_147", "Symbol4copy_189"}) {
        EXPECT_TRUE(shell->getClass(name)) << name;
    }
    // The counterpart of the loop: without it, a getClass that returned some clip for any name
    // would pass.
    EXPECT_FALSE(shell->getClass("NoSuchPiece"));
}

TEST_F(CommonCodeTest, TheTopBarShowsTheGlitterStateAndPricesOfTheLevel) {
    struct Case {
        bool enabled, paid;
        int completed;
        int glowFrame;
        std::string glowPrice, walkPrice;
    };
    // The walk price changes between 9 and 10 completed levels, from -10 to -20, one level earlier
    // than the puzzle bar's prices do. The glow price depends on payment alone: 25 until the level
    // is in the paid list, then 0.
    for (const Case& c : {Case{false, false, 9, 2, "25", "-10"}, Case{true, false, 10, 1, "25", "-20"},
                          Case{true, true, 30, 1, "0", "-20"}}) {
        PaidOnceKeys& paid = shell->keys().paidOnce;
        // The lists hold level numbers and the level played is 4. The list with 3 in it shows that
        // another level's entry does not enable the glitter here.
        paid.arrGliterEnabled.set(c.enabled ? List{Value(4)} : List{Value(3)});
        paid.arrGlitercoindeducted.set(c.paid ? List{Value(4)} : List{});
        shell->keys().levels.LearderValue.set(c.completed);
        // Made after the keys are set, because the bar takes its frame and prices from them as it
        // sets itself up.
        Clip hud = make("MfGamePlayUI");
        EXPECT_EQ(hud["Glow_btn"].currentFrame(), c.glowFrame) << c.completed;
        EXPECT_EQ(hud["Glow_btn.txt"].text(), c.glowPrice) << c.completed;
        EXPECT_EQ(hud["txtw"].text(), c.walkPrice) << c.completed;
        EXPECT_TRUE(hud["s_hint"].visible());
        EXPECT_FALSE(hud["video_hint"].visible());
        hud.removeFromParent();
    }
}

TEST_F(CommonCodeTest, TheTopBarButtonsReachTheShellWithTheLevelPlayed) {
    Clip hud = make("MfGamePlayUI");
    tap(hud["Glow_btn"]);
    tap(hud["walk_btn"]);
    tap(hud["store"]);
    EXPECT_EQ(root->glitters, std::vector<int>{4});
    EXPECT_EQ(root->walkthroughs, std::vector<int>{4});
    EXPECT_EQ(root->earnPanels, 1);
    // One click for each of the three presses; nothing was pressed before them in this test.
    EXPECT_EQ(clicks(), 3);
    // The stepping buttons are for making levels and lie off the stage.
    EXPECT_LT(hud["nextbtn"].bounds().bottom(), 0);
    EXPECT_LT(hud["prevbtn"].bounds().bottom(), 0);
}

// Every clip of a piece that a press can reach, found by pressing it.
std::vector<Clip> pressables(const Clip& piece) {
    std::vector<Clip> found;
    std::vector<Clip> open{piece};
    while (!open.empty()) {
        Clip clip = open.back();
        open.pop_back();
        if (clip.listens(Event::Press)) found.push_back(clip);
        for (const Clip& child : clip.children()) open.push_back(child);
    }
    return found;
}

TEST_F(CommonCodeTest, TheBarsKeepToTheTopBandWithButtonsAFingerCanHit) {
    for (const char* name : {"MfGamePlayUI", "puzzle_design"}) {
        Clip bar = make(name);
        // What the level wires as well as what the bar wires itself.
        for (const char* levelsOwn :
             {"Menu", "hint_btn", "s_hint", "taskl", "Earn_btn", "skipbtn", "resetbtn", "identy"}) {
            // The two bars hold different buttons, and find() gives an empty clip for a name the
            // bar lacks, so the name is skipped. The handler does nothing because only the
            // button's place and size are measured.
            if (Clip button = bar.find(levelsOwn)) button.onPress(*levelScope, [] {});
        }
        for (const Clip& button : pressables(bar)) {
            const Rect box = button.bounds();
            if (box.bottom() < 0) continue;  // the stepping buttons, off the stage
            // The band is 90 high, and a button must lie wholly inside it by its lower edge while
            // being at least 56 each way.
            EXPECT_LE(box.bottom(), 90) << name << " " << button.name();
            EXPECT_GE(box.width, 56) << name << " " << button.name();
            EXPECT_GE(box.height, 56) << name << " " << button.name();
        }
        // Below the band a press reaches whatever lies under the bar.
        for (Point at : {Point{640, 300}, Point{20, 400}, Point{1270, 600}, Point{640, 120}}) {
            // Asks which clip a press at this point would go to. A bar that caught presses with an
            // invisible area would show up here, even at y 120, just 30 below the band.
            EXPECT_FALSE(bar.contains(stage.targetAt(at))) << name << " at " << at.x << "," << at.y;
        }
        bar.removeFromParent();
    }
}

TEST_F(CommonCodeTest, PauseShowsThePanelAndItsPressResumesTheLevel) {
    level->pause = make("MPauseUI");
    // At rest the panel holds nothing at all.
    EXPECT_TRUE(level->pause.children().empty());
    // Hidden first, so that its being visible later can come only from the press on pause_btn.
    level->pause.hide();
    Clip hud = make("MfGamePlayUI");
    // Cleared so that stops made while the shell started up do not count as the pause's own.
    speaker.stoppedAll = 0;
    tap(hud["pause_btn"]);
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(level->pause.visible());
    EXPECT_EQ(level->pause.currentFrame(), 2);
    EXPECT_GE(speaker.stoppedAll, 1);
    // Offline, the promotion slot offers the maker's games.
    EXPECT_EQ(level->pause["promo_mc"].currentFrame(), 1);
    tap(level->pause["promo_mc.Gplay_btn"]);
    EXPECT_EQ(root->offline, std::vector<PromoSlot>{PromoSlot::Pause});
    // Goes through the level's repausefun, which is why both the count and the cleared flag are
    // checked.
    tap(level->pause["MC"]);
    EXPECT_EQ(level->resumes, 1);
    EXPECT_FALSE(level->paused);
}

TEST_F(CommonCodeTest, TheMusicSwitchStopsAndRestartsTheLevelsMusic) {
    Clip panel = make("setting_mc");
    level->settings = panel;
    ASSERT_EQ(panel["gbtnMute"].currentFrame(), 1);
    tap(panel["gbtnMute"]);
    EXPECT_EQ(panel["gbtnMute"].currentFrame(), 2);
    EXPECT_FALSE(shell->keys().shell.bgsoundon.get());
    // The key shows the switch in memory, the record that it was saved as well; a switch that
    // forgot to save would pass the first check and fail this one.
    EXPECT_EQ(record().get("bgsoundon"), Value(false));
    EXPECT_EQ(level->gamesounds, 0);
    EXPECT_EQ(speaker.started["bgSnd"], 1) << "the title's music, from start-up only";
    tap(panel["gbtnMute"]);
    EXPECT_EQ(panel["gbtnMute"].currentFrame(), 1);
    EXPECT_EQ(record().get("bgsoundon"), Value(true));
    EXPECT_EQ(level->gamesounds, 1);
    EXPECT_TRUE(level->bgsoundon);
    EXPECT_EQ(speaker.started["bgSnd"], 1) << "the title's music must not start inside a level";
}

TEST_F(CommonCodeTest, TheEffectsSwitchClicksOnlyWhileEffectsAreOn) {
    Clip panel = make("setting_mc");
    const int before = clicks();
    tap(panel["gbtnMute1"]);
    // The press that turns effects off is still heard, since they were on when it came.
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(panel["gbtnMute1"].currentFrame(), 2);
    EXPECT_FALSE(shell->keys().shell.effctsound.get());
    // The level keeps its own copy of the flag, so the switch has to pass it on as well as set the
    // shell's key.
    EXPECT_FALSE(level->effctsound);
    tap(panel["gbtnMute1"]);
    EXPECT_EQ(clicks(), before + 2) << "one click, after the switch is on again";
    EXPECT_EQ(panel["gbtnMute1"].currentFrame(), 1);
    EXPECT_TRUE(shell->keys().shell.effctsound.get());
}

TEST_F(CommonCodeTest, AReusedSettingsPanelShowsTheSwitchesAsTheyAreNow) {
    Clip panel = make("setting_mc");
    // Set behind the panel's back, with no press, so the panel can learn of it only by setting
    // itself up again.
    shell->keys().shell.bgsoundon.set(false);
    refresh(panel);
    EXPECT_EQ(panel["gbtnMute"].currentFrame(), 2);
    EXPECT_EQ(panel["gbtnMute1"].currentFrame(), 1);
    // However often it set itself up, a press is handled once.
    refresh(panel);
    level->settings = panel;
    const int before = clicks();
    tap(panel["cbtn"]);
    EXPECT_EQ(clicks(), before + 1);
    // The panel is closed through the level's settingMc(), so level->settings had to be assigned
    // before the press.
    EXPECT_FALSE(panel.visible());
}

TEST_F(CommonCodeTest, TheSettingsPanelLeavesTheLevelTheWayItsButtonSays) {
    Clip panel = make("setting_mc");
    struct Case {
        const char* button;
        bool levelVar, menuVar, reset;
    };
    // All three buttons leave by the same road, and the flags tell where to: gHome_btn sets
    // MenuVar, the other two LevelVar. reset differs from gLevel_btn only in ResetClicked.
    for (const Case& c : {Case{"gHome_btn", false, true, false}, Case{"gLevel_btn", true, false, false},
                          Case{"reset", true, false, true}}) {
        // Cleared each round, so that a value left by an earlier round cannot stand in for what
        // this button did.
        shell->levels().selection.ResetClicked = false;
        const int leaves = root->leaves;
        tap(panel[c.button]);
        EXPECT_EQ(root->leaves, leaves + 1) << c.button;
        EXPECT_EQ(shell->LevelVar, c.levelVar) << c.button;
        EXPECT_EQ(shell->MenuVar, c.menuVar) << c.button;
        EXPECT_EQ(shell->levels().selection.ResetClicked, c.reset) << c.button;
    }
    tap(panel["Earn_btn"]);
    EXPECT_EQ(root->earnPanels, 1);
    for (const char* contact : {"mailkorvex", "fbkorvex", "instakorvex", "tweetkorvex", "Wappkorvex"}) {
        tap(panel[contact]);
    }
    // The number passed to contact() follows the order of the buttons in the loop, from 0 for the
    // mail to 4 for the last.
    EXPECT_EQ(root->contacts, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CommonCodeTest, TheLinksOfTheLevelsPanelsOpenButTheContactsNotWhileTheStarsComeIn) {
    settings.set("SUPPORT_MAIL", "help@example.org");
    settings.set("FACEBOOK_PAGE", "https://facebook.example.org/maker");
    settings.set("INSTAGRAM_PAGE", "https://instagram.example.org/maker");
    settings.set("TWITTER_PAGE", "https://twitter.example.org/maker");
    settings.set("CHAT_LINK", "https://chat.example.org/maker");
    // The shell's own root this time, so that the presses reach the links themselves.
    common().handOver(shell->commonRoot(), *level, "english", "1");
    const std::vector<std::string> pages{"https://facebook.example.org/maker", "https://instagram.example.org/maker",
                                         "https://twitter.example.org/maker", "https://chat.example.org/maker"};
    struct Case {
        const char* panel;
        std::vector<const char*> buttons;
    };
    // The same five links under different names on the two panels. Both lists keep the order mail
    // first and then the four pages, because the checks below compare by position.
    for (const Case& c : {Case{"setting_mc", {"mailkorvex", "fbkorvex", "instakorvex", "tweetkorvex", "Wappkorvex"}},
                          Case{"MfgameCong", {"c1", "c2", "c3", "c4", "c5"}}}) {
        Clip panel = make(c.panel);
        device.opened.clear();
        int before = clicks();
        for (const char* button : c.buttons) tap(panel[button]);
        // The feedback mail is written at once, over the level, not through the contact pop-up.
        ASSERT_EQ(device.opened.size(), 5U) << c.panel;
        EXPECT_TRUE(device.opened[0].starts_with("mailto:help@example.org?subject=")) << device.opened[0];
        EXPECT_EQ(std::vector<std::string>(device.opened.begin() + 1, device.opened.end()), pages) << c.panel;
        EXPECT_FALSE(stage.root()["mailpop"].visible());
        EXPECT_GT(clicks(), before) << c.panel;

        // While the level end's stars come in, the links wait.
        shell->levels().completion.nextstop = true;
        device.opened.clear();
        for (const char* button : c.buttons) tap(panel[button]);
        EXPECT_TRUE(device.opened.empty()) << c.panel;
        // Put back before the next round, whose first half expects the links to open.
        shell->levels().completion.nextstop = false;
        panel.removeFromParent();
    }

    // Rating opens the store page; sharing hands it to the share sheet with its text.
    settings.set("STORE_PAGE", "https://store.example.org/tamboril");
    Clip panel = make("setting_mc");
    device.opened.clear();
    tap(panel["grate_btn"]);
    EXPECT_EQ(device.opened, std::vector<std::string>{"https://store.example.org/tamboril"});
    tap(panel["share_btn"]);
    // What was shared is read from the device's clipboard, where the text and the store page
    // arrive as one string.
    EXPECT_EQ(device.clipboard, "Download now https://store.example.org/tamboril");
}

TEST_F(CommonCodeTest, TheSkipButtonEndsTheLevelOnlyWhenTheSkipIsPaid) {
    Clip panel = make("setting_mc");
    // A label other than cong, so that a move to cong can be told from the scene having stood
    // there all along.
    level->gameMc().gotoAndStop("main1");
    tap(panel["gskip_btn"]);
    ASSERT_TRUE(root->skipAnswer);
    root->skipAnswer(false);
    EXPECT_EQ(level->gameMc().currentLabel(), "main1");
    // A refused skip must leave the button usable: a second press asks again, and only its paid
    // answer ends the level.
    tap(panel["gskip_btn"]);
    root->skipAnswer(true);
    EXPECT_EQ(level->gameMc().currentLabel(), "cong");
}

TEST_F(CommonCodeTest, ThePuzzleBarPricesRiseFromElevenCompletedLevels) {
    struct Case {
        int completed;
        std::string skip, video;
    };
    // The two values on either side of the step: 10 completed levels still give the low prices, 11
    // double both. The hint price stays -5 in either case.
    for (const Case& c : {Case{10, "-10", "-5"}, Case{11, "-20", "-10"}}) {
        shell->keys().levels.LearderValue.set(c.completed);
        Clip bar = make("puzzle_design");
        EXPECT_EQ(bar["hint_btn.txt.txt1"].text(), "-5");
        EXPECT_EQ(bar["skipbtn.txtP.txt1"].text(), c.skip) << c.completed;
        EXPECT_EQ(bar["videobtn.txtP.txt1"].text(), c.video) << c.completed;
        EXPECT_TRUE(bar["hint_btn.ptxt"].visible());
        tap(bar["videobtn"]);
        bar.removeFromParent();
    }
    // One tap in each round, so the button works at the low price and at the high one.
    EXPECT_EQ(root->puzzleVideos, 2);
}

TEST_F(CommonCodeTest, TheCongratulationPanelCarriesAPromotionFromLevelFour) {
    // The values on either side of the limit: at 3 the promotion is hidden, at 4 it shows. The key
    // is set before the panel is made, since the panel decides as it sets itself up.
    for (int ssst : {3, 4}) {
        shell->keys().levels.ssst.set(ssst);
        Clip panel = make("MfgameCong");
        EXPECT_EQ(panel["promo_mc"].visible(), ssst >= 4) << ssst;
        panel.removeFromParent();
    }
    Clip panel = make("MfgameCong");
    tap(panel["c1"]);
    tap(panel["c5"]);
    EXPECT_EQ(root->contacts, (std::vector<int>{0, 4}));
}

TEST_F(CommonCodeTest, NameBoxesTakeTheLayoutOfTheLanguage) {
    struct Case {
        const char* language;
        int layout;
    };
    // English and Thai have layouts of their own, while the other two share layout 1.
    for (const Case& c : {Case{"english", 2}, Case{"thailand", 3}, Case{"german", 1}, Case{"arabic", 1}}) {
        // The handover has to come before the pieces are made, because they pick their layout and
        // label from the language then in force.
        handOver(c.language);
        EXPECT_EQ(make("invtweenbox").currentFrame(), c.layout) << c.language;
        EXPECT_EQ(make("Symbol27copy2_171").currentFrame(), c.layout) << c.language;
        EXPECT_EQ(make("Mplaybtn").currentLabel(), c.language);
    }
}

TEST_F(CommonCodeTest, TheLevelCompleteClipEndsPlayAtItsThirdFrame) {
    Clip complete = make("level_comp1");
    EXPECT_EQ(complete.currentFrame(), 1);
    level->gameMc().gotoAndStop("main1");
    // Frame 1 is the resting frame, so play is started at 2, as a level would do when it is
    // complete.
    complete.gotoAndPlay(2);
    // More steps than the one frame from 2 to 3 needs, which shows that the clip stops at 3 and
    // that its ending runs once.
    for (int i = 0; i < 4; ++i) stage.advance(frame);
    EXPECT_EQ(complete.currentFrame(), 3);
    EXPECT_EQ(level->removels, 1);
    EXPECT_EQ(level->gameMc().currentLabel(), "cong");
}

TEST_F(CommonCodeTest, GlowsRestIdleAndLetTapsThrough) {
    Clip glow = make("MHintani_mc1");
    // With the step inside make() that is four frames of time, enough to show that the glow stays
    // on frame 2 and does not run on.
    for (int i = 0; i < 3; ++i) stage.advance(frame);
    EXPECT_EQ(glow.currentFrame(), 2);
    EXPECT_FALSE(glow.interactive());
    Clip skip = make("levelskip_mc");
    skip.gotoAndStop(2);
    // Sent to frame 2, the clip comes back to frame 1 by itself, and mcSkiplevel must be there
    // when it does.
    EXPECT_EQ(skip.currentFrame(), 1);
    EXPECT_TRUE(skip.find("mcSkiplevel"));
}

TEST_F(CommonCodeTest, TheTitlePageAsksTheShellToWireItAndShowsTheLevel) {
    Clip page = make("MtitileMc");
    // The page makes this call by itself as it appears; nothing has been pressed yet.
    EXPECT_EQ(root->titlePages, 1);
    EXPECT_EQ(page["Ttxt1.badge.ltxt"].text(), "4");
    tap(page["home"]);
    EXPECT_EQ(root->leaves, 1);
    EXPECT_FALSE(shell->LevelVar);
    EXPECT_TRUE(shell->MenuVar);
}

TEST_F(CommonCodeTest, AfterTheLevelIsGoneThePiecesReachNothing) {
    Clip panel = make("setting_mc");
    level->settings = panel;
    // The test still holds the level and the panel, so both can be checked for having been left
    // alone.
    common().levelGone();
    tap(panel["cbtn"]);
    EXPECT_TRUE(panel.visible());
    tap(panel["gskip_btn"]);
    // The press must still have reached the root, or there would be no answer to call. A paid
    // answer then finds no level to end, and the scene keeps the label it started with.
    root->skipAnswer(true);
    EXPECT_EQ(level->gameMc().currentLabel(), "empty");
}

TEST_F(CommonCodeTest, ALoadedPromotionFillsTheRewardBoxWindowsUnderTheirHeadings) {
    Clip box = make("Symbol11copy3_80");
    struct Case {
        PromoSlot slot;
        const char* holder;
        int category, heading;
    };
    // The heading depends on the slot as well as on the category: category 3 gives heading 3 in
    // the exit window but heading 1 in the reward window.
    for (const Case& c : {Case{PromoSlot::DailyExit, "promo_mc", 1, 2}, Case{PromoSlot::DailyExit, "promo_mc", 3, 3},
                          Case{PromoSlot::DailyReward, "promo_mc1", 3, 1}}) {
        // A new clip each round, so that the contains() check below cannot be met by the picture
        // of the round before.
        root->content = stage.create("UiTestPromotion");
        root->category = c.category;
        if (c.slot == PromoSlot::DailyExit) common().Daily_promo_init1(box);
        if (c.slot == PromoSlot::DailyReward) common().DailyReward_promo_init1(box);
        Clip slot = box[c.holder];
        EXPECT_EQ(slot.currentFrame(), 2) << c.holder;
        EXPECT_TRUE(slot["exit_promo"].contains(root->content));
        EXPECT_EQ(slot["pro_heading"].currentFrame(), c.heading) << c.category;
        // The package's picture is fitted to the 302 x 200 window.
        EXPECT_FLOAT_EQ(slot["exit_promo"].pose().scaleX, 3.02F);
        EXPECT_FLOAT_EQ(slot["exit_promo"].pose().scaleY, 4.0F);
        // The first two rounds use the same holder, so the picture and the scale are undone to
        // give the next round an empty window at its natural size.
        slot["exit_promo"].removeAddedChildren();
        slot["exit_promo"].setScale(1);
    }
    // Each filled window is reported once, in the order in which they were filled.
    EXPECT_EQ(root->shown,
              (std::vector<PromoSlot>{PromoSlot::DailyExit, PromoSlot::DailyExit, PromoSlot::DailyReward}));
}

}  // namespace
}  // namespace tamboril
