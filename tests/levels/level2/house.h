#pragma once

// Level 2 played through its real artwork and the common UI, by presses and drags as a player would.
// The fixture holds the player's moves and the walkthrough; a test may cut it after any step (the level
// is left and taken up again) or ask for a hint after every step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "levels/level2/code/boards.h"
#include "levels/level2/code/level2.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level2 {

// A way through the mosaic from its start: the knobs to press, in order (35 presses).
inline const std::vector<int> mosaicSolution = boards::level2::tileGroupsWay();

class House : public leveltest::StepPlay<Level2> {
protected:
    House() : StepPlay(2, LEVEL2_PACKAGE) { handOver(); }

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
    // The hint button, wherever play stands, shows something: a place, an item, a pointer, a picture
    // or the way back. A picture is closed again, as a player would.
    void askForHint() override {
        if (label() == "cong" || label() == "zoom12" || !level->inputOn() || !level->playing()) return;
        Clip button = hintButton();
        if (!button.visible() || at("stxt").visible() || at("taskalpha").visible()) return;
        std::string before = std::string(label()) + "/" + view();
        ASSERT_TRUE(tap(button)) << "hint button at step " << steps_;
        wait(1500ms);
        bool shown = seeHint();
        EXPECT_TRUE(shown) << "no hint at step " << steps_ << " in " << before;
        ++hintsShown_;
        // A hint for another room takes the player there: the walkthrough goes back.
        if (before.starts_with("main") && view().empty() && std::string(label()) != before.substr(0, 5)) {
            walkTo(before.substr(0, 5));
            wait(4000ms);
        }
    }
    // This level's clips are pressed where their picture is, which is not always their middle.
    bool tap(const Clip& clip) override { return tapAt(clip, onPicture(clip)); }
    Clip at(std::string_view path) const { return level->gameMc().find(path); }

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
};

}  // namespace tamboril::level2
