#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/game.h"
#include "tools/autoplay/script.h"

namespace tamboril::autoplay {

struct Options {
    std::string storage;  // the game's storage directory
    std::string shots;    // where `shot` and failures write their pictures
    std::string language;
    unsigned seed = 1;
    std::string packages;  // the built-in packages
    std::string record;    // where each press, slide and back key is written as a line with its time
};

// Writes the stage's picture to a PNG file; false when it could not.
using ShotWriter = std::function<bool(Stage& stage, const std::string& path)>;

// Sees each simulated frame of the game, as the benchmark does when it paints them in a real window.
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    // Before the stage is moved on by one frame.
    virtual void frameStarts() {}
    // After it was moved on.
    virtual void frameEnded(Stage& stage) = 0;
    // A finger was lifted: the end of a tap or a drag.
    virtual void released() {}
};

// The game on a simulated clock, with no window and no sound, touched only as a finger would.
class Driver {
public:
    Driver(Options options, Settings settings, ShotWriter writeShot);
    ~Driver();

    // Runs one command; what went wrong, or nothing when the line held.
    std::optional<std::string> run(const Command& command);
    // A picture of the screen as it is, for a failure.
    void shotOfFailure(const Command& command);
    // Shows every frame from now on to `watcher` (none: to nobody); it must outlive its watch.
    void watchFrames(FrameWatcher* watcher) { watcher_ = watcher; }
    // Where the level stands, for messages: its scene label and the open panel's.
    std::string whereInLevel() const;
    // The shell's screen ("Title", ...), or nothing before the game starts.
    std::string screen() const { return game_ ? std::string(game_->screen()) : std::string(); }

private:
    class SilentAudio;
    class SimulatedDevice;

    // Lets time run until nothing one-off is moving and input is taken again.
    std::optional<std::string> settle();
    void advance(Milliseconds time);

    std::optional<Clip> findShown(const std::string& path) const;
    std::optional<std::string> claimDailyReward();
    // A point of the stage where a press reaches the clip or one of its children.
    std::optional<Point> aimAt(const Clip& clip) const;
    std::optional<std::string> tapAt(Point at);
    // A tap on the topmost shown clip of the path, then time to settle.
    std::optional<std::string> pressPath(const std::string& path);
    std::optional<std::string> slide(Point from, Point to);
    void pressBack();
    // Writes an input of the finger or the back key to the record, after the time that ran since the last.
    void recordInput(const std::string& line);

    // Whether the game asked the device to quit, which a restart forgets.
    bool quitAsked() const;
    void forgetQuit();
    std::optional<std::string> launch(bool wait);
    std::optional<std::string> openLevel(int level, bool tutorial);
    // From the level's title (or the press it waits for after an advert) into play.
    std::optional<std::string> playThroughTitle(int level, bool tutorial);
    // Quits and starts the app again, into the level that was open; `save` gives the app its chance to
    // write what it holds first, as going to the background does.
    std::optional<std::string> restart(bool save);
    // After a monkey's press: a level that was left, or an app that quit, is opened again.
    std::optional<std::string> backIntoLevel(int level);
    std::optional<std::string> monkey(int actions);
    std::optional<std::string> finish();
    // One round of `finish`: a hint asked for and what it marks done; sets `ended` at the end of the level.
    std::optional<std::string> followHint(bool& ended);
    std::optional<std::string> enterAnswer();
    // Something covers the hint button: a panel of the app, closed by the back key, or a screen of the
    // level between its steps (a story page), gone through by its button that leads on.
    std::optional<std::string> uncoverHintButton(const Clip& hintButton);
    // The shown clips below `top` that a press reaches and that `wanted` picks, not looking inside them.
    std::vector<Clip> buttonsIn(const Clip& top, const std::function<bool(const Clip&)>& wanted) const;
    // Where to press the item that a lit cell of the strip marks.
    std::optional<Point> itemUnder(const Clip& cell) const;
    std::optional<std::string> pressClip(const Clip& clip, const std::string& what);
    bool levelEnded() const;
    std::vector<int> items() const;
    std::optional<Clip> carried(int frame) const;
    std::optional<std::string> given(const std::string& file, const std::string& object, const std::string& key,
                                     const std::string& json);

    Options options_;
    Settings settings_;
    ShotWriter writeShot_;
    Stage stage_;
    std::unique_ptr<SilentAudio> audioDevice_;
    Audio audio_;
    Storage storage_;
    std::unique_ptr<Http> http_;
    PackageLoader packages_;
    std::unique_ptr<SimulatedDevice> device_;
    Platform platform_;
    std::unique_ptr<Game> game_;
    std::mt19937 monkeyRandom_;
    std::ofstream record_;
    Milliseconds sinceInput_{0};
    FrameWatcher* watcher_ = nullptr;
};

}  // namespace tamboril::autoplay
