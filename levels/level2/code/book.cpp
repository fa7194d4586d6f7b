#include "levels/level2/code/book.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/engine/level.h"

namespace tamboril::level2 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The level's saved counters, each with what it counts in the world. Every one is a key of the record.
const SavedCounter savedCounters[] = {
    {"puzzle1", "the wheelbarrow: 1 tarpaulin thrown back, 2 rake head taken"},
    {"puzzle2", "the stick taken from the bean poles"},
    {"puzzle3", "the half seed card taken from the shed door"},
    {"puzzle4", "the folding stool taken"},
    {"puzzle5", "the stool set under the apple tree"},
    {"puzzle6", "the other half card taken from the birdhouse"},
    {"puzzle7", "the pond: 1 box raked to the bank, 2 box taken"},
    {"puzzle8", "the back door unlocked"},
    {"puzzle9", "the desk drawer: 1 drawn out, 2 book taken"},
    {"puzzle10", "the satchel: 1 opened, 2 laptop taken"},
    {"puzzle11", "the cabinet key taken from its hook"},
    {"puzzle12", "the glass cabinet: 1 unlocked, 2 book taken"},
    {"puzzle13", "the strongbox: 1 lid found, 2 wheels opened, 3 folded paper taken"},
    {"puzzle14", "the slate wiped with the cloth"},
    {"puzzle15", "the dial cabinet: 1 opened, 2 dials solved, 3 torn page taken"},
    {"puzzle6a", "the dial cabinet's clue: the slate wiped and every book read"},
    {"puzzle16", "the cloth taken from the potting bench"},
    {"puzzle17", "the bench cupboard: 1 opened, 2 water bottle taken"},
    {"puzzle18", "the torn corner taken from the trellis"},
    {"puzzle19", "the seed chest: 1 opened, 2 book taken"},
    {"puzzle20", "the old pan taken"},
    {"puzzle21", "the rain barrel: 1 bailed with the pan, 2 book taken"},
    {"puzzle22", "the torn corner taken from the big pot"},
    {"puzzle23", "the plant stand's drawer: 1 opened, 2 torn corner taken"},
    {"puzzle24", "the crate: 1 opened, 2 book taken"},
    {"puzzle23a", "the moon-lily: 1 mosaic solved, 2 lid aside, 3 leaves brushed off, 4 watered"},
    {"ipuzzle1", "the rake head: 1 stick fitted, 2 the head in the strip become the rake"},
    {"ipuzzle2", "the seed card: 1 both halves together, the box's clue"},
    {"ipuzzle3", "the box: 1 turned to its tiles, 2 tiles solved, 3 house key taken"},
    {"ipuzzle4", "the laptop: 1 opened, 2 woken, 3 keys entered, 4 pendrive in, 5 file opened"},
    {"ipuzzle5", "all five books read"},
    {"ipuzzle6b", "the trellis corner placed on the torn page"},
    {"ipuzzle6c", "the pot's corner placed on the torn page"},
    {"ipuzzle6d", "the drawer's corner placed on the torn page"},
    {"ipuzzle6", "the torn page: 1 mended, 2 turned over, the strongbox's clue"},
    {"ipuzzle7", "the folded paper read: the laptop's key order"},
    {"ipuzzle12", "the cut scene of the lily opening begun"},
    {"panel1", "the lily's letter closed or skipped"},
    {"panel2", "the lily's letter read to its last page"},
    // Keys that the record carries and no step of this level sets: the rooms the house never opens.
    {"tasvar4", "kept in the record, never set"},
    {"puzzle30", "kept in the record, never set"},
    {"puzzle31", "kept in the record, never set"},
    {"puzzle34", "kept in the record, never set"},
    {"ipuzzle10", "kept in the record, never set"},
    {"ipuzzle10a", "kept in the record, never set"},
    {"ipuzzle10b", "kept in the record, never set"},
};

// --- The hint script ---

HintTarget spot(int n, const char* room) {
    return spotHint(n, room);
}
HintTarget pointer(int n) {
    return pointerHint(n);
}
HintTarget picture(int n) {
    return explanationHint(n);
}
// An item dragged into the open panel or view (demonstration frame 10).
HintTarget drag(int frame) {
    return itemHint(frame, 10);
}
// An item that opens its own view, in the room where that view is used.
HintTarget open(int frame, const char* room = "") {
    return itemHint(frame, 0, room);
}

// The pointers at the ways between the rooms: from `from` towards `to`.
int wayPointer(const std::string& from, const std::string& to) {
    if (from == "main1") return 42;                       // the open back door
    if (from == "main2") return to == "main1" ? 44 : 43;  // the garden door, the glass door
    return 45;                                            // the study door
}

// One step of the walkthrough, in the order of the full solution: it is open while `open` holds, and
// `room` is where it is done ("" for an item that works anywhere or a hot spot, which names its room).
struct Step {
    Tests open;
    HintTarget target;
    std::string room = {};
};

std::vector<Step> walkthrough() {
    return {
        // The garden: the way into the house.
        {{below("puzzle1", 2)}, spot(1, "main1")},
        {{below("puzzle2", 1)}, spot(2, "main1")},
        {{below("ipuzzle1", 2)}, open(1, "main1")},
        {{below("puzzle3", 1)}, spot(3, "main1")},
        {{below("puzzle4", 1)}, spot(4, "main1")},
        {{below("puzzle5", 1)}, spot(5, "main1")},
        {{below("puzzle6", 1)}, spot(6, "main1")},
        {{below("ipuzzle2", 1)}, open(5, "main1")},
        {{below("puzzle7", 2)}, spot(7, "main1")},
        {{below("ipuzzle3", 3)}, open(6, "main1")},
        {{below("puzzle8", 1)}, spot(8, "main1")},
        // The study's drawer, satchel, key and cabinet; then everything in the glasshouse.
        {{below("puzzle9", 2)}, spot(9, "main2")},
        {{below("puzzle10", 2)}, spot(10, "main2")},
        {{below("puzzle11", 1)}, spot(11, "main2")},
        {{below("puzzle12", 2)}, spot(12, "main2")},
        {{below("puzzle16", 1)}, spot(16, "main3")},
        {{below("puzzle17", 2)}, spot(17, "main3")},
        {{below("puzzle18", 1)}, spot(18, "main3")},
        {{below("puzzle19", 2)}, spot(19, "main3")},
        {{below("puzzle20", 1)}, spot(20, "main3")},
        {{below("puzzle21", 2)}, spot(21, "main3")},
        {{below("puzzle22", 1)}, spot(22, "main3")},
        {{below("puzzle23", 2)}, spot(23, "main3")},
        {{below("puzzle24", 2)}, spot(24, "main3")},
        // The moon-lily: the mosaic, the lid, the water, the letter, the cut scene.
        {{below("puzzle23a", 1)}, pointer(41), "main3"},
        {{below("puzzle23a", 3)}, pointer(39), "main3"},
        {{below("puzzle23a", 4)}, itemHint(16, 11, "main3")},
        {{below("panel1", 1)}, HintTarget{}, "main3"},
        {{below("ipuzzle12", 1)}, HintTarget{}},
        // Back in the study: the slate, the books, the dials, the page, the strongbox and the laptop.
        {{below("puzzle14", 1)}, spot(14, "main2")},
        {{below("puzzle6a", 1)}, open(9, "main2")},
        {{below("puzzle15", 3)}, spot(15, "main2")},
        {{below("ipuzzle6", 2), below("puzzle13", 2)}, open(14, "main2")},
        {{below("puzzle13", 3)}, spot(13, "main2")},
        {{below("ipuzzle7", 1)}, open(13, "main2")},
        {{below("ipuzzle4", 5)}, open(10, "main2")},
    };
}

// The walkthrough as seen from one room: a step done in another room is first a pointer at the way
// there.
std::vector<HintRule> roomRows(const std::string& scene) {
    std::vector<HintRule> rows;
    for (const Step& step : walkthrough()) {
        HintTarget target = step.target;
        if (!step.room.empty() && step.room != scene) target = pointer(wayPointer(scene, step.room));
        rows.push_back({scene, "", step.open, target});
    }
    return rows;
}

// The hint rows of one open panel or view.
struct Row {
    Tests all;
    HintTarget target;
    std::function<bool(const Level&)> also = {};
};

void add(std::vector<HintRule>& script, const std::string& view, std::vector<Row> rows) {
    for (Row& row : rows) script.push_back({"", view, std::move(row.all), row.target, {}, std::move(row.also)});
    // Whatever else: nothing is left to do here, or the item it wants is still to be found.
    script.push_back({"", view, {}, backHint()});
}

// Whether the number clips of panel 13's strongbox stand at its answer.
bool strongboxAtAnswer(const Level& level) {
    Clip box = level.gameMc().find("panell.n13.mc13.mc13a");
    const int answer[] = {8, 3, 5, 2};
    for (int i = 0; i < 4; ++i) {
        if (box.numbered("n", i + 1).currentFrame() != answer[i]) return false;
    }
    return true;
}

std::vector<HintRule> hintScript() {
    std::vector<HintRule> s;
    s.push_back({"zoom51", "", {}, picture(28)});
    s.push_back({"zoom12", "", {}, HintTarget{}});
    // The pendrive and the torn page's corners work only over the study and the glasshouse.
    s.push_back({"main1", "iner4", {is("ipuzzle4", 3)}, backHint()});
    s.push_back({"main1", "iner6", {below("ipuzzle6", 1)}, backHint()});

    add(s, "a1", {{{below("puzzle1", 1)}, pointer(2)}, {{is("puzzle1", 1)}, pointer(1)}});
    add(s, "a2", {{{below("puzzle2", 1)}, pointer(3)}});
    add(s, "a3", {{{below("puzzle3", 1)}, pointer(4)}});
    add(s, "a4", {{{below("puzzle4", 1)}, pointer(5)}});
    add(s, "a5", {{{below("puzzle5", 1), atLeast("puzzle4", 1)}, drag(4)}});
    add(s, "a6", {{{below("puzzle6", 1)}, pointer(6)}});
    add(s, "a7", {{{below("puzzle7", 1), atLeast("ipuzzle1", 2)}, drag(7)}, {{is("puzzle7", 1)}, pointer(7)}});
    add(s, "a8", {{{below("puzzle8", 1), atLeast("ipuzzle3", 3)}, drag(8)}});
    add(s, "a9", {{{below("puzzle9", 1)}, pointer(8)}, {{is("puzzle9", 1)}, pointer(9)}});
    add(s, "a10", {{{below("puzzle10", 1)}, pointer(10)}, {{is("puzzle10", 1)}, pointer(11)}});
    add(s, "a11", {{{below("puzzle11", 1)}, pointer(12)}});
    add(s, "a12", {{{below("puzzle12", 1), atLeast("puzzle11", 1)}, drag(11)}, {{is("puzzle12", 1)}, pointer(13)}});
    add(s, "a13",
        {{{below("puzzle13", 1)}, pointer(14)},
         {{is("puzzle13", 1), atLeast("ipuzzle6", 1)}, pointer(15), strongboxAtAnswer},
         {{is("puzzle13", 1), atLeast("ipuzzle6", 1)}, picture(15)},
         {{is("puzzle13", 2)}, pointer(16)}});
    add(s, "a14", {{{below("puzzle14", 1), atLeast("puzzle16", 1)}, drag(15)}});
    add(s, "a15",
        {{{below("puzzle15", 1)}, pointer(17)},
         {{is("puzzle15", 1), atLeast("puzzle6a", 1)}, picture(16)},
         {{is("puzzle15", 2)}, pointer(18)}});
    add(s, "a16", {{{below("puzzle16", 1)}, pointer(19)}});
    add(s, "a17", {{{below("puzzle17", 1)}, pointer(20)}, {{is("puzzle17", 1)}, pointer(21)}});
    add(s, "a18", {{{below("puzzle18", 1)}, pointer(22)}});
    add(s, "a19", {{{below("puzzle19", 1)}, pointer(23)}, {{is("puzzle19", 1)}, pointer(24)}});
    add(s, "a20", {{{below("puzzle20", 1)}, pointer(25)}});
    add(s, "a21", {{{below("puzzle21", 1), atLeast("puzzle20", 1)}, drag(19)}, {{is("puzzle21", 1)}, pointer(26)}});
    add(s, "a22", {{{below("puzzle22", 1)}, pointer(27)}});
    add(s, "a23", {{{below("puzzle23", 1)}, pointer(28)}, {{is("puzzle23", 1)}, pointer(29)}});
    add(s, "a24", {{{below("puzzle24", 1)}, pointer(30)}, {{is("puzzle24", 1)}, pointer(31)}});

    add(s, "iner1",
        {{{below("ipuzzle1", 1), atLeast("puzzle2", 1)}, drag(2)}, {{atLeast("ipuzzle1", 1)}, pointer(58)}});
    add(s, "iner2", {{{below("ipuzzle2", 1), atLeast("puzzle3", 1)}, drag(3)}});
    add(s, "iner3",
        {{{below("ipuzzle3", 1)}, pointer(33)},
         {{is("ipuzzle3", 1), atLeast("ipuzzle2", 1)}, picture(14)},
         {{is("ipuzzle3", 2)}, pointer(34)},
         {{atLeast("ipuzzle3", 3)}, pointer(58)}});
    add(s, "iner4",
        {{{below("ipuzzle4", 1)}, pointer(35)},
         {{is("ipuzzle4", 1)}, pointer(36)},
         {{is("ipuzzle4", 2), atLeast("ipuzzle7", 1)}, picture(17)},
         {{is("ipuzzle4", 3), atLeast("ipuzzle12", 1)}, drag(24)},
         {{is("ipuzzle4", 4)}, pointer(37)}});
    add(s, "iner6",
        {{{below("ipuzzle6b", 1), atLeast("puzzle18", 1)}, drag(17)},
         {{below("ipuzzle6c", 1), atLeast("puzzle22", 1)}, drag(21)},
         {{below("ipuzzle6d", 1), atLeast("puzzle23", 2)}, drag(22)},
         {{is("ipuzzle6", 1)}, pointer(38)}});
    add(s, "iner5", {});
    add(s, "iner7", {});

    for (const char* room : {"main1", "main2", "main3"}) {
        auto rows = roomRows(room);
        s.insert(s.end(), rows.begin(), rows.end());
    }
    return s;
}

// --- Views that follow one counter ---

using namespace steps;

// The close-up panels with a state clip. Panels 2, 3, 4, 6, 11, 16, 18, 20 and 22 only hold a pickable
// (the level's own table); the strongbox (13) and the dial cabinet (15) have their lock as a state of
// their own.
std::map<std::string, ViewSteps, std::less<>> panels() {
    std::map<std::string, ViewSteps, std::less<>> views;
    views["a1"] = {stateClip(1), "puzzle1", {press("a1"), take("a2", 1)}, {{"p1", "cloth"}}};
    views["a5"] = {stateClip(5), "puzzle5", {use("a1"), rest("a2")}, {{"p1", "wood"}}};
    views["a7"] = {stateClip(7), "puzzle7", {use("a1"), take("a2", 6)}, {{"p1", "splash"}}};
    views["a8"] = {stateClip(8), "puzzle8", {use("a1"), rest("a2")}, {{"p1", "key"}, {"p3", "wood"}}};
    views["a9"] = {stateClip(9), "puzzle9", {press("a1"), take("a2", 9)}, {{"p1", "drawer"}}};
    views["a10"] = {stateClip(10), "puzzle10", {press("a1"), take("a2", 10)}, {{"p1", "cloth"}}};
    views["a12"] = {stateClip(12), "puzzle12", {use("a1"), take("a2", 12)}, {{"p1", "key"}, {"p2", "glass"}}};
    views["a13"] = {stateClip(13), "puzzle13", {press("a1"), rest("a2"), take("a3", 13)}, {{"p1", "metal"}}};
    views["a14"] = {stateClip(14), "puzzle14", {use("a1"), rest("a2")}, {{"p1", "wipe"}}};
    views["a15"] = {stateClip(15), "puzzle15", {press("a1"), rest("a2"), take("a3", 14)}, {{"p1", "drawer"}}};
    views["a17"] = {stateClip(17), "puzzle17", {press("a1"), take("a2", 16)}, {{"p1", "wood"}}};
    views["a19"] = {stateClip(19), "puzzle19", {press("a1"), take("a2", 18)}, {{"p1", "wood"}}};
    views["a21"] = {stateClip(21), "puzzle21", {use("a1"), take("a2", 20)}, {{"p1", "splash"}}};
    views["a23"] = {stateClip(23), "puzzle23", {press("a1"), take("a2", 22)}, {{"p1", "drawer"}}};
    views["a24"] = {stateClip(24), "puzzle24", {press("a1"), take("a2", 23)}, {{"p1", "wood"}}};
    return views;
}

// The inner views with steps. The books (5) and the folded paper (7) only show; the box's tiles (3),
// the laptop's keys (4) and the page's corners (6) are the level's own beside these.
std::map<std::string, ViewSteps, std::less<>> innerViews() {
    std::map<std::string, ViewSteps, std::less<>> views;
    // The stick fitted, the head in the strip is the rake at once (the level's `joinRake`).
    views["iner1"] = {"mc", "ipuzzle1", {use("a1"), rest("a2")}, {{"p1", "wood"}}};
    views["iner2"] = {"mc", "ipuzzle2", {use("a1"), rest("a2")}, {{"p1", "paper"}}};
    views["iner3"] = {"mc", "ipuzzle3", {press("a1"), rest("a2"), take("a3", 8)}, {{"p1", "wood"}}};
    views["iner4"] = {"mc",
                      "ipuzzle4",
                      {press("a1", "laptop"), press("a2", "click"), rest("a3"), use("a4"), rest("a5"), rest("a6")},
                      {{"p4", "click"}, {"p5", "paper"}}};
    views["iner6"] = {"mc", "ipuzzle6", {use("a1"), press("a2"), rest("a3")}, {{"p2", "paper"}}};
    return views;
}

}  // namespace

LevelBook book() {
    LevelBook b;
    b.sceneClass = "Level";
    b.soundSuffix = "_2";
    b.textPrefix = "level2.";
    b.emptyFrame = 25;
    b.slots = 34;
    b.stackItem = 0;
    b.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 8,
         .music = "MsoundBg2",
         .visitCounter = "zpuzzlesolved1",
         .sceneHint = 46,
         .sceneHintSlots = 9},
        {.label = "main2",
         .firstPanel = 9,
         .lastPanel = 15,
         .music = "MsoundBg2b",
         .sceneHint = 47,
         .sceneHintSlots = 9},
        {.label = "main3",
         .firstPanel = 16,
         .lastPanel = 24,
         .music = "MsoundBg2b",
         .sceneHint = 48,
         .sceneHintSlots = 11},
    };
    // The cut scene of the lily opening, a zoom scene of its own.
    b.closeUps = {{"zoom12", 0}};
    // Items 1, 5 and 6 are used in the garden: their views open there.
    b.innerViews = {{1, 1, "main1"}, {5, 2, "main1"}, {6, 3, "main1"}, {10, 4}, {9, 5}, {12, 5},
                    {18, 5},         {20, 5},         {23, 5},         {14, 6}, {13, 7}};

    auto row = [](const char* scene, const char* view, const char* state, int item, const char* counter,
                  const char* sound = "") { return DropRow{scene, view, "", state, item, counter, sound}; };
    b.drops = {
        row("main1", "iner1", "a1", 2, "ipuzzle1"), row("main1", "iner2", "a1", 3, "ipuzzle2"),
        row("main1", "a5", "a1", 4, "puzzle5"),     row("main1", "a7", "a1", 7, "puzzle7"),
        row("main1", "a8", "a1", 8, "puzzle8"),     row("main2", "a12", "a1", 11, "puzzle12"),
        row("main2", "a14", "a1", 15, "puzzle14"),  row("main3", "a21", "a1", 19, "puzzle21"),
    };
    for (const char* scene : {"main2", "main3"}) {
        b.drops.push_back(row(scene, "iner4", "a4", 24, "ipuzzle4"));
        // The three corners mend the torn page where they lie, in any order.
        for (auto [item, counter] :
             {std::pair{17, "ipuzzle6b"}, std::pair{21, "ipuzzle6c"}, std::pair{22, "ipuzzle6d"}}) {
            b.drops.push_back({.scene = scene,
                               .view = "iner6",
                               .target = "",
                               .state = "a1",
                               .item = item,
                               .counter = counter,
                               .sound = "paper",
                               .inPlace = true,
                               .setTo = 1});
        }
    }
    // The water bottle, poured on the thirsty lily in the room itself.
    b.drops.push_back({.scene = "main3",
                       .view = "",
                       .target = "mc155",
                       .state = "a3",
                       .item = 16,
                       .counter = "puzzle23a",
                       .sound = "pour",
                       .inPlace = true,
                       .setTo = 4});

    b.usedItems = {{"ipuzzle1", 2, 1},  {"ipuzzle3", 2, 5},  {"ipuzzle3", 3, 6},  {"puzzle13", 2, 14},
                   {"puzzle13", 2, 17}, {"puzzle13", 2, 21}, {"puzzle13", 2, 22}, {"puzzle15", 2, 9},
                   {"puzzle15", 2, 12}, {"puzzle15", 2, 18}, {"puzzle15", 2, 20}, {"puzzle15", 2, 23},
                   {"ipuzzle4", 3, 13}};
    b.usedItemsOnEntry = true;

    // Messages: 2 a clue is missing, 4 something is needed, 6 too high, 7 locked, 8 too dusty, 9 needs
    // something to bail with, 10 look at the books together, 12 the slate may tell which book sets which
    // dial.
    b.needs = {
        {.scene = "main1", .all = {below("puzzle5", 1)}, .message = 6},
        {.scene = "main3", .all = {is("puzzle23a", 3)}, .message = 4},
        {.view = "a5", .all = {below("puzzle5", 1)}, .message = 4},
        {.view = "a7", .all = {below("puzzle7", 1)}, .message = 4},
        {.view = "a8", .all = {below("puzzle8", 1)}, .message = 7},
        {.view = "a12", .all = {below("puzzle12", 1)}, .message = 7},
        // The strongbox says a clue is missing until the laptop's order is read, as its row always did.
        {.view = "a13", .all = {below("ipuzzle7", 1)}, .message = 2},
        {.view = "a14", .all = {below("puzzle14", 1)}, .message = 8},
        // The dials' clue is the books seen together: with every book carried, the cabinet says so
        // until their view has been opened (and the slate wiped).
        {.view = "a15",
         .all = {below("puzzle6a", 1), below("ipuzzle5", 1), atLeast("puzzle9", 2), atLeast("puzzle12", 2),
                 atLeast("puzzle19", 2), atLeast("puzzle21", 2), atLeast("puzzle24", 2)},
         .message = 10},
        // The books seen together give the digits but not which dial each one sets: while the slate is
        // still dusty, the cabinet points at it rather than saying only that a clue is missing.
        {.view = "a15", .all = {below("puzzle6a", 1), atLeast("ipuzzle5", 1), below("puzzle14", 1)}, .message = 12},
        {.view = "a15", .all = {below("puzzle6a", 1), atLeast("ipuzzle5", 1), atLeast("puzzle14", 1)}, .message = 10},
        {.view = "a15", .all = {below("puzzle6a", 1)}, .message = 2},
        {.view = "a21", .all = {below("puzzle21", 1)}, .message = 9},
        {.view = "iner1", .all = {below("ipuzzle1", 1)}, .message = 4},
        {.view = "iner2", .all = {below("ipuzzle2", 1)}, .message = 4},
        {.view = "iner3", .all = {below("ipuzzle2", 1)}, .message = 2},
        {.view = "iner4", .all = {is("ipuzzle4", 2)}, .message = 2},
        {.view = "iner4", .all = {is("ipuzzle4", 3)}, .message = 4},
        {.view = "iner6", .all = {below("ipuzzle6", 1)}, .message = 4},
    };

    b.tasks = {
        {.reached = {atLeast("puzzle8", 1)}},
        {.reached = {atLeast("puzzle23a", 4)}, .leadsTo = "zoom12", .unlessCounter = "ipuzzle12"},
        {.reached = {atLeast("ipuzzle4", 5)}, .leadsTo = "cong"},
    };
    b.puzzles = {
        {.label = "zoom51",
         .skipId = 1,
         .zoomId = 20067,
         .rulesFrame = 27,
         .back = "main3",
         .closeTo = "main3",
         .skipCounter = "puzzle23a",
         .skipRoom = "main3",
         .skipPanel = 0,
         .skipDelay = 500ms},
    };
    b.views = innerViews();
    b.views.merge(panels());
    b.hints = hintScript();
    b.counters = counterNames(savedCounters);
    b.progress = {.threshold = 94, .small = 2, .large = 1, .full = {atLeast("tasvar4", 1)}};
    b.progressBy.skip = false;
    b.endedWhen = {atLeast("ipuzzle4", 5)};
    b.freePointer = 58;
    b.wrongCodeMessage = 5;
    b.wrongDropMessage = 11;
    b.lockDelay = 500ms;
    b.lockGlow = false;
    b.taskStopDelay = 1000ms;
    // Every hint sounds the arrow as it is drawn; the scene-hint button only dims under a panel or view;
    // the mosaic's rules come up at every press of their button, also over its hint picture.
    b.hintDisplay.soundEveryKind = true;
    b.hintDisplay.sceneHintOnlyDims = true;
    b.rulesEveryPress = true;
    return b;
}

}  // namespace tamboril::level2
