// Not a test: writes a picture of every economy panel in a few languages into the folder of
// TAMBORIL_ECONOMY_PICTURES, for looking at them. Run economy-pictures --gtest_also_run_disabled_tests.
#include <cstdlib>

#include "tests/economy/economy_fixture.h"
#include "tools/autoplay/shot.h"

namespace tamboril::economytest {
namespace {

// Plays one whole game per language through the economy's panels and saves a picture of each. The
// panels are reached by the same calls and taps a player causes, so every step relies on the panel
// the one before it left open or closed, and the balance set beforehand decides which state is
// drawn.
class Pictures : public EconomyTest {
protected:
    // The 400 ms let the panel settle: ten frames of 42 ms. The language in the file name keeps
    // one pass from overwriting another's pictures.
    void shot(const std::string& name) {
        run(Milliseconds{400});
        const char* folder = std::getenv("TAMBORIL_ECONOMY_PICTURES");
        autoplay::writeShot(stage, std::string(folder ? folder : "/tmp") + "/" + language + "-" + name + ".png");
    }
    std::string language;
};

TEST_F(Pictures, DISABLED_EveryPanel) {
    for (const char* id : {"english", "arabic", "hindi", "thailand", "japanese", "german"}) {
        language = id;
        saved.set("Language", Value(language));
        // The fixture marks today's reward as taken; without that entry the daily panel is there
        // to picture.
        saved.erase("gift_opened_server_Time");
        // Five empty entries put the link in sixth place, which is level 6.
        settings.set("WALKTHROUGHS", ",,,,,https://videos.example.org/walk6");
        start();
        tap(economy().dailyPanel()["w1"]);
        run(Milliseconds{2500});
        shot("daily");
        tap(economy().dailyPanel()["btnclose"]);
        openLevel(6, "main2");
        setCoins(12);
        Answers answers;
        economy().deductHintPuzzleCoins(answers.paid(), 6, 1, HintKind::HotSpot);
        shot("hint-confirm");
        tap(panel(Help::Hint)["btnClose"]);
        // Three coins are below the scene hint's price of 10, so the panel comes up short and its
        // confirm button leads to the earn panel.
        setCoins(3);
        economy().deductnewHintPuzzleCoins(answers.paid(), 6, HintKind::AllHotSpots);
        shot("scene-short");
        tap(panel(Help::SceneHint)["btnConfirm"]);
        shot("earn-coins");
        tap(earn()["selection2"]);
        shot("earn-keys");
        watch(earn()["key_video"]);
        shot("reward");
        tap(economy().rewardPopup()["clm1"]);
        run(Milliseconds{2000});
        tap(earn()["btnClose"]);
        tap(panel(Help::SceneHint)["btnClose"]);
        setCoins(30);
        economy().deductSkiplevelkeys(answers.paid());
        shot("level-skip");
        tap(panel(Help::LevelSkip)["btnClose"]);
        economy().gliteronofffun(6);
        shot("glitter");
        tap(panel(Help::Glitter)["btnClose"]);
        economy().PuzzleVideoFun();
        shot("no-video");
        tap(economy().noVideoPanel()["btnClose"]);
        economy().walkthroughFun(6);
        shot("walkthrough");
        tap(panel(Help::Walkthrough)["btnClose"]);
        setCoins(3);
        economy().deductSkipPuzzleCoins(answers.paid(), 6, 1);
        tap(panel(Help::PuzzleSkip)["btnConfirm1"]);
        run(Milliseconds{900});
        shot("stand-in");
        run(Milliseconds{4000});
        leaveLevel();
        // The old shell must go first: start() builds the new one before its assignment would
        // destroy the old.
        shell.reset();
    }
}

}  // namespace
}  // namespace tamboril::economytest
