#pragma once

// A built-in level on a stage with the common UI and a stand-in shell, played as a player would: by
// taps, drags and time. `LevelPlay` opens the level and finds its clips; `StepPlay` adds the player's
// moves of a walkthrough, after any of which a test may leave the level (settled, or while the step
// still animates) and take it up again, or ask for a hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "levels/contract/level_host.h"
#include "levels/engine/level.h"
#include "platform/audio.h"
#include "platform/package.h"
#include "platform/stage.h"
#include "tests/levels/engine/finger.h"
#include "tests/levels/engine/harness.h"

namespace tamboril::leveltest {

// The common UI and one level's package, opened once for all the tests of a program.
struct LevelPackages {
    std::shared_ptr<Package> level, ui;
    static const LevelPackages& open(const std::string& levelPackage);
};

// The stage, its sound and the shell, and what a finger does on the stage.
class LevelStage : public testing::Test {
protected:
    LevelStage(int levelNumber, const std::string& levelPackage);

    void wait(Milliseconds time) { finger.wait(time); }
    // A press and release at the centre of a clip, as a player's tap; false when something else lies there.
    virtual bool tap(const Clip& clip) { return tapAt(clip, clip.bounds().center()); }
    bool tapAt(const Clip& clip, Point point) { return finger.tapAt(clip, point); }
    // A point of the clip's own picture, where a press reaches it.
    Point onPicture(const Clip& clip) const { return finger.onPicture(clip); }
    // A press at one point, a move in ten steps to another and a release there.
    void movePointer(Point start, Point end) { finger.movePointer(start, end); }
    // A press on one clip's picture, a move to another's centre and a release there.
    void drag(const Clip& from, const Clip& to) { finger.drag(onPicture(from), to.bounds().center()); }

private:
    const LevelPackages& packages_;

protected:
    const LevelPackages& packages() const { return packages_; }

    Stage stage;
    enginetest::Finger finger{stage};
    enginetest::Speaker speaker;
    Audio audio{stage, speaker};
    enginetest::FakeShell shell;
};

// A level of type `L` (the level's class, or one that opens some of its parts to the test).
template <class L>
class LevelPlay : public LevelStage {
protected:
    LevelPlay(int levelNumber, const std::string& levelPackage) : LevelStage(levelNumber, levelPackage) {}
    ~LevelPlay() override {
        level.reset();
        shell.cache.clear();
    }

    // A new container handed over by the shell with the record it holds, up to the title's play button.
    void openLevel() {
        level.reset();
        LevelPlatform platform{stage, audio, packages().level->assets()};
        level = std::make_unique<L>(platform);
        shell.level = level.get();
        stage.root().addChild(level->gameMc());
        level->getAccess(shell, Object(), shell.language, shell.levelNumber);
        level->setSoundFlags(true, true);
        // The title comes up with the saved game read.
        for (int i = 0; i < 50 && level->label() != "start"; ++i) stage.advance(40ms);
        level->btnPlayclickfun();
    }
    bool savedGame() const { return level->recordData() && level->recordData()->has("saved"); }
    // No saved game: play starts from the first state.
    void startAfresh() {
        level->resets();
        level->clearRecord();
    }
    // The player leaves the level, and the shell stores what the level holds.
    void storeAndLeave() {
        level->removel();
        level->setRemovegame(true);
        shell.storeData1(level->recordData());
    }
    Clip continueButton() const { return at("sharebtn").children().at(0)["btnContinue"]; }
    Clip instructionsNext() const { return level->gameMc()["imc"].children().at(0)["nxtbtn"]; }

    Clip at(std::string_view path) const { return level->gameMc()[path]; }
    Clip hud(std::string_view path) const { return level->mcGamePlayUI()[path]; }
    Clip bar(std::string_view path = {}) const {
        Clip piece = shell.cache.at("Tamboril_puzzle_design");
        return path.empty() ? piece : piece[path];
    }
    std::string_view label() const { return level->gameMc().currentLabel(); }
    std::string view() const { return level->openView(); }
    int count(const char* name) const { return level->counter(name); }

    // The hint button of the puzzle bar on a puzzle screen, else the HUD's.
    Clip hintButton() const {
        Clip puzzleBar = shell.cache.contains("Tamboril_puzzle_design") ? bar() : Clip();
        return puzzleBar && puzzleBar.visible() ? puzzleBar["hint_btn"] : hud("hint_btn");
    }
    // Whether a hint shows something: a place, an item, a pointer or a picture; a picture is closed
    // again, as a player would.
    bool seeHint() {
        bool shown = false;
        for (const char* layer : {"BGHintpath_mc", "DownHintpath_mc", "FreeZoomHintpath_mc", "InvenHintpath_mc"}) {
            shown = shown || at(layer).visible();
        }
        if (at("mcHintContainer").visible()) {
            shown = true;
            EXPECT_TRUE(tap(at("mcHintContainer.but")));
        }
        return shown;
    }

    // The puzzle screen on show played by the driver's answer (`nextAnswerPress`), `between` given to
    // each move, up to the winning move; then the solved moment: the screen stays with its board under
    // the bar's plate, input off and the chime played (`during` may look at the board then), and a hold
    // later it has led on, the plate gone. Gives the presses made.
    int solveSeeingTheMoment(Milliseconds between = 900ms, const std::function<void()>& during = {}) {
        const std::string screen(label());
        shell.sounds.clear();
        int presses = 0;
        for (Clip press = level->nextAnswerPress(); press && presses < 300; press = level->nextAnswerPress()) {
            EXPECT_TRUE(tap(press)) << press.path() << " after " << presses << " presses";
            ++presses;
            for (Milliseconds t{0}; t < between && !bar("solved").visible(); t += 50ms) wait(50ms);
            if (bar("solved").visible()) break;
        }
        EXPECT_TRUE(bar("solved").visible()) << screen << ": no plate after " << presses << " presses";
        EXPECT_EQ(label(), screen);
        EXPECT_FALSE(level->inputOn());
        EXPECT_EQ(std::count(shell.sounds.begin(), shell.sounds.end(), "Msolved"), 1);
        wait(engine::Level::kSolvedHold - 200ms);
        EXPECT_EQ(label(), screen) << "the solved board goes too soon";
        EXPECT_TRUE(bar("solved").visible());
        if (during) during();
        wait(300ms);
        EXPECT_NE(label(), screen);
        EXPECT_FALSE(bar("solved").visible());
        return presses;
    }

    // The number of the strip's slot that shows an item, or 0.
    int slotNumberOf(int item) const {
        Clip strip = at("mcContent.mcContainer");
        for (int k = 1; k <= 34; ++k) {
            Clip s = strip.numbered("i", k);
            if (s.visible() && s.currentFrame() == item) return k;
        }
        return 0;
    }
    // The strip's slot that shows an item, or none.
    Clip slotHolding(int item) const {
        int k = slotNumberOf(item);
        return k == 0 ? Clip() : at("mcContent.mcContainer").numbered("i", k);
    }
    Clip slotOf(int item) const {
        if (Clip s = slotHolding(item)) return s;
        ADD_FAILURE() << "item " << item << " is not in the strip";
        return at("mcContent.mcContainer.i1");
    }

    std::unique_ptr<L> level;
};

// A walkthrough by steps. `settle` lets a step run out; at the step `cutAt_` the player leaves instead
// (settled, or with `midAnimation_` while it still animates) and comes back to a new container, and
// with `askHints_` the player asks for a hint after every step.
template <class L>
class StepPlay : public LevelPlay<L> {
protected:
    using Base = LevelPlay<L>;
    using Base::at;
    using Base::hud;
    using Base::label;
    using Base::level;
    using Base::shell;
    using Base::stage;
    using Base::tap;
    using Base::view;
    using Base::wait;

    StepPlay(int levelNumber, const std::string& levelPackage) : Base(levelNumber, levelPackage) {}

    // The shell hands the level over; a saved game goes on where it was left.
    virtual void handOver() {
        this->openLevel();
        if (!this->savedGame()) {
            this->startAfresh();
            return;
        }
        if (Clip choice = at("sharebtn").children().at(0); choice.visible()) {
            EXPECT_TRUE(tap(choice["btnContinue"]));
            wait(1000ms);
        }
    }
    void leaveAndReturn() {
        this->storeAndLeave();
        handOver();
    }
    // What the level shows after a step when the player asks for a hint.
    virtual void askForHint() = 0;

    void settle(Milliseconds time = 4000ms) {
        if (++steps_ != cutAt_) {
            wait(time);
            if (askHints_) askForHint();
            return;
        }
        wait(midAnimation_ ? 120ms : time);
        leaveAndReturn();
        wait(time);
        justCut_ = true;
    }
    bool cutting() const { return cutAt_ > 0; }

    // The walkthrough played once to count its steps, then from a new game again and again, cut after
    // each step in turn, settled and in mid-animation: each time the rest of it must still lead to the
    // end. The last step ends the level, whose record the shell then forgets, so it is not cut.
    void playCutAfterEveryStep(const std::function<void()>& walkthrough, int leastSteps) {
        walkthrough();
        const int total = steps_;
        ASSERT_GT(total, leastSteps);
        for (bool mid : {false, true}) {
            for (int cut = 1; cut < total; ++cut) {
                SCOPED_TRACE("cut after step " + std::to_string(cut) + (mid ? " in mid-animation" : ""));
                shell.games.clear();
                handOver();
                steps_ = 0;
                cutAt_ = cut;
                midAnimation_ = mid;
                walkthrough();
                if (this->HasFailure()) return;
            }
        }
    }

    // From the instructions of a new game to the first room.
    void startNewGame() {
        ASSERT_EQ(label(), "inst");
        ASSERT_TRUE(tap(this->instructionsNext()));
        settle();
        ASSERT_EQ(label(), "main1");
    }

    // After a cut the panel or view that the walkthrough had open is closed: the player opens it again.
    virtual void reopen(const std::string& path) {
        if (!view().empty()) return;
        if (path.starts_with("mc")) {
            look(lastLook_);
        } else if (path.starts_with("n")) {
            open(std::stoi(path.substr(1)));
        }
    }
    // The player's moves, each on the panel or view `panell.<path>` names.
    void open(int spot) {
        ASSERT_EQ(view(), "");
        ASSERT_TRUE(tap(at("mov" + std::to_string(spot)))) << "hot spot " << spot;
        ASSERT_EQ(view(), "a" + std::to_string(spot));
        wait(4000ms);
    }
    void close() {
        if (view().empty()) return;
        ASSERT_TRUE(tap(at(view().starts_with("iner") ? "panell.closeBtn" : "panell.but")));
        settle();
        ASSERT_EQ(view(), "");
    }
    void take(const std::string& path) {
        reopen(path);
        ASSERT_TRUE(tap(at("panell." + path))) << path;
        justCut_ = false;
        settle();
        if (!justCut_ || !midAnimation_) return;
        // Left while the item flew to the strip: it lies where it was, and the player takes it again.
        reopen(path);
        if (Clip pickable = at("panell." + path); pickable.visible()) {
            ASSERT_TRUE(tap(pickable)) << path;
            wait(4000ms);
        }
    }
    void use(int item, const std::string& path) {
        reopen(path);
        this->drag(this->slotOf(item), at("panell." + path));
        settle();
    }
    void press(const std::string& path) {
        reopen(path);
        ASSERT_TRUE(tap(at("panell." + path))) << path;
        settle();
    }
    // A tap on an item in the strip: it shows its close-up, if it has one.
    void look(int item) {
        lastLook_ = item;
        Point p = this->onPicture(this->slotOf(item));
        stage.press(p);
        stage.release(p);
        wait(4000ms);
    }

    int steps_ = 0, cutAt_ = 0, lastLook_ = 0;
    bool midAnimation_ = false, justCut_ = false, askHints_ = false;
    int hintsShown_ = 0;
};

}  // namespace tamboril::leveltest
