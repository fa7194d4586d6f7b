// A long seeded run of purchases, videos that work and fail, closes, level exits and restarts.
#include <random>

#include "tests/economy/economy_fixture.h"

namespace tamboril::economytest {
namespace {

// Plays 1500 random steps on one saved game and checks the same rules after each of them. Every
// step notes balances, answers, opened links and sparkles, does one action, then compares. Coins
// may drop only when some help arrived, and gains are held against the videos that ended, which
// pass() counts while it moves the clock.
class RandomRun : public EconomyTest {
protected:
    // Lets time pass a frame at a time, counting the stand-in videos that ran to their end.
    void pass(Milliseconds time) {
        // Time goes in whole frames and rounds up: 100 ms becomes three frames, 126 ms.
        for (Milliseconds spent{0}; spent < time; spent += frame) {
            stage.advance(frame);
            const bool showing = static_cast<bool>(stage.root().find("standInAdvert"));
            // A video counts once, on the first frame where the card is gone after a frame that
            // showed it.
            if (cardShowing && !showing) ++videosEnded;
            cardShowing = showing;
        }
    }
    // A tap where a finger would land, when the control shows and nothing covers it.
    bool tryTap(const Clip& clip) {
        // A false return means nothing was pressed, so the caller can go on to another control.
        if (!clip || !clip.shown()) return false;
        Point at = clip.bounds().center();
        // The hit may land on a child of the control, hence contains() and not equality. A panel
        // lying on top makes this fail.
        if (!clip.contains(stage.targetAt(at))) return false;
        stage.press(at);
        stage.release(at);
        pass(frame);
        return true;
    }
    // Collects by name whatever each panel has. Not every panel has every button, and tryTap()
    // turns down the empty clips.
    std::vector<Clip> controls() {
        std::vector<Clip> found;
        for (int n = 0; n < helpCount; ++n) {
            Clip p = panel(static_cast<Help>(n));
            for (const char* name : {"btnConfirm", "btnConfirm1", "btnConfirm3", "btnClose", "chk_box"}) {
                found.push_back(p.find(name));
            }
        }
        for (const char* name : {"mcWatchVideo", "key_video", "btnClose", "btnClose11", "selection1", "selection2"}) {
            found.push_back(earn().find(name));
        }
        found.push_back(economy().rewardPopup().find("clm1"));
        found.push_back(economy().noVideoPanel().find("btnClose"));
        return found;
    }

    bool cardShowing = false;
    int videosEnded = 0;
};

TEST_F(RandomRun, NoNegativeBalanceNoChargeWithoutItsHelpNoRewardPaidTwice) {
    std::string videos;
    std::string walks;
    for (int n = 1; n <= 30; ++n) {
        // Semicolons part the levels and a comma parts a level's two videos: n = 1 gives "1a,1b",
        // then n = 2 adds ";2a,2b". Thirty entries cover every level opened below, which go up to
        // 14.
        videos += (n > 1 ? ";" : "") + std::string("https://videos.example.org/") + std::to_string(n) +
                  "a,https://videos.example.org/" + std::to_string(n) + "b";
        walks += (n > 1 ? "," : "") + std::string("https://videos.example.org/walk") + std::to_string(n);
    }
    settings.set("SOLUTION_VIDEOS", videos);
    settings.set("WALKTHROUGHS", walks);
    settings.set("ADVERT_CARD_MS", "1200");
    saved.set("TotalHintCount", Value(30));
    start();
    // The fixed seed repeats the same run with the same standard library, so a reported step
    // number can be reached again.
    std::mt19937 random(20261229);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    openLevel(pick(4, 12));

    // Each Answers sits behind a pointer because its callback captures this; growing the vector
    // must not move it.
    std::vector<std::unique_ptr<Answers>> requests;
    int earnedCoins = 0;
    int earnedKeys = 0;
    // "pays" stands twice, so half the picks give a video that works.
    const char* fills[] = {"pays", "pays", "load-error", "fails-to-show"};
    for (int step = 0; step < 1500; ++step) {
        const int coinsBefore = coins();
        const int keysBefore = economy().keys();
        const std::size_t opened = device.opened.size();
        const bool glitterBefore = level && level->glitter;
        int yesBefore = 0;
        for (const auto& r : requests) yesBefore += static_cast<int>(std::count(r->got.begin(), r->got.end(), true));

        const int action = pick(0, 19);
        auto request = [&]() -> Paid {
            requests.push_back(std::make_unique<Answers>());
            return requests.back()->paid();
        };
        const int n = shell->keys().levels.ssst.get();
        if (!level) {
            openLevel(pick(1, 12));
        } else if (action == 0) {
            economy().deductHintPuzzleCoins(request(), n, pick(1, 6), pick(0, 1) ? HintKind::Item : HintKind::HotSpot);
        } else if (action == 1) {
            level->scene.gotoAndStop(pick(0, 1) ? "main1" : "main3");
            economy().deductnewHintPuzzleCoins(request(), n, HintKind::AllHotSpots);
        } else if (action == 2) {
            level->bar.setVisible(pick(0, 1) == 1);
            const int puzzle = pick(1, 4);
            // A skip already paid for goes through reduceSkip(), a new one through the paying
            // call.
            if (economy().skipPaid(n, puzzle)) {
                economy().reduceSkip(request(), n, puzzle);
            } else {
                economy().deductSkipPuzzleCoins(request(), n, puzzle);
            }
        } else if (action == 3) {
            economy().deductSkiplevelkeys(request());
        } else if (action == 4) {
            level->video = pick(1, 2);
            economy().PuzzleVideoFun();
        } else if (action == 5) {
            economy().walkthroughFun(n);
        } else if (action == 6) {
            economy().gliteronofffun(n);
        } else if (action <= 13) {
            std::vector<Clip> all = controls();
            // The shuffled order gives each reachable control a chance; the first that takes the
            // tap ends the step.
            std::shuffle(all.begin(), all.end(), random);
            for (const Clip& control : all) {
                if (tryTap(control)) break;
            }
        } else if (action <= 16) {
            pass(Milliseconds{pick(100, 3000)});
        } else if (action == 17) {
            leaveLevel();
            openLevel(pick(1, 14));
        } else {
            settings.set("ADVERT_REWARDED", fills[pick(0, 3)]);
            // The balance is compared across the restart too, so coins lost in saving would fail
            // the check below.
            restart();
            openLevel(pick(1, 14));
        }

        ASSERT_GE(coins(), 0) << "step " << step;
        ASSERT_GE(economy().keys(), 0) << "step " << step;
        const double stored = fromValue<double>(record().get("TotalHintCount")).value_or(0);
        ASSERT_GE(stored, 0) << "step " << step;
        int yesAfter = 0;
        for (const auto& r : requests) {
            // No answer at all is allowed, since leaving a level drops its open request.
            ASSERT_LE(r->got.size(), 1u) << "a level was answered twice, step " << step;
            yesAfter += static_cast<int>(std::count(r->got.begin(), r->got.end(), true));
        }
        if (coins() < coinsBefore) {
            // Help shows itself in three ways: a new true answer, a link opened on the device, or
            // sparkles switched on during this step.
            const bool helped =
                yesAfter > yesBefore || device.opened.size() > opened || (level && level->glitter && !glitterBefore);
            ASSERT_TRUE(helped) << "coins taken for nothing at step " << step << " (action " << action << ")";
        } else {
            earnedCoins += coins() - coinsBefore;
        }
        earnedKeys += std::max(0, economy().keys() - keysBefore);
        // Five coins or one key stand for one video. With 15 coins and 2 keys earned, at least 5
        // videos must have ended.
        ASSERT_LE(earnedCoins / 5 + earnedKeys, videosEnded) << "more paid than videos watched, step " << step;
    }
    // Guards against a run that passes because hardly anything happened in it.
    EXPECT_GT(videosEnded, 10);
    EXPECT_GT(requests.size(), 100u);
}

}  // namespace
}  // namespace tamboril::economytest
