// The start-up chain of the real shell, on its real packages, with a simulated clock and a fresh storage
// directory for each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

constexpr Milliseconds frame{42};

class StartUp : public shelltest::ShellTest<> {
protected:
    StartUp() : ShellTest("start") {}

    void start() {
        shell.reset();
        shell = std::make_unique<Shell>(platform);
    }
    // Until the shell rests on a screen with nothing one-off under way.
    void settle() {
        for (int i = 0; i < 2000 && (stage.busy() || shell->screen().empty() || isChain()); ++i) stage.advance(frame);
    }
    bool isChain() const { return shell->clip().currentFrame() < shell->clip().frameOf("Title"); }
    Object onDisk() const { return storage.readObject("tamborilwood.conf").object; }
    Clip panel() const { return shell->languagePanel.LangPanel(); }

    std::unique_ptr<Shell> shell;
};

TEST_F(StartUp, FirstStartWritesTheRecordTwiceAndLeadsToTheLanguagePanel) {
    start();
    ASSERT_TRUE(shell->clip());
    stage.advance(frame);

    // Frame 1: defaults, empty bracket files, and a fresh record on disk before the logo has played.
    EXPECT_EQ(shell->clip().currentFrame(), 1);
    EXPECT_TRUE(shell->clip()["Korvex"].playing());
    Object first = onDisk();
    EXPECT_EQ(first.get("tcoin"), Value(50));
    EXPECT_FALSE(first.has("SessionNumber"));
    for (auto name : SaveFiles::bracketFiles) {
        EXPECT_TRUE(storage.exists(name)) << name;
        EXPECT_EQ(storage.readObject(name).state, Storage::ObjectFile::State::Empty) << name;
    }
    EXPECT_EQ(speaker.started["logosnd"], 1);

    // The logo's last frame stops every sound; frames 2 to 8 then follow at once, frame 3 stops them again
    // to start the music, and frame 5 counts the start in the record.
    while (shell->clip().currentFrame() == 1) stage.advance(frame);
    EXPECT_EQ(speaker.stoppedAll, 2);
    EXPECT_EQ(speaker.started["bgSnd"], 1);
    EXPECT_EQ(shell->screen(), "preloader");
    EXPECT_EQ(onDisk().get("SessionNumber"), Value(1));

    settle();
    EXPECT_EQ(shell->screen(), "LangBg");
    EXPECT_FALSE(shell->rewardCalled());
    ASSERT_TRUE(panel().shown());
    // Nothing chosen yet: English is marked.
    EXPECT_EQ(panel()["l1"].currentFrame(), 2);
    EXPECT_EQ(panel()["l2"].currentFrame(), 1);
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(StartUp, SecondStartCountsItAndGoesToTheTitleInTheSavedLanguage) {
    Object saved;
    saved.set("tcoin", Value(50));
    saved.set("SessionNumber", Value(1));
    saved.set("LangPanelSaw", Value(true));
    saved.set("Language", Value("german"));
    saved.set("Langstr", Value(4));
    saved.set("str3", Value(4));
    ASSERT_TRUE(storage.writeObject("tamborilwood.conf", saved));

    start();
    settle();
    EXPECT_EQ(shell->screen(), "Title");
    EXPECT_EQ(onDisk().get("SessionNumber"), Value(2));
    EXPECT_TRUE(shell->rewardCalled());
    EXPECT_EQ(stage.language(), "german");
    EXPECT_EQ(shell->keys().shell.Langstr.get(), "4");
    EXPECT_TRUE(shell->clip()["start_mc"].shown());
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(StartUp, TheLogoChimesOnlyWithEffectsOn) {
    for (bool effects : {true, false}) {
        Object saved;
        saved.set("tcoin", Value(50));
        saved.set("effctsound", Value(effects));
        ASSERT_TRUE(storage.writeObject("tamborilwood.conf", saved));
        speaker.started.clear();
        start();
        stage.advance(frame);
        EXPECT_EQ(speaker.started["logosnd"], effects ? 1 : 0) << "effects " << effects;
    }
}

TEST_F(StartUp, LeavesThePreloaderOneSecondAfterTheDesignPackageHasLoaded) {
    start();
    constexpr Milliseconds step{1};
    while (!stage.hasClass("languagepanel_mc1")) stage.advance(step);
    ASSERT_EQ(shell->screen(), "preloader");
    Milliseconds loaded = stage.now();
    while (shell->screen() == "preloader") stage.advance(step);
    Milliseconds waited = stage.now() - loaded;
    EXPECT_GE(waited, Milliseconds{1000} - step);
    EXPECT_LE(waited, Milliseconds{1000} + step);
    EXPECT_EQ(shell->screen(), "LangBg");
}

TEST_F(StartUp, ContinuingWithoutAChoiceKeepsEnglishAndPassesThePanelForGood) {
    start();
    settle();
    ASSERT_EQ(shell->screen(), "LangBg");
    tap(panel()["Titlecontinue"]);

    EXPECT_EQ(shell->screen(), "Title");
    EXPECT_TRUE(shell->rewardCalled());
    Object record = onDisk();
    EXPECT_EQ(record.get("LangPanelSaw"), Value(true));
    EXPECT_EQ(shell->keys().shell.Language.get(), "english");
    EXPECT_EQ(shell->keys().shell.Langstr.get(), "");
    EXPECT_EQ(shell->keys().shell.str3.get(), 1);
    EXPECT_EQ(speaker.started["arrowsnd"], 1);

    start();
    settle();
    EXPECT_EQ(shell->screen(), "Title");
}

TEST_F(StartUp, AChosenLanguageIsStoredAtOnceAndRestoredAtTheNextStart) {
    start();
    settle();
    ASSERT_EQ(shell->screen(), "LangBg");
    tap(panel()["l23"]);

    // The choice is on disk before the player continues: the index as a number, the id as text.
    Object record = onDisk();
    EXPECT_EQ(record.get("Language"), Value("thailand"));
    EXPECT_EQ(record.get("Langstr"), Value(23));
    EXPECT_EQ(record.get("str3"), Value(23));
    EXPECT_FALSE(record.get("LangPanelSaw") == Value(true));
    EXPECT_EQ(shell->keys().shell.Langstr.get(), "23");
    // Only the clicked button is marked, and the panel's own texts speak the new language.
    EXPECT_EQ(panel()["l23"].currentFrame(), 2);
    EXPECT_EQ(panel()["l1"].currentFrame(), 1);
    EXPECT_EQ(panel()["lang_btn"].currentLabel(), "thailand");
    EXPECT_EQ(panel()["Titlecontinue.txt1"].currentLabel(), "thailand");
    EXPECT_EQ(stage.language(), "thailand");

    // Clicking it again repeats the choice and keeps the mark.
    tap(panel()["l23"]);
    EXPECT_EQ(panel()["l23"].currentFrame(), 2);
    EXPECT_EQ(onDisk().get("str3"), Value(23));

    tap(panel()["Titlecontinue"]);
    EXPECT_EQ(shell->screen(), "Title");

    start();
    settle();
    EXPECT_EQ(shell->screen(), "Title");
    EXPECT_EQ(stage.language(), "thailand");
    EXPECT_EQ(shell->keys().shell.Language.get(), "thailand");
    EXPECT_EQ(shell->keys().shell.Langstr.get(), "23");
    EXPECT_EQ(shell->keys().shell.str3.get(), 23);
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(StartUp, LeavingOnTheLanguagePanelShowsItAgainNextTime) {
    start();
    settle();
    ASSERT_EQ(shell->screen(), "LangBg");
    start();
    settle();
    EXPECT_EQ(shell->screen(), "LangBg");
    EXPECT_EQ(onDisk().get("SessionNumber"), Value(2));
}

// The title shows the installed version; the device id is made once and kept, and a garbled one is
// made afresh.
TEST_F(StartUp, TheVersionTextAndTheDeviceIdStayFromStartToStart) {
    Object saved;
    saved.set("tcoin", Value(50));
    saved.set("LangPanelSaw", Value(true));
    ASSERT_TRUE(storage.writeObject("tamborilwood.conf", saved));
    start();
    settle();
    ASSERT_EQ(shell->screen(), "Title");
    EXPECT_EQ(shell->clip()["vTxt"].text(), "v" TAMBORIL_VERSION);
    const std::string id = shell->DeviceId;
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(storage.read("device.id"), id);

    start();
    settle();
    EXPECT_EQ(shell->DeviceId, id);

    ASSERT_TRUE(storage.write("device.id", "not an id"));
    start();
    settle();
    EXPECT_EQ(shell->DeviceId.size(), 32u);
    EXPECT_EQ(storage.read("device.id"), shell->DeviceId);
}

TEST_F(StartUp, DebugNoticesGoToTheDebugTextOutOfView) {
    start();
    settle();
    shell->notifyGS("consent asked");
    shell->notifyGS("adverts ready");
    Clip debug = shell->clip()["alertmsg1"];
    EXPECT_EQ(debug.text(), "consent asked\nadverts ready\n");
    EXPECT_FALSE(debug.bounds().overlaps(stageRect));
    Clip button = shell->clip()["btn"];
    EXPECT_FALSE(button.bounds().overlaps(stageRect));
    // Brought into view, as while the game is being debugged, its press empties the text.
    button.setPosition({640, 360});
    button.raise();
    tap(button);
    EXPECT_EQ(debug.text(), "");
}

// Claiming the update reward pays its coins once and forgets the announced update, on disk too.
TEST_F(StartUp, TheUpdateRewardIsClaimedOnce) {
    Object saved;
    saved.set("tcoin", Value(50));
    saved.set("LangPanelSaw", Value(true));
    saved.set("TotalHintCount", Value(30));
    saved.set("IsUpdateClicked", Value(true));
    ASSERT_TRUE(storage.writeObject("tamborilwood.conf", saved));
    start();
    settle();
    // The remote configuration has not named the newest version: no reward yet.
    Clip panel = shell->popups.rewardPanel();
    EXPECT_FALSE(panel.shown());

    shell->popups.showUpdateReward(true);
    EXPECT_NE(panel["rwd_txt"].text().find("10"), std::string::npos);
    tap(panel["claim"]);
    EXPECT_FALSE(panel.shown());
    EXPECT_EQ(onDisk().get("TotalHintCount"), Value(40));
    EXPECT_EQ(onDisk().get("IsUpdateClicked"), Value(false));
    EXPECT_EQ(shell->clip()["coins_mc.Ttxthint"].text(), "40");
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(StartUp, GetClassFindsTheShellsOwnClassesAtOnceAndThePackagesOnceLoaded) {
    start();
    // Before any package has loaded: the shell's own library only.
    EXPECT_TRUE(shell->getClass("Korvex"));
    EXPECT_FALSE(shell->getClass("languagepanel_mc1"));
    EXPECT_FALSE(shell->getClass("Symbol1copy5_138"));
    settle();
    EXPECT_TRUE(shell->getClass("Symbol1copy5_138"));
    Clip made = shell->getClass("languagepanel_mc1");
    ASSERT_TRUE(made);
    EXPECT_EQ(made.className(), "languagepanel_mc1");
    EXPECT_FALSE(shell->getClass("noSuchClass"));
    // An unknown name gives no object, and is not a gap in the artwork.
    EXPECT_TRUE(stage.takeMissing().empty());
}

}  // namespace
}  // namespace tamboril
