#pragma once

// Level 2 played through its real artwork and the common UI, by presses and drags as a player would.
// The fixture holds the player's moves and the walkthrough; a test may cut it after any step (the level
// is left and taken up again) or ask for a hint after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/engine/boards/catalogue.h"
#include "levels/level2/code/level2.h"
#include "platform/package.h"
#include "tests/levels/engine/harness.h"

namespace tamboril::level2 {

struct Packages {
    std::shared_ptr<Package> level, ui;
    static const Packages& get() {
        static const Packages packages = [] {
            PackageLoader loader(TAMBORIL_BUILT_IN_PACKAGES, "");
            Packages p;
            // The level's code is this test's own build of it; the package gives its artwork.
            std::ifstream file(LEVEL2_PACKAGE, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            p.level = PackageLoader::openWithoutCode(bytes.str()).package;
            p.ui = loader.openBuiltIn("CUI").package;
            return p;
        }();
        return packages;
    }
};

// A way through the mosaic from its start: the knobs to press, in order (35 presses).
inline const std::vector<int> mosaicSolution = boards::level2::tileGroupsWay();

class House : public testing::Test {
protected:
    House() {
        stage.addAssets(Packages::get().ui->assets());
        stage.addAssets(Packages::get().level->assets());
        shell.levelNumber = 2;
        handOver();
    }
    ~House() override {
        level.reset();
        shell.cache.clear();
    }

    void handOver() {
        level.reset();
        LevelPlatform platform{stage, audio, Packages::get().level->assets()};
        level = std::make_unique<Level2>(platform);
        shell.level = level.get();
        stage.root().addChild(level->gameMc());
        level->getAccess(shell, Object(), shell.language, 2);
        level->setSoundFlags(true, true);
        for (int i = 0; i < 50 && level->label() != "start"; ++i) stage.advance(40ms);
        level->btnPlayclickfun();
        if (!level->recordData() || !level->recordData()->has("saved")) {
            level->resets();
            level->clearRecord();
            return;
        }
        // A saved game: the player goes on with it.
        Clip choice = at("sharebtn").children().at(0);
        if (choice.visible()) {
            EXPECT_TRUE(tap(choice["btnContinue"]));
            wait(1000ms);
        }
    }
    // A saved game of these keys, resumed at `room`.
    void resume(const std::string& room, const std::vector<std::pair<const char*, int>>& keys,
                const std::vector<int>& items = {}) {
        Object record;
        record.set("saved", Value("saved"));
        record.set("labelname", Value(room));
        record.set("invFrameHint", Value(List::of(items)));
        for (auto [key, value] : keys) record.set(key, Value(value));
        shell.games[2] = record;
        handOver();
        wait(4000ms);
    }
    void leaveAndReturn() {
        level->removel();
        level->setRemovegame(true);
        shell.storeData1(level->recordData());
        handOver();
    }
    void wait(Milliseconds time) {
        for (Milliseconds passed{0}; passed < time; passed += 40ms) stage.advance(40ms);
    }
    // Lets the step run out; at the step chosen for a cut, the player leaves (settled, or while it still
    // animates) and comes back to a new container.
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
    // The hint button, wherever play stands, shows something: a place, an item, a pointer, a picture
    // or the way back. A picture is closed again, as a player would.
    void askForHint() {
        if (label() == "cong" || label() == "zoom12" || !level->inputOn() || !level->playing()) return;
        Clip bar = shell.cache.contains("Tamboril_puzzle_design") ? shell.cache.at("Tamboril_puzzle_design") : Clip();
        Clip button = bar && bar.visible() ? bar["hint_btn"] : level->mcGamePlayUI()["hint_btn"];
        if (!button.visible() || at("stxt").visible() || at("taskalpha").visible()) return;
        std::string before = std::string(label()) + "/" + view();
        ASSERT_TRUE(tap(button)) << "hint button at step " << steps_;
        wait(1500ms);
        bool shown = false;
        for (const char* layer : {"BGHintpath_mc", "DownHintpath_mc", "FreeZoomHintpath_mc", "InvenHintpath_mc"}) {
            shown = shown || at(layer).visible();
        }
        if (at("mcHintContainer").visible()) {
            shown = true;
            ASSERT_TRUE(tap(at("mcHintContainer.but")));
        }
        EXPECT_TRUE(shown) << "no hint at step " << steps_ << " in " << before;
        ++hintsShown_;
        // A hint for another room takes the player there: the walkthrough goes back.
        if (before.starts_with("main") && view().empty() && std::string(label()) != before.substr(0, 5)) {
            walkTo(before.substr(0, 5));
            wait(4000ms);
        }
    }
    // After a cut the panel or view that the script had open is closed: the player opens it again.
    void reopen(const std::string& path) {
        if (!view().empty()) return;
        if (path.starts_with("mc")) {
            look(lastLook_);
        } else if (path.starts_with("n")) {
            open(std::stoi(path.substr(1)));
        }
    }
    bool tap(const Clip& clip) {
        Point centre = onPicture(clip);
        Clip target = stage.targetAt(centre);
        bool reached = target && clip.contains(target);
        if (!reached) {
            std::fprintf(stderr, "tap %s hits %s\n", clip.path().c_str(), target ? target.path().c_str() : "nothing");
        }
        stage.press(centre);
        stage.release(centre);
        stage.advance(40ms);
        return reached;
    }
    // A point of the clip's own picture, where a press reaches it.
    Point onPicture(const Clip& clip) const {
        Rect box = clip.bounds();
        if (Clip hit = stage.targetAt(box.center()); hit && clip.contains(hit)) return box.center();
        for (int gy = 1; gy < 10; ++gy) {
            for (int gx = 1; gx < 10; ++gx) {
                Point p{box.x + box.width * static_cast<float>(gx) / 10,
                        box.y + box.height * static_cast<float>(gy) / 10};
                Clip hit = stage.targetAt(p);
                if (hit && clip.contains(hit)) return p;
            }
        }
        return box.center();
    }
    void drag(const Clip& from, const Clip& to) {
        Point start = onPicture(from);
        Point end = to.bounds().center();
        stage.press(start);
        for (int step = 1; step <= 10; ++step) {
            float t = static_cast<float>(step) / 10;
            stage.movePointer({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            stage.advance(40ms);
        }
        stage.release(end);
        stage.advance(40ms);
    }
    Clip at(std::string_view path) const { return level->gameMc().find(path); }
    std::string_view label() const { return level->gameMc().currentLabel(); }
    std::string view() const { return level->openView(); }
    int count(const char* name) const { return level->counter(name); }
    Clip slotOf(int item) const {
        Clip strip = at("mcContent.mcContainer");
        for (int k = 1; k <= 34; ++k) {
            Clip s = strip.numbered("i", k);
            if (s.visible() && s.currentFrame() == item) return s;
        }
        ADD_FAILURE() << "item " << item << " is not in the strip";
        return strip["i1"];
    }
    Clip bar() const { return shell.cache.at("Tamboril_puzzle_design"); }

    // The player's moves.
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
        drag(slotOf(item), at("panell." + path));
        settle();
    }
    void press(const std::string& path) {
        reopen(path);
        ASSERT_TRUE(tap(at("panell." + path))) << path;
        settle();
    }
    void look(int item) {
        lastLook_ = item;
        Point p = onPicture(slotOf(item));
        stage.press(p);
        stage.release(p);
        wait(4000ms);
    }
    // A press on the way to the room next to this one.
    void walkTo(const std::string& room) {
        // The way out of the garden is its back door, open.
        Clip way = label() == "main1" ? at("mc8.main2") : at(room);
        ASSERT_TRUE(tap(way)) << room;
    }
    void goToRoom(const std::string& room) {
        if (label() == room) return;
        walkTo(room);
        settle();
        ASSERT_EQ(label(), room);
    }
    // Turns each of the clips `<prefix><k>` of `path` on by presses until it shows the answer's frame.
    void turnTo(const std::string& path, const char* prefix, const std::vector<int>& answer) {
        reopen(path);
        Clip holder = at("panell." + path);
        for (std::size_t k = 1; k <= answer.size(); ++k) {
            Clip turned = holder.numbered(prefix, static_cast<int>(k));
            for (int turns = 0; turns < 12 && turned.currentFrame() != answer[k - 1]; ++turns) {
                ASSERT_TRUE(tap(turned)) << path << "." << prefix << k;
            }
        }
    }

    void startNewGame() {
        ASSERT_EQ(label(), "inst");
        ASSERT_TRUE(tap(level->gameMc()["imc"].children().at(0)["nxtbtn"]));
        settle();
        ASSERT_EQ(label(), "main1");
    }

    void playGarden();
    void playStudyAndGlasshouse();
    void playMosaicAndLily();
    void playStudyToTheEnd();
    void playAll() {
        startNewGame();
        playGarden();
        playStudyAndGlasshouse();
        playMosaicAndLily();
        playStudyToTheEnd();
    }

    Stage stage;
    enginetest::Speaker speaker;
    Audio audio{stage, speaker};
    enginetest::FakeShell shell{stage, Packages::get().ui->assets()};
    std::unique_ptr<Level2> level;
    int steps_ = 0, cutAt_ = 0, lastLook_ = 0;
    bool midAnimation_ = false, justCut_ = false, askHints_ = false;
    int hintsShown_ = 0;
};

}  // namespace tamboril::level2
