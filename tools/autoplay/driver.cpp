/*
 * Plays the game without a person: it runs scripted commands against a stage whose time moves only
 * when the driver advances it. run() maps a verb to an action, findShown() and aimAt() turn a clip
 * path into a point the stage would really hit, and tapAt(), slide() and pressBack() deliver the
 * input after logging it through recordInput(). Time passes through advance(), and settle()
 * repeats it until neither the stage nor a transfer is busy. An empty optional means success
 * throughout, and a text is the failure to report. The game exists only between launch() and the
 * end of game_, so verbs that touch it check for it first.
 */
#include "tools/autoplay/driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/json.h"
#include "platform/language.h"
#include "tools/common/clip_path.h"

namespace tamboril::autoplay {

namespace {

// Longest step advance() takes at once; longer times are cut into steps of this size.
constexpr Milliseconds frameTime{42};
// Counted in simulated time. The message in settle() spells the limit out as 60 seconds, so change
// both together.
constexpr Milliseconds inputPatience{60'000};
// Simulated wall-clock time starts at 2026-01-01 00:00 UTC, so that runs repeat exactly.
constexpr std::int64_t simulatedEpoch = 1'767'225'600'000;

// A value as a script writes it: JSON, or a bare word that stands for a text.
Value scriptValue(const std::string& written) {
    // JSON is tried first, so `3` gives a number and `true` a boolean, while a bare `hello` does
    // not parse and stays text. A text that would itself parse, such as 3, has to be written with
    // its JSON quotes.
    if (auto parsed = parseJson(written)) return *parsed;
    return Value(written);
}

// For failure messages: a null value, as an absent key gives, reads as "nothing".
std::string describe(const Value& value) {
    return value.isNull() ? std::string("nothing") : toJson(value);
}

// Reaches into nested objects by a dotted key: `completed.Game1`.
Value lookUp(const Object& record, std::string_view key) {
    // For `completed.Game1` the first pass fetches `completed` and shortens the key to `Game1`;
    // the second finds no dot and returns that entry. A step that meets something other than an
    // object ends with an empty Value, not an error.
    Object at = record;
    while (true) {
        auto dot = key.find('.');
        if (dot == std::string_view::npos) return at.get(key);
        // Must stay a named variable: `object` points into it until `at` has taken the nested
        // object over.
        Value inner = at.get(key.substr(0, dot));
        const Object* object = inner.as<Object>();
        if (!object) return {};
        at = *object;
        key.remove_prefix(dot + 1);
    }
}

// std::from_chars ignores the locale, so the decimal sign is a point on each machine. Text that
// does not start with a number gives 0, and whatever follows the number is ignored.
float toFloat(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Plays nothing, yet gives each started sound a channel number of its own, counted from 1, so
// callers can tell their sounds apart.
class Driver::SilentAudio final : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view, bool, float) override {
        return SoundChannel{++started_};
    }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override {}

private:
    std::uint64_t started_ = 0;
};

// Stands in for the machine, with nothing reaching the real one: time comes from the stage, chance
// from the seed, and the clipboard, links and the wish to quit are merely kept here.
class Driver::SimulatedDevice final : public Device {
public:
    SimulatedDevice(const Stage& stage, unsigned seed) : stage_(stage), random_(seed) {}

    // Follows the stage clock, not the real one: with the stage at 500 ms it returns
    // 1767225600500. A wait in a script therefore moves the date on as well.
    std::int64_t wallClock() const override { return simulatedEpoch + stage_.now().count(); }
    // Both ends are included, and low must not exceed high. The distribution is made anew for each
    // draw, so the generator is the only state carried from one draw to the next.
    int random(int low, int high) override { return std::uniform_int_distribution<int>(low, high)(random_); }
    void copyToClipboard(std::string_view text) override { clipboard_ = text; }
    void quit() override { quitAsked_ = true; }

    bool quitAsked() const { return quitAsked_; }
    void forgetQuit() { quitAsked_ = false; }

private:
    // Reports success without opening the link, so the game goes on as if the link had opened.
    bool launch(const std::string& link) override {
        opened_.push_back(link);
        return true;
    }

    // A reference, so the stage must outlive this device.
    const Stage& stage_;
    std::mt19937 random_;
    std::string clipboard_;
    std::vector<std::string> opened_;
    bool quitAsked_ = false;
};

// Members are initialised in the order the class declares them, not the order written here. The
// stage, audioDevice_, http_ and device_ must be declared before audio_ and platform_, which
// dereference or refer to them. The device and monkeyRandom_ start from the same seed but are
// separate generators, so draws by one do not shift the other.
Driver::Driver(Options options, Settings settings, ShotWriter writeShot)
    : options_(std::move(options)),
      settings_(std::move(settings)),
      writeShot_(std::move(writeShot)),
      audioDevice_(std::make_unique<SilentAudio>()),
      audio_(stage_, *audioDevice_),
      storage_(options_.storage),
      http_(makeHttp(Milliseconds(settings_.number("HTTP_STALL_MS")))),
      packages_(options_.packages, settings_.text("PACKAGE_KEY")),
      device_(std::make_unique<SimulatedDevice>(stage_, options_.seed)),
      platform_{settings_, stage_, audio_, storage_, *http_, packages_, *device_},
      monkeyRandom_(options_.seed) {
    if (!options_.language.empty()) stage_.setLanguage(options_.language);
    if (!options_.record.empty()) record_.open(options_.record);
}

// Defined here, not in the header, because SimulatedDevice is a complete type only in this source
// file.
bool Driver::quitAsked() const {
    return device_->quitAsked();
}
void Driver::forgetQuit() {
    device_->forgetQuit();
}

// The game was built on platform_, which refers to the other members, so it goes first while all
// of them still stand.
Driver::~Driver() {
    game_.reset();
}

// Cuts the time into steps of at most frameTime: 60 ms runs as 42 and 18, and 500 ms as eleven
// steps of 42 and one of 38. Zero or less does nothing. The watcher is called on both sides of the
// stage's step, so the order inside the loop matters to it.
void Driver::advance(Milliseconds time) {
    while (time > Milliseconds{0}) {
        auto step = std::min(time, frameTime);
        http_->poll();
        if (watcher_) watcher_->frameStarts();
        stage_.advance(step);
        if (watcher_) watcher_->frameEnded(stage_);
        // Counts all simulated time, that spent in settle() included, so that recordInput() can
        // write it as a wait.
        sinceInput_ += step;
        time -= step;
    }
}

// Returns at once when nothing is busy. The limit is tested before each step, so a stuck game
// fails after 1429 steps, at 60018 ms. Time spent in the short real waits for a transfer is not
// counted.
std::optional<std::string> Driver::settle() {
    Milliseconds waited{0};
    while (stage_.busy() || http_->busy()) {
        if (waited >= inputPatience) return "the game still takes no input after 60 simulated seconds";
        // A transfer on loopback needs a little real time to move on.
        if (http_->busy()) http_->poll(Milliseconds{5});
        advance(frameTime);
        waited += frameTime;
    }
    return std::nullopt;
}

// Turns the null clip of a search without a match into an empty optional, which callers test
// before they aim.
std::optional<Clip> Driver::findShown(const std::string& path) const {
    Clip found = ClipPath(path).topmost(stage_.root());
    if (!found) return std::nullopt;
    return found;
}

// Finds a point where a press would land on the clip, not on something lying over it. The search
// is confined to the part on the stage, and an empty result means covered or off the stage, which
// callers report as such.
std::optional<Point> Driver::aimAt(const Clip& clip) const {
    Rect area = clip.bounds().intersected(stageRect);
    if (area.empty()) return std::nullopt;
    auto reaches = [&](Point at) { return clip.contains(stage_.targetAt(at)); };
    // The centre is tried first because it settles the common case with one probe; a fully covered
    // clip costs 4369 probes, this one and 16, 256 and 4096 from the grids.
    if (reaches(area.center())) return area.center();
    // Ever finer grids, so that a small uncovered corner is found too.
    for (int cells : {4, 16, 64}) {
        for (int row = 0; row < cells; ++row) {
            for (int column = 0; column < cells; ++column) {
                // Takes the middle of each cell, so no probe falls on the edge of the area: with x
                // 100, width 80 and 4 cells the columns lie at 110, 130, 150 and 170.
                Point at{area.x + area.width * (static_cast<float>(column) + 0.5f) / static_cast<float>(cells),
                         area.y + area.height * (static_cast<float>(row) + 0.5f) / static_cast<float>(cells)};
                if (reaches(at)) return at;
            }
        }
    }
    return std::nullopt;
}

// Call it before the input is delivered, so that the wait covers the time since the previous
// input. If 120 ms have passed, a back key is written as `wait 120` and then `back`. Does nothing
// without a record file.
void Driver::recordInput(const std::string& line) {
    if (!record_.is_open()) return;
    if (sinceInput_ > Milliseconds{0}) record_ << "wait " << sinceInput_.count() << "\n";
    // std::endl flushes each line, so the record holds the last input even if that input crashes
    // the program.
    record_ << line << std::endl;
    sinceInput_ = Milliseconds{0};
}

namespace {
// Rounds to whole pixels, halves away from zero: a point at 12.5, 7.6 is written as `13 8`.
std::string pixels(Point at) {
    return std::to_string(std::lround(at.x)) + " " + std::to_string(std::lround(at.y));
}
}  // namespace

void Driver::pressBack() {
    recordInput("back");
    game_->backKey();
}

// Presses whatever lies at the point, with no check of its own. The pointer moves there before the
// press, and the button stays down for two steps of simulated time, so the game runs frames with
// it held. The result is always success; it is an optional so that callers can chain it like the
// others.
std::optional<std::string> Driver::tapAt(Point at) {
    recordInput("tap-at " + pixels(at));
    stage_.movePointer(at);
    stage_.press(at);
    advance(Milliseconds{60});
    stage_.release(at);
    if (watcher_) watcher_->released();
    return std::nullopt;
}

// Drags in a straight line over 12 steps of 42 ms, 504 ms in all, so the game sees the pointer on
// the way and not just at its ends. From x 100 to x 340 the third step, at t = 0.25, stands at
// 160.
std::optional<std::string> Driver::slide(Point from, Point to) {
    constexpr int steps = 12;
    recordInput("slide-at " + pixels(from) + " " + pixels(to));
    stage_.movePointer(from);
    stage_.press(from);
    for (int step = 1; step <= steps; ++step) {
        float t = static_cast<float>(step) / steps;
        stage_.movePointer({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        advance(frameTime);
    }
    stage_.release(to);
    if (watcher_) watcher_->released();
    return std::nullopt;
}

// Starts the game and, unless told not to wait, clears the panels that may stand before a usable
// title. They are dealt with in the order they can appear, settling after each tap so that the
// next search sees the new screen.
std::optional<std::string> Driver::launch(bool wait) {
    if (game_) return "the game is running already";
    game_ = std::make_unique<Game>(platform_);
    // `launch &` leaves the start-up to the lines that follow, which may look at each screen of it.
    if (!wait) return std::nullopt;
    if (auto failure = settle()) return failure;
    // A first start shows the language panel before the title: choose the language of --language, if
    // one was given, and go on.
    if (game_->screen() == "LangBg") {
        // The index counts from 0 and the buttons from 1, so index 2 presses `l3`. Without a known
        // language the panel's own choice is left and only the continue button is pressed.
        if (auto index = languageIndex(options_.language)) {
            std::string name = "l" + std::to_string(*index + 1);
            auto choice = findShown(name);
            if (!choice) return "the language panel shows no button " + name;
            auto at = aimAt(*choice);
            if (!at) return "the language panel's button " + name + " is covered or off the stage";
            if (auto failure = tapAt(*at)) return failure;
            if (auto failure = settle()) return failure;
        }
        auto button = findShown("Titlecontinue");
        if (!button) return "the language panel shows no continue button";
        auto at = aimAt(*button);
        if (!at) return "the language panel's continue button is covered or off the stage";
        if (auto failure = tapAt(*at)) return failure;
        if (auto failure = settle()) return failure;
    }
    // An update announced on an earlier run and installed since is rewarded over the title: claim it.
    if (auto claim = findShown("rewardPanel.claim")) {
        auto at = aimAt(*claim);
        if (!at) return "the update reward's claim button is covered or off the stage";
        if (auto failure = tapAt(*at)) return failure;
        if (auto failure = settle()) return failure;
    }
    return claimDailyReward();
}

std::optional<std::string> Driver::claimDailyReward() {
    // The daily reward opens over the title once a day and closes only after a coin claim: take the
    // free coins, then close it, as a player would. The server time answers a moment after the title.
    // A second after the claim the invite or another game of the maker may follow over the panel; its
    // close shuts the panel too.
    advance(Milliseconds{500});
    // No free coins on show means no daily reward is open, which is a success.
    if (!findShown("dailyreward.w1")) return std::nullopt;
    // The order matters: the claim comes first, then the popups that may lie over the panel, then
    // the panel's own close button. A control that is not shown is skipped.
    for (const char* path :
         {"dailyreward.w1", "daily_invit_popup.btnClose", "newgame_popup.btnClose", "dailyreward.btnclose"}) {
        auto control = findShown(path);
        if (!control) continue;
        auto at = aimAt(*control);
        if (!at) return std::string("the daily reward's ") + path + " is covered or off the stage";
        if (auto failure = tapAt(*at)) return failure;
        if (auto failure = settle()) return failure;
        // Gives a popup that follows about a second after the claim time to appear before the next
        // path is looked for.
        advance(Milliseconds{2500});
    }
    return std::nullopt;
}

std::optional<std::string> Driver::given(const std::string& file, const std::string& object, const std::string& key,
                                         const std::string& json) {
    // Stored values are prepared ahead of the start, so a running game is refused.
    if (game_) return "a given value must come before 'launch'";
    auto read = storage_.readObject(file);
    Object record = read.state == Storage::ObjectFile::State::Read ? read.object : Object();
    Object target = record;
    if (!object.empty()) {
        Value inner = record.get(object);
        target = inner.as<Object>() ? *inner.as<Object>() : Object();
        record.set(object, target);
    }
    target.set(key, scriptValue(json));
    if (!storage_.writeObject(file, record)) return "could not write " + file;
    return std::nullopt;
}

// Carries out one command and returns its failure, if any. It indexes the arguments and hands them
// to std::stoi as they are, so their count and numeric form must be settled before the call;
// std::stoi throws on text that is not a number.
std::optional<std::string> Driver::run(const Command& command) {
    const auto& verb = command.verb;
    const auto& a = command.arguments;
    std::optional<std::string> failure;
    // Set by verbs that leave the settling to the end of this function. launch, tap and open
    // settle by themselves.
    bool acted = false;

    auto needGame = [&]() -> std::optional<std::string> {
        if (!game_) return "'" + verb + "' needs 'launch' first";
        return std::nullopt;
    };
    // Writes `at` only on success, so callers must look at the result before they use the point.
    auto clipAt = [&](const std::string& path, Point& at) -> std::optional<std::string> {
        auto clip = findShown(path);
        if (!clip) return "no shown clip matches '" + path + "'";
        auto aim = aimAt(*clip);
        if (!aim) return "'" + path + "' is covered or off the stage";
        at = *aim;
        return std::nullopt;
    };

    if (verb == "given-shell") {
        failure = given("tamborilwood.conf", "", a[0], a[1]);
    } else if (verb == "given") {
        int level = std::stoi(a[0]);
        if (level < 1 || level > 50) return "levels are numbered 1 to 50";
        // Levels are stored in files of ten. For level 27, 26 / 10 * 10 + 1 gives 21, hence
        // File21to30.conf; level 30 gives 21 too, because 1 is taken off before the division.
        int first = (level - 1) / 10 * 10 + 1;
        std::string file = "File" + std::to_string(first) + "to" + std::to_string(first + 9) + ".conf";
        failure = given(file, "Game" + std::to_string(level), a[1], a[2]);
    } else if (verb == "launch") {
        failure = launch(!command.noWait);
    } else if (verb == "tap") {
        if ((failure = needGame())) return failure;
        // The count follows a one-character prefix, which substr(1) drops: `x3` means three taps.
        int times = a.size() == 2 ? std::stoi(a[1].substr(1)) : 1;
        for (int i = 0; i < times && !failure; ++i) {
            Point at;
            if ((failure = clipAt(a[0], at))) break;
            failure = tapAt(at);
            // Between repeated taps the game is always allowed to settle, and the clip is found
            // and aimed at again; noWait spares only the wait after the last tap.
            if (!failure && (i + 1 < times || !command.noWait)) failure = settle();
        }
    } else if (verb == "slide") {
        if ((failure = needGame())) return failure;
        Point from, to;
        // Both ends are found and aimed at before the pointer moves, and the second is looked up
        // only if the first succeeded.
        if (!(failure = clipAt(a[0], from)) && !(failure = clipAt(a[1], to))) failure = slide(from, to);
        acted = true;
    } else if (verb == "tap-at") {
        if ((failure = needGame())) return failure;
        failure = tapAt({toFloat(a[0]), toFloat(a[1])});
        acted = true;
    } else if (verb == "slide-at") {
        if ((failure = needGame())) return failure;
        failure = slide({toFloat(a[0]), toFloat(a[1])}, {toFloat(a[2]), toFloat(a[3])});
        acted = true;
    } else if (verb == "back") {
        if ((failure = needGame())) return failure;
        pressBack();
        acted = true;
    } else if (verb == "wait") {
        advance(Milliseconds(std::stoi(a[0])));
    } else if (verb == "background" || verb == "foreground") {
        if ((failure = needGame())) return failure;
        verb == "background" ? game_->deactivate() : game_->activate();
        acted = true;
    } else if (verb == "shot") {
        std::string path = (options_.shots.empty() ? std::string(".") : options_.shots) + "/" + a[0] + ".png";
        if (!writeShot_ || !writeShot_(stage_, path)) failure = "could not write " + path;
    } else if (verb == "expect" || verb == "expect-shell") {
        if ((failure = needGame())) return failure;
        Object record = verb == "expect" ? game_->levelRecord() : game_->shellRecord();
        if (verb == "expect" && game_->openLevel() == 0) return "no level is open";
        Value found = lookUp(record, a[0]);
        // In a level's record an absent value counts as 0, so `expect` with 0 holds for a key
        // never written. For expect-shell it stays null and is reported as "nothing".
        if (verb == "expect" && found.isNull()) found = Value(0);
        Value wanted = scriptValue(a[1]);
        if (!(found == wanted)) failure = a[0] + " is " + describe(found) + ", not " + describe(wanted);
    } else if (verb == "expect-label") {
        auto clip = findShown(a[0]);
        if (!clip) return "no shown clip matches '" + a[0] + "'";
        if (clip->currentLabel() != a[1]) {
            failure = a[0] + " stands at '" + std::string(clip->currentLabel()) + "' (frame " +
                      std::to_string(clip->currentFrame()) + "), not '" + a[1] + "'";
        }
    } else if (verb == "expect-shown" || verb == "expect-hidden") {
        bool shown = findShown(a[0]).has_value();
        // The message tells what was found: a failed expect-hidden says that the clip is shown.
        if (shown != (verb == "expect-shown")) failure = "'" + a[0] + (shown ? "' is shown" : "' is not shown");
    } else if (verb == "open") {
        if ((failure = needGame())) return failure;
        failure = openLevel(std::stoi(a[0]), a.size() == 2);
    } else if (verb == "item" || verb == "drag") {
        if ((failure = needGame())) return failure;
        int frame = std::stoi(a[0]);
        auto slot = carried(frame);
        if (!slot) return "item " + a[0] + " is not carried";
        auto from = aimAt(*slot);
        if (!from) return "item " + a[0] + " is covered or off the stage";
        if (verb == "item") {
            failure = tapAt(*from);
        } else {
            Point to;
            if (!(failure = clipAt(a[1], to))) failure = slide(*from, to);
        }
        acted = true;
    } else if (verb == "expect-items") {
        if ((failure = needGame())) return failure;
        std::vector<int> wanted, found = items();
        for (const auto& frame : a) wanted.push_back(std::stoi(frame));
        // Sorting both lists makes the order of the slots irrelevant, while duplicates still
        // count: 3 3 5 does not match 3 5.
        std::sort(wanted.begin(), wanted.end());
        std::sort(found.begin(), found.end());
        if (wanted != found) {
            std::string list;
            for (int f : found) list += (list.empty() ? "" : " ") + std::to_string(f);
            failure = "the items carried are [" + list + "]";
        }
    } else if (verb == "restart" || verb == "kill") {
        if ((failure = needGame())) return failure;
        failure = restart(verb == "restart");
    } else if (verb == "monkey") {
        if ((failure = needGame())) return failure;
        failure = monkey(std::stoi(a[0]));
    } else if (verb == "finish") {
        if ((failure = needGame())) return failure;
        failure = finish();
    } else {
        failure = "'" + verb + "' is not built in this driver";
    }

    // With noWait the next command meets the game still in motion.
    if (!failure && acted && !command.noWait) failure = settle();
    if (!failure) {
        // Looked at only when the command itself went well, so that its own failure is reported
        // first. An otherwise successful command fails here if the stage lists missing artwork.
        auto missing = stage_.takeMissing();
        if (!missing.empty()) {
            std::string list;
            for (const auto& what : missing) list += (list.empty() ? "" : ", ") + what;
            failure = "the artwork lacks " + list;
        }
    }
    return failure;
}

// The strip's slots: shown, holding an item frame other than the empty one.
std::vector<int> Driver::items() const {
    // Stays empty when the strip is not shown, so an expect-items without arguments passes then as
    // well.
    std::vector<int> frames;
    auto strip = findShown("mcContent.mcContainer");
    if (!strip) return frames;
    for (int k = 1; k <= 34; ++k) {
        Clip slot = strip->numbered("i", k);
        if (slot && slot.visible() && slot.currentFrame() != game_->emptyItemFrame())
            frames.push_back(slot.currentFrame());
    }
    return frames;
}

std::optional<Clip> Driver::carried(int frame) const {
    auto strip = findShown("mcContent.mcContainer");
    if (!strip) return std::nullopt;
    // Runs over the same 34 slots as items(), so change both together. If several slots hold the
    // item, the one with the lowest number is returned.
    for (int k = 1; k <= 34; ++k) {
        Clip slot = strip->numbered("i", k);
        if (slot && slot.visible() && slot.currentFrame() == frame) return slot;
    }
    return std::nullopt;
}

// One full press: find, aim, tap, then settle, so that the caller's next search sees the outcome.
std::optional<std::string> Driver::pressPath(const std::string& path) {
    auto clip = findShown(path);
    if (!clip) return "no shown clip matches '" + path + "'";
    auto at = aimAt(*clip);
    if (!at) return "'" + path + "' is covered or off the stage";
    if (auto failure = tapAt(*at)) return failure;
    return settle();
}

// From the title, through the level selection, to play in level N: the level's title, its instructions
// and, for level 1, the tutorial's question, answered as asked.
std::optional<std::string> Driver::openLevel(int level, bool tutorial) {
    auto press = [this](const std::string& path) { return pressPath(path); };
    // A level that is already up (entered from the congratulation of the one before) only has its
    // title to go through.
    if (game_->openLevel() != level || !findShown("gameMc")) {
        // The title is left only if it is the current screen; otherwise the level's button must be
        // on show already, or the press fails.
        if (game_->screen() == "Title") {
            if (auto failure = press("start_mc")) return failure;
        }
        if (auto failure = press("L" + std::to_string(level))) return failure;
    }
    return playThroughTitle(level, tutorial);
}

// Looks at the scene afresh in each of at most 12 passes and makes one move for what it finds, so
// it can begin at any stage of the way. A missing scene or an unlisted label costs a pass and 500
// ms, and running out of passes is a failure.
std::optional<std::string> Driver::playThroughTitle(int level, bool tutorial) {
    auto press = [this](const std::string& path) { return pressPath(path); };
    for (int step = 0; step < 12; ++step) {
        auto scene = findShown("gameMc");
        if (!scene) {
            advance(Milliseconds{500});
            continue;
        }
        std::string label(scene->currentLabel());
        // Tested before the labels, since a scene that is still unseen may already stand at one
        // that counts as play.
        if (scene->alpha() == 0) {
            // After an advert the level waits, unseen, for a press anywhere.
            if (auto failure = tapAt(stageRect.center())) return failure;
            if (auto failure = settle()) return failure;
            continue;
        }
        // Comes before the test for play, which would otherwise return with the question still
        // open.
        if (auto question = findShown("tutorial.nobtn")) {
            if (auto failure = press(tutorial ? "tutorial.yesbtn" : "tutorial.nobtn")) return failure;
            continue;
        }
        // A game left in its very last step comes back at its congratulation, which is play too.
        if (label.starts_with("main") || label.starts_with("zoom") || label == "cong") return std::nullopt;
        // At `start` a btnContinue on show is preferred to playbt.
        if (findShown("btnContinue") && label == "start") {
            if (auto failure = press("btnContinue")) return failure;
        } else if (label == "start") {
            if (auto failure = press("playbt")) return failure;
        } else if (label == "inst") {
            if (auto failure = press("nxtbtn")) return failure;
        } else {
            advance(Milliseconds{500});
        }
    }
    return "level " + std::to_string(level) + " did not reach play";
}

void Driver::shotOfFailure(const Command& command) {
    if (!writeShot_) return;
    std::string name = command.file;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '.'; }, '_');
    std::string folder = options_.shots.empty() ? std::string(".") : options_.shots;
    writeShot_(stage_, folder + "/failed-" + name + "-" + std::to_string(command.line) + ".png");
}

}  // namespace tamboril::autoplay
