// Hints and their charging, and the level's three promises: no dead end, input always comes back, and
// following the hints leads to the end.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

class Hints : public Play {
protected:
    void waitForInput() {
        for (int i = 0; i < 300 && !level->inputOn(); ++i) wait(40ms);
    }
    Clip hintButton() const { return bar().visible() ? bar("hint_btn") : hud("hint_btn"); }
    Clip cellOf(int k) const { return at("mcContent.mcContainer.inventoryUI").children().at(0).numbered("cell", k); }
    Clip slot(int k) const { return at("mcContent.mcContainer").numbered("i", k); }
    int highlightedSlot() const {
        for (int k = 1; k <= 34; ++k) {
            if (cellOf(k).currentFrame() >= 2) return k;
        }
        return 0;
    }

    // Asks for a hint and does what it shows, as a player would; says what it saw.
    std::string followHint() {
        waitForInput();
        if (label() == "cong") return "end";
        if (level->settingMc().visible()) {
            tap(level->settingMc()["cbtn"]);
            return "settings closed";
        }
        if (!tap(hintButton())) return "no hint button";
        Clip spots = at("BGHintpath_mc"), items = at("InvenHintpath_mc"), pointer = at("FreeZoomHintpath_mc");
        if (at("DownHintpath_mc").visible()) {
            tap(view().starts_with("iner") ? at("panell.closeBtn") : at("panell.but"));
            return "back";
        }
        if (spots.visible()) {
            int spot = spots.currentFrame();
            tap(spot == 4 ? at("zoom51") : at("mov" + std::to_string(spot)));
            return "spot " + std::to_string(spot);
        }
        if (pointer.visible()) {
            int at_ = pointer.currentFrame();
            if (at_ == 1) tap(at("panell.n1.obj1"));
            if (at_ == 2) tap(at("panell.n2.mc2.mc2a.obj2"));
            if (at_ == 3) {
                // The code is on the note: 2 3 4 on wheels that start at 1.
                Clip safe = at("panell.n3.mc3.mc3a");
                for (int w = 1; w <= 3; ++w) {
                    while (safe.numbered("w", w).currentFrame() != w + 1) tap(safe.numbered("b", w));
                }
                tap(safe["lock1"]);
            }
            settle();
            return "pointer " + std::to_string(at_);
        }
        if (items.visible()) {
            if (items.currentFrame() == 10) {
                int k = highlightedSlot();
                wait(1100ms);
                Clip target = items["mcHintVis1"];
                drag(slot(k), target);
                settle();
                return "drag " + std::to_string(k);
            }
            if (items.currentFrame() == 8) {
                int k = highlightedSlot();
                tap(slot(k));
                return "item " + std::to_string(k);
            }
            tap(at("_mcScrollbar.mcUpLeft"));
            wait(600ms);
            return "scroll";
        }
        if (at("mcHintContainer").visible()) {
            tap(at("mcHintContainer.but"));
            for (const char* lamp : {"q1", "q2"}) {
                if (label() == "zoom51" && at(lamp).currentLabel() == "off") tap(at(lamp));
            }
            settle();
            return "explanation";
        }
        return "nothing";
    }

    // Follows the hints until the level ends; false when they stop leading anywhere.
    bool finishByHints(std::vector<std::string>* seen = nullptr) {
        for (int n = 0; n < 60; ++n) {
            if (label() == "cong") return true;
            std::string what = followHint();
            if (what == "end") return true;
            if (seen) seen->push_back(what);
            if (what == "nothing" || what == "no hint button") return false;
        }
        settle();
        return label() == "cong";
    }
};

TEST_F(Hints, FollowingTheHintsFromTheStartLeadsToTheEnd) {
    startNewGame();
    std::vector<std::string> seen;
    ASSERT_TRUE(finishByHints(&seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"spot 1", "pointer 1", "back", "spot 2", "drag 1", "pointer 2", "back",
                                              "item 1", "back", "spot 4", "explanation", "spot 3", "pointer 3"}));
}

// On a level whose hints the shell grants at once, the first request lists its key and a second for the
// same target is shown without asking the shell again.
TEST_F(Hints, AHintIsChargedOnceThenFree) {
    startNewGame();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked, (std::vector<std::string>{"hint 11"}));
    EXPECT_TRUE(at("BGHintpath_mc").visible());
    // The glow stays on its running frame, frame 2 being its idle one.
    Clip glow = at("BGHintpath_mc.mcHintVis").children().at(0);
    for (int tick = 0; tick < 3; ++tick) {
        wait(40ms);
        EXPECT_EQ(glow.currentFrame(), 1);
    }
    EXPECT_EQ(record().get("arrShownHint").toList().ints(), (std::vector<int>{1}));
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.size(), 1u);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
}

TEST_F(Hints, AClosedSpendPanelShowsNothing) {
    startNewGame();
    shell.wallet.grant = false;
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_FALSE(at("BGHintpath_mc").visible());
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Hints, TheBackPointerIsNeverCharged) {
    startNewGame();
    takeKey();
    openBoxAndTakeNote();
    ASSERT_TRUE(tap(at("mov2")));
    shell.wallet.asked.clear();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    EXPECT_TRUE(shell.wallet.asked.empty());
}

// The scene hint is charged apart, per room, and glows the room's hot spots that are still shown.
TEST_F(Hints, ASceneHintGlowsTheRoomsOpenHotSpots) {
    startNewGame();
    takeKey();
    ASSERT_TRUE(tap(hud("s_hint")));
    EXPECT_EQ(shell.wallet.asked.back(), "scene hint 1");
    Clip layer = at("BGHintpath_mc");
    EXPECT_TRUE(layer.visible());
    EXPECT_EQ(layer.currentFrame(), 28);
    EXPECT_FALSE(layer["mcHintVis1"].visible());  // the desk's spot is spent
    EXPECT_TRUE(layer["mcHintVis2"].visible());
    // With a panel open the dimmed button charges nothing and points at the way out of the panel.
    ASSERT_TRUE(tap(at("mov2")));
    std::size_t asked = shell.wallet.asked.size();
    EXPECT_FLOAT_EQ(hud("s_hint").alpha(), 0.5f);
    ASSERT_TRUE(tap(hud("s_hint")));
    EXPECT_EQ(shell.wallet.asked.size(), asked);
    EXPECT_FALSE(layer.visible());
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    EXPECT_EQ(view(), "a2");
}

// The hand shows the drag: the player may pick the item up meanwhile, so input stays open, and the item
// taken ends the showing at once, the hand home and the hint button answering again.
TEST_F(Hints, TheHandShowsTheDragWithoutHoldingThePlayer) {
    startNewGame();
    takeKey();
    ASSERT_TRUE(tap(at("mov2")));
    Clip layer = at("InvenHintpath_mc");
    layer.gotoAndStop(10);
    Point home = layer["ImcHintVis1"].position();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(layer.currentFrame(), 10);
    // The hand sets out from the item's own slot.
    Clip hand = layer["ImcHintVis1"];
    Point start = hand.localToStage({0, 0}), item = slot(1).localToStage({0, 0});
    EXPECT_NEAR(start.x, item.x, 8.f);
    EXPECT_NEAR(start.y, item.y, 8.f);
    EXPECT_TRUE(level->inputOn());
    EXPECT_FALSE(hud("hint_btn").listens(Event::Press));
    wait(400ms);
    ASSERT_TRUE(hand.visible());
    stage.press(item);
    EXPECT_FALSE(hand.visible());
    EXPECT_EQ(layer["ImcHintVis1"].position(), home);
    EXPECT_TRUE(hud("hint_btn").listens(Event::Press));
    stage.release(item);
    EXPECT_TRUE(level->inputOn());
}

// An item hint for an item scrolled out of view glows at the strip's end, and turns into the item's
// highlight once a scroll brings it into view, with no second press.
TEST_F(Hints, AnItemOutOfViewIsShownOnceTheStripBringsItIn) {
    std::vector<int> full(34, 3);
    full[0] = 2;
    Object saved;
    saved.set("saved", Value("saved"));
    saved.set("labelname", Value("main1"));
    saved.set("invFrameHint", Value(List::of(full)));
    for (const char* done : {"desk", "note"}) saved.set(done, Value(1));
    shell.games[1] = saved;
    handOver();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(tap(at("_mcScrollbar.mcDownRight")));
    wait(600ms);
    ASSERT_TRUE(tap(hud("hint_btn")));
    Clip layer = at("InvenHintpath_mc");
    EXPECT_TRUE(layer.visible());
    EXPECT_EQ(layer.currentFrame(), 7);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(tap(at("_mcScrollbar.mcUpLeft")));
    wait(600ms);
    EXPECT_EQ(layer.currentFrame(), 8);
    EXPECT_GE(cellOf(1).currentFrame(), 2);
}

TEST_F(Hints, AnActionClearsTheHintOnScreen) {
    startNewGame();
    ASSERT_TRUE(tap(hud("hint_btn")));
    ASSERT_TRUE(at("BGHintpath_mc").visible());
    ASSERT_TRUE(tap(at("mov1")));
    EXPECT_FALSE(at("BGHintpath_mc").visible());
}

// Each step of the walkthrough, cut off once it has settled and once in mid-animation: the player leaves,
// comes back, and the hints still lead to the end, with input there whenever it is wanted.
TEST_F(Hints, LeavingAfterAnyStepOrInMidAnimationLeavesNoDeadEnd) {
    std::vector<std::function<void()>> steps = {
        [&] { tap(at("mov1")); },
        [&] { tap(at("panell.n1.obj1")); },
        [&] { tap(at("panell.but")); },
        [&] { tap(at("mov2")); },
        [&] { drag(at("mcContent.mcContainer.i1"), at("panell.n2.mc2.mc2a")); },
        [&] { tap(at("panell.n2.mc2.mc2a.obj2")); },
        [&] { tap(at("panell.but")); },
        [&] { tap(at("mcContent.mcContainer.i1")); },
        [&] { tap(at("panell.closeBtn")); },
        [&] { tap(at("main2")); },
        [&] { tap(at("zoom51")); },
        [&] { tap(at("q1")); },
        [&] { tap(at("q2")); },
        [&] { tap(at("mov3")); },
        [&] { tap(at("panell.n3.mc3.mc3a.b1")); },
        [&] {
            for (int i = 0; i < 2; ++i) tap(at("panell.n3.mc3.mc3a.b2"));
        },
        [&] {
            for (int i = 0; i < 3; ++i) tap(at("panell.n3.mc3.mc3a.b3"));
        },
        [&] { tap(at("panell.n3.mc3.mc3a.lock1")); },
    };
    for (bool midAnimation : {false, true}) {
        for (std::size_t cut = 0; cut < steps.size(); ++cut) {
            shell.games.clear();
            handOver();
            startNewGame();
            for (std::size_t i = 0; i <= cut; ++i) {
                waitForInput();
                steps[i]();
                if (i < cut || !midAnimation) settle();
            }
            if (midAnimation) wait(100ms);
            if (label() == "cong") continue;
            leaveAndReturn();
            if (label() == "start") {
                ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
            }
            std::vector<std::string> seen;
            EXPECT_TRUE(finishByHints(&seen)) << "cut after step " << cut + 1 << (midAnimation ? " in flight" : "")
                                              << ", hints ended at " << (seen.empty() ? "" : seen.back());
        }
    }
}

// Random presses and drags anywhere, some cut short by leaving: the level never locks up, and the hints
// still lead to its end.
TEST_F(Hints, RandomPlayLeavesTheLevelFinishable) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        auto anywhere = [&] { return Point{static_cast<float>(random() % 1280), static_cast<float>(random() % 720)}; };
        shell.games.clear();
        handOver();
        startNewGame();
        for (int action = 0; action < 150 && label() != "cong"; ++action) {
            Point where = anywhere();
            switch (random() % 6) {
                case 0:
                    stage.press(where);
                    stage.movePointer(anywhere());
                    stage.advance(40ms);
                    stage.release(stage.pointer());
                    break;
                case 1:
                    if (level->strip().empty()) break;
                    drag(at("mcContent.mcContainer.i1"), level->gameMc().children().at(random() % 20));
                    break;
                case 2:
                    if (random() % 10 == 0) {
                        leaveAndReturn();
                        if (label() == "start") tap(at("sharebtn").children().at(0)["btnContinue"]);
                    }
                    break;
                default:
                    stage.press(where);
                    stage.release(where);
                    break;
            }
            wait(std::chrono::milliseconds(40 * (random() % 30)));
        }
        settle();
        if (label() == "cong") continue;
        EXPECT_TRUE(level->inputOn() || level->flying()) << "seed " << seed;
        std::vector<std::string> seen;
        EXPECT_TRUE(finishByHints(&seen))
            << "seed " << seed << ", hints ended at " << (seen.empty() ? "" : seen.back());
    }
}

}  // namespace
}  // namespace tamboril::enginetest
