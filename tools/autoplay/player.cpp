// The driver's commands that play on their own: `restart` and `kill`, `monkey` and `finish`.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/json.h"
#include "tools/autoplay/driver.h"
#include "tools/common/clip_path.h"

namespace tamboril::autoplay {

namespace {

constexpr Milliseconds frameTime{42};
// How long `finish` watches the screen after a hint press, for a hand that moves or a cell that lights.
constexpr Milliseconds hintWatch{1500};
// Hint rounds in a row that change nothing of the level's saved progress before `finish` gives up.
constexpr int roundsWithoutProgress = 16;
constexpr int mostHintRounds = 900;
// Presses that one answer may take: the longest board needs a few dozen.
constexpr int mostAnswerPresses = 240;

Point originOf(const Clip& clip) {
    return clip.localToStage({0, 0});
}

std::string lowerName(const Clip& clip) {
    std::string name = clip.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The level's progress as saved, without the play time and what every granted hint appends, so that a
// hint round that moved nothing on can be told.
std::string progressOf(const Object& record) {
    // The record is the very object the level holds: only a copy may lose a key.
    Object copy = record.clone();
    copy.erase("arrShownHint");
    copy.erase("timeCount");
    return toJson(Value(std::move(copy)));
}

}  // namespace

std::string Driver::whereInLevel() const {
    Clip scene = game_ ? game_->levelScene() : Clip{};
    if (!scene) return "no level";
    std::string where = "'" + std::string(scene.currentLabel()) + "'";
    Clip panel = scene.find("panell");
    if (panel && panel.shown()) where += " with '" + std::string(panel.currentLabel()) + "' open";
    return where;
}

bool Driver::levelEnded() const {
    Clip scene = game_ ? game_->levelScene() : Clip{};
    return scene && scene.currentLabel() == "cong";
}

std::optional<std::string> Driver::pressClip(const Clip& clip, const std::string& what) {
    auto at = aimAt(clip);
    if (!at) return what + " is covered or off the stage";
    if (auto failure = tapAt(*at)) return failure;
    return settle();
}

std::vector<Clip> Driver::buttonsIn(const Clip& top, const std::function<bool(const Clip&)>& wanted) const {
    std::vector<Clip> found;
    std::vector<Clip> open{top};
    while (!open.empty()) {
        Clip clip = open.back();
        open.pop_back();
        if (!clip.shown()) continue;
        if (wanted(clip) && aimAt(clip)) {
            found.push_back(clip);
            continue;
        }
        for (const Clip& child : clip.children()) open.push_back(child);
    }
    return found;
}

// What covers the hint button: a panel of the app is closed by the back key, a close button or its one
// button; a screen of the level is gone through by the button it offers to go on, a clip whose name ends
// in "btn" (or the picture's `but`).
std::optional<std::string> Driver::uncoverHintButton(const Clip& hintButton) {
    Clip over = stage_.targetAt(hintButton.bounds().center());
    Clip scene = game_->levelScene();
    // Up to the clip that holds the covering screen: the child of the scene clip, or of the stage.
    while (over && over.parent() && over.parent() != scene && over.parent() != stage_.root()) over = over.parent();
    if (!over) return "the hint button is off the stage at " + whereInLevel();
    if (!scene.contains(over)) {
        // A panel of the app's own (the exit question, the earn-coins panel, a reward to claim): the back
        // key, else its close button, else its one button.
        pressBack();
        if (auto failure = settle()) return failure;
        // Gone, or something else lies over the button now: the next round sees to that.
        if (game_->openLevel() == 0 || !over.shown()) return std::nullopt;
        auto closers =
            buttonsIn(over, [](const Clip& clip) { return lowerName(clip).find("close") != std::string::npos; });
        if (!closers.empty()) return pressClip(closers.front(), "'" + closers.front().name() + "'");
        auto pressable = buttonsIn(over, [&over](const Clip& clip) {
            return clip != over && (clip.listens(Event::Press) || clip.listens(Event::Click));
        });
        if (pressable.size() == 1) {
            if (auto failure = pressClip(pressable.front(), "'" + pressable.front().name() + "'")) return failure;
            // What was claimed flies to its balance before the pop-up goes.
            advance(Milliseconds{2000});
            return settle();
        }
        return "'" + over.name() + "' covers the hint button at " + whereInLevel() +
               " and neither the back key nor a close button takes it away";
    }
    auto buttons = buttonsIn(over, [](const Clip& clip) {
        // `but` closes a hint picture, which can cover the hint button too.
        std::string name = lowerName(clip);
        return name == "but" || (name.size() > 3 && name.ends_with("btn"));
    });
    // Of several, a reader goes on to the next page or closes the last rather than skip the story; a last
    // page with no close is skipped, not turned back.
    auto rank = [](const Clip& button) {
        std::string name = lowerName(button);
        const char* onward[] = {"next", "close", "continue", "ok", "but", "skip"};
        for (int r = 0; r < 6; ++r) {
            if (name.starts_with(onward[r])) return r;
        }
        return 6;
    };
    std::stable_sort(buttons.begin(), buttons.end(), [&](const Clip& a, const Clip& b) { return rank(a) < rank(b); });
    if (buttons.empty() || (buttons.size() > 1 && rank(buttons[0]) == rank(buttons[1]))) {
        return "'" + over.name() + "' covers the hint button at " + whereInLevel() + " and offers " +
               std::to_string(buttons.size()) + " buttons, none of them the way on";
    }
    return pressClip(buttons.front(), "'" + buttons.front().name() + "'");
}

// --- restart and kill ---

std::optional<std::string> Driver::restart(bool save) {
    int level = game_->openLevel();
    if (level == 0) return "no level is open";
    std::optional<std::int64_t> savedProgress;
    if (save) {
        game_->deactivate();
        advance(frameTime);
        game_->close();
        Value count = game_->levelRecord().get("procount");
        if (auto* number = count.as<std::int64_t>()) savedProgress = *number;
    }
    // What the app held and had not written is gone with it; what it wrote stays in the storage.
    game_.reset();
    forgetQuit();
    stage_.setFrameRate(Stage::defaultFrameRate);
    stage_.pointerLeft();
    if (auto failure = launch(true)) return "after the restart: " + *failure;
    if (auto failure = openLevel(level, false)) return failure;
    // What the app wrote must come back: the level's progress count at least where it was saved.
    Value count = game_->levelRecord().get("procount");
    std::int64_t now = count.as<std::int64_t>() ? *count.as<std::int64_t>() : 0;
    if (savedProgress && !levelEnded() && now < *savedProgress) {
        return "the level came back with a progress count of " + std::to_string(now) + ", not the " +
               std::to_string(*savedProgress) + " it saved";
    }
    return std::nullopt;
}

// --- monkey ---

std::optional<std::string> Driver::backIntoLevel(int level) {
    if (quitAsked()) {
        // The app asked to quit: a player starts it again.
        game_->close();
        game_.reset();
        forgetQuit();
        stage_.setFrameRate(Stage::defaultFrameRate);
        if (auto failure = launch(true)) return "after the app quit: " + *failure;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        Clip scene = game_->levelScene();
        if (game_->openLevel() == level && scene) {
            std::string label(scene.currentLabel());
            if (label.starts_with("main") || label.starts_with("zoom") || label == "cong") return std::nullopt;
        }
        if (game_->openLevel() == 0 && (game_->screen() == "Title" || findShown("L" + std::to_string(level)))) {
            if (!openLevel(level, false)) return std::nullopt;
        } else if (game_->openLevel() == level && scene) {
            if (!playThroughTitle(level, false)) return std::nullopt;
        }
        // A panel of the shell or a level's own screen stands in the way: the back key closes it.
        pressBack();
        if (auto failure = settle()) return failure;
        advance(Milliseconds{500});
    }
    return "the monkey left level " + std::to_string(level) + " and it could not be opened again (" +
           std::string(game_->screen()) + ")";
}

std::optional<std::string> Driver::monkey(int actions) {
    int level = game_->openLevel();
    if (level == 0) return "no level is open";
    auto anywhere = [this] {
        return Point{std::uniform_real_distribution<float>(0, stageRect.width)(monkeyRandom_),
                     std::uniform_real_distribution<float>(0, stageRect.height)(monkeyRandom_)};
    };
    for (int n = 0; n < actions; ++n) {
        int kind = std::uniform_int_distribution<int>(0, 9)(monkeyRandom_);
        if (kind < 5) {
            tapAt(anywhere());
        } else if (kind < 7) {
            slide(anywhere(), anywhere());
        } else if (kind < 8) {
            pressBack();
        } else {
            advance(Milliseconds(std::uniform_int_distribution<int>(50, 1500)(monkeyRandom_)));
        }
        // Input must come back after whatever was pressed, however early the next press comes.
        if (auto failure = settle()) return "after monkey action " + std::to_string(n + 1) + ": " + *failure;
        if (auto failure = backIntoLevel(level)) return failure;
    }
    return std::nullopt;
}

// --- finish ---

std::optional<std::string> Driver::finish() {
    int level = game_->openLevel();
    if (level == 0 || !game_->levelScene()) return "no level is open";
    std::string progress = progressOf(game_->levelRecord());
    int idle = 0;
    for (int round = 0; round < mostHintRounds; ++round) {
        if (auto failure = settle()) return failure;
        if (levelEnded()) return std::nullopt;
        // Left by a panel's way out (the exit question's menu): the player goes back in.
        if (game_->openLevel() != level) {
            if (auto failure = backIntoLevel(level)) return failure;
        }
        bool ended = false;
        if (auto failure = followHint(ended)) return failure;
        if (ended || levelEnded()) return std::nullopt;
        std::string now = progressOf(game_->levelRecord());
        if (now != progress) {
            progress = now;
            idle = 0;
        } else if (++idle >= roundsWithoutProgress) {
            return "the hints lead nowhere: " + std::to_string(idle) + " hints in a row moved nothing on, at " +
                   whereInLevel();
        }
    }
    return "the level did not end after " + std::to_string(mostHintRounds) + " hints";
}

std::optional<std::string> Driver::followHint(bool& ended) {
    Clip scene = game_->levelScene();
    // The level's options, opened over play, leave the hint button above them but cover what it marks:
    // a player closes them before going on.
    if (Clip options = ClipPath("S_mc").topmost(stage_.root())) {
        auto closers = buttonsIn(options, [](const Clip& clip) {
            std::string name = lowerName(clip);
            return name == "cbtn" || name.find("close") != std::string::npos;
        });
        if (!closers.empty()) return pressClip(closers.front(), "the options' close button");
    }
    // The level's own screens between the steps (a story page, a note) take a press to go on; a player
    // presses what they show. They cover the hint button, which is how they are told.
    auto button = findShown("hint_btn");
    auto aim = button ? aimAt(*button) : std::nullopt;
    if (!aim) {
        if (!button) return "no hint button is shown at " + whereInLevel();
        if (auto failure = uncoverHintButton(*button)) return failure;
        if (levelEnded()) {
            ended = true;
            return std::nullopt;
        }
        return settle();
    }
    std::string where = whereInLevel();
    if (auto failure = tapAt(*aim)) return failure;

    // Watch the hint come up: a hand that moves from the strip to its target, a cell that lights. A hint
    // that costs coins asks first: the player pays, and then watches.
    Clip items = ClipPath("InvenHintpath_mc").topmost(stage_.root(), true);
    std::optional<Point> handTo;
    Clip litCell;
    bool paid = false;
    for (Milliseconds watched{0}; watched < hintWatch; watched += frameTime) {
        advance(frameTime);
        if (auto confirm = paid ? std::nullopt : findShown("btnConfirm")) {
            if (auto at = aimAt(*confirm)) {
                if (auto failure = tapAt(*at)) return failure;
                paid = true;
                watched = Milliseconds{0};
                continue;
            }
        }
        if (!items || !items.shown()) continue;
        for (int p = 1; p <= 4; ++p) {
            Clip anchor = items.find("ImcHintVis" + std::to_string(p));
            if (!anchor || !anchor.shown() || anchor.children().empty()) continue;
            handTo = originOf(anchor);
        }
        for (int k = 1; k <= 34 && !litCell; ++k) {
            Clip cell = ClipPath("inventoryUI.cell" + std::to_string(k)).topmost(stage_.root());
            if (cell && cell.shown() && cell.currentFrame() >= 2) litCell = cell;
        }
    }
    if (auto failure = settle()) return failure;
    // A spend panel that came up too late for the watch is paid all the same.
    if (auto confirm = paid ? std::nullopt : findShown("btnConfirm")) {
        if (auto failure = pressClip(*confirm, "the spend panel's confirm button")) return failure;
    }

    auto shownLayer = [this](const char* name) -> Clip {
        Clip layer = ClipPath(name).topmost(stage_.root());
        return layer && layer.shown() ? layer : Clip{};
    };
    if (Clip back = shownLayer("DownHintpath_mc")) {
        tapAt(originOf(back));
        return settle();
    }
    if (Clip spots = shownLayer("BGHintpath_mc")) {
        Clip marker = spots.find("mcHintVis");
        if (!marker || !marker.shown()) return "the hot-spot hint at " + where + " shows no marker";
        tapAt(originOf(marker));
        return settle();
    }
    if (Clip pointer = shownLayer("FreeZoomHintpath_mc")) {
        Clip marker = pointer.find("mcHintVis");
        if (!marker || !marker.shown()) return "the pointer hint at " + where + " shows no marker";
        tapAt(originOf(marker));
        return settle();
    }
    if (Clip strip = shownLayer("InvenHintpath_mc")) {
        // The lit cell marks the item; a hand that moved marks where it goes.
        if (litCell) {
            auto item = itemUnder(litCell);
            if (!item) return "the item hint at " + where + " lights a cell that holds no item";
            if (handTo) {
                slide(*item, *handTo);
            } else {
                tapAt(*item);
            }
            return settle();
        }
        // The item is scrolled out of view: the glow stands on the scroll end toward it.
        for (const char* end : {"mcHintVis", "mcHintVis1"}) {
            Clip marker = strip.find(end);
            if (marker && marker.shown() && !marker.children().empty()) {
                tapAt(originOf(marker));
                return settle();
            }
        }
        return "the item hint at " + where + " shows neither a hand, a lit cell nor a scroll end";
    }
    if (Clip picture = shownLayer("mcHintContainer")) {
        // The picture shows the answer of the lock, keypad or board beneath it: read, close, enter.
        // Each picture may have a close button of its own: the one shown is this picture's.
        Clip close = ClipPath("but").topmost(picture);
        if (close) {
            if (auto failure = pressClip(close, "the hint picture's close button")) return failure;
        }
        return enterAnswer();
    }
    if (scene && scene != game_->levelScene()) return std::nullopt;
    return "the hint shows nothing at " + where;
}

std::optional<Point> Driver::itemUnder(const Clip& cell) const {
    // Cell k of the strip's background lies under slot k.
    Clip slot = ClipPath("mcContainer.i" + std::to_string(cell.nameNumber())).topmost(stage_.root());
    if (!slot || slot.currentFrame() == game_->emptyItemFrame()) return std::nullopt;
    return aimAt(slot);
}

std::optional<std::string> Driver::enterAnswer() {
    int presses = 0;
    for (bool lookedAgain = false; presses < mostAnswerPresses;) {
        Clip press = game_->nextAnswerPress();
        if (!press) {
            // A board may bring its next part after a moment.
            if (lookedAgain) break;
            lookedAgain = true;
            advance(Milliseconds{1500});
            if (auto failure = settle()) return failure;
            continue;
        }
        lookedAgain = false;
        if (auto failure = pressClip(press, "the answer's '" + press.name() + "'")) return failure;
        ++presses;
    }
    if (presses >= mostAnswerPresses) return "the answer at " + whereInLevel() + " takes no end of presses";
    if (presses == 0) return "the hint picture at " + whereInLevel() + " stands over no lock, keypad or board";
    return std::nullopt;
}

}  // namespace tamboril::autoplay
