// Level 5's play script, read by a stand-in player that acts through the level's real artwork: after
// every step the hint button shows the way on, and after every step the player may leave, settled or
// in mid-animation, come back to a new container and still play the script to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level5/code/level5.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level5 {
namespace {

struct Line {
    int number = 0;
    std::vector<std::string> words;
};

std::vector<Line> script() {
    std::ifstream file(LEVEL5_SCRIPT);
    std::vector<Line> lines;
    std::string text;
    for (int n = 1; std::getline(file, text); ++n) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        Line line{n, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (line.words[0] == "launch" || line.words[0] == "open" || line.words[0] == "shot") continue;
        lines.push_back(line);
    }
    return lines;
}

class Walkthrough : public leveltest::LevelPlay<Level5> {
protected:
    Walkthrough() : LevelPlay(5, LEVEL5_PACKAGE) { handOver(); }

    void handOver() {
        openLevel();
        if (!savedGame()) {
            startAfresh();
            press(instructionsNext());
        } else {
            press(continueButton());
        }
        settle();
    }
    void leaveAndReturn() {
        storeAndLeave();
        handOver();
    }
    void settle() {
        if (hurry_) {
            // The player leaves while the step still animates.
            for (int i = 0; i < 3; ++i) stage.advance(40ms);
            return;
        }
        for (int i = 0; i < 250 && (stage.busy() || !level->inputOn()); ++i) stage.advance(40ms);
        for (int i = 0; i < 5; ++i) stage.advance(40ms);
    }
    // The shown clip whose own name is the path's last and whose ancestors hold the others in order;
    // of several, the one drawn on top.
    Clip find(const std::string& path) const {
        std::vector<std::string> parts;
        std::istringstream in(path);
        for (std::string p; std::getline(in, p, '.');) parts.push_back(p);
        Clip best;
        std::vector<std::string> trail;
        std::function<void(const Clip&)> walk = [&](const Clip& c) {
            if (!c.visible()) return;
            const std::string& name = c.name();
            if (name == parts.back()) {
                std::size_t k = 0;
                for (const std::string& a : trail) {
                    if (k + 1 < parts.size() && a == parts[k]) ++k;
                }
                if (k + 1 == parts.size()) best = c;
            }
            trail.push_back(name);
            for (const Clip& child : c.children()) walk(child);
            trail.pop_back();
        };
        walk(level->gameMc());
        return best;
    }
    // A point where a press reaches the clip, if any.
    std::optional<Point> reach(const Clip& clip) const {
        Rect box = clip.bounds();
        for (int gy = 0; gy < 11; ++gy) {
            for (int gx = 0; gx < 11; ++gx) {
                float fx = gx == 0 ? 0.5f : static_cast<float>(gx) / 11,
                      fy = gy == 0 ? 0.5f : static_cast<float>(gy) / 11;
                Point p{box.x + box.width * fx, box.y + box.height * fy};
                if (Clip hit = stage.targetAt(p); hit && clip.contains(hit)) return p;
            }
        }
        return std::nullopt;
    }
    bool press(const Clip& clip) {
        auto p = reach(clip);
        if (!p) return false;
        stage.press(*p);
        stage.release(*p);
        stage.advance(40ms);
        return true;
    }
    // One action of the script; false when what it names is not there to act on.
    bool act(const Line& line) {
        const auto& w = line.words;
        if (w[0] == "tap") {
            int times = w.size() > 2 ? std::stoi(w[2].substr(1)) : 1;
            for (int t = 0; t < times; ++t) {
                if (!press(find(w[1]))) return false;
                settle();
            }
            return true;
        }
        if (w[0] == "item") {
            Clip slot = slotHolding(std::stoi(w[1]));
            // An item that has changed in the strip (the box opened) still opens the same close-up.
            for (const engine::InnerView& same : level->book().innerViews) {
                if (slot) break;
                for (const engine::InnerView& named : level->book().innerViews) {
                    if (named.item == std::stoi(w[1]) && same.view == named.view) slot = slotHolding(same.item);
                }
            }
            if (!slot || !press(slot)) return false;
            settle();
            return true;
        }
        if (w[0] == "drag") {
            Clip slot = slotHolding(std::stoi(w[1]));
            Clip target = find(w[2]);
            auto from = slot ? reach(slot) : std::nullopt;
            if (!from || !target) return false;
            movePointer(*from, target.bounds().center());
            settle();
            return true;
        }
        return true;
    }
    void check(const Line& line) {
        const auto& w = line.words;
        // Right after leaving, what was on screen is gone until the next action opens it again.
        if (justCut_ && w[0] != "expect") return;
        if (w[0] == "expect") {
            EXPECT_EQ(level->counter(w[1]), std::stoi(w[2]))
                << "line " << line.number << " in " << label() << " " << view() << " carrying" << carried();
        } else if (w[0] == "expect-label" && w[1] == "gameMc") {
            EXPECT_EQ(label(), w[2]) << "line " << line.number;
        } else if (w[0] == "expect-shown") {
            EXPECT_TRUE(find(w[1])) << "line " << line.number;
        }
    }
    static bool opens(const Line& line) {
        const auto& w = line.words;
        return (w[0] == "tap" && (w[1].starts_with("mov") || w[1].find("zoom5") != std::string::npos)) ||
               w[0] == "item";
    }
    static bool isAction(const Line& line) {
        return line.words[0] == "tap" || line.words[0] == "item" || line.words[0] == "drag";
    }

    // Plays the script; `after` runs after each action, and a line that finds nothing to act on gets
    // its panel, view or screen opened again from the lines that opened it.
    void play(const std::function<void(int step)>& after) {
        std::vector<Line> context;
        std::string contextRoom = "main1";
        int step = 0;
        for (const Line& line : script()) {
            if (!isAction(line)) {
                check(line);
                continue;
            }
            if (line.words[0] == "tap" && line.words[1].starts_with("main")) {
                context.clear();
            } else if (line.words[1].starts_with("mov") || line.words[0] == "item") {
                if (view().empty() || line.words[0] == "item") context.clear();
                contextRoom = std::string(label());
            }
            justCut_ = false;
            hurry_ = step + 1 == hurryAt_;
            bool closes = line.words[0] == "tap" && (line.words[1] == "panell.but" || line.words[1] == "closeBtn");
            if (closes && view().empty()) {
                // What the line closes was closed by the leaving already.
            } else if (!act(line)) {
                // Left, or sent elsewhere by a hint: walk back and open again what was open.
                reopen(context, contextRoom);
                ASSERT_TRUE(act(line)) << "line " << line.number << " finds nothing after reopening";
            }
            hurry_ = false;
            context.push_back(line);
            if (label() == "cong") break;
            after(++step);
            // Back after leaving: what was open is opened again, and a step cut short is taken again.
            if (justCut_) reopen(context, contextRoom);
        }
        EXPECT_EQ(label(), "cong");
    }
    void reopen(const std::vector<Line>& context, const std::string& room) {
        if (label() != room && std::string(label()).starts_with("main")) level->goTo(room);
        settle();
        closeOpenView();
        for (const Line& before : context) {
            // A tap that opened a state clip is done once the clip has moved on from its first state.
            const auto& w = before.words;
            static const std::regex stateClip("panell\\.mc|mc[0-9]+a");
            bool opensState = w[0] == "tap" && std::regex_match(w[1], stateClip);
            if (opensState && find(w[1]).currentLabel() != "a1") continue;
            act(before);
        }
    }
    std::string carried() const {
        std::string items;
        for (int item : level->strip()) items += " " + std::to_string(item);
        return items;
    }
    void closeOpenView() {
        if (view().empty()) return;
        press(find(view().starts_with("iner") ? "closeBtn" : "panell.but"));
        settle();
    }

    bool justCut_ = false;
    bool hurry_ = false;  // the coming action is cut short by leaving
    int hurryAt_ = 0;
};

TEST_F(Walkthrough, AfterEveryStepTheHintShowsTheWayOn) {
    int asked = 0;
    play([&](int step) {
        if (!level->playing() || !level->inputOn() || at("stxt").visible() || at("taskalpha").visible()) return;
        if (at("mcHintContainer").visible()) return;  // the rules are being read
        bool onScreen = shell.cache.at("Tamboril_puzzle_design").visible();
        Clip button =
            onScreen ? shell.cache.at("Tamboril_puzzle_design")["hint_btn"] : level->mcGamePlayUI()["hint_btn"];
        ASSERT_TRUE(press(button)) << "hint button at step " << step << " in " << label() << " " << view() << " hits "
                                   << stage.targetAt(button.bounds().center()).path();
        settle();
        bool shown = false;
        for (const char* layer : {"BGHintpath_mc", "DownHintpath_mc", "FreeZoomHintpath_mc", "InvenHintpath_mc"}) {
            shown = shown || at(layer).visible();
        }
        if (at("mcHintContainer").visible()) {
            shown = true;
            press(at("mcHintContainer.but"));
            settle();
        }
        EXPECT_TRUE(shown) << "no hint at step " << step << " in " << label() << " " << view();
        ++asked;
    });
    EXPECT_GT(asked, 100);
}

TEST_F(Walkthrough, EveryStepSurvivesLeavingAndComingBack) {
    int steps = 0;
    play([&](int) { ++steps; });
    // Every step is cut once: the odd ones once settled, the even ones while they still animate.
    for (bool midAnimation : {false, true}) {
        for (int cut = midAnimation ? 2 : 1; cut <= steps; cut += 2) {
            SCOPED_TRACE(testing::Message() << "cut after step " << cut << (midAnimation ? " in mid-animation" : ""));
            shell.games[5] = Object();
            hurryAt_ = midAnimation ? cut : 0;
            handOver();
            play([&](int step) {
                if (step != cut) return;
                leaveAndReturn();
                justCut_ = true;
            });
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tamboril::level5
