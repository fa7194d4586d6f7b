// Focus, pause and the back key of the real game on its real packages, driven as the desktop program
// drives it: focus events, the back key and taps, with a simulated clock and a fresh storage directory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/exit_panel.h"
#include "shell/game.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

constexpr Milliseconds frame{42};
constexpr std::string_view recordFile = "tamborilwood.conf";

class FocusTest : public shelltest::ShellTest<> {
protected:
    FocusTest() : ShellTest("focus") {
        // A second start: the chain goes straight to the title.
        Object saved;
        saved.set("tcoin", Value(50));
        saved.set("SessionNumber", Value(1));
        saved.set("LangPanelSaw", Value(true));
        // The daily reward was claimed at the device's time, so it does not cover the title.
        saved.set("gift_opened_server_Time", Value(1'800'000'000));
        storage.writeObject(std::string(recordFile), saved);
    }
    ~FocusTest() override {
        game.reset();
        shell.reset();
    }

    void launch() { game = std::make_unique<Game>(platform); }
    Clip shellClip() const { return stage.root()["Shell"]; }
    std::string_view screen() const { return game ? game->screen() : shell->screen(); }
    void runUntil(std::string_view label) {
        for (int i = 0; i < 3000 && screen() != label; ++i) stage.advance(Milliseconds{5});
        ASSERT_EQ(screen(), label);
    }
    void toTitle() {
        launch();
        runUntil("Title");
        stage.advance(frame);
    }
    // Takes the record off the disk, so that whether the next step writes it can be seen.
    void forgetRecord() { ASSERT_TRUE(storage.remove(recordFile)); }
    bool recordWritten() const { return storage.exists(recordFile); }
    Clip popup() const { return stage.root()["popupMc"]; }
    Clip exitPanel() const { return stage.root()["exit_panel"]; }

    std::unique_ptr<Game> game;
    std::unique_ptr<Shell> shell;
};

TEST_F(FocusTest, DuringTheLogoOnlySoundsStop) {
    launch();
    stage.advance(frame);
    ASSERT_EQ(shellClip().currentFrame(), 1);
    forgetRecord();
    const int stopped = speaker.stoppedAll;
    game->deactivate();
    EXPECT_GT(speaker.stoppedAll, stopped);
    EXPECT_FALSE(popup().visible());
    EXPECT_FALSE(recordWritten());
    // Closing the window this early writes nothing either.
    game->close();
    EXPECT_FALSE(recordWritten());
}

TEST_F(FocusTest, DuringTheLoadingFramesTheRecordIsWrittenWithoutPopUp) {
    launch();
    runUntil("preloader");
    forgetRecord();
    game->deactivate();
    EXPECT_FALSE(popup().visible());
    ASSERT_TRUE(recordWritten());
    Object saved = storage.readObject(std::string(recordFile)).object;
    EXPECT_EQ(saved.get("bgsoundon"), Value(true));
    EXPECT_EQ(saved.get("effctsound"), Value(true));
    game->activate();
    runUntil("Title");
    EXPECT_FALSE(popup().visible());
}

TEST_F(FocusTest, OnTheTitleThePopUpStaysThroughActivationUntilTapped) {
    toTitle();
    forgetRecord();
    game->deactivate();
    EXPECT_TRUE(recordWritten());
    EXPECT_TRUE(popup().shown());

    // Coming back, even hours later, leaves the game paused.
    device.clock += std::int64_t{3} * 60 * 60 * 1000;
    game->activate();
    stage.advance(frame);
    EXPECT_TRUE(popup().shown());
    EXPECT_EQ(screen(), "Title");

    // The pop-up covers the title, so the tap lands on it and not on the play button.
    const int clicks = speaker.started["arrowsnd"];
    tap(popup());
    EXPECT_FALSE(popup().visible());
    EXPECT_EQ(speaker.started["arrowsnd"], clicks + 1);
    EXPECT_EQ(screen(), "Title");
}

TEST_F(FocusTest, ClosingTheWindowWritesTheRecord) {
    toTitle();
    forgetRecord();
    game->close();
    ASSERT_TRUE(recordWritten());
    EXPECT_EQ(storage.readObject(std::string(recordFile)).object.get("SessionNumber"), Value(2));
}

TEST_F(FocusTest, TimeAwayCountsWholeMinutesAndNothingBeforeTheFirstDeactivation) {
    shell = std::make_unique<Shell>(platform);
    // The activation at app start comes before any deactivation: no time away.
    device.clock = 5'000'000'000'000;
    EXPECT_EQ(shell->focus.minutesAway(), 0);
    shell->focus.Activate();
    runUntil("Title");

    struct Case {
        std::int64_t away;
        std::int64_t minutes;
    };
    for (Case c : {Case{179'999, 2}, Case{180'000, 3}, Case{59'999, 0}, Case{-5'000, 0}}) {
        shell->focus.deActivate();
        EXPECT_TRUE(shell->focus.inBackground());
        device.clock += c.away;
        EXPECT_EQ(shell->focus.minutesAway(), c.minutes) << c.away;
        shell->focus.Activate();
        EXPECT_FALSE(shell->focus.inBackground());
    }
}

TEST_F(FocusTest, BackKeyIsLeftToThePlatformUntilTheLoadingFrame) {
    launch();
    stage.advance(frame);
    EXPECT_FALSE(game->backKey());
    EXPECT_FALSE(exitPanel());
    runUntil("preloader");
    EXPECT_TRUE(game->backKey());
    EXPECT_TRUE(exitPanel().shown());
}

TEST_F(FocusTest, BackKeyOnTheTitleTogglesTheMenuPage) {
    toTitle();
    ASSERT_TRUE(exitPanel());
    EXPECT_FALSE(exitPanel().visible());
    const int clicks = speaker.started["arrowsnd"];
    EXPECT_TRUE(game->backKey());
    EXPECT_TRUE(exitPanel().shown());
    EXPECT_EQ(exitPanel()["mv2.mc"].currentLabel(), "menu");
    EXPECT_EQ(exitPanel()["promo_mc"].currentLabel(), "offline");
    EXPECT_TRUE(game->backKey());
    EXPECT_FALSE(exitPanel().visible());
    EXPECT_EQ(speaker.started["arrowsnd"], clicks + 2);

    // Stay only closes it.
    game->backKey();
    tap(exitPanel()["mv2.enter_inside"]);
    EXPECT_FALSE(exitPanel().visible());
    EXPECT_EQ(screen(), "Title");
    EXPECT_EQ(device.quits, 0);
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(FocusTest, QuitOnTheTitleWritesTheRecordAndEndsTheApp) {
    toTitle();
    game->backKey();
    forgetRecord();
    tap(exitPanel()["mv2.exit_btn"]);
    EXPECT_EQ(device.quits, 1);
    EXPECT_TRUE(recordWritten());
}

TEST_F(FocusTest, LeaveForMenuGoesToTheLevelSelection) {
    toTitle();
    game->backKey();
    tap(exitPanel()["mv1.contBtn"]);
    EXPECT_FALSE(exitPanel().visible());
    EXPECT_EQ(screen(), "selectionLevel");
    EXPECT_EQ(device.quits, 0);
}

TEST_F(FocusTest, LeaveForMenuWhileLoadingOnlyHidesThePanel) {
    launch();
    runUntil("preloader");
    game->backKey();
    tap(exitPanel()["mv1.contBtn"]);
    EXPECT_FALSE(exitPanel().visible());
    EXPECT_EQ(screen(), "preloader");
    // The chain goes on to the title as before.
    runUntil("Title");
}

TEST(ExitPanelPage, MissingShareFromTheProgressText) {
    struct Case {
        const char* text;
        int page;
        std::optional<int> missing;
    };
    const Case cases[] = {
        {"100", 2, std::nullopt},
        {"0", 2, std::nullopt},
        {"29", 2, std::nullopt},
        {"30", 3, 70},
        {"99", 3, 1},
        {"", 2, std::nullopt},
        {"4x", 2, std::nullopt},
        {"-5", 2, std::nullopt},
        {"150", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<int> missing;
        EXPECT_EQ(ExitPanel::pageFor(c.text, missing), c.page) << c.text;
        EXPECT_EQ(missing, c.missing) << c.text;
    }
}

}  // namespace
}  // namespace tamboril
