// build/bench: how fast the game is, each figure beside a floor measured in the same run (docs/bench.md).
//
// The floor is bench-floor, a bare SDL program with the game's renderer. The game's figures come from the
// real program (its start) and from every level's walkthrough played on the game's simulated clock while
// each of its frames is painted in a real window.
#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/desktop/heap.h"
#include "platform/desktop/window.h"
#include "tools/autoplay/driver.h"
#include "tools/autoplay/shot.h"
#include "tools/bench/child.h"

namespace fs = std::filesystem;
using namespace tamboril;
using namespace tamboril::autoplay;
using namespace tamboril::bench;
using Clock = std::chrono::steady_clock;

namespace {

// The game's frame: its animations run at 24 frames a second.
constexpr double frameMs = 42.0;
// With an odd number of runs the median is a time that was really measured, the third of five.
constexpr int startRuns = 5;
constexpr int floorFrames = 480;
// A painted scene needs this many frames before its 99th percentile means anything.
constexpr std::size_t sceneFramesNeeded = 100;
// A tap that changes nothing within this much time changed nothing (a press on a bare wall).
constexpr double tapPatienceMs = 1000.0;
// How long processor use is summed over, standing still and in the background.
constexpr auto idleSpan = std::chrono::seconds(10);
// Time for a room's entry, or the move to the background, to come to rest before the span begins.
constexpr auto settling = std::chrono::seconds(3);
// The most seconds a room is given to come to rest after its entry.
constexpr int restPatience = 20;
// The built-in levels' package files.
constexpr int builtInLevels = 5;

double millisecondsSince(Clock::time_point begun) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
}

// Takes the nearest rank, without interpolating. The vector comes by value, so sorting leaves the
// caller's order alone. For 100 values and a share of 0.99 the index is llround(0.99 * 99) = 98,
// the second largest; a share of 1.0 gives the largest. An empty list gives 0.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(std::llround(share * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// The link names the running binary whatever the working directory is. If it can't be read, the
// plain name "bench" makes beside() give paths relative to the working directory.
std::string self() {
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("bench") : path.string();
}

std::string beside(const std::string& name) {
    return (fs::path(self()).parent_path() / name).string();
}

std::string freshFolder(const std::string& what) {
    // mkdtemp writes the folder's real name over the six X's in place, which is why the pattern is
    // a string that can be changed and is itself the result. Failure gives an empty string.
    // Removing the folder is the caller's task.
    std::string pattern = (fs::temp_directory_path() / ("bench-" + what + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The share of one core the process uses over the span, in per cent.
double processorUse(pid_t pid) {
    // Blocks for the whole of idleSpan. The growth of the processor time is divided by the time
    // that really passed, as a sleep may last longer than asked: 0.2 s used over 10.0 s is 2 per
    // cent.
    const double before = processorSeconds(pid);
    const auto begun = Clock::now();
    std::this_thread::sleep_for(idleSpan);
    const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    return (processorSeconds(pid) - before) / seconds * 100.0;
}

// Milliseconds from starting the program to its first line of output, which it writes once its first
// picture is presented; the median of a few starts.
std::optional<double> startToFirstPicture(const std::vector<std::string>& arguments, bool freshStorage) {
    std::vector<double> times;
    for (int run = 0; run < startRuns; ++run) {
        std::vector<std::string> environment;
        std::string storage;
        // Each run gets a folder of its own, so a start doesn't find what the one before it
        // stored.
        if (freshStorage) {
            storage = freshFolder("storage");
            environment.push_back("TAMBORIL_STORAGE=" + storage);
        }
        // The clock starts after the storage folder is made and before the spawn, so creating the
        // process counts as part of the start.
        auto begun = Clock::now();
        auto child = spawn(arguments, environment);
        if (!child) return std::nullopt;
        char first = 0;
        // This blocks until one byte arrives. If the child ends without writing, read returns 0
        // and the run counts as failed. The time is taken before finishChild, so the child's
        // shutdown is not in it.
        bool shown = read(child->output, &first, 1) == 1;
        double time = millisecondsSince(begun);
        int status = 0;
        long peak = 0;
        finishChild(*child, status, peak);
        if (!storage.empty()) fs::remove_all(storage);
        // One failed run gives up the whole figure, instead of a median over fewer starts. The
        // child has been finished and its folder removed by this point.
        if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        times.push_back(time);
    }
    return median(times);
}

struct FloorFigures {
    std::string renderer;
    double frameP99 = 0;
    long peakKb = 0;
};

std::optional<FloorFigures> measureFloor() {
    // The floor answers in lines that begin with a keyword: "renderer", "frame-us" with a list of
    // costs, and "peak-kb". Lines with another first word are passed over.
    auto child = spawn({beside("bench-floor"), "--frames", std::to_string(floorFrames)}, {});
    if (!child) return std::nullopt;
    int status = 0;
    FloorFigures figures;
    // finishChild also fills peakKb; a "peak-kb" line in the output, read below, replaces that
    // value.
    std::istringstream lines(finishChild(*child, status, figures.peakKb));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::vector<double> costs;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "renderer") {
            words >> figures.renderer;
        } else if (word == "frame-us") {
            // Costs come in microseconds and are kept in milliseconds, the unit of the game's own
            // frame costs: 2500 becomes 2.5.
            for (double us; words >> us;) costs.push_back(us / 1000.0);
        } else if (word == "peak-kb") {
            words >> figures.peakKb;
        }
    }
    // The first frames make the renderer's own resources: a steady frame is what is compared.
    if (costs.size() > 20) costs.erase(costs.begin(), costs.begin() + 20);
    // Should 480 costs have come in, 460 are left after the cut, and the rank is llround(0.99 *
    // 459) = 454, so the five slowest frames lie above the figure.
    figures.frameP99 = percentile(costs, 0.99);
    return figures;
}

// The floor standing still: one picture, then waiting for input.
std::optional<double> floorStill() {
    auto child = spawn({beside("bench-floor"), "--still"}, {});
    if (!child) return std::nullopt;
    // The first line of output is the sign that the picture stands. Without it the measuring is
    // skipped, yet the child is still stopped and finished below.
    const bool shown = readLine(*child).has_value();
    if (shown) std::this_thread::sleep_for(settling);
    const double use = shown ? processorUse(child->pid) : 0;
    // The floor has to answer SIGTERM by exiting with status 0: a child that the signal itself
    // ends fails the WIFEXITED test, and the figure is dropped.
    kill(child->pid, SIGTERM);
    int status = 0;
    long peak = 0;
    finishChild(*child, status, peak);
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return use;
}

struct StillFigures {
    double still = 0;
    double background = 0;
    // Pictures presented during the span of the processor measurement, which tell whether the use
    // comes from drawing.
    long stillPictures = 0;
    long backgroundPictures = 0;
};

// One question and one answer over the child's pipes. The "shown" line must have been read before
// the first call, or it would be taken for the number. No answer counts as 0.
long picturesSoFar(const Child& child) {
    tell(child, "pictures");
    auto line = readLine(child);
    return line ? std::atol(line->c_str()) : 0;
}

// The real program entered level 1 as a player would, by the presses the test driver made on its way
// there, given to the window at their pace; then its processor use standing still in the level's first
// room, and after it lost the focus.
std::optional<StillFigures> gameStill(std::string& error) {
    // Works in two steps: a Driver plays the way into the level on its own clock and records its
    // presses, then a real child process gets those presses at real speed. Both keep their storage
    // under one work folder, but in separate parts, so the game starts without the driver's
    // progress.
    const std::string work = freshFolder("still");
    const std::string inputs = (fs::path(work) / "inputs").string();
    {
        // The block ends the driver's life before the record it wrote is opened for reading
        // further down.
        Options options;
        options.storage = (fs::path(work) / "driver").string();
        options.packages = beside("packages");
        options.record = inputs;
        Settings settings;
        if (auto failure = settings.readEnvironment()) {
            error = *failure;
            return std::nullopt;
        }
        Driver driver(options, settings, [](Stage&, const std::string&) { return true; });
        for (const char* line : {"launch", "open 1"}) {
            // Both lines are fixed and fit the verbs table, so parsed.command holds a value and is
            // used without a test.
            auto parsed = parseLine(line, "still room", 1);
            if (auto failure = driver.run(*parsed.command)) {
                error = std::string("'") + line + "' in the test driver: " + *failure;
                return std::nullopt;
            }
        }
    }
    auto child = spawn({self(), "--still-room"}, {"TAMBORIL_STORAGE=" + (fs::path(work) / "game").string()}, true);
    if (!child) {
        error = "the game did not start";
        return std::nullopt;
    }
    std::optional<StillFigures> figures;
    // Waits for the "shown" line that the child writes with its first picture. If the output ends
    // before that, figures stays empty and the check at the end reports the failure.
    if (readLine(*child)) {
        // A real start's logo and packages take longer than the driver's clock says.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        tell(*child, "focus-gained");
        std::ifstream record(inputs);
        for (std::string line; std::getline(record, line);) {
            if (line.rfind("wait ", 0) == 0) {
                const double ms = std::atof(line.c_str() + 5);
                // The pauses are kept on this side and stretched, because the real program may lag
                // behind the simulated clock: a recorded 1000 ms becomes 1250 ms. The other lines
                // go to the child as they are.
                std::this_thread::sleep_for(std::chrono::milliseconds(std::llround(ms * 1.15 + 100)));
            } else {
                tell(*child, line);
            }
        }
        // At rest: no more than one new picture a second (a level's clock), or as near as it comes.
        for (int second = 0; second < restPatience; ++second) {
            // Counts over one second at a time, up to restPatience times. If the room never comes
            // to rest, the measuring goes ahead after the last look.
            const long before = picturesSoFar(*child);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (picturesSoFar(*child) - before <= 1) break;
        }
        // From here on figures holds a value, which is also the mark that the child got as far as
        // its first picture.
        figures.emplace();
        long pictures = picturesSoFar(*child);
        figures->still = processorUse(child->pid);
        figures->stillPictures = picturesSoFar(*child) - pictures;
        tell(*child, "focus-lost");
        std::this_thread::sleep_for(settling);
        // The count is taken anew after settling, so pictures drawn while the game goes to the
        // background are not held against it.
        pictures = picturesSoFar(*child);
        figures->background = processorUse(child->pid);
        figures->backgroundPictures = picturesSoFar(*child) - pictures;
    }
    tell(*child, "quit");
    // Either "quit" or the end of the input ends the child's command loop. The child joins that
    // loop's thread before it exits, so its input has to end before finishChild waits for it.
    close(child->input);
    int status = 0;
    long peak = 0;
    finishChild(*child, status, peak);
    fs::remove_all(work);
    // A bad exit discards figures that were already measured.
    if (!figures || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the game did not run to its end in a still room";
        return std::nullopt;
    }
    return figures;
}

// The real program, given its input as lines on its standard input: "tap-at X Y", "slide-at X Y X Y" and
// "back" as the window would have them from the pointer and the keys, "focus-lost" and "focus-gained",
// "pictures" (the number of pictures presented so far is written back) and "quit".
int stillRoom(char* program) {
    // Atomic because the picture callback counts on the thread of runGame while the command thread
    // reads the number.
    std::atomic<long> pictures{0};
    // SDL_PushEvent copies the event and may be called from another thread than the one that
    // handles events, which the command thread relies on.
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    auto windowAt = [](int x, int y) {
        // The stage's pixels, on a window that may have another size.
        int width = 1280;
        int height = 720;
        // The window is made inside runGame and no pointer to it reaches this function, so it is
        // looked up by number; SDL counts windows from 1. Until one is found, the stage's own size
        // stands in and coordinates pass unchanged.
        for (Uint32 id = 1; id < 16; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                SDL_GetWindowSize(window, &width, &height);
                break;
            }
        }
        // Multiplying before dividing keeps the whole-number arithmetic from losing the fraction:
        // on a window 1920 wide, x = 640 gives 640 * 1920 / 1280 = 960.
        return std::pair<int, int>{x * width / 1280, y * height / 720};
    };
    auto pointer = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        auto [wx, wy] = windowAt(x, y);
        if (type == SDL_MOUSEMOTION) {
            // The values go by position: after the time come the window and the device, both 0,
            // then the held button, the place, and a relative movement of 0.
            event.motion = {type, SDL_GetTicks(), 0, 0, SDL_BUTTON_LMASK, wx, wy, 0, 0};
        } else {
            event.button.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = wx;
            event.button.y = wy;
        }
        push(event);
    };
    auto frame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(42)); };
    // Reading blocks and the gestures sleep, while runGame needs the main thread for itself, so
    // the commands have a thread of their own. They are carried out one after another: a
    // "pictures" sent during a slide is answered after it.
    std::thread commands([&] {
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream words(line);
            std::string verb;
            words >> verb;
            if (verb == "tap-at") {
                int x = 0;
                int y = 0;
                words >> x >> y;
                pointer(SDL_MOUSEMOTION, x, y);
                pointer(SDL_MOUSEBUTTONDOWN, x, y);
                // The press is held longer than a 42 ms frame, so it and the release don't fall
                // within the same frame.
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                pointer(SDL_MOUSEBUTTONUP, x, y);
            } else if (verb == "slide-at") {
                int x0 = 0;
                int y0 = 0;
                int x1 = 0;
                int y1 = 0;
                words >> x0 >> y0 >> x1 >> y1;
                pointer(SDL_MOUSEMOTION, x0, y0);
                pointer(SDL_MOUSEBUTTONDOWN, x0, y0);
                // Twelve steps of 42 ms make a slide of about half a second with one movement per
                // frame. From x0 = 100 to x1 = 220 the first step is at 110, and the twelfth lands
                // exactly on 220.
                for (int step = 1; step <= 12; ++step) {
                    frame();
                    pointer(SDL_MOUSEMOTION, x0 + (x1 - x0) * step / 12, y0 + (y1 - y0) * step / 12);
                }
                pointer(SDL_MOUSEBUTTONUP, x1, y1);
            } else if (verb == "back") {
                SDL_Event event{};
                // SDL_Event is a union whose members begin with the type, so setting key.type sets
                // the event's type as well.
                event.key.type = SDL_KEYDOWN;
                event.key.keysym.sym = SDLK_ESCAPE;
                push(event);
            } else if (verb == "focus-lost" || verb == "focus-gained") {
                SDL_Event event{};
                event.window.type = SDL_WINDOWEVENT;
                event.window.event = verb == "focus-lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
                push(event);
            } else if (verb == "pictures") {
                std::printf("%ld\n", pictures.load());
                // Output to a pipe is held back in a buffer; without the flush the parent would
                // wait for an answer still lying here.
                std::fflush(stdout);
            } else if (verb == "quit") {
                break;
            }
        }
        // Reached by "quit" and by the end of the input alike, so the game also closes when the
        // parent goes away.
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    });
    char* bare[] = {program, nullptr};
    // The callback runs for each presented picture. The first writes the "shown" line the parent
    // waits for, and returning true lets the game go on.
    const int status = runGame(1, bare, {[&] {
                                   if (pictures++ == 0) {
                                       std::printf("shown\n");
                                       std::fflush(stdout);
                                   }
                                   return true;
                               }});
    // The thread refers to locals of this function, so it must have ended before the return. If
    // the game stops by itself, this waits until the input brings "quit" or closes.
    commands.join();
    return status;
}

// The second number in statm is the resident size in pages. With pages of 4096 bytes, 2560 pages
// give 2560 * 4 = 10240 KB. If the file can't be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// On Linux ru_maxrss is in kilobytes. It is the highest value the process has reached so far and
// doesn't fall when memory is given back.
long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Paints every simulated frame of a walkthrough in the window, and times frames, taps and openings.
class Painting : public FrameWatcher {
public:
    // Only a reference is kept, so the window has to outlive this object.
    explicit Painting(DesktopWindow& window) : window_(window) {}

    // The driver belongs to the caller, who must pass null before destroying it. One Painting
    // serves many drivers in turn, and its figures add up over them.
    void follow(Driver* driver, int level) {
        driver_ = driver;
        level_ = level;
    }
    // The next level to appear is being opened.
    void opening() {
        // This arms the timing but doesn't start it: the time runs from the next release, since an
        // opening begins with the player's tap.
        opening_ = true;
        openingFrom_.reset();
    }

    void frameStarts() override { frameBegun_ = Clock::now(); }

    void frameEnded(Stage& stage) override {
        window_.waitEvents(Milliseconds{0});
        window_.expect(stage.foreseen());
        const bool painted = window_.show(stage.drawList());
        // The cost covers the game's own work since frameStarts as well as the window's events and
        // the painting.
        const double cost = millisecondsSince(frameBegun_);
        const std::string where = driver_ ? driver_->whereInLevel() : "no level";
        // Outside the level, the shell's screen says where the frame was.
        const std::string scene = where != "no level" ? "level " + std::to_string(level_) + " " + where
                                  : driver_           ? "the shell's '" + driver_->screen() + "'"
                                                      : "the shell";
        // Frames that needed no new picture are left out, or their small costs would pull the
        // percentiles down.
        if (painted) sceneFrames_[scene].push_back(cost);
        // A frame shows no sooner than the frame rate allows.
        const double shownAfter = std::max(cost, frameMs);
        // Waiting frames count for at least the 42 ms they stand on the screen, the painted one
        // for its own cost. A tap followed by an unpainted frame of 5 ms and a painted one of 7 ms
        // has waited 42 + 7 = 49 ms.
        if (tapWaited_) {
            *tapWaited_ += painted ? cost : shownAfter;
            if (painted) {
                tapLatencies_.push_back(*tapWaited_);
                // Clearing the wait makes one release give at most one latency, whatever is
                // painted later.
                tapWaited_.reset();
            } else if (*tapWaited_ > tapPatienceMs) {
                // Such a tap leaves no latency at all. With unpainted frames of 42 ms each, that
                // happens at the 24th, when 1008 ms have passed.
                tapWaited_.reset();
            }
        }
        // Here the painted frame counts in full too, so an opening comes to at least 42 ms.
        // Pictures of the shell on the way don't end the timing; it takes a painted frame inside a
        // level.
        if (opening_ && openingFrom_) {
            *openingFrom_ += shownAfter;
            if (painted && where != "no level") {
                openings_.push_back(*openingFrom_);
                opening_ = false;
            }
        }
    }

    void released() override {
        // A new release starts from zero even if the last one is still waiting. For an opening
        // this means that, of several taps on the way to a level, the last one before it appears
        // is the one timed.
        tapWaited_ = 0.0;
        if (opening_) openingFrom_ = 0.0;
    }

    const std::map<std::string, std::vector<double>>& sceneFrames() const { return sceneFrames_; }
    const std::vector<double>& tapLatencies() const { return tapLatencies_; }
    const std::vector<double>& openings() const { return openings_; }

private:
    DesktopWindow& window_;
    Driver* driver_ = nullptr;
    int level_ = 0;
    Clock::time_point frameBegun_;
    std::map<std::string, std::vector<double>> sceneFrames_;
    // Milliseconds since the last release; without a value, no tap is waiting, which is not the
    // same as 0.0 just after a release.
    std::optional<double> tapWaited_;
    std::vector<double> tapLatencies_;
    bool opening_ = false;
    // Stays without a value between opening() and the first release, so frames drawn before the
    // tap don't count.
    std::optional<double> openingFrom_;
    std::vector<double> openings_;
};

// Plays a walkthrough to its end with its frames painted; the failure, if a line did not hold.
std::optional<std::string> playWalkthrough(const std::string& script, Painting& painting, int level,
                                           const std::string& shots) {
    std::ifstream file(script);
    if (!file) return "cannot read " + script;
    std::vector<Command> commands;
    std::string text;
    // The whole script is read before anything is played, so a mistake in its last line shows at
    // once and not after minutes of play. Blank lines and comments give no command, but they still
    // count as lines.
    for (int line = 1; std::getline(file, text); ++line) {
        auto parsed = parseLine(text, script, line);
        if (!parsed.error.empty()) return script + ":" + std::to_string(line) + ": " + parsed.error;
        if (parsed.command) commands.push_back(*parsed.command);
    }
    Options options;
    options.storage = freshFolder("level" + std::to_string(level));
    options.packages = beside("packages");
    Settings settings;
    if (auto error = settings.readEnvironment()) return *error;
    std::optional<std::string> failure;
    {
        // The walkthroughs' own pictures are taken only where asked: their painter would weigh on memory.
        options.shots = shots;
        // Reports success without writing, so a "shot" line in a walkthrough doesn't make it fail.
        auto noShot = [](Stage&, const std::string&) { return true; };
        // A lambda and a function have different types, so both are turned into a ShotWriter to
        // let the conditional choose between them.
        Driver driver(options, settings, shots.empty() ? ShotWriter(noShot) : ShotWriter(writeShot));
        painting.follow(&driver, level);
        driver.watchFrames(&painting);
        for (const auto& command : commands) {
            // Must come before the run, as the tap that opens the level is released inside it.
            if (command.verb == "open") painting.opening();
            if ((failure = driver.run(command))) {
                failure = command.where() + ": " + *failure;
                if (!shots.empty()) driver.shotOfFailure(command);
                break;
            }
        }
        // Lets go of the driver before the closing brace destroys it; painting lives on into the
        // next level and would otherwise keep a dangling pointer.
        painting.follow(nullptr, 0);
    }
    // Done after the driver is gone, and after a failed walkthrough as well.
    fs::remove_all(options.storage);
    return failure;
}

struct Row {
    std::string figure;
    std::string game;
    std::string floor;
    std::string target;
    // Decided from the unrounded numbers, so a row may show two equal texts and still miss its
    // target.
    bool met = false;
};

// Values below 10 get two decimals and the rest none: 9.5 gives "9.50 ms", 42.3 gives "42 ms". The
// unit is passed as text and not as part of the format, so "%" is printed as it stands. An empty
// unit leaves a blank at the end.
std::string number(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, value < 10 ? "%.2f %s" : "%.0f %s", value, unit);
    return text;
}

// Without a display, the benchmark runs itself in a virtual one.
void needDisplay(int argc, char** argv) {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value && *value;
    };
    // BENCH_IN_XVFB is set just before the program starts itself again. Without this test, a
    // virtual display that set no DISPLAY would lead to an endless chain of restarts.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER") || set("BENCH_IN_XVFB")) return;
    setenv("BENCH_IN_XVFB", "1", 1);
    std::vector<std::string> words{"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", self()};
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    // These pointers lead into the strings of words, which must not change from here on. execvp
    // needs the closing null to find the end of the list.
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // On success this doesn't return, because the process is replaced; the lines after it run only
    // on failure.
    execvp("xvfb-run", arguments.data());
    std::fprintf(stderr, "bench: no display, and xvfb-run could not be started\n");
    std::exit(2);
}

constexpr const char* usage =
    "usage: bench [--levels 1,2,3,4,5] [--scripts DIR]\n"
    "  Prints the game's speed beside a bare SDL program's, measured in the same run.\n"
    "  --levels   the built-in levels whose walkthroughs are played, twice over (default: all five)\n"
    "  --scripts  the folder of the walkthroughs levelN.play (default: the source tree's tests/scripts)\n"
    "  --shots    where a picture of a walkthrough's failure is written\n";

}  // namespace

int main(int argc, char** argv) {
    // The walkthroughs run in this process: its heap behaves as the game's (runGame) does.
    returnLargeBlocksWhenFreed();
    // The real program, up to its first picture: the benchmark's way to time a start.
    if (argc == 2 && std::strcmp(argv[1], "--still-room") == 0) return stillRoom(argv[0]);
    if (argc == 2 && std::strcmp(argv[1], "--first-picture") == 0) {
        char* bare[] = {argv[0], nullptr};
        return runGame(1, bare, {[] {
                           std::printf("shown\n");
                           std::fflush(stdout);
                           // Returning false ends the game after this first picture;
                           // startToFirstPicture expects the process to exit with status 0.
                           return false;
                       }});
    }
    std::vector<int> levels{1, 2, 3, 4, 5};
    std::string scripts = TAMBORIL_WALKTHROUGHS;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // An option given last without its value fails this test and falls through to the usage
        // text with status 2.
        if ((word == "--levels" || word == "--scripts" || word == "--shots") && i + 1 < argc) {
            std::string value = argv[++i];
            if (word == "--scripts" || word == "--shots") {
                (word == "--scripts" ? scripts : shots) = value;
                continue;
            }
            // The list replaces the default and keeps its order and repeats: "3,1" plays level 3
            // first. atoi turns a word into 0, which the range check refuses.
            levels.clear();
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                int level = std::atoi(item.c_str());
                if (level < 1 || level > 5) {
                    std::cerr << "bench: no built-in level '" << item << "'\n";
                    return 2;
                }
                levels.push_back(level);
            }
        } else {
            std::cerr << usage;
            return word == "--help" || word == "-h" ? 0 : 2;
        }
    }
    // A frame's cost is its work: waiting for the display's refresh would make every renderer look alike.
    setenv("SDL_RENDER_VSYNC", "0", 0);
    // Comes after the setting above, because the restarted program inherits the environment, and
    // before the first measurement, because this call may replace the process.
    needDisplay(argc, argv);

    std::cout << "bench: the floor" << std::endl;
    auto floorStart = startToFirstPicture({beside("bench-floor"), "--start"}, false);
    auto floor = measureFloor();
    if (!floorStart || !floor) {
        std::cerr << "bench: bench-floor did not run\n";
        return 1;
    }
    std::cout << "bench: the game's start" << std::endl;
    auto gameStart = startToFirstPicture({self(), "--first-picture"}, true);
    if (!gameStart) {
        std::cerr << "bench: the game did not show its first picture\n";
        return 1;
    }

    std::string error;
    auto window = DesktopWindow::open("Tamboril Wood (bench)", error);
    if (!window) {
        std::cerr << "bench: " << error << "\n";
        return 1;
    }
    // One window and one Painting serve both rounds, so the second round shows whether memory goes
    // on growing once each level has been seen.
    Painting painting(*window);
    long residentAfter[2] = {0, 0};
    long peakAfter[2] = {0, 0};
    // The painter's counters run on for as long as the window lives. What one walkthrough added is
    // the difference from this copy, which moves forward after each level.
    PainterStats before = window->painterStats();
    for (int round = 0; round < 2; ++round) {
        for (int level : levels) {
            std::cout << "bench: round " << round + 1 << ", level " << level << std::endl;
            auto script = (fs::path(scripts) / ("level" + std::to_string(level) + ".play")).string();
            // A walkthrough that doesn't hold ends the benchmark: its frames would not be those of
            // a full play.
            if (auto failure = playWalkthrough(script, painting, level, shots)) {
                std::cerr << "bench: " << *failure << "\n";
                return 1;
            }
            const HeapFigures heap = heapFigures();
            const PainterStats kept = window->painterStats();
            std::cout << "bench: after it, resident " << residentKb() / 1024 << " MB, peak " << peakKb() / 1024
                      << " MB; heap in use " << heap.inUse / 1048576 << " MB, held free " << heap.heldFree / 1048576
                      << " MB, large blocks " << heap.mapped / 1048576 << " MB; painter keeps " << kept.textsKept
                      << " texts and " << kept.picturesKept << " pictures of " << kept.pictureBytesKept / 1048576
                      << " MB" << std::endl;
            // What the painter did in this walkthrough.
            const auto paints = static_cast<double>(std::max(kept.paints - before.paints, 1));
            // The painter's work is shown per picture: 6000 more items over 200 more paints print
            // as "30 items". The divisor is at least 1, so a walkthrough without a paint doesn't
            // divide by zero.
            std::cout << "bench: a picture painted "
                      << number(static_cast<double>(kept.itemsPainted - before.itemsPainted) / paints, "items")
                      << " and skipped "
                      << number(static_cast<double>(kept.itemsHidden - before.itemsHidden) / paints, "")
                      << "beneath opaque pictures and "
                      << number(static_cast<double>(kept.itemsOutside - before.itemsOutside) / paints, "")
                      << "outside the window or the part repainted, and filled "
                      << number((kept.pixelsFilled - before.pixelsFilled) / paints / (stageWidth * stageHeight), "")
                      << "times the window's pixels; of " << kept.paints - before.paints << " pictures, "
                      << kept.partialPaints - before.partialPaints << " were repainted in part and "
                      << kept.unchangedPaints - before.unchangedPaints << " not at all" << std::endl;
            before = kept;
        }
        // Taken at the end of a round, after its last level; the index is the round.
        residentAfter[round] = residentKb();
        peakAfter[round] = peakKb();
    }

    std::cout << "bench: standing still and in the background" << std::endl;
    auto floorIdle = floorStill();
    if (!floorIdle) {
        std::cerr << "bench: bench-floor did not stand still\n";
        return 1;
    }
    std::string stillError;
    auto still = gameStill(stillError);
    if (!still) {
        std::cerr << "bench: " << stillError << "\n";
        return 1;
    }

    // The scenes by their 99th percentile, the busiest first.
    std::vector<std::pair<double, std::string>> scenes;
    for (const auto& [scene, costs] : painting.sceneFrames()) {
        // The pair begins with the percentile so that sorting goes by cost and uses the name just
        // for ties.
        if (costs.size() >= sceneFramesNeeded) scenes.emplace_back(percentile(costs, 0.99), scene);
    }
    // Sorting through reverse iterators puts the greatest first, so front() below is the busiest
    // scene.
    std::sort(scenes.rbegin(), scenes.rend());
    const double busiestP99 = scenes.empty() ? 0 : scenes.front().first;
    const double tapP99 = percentile(painting.tapLatencies(), 0.99);
    const double tapWorst = percentile(painting.tapLatencies(), 1.0);
    const double openingWorst = percentile(painting.openings(), 1.0);
    const double floorMb = static_cast<double>(floor->peakKb) / 1024.0;
    const double peakMb = static_cast<double>(peakAfter[1]) / 1024.0;
    // The peak can't fall, so this is 0 or more, and the target of 0 is met when the second round
    // stays within the first one's peak. From 200000 KB to 204096 KB is a growth of 4 MB.
    const double growthMb = static_cast<double>(peakAfter[1] - peakAfter[0]) / 1024.0;

    // Targets tied to the floor move with the machine: with a floor start of 100 ms, the game may
    // take 150 ms. The fixed ones stand in the text and again in the comparison, so a change must
    // touch both.
    std::vector<Row> rows{
        {"start to first picture", number(*gameStart, "ms"), number(*floorStart, "ms"),
         "1.5 x floor = " + number(*floorStart * 1.5, "ms"), *gameStart <= *floorStart * 1.5},
        {"frame cost, busiest scene, 99th percentile", number(busiestP99, "ms"), number(floor->frameP99, "ms"),
         "2 x floor = " + number(floor->frameP99 * 2, "ms"), busiestP99 <= floor->frameP99 * 2},
        {"tap to changed picture, 99th percentile (worst " + number(tapWorst, "ms") + ")", number(tapP99, "ms"), "-",
         "42 ms", tapP99 <= frameMs},
        {"opening a built-in level, slowest", number(openingWorst, "ms"), "-", "250 ms", openingWorst <= 250},
        {"peak memory over the levels, twice", number(peakMb, "MB"), number(floorMb, "MB"),
         "floor + 100 MB = " + number(floorMb + 100, "MB"), peakMb <= floorMb + 100},
        {"growth of peak memory in the second round", number(growthMb, "MB"), "-", "0 MB", growthMb <= 0},
        {"processor use, standing still in a room", number(still->still, "%"), number(*floorIdle, "%"), "2 %",
         still->still <= 2},
        {"processor use, in the background", number(still->background, "%"), number(*floorIdle, "%"), "0.2 %",
         still->background <= 0.2},
    };
    // The packages are checked for all built-in levels, whichever were chosen with --levels.
    for (int level = 1; level <= builtInLevels; ++level) {
        std::error_code error;
        const auto file = fs::path(beside("packages")) / ("Tamboril_" + std::to_string(level));
        // With the error code given, a missing file doesn't throw. It shows as 0.00 MB, is marked
        // as missing, and can't meet the target.
        const auto bytes = fs::file_size(file, error);
        const double mb = error ? 0 : static_cast<double>(bytes) / (1024.0 * 1024.0);
        char size[32];
        std::snprintf(size, sizeof size, "%.2f MB", mb);
        rows.push_back({"level " + std::to_string(level) + "'s package" + (error ? " (missing)" : ""), size, "-",
                        "12 MB", !error && mb <= 12});
    }
    std::cout << "\nrenderer: " << floor->renderer << "; levels played:";
    for (int level : levels) std::cout << " " << level;
    std::cout << "\nthe busiest scenes (99th percentile of their frames; their median and 90th percentile):\n";
    // Shows at most five scenes, fewer if fewer had enough frames.
    for (std::size_t i = 0; i < std::min<std::size_t>(scenes.size(), 5); ++i) {
        // The names in scenes came from this same map, so at() finds them.
        const std::vector<double>& costs = painting.sceneFrames().at(scenes[i].second);
        std::cout << "  " << number(scenes[i].first, "ms") << "  " << scenes[i].second << " ("
                  << number(median(costs), "ms") << ", " << number(percentile(costs, 0.9), "ms") << ")\n";
    }
    std::cout << "taps timed: " << painting.tapLatencies().size() << "; openings timed: " << painting.openings().size()
              << "; resident after each round: " << residentAfter[0] / 1024 << " MB, " << residentAfter[1] / 1024
              << " MB\n";
    std::cout << "pictures presented in " << idleSpan.count()
              << " s standing still in level 1's first room: " << still->stillPictures
              << "; in the background: " << still->backgroundPictures << "\n\n";
    // Mixing printf with std::cout keeps its order here because the two streams are left
    // synchronised, as they are by default.
    std::printf("%-62s %12s %12s %26s  %s\n", "figure", "game", "floor", "target", "");
    for (const auto& row : rows) {
        std::printf("%-62s %12s %12s %26s  %s\n", row.figure.c_str(), row.game.c_str(), row.floor.c_str(),
                    row.target.c_str(), row.met ? "met" : "NOT MET");
    }
    // Missed targets show in the table alone; the status says whether the measuring itself went
    // through.
    return 0;
}
