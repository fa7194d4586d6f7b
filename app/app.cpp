// The desktop program: reads the settings, opens the window, assembles the platform and runs the game.

#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/heap.h"
#include "platform/desktop/paths.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/window.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/game.h"

namespace tamboril {
namespace {

constexpr std::string_view program = "tamboril-wood";
// While a transfer runs, input is looked at at least this often.
constexpr Milliseconds networkPatience{10};
// Never sleep longer than this, so that a clock that jumps cannot stall the game.
constexpr Milliseconds longestSleep{1000};

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.data(), message.c_str());
    return 2;
}

// Feeds the stage the window's input and real time, and paints it when its picture changed.
void run(DesktopWindow& window, Stage& stage, Http& http, DesktopDevice& device, Game& game, const GameWatch& watch) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool active = false;
    bool open = true;
    while (open && !device.quitAsked()) {
        Milliseconds sleep = std::min(stage.idleFor(), longestSleep);
        if (http.busy()) sleep = std::min(sleep, networkPatience);
        for (const WindowEvent& event : window.waitEvents(sleep)) {
            switch (event.kind) {
                case WindowEvent::Kind::Press:
                    stage.press(event.at);
                    break;
                case WindowEvent::Kind::Move:
                    stage.movePointer(event.at);
                    break;
                case WindowEvent::Kind::Release:
                    stage.release(event.at);
                    break;
                case WindowEvent::Kind::Leave:
                    stage.pointerLeft();
                    break;
                case WindowEvent::Kind::Back:
                    game.backKey();
                    break;
                case WindowEvent::Kind::FocusGained:
                    if (!active) game.activate();
                    active = true;
                    break;
                case WindowEvent::Kind::FocusLost:
                    if (active) game.deactivate();
                    active = false;
                    break;
                case WindowEvent::Kind::Close:
                    game.close();
                    open = false;
                    break;
            }
            if (device.quitAsked()) break;
        }
        if (!open || device.quitAsked()) break;
        http.poll();

        // Whole milliseconds pass; the rest is carried to the next round.
        const auto elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - last);
        last += elapsed;
        if (elapsed.count() > 0) stage.advance(elapsed);

        window.expect(stage.foreseen());
        const bool painted = window.show(stage.drawList());
        if (painted && watch.presented && !watch.presented()) {
            game.close();
            open = false;
        }
        if (const std::string errors = window.takeErrors(); !errors.empty()) {
            std::fprintf(stderr, "%s", errors.c_str());
        }
        // What the code asked of the artwork and did not find: the game goes on, a developer should know.
        for (const std::string& missing : stage.takeMissing()) {
            std::fprintf(stderr, "%s: missing %s\n", program.data(), missing.c_str());
        }
    }
}

}  // namespace

int runGame(int argc, char** argv, const GameWatch& watch) {
    // Each level left, and each room's pictures let go, give their memory back.
    returnLargeBlocksWhenFreed();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::printf("Usage: %s [--help]\n\n%s", program.data(), Settings::describe().c_str());
            return 0;
        }
        return fail("unknown argument '" + std::string(argument) + "' (try --help)");
    }

    Settings settings;
    if (const std::optional<std::string> error = settings.readEnvironment()) return fail(*error);
    std::string storageDirectory = settings.text("STORAGE");
    if (storageDirectory.empty()) {
        const std::optional<std::string> fallback = defaultStorageDirectory();
        if (!fallback) return fail("no storage directory: set TAMBORIL_STORAGE or HOME");
        storageDirectory = *fallback;
    }

    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open("Tamboril Wood", error);
    if (!window) return fail(error);

    std::string note;
    std::unique_ptr<AudioDevice> sound = MixerAudio::open(note);
    if (!sound) {
        std::fprintf(stderr, "%s: %s; playing silently\n", program.data(), note.c_str());
        sound = std::make_unique<SilentAudio>();
    }

    Stage stage;
    DesktopDevice device(DesktopDevice::clockSeed());
    Audio audio(stage, *sound);
    Storage storage(storageDirectory);
    std::unique_ptr<Http> http = makeHttp(Milliseconds(settings.number("HTTP_STALL_MS")));
    PackageLoader packages(builtInPackageDirectory(), settings.text("PACKAGE_KEY"));
    const Platform platform{settings, stage, audio, storage, *http, packages, device};

    Game game(platform);
    run(*window, stage, *http, device, game, watch);
    return 0;
}

}  // namespace tamboril
