#pragma once

// The test level on a stage, with a stand-in shell that keeps what the level asked of it. Tests play it
// as a player would: by presses, drags and time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "platform/audio.h"
#include "platform/package.h"
#include "platform/stage.h"
#include "tests/levels/engine/finger.h"
#include "tests/levels/engine/test_level.h"

namespace tamboril::enginetest {

// Each sound on its own channel; a one-shot sound counts as playing until it is stopped.
class Speaker : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view sound, bool looped, float) override {
        SoundChannel channel{++last_};
        playing[channel] = std::string(sound);
        if (looped) loops.insert(std::string(sound));
        started.push_back(std::string(sound));
        return channel;
    }
    void setVolume(SoundChannel channel, float volume) override { volumes[channel] = volume; }
    void stop(SoundChannel channel) override { playing.erase(channel); }
    void stopAll() override { playing.clear(); }

    std::map<SoundChannel, std::string> playing;
    std::map<SoundChannel, float> volumes;
    std::set<std::string> loops;
    std::vector<std::string> started;

private:
    std::uint64_t last_ = 0;
};

// Levels 1 to 3 get hints and skips free; `grant` false stands for a player who closes the panel.
class FakeCharges : public LevelCharges {
public:
    void deductHintPuzzleCoins(Paid paid, int level, int hintId, HintKind) override {
        asked.push_back("hint " + std::to_string(level) + std::to_string(hintId));
        answer(paid, hints, level, hintId);
    }
    void deductnewHintPuzzleCoins(Paid paid, int level, HintKind) override {
        asked.push_back("scene hint " + std::to_string(level));
        answer(paid, scenes, level, sceneOnScreen);
    }
    void deductSkipPuzzleCoins(Paid paid, int level, int puzzleId) override {
        asked.push_back("skip " + std::to_string(level) + std::to_string(puzzleId));
        answer(paid, skips, level, puzzleId);
    }
    void reduceSkip(Paid paid, int level, int puzzleId) override {
        asked.push_back("free skip " + std::to_string(level) + std::to_string(puzzleId));
        paid(true);
    }
    bool hintPaid(int level, int hintId) const override { return hints.contains({level, hintId}); }
    bool sceneHintPaid(int level, int scene) const override { return scenes.contains({level, scene}); }
    bool skipPaid(int level, int puzzleId) const override { return skips.contains({level, puzzleId}); }
    int coins() const override { return balance; }
    int hintPrice() const override { return price; }

    bool grant = true;
    bool later = false;  // the answer waits for `pending`
    Paid pending;
    int sceneOnScreen = 0;
    int balance = 50;
    int price = 10;
    std::vector<std::string> asked;
    std::set<std::pair<int, int>> hints, scenes, skips;

private:
    void answer(const Paid& paid, std::set<std::pair<int, int>>& list, int level, int id) {
        if (later) {
            pending = [paid, &list, level, id, this](bool yes) {
                if (yes) list.insert({level, id});
                paid(yes);
            };
            return;
        }
        if (grant) list.insert({level, id});
        paid(grant);
    }
};

class FakeShell : public LevelHost {
public:
    FakeShell(Stage& stage, std::shared_ptr<const Assets> ui) : stage_(stage), ui_(std::move(ui)) {}

    Clip getClass(std::string_view className) override {
        Clip made = stage_.create(ui_, className);
        // The common UI closes its settings panel itself.
        if (className == "setting_mc") made["cbtn"].onPress(uiScope_, [made] { made.hide(); });
        return made;
    }
    std::string_view Language() const override { return language; }
    int str3() const override { return 1; }
    bool effctsound() const override { return effects; }
    bool bgsoundon() const override { return music; }
    bool glitter_on() const override { return glitter; }
    int walkNO() const override { return levelNumber; }
    int LearderValue() const override { return 0; }
    std::map<std::string, Clip, std::less<>>& levelUiCache() override { return cache; }
    Object game(int level) override {
        auto found = games.find(level);
        if (found == games.end()) found = games.emplace(level, Object()).first;
        return found->second;
    }
    void storeData1(std::optional<Object> record) override {
        if (!record) return;
        games[levelNumber] = *record;
        ++stores;
    }
    void levelplaycontxy() override {}
    void TaskcompletedFun() override {
        ++acknowledgements;
        if (level) level->funActionTaskCompleted();
    }
    void EarnPanelFun() override { ++earnPanels; }
    void setStarCount(int value) override { stars = value; }
    void setTimeValue(int value) override { timeValue = value; }
    void shared_object(int levelNumber_, int score_) override {
        completedLevel = levelNumber_;
        score = score_;
        level->stopClock();
        games[levelNumber_] = Object();
        level->releaseRecord(Object());
    }
    void Playsound(std::string_view sound) override { sounds.push_back(std::string(sound)); }
    LevelCharges& charges() override { return wallet; }

    LevelContainer* level = nullptr;
    FakeCharges wallet;
    std::string language = "english";
    bool effects = true, music = true, glitter = false;
    int levelNumber = 1;
    std::map<std::string, Clip, std::less<>> cache;
    std::map<int, Object> games;
    std::vector<std::string> sounds;
    int stores = 0, acknowledgements = 0, earnPanels = 0;
    int stars = -1, timeValue = -1, completedLevel = 0, score = 0;

private:
    Stage& stage_;
    std::shared_ptr<const Assets> ui_;
    Scope uiScope_{stage_};
};

// The packages that the build compiled for these tests.
struct TestPackages {
    std::shared_ptr<Package> level, ui;
    static const TestPackages& get();
};

class Play : public testing::Test {
protected:
    Play();
    ~Play() override;

    // A new run of the level from the shell's record, as the hand-over does it.
    void handOver();
    // Leaves the level (the record stays with the shell) and makes a new container.
    void leaveAndReturn();
    void wait(Milliseconds time) { finger.wait(time); }
    void settle() { wait(6000ms); }
    // A press and release at the centre of a clip, as a player's tap; false when something else lies there.
    bool tap(const Clip& clip);
    // A press on one clip's centre, a move to another's and a release there.
    void drag(const Clip& from, const Clip& to) { finger.drag(from.bounds().center(), to.bounds().center()); }
    Clip at(std::string_view path) const { return level->gameMc()[path]; }
    Clip hud(std::string_view path) const { return level->mcGamePlayUI()[path]; }
    Clip bar(std::string_view path = {}) const {
        Clip piece = shell.cache.at("Tamboril_puzzle_design");
        return path.empty() ? piece : piece[path];
    }
    std::string_view label() const { return level->gameMc().currentLabel(); }
    std::string view() const { return level->openView(); }
    Object record() const { return shell.games.at(1); }

    // From a new game to the first room, past the title and the instructions.
    void startNewGame();
    // Takes the key on the desk in the first room.
    void takeKey();
    void openBoxAndTakeNote();
    void lightLamps();
    void openSafe();

    Stage stage;
    Finger finger{stage};
    Speaker speaker;
    Audio audio{stage, speaker};
    FakeShell shell{stage, TestPackages::get().ui->assets()};
    std::unique_ptr<TestLevel> level;
    bool tutorial = false;                           // the level is made with its tutorial
    std::function<void(engine::LevelBook&)> adjust;  // changes the book, as another level's numbers would
};

}  // namespace tamboril::enginetest
