#include "levels/level5/code/level5.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "levels/level5/code/boards.h"
#include "levels/level5/code/book.h"

namespace tamboril::level5 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A pickable that no state counter carries: on a panel without a state clip (`state` ""), or the
// second object of a state beside the one its counter carries.
struct Pickable {
    const char* view;
    const char* state;
    const char* child;
    int item;
    const char* counter;
    int copy;  // 1 counts a progress step at the press, 2 does not
    // Something that keeps the pickable out of reach until this counter is at least 1; till then a press
    // on it says what the state's need spot says.
    const char* guardedUntil = nullptr;
};

const Pickable pickables[] = {
    {"a1", "", "n1.oc1", 1, "puzzle1", 1},      {"a2", "", "n2.oc2", 22, "puzzle2", 1, "puzzle31f"},
    {"a3", "", "n3.oc3", 2, "puzzle3", 1},      {"a4", "", "n4.oc4", 3, "puzzle4", 1},
    {"a5", "", "n5.oc5", 4, "puzzle5", 1},      {"a7", "a2", "oc7", 6, "puzzle10a", 1},
    {"a7", "a2", "oc40", 40, "puzzle10b", 2},   {"a8", "", "n8.oc8", 8, "puzzle8", 1},
    {"a10", "a3", "oc10", 10, "puzzle4a", 1},   {"a10", "a3", "oc41", 41, "puzzle4b", 2},
    {"a12", "a3", "oc11", 12, "puzzle12a", 2},  {"a13", "a2", "oc14", 14, "puzzle13a", 2},
    {"a16", "", "n16.oc16", 17, "puzzle16", 1}, {"a17", "", "n17.oc17", 18, "puzzle17", 1},
    {"a19", "", "n19.oc19", 20, "puzzle19", 1}, {"a20", "a2", "oc20a", 21, "puzzle20a", 2},
    {"a23", "", "n23.oc23", 25, "puzzle23", 1}, {"a24", "a2", "oc24a", 27, "puzzle24a", 2},
    {"a26", "", "n26.oc26", 28, "puzzle26", 1}, {"a29", "a4", "oc29a", 31, "puzzle29c", 2},
    {"a34", "", "n34.oc27", 27, "puzzle34", 1}, {"a36", "", "n36.oc28", 28, "puzzle36", 1},
    {"a37", "", "n37.oc29", 29, "puzzle37", 1}, {"a40", "", "n40.oc32", 32, "puzzle40", 1},
    {"a42", "", "n42.oc35", 35, "puzzle42", 1}, {"a43", "", "n43.oc36", 36, "puzzle43", 1},
    {"a46", "", "n46.oc38", 38, "puzzle46", 1},
};

// States that offer their objects with the scene hint out of the way until the panel closes.
const std::pair<const char*, const char*> quietStates[] = {{"a7", "a2"},  {"a10", "a3"}, {"a12", "a3"},
                                                           {"a13", "a2"}, {"a20", "a2"}, {"a24", "a2"}};

// What a room shows as its counters stand: where `when` holds, the clips of `hide` are hidden, those of
// `show` shown and `clip` (when named) goes to `label`. Rows apply in order, so a later one wins.
struct RoomRule {
    const char* room;
    Tests when;
    std::vector<const char*> hide;
    std::vector<const char*> show = {};
    const char* clip = nullptr;
    const char* label = nullptr;
};

Test ge(const char* counter, int value) {
    return atLeast(counter, value);
}

const std::vector<RoomRule>& roomRules() {
    static const std::vector<RoomRule> rules = {
        // The yard.
        {"main1", {ge("puzzle1", 1)}, {"oc1", "mov1"}},
        {"main1", {ge("puzzle2", 1)}, {"oc2", "mov2"}},
        {"main1", {ge("puzzle3", 1)}, {"oc3", "mov3"}},
        {"main1", {ge("puzzle5", 1)}, {"oc5", "mov5"}},
        {"main1", {ge("puzzle31f", 1)}, {}, {}, "mc5", "a2"},
        {"main1", {ge("puzzle6", 1)}, {}, {}, "mc6", "a2"},
        {"main1", {ge("puzzle6", 2)}, {"mc6.oc6", "mov6"}},
        {"main1", {}, {"mov4"}},
        {"main1", {ge("puzzle31g", 1)}, {"objtext"}, {"mov4"}, "mc2", "a2"},
        {"main1", {ge("puzzle4", 1)}, {"oc4", "mov4"}},
        {"main1", {ge("puzzle7", 1)}, {}, {}, "mc7", "a2"},
        {"main1", {ge("puzzle10a", 1)}, {"mc7.bootToy"}},  // the toy and the key, once taken from the boot
        {"main1", {ge("puzzle10b", 1)}, {"mc7.bootKey"}},
        {"main1", {ge("puzzle10a", 1), ge("puzzle10b", 1)}, {"mov7"}},
        {"main1", {ge("puzzle31", 1)}, {"mov31"}},
        // The lounge.
        {"main2", {}, {"mov10"}},
        {"main2", {ge("puzzle14", 5)}, {}, {"mov10"}},
        {"main2", {ge("puzzle32", 1)}, {"mov32"}},
        {"main2", {ge("puzzle8", 1)}, {"oc8", "mov8"}},
        {"main2", {ge("puzzle9", 1)}, {}, {}, "mc9", "a2"},
        {"main2", {ge("puzzle9", 2)}, {"mc9.oc9", "mov9"}},
        {"main2", {ge("puzzle10", 1)}, {}, {}, "mc10", "a1"},
        {"main2", {ge("puzzle10", 2)}, {}, {}, "mc10", "a3"},
        {"main2", {ge("puzzle4a", 1)}, {"mc10.oc10"}},  // the money and the hall key, once taken
        {"main2", {ge("puzzle4b", 1)}, {"mc10.oc41"}},
        {"main2", {ge("puzzle4a", 1), ge("puzzle4b", 1)}, {"mov10"}},
        {"main2", {ge("puzzle12", 2)}, {"mov11"}},
        {"main2", {ge("puzzle12", 1)}, {}, {}, "mc12", "a1"},
        {"main2", {ge("puzzle12", 2)}, {}, {}, "mc12", "a3"},
        {"main2", {ge("puzzle12", 3)}, {"mc12.oc12"}},
        {"main2", {ge("puzzle12a", 1)}, {"mc12.oc11"}},
        {"main2", {ge("puzzle12", 3), ge("puzzle12a", 1)}, {"mov12"}},
        {"main2", {ge("puzzle13", 1)}, {}, {}, "mc13", "a2"},
        {"main2", {ge("puzzle13", 2)}, {"mc13.oc13"}},
        {"main2", {ge("puzzle13a", 1)}, {"mc13.oc14"}},
        {"main2", {ge("puzzle13", 2), ge("puzzle13a", 1)}, {"mov13"}},
        {"main2", {ge("puzzle14", 1)}, {}, {}, "mc14", "a2"},
        {"main2", {ge("puzzle14", 2)}, {}, {}, "mc14", "a3"},
        {"main2", {ge("puzzle14", 3)}, {}, {}, "mc14", "a4"},
        {"main2", {ge("puzzle14", 4)}, {}, {}, "mc14", "a5"},
        {"main2", {ge("puzzle14", 5)}, {"mov14"}},
        // The bedroom.
        {"main3", {}, {"mov20"}},
        {"main3", {ge("puzzle36", 1)}, {"objtext1"}, {"mov20"}},
        {"main3", {ge("puzzle15", 1)}, {}, {}, "mc15", "a2"},
        {"main3", {ge("puzzle15", 2)}, {"mc15.oc15", "mov15"}},
        {"main3", {ge("puzzle16", 1)}, {"oc16", "mov16"}},
        {"main3", {ge("puzzle17", 1)}, {"oc17", "mov17"}},
        {"main3", {ge("puzzle18", 1)}, {}, {}, "mc18", "a1"},
        {"main3", {ge("puzzle18", 2)}, {}, {}, "mc18", "a3"},
        {"main3", {ge("puzzle18", 3)}, {"mc18.oc18", "mov18"}},
        {"main3", {ge("puzzle19", 1)}, {"oc19", "mov19"}},
        {"main3", {ge("puzzle20", 1)}, {}, {}, "mc20", "a2"},
        {"main3", {ge("puzzle20", 2)}, {"mc20.oc20"}},
        {"main3", {ge("puzzle20a", 1)}, {"mc20.oc20a"}},
        {"main3", {ge("puzzle20", 2), ge("puzzle20a", 1)}, {"mov20"}},
        {"main3", {ge("puzzle21", 1)}, {}, {}, "mc21", "a1"},
        {"main3", {ge("puzzle21", 2)}, {}, {}, "mc21", "a3"},
        {"main3", {ge("puzzle21", 3)}, {"mc21.oc21", "mov21"}},
        {"main3", {ge("puzzle22", 1)}, {}, {}, "mc22", "a2"},
        {"main3", {ge("puzzle22", 2)}, {}, {}, "mc22", "a3"},
        {"main3", {ge("puzzle22", 4)}, {}, {}, "mc22", "a4"},  // the wardrobe stands open, as its panel
        {"main3", {ge("puzzle22", 5)}, {"mov22", "mc22.oc22"}},
        // The study.
        {"main4", {ge("puzzle23", 1)}, {"oc23", "mov23"}},
        {"main4", {ge("puzzle24", 1)}, {}, {}, "mc24", "a2"},
        {"main4", {ge("puzzle24", 2)}, {"mc24.oc24"}},
        {"main4", {ge("puzzle24a", 1)}, {"mc24.oc24a"}},
        {"main4", {ge("puzzle24", 2), ge("puzzle24a", 1)}, {"mov24"}},
        // The board shows its disc once its pieces are in, not while they are still out for sorting.
        {"main4", {ge("puzzle25", 2)}, {}, {}, "mc25", "a1"},
        {"main4", {ge("puzzle25", 3)}, {"mov25"}},
        {"main4", {ge("puzzle26", 1)}, {"oc26", "mov26"}},
        {"main4", {ge("puzzle27", 1)}, {}, {}, "mc27", "a2"},
        {"main4", {ge("ipuzzle9", 1)}, {"mov27"}},
        {"main4", {ge("puzzle28", 1)}, {}, {}, "mc28", "a2"},
        {"main4", {ge("puzzle28", 2)}, {"mc28.oc28", "mov28"}},
        {"main4", {ge("puzzle29", 2)}, {}, {}, "mc29", "a2"},
        {"main4", {ge("puzzle29", 3)}, {}, {}, "mc29", "a3"},
        {"main4", {}, {"mc29.s1", "mc29.s2"}},
        {"main4", {ge("puzzle29", 1)}, {"mc29.caps"}},
        {"main4", {ge("puzzle29a", 1)}, {}, {"mc29.s1"}},
        {"main4", {ge("puzzle29b", 1)}, {}, {"mc29.s2"}},
        {"main4", {ge("puzzle29", 4)}, {"mc29.oc29"}},
        {"main4", {ge("puzzle29c", 1)}, {"mc29.oc29a"}},
        {"main4", {ge("puzzle29", 4), ge("puzzle29c", 1)}, {"mov29"}},
        {"main4", {ge("puzzle30", 1)}, {}, {}, "mc30", "a2"},
        {"main4", {ge("puzzle30", 2)}, {}, {}, "mc30", "a3"},
        {"main4", {ge("puzzle30", 3)}, {}, {}, "mc30", "a4"},
        {"main4", {ge("puzzle30", 4)}, {"mc30.oc30", "mov30"}},
        // The shed.
        {"main5", {ge("puzzle34", 1)}, {"mov34"}, {}, "mc34", "a2"},
        {"main5", {ge("puzzle35", 1)}, {}, {}, "mc35", "a2"},
        {"main5", {ge("puzzle28", 2)}, {"mov35"}},
        {"main5", {ge("puzzle36", 1)}, {"mov36"}, {}, "mc36", "a2"},
        {"main5", {ge("puzzle37", 1)}, {"mov37"}, {}, "mc37", "a2"},
        {"main5", {ge("puzzle38", 1)}, {}, {}, "mc38", "a2"},
        {"main5", {ge("puzzle38", 2)}, {"mov38"}, {}, "mc38", "a3"},
        {"main5", {ge("puzzle39", 3)}, {}, {}, "mc39", "a2"},
        {"main5", {ge("puzzle39", 4)}, {"mov39"}, {}, "mc39", "a3"},
        {"main5", {ge("puzzle40", 1)}, {"mov40"}, {}, "mc40", "a2"},
        // The loft.
        {"main6", {ge("puzzle41", 1)}, {}, {}, "mc41", "a2"},
        {"main6", {ge("puzzle41", 2)}, {"mov41"}, {}, "mc41", "a3"},
        {"main6", {ge("puzzle42", 1)}, {"mov42"}, {}, "mc42", "a2"},
        {"main6", {ge("puzzle43", 1)}, {"mov43"}, {}, "mc43", "a2"},
        {"main6", {ge("puzzle44", 1)}, {}, {}, "mc44", "a2"},
        {"main6", {ge("puzzle44", 2)}, {"mov44"}, {}, "mc44", "a3"},
        {"main6", {ge("puzzle45", 1)}, {}, {}, "mc45", "a2"},
        {"main6", {ge("puzzle48", 2)}, {"mov45"}},
        {"main6", {ge("puzzle46", 1)}, {"mov46"}, {}, "mc46", "a2"},
        {"main6", {ge("puzzle47", 2)}, {}, {}, "mc47a", "a2"},
        {"main6", {ge("puzzle47", 3)}, {"mov47"}, {}, "mc47", "a2"},
        {"main6", {ge("puzzle48", 2)}, {}, {}, "mc48", "a2"},
        {"main6", {ge("puzzle48", 3)}, {"mov48"}, {}, "mc48", "a3"},
        {"main6", {ge("puzzle49", 3)}, {}, {}, "mc49", "a2"},
        {"main6", {ge("puzzle49", 4)}, {"mov49"}, {}, "mc49", "a3"},
    };
    return rules;
}

// The clips of each room that rest where the restore puts them.
const std::pair<const char*, std::vector<const char*>> stillClips[] = {
    {"main1", {"door", "oc1", "oc3", "oc4", "oc5", "mc2", "mc5", "mc6", "mc7", "bone"}},
    {"main2", {"oc8", "mc9", "mc10", "mc12", "mc13", "door1", "mc14"}},
    {"main3", {"mc15", "oc16", "oc17", "mc18", "oc19", "mc20", "mc21", "mc22", "stool"}},
    {"main4", {"oc23", "mc24", "mc25", "oc26", "mc27", "mc28", "mc29", "mc30"}},
    {"main5", {"mc34", "mc35", "mc36", "mc37", "mc38", "mc39", "mc40", "mc411"}},
    {"main6", {"mc41", "mc42", "mc43", "mc44", "mc45", "mc46", "mc47a", "mc47", "mc48", "mc49"}},
};

// The sideboard's rows: move k turns group k + 1, pressed on button `n<k + 1>`.
const BoardSearch<boards::RotateBoard>& rowsSearch() {
    static const BoardSearch<boards::RotateBoard> search = [] {
        const boards::RotateBoard::Layout layout = boards::level5::rowsAndColumns();
        BoardSearch<boards::RotateBoard> s;
        s.moves = static_cast<int>(layout.groups.size());
        s.apply = [](boards::RotateBoard& board, int move) { return board.turn(move + 1); };
        s.key = [](const boards::RotateBoard& board) {
            return std::string(board.pieces().begin(), board.pieces().end());
        };
        s.outOfPlace = [goal = layout.goal](const boards::RotateBoard& board) {
            int out = 0;
            for (int k = 1; k <= board.cells(); ++k) out += board.piece(k) != goal[static_cast<std::size_t>(k - 1)];
            return out;
        };
        return s;
    }();
    return search;
}

// The cabinet's arms: moves 0 .. places - 1 slide the token of place k + 1, then the selector's
// exchange, its turn back and its turn on.
const BoardSearch<boards::SelectorBoard>& armsSearch() {
    static const BoardSearch<boards::SelectorBoard> search = [] {
        const boards::SelectorBoard::Layout layout = boards::level5::armsAndSelector();
        const int places = layout.arms.cells();
        BoardSearch<boards::SelectorBoard> s;
        s.moves = places + 3;
        s.apply = [places](boards::SelectorBoard& board, int move) {
            if (move < places) return board.slide(move + 1);
            if (move == places) return board.exchange();
            return board.turn(move == places + 1 ? -1 : 1);
        };
        s.key = [](const boards::SelectorBoard& board) {
            std::string key;
            for (int k = 1; k <= board.places(); ++k) key += static_cast<char>(board.piece(k));
            key += static_cast<char>(board.held());
            key += static_cast<char>(board.facing());
            return key;
        };
        s.outOfPlace = [goal = layout.goal, empty = layout.empty](const boards::SelectorBoard& board) {
            int out = board.held() != empty;
            for (int k = 1; k <= board.places(); ++k) out += board.piece(k) != goal[static_cast<std::size_t>(k - 1)];
            return out;
        };
        return s;
    }();
    return search;
}

// The lamp's parts after the screwdriver, and what they say before the cover is off.
constexpr int wireItem = 8, plierItem = 12, tapeItem = 14;
constexpr int screwsFirstMessage = 22;
constexpr int frontDoorKeyItem = 40;
constexpr int handleItem = 19, wardrobeKeyItem = 21, wardrobePieceItem = 24, cabinetKeyItem = 37;
constexpr int toyFirstMessage = 23;
constexpr int caseButtonItem = 17, tinButtonItem = 23;
constexpr int coversFirstMessage = 24;
constexpr int knifeInPaperMessage = 25;
constexpr int dialFirstMessage = 26;

int roomNumber(std::string_view label) {
    return label.starts_with("main") && label.size() == 5 ? label[4] - '0' : 0;
}

}  // namespace

// The book of this level, not the engine's accessor of the same name.
Level5::Level5(const LevelPlatform& platform) : Level(platform, level5::book()) {}

// --- Panels ---

void Level5::armPanel(int number) {
    Clip layer = panel();
    const std::string n = std::to_string(number);
    Clip holder = layer.find("n" + n);
    holder.stop();
    holder.find("zoomUI2").setInteractive(false);
    holder.find("mc" + n).stop();
    if (number == 11 && counter("puzzle11a") < 1) setCounter("puzzle11a", 1);  // the plaque was read
    for (int lockPanel : {12, 18, 21, 29, 48}) {
        if (number != lockPanel) continue;
        holder.find("lock1").gotoAndStop(1);
        holder.find("lock1").hide();
    }
    if (!book().views.contains("a" + n)) enabletrue();
    armPickables("a" + n, "", layer);
    Level::armPanel(number);
}

void Level5::armInnerView(int view) {
    if (view == 3) {
        panel().find("lock1").gotoAndStop(1);
        panel().find("lock1").hide();
    }
    panel().find("mc").stop();
    enabletrue();
    Level::armInnerView(view);
}

void Level5::armPickables(const std::string& view, const std::string& state, const Clip& holder) {
    for (const Pickable& p : pickables) {
        if (view != p.view || state != p.state) continue;
        Clip pickable = holder.find(p.child);
        if (counter(p.counter) >= 1) {
            pickable.hide();
        } else if (p.guardedUntil && counter(p.guardedUntil) < 1) {
            // Taken from under its guard, it would take the guard's close-up out of the room, and with it
            // the only place where the guard is dealt with.
            armNeeds(pickable);
        } else {
            if (p.guardedUntil) pickable.offPress(scope());  // the guard's word no longer holds
            if (p.copy == 1) {
                object_takenfun(pickable, p.item, p.counter, counter(p.counter));
            } else {
                object_takenfun2(pickable, p.item, p.counter, counter(p.counter));
            }
        }
    }
}

void Level5::stateEntered(const ViewSteps& steps, const Clip& stateClip, int state) {
    Clip layer = panel();
    if (!layer.visible()) return;  // the hidden layer resting on a panel arms nothing that acts
    const std::string view(layer.currentLabel());
    const std::string label = steps.states[static_cast<std::size_t>(state)].label;
    const int value = counter(steps.counter);
    // The top drawer's close-up shows the bottom drawer's metal box below it, shut or open as in the room.
    if (view == "a18") layer.find("n18.box").gotoAndStop(counter("puzzle21") >= 2 ? 2 : 1);
    // and the bottom drawer's close-up the top drawer above it.
    if (view == "a21")
        layer.find("n21.drawer").gotoAndStop(counter("puzzle18") >= 3 ? 3 : counter("puzzle18") >= 2 ? 2 : 1);
    // The lounge's close-ups near the desk show the lamp's glow once it is mended.
    if (view.starts_with("a")) {
        if (Clip lamp = layer.find("n" + view.substr(1) + ".lamp")) lamp.gotoAndStop(counter("puzzle14") >= 4 ? 2 : 1);
    }
    // A state clip drawn as one solid picture still lets its objects, wheels and pieces take presses.
    stateClip.setMouseChildren(true);
    armPickables(view, label, stateClip);
    for (auto [quietView, quietState] : quietStates) {
        if (view == quietView && label == quietState) armSceneHint(false);
    }
    auto lockOf = [&](const char* panelView) { return layer.find("n" + std::string(panelView).substr(1) + ".lock1"); };

    if ((view == "a2" && label == "a2" && counter("puzzle31h") < 1) || (view == "a33" && label == "a2")) {
        // Roger has the bone: he trots off with it in the yard, and the panel comes back after; panel 33
        // gives way to the room as well.
        layer.hide();
        layer.gotoAndStop(1);
        restoreScene();
    } else if (view == "a10" && label == "a2") {
        stateClip.find("zoom52").setVisible(counter("puzzle52") < 1);
        if (counter("puzzle52") >= 1 && value < 2) {
            playsoundk("woodencup");
            setCounter("puzzle10", 2);
            stateClip.gotoAndPlay("a2");
        }
    } else if (view == "a12" && label == "a2") {
        armLock(stateClip, lockOf("a12"), 4, "puzzle12", boards::level5::panel12Lock().answer, "puzzle11a", "fix", "n",
                "a");
    } else if (view == "a12" && label == "a3") {
        showLockOpen(lockOf("a12"));
    } else if (view == "a14" && label == "a5") {
        if (value < 5) setCounter("puzzle14", 5);
    } else if (view == "a18" && label == "a2") {
        armLock(stateClip, lockOf("a18"), 4, "puzzle18", boards::level5::panel18Lock().answer, "ipuzzle5", "woodencup",
                "a", "n");
    } else if (view == "a18" && label == "a3") {
        showLockOpen(lockOf("a18"));
        visiblefalse(18);
    } else if (view == "a21" && label == "a2") {
        armLock(stateClip, lockOf("a21"), 4, "puzzle21", boards::level5::panel21Lock().answer, "ipuzzle6", "drawer",
                "a", "n");
    } else if (view == "a21" && label == "a3") {
        showLockOpen(lockOf("a21"));
        visiblefalse(33);
    } else if (view == "a22" && label == "a4") {
        stateClip.find("zoom53").setVisible(counter("puzzle53") < 1);
        if (counter("puzzle53") >= 1 && value < 4) {
            playsoundk("wooddoor");
            setCounter("puzzle22", 4);
            stateClip.gotoAndPlay("a4");
        }
    } else if (view == "a25" && label == "a2") {
        if (value < 2) armPieceBoard(stateClip);
    } else if (view == "a27" && label == "a2") {
        if (value < 2) setCounter("puzzle27", 2);
    } else if (view == "a29") {
        Clip lockButton = lockOf("a29");
        if (label == "a1" || label == "a2") lockButton.hide();
        if (label == "a2") {
            stateClip.find("s1").setVisible(counter("puzzle29a") >= 1);
            stateClip.find("s2").setVisible(counter("puzzle29b") >= 1);
            if (counter("puzzle29a") >= 1 && counter("puzzle29b") >= 1 && value == 1) {
                setCounter("puzzle29", 2);
                stateClip.gotoAndStop("a3");
            }
        } else if (label == "a3") {
            armLock(stateClip, lockButton, 4, "puzzle29", boards::level5::panel29Lock().answer, "ipuzzle8", "woodencup",
                    "a", "n");
        } else if (label == "a4") {
            showLockOpen(lockButton);
            visiblefalse(halfNoteItem);
            visiblefalse(joinedNoteItem);
        }
    } else if (view == "a30" && label == "a1") {
        stateClip.find("s1").setVisible(counter("puzzle30a") >= 1);
        stateClip.find("s2").setVisible(counter("puzzle30b") >= 1);
        if (counter("puzzle30a") >= 1 && counter("puzzle30b") >= 1 && value == 0) {
            setCounter("puzzle30", 1);
            stateClip.gotoAndStop("a2");
        }
    } else if (view == "a30" && label == "a2") {
        stateClip.find("zoom54").setVisible(counter("puzzle54") < 1);
        if (counter("puzzle54") >= 1 && value < 2) {
            playsoundk("woodslide");
            setCounter("puzzle30", 2);
            stateClip.gotoAndPlay("a2");
        }
    } else if ((view == "a31" || view == "a32") && label == "a2") {
        // The key turned: the panel gives way to the door opening in the room.
        layer.hide();
        layer.gotoAndStop(1);
        enablefalse();
        restoreScene();
    } else if ((view == "a45" || view == "iner12" || view == "iner13") && label == "a2") {
        checkLoftClue();
    } else if (view == "a47") {
        loftTilesEntered(stateClip, label);
    } else if (view == "a48" && label == "a2") {
        armLock(stateClip, lockOf("a48"), 4, "puzzle48", boards::level5::panel48Lock().answer, "puzzle8b", "fix", "n",
                "n");
    } else if (view == "a48" && label == "a3") {
        showLockOpen(lockOf("a48"));
        GlowVisFalseFun();
        visiblefalse(36);
        visiblefalse(38);
    } else if (view == "a49" && label == "a2") {
        stateClip.find("l1").hide();
    } else if (view == "a49" && label == "a3") {
        if (counter("puzzle53") >= 1 && value < 3) {
            // The loft's chest opens once the bedroom's screen is solved.
            setCounter("puzzle49", 3);
            armSceneHint(false);
            enablefalse();
            later(100ms, [stateClip] { stateClip.gotoAndPlay("a3"); });
        }
    } else if (view == "iner10" && label == "a3") {
        if (counter("puzzle54") >= 1 && value < 3) {
            setCounter("ipuzzle10", 3);
            armSceneHint(false);
            enablefalse();
            later(100ms, [stateClip] { stateClip.gotoAndPlay("a3"); });
        }
    } else if (view == "iner3") {
        Clip lockButton = layer.find("lock1");
        if (label == "a1") lockButton.hide();
        if (label == "a2")
            armLock(stateClip, lockButton, 3, "ipuzzle3", boards::level5::view3Lock().answer, "ipuzzle2", "woodenbox",
                    "n", "a");
        if (label == "a3") {
            showLockOpen(lockButton);
            visiblefalse(22);
        }
    } else if (view == "iner1" && label == "a2") {
        joinShovel();
    } else if (view == "iner4" && label == "a2") {
        showBoxOpen();
    } else if (view == "iner7" && label == "a2") {
        showKnifeUnwrapped();
        showNoteJoined();
    } else if ((view == "iner5" || view == "iner6" || view == "iner8") && label == "a2") {
        if (value < 2) setCounter(steps.counter, 2);  // the page is read
        if (view == "iner8") showNoteJoined();
    } else if (view == "iner9" && label == "a1") {
        armLid(stateClip);
    }
}

void Level5::armLock(const Clip& stateClip, const Clip& lockButton, int wheels, const char* counterName,
                     const std::vector<int>& answer, const char* clue, const char* sound, const char* buttons,
                     const char* wheelNames) {
    lockButton.show();
    lockButton.gotoAndStop(1);
    Clip needs = stateClip.find("objtext");
    needs.setVisible(counter(clue) < 1);
    armNeeds(needs);
    std::string at(stateClip.currentLabel());
    openLock(stateClip, wheels, counterName, answer, clue, at, buttons, sound, counter(counterName), wheelNames,
             lockButton);
}

void Level5::showLockOpen(const Clip& lockButton) {
    lockButton.show();
    lockButton.gotoAndStop(2);
}

void Level5::dropped(const DropRow& row, const Clip& state) {
    playsoundk(row.sound);
    if (row.view == "a14") {
        state.gotoAndPlay("a4");
    } else if (row.view == "a29") {
        placedPair(state, "puzzle29a", "puzzle29b", "puzzle29", 2, "a2");
    } else if (row.view == "a30") {
        placedPair(state, "puzzle30a", "puzzle30b", "puzzle30", 1, "a1");
    } else if (row.view == "iner8" || row.view == "a49") {
        state.find(row.view == "iner8" ? "puz24.l1" : "l1").show();
        state.gotoAndPlay("a2");
    } else if (row.view == "a39") {
        // The goblets stand on the shelf one by one; the slot stays while any is left.
        setCounter("Gobj1", counter("Gobj1") - 1);
        if (counter("puzzle39") >= 2 && counter("panel9") < 1) setCounter("panel9", 1);
        if (counter("Gobj1") > 0) visibletrue(30);
        GroupObjFun();
        state.gotoAndPlay(row.state);
    }
}

// The lamp's parts go on in the order of Grandad's card: before its cover is off, each part says so.
// The front door's key, tried while Lia's toy is still in the boot, says to take the toy first: once the
// door is open the yard is left behind.
void Level5::dropMissed(int item, const Clip& dragged) {
    if (item == frontDoorKeyItem && label() == "main1" && counter("puzzle10a") < 1 && counter("puzzle31") < 1) {
        Clip lock = openView() == "a31" ? panel().find(stateClip(31)) : gameMc().find("door");
        if ((openView().empty() || openView() == "a31") && lock.shown() && lock.overlaps(dragged.find("mj")))
            MFuntxt(toyFirstMessage);
        return;
    }
    if (answerEarlyItem(item, dragged)) return;
    if (openView() != "a14" || counter("puzzle14") >= 1) return;
    if (item != wireItem && item != plierItem && item != tapeItem) return;
    Clip spot = panel().find("n14.mc14.mc14a.objtext");
    if (spot.shown() && spot.overlaps(dragged.find("mj"))) MFuntxt(screwsFirstMessage);
}

// The wardrobe and the study's cabinet each take their things in a fixed order. One of them let go there
// before its turn is right but early: the place says what it still waits for, as a tap on it does, so
// that a refusal is not read as "never". The case's buttons come before its covers are open, and the crate
// is cut with the knife out of its paper, and the cabinet's key turns once its star panel is solved: each
// says what comes first.
bool Level5::answerEarlyItem(int item, const Clip& dragged) {
    struct Early {
        const char* view;
        std::vector<int> items;
        const char* counter;
        int done;     // the place answers so while its counter is below this
        int message;  // what it says; none: what a tap on its need-area says
    };
    static const Early places[] = {{"a22", {handleItem, wardrobeKeyItem, wardrobePieceItem}, "puzzle22", 3, 0},
                                   {"a28", {wrappedKnifeItem, unwrappedKnifeItem}, "puzzle28", 1, knifeInPaperMessage},
                                   {"a29", {caseButtonItem, tinButtonItem}, "puzzle29", 1, coversFirstMessage},
                                   {"a30", {cabinetKeyItem}, "puzzle30", 1, 0},
                                   {"a30", {cabinetKeyItem}, "puzzle30", 2, dialFirstMessage}};
    for (const Early& place : places) {
        if (openView() != place.view || counter(place.counter) >= place.done) continue;
        if (std::find(place.items.begin(), place.items.end(), item) == place.items.end()) continue;
        Clip state = panel().find(stateClip(std::stoi(std::string(place.view).substr(1))));
        if (!state.overlaps(dragged.find("mj"))) continue;
        if (place.message) {
            MFuntxt(place.message);
        } else {
            needobjtext();
        }
        return true;
    }
    return false;
}

void Level5::placedPair(const Clip& state, const char* first, const char* second, const char* counterName, int setTo,
                        const char* playFrom) {
    state.find("s1").setVisible(counter(first) >= 1);
    state.find("s2").setVisible(counter(second) >= 1);
    if (counter(first) >= 1 && counter(second) >= 1 && counter(counterName) < setTo) {
        setCounter(counterName, setTo);
        state.gotoAndPlay(playFrom);
    }
}

// --- The loft ---

// The loft's lock needs four findings together: the key on the stand, the tiles seen, and the comic
// book and the knife laid in their boxes.
void Level5::checkLoftClue() {
    bool complete =
        counter("puzzle45") >= 1 && counter("puzzle8c") >= 1 && counter("ipuzzle12") >= 1 && counter("ipuzzle13") >= 1;
    if (complete && counter("puzzle8b") < 1) setCounter("puzzle8b", 1);
}

void Level5::loftTilesEntered(const Clip& stateClip, const std::string& label) {
    Clip layer = panel();
    if (label == "a1" && counter("puzzle47") < 1) {
        if (counter("puzzle48") < 2) {
            if (counter("puzzle8c") < 1) setCounter("puzzle8c", 1);
            checkLoftClue();
        } else {
            Click_Movefun(stateClip, stateClip, "puzzle47", "a1", "fix", 0);
        }
    } else if (label == "a3" && counter("puzzle47") < 3) {
        // A tile picked up trades with a neighbour on the ring; any other press puts it down. Every
        // press clicks.
        tiles_.emplace(scope(), boards::level5::panel47Ring(), GraphView::Control::PickThenPlaceOrDrop);
        tiles_->restart(stateClip.find("puzz47"), "t",
                        {[this](int, int) { playsoundk("metalswap"); },
                         [this, stateClip] {
                             later(500ms, [this, stateClip] {
                                 setCounter("puzzle47", 3);
                                 enablefalse();
                                 playsoundk("portalSpark");
                                 stateClip.gotoAndPlay("a3");
                             });
                         },
                         [this](int) { playsoundk("metalclick12"); }});
    } else if (label == "a4") {
        // The tiles in place: the panel gives way to the loft, which counts the fourth finding.
        layer.hide();
        layer.gotoAndStop(1);
        restoreScene();
    }
}

// A moved piece is drawn on its new cell at once; it glides there from the cell it left, with input
// held until it arrives.
void Level5::glide(const Clip& piece, Point start, Milliseconds time) {
    Point home = piece.position();
    piece.setPosition(start);
    enablefalse();
    scope().tween(piece, time, {.x = home.x, .y = home.y, .ease = Ease::BackOut}, [this] { enabletrue(); });
}

// --- Panel 25's pieces and the lid of the box ---

void Level5::armPieceBoard(const Clip& stateClip) {
    Clip board = stateClip.find("puzz5");
    board.find("aa").gotoAndStop(1);
    placedPieces_ = 0;
    for (int k = 1; k <= 6; ++k) {
        Clip place = board.numbered("t", k);
        Clip piece = board.numbered("g", k);
        place.gotoAndStop(1);
        place.show();
        piece.gotoAndStop(1);
        piece.show();
        piece.onPress(scope(), [this, board, place, piece, stateClip] {
            piece.offPress(scope());
            board.addChild(piece);  // to the front of the board
            enablefalse();
            playsoundk("fix");
            TweenTo to{.x = place.x(), .y = place.y(), .scaleX = 1.f, .scaleY = 1.f};
            scope().tween(piece, 500ms, to, [this, place, piece, stateClip] {
                enabletrue();
                piece.hide();
                place.gotoAndStop(2);
                if (++placedPieces_ < 6 || counter("puzzle25") >= 2) return;
                setCounter("puzzle25", 2);
                stateClip.gotoAndStop("a3");
            });
        });
    }
}

void Level5::armLid(const Clip& view) {
    if (counter("ipuzzle9") >= 1) return;
    bool clueSeen = counter("puzzle27") >= 1;  // the wiped picture shows where the tiles go
    Clip needs = view.find("objtext");
    Clip skip = view.find("skipbtn");
    needs.setVisible(!clueSeen);
    armNeeds(needs);
    skip.setVisible(clueSeen);
    skip.onPress(scope(), [this] {
        playsound("Marrowsnd");
        auto paid = scope().guard([this](bool granted) { lidSkipPaid(granted); });
        LevelCharges& charges = shell()->charges();
        if (charges.skipPaid(level(), 5)) {
            charges.reduceSkip(paid, level(), 5);
        } else {
            charges.deductSkipPuzzleCoins(paid, level(), 5);
        }
    });
    lid_.emplace(scope(), boards::level5::view9Slide(), GraphView::Control::PickThenPlace);
    lid_->restart(view.find("puz1"), "n",
                  {[this, view](int from, int to) {
                       playsoundk("fix");
                       Clip board = view.find("puz1");
                       glide(board.numbered("n", to), board.numbered("n", from).position(), 500ms);
                   },
                   [this, view] {
                       setCounter("ipuzzle9", 1);
                       playsoundk("wooddoor");
                       view.gotoAndPlay("a1");
                   }});
}

void Level5::lidSkipPaid(bool paid) {
    updateCoins();
    if (!paid || openView() != "iner9" || counter("ipuzzle9") >= 1) return;
    setCounter("ipuzzle9", 1);
    enablefalse();
    panel().find("mc").gotoAndPlay("a1");
}

// --- Rooms ---

void Level5::enteredRoom(const Room& room) {
    setCounter("labclose", roomNumber(room.label));
    Clip text = gameMc().find("stxt");
    if (!text.visible()) {
        text.hide();
        text.gotoAndStop(1);
    }
    if (room.label == "main5" && counter("panel7") < 1) showText(1);
    if (room.label == "main6" && counter("panel8") < 1) showText(1);
}

bool Level5::endTextDue() const {
    return counter("tasvar3") >= 2 && counter("panel1") < 1;
}

void Level5::restoreScene() {
    const std::string room(label());
    GlitterFun();
    if (!panel().visible()) armSceneHint(true);
    for (const auto& [still, clips] : stillClips) {
        if (room != still) continue;
        for (const char* name : clips) gameMc().find(name).stop();
    }
    applyRoomRules(room);
    if (!panel().visible()) {
        joinShovel();
        showBoxOpen();
        showKnifeUnwrapped();
        showNoteJoined();
    }
    // The study's clips are all rules; the other rooms have objects with steps of their own.
    if (room == "main1") {
        restoreYard();
    } else if (room == "main2") {
        restoreLounge();
    } else if (room == "main3") {
        restoreBedroom();
    } else if (room == "main5") {
        restoreShed();
    } else if (room == "main6") {
        restoreLoft();
    }
    if ((room == "main3" || room == "main4") && endTextDue() && !gameMc().find("stxt").visible()) showText(1);
}

void Level5::applyRoomRules(const std::string& room, bool poses) {
    Clip scene = gameMc();
    for (const RoomRule& rule : roomRules()) {
        if (rule.room != room || !allHold(rule.when, *this)) continue;
        for (const char* name : rule.hide) scene.find(name).hide();
        for (const char* name : rule.show) scene.find(name).show();
        if (poses && rule.clip) scene.find(rule.clip).gotoAndStop(rule.label);
    }
}

// What was just taken leaves the room behind the close-up at once, not on the next entry. Poses wait
// for the entry, so that no move of the room is cut short.
void Level5::afterPickUp() {
    applyRoomRules(std::string(label()), false);
}

void Level5::restoreYard() {
    Clip scene = gameMc();
    // Under the porch roof: without the ladder the shovel head is out of reach.
    scene.find("objtext").onPress(scope(), [this] {
        if (counter("puzzle31g") < 1) MFuntxt(8);
    });
    Clip ladder = scene.find("mc2");
    if (counter("puzzle31g") < 1 && ladder.currentLabel() != "a2") {
        ladder.setFrameScript(scope(), "a2", [this, ladder] {
            ladder.stop();
            enabletrue();
            applyRoomRules("main1");
        });
    }
    Clip bone = scene.find("bone");
    bone.setFrameScript(scope(), "a1", [this, bone] { boneStep(bone, false); });
    bone.setFrameScript(scope(), "a2", [this, bone] { boneStep(bone, true); });
    bindDoor("door", "puzzle34", "puzzle31", true);
    if (counter("task1") < 1 && counter("zpuzzlesolved1") >= 1) taskappearfun();
}

void Level5::boneStep(const Clip& bone, bool arrived) {
    bone.stop();
    if (!arrived) {
        bone.hide();
        if (counter("puzzle31f") < 1) return;
        if (counter("puzzle31h") >= 1) {
            bone.show();
            bone.gotoAndStop("a2");
            return;
        }
        // Roger jumps for the bone and carries it off to his kennel.
        enablefalse();
        panel().hide();
        bone.show();
        bone.gotoAndPlay("a1");
        setCounter("puzzle31h", 1);
        return;
    }
    enabletrue();
    bone.show();
    if (counter("puzzle31e") >= 1) return;
    setCounter("puzzle31e", 1);
    // The way to the scroll is free: the panel comes back where the player left it.
    landOnPanel("main1", 2);
}

// The handle is on the head: the strip shows the shovel where the head lay, and the view shows it whole.
// A game left while the handle slid on comes back with the shovel already joined.
void Level5::joinShovel() {
    if (counter("ipuzzle1") != 1) return;
    exchangeItem(3, 7);
    setCounter("ipuzzle1", 2);
    playsound("Mitemcollect");
    NProgresscheck();
}

// The key turned in the small box: its slot shows the box open. A game left as it opened comes back so.
void Level5::showBoxOpen() {
    if (counter("ipuzzle4") == 1 && holds(shutBoxItem)) exchangeItem(shutBoxItem, openBoxItem);
}

// The paper undone: the strip shows the knife bare on it until it is taken out, and so does a game left then.
void Level5::showKnifeUnwrapped() {
    if (counter("ipuzzle7") == 1 && holds(wrappedKnifeItem)) exchangeItem(wrappedKnifeItem, unwrappedKnifeItem);
}

// The halves laid together: the strip shows the whole note, and so does a game left then.
void Level5::showNoteJoined() {
    if (counter("ipuzzle8") >= 2 && holds(halfNoteItem)) exchangeItem(halfNoteItem, joinedNoteItem);
}

void Level5::bindDoor(const char* doorName, const char* openCounter, const char* unlockCounter, bool leadsOn) {
    Clip door = gameMc().find(doorName);
    std::string opened = openCounter, unlocked = unlockCounter;
    door.setFrameScript(scope(), "a1", [this, door, opened, unlocked] {
        door.stop();
        if (counter(unlocked) < 1) return;
        if (counter(opened) >= 1) {
            door.gotoAndStop("a2");
            return;
        }
        enablefalse();
        playsoundk("woodenbox");
        door.gotoAndPlay("a1");
    });
    door.setFrameScript(scope(), "a2", [this, door, opened, leadsOn] {
        door.stop();
        enabletrue();
        if (counter(opened) < 1) setCounter(opened, 1);
        if (leadsOn) {
            goTo("main2");
        } else {
            gameMc().find("mov32").hide();
        }
    });
}

void Level5::restoreLounge() {
    bindDoor("door1", "puzzle35", "puzzle32", false);
}

void Level5::restoreBedroom() {
    Clip scene = gameMc();
    // The vent is high up: without the stool it is out of reach.
    scene.find("objtext1").onPress(scope(), [this] {
        if (counter("puzzle36") < 1) MFuntxt(8);
    });
    Clip stool = scene.find("stool");
    stool.setFrameScript(scope(), "a1", [this, stool] {
        stool.stop();
        enabletrue();
        if (counter("puzzle36") >= 1) {
            stool.gotoAndStop("a2");
            return;
        }
        armNeeds(stool.find("objtext"));
    });
    stool.setFrameScript(scope(), "a2", [this, stool] {
        stool.stop();
        enabletrue();
        if (counter("puzzle36") < 2) setCounter("puzzle36", 2);
        applyRoomRules("main3");
    });
}

void Level5::restoreShed() {
    // The turning cage by the door: it takes item 55, turns and gives up a scroll.
    Clip cage = gameMc().find("mc411");
    cage.setFrameScript(scope(), "a1", [this, cage] {
        cage.stop();
        enabletrue();
        if (counter("puzzle50") >= 1) {
            cage.gotoAndStop("a2");
            return;
        }
        armNeeds(cage.find("objtext"));
    });
    cage.setFrameScript(scope(), "a2", [this, cage] {
        cage.stop();
        enabletrue();
        Clip scroll = cage.find("oc33");
        if (counter("puzzle50") >= 2) {
            scroll.hide();
        } else {
            object_takenfun(scroll, 33, "puzzle50", counter("puzzle50"));
        }
    });
    for (auto [cue, sound] : {std::pair{"p1", "magicrotate"}, {"p2", "magiceffect"}, {"p3", "metalcagedrop"}}) {
        cage.setFrameScript(scope(), cue, [this, sound = sound] { playsoundk(sound); });
    }
}

void Level5::restoreLoft() {
    if (counter("puzzle47") >= 3 && counter("tasvar4") < 1) {
        // The fourth finding has no card of its own: the card shows, and the task button takes it away.
        setCounter("tasvar4", 1);
        taskappearfun();
    }
}

bool Level5::sceneHintSlot(const Room& room, int slot) const {
    Clip scene = gameMc();
    auto spotShown = [&](int spot) {
        Clip hot = scene.numbered("mov", spot);
        return hot && hot.visible();
    };
    int spot = room.firstPanel + slot - 1;
    if (spot <= room.lastPanel) return spotShown(spot);
    if (room.label == "main1" && slot == 8) return counter("puzzle31") < 1;  // the front door's lock
    if (room.label == "main2" && slot == 8) return true;                     // the hall door
    if (room.label == "main3" && slot == 9) return !spotShown(22);           // the arrow on
    if (room.label == "main5" && slot == 8) return scene.find("main3").visible();
    return room.label == "main5" && slot == 9;
}

// --- The letters ---

void Level5::showText(int page) {
    Clip text = gameMc()["stxt"];
    text.show();
    text.gotoAndStop(page);
    text.on(Event::Press, scope(), "stxtfun", [this](const ClipEvent& e) { textPressed(e); });
}

void Level5::textPressed(const ClipEvent& event) {
    Clip text = gameMc()["stxt"];
    GlowVisFalseFun();
    std::string name(event.target.name());
    auto close = [this, text] {
        text.hide();
        text.off(Event::Press, scope(), "stxtfun");
    };
    if (name == "nextbtn" || name == "prevbtn") {
        playsound("Marrowsnd");
        int page = text.currentFrame() + (name == "nextbtn" ? 1 : -1);
        text.gotoAndStop(std::max(1, std::min(page, text.totalFrames())));
        return;
    }
    if (name != "skipbtn" && name != "closetextbtn") return;
    playsound("Mclosebtn");
    std::string_view room = label();
    bool endText = (room == "main3" || room == "main4") && text.currentFrame() == 1 && endTextDue();
    if (endText) {
        // Grandad's letter read (or skipped): the level is done.
        setCounter("panel1", 1);
        close();
        goTo("cong");
    } else if (name == "skipbtn") {
        close();
    }
}

void Level5::inputOpened() {
    // Task 3 acknowledged: Grandad's letter comes up where the last of his things was found.
    std::string_view room = label();
    if ((room == "main3" || room == "main4") && endTextDue() && !gameMc().find("stxt").visible()) showText(1);
}

// --- Puzzle screens ---

void Level5::restartPuzzle(const PuzzleScreen& screen) {
    solving_ = false;
    Clip scene = gameMc();
    if (screen.label == "zoom51") {
        armRings(scene.find("puzz3"));
    } else if (screen.label == "zoom52" && counter("puzzle10") < 2) {
        const boards::RotateBoard::Layout layout = boards::level5::rowsAndColumns();
        const std::vector<std::vector<int>> groups = layout.groups;
        rows_.emplace(layout);
        Clip board = scene.find("puz42");
        auto draw = [this, board] {
            for (int k = 1; k <= rows_->cells(); ++k) board.numbered("q", k).gotoAndStop(rows_->piece(k));
        };
        draw();
        for (int k = 1; k <= rows_->groups(); ++k) {
            Clip button = board.numbered("n", k);
            button.gotoAndStop(1);
            button.onPress(scope(), [this, k, button, draw, board, groups] {
                if (solving_) return;
                playsoundk("fix");
                button.gotoAndStop(2);
                scope().after(80ms, [button] { button.gotoAndStop(1); });
                rows_->turn(k);
                draw();
                // Each token of the group glides in from the place before it, the first from the last.
                const std::vector<int>& group = groups[static_cast<std::size_t>(k - 1)];
                std::vector<Point> homes;
                homes.reserve(group.size());
                for (int cell : group) homes.push_back(board.numbered("q", cell).position());
                for (std::size_t g = 0; g < group.size(); ++g) {
                    glide(board.numbered("q", group[g]), homes[(g + group.size() - 1) % group.size()], 500ms);
                }
                if (rows_->solved()) solved("puzzle52", "main2", 10);
            });
        }
    } else if (screen.label == "zoom53" && counter("puzzle22") < 4) {
        links_.emplace(scope(), boards::level5::placeSwap(), GraphView::Control::PickThenPlace);
        Clip board = scene.find("puz43");
        links_->restart(board, "i",
                        {[this, board](int from, int to) {
                             playsoundk("fix");
                             // The two places trade what they hold: each glides in from the other.
                             Clip a = board.numbered("i", from), b = board.numbered("i", to);
                             Point atA = a.position(), atB = b.position();
                             glide(b, atA, 500ms);
                             glide(a, atB, 500ms);
                         },
                         [this] { solved("puzzle53", "main3", 22); }});
    } else if (screen.label == "zoom54" && counter("puzzle30") < 2) {
        arms_.emplace(boards::level5::armsAndSelector());
        Clip board = scene.find("puz44");
        board.gotoAndStop(1);
        Clip selector = board.find("rot");
        selector.setRotation(0);
        auto draw = [this, board, selector] {
            for (int k = 1; k <= arms_->places(); ++k) board.numbered("i", k).gotoAndStop(arms_->piece(k));
            selector.find("mc").gotoAndStop(arms_->held());
        };
        auto check = [this] {
            if (arms_->solved()) solved("puzzle54", "main4", 30);
        };
        draw();
        for (int k = 1; k <= arms_->places(); ++k) {
            board.numbered("i", k).onPress(scope(), [this, k, draw, check] {
                if (solving_) return;
                playsoundk("swap");
                if (arms_->slide(k)) draw();
                check();
            });
        }
        selector.onPress(scope(), [this, draw, check] {
            if (solving_) return;
            playsoundk("fix");
            if (arms_->exchange()) draw();
            check();
        });
        for (int turn : {-1, 1}) {
            Clip button = board.numbered("r", turn < 0 ? 1 : 2);
            button.gotoAndStop(1);
            button.onPress(scope(), [this, turn, button, selector, check] {
                if (solving_ || !arms_->turn(turn)) return;
                playsoundk("fix");
                enablefalse();
                button.gotoAndStop(2);
                scope().after(600ms, [button] { button.gotoAndStop(1); });
                scope().tween(selector, 500ms, {.rotation = selector.rotation() + 60.f * static_cast<float>(turn)},
                              [this, check] {
                                  enabletrue();
                                  check();
                              });
            });
        }
    }
}

// The two rings: a pointer trades angles with another of its own ring; the rings are solved when every
// pointer stands at the angle the artwork lays it at.
void Level5::armRings(const Clip& board) {
    static const int startAngles[8] = {45, -45, 0, 135, -135, 90, -90, 180};
    static const int innerFrames[8] = {2, 8, 1, 7, 6, 5, 4, 3};
    board.gotoAndStop(1);
    auto piece = [board](int k) { return board.numbered(k <= 8 ? "i" : "n", k <= 8 ? k : k - 8); };
    if (ringHome_.empty()) {
        for (int k = 1; k <= 16; ++k) ringHome_.push_back(piece(k).rotation());
    }
    ringChosen_ = 0;
    for (int k = 1; k <= 16; ++k) {
        Clip p = piece(k);
        p.setGlow(std::nullopt);
        p.setRotation(static_cast<float>(startAngles[(k - 1) % 8]));
        p.gotoAndStop(k <= 8 ? innerFrames[k - 1] : k - 8);
        p.onPress(scope(), [this, k, piece] {
            if (solving_) return;
            for (int j = 1; j <= 16; ++j) piece(j).setGlow(std::nullopt);
            Clip pressed = piece(k);
            pressed.parent().addChild(pressed);
            pressed.setGlow(Glow{0xffffff, 1.f, 20.f});
            int first = ringChosen_;
            if (first == 0) {
                ringChosen_ = k;
                return;
            }
            ringChosen_ = 0;
            if (first == k || (first <= 8) != (k <= 8)) {
                pressed.setGlow(std::nullopt);
                return;
            }
            enablefalse();
            playsoundk("fix");
            Clip a = piece(first);
            const Clip& b = pressed;
            float angleA = a.rotation(), angleB = b.rotation();
            scope().tween(a, 1000ms, {.rotation = angleB});
            scope().tween(b, 1000ms, {.rotation = angleA}, [this, piece] {
                enabletrue();
                for (int j = 1; j <= 16; ++j) piece(j).setGlow(std::nullopt);
                auto same = [](float x, float y) {
                    int d = (static_cast<int>(std::lround(x - y)) % 360 + 360) % 360;
                    return d == 0;
                };
                bool home = true;
                for (int j = 1; j <= 16; ++j) {
                    bool here = same(piece(j).rotation(), ringHome_[static_cast<std::size_t>(j - 1)]);
                    if (j <= 8 && here) piece(j).setGlow(Glow{0xffffff, 1.f, 20.f});
                    home = home && here;
                }
                if (home) solved("puzzle51", "main2", 16);
            });
        });
    }
}

// --- What the test driver presses ---

Clip Level5::nextAnswerPress() const {
    if (Clip press = Level::nextAnswerPress()) return press;  // the wheel locks
    for (const auto* board : {&lid_, &links_, &tiles_}) {
        if (*board) {
            if (Clip press = (*board)->nextAnswerPress()) return press;
        }
    }
    if (Clip press = nextPiecePress()) return press;
    if (Clip press = nextRowsPress()) return press;
    return nextArmsPress();
}

// Panel 25's pieces go in any order: the next one still lying loose.
Clip Level5::nextPiecePress() const {
    if (openView() != "a25") return {};
    Clip board = panel().find("n25.mc25.mc25a.puzz5");
    if (!board || !board.shown()) return {};
    for (int k = 1; k <= boards::level5::panel25Pieces(); ++k) {
        Clip piece = board.numbered("g", k);
        if (piece.shown() && piece.listens(Event::Press)) return piece;
    }
    return {};
}

Clip Level5::nextRowsPress() const {
    Clip board = gameMc().find("puz42");
    if (!rows_ || label() != "zoom52" || solving_ || !board.shown()) return {};
    int move = rowsSearch().next(*rows_, rowsWay_);
    return move < 0 ? Clip{} : board.numbered("n", move + 1);
}

Clip Level5::nextArmsPress() const {
    Clip board = gameMc().find("puz44");
    if (!arms_ || label() != "zoom54" || solving_ || !board.shown()) return {};
    int move = armsSearch().next(*arms_, armsWay_);
    int places = arms_->places();
    if (move < 0) return {};
    if (move < places) return board.numbered("i", move + 1);
    if (move == places) return board.find("rot");
    return board.numbered("r", move == places + 1 ? 1 : 2);
}

void Level5::solved(const std::string& counterName, const std::string& room, int number) {
    // One landing, however the last move came; leaving the screen first cancels it.
    if (solving_) return;
    solving_ = true;
    setCounter(counterName, 1);
    // A board solved by hand is a step the player sees done; a skip bought counts none.
    NProgresscheck();
    puzzleSolved([this, room, number] { landOnPanel(room, number); });
}

}  // namespace tamboril::level5
