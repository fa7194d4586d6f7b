// Level 2 finished by its hints alone: a player who asks for a hint, acts on what it marks and knows
// nothing but the answers of the locks and boards reaches the congratulation from a new game, and from
// the middle of the walkthrough.
#include "tests/levels/level2/house.h"

namespace tamboril::level2 {
namespace {

class ByHints : public House {
protected:
    // Where a hint layer's marker stands on the stage.
    Point marker(const char* layer, const char* name = "mcHintVis") const {
        return at(layer).find(name).localToStage({0, 0});
    }
    void tapAt(Point p) {
        stage.press(p);
        stage.release(p);
        stage.advance(40ms);
    }
    // The strip's slot whose cell the item hint lights.
    Clip litSlot() const {
        Clip strip = at("mcContent.mcContainer");
        Clip cells = strip["inventoryUI"].children().at(0);
        for (int k = 1; k <= 34; ++k) {
            if (cells.numbered("cell", k).currentFrame() != 1) return strip.numbered("i", k);
        }
        return {};
    }
    void turnUntil(const Clip& holder, const char* pressed, const char* shown, const std::vector<int>& answer) {
        for (std::size_t k = 1; k <= answer.size(); ++k) {
            Clip turned = holder.numbered(shown, static_cast<int>(k));
            for (int turns = 0; turns < 12 && turned.currentFrame() != answer[k - 1]; ++turns) {
                tap(holder.numbered(pressed, static_cast<int>(k)));
            }
        }
    }
    // The picture of a puzzle: the player knows its answer and enters it.
    void solve(int picture) {
        if (picture == 14) {
            turnUntil(at("panell.mc"), "t", "t", boards::level2::boxTiles().answer);
        } else if (picture == 15) {
            turnUntil(at("panell.n13.mc13.mc13a"), "a", "n", boards::level2::panel13Lock().answer);
        } else if (picture == 16) {
            turnUntil(at("panell.n15.mc15.mc15a"), "d", "d", boards::level2::panel15Dials().answer);
        } else if (picture == 17) {
            for (int key : boards::level2::laptopKeys().answer) tap(at("panell.mc").numbered("a", key));
        } else if (picture == 28) {
            tap(bar()["resetbtn"]);
            for (int knob : mosaicSolution) {
                tap(at("n" + std::to_string(knob)));
            }
        }
    }
    // One hint asked and acted on; false when nothing was shown.
    bool followOneHint() {
        Clip puzzleBar = shell.cache.contains("Tamboril_puzzle_design") ? bar() : Clip();
        Clip button = puzzleBar && puzzleBar.visible() ? puzzleBar["hint_btn"] : level->mcGamePlayUI()["hint_btn"];
        tap(button);
        // The hand of a drag demonstration comes back after a second, and the lit cell goes out with it.
        wait(400ms);
        Clip lit = litSlot();
        if (at("mcHintContainer").visible()) {
            int picture = at("mcHintContainer").currentFrame();
            tap(at("mcHintContainer.but"));
            solve(picture);
            return true;
        }
        if (at("DownHintpath_mc").visible()) {
            tap(at(view().starts_with("iner") ? "panell.closeBtn" : "panell.but"));
            return true;
        }
        if (at("BGHintpath_mc").visible()) {
            tapAt(marker("BGHintpath_mc"));
            return true;
        }
        if (at("FreeZoomHintpath_mc").visible()) {
            Point p = marker("FreeZoomHintpath_mc");
            wait(1000ms);
            tapAt(p);
            return true;
        }
        if (at("InvenHintpath_mc").visible()) {
            int frame = at("InvenHintpath_mc").currentFrame();
            const Clip& slot = lit;
            if (!slot) return false;
            if (frame >= 10) {
                Point target = marker("InvenHintpath_mc", "mcHintVis1");
                wait(1500ms);
                finger.drag(onPicture(slot), target);
            } else {
                tapAt(onPicture(slot));
            }
            return true;
        }
        return false;
    }
    void finishByHints() {
        for (int round = 0; round < 400 && label() != "cong"; ++round) {
            wait(3000ms);
            if (label() == "cong") return;
            Clip letter = at("stxt");
            if (letter.visible()) {
                for (int page = 1; page < 5; ++page) tap(letter["nextbtn"]);
                tap(letter["closetextbtn"]);
                continue;
            }
            if (label() == "zoom12" || !level->inputOn() || at("taskalpha").visible()) continue;
            if (!followOneHint()) ++idle_;
        }
        EXPECT_EQ(label(), "cong") << "stuck in " << label() << " " << view();
        EXPECT_LT(idle_, 20) << "hints that showed nothing";
    }
    int idle_ = 0;
};

TEST_F(ByHints, FromANewGame) {
    startNewGame();
    finishByHints();
}

TEST_F(ByHints, FromEachStretchOfTheWalkthrough) {
    for (int part = 1; part <= 3; ++part) {
        SCOPED_TRACE("after part " + std::to_string(part));
        shell.games.clear();
        handOver();
        idle_ = 0;
        startNewGame();
        playGarden();
        if (part >= 2) playStudyAndGlasshouse();
        if (part >= 3) playMosaicAndLily();
        finishByHints();
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace tamboril::level2
