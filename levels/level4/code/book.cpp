/*
 * Describes level 4 as data and hands it over as one LevelBook, which book() fills from the small
 * builders above it. The tables are tied together by the saved counters: view steps and drop rows
 * name the counter they work on, while hints, need messages, tasks and used items test the same
 * counters. A stage number must therefore mean the same thing in every table, and changing one
 * stage means checking them all. Lock answers come from the board tables through lockAnswer(), so
 * the hint that notices a correct code cannot drift from them. Hint lists and need messages also
 * depend on their order, with the narrower or earlier step first.
 */
#include "levels/level4/code/book.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "levels/engine/level.h"
#include "levels/level4/code/boards.h"

namespace tamboril::level4 {

using namespace engine;

namespace {

// The level's saved counters, each with what it counts in the world. Every one is a key of the record.
const SavedCounter savedCounters[] = {
    {"panel1", "the dossier after the briefing closed"},
    {"puzzle5b", "the yard's one-time restore after the workshop door has run"},
    // The safe house.
    {"puzzle1", "the hollow book: 1 opened, 2 key taken"},
    {"puzzle2", "the corkboard seen: the monitor lock's clue"},
    {"puzzle3", "the cupboard unlocked with the key"},
    {"puzzle4a", "the connector taken from the cupboard"},
    {"puzzle4b", "the pen drive taken from the cupboard"},
    {"puzzle4", "the connector in the wall socket"},
    {"puzzle5", "the pen drive in the computer"},
    {"puzzle6", "the monitor: 1 running, 2 lock open, 3 estate map mended"},
    // The guard room and the workshop.
    {"puzzle7", "the pocket knife taken from the shelf"},
    {"puzzle7a", "the shelf card seen: the locker's clue"},
    {"puzzle8", "the locker: 1 opened, 2 lock open, 3 key taken"},
    {"puzzle9", "the carton: 1 cut open, 2 screwdriver taken"},
    {"puzzle10", "the glass case: 1 unscrewed, 2 gun taken"},
    {"puzzle11", "the desk drawer: 1 unlocked, 2 QR paper taken"},
    {"puzzle12", "the vent grille unscrewed: the strongbox's clue"},
    {"puzzle13", "the tape roll taken"},
    {"puzzle14", "the strongbox: 1 lock open, 2 QR paper taken"},
    {"puzzle15", "the toolbox: 1 opened, 2 dart taken"},
    {"puzzle16", "the wall panel unscrewed"},
    {"puzzle9a", "the torn QR paper taken from the wall panel"},
    {"puzzle9b", "the scope taken from the wall panel"},
    {"puzzle17", "the glass cabinet unscrewed"},
    {"puzzle11b", "the QR scanner taken"},
    {"puzzle18", "the steel door: 1 pressed, 2 lock open, 3 pushed open"},
    {"puzzle100", "the steel door swung open in the room"},
    // The yard.
    {"puzzle26", "the guard dog: 1 asleep, 2 belt taken"},
    {"puzzle19", "the steel box taken by the gate"},
    {"puzzle20", "the loose wire pushed home"},
    {"puzzle21", "the crate: 1 opened, 2 cylinder taken"},
    {"puzzle22", "the generator: 1 opened, 2 cylinder in, 3 started"},
    {"puzzle23", "the shed hatch: 1 unscrewed, 2 rope taken"},
    {"puzzle5a", "the rope thrown up to the light box"},
    {"puzzle24", "the light box: 1 drawer open, 2 lights on"},
    {"puzzle25", "the gate's controller: 1 chip in, 2 remote in, 3 gate opened"},
    // The laboratory.
    {"puzzle27", "the torch taken"},
    {"puzzle28", "the steel box taken"},
    {"puzzle29", "the dark cupboard: 1 lit, 2 trinket taken"},
    {"puzzle30", "the wall machine: 1 trinket in, 2 syringe taken"},
    {"puzzle31", "the six-button box: 1 opened, 2 solved, 3 pendrive taken"},
    {"puzzle32", "the bench drawer: 1 opened, 2 syringe taken"},
    {"puzzle33", "the computer: 1 pendrive in, 2 past the colour board, 3 system started"},
    {"puzzle1a", "the first syringe in the vault"},
    {"puzzle1b", "the second syringe in the vault"},
    {"puzzle1c", "the third syringe in the vault"},
    {"puzzle34", "the vault: 1 syringes in, 2 tiles in order, 3 Tablet taken"},
    // The item close-ups.
    {"ipuzzle1", "the pocket knife: 1 opened, 2 blade taken"},
    {"ipuzzle2a", "the QR paper from the strongbox laid on the torn one"},
    {"ipuzzle2b", "the QR paper from the wall panel laid on the torn one"},
    {"ipuzzle2", "the QR code: 1 laid, 2 pressed, 3 taped, 4 pressed, 5 scanned, 6 read"},
    {"puzzle10a", "the dart fitted to the gun"},
    {"puzzle10b", "the scope fitted to the gun"},
    {"ipuzzle3", "the gun: 1 assembled, 2 dart gun taken"},
    {"ipuzzle4", "the chip taken from the belt"},
    {"ipuzzle5", "the gate's steel box: 1 unscrewed, 2 remote taken"},
    {"ipuzzle6", "the lab's steel box: 1 opened, 2 syringe taken"},
    // Close-ups that no item opens.
    {"ipuzzle7", "the clue of close-up 8's lock"},
    {"ipuzzle8", "close-up 8's lock open"},
    {"ipuzzle9", "the clue of close-up 10's lock"},
    {"ipuzzle10", "close-up 10's lock open"},
};

// --- The hint script ---

using script::add;

// A stage of a panel's list: the stage counter from `low` up to `high` (no bound when -1).
Tests stage(const std::string& counter, int low, int high = -1) {
    // The upper bound is inclusive, so it becomes below(high + 1): stage("puzzle1", 1, 1) gives at
    // least 1 and below 2, which is exactly 1. Zero is a real bound, as in stage("puzzle3", 0, 0),
    // and that is why "no bound" has to be -1. With no bound, stage("puzzle3", 1) keeps its single
    // lower test and goes on holding at any later stage.
    Tests t = {atLeast(counter, low)};
    if (high >= 0) t.push_back(below(counter, high + 1));
    return t;
}

// The number is the panel's own number, and the room is the one whose panel range in book() holds
// it; spot(16, "main3") fits main3's panels 13 to 18.
HintTarget spot(int n, const char* room) {
    return spotHint(n, room);
}
// An item target without a drag path, used for items that are worked in their own close-up, such
// as 8, 9, 19, 22 and 26. Each of those has a row in the book's innerViews.
HintTarget item(int frame) {
    return itemHint(frame);
}
// Path 13 serves the drags inside close-ups. The two drags straight onto the yard pass their own,
// 14 for the dart gun and 15 for the rope. The frame must be the item number of the matching row
// in drops(), or the hint would show an item that the target does not take.
HintTarget drag(int frame, int path = 13) {
    return itemHint(frame, path);
}
// The folded knife is worked in its own close-up before it is any use: its hint opens that close-up,
// where the glint stands on the tap that is the next step.
HintTarget folded(int frame) {
    // The view to open is found by item, so the frame passed here needs a row in the book's
    // innerViews; item 4 has one, for view 1.
    HintTarget t = itemHint(frame);
    t.intoViewOf = frame;
    return t;
}
// The screwdriver's drag hints that are charged apart, each under its own number.
HintTarget screwdriver(int ownNumber) {
    // Same item and path as drag(6), with the number set on top. Panels 10, 16, 17 and 23 and
    // close-up 5 each pass a different number; panel 12 uses plain drag(6) and so carries none.
    HintTarget t = itemHint(6, 13);
    t.ownNumber = ownNumber;
    return t;
}
// The rope's drag over the yard: the close-up is put away first.
HintTarget ropeOverYard(int path) {
    // Item 21 is the rope that panel 23 gives, and "main4" is the yard where its drop row stands.
    return itemHint(21, path, "main4");
}
// The number picks the pointer and is unrelated to panel numbers: pointer 55 serves all four lock
// panels, once their wheels stand right.
HintTarget pointer(int n) {
    return pointerHint(n);
}
HintTarget picture(int n) {
    return explanationHint(n);
}
// An empty target, for a closing row where the list has nothing further to point at.
HintTarget none() {
    return {};
}

// Gives a test for the fourth place of a hint row. The answer is fetched here, while the script is
// being built. The engine:: prefix is needed, because the plain name would find this one-argument
// function first and look no further. Use it with panels that lockAnswer() knows; another number
// would pass on an empty answer.
std::function<bool(const Level&)> wheelsAt(int panel) {
    return engine::wheelsAt("panell." + stateClip(panel), "a", lockAnswer(panel));
}

// The lists for a whole scene: the room is named and the view left empty, the reverse of the panel
// lists below. The rows follow the order of play, so a row may rely on the ones before it having
// been dealt with.
void sceneLists(std::vector<HintRule>& s) {
    add(s, "zoom51", "", {{{}, picture(12)}});
    add(s, "zoom52", "", {{{}, picture(9)}});
    add(s, "zoom53", "", {{{}, picture(11)}});
    // The cupboard, spot 3, holds two things with a counter each, so its tests stand apart from
    // the row's first list, which is left empty. Panel 6 stays in the list until its counter
    // reaches 3, when the map is mended.
    add(s, "main1", "",
        {{{below("puzzle1", 2)}, spot(1, "main1")},
         {{below("puzzle2", 1)}, spot(2, "main1")},
         {{}, spot(3, "main1"), {below("puzzle4a", 1), below("puzzle4b", 1)}},
         {{below("puzzle4", 1)}, spot(4, "main1")},
         {{below("puzzle5", 1)}, spot(5, "main1")},
         {{below("puzzle6", 3)}, spot(6, "main1")}});
    // The QR paper's rows also wait for the steel door's lock: once its code is in, the paper is spent
    // and the hint would name an item that is gone.
    add(s, "main2", "",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("puzzle8", 3)}, spot(8, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle10", 2)}, spot(10, "main2")},
         {{below("puzzle11", 2)}, spot(11, "main2")},
         {{below("puzzle12", 1)}, spot(12, "main2")},
         {{below("ipuzzle2", 5), below("puzzle18", 2)}, item(9)},
         {{below("ipuzzle3", 2)}, item(8)},
         {{}, pointer(58)}});
    // The gun and the QR paper are picked up in main2, and this list has no earlier row that makes
    // sure of it. Hence the extra tests that panels 10 and 11 have reached 2. In main2's own list
    // the rows for spots 10 and 11 come first and do that work, so the same items need no such
    // test there.
    add(s, "main3", "",
        {{{below("puzzle13", 1)}, spot(13, "main3")},
         {{below("puzzle14", 2)}, spot(14, "main3")},
         {{below("puzzle15", 2)}, spot(15, "main3")},
         {{}, spot(16, "main3"), {below("puzzle9a", 1), below("puzzle9b", 1)}},
         {{below("puzzle11b", 1)}, spot(17, "main3")},
         {{below("ipuzzle3", 2), atLeast("puzzle10", 2)}, item(8)},
         {{below("ipuzzle2", 5), atLeast("puzzle11", 2), below("puzzle18", 2)}, item(9)},
         {{below("puzzle18", 3)}, spot(18, "main3")},
         {{}, pointer(59)}});
    // The dog comes first because its belt holds the chip. The rope's row comes after spot 23,
    // which gives the rope, and before spot 24, which needs it hung. Likewise item 22 follows the
    // dog's second row and item 19 follows spot 19, so neither is named before it can be carried.
    add(s, "main4", "",
        {{{below("puzzle26", 1)}, drag(18, 14)},
         {{below("puzzle26", 2)}, spot(26, "main4")},
         {{below("puzzle19", 1)}, spot(19, "main4")},
         {{below("puzzle20", 1)}, spot(20, "main4")},
         {{below("puzzle21", 2)}, spot(21, "main4")},
         {{below("puzzle22", 3)}, spot(22, "main4")},
         {{below("puzzle23", 2)}, spot(23, "main4")},
         {{below("puzzle5a", 1)}, drag(21, 15)},
         {{below("puzzle24", 2)}, spot(24, "main4")},
         {{below("ipuzzle4", 1)}, item(22)},
         {{below("ipuzzle5", 2)}, item(19)},
         {{below("puzzle25", 2)}, spot(25, "main4")}});
    // Spot 29 comes before 30 because the trinket from the cupboard goes into the machine. Spot 32
    // comes before 31 so that the last syringe source is done before the computer's pendrive is
    // looked for, and 31 in turn comes before 33, which takes that pendrive.
    add(s, "main5", "",
        {{{below("puzzle27", 1)}, spot(27, "main5")},
         {{below("puzzle28", 1)}, spot(28, "main5")},
         {{below("ipuzzle6", 2)}, item(26)},
         {{below("puzzle29", 2)}, spot(29, "main5")},
         {{below("puzzle30", 2)}, spot(30, "main5")},
         {{below("puzzle32", 2)}, spot(32, "main5")},
         {{below("puzzle31", 3)}, spot(31, "main5")},
         {{below("puzzle33", 3)}, spot(33, "main5")},
         {{below("puzzle34", 4)}, spot(34, "main5")}});
}

// Panels 1 to 18: the safe house, the guard room and the workshop.
void firstPanels(std::vector<HintRule>& s) {
    // The usual shape of a panel's list: a row for each stage with something to do, then a row
    // without tests that sends the player back. That last row holds at any time, so nothing placed
    // after it in the same list could be reached.
    add(s, "", "a1", {{stage("puzzle1", 0, 0), pointer(1)}, {stage("puzzle1", 1, 1), pointer(2)}, {{}, backHint()}});
    // The corkboard has no steps of its own, so this list points to what is still undone in the
    // safe house and falls silent once the monitor's lock is open at stage 2.
    add(s, "", "a2",
        {{{below("puzzle1", 2)}, spot(1, "main1")},
         {{}, spot(3, "main1"), {below("puzzle4a", 1), below("puzzle4b", 1)}},
         {{below("puzzle4", 1)}, spot(4, "main1")},
         {{below("puzzle5", 1)}, spot(5, "main1")},
         {{below("puzzle6", 2)}, spot(6, "main1")},
         {{}, none()}});
    // Until the cupboard is open the answer is the key: fetch it from the book, then drag it here.
    // The final argument of add gates the whole list, so this one and the next share the view
    // without overlapping, at stage 0 and from stage 1 on.
    add(s, "", "a3", {{{below("puzzle1", 2)}, spot(1, "main1")}, {{}, drag(1)}}, stage("puzzle3", 0, 0));
    add(s, "", "a3", {{{below("puzzle4a", 1)}, pointer(3)}, {{below("puzzle4b", 1)}, pointer(4)}, {{}, backHint()}},
        stage("puzzle3", 1));
    // The connector lies in the cupboard, and the cupboard needs the book's key, so the rows walk
    // that chain backwards to its start. The first step not yet done is the one shown.
    add(s, "", "a4",
        {{{below("puzzle1", 2)}, spot(1, "main1")}, {{below("puzzle4a", 1)}, spot(3, "main1")}, {{}, drag(2)}},
        stage("puzzle4", 0, 0));
    add(s, "", "a4", {{{}, backHint()}}, stage("puzzle4", 1));
    add(s, "", "a5",
        {{{below("puzzle1", 2)}, spot(1, "main1")}, {{below("puzzle4b", 1)}, spot(3, "main1")}, {{}, drag(3)}},
        stage("puzzle5", 0, 0));
    add(s, "", "a5", {{{}, backHint()}}, stage("puzzle5", 1));
    // The monitor runs on two parts, and the list takes them one at a time: find the connector,
    // fit it, find the pen drive, fit it. Spot 3 appears twice because both parts come from the
    // same cupboard.
    add(s, "", "a6",
        {{{below("puzzle1", 2)}, spot(1, "main1")},
         {{below("puzzle4a", 1)}, spot(3, "main1")},
         {{below("puzzle4", 1)}, spot(4, "main1")},
         {{below("puzzle4b", 1)}, spot(3, "main1")},
         {{below("puzzle5", 1)}, spot(5, "main1")},
         {{}, none()}},
        stage("puzzle6", 0, 0));
    // The clue must be seen before the code is discussed. Then the wheel test has to come before
    // the picture, whose row has no tests: with the wheels already right the hint is pointer 55,
    // otherwise the picture explains the code.
    add(s, "", "a6", {{{below("puzzle2", 1)}, spot(2, "main1")}, {{}, pointer(55), {}, wheelsAt(6)}, {{}, picture(14)}},
        stage("puzzle6", 1, 1));
    add(s, "", "a6", {{stage("puzzle6", 2, 2), picture(15)}, {{}, none()}});

    add(s, "", "a7", {{{below("puzzle7", 1)}, pointer(5)}, {{below("puzzle8", 2)}, spot(8, "main2")}, {{}, none()}});
    add(s, "", "a8", {{stage("puzzle8", 0, 0), pointer(6)}});
    // Same order as panel 6's lock list, but the clue is the shelf card in panel 7, counted apart
    // from the knife that lies in the same panel.
    add(s, "", "a8",
        {{{below("puzzle7a", 1)}, spot(7, "main2")}, {{}, pointer(55), {}, wheelsAt(8)}, {{}, picture(16)}},
        stage("puzzle8", 1, 1));
    add(s, "", "a8", {{stage("puzzle8", 2, 2), pointer(7)}, {{}, backHint()}});
    add(s, "", "a9", {{{below("puzzle7", 1)}, spot(7, "main2")}, {{below("ipuzzle1", 2)}, folded(4)}, {{}, drag(7)}},
        stage("puzzle9", 0, 0));
    add(s, "", "a9", {{stage("puzzle9", 1, 1), pointer(8)}, {{}, backHint()}});
    // The screwdriver's chain: knife from the shelf, blade from the knife, screwdriver from the
    // carton the blade cuts. These three rows stand before the drag in several lists below; if the
    // way to the screwdriver changes, each copy has to change with it.
    add(s, "", "a10",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{}, screwdriver(18924)}},
        stage("puzzle10", 0, 0));
    add(s, "", "a10", {{stage("puzzle10", 1, 1), pointer(9)}, {{}, backHint()}});
    // The desk key is in the locker, whose lock needs the shelf card. The card's row comes first
    // so that the hint does not send the player to a lock without its clue.
    add(s, "", "a11",
        {{{below("puzzle7a", 1)}, spot(7, "main2")}, {{below("puzzle8", 3)}, spot(8, "main2")}, {{}, drag(5)}},
        stage("puzzle11", 0, 0));
    add(s, "", "a11", {{stage("puzzle11", 1, 1), pointer(10)}, {{}, backHint()}});
    add(s, "", "a12",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{}, drag(6)}},
        stage("puzzle12", 0, 0));
    // An unscrewed vent shows the strongbox's clue, so from here the hint leads to panel 14 in the
    // next room until that lock is open.
    add(s, "", "a12", {{{below("puzzle14", 1)}, spot(14, "main3")}, {{}, none()}}, stage("puzzle12", 1));

    add(s, "", "a13", {{stage("puzzle13", 0, 0), pointer(12)}, {{}, backHint()}});
    // This lock can be worked from stage 0, where the other three wait for stage 1. The
    // screwdriver's chain comes first because the clue sits behind the vent in panel 12, which has
    // to be unscrewed.
    add(s, "", "a14",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle12", 1)}, spot(12, "main2")},
         {{}, pointer(55), {}, wheelsAt(14)},
         {{}, picture(17)}},
        stage("puzzle14", 0, 0));
    add(s, "", "a14", {{stage("puzzle14", 1, 1), pointer(15)}, {{}, backHint()}});
    add(s, "", "a15",
        {{stage("puzzle15", 0, 0), pointer(16)}, {stage("puzzle15", 1, 1), pointer(17)}, {{}, backHint()}});
    add(s, "", "a16",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{}, screwdriver(10558)}},
        stage("puzzle16", 0, 0));
    // Behind the wall panel lie two things with a counter each, while puzzle16 itself stays at 1.
    // That is why this list tests puzzle9a and puzzle9b and its gate has no upper bound.
    add(s, "", "a16", {{{below("puzzle9a", 1)}, pointer(18)}, {{below("puzzle9b", 1)}, pointer(19)}, {{}, backHint()}},
        stage("puzzle16", 1));
    add(s, "", "a17",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{}, screwdriver(10594)}},
        stage("puzzle17", 0, 0));
    add(s, "", "a17", {{{below("puzzle11b", 1)}, pointer(20)}, {{}, backHint()}}, stage("puzzle17", 1));
    // The steel door: the dart gun comes first, whatever the door's stage.
    add(s, "", "a18",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle10", 2)}, spot(10, "main2")},
         {{below("puzzle15", 2)}, spot(15, "main3")},
         {{below("puzzle9b", 1)}, spot(16, "main3")},
         {{below("ipuzzle3", 2)}, item(8)},
         {stage("puzzle18", 0, 0), pointer(22)}});
    // Reached at stage 1 once the dart gun is taken, for then no row of the list above holds. The
    // rows gather the makings of the door's code: the paper from the desk, the tape, the
    // strongbox's piece, the torn piece and the scanner. Item 9 is shown until the QR code is
    // scanned at stage 5; after that come the wheels and then the explanation.
    add(s, "", "a18",
        {{{below("puzzle7a", 1)}, spot(7, "main2")},
         {{below("puzzle8", 3)}, spot(8, "main2")},
         {{below("puzzle11", 2)}, spot(11, "main2")},
         {{below("puzzle13", 1)}, spot(13, "main3")},
         {{below("puzzle12", 1)}, spot(12, "main2")},
         {{below("puzzle14", 2)}, spot(14, "main3")},
         {{below("puzzle9a", 1)}, spot(16, "main3")},
         {{below("puzzle11b", 1)}, spot(17, "main3")},
         {{below("ipuzzle2", 5)}, item(9)},
         {{}, pointer(55), {}, wheelsAt(18)},
         {{}, picture(18)}},
        stage("puzzle18", 1, 1));
    // Stage 2 means the lock is open and the door still has to be pressed. Later stages fall to
    // the row without tests.
    add(s, "", "a18", {{stage("puzzle18", 2, 2), pointer(23)}, {{}, backHint()}});
}

// Panels 19 to 34: the yard and the laboratory.
void lastPanels(std::vector<HintRule>& s) {
    add(s, "", "a19", {{stage("puzzle19", 0, 0), pointer(29)}, {{}, backHint()}});
    add(s, "", "a20", {{stage("puzzle20", 0, 0), pointer(30)}, {{}, backHint()}});
    add(s, "", "a21",
        {{stage("puzzle21", 0, 0), pointer(31)}, {stage("puzzle21", 1, 1), pointer(32)}, {{}, backHint()}});
    add(s, "", "a22", {{stage("puzzle22", 0, 0), pointer(33)}});
    // The cylinder goes in at stage 1, after the generator has been opened, which agrees with its
    // drop row in state a2. If the crate has not yielded the cylinder yet, the hint goes there
    // first.
    add(s, "", "a22", {{{below("puzzle21", 2)}, spot(21, "main4")}, {{}, drag(20)}}, stage("puzzle22", 1, 1));
    add(s, "", "a22", {{stage("puzzle22", 2, 2), pointer(34)}, {{}, backHint()}});
    add(s, "", "a23",
        {{stage("puzzle23", 0, 0), screwdriver(10248)}, {stage("puzzle23", 1, 1), pointer(35)}, {{}, backHint()}});
    // The light box depends on most of the yard, so its rows keep the order of need: the wire, the
    // cylinder from the crate, the generator that burns no time until it has that cylinder, and
    // the rope from the hatch. The rope's own drag comes last.
    add(s, "", "a24",
        {{{below("puzzle20", 1)}, spot(20, "main4")},
         {{below("puzzle21", 2)}, spot(21, "main4")},
         {{below("puzzle22", 3)}, spot(22, "main4")},
         {{below("puzzle23", 2)}, spot(23, "main4")},
         {{}, ropeOverYard(13)}},
        stage("puzzle24", 0, 0));
    add(s, "", "a24", {{{below("puzzle20", 1)}, spot(20, "main4")}, {{}, pointer(36)}}, stage("puzzle24", 1, 1));
    // This list has no gate and its row no tests, so it holds at every stage. It must stay after
    // the two lists above, which cover stages 0 and 1.
    add(s, "", "a24", {{{}, backHint()}});
    // The chip comes out of the belt, and the belt off the dog: puzzle26 at 2 gives item 22, whose
    // close-up gives the chip, item 23, that is dragged here.
    add(s, "", "a25", {{{below("puzzle26", 2)}, spot(26, "main4")}, {{below("ipuzzle4", 1)}, item(22)}, {{}, drag(23)}},
        stage("puzzle25", 0, 0));
    // The light box hangs out of reach until the rope is up: its hot spot would be charged while hidden.
    add(s, "", "a25",
        {{{below("puzzle26", 2)}, spot(26, "main4")},
         {{below("puzzle19", 1)}, spot(19, "main4")},
         {{below("puzzle20", 1)}, spot(20, "main4")},
         {{below("puzzle21", 2)}, spot(21, "main4")},
         {{below("puzzle22", 3)}, spot(22, "main4")},
         {{below("puzzle23", 2)}, spot(23, "main4")},
         {{below("puzzle5a", 1)}, ropeOverYard(15)},
         {{below("puzzle24", 2)}, spot(24, "main4")},
         {{below("ipuzzle4", 1)}, item(22)},
         {{below("ipuzzle5", 2)}, item(19)},
         {{}, drag(24)}},
        stage("puzzle25", 1, 1));
    add(s, "", "a25", {{{}, none()}});
    // One pointer covers two stages, the dog still awake and the dog asleep with its belt on. At 2
    // the belt is gone and the way back is shown.
    add(s, "", "a26", {{stage("puzzle26", 0, 1), pointer(37)}, {{}, backHint()}});
    add(s, "", "a27", {{stage("puzzle27", 0, 0), pointer(41)}, {{}, backHint()}});
    add(s, "", "a28", {{stage("puzzle28", 0, 0), pointer(42)}, {{}, backHint()}});
    add(s, "", "a29", {{{below("puzzle27", 1)}, spot(27, "main5")}, {{}, drag(25)}}, stage("puzzle29", 0, 0));
    add(s, "", "a29", {{stage("puzzle29", 1, 1), pointer(43)}, {{}, backHint()}});
    // The trinket needs the torch first, since the cupboard that holds it is dark. Both rows name
    // the earlier step, and the drag of item 27 follows when both are done.
    add(s, "", "a30",
        {{{below("puzzle27", 1)}, spot(27, "main5")}, {{below("puzzle29", 2)}, spot(29, "main5")}, {{}, drag(27)}},
        stage("puzzle30", 0, 0));
    add(s, "", "a30", {{stage("puzzle30", 1, 1), pointer(44)}, {{}, backHint()}});
    add(s, "", "a31",
        {{stage("puzzle31", 0, 0), pointer(45)},
         {stage("puzzle31", 1, 1), picture(20)},
         {stage("puzzle31", 2, 2), pointer(46)},
         {{}, backHint()}});
    add(s, "", "a32",
        {{stage("puzzle32", 0, 0), pointer(47)}, {stage("puzzle32", 1, 1), pointer(48)}, {{}, backHint()}});
    add(s, "", "a33", {{{below("puzzle31", 3)}, spot(31, "main5")}, {{}, drag(29)}}, stage("puzzle33", 0, 0));
    // Neither row holds at stage 3, so a started system is left to the next list.
    add(s, "", "a33", {{stage("puzzle33", 1, 1), pointer(49)}, {stage("puzzle33", 2, 2), pointer(50)}});
    // With the computer finished, what remains is the vault. The rows run through the sources of
    // its three syringes: the steel box with its close-up, the machine fed by the cupboard's
    // trinket, and the bench drawer.
    add(s, "", "a33",
        {{{below("puzzle27", 1)}, spot(27, "main5")},
         {{below("puzzle28", 1)}, spot(28, "main5")},
         {{below("ipuzzle6", 2)}, item(26)},
         {{below("puzzle29", 2)}, spot(29, "main5")},
         {{below("puzzle30", 2)}, spot(30, "main5")},
         {{below("puzzle32", 2)}, spot(32, "main5")},
         {{below("puzzle34", 2)}, spot(34, "main5")},
         {{}, none()}},
        stage("puzzle33", 3));
    // A syringe already in hand is offered before the search for others. For example, with
    // puzzle30 at 2 and puzzle1a at 0 the first row drags item 28; once it is in, puzzle1a is 1
    // and the row lets go. Items 28, 30 and 31 must keep the same counters here as in drops().
    add(s, "", "a34",
        {{{below("puzzle1a", 1), atLeast("puzzle30", 2)}, drag(28)},
         {{below("puzzle1b", 1), atLeast("puzzle32", 2)}, drag(30)},
         {{below("puzzle1c", 1), atLeast("ipuzzle6", 2)}, drag(31)},
         {{below("puzzle27", 1)}, spot(27, "main5")},
         {{below("puzzle28", 1)}, spot(28, "main5")},
         {{below("ipuzzle6", 2)}, item(26)},
         {{below("puzzle29", 2)}, spot(29, "main5")},
         {{below("puzzle30", 2)}, spot(30, "main5")},
         {{below("puzzle32", 2)}, spot(32, "main5")},
         {{}, none()}},
        stage("puzzle34", 0, 0));
    // The tiles are explained only after the computer's system is started, so the pendrive's box
    // and the computer come before picture 21.
    add(s, "", "a34",
        {{{below("puzzle31", 3)}, spot(31, "main5")}, {{below("puzzle33", 3)}, spot(33, "main5")}, {{}, picture(21)}},
        stage("puzzle34", 1, 1));
    add(s, "", "a34", {{stage("puzzle34", 2, 2), pointer(53)}, {{}, none()}});
}

void closeUps(std::vector<HintRule>& s) {
    // Stages 0 and 1, opening the knife and taking the blade, share a pointer. Pointer 40, which
    // closes the lists for close-ups 1 and 3 to 6, is the number the book gives as its
    // freePointer.
    add(s, "", "iner1", {{stage("ipuzzle1", 0, 1), pointer(11)}, {{}, pointer(40)}});
    // The torn QR paper takes two pieces in either order, each with its own counter. A piece in
    // hand is dragged first: puzzle14 at 2 means the strongbox's is carried, and ipuzzle2a still
    // at 0 means it is not laid yet. Below those rows come the places where the pieces are found.
    add(s, "", "iner2",
        {{{atLeast("puzzle14", 2), below("ipuzzle2a", 1)}, drag(12)},
         {{atLeast("puzzle9a", 1), below("ipuzzle2b", 1)}, drag(14)},
         {{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle12", 1)}, spot(12, "main2")},
         {{below("puzzle14", 2)}, spot(14, "main3")},
         {{below("puzzle9a", 1)}, spot(16, "main3")},
         {{below("puzzle18", 2)}, spot(18, "main3")},
         {{}, none()}},
        stage("ipuzzle2", 0, 0));
    add(s, "", "iner2", {{stage("ipuzzle2", 1, 1), pointer(24)}});
    // From here the code alternates between an item and a tap: tape at stage 2, tap at 3, scanner
    // at 4, tap at 5. The even stages need an item and so first name the place it comes from.
    add(s, "", "iner2", {{{below("puzzle13", 1)}, spot(13, "main3")}, {{}, drag(10)}}, stage("ipuzzle2", 2, 2));
    add(s, "", "iner2", {{stage("ipuzzle2", 3, 3), pointer(24)}});
    // The scanner lies behind the glass cabinet's screws, so the screwdriver's chain has to come
    // before spot 17.
    add(s, "", "iner2",
        {{{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle11b", 1)}, spot(17, "main3")},
         {{}, drag(17)}},
        stage("ipuzzle2", 4, 4));
    add(s, "", "iner2", {{stage("ipuzzle2", 5, 5), pointer(25)}});
    // The code is read and the paper has no more to give, so the hint moves on to the steel door:
    // first the parts of the dart gun, then the door itself while its lock is shut.
    add(s, "", "iner2",
        {{{below("puzzle10", 2)}, spot(10, "main2")},
         {{below("puzzle15", 2)}, spot(15, "main3")},
         {{below("puzzle9b", 1)}, spot(16, "main3")},
         {{below("ipuzzle3", 2)}, item(8)},
         {{below("puzzle18", 2)}, spot(18, "main3")},
         {{}, none()}},
        stage("ipuzzle2", 6));
    // Built like the torn paper's list: the dart, item 13, and the scope, item 15, are fitted in
    // either order, and one that is carried goes before one still to be found.
    add(s, "", "iner3",
        {{{atLeast("puzzle15", 2), below("puzzle10a", 1)}, drag(13)},
         {{atLeast("puzzle9b", 1), below("puzzle10b", 1)}, drag(15)},
         {{below("puzzle7", 1)}, spot(7, "main2")},
         {{below("ipuzzle1", 2)}, folded(4)},
         {{below("puzzle9", 2)}, spot(9, "main2")},
         {{below("puzzle10", 2)}, spot(10, "main2")},
         {{below("puzzle15", 2)}, spot(15, "main3")},
         {{below("puzzle9b", 1)}, spot(16, "main3")},
         {{}, none()}},
        stage("ipuzzle3", 0, 0));
    add(s, "", "iner3", {{stage("ipuzzle3", 1, 1), pointer(26)}, {{}, pointer(40)}});
    add(s, "", "iner4", {{stage("ipuzzle4", 0, 0), pointer(38)}, {{}, pointer(40)}});
    add(s, "", "iner5",
        {{stage("ipuzzle5", 0, 0), screwdriver(10639)}, {stage("ipuzzle5", 1, 1), pointer(39)}, {{}, pointer(40)}});
    add(s, "", "iner6",
        {{stage("ipuzzle6", 0, 0), pointer(51)}, {stage("ipuzzle6", 1, 1), pointer(52)}, {{}, pointer(40)}});
}

// Lists for one view must keep their order, because an ungated list would otherwise hide those
// after it. Each view's lists stay within one of these four functions, so keep a new list next to
// the others of its view.
std::vector<HintRule> hintScript() {
    std::vector<HintRule> s;
    sceneLists(s);
    firstPanels(s);
    lastPanels(s);
    closeUps(s);
    return s;
}

// --- Views whose steps follow one counter ---

using namespace steps;

// The view's states are listed by counter value from 0, so puzzle1 at 0 is a1 and at 1 is a2.
// Panels 2, 7, 13, 19, 26, 27 and 28 have no entry.
std::map<std::string, ViewSteps, std::less<>> panels() {
    std::map<std::string, ViewSteps, std::less<>> v;
    // The key is "a" plus the panel number, the name the hints, drops and need messages use for
    // the same view. Assigning to the map means that a number entered twice would keep its later
    // entry.
    auto panel = [&v](int n, const char* counter, std::vector<ViewState> states,
                      std::map<std::string, std::string, std::less<>> cues = {}) {
        v["a" + std::to_string(n)] = {stateClip(n), counter, std::move(states), std::move(cues)};
    };
    // The second number in take is the item handed over. It has to agree with the drop rows: the
    // book gives item 1 here, and item 1 is what panel 3 accepts.
    panel(1, "puzzle1", {press("a1"), take("a2", 1)}, {{"p1", "book"}});
    panel(3, "puzzle3", {use("a1"), rest("a2")}, {{"p1", "cupboard"}, {"p2", "key"}});
    panel(4, "puzzle4", {use("a1"), rest("a2")}, {{"p1", "fix"}});
    panel(5, "puzzle5", {use("a1"), rest("a2")}, {{"p1", "pendrive"}});
    // Four resting states: no press, use or take in this entry moves the monitor on. Its lock
    // works in a2, the stage 1 given for it in panelLocks().
    panel(6, "puzzle6", {rest("a1"), rest("a2"), rest("a3"), rest("a4")});
    // The resting state in the middle is the lock's stage. The locker is pressed open at 0, waits
    // at 1 for its code and gives the desk key, item 5, at 2.
    panel(8, "puzzle8", {press("a1"), rest("a2"), take("a3", 5)}, {{"p1", "cupboard"}});
    panel(9, "puzzle9", {use("a1"), take("a2", 6)}, {{"p1", "knife"}});
    panel(10, "puzzle10", {use("a1"), take("a2", 8)}, {{"p1", "glass1"}});
    panel(11, "puzzle11", {use("a1"), take("a2", 9)}, {{"p1", "key"}, {"p2", "drwslide"}});
    panel(12, "puzzle12", {use("a1"), rest("a2")}, {{"p1", "screw"}});
    panel(14, "puzzle14", {rest("a1"), take("a2", 12)}, {{"p1", "drwslide"}});
    panel(15, "puzzle15", {press("a1"), take("a2", 13)}, {{"p1", "cupboard"}});
    // At rest once unscrewed, although two things can be taken, because those have counters of
    // their own, puzzle9a and puzzle9b. Panel 3 does the same with its connector and pen drive.
    panel(16, "puzzle16", {use("a1"), rest("a2")}, {{"p1", "screw"}});
    panel(17, "puzzle17", {use("a1"), rest("a2")}, {{"p1", "glass1"}});
    panel(18, "puzzle18", {rest("a1"), rest("a2"), press("a3"), rest("a4")}, {{"p1", "door"}});
    panel(20, "puzzle20", {press("a1", "wire"), rest("a2")});
    panel(21, "puzzle21", {press("a1"), take("a2", 20)}, {{"p1", "cupboard"}});
    panel(22, "puzzle22", {press("a1"), use("a2"), press("a3"), rest("a4")}, {{"p1", "metal"}, {"p2", "fix"}});
    panel(23, "puzzle23", {use("a1"), take("a2", 21)}, {{"p1", "glass1"}});
    panel(24, "puzzle24", {rest("a1"), rest("a2"), rest("a3")}, {{"p1", "fix"}, {"p2", "light"}});
    panel(25, "puzzle25", {use("a1"), use("a2"), rest("a3")}, {{"p1", "fix"}, {"p2", "tv"}});
    panel(29, "puzzle29", {use("a1"), take("a2", 27)}, {{"p1", "torch"}});
    panel(30, "puzzle30", {use("a1"), take("a2", 28)}, {{"p1", "fix"}, {"p2", "metal"}});
    panel(31, "puzzle31", {press("a1"), rest("a2"), take("a3", 29)}, {{"p1", "metal"}});
    panel(32, "puzzle32", {press("a1"), take("a2", 30)}, {{"p1", "drwslide"}});
    panel(33, "puzzle33", {use("a1"), rest("a2"), press("a3", "system"), rest("a4")}, {{"p1", "pendrive"}});
    // The first state takes items, yet each syringe's drop row names its own counter, puzzle1a to
    // puzzle1c, and not puzzle34. Only the Tablet, item 32, is taken on puzzle34 itself.
    panel(34, "puzzle34", {use("a1"), rest("a2"), take("a3", 32)}, {{"p1", "loading"}, {"p2", "drwslide"}});
    return v;
}

// The close-ups share the clip name "mc", where each panel has a clip named for its number. Their
// keys start with "iner", so they cannot collide with the panels' keys when book() joins the two
// maps.
std::map<std::string, ViewSteps, std::less<>> innerViews() {
    std::map<std::string, ViewSteps, std::less<>> v;
    v["iner1"] = {"mc", "ipuzzle1", {press("a1"), take("a2", 7)}, {{"p1", "button"}}};
    // Seven states for counter values 0 to 6. The items go in at a1, a3 and a5 and the taps fall
    // between them, so the tape's drop row names a3 and the scanner's a5. Adding a state would
    // shift those names and the stages in the hint lists.
    v["iner2"] = {
        "mc",
        "ipuzzle2",
        {use("a1"), press("a2", "fix"), use("a3"), press("a4", "fix"), use("a5"), press("a6", "fix"), rest("a7")},
        {{"p1", "cellotape"}, {"p2", "scan"}}};
    v["iner3"] = {"mc", "ipuzzle3", {use("a1"), take("a2", 18)}, {{"p1", "fix"}}};
    v["iner5"] = {"mc", "ipuzzle5", {use("a1"), take("a2", 24)}, {{"p1", "screw"}, {"p2", "fall"}}};
    v["iner6"] = {"mc", "ipuzzle6", {press("a1"), take("a2", 31)}, {{"p1", "metal"}}};
    // The close-ups that no item opens; close-ups 8 and 10 hold the level's own locks.
    v["iner7"] = {"mc", "ipuzzle7", {press("a1"), rest("a2")}};
    // At rest in both states, because a lock opens it and not a press. Its neighbours 7 and 9 are
    // pressed and hold the clues.
    v["iner8"] = {"mc", "ipuzzle8", {rest("a1"), rest("a2")}};
    v["iner9"] = {"mc", "ipuzzle9", {press("a1"), rest("a2")}};
    v["iner10"] = {"mc", "ipuzzle10", {rest("a1"), rest("a2")}};
    return v;
}

// --- Drops ---

std::vector<DropRow> drops() {
    // Leaves the target empty, for drops made within an open view. The yard's two drops name a
    // target instead and are written out in full below.
    auto row = [](const char* scene, const char* view, const char* state, int item, const char* counter) {
        return DropRow{scene, view, "", state, item, counter};
    };
    // The state must be the one the view shows when the item is due. Most are a1, counter value 0,
    // but the generator's cylinder belongs to a2 because its cover has to be opened first.
    std::vector<DropRow> d = {
        row("main1", "a3", "a1", 1, "puzzle3"),    row("main1", "a4", "a1", 2, "puzzle4"),
        row("main1", "a5", "a1", 3, "puzzle5"),    row("main2", "a9", "a1", 7, "puzzle9"),
        row("main2", "a11", "a1", 5, "puzzle11"),  row("main4", "a22", "a2", 20, "puzzle22"),
        row("main4", "a25", "a1", 23, "puzzle25"), row("main5", "a29", "a1", 25, "puzzle29"),
        row("main5", "a30", "a1", 27, "puzzle30"), row("main5", "a33", "a1", 29, "puzzle33"),
    };
    DropRow remote = row("main4", "a25", "a2", 24, "puzzle25");
    remote.when = {atLeast("puzzle24", 2)};  // the gate's controller has no power before the lights
    d.push_back(remote);
    // The screwdriver comes back after each of its first five uses.
    for (auto [scene, view, counter] : {std::tuple{"main2", "a10", "puzzle10"},
                                        {"main2", "a12", "puzzle12"},
                                        {"main3", "a16", "puzzle16"},
                                        {"main3", "a17", "puzzle17"},
                                        {"main4", "a23", "puzzle23"},
                                        {"main4", "iner5", "ipuzzle5"}}) {
        // These six rows and the six tests in screwdriverSpent() name the same counters. A further
        // use of the screwdriver needs an entry in both, or the item would be counted as spent too
        // early.
        DropRow r = row(scene, view, "a1", 6, counter);
        r.spentOnce = screwdriverSpent();
        d.push_back(r);
    }
    // The QR code and the gun are put together where their parts are found.
    for (const char* scene : {"main2", "main3"}) {
        // The close-up can be open in either room, and a drop row names one scene, so each row is
        // made twice, once for main2 and once for main3.
        d.push_back(row(scene, "iner2", "a3", 10, "ipuzzle2"));
        d.push_back(row(scene, "iner2", "a5", 17, "ipuzzle2"));
        for (auto [view, item, counter] : {std::tuple{"iner2", 12, "ipuzzle2a"},
                                           {"iner2", 14, "ipuzzle2b"},
                                           {"iner3", 13, "puzzle10a"},
                                           {"iner3", 15, "puzzle10b"}}) {
            // Two pieces go onto one view in either order, so each row sets its own counter to 1
            // instead of naming the view's. With ipuzzle2a at 1 and ipuzzle2b at 0, one piece is
            // laid and the other still wanted. The row also switches progress off for itself,
            // although the book counts drops in general.
            DropRow fit = row(scene, view, "a1", item, counter);
            fit.inPlace = true;
            fit.setTo = 1;
            fit.progress = false;
            d.push_back(fit);
        }
    }
    // The vault's three syringes follow the same pattern as the paper and the gun: one state, one
    // counter each, in any order.
    for (auto [item, counter] : {std::pair{28, "puzzle1a"}, {30, "puzzle1b"}, {31, "puzzle1c"}}) {
        DropRow fit = row("main5", "a34", "a1", item, counter);
        fit.inPlace = true;
        fit.setTo = 1;
        fit.progress = false;
        d.push_back(fit);
    }
    // In the yard, with no close-up open: the dart gun on the dog, the rope up to the light box.
    d.push_back({.scene = "main4", .view = "", .target = "mc26", .state = "a1", .item = 18, .counter = "puzzle26"});
    // The rope has a counter apart from the light box's puzzle24, so hanging it does not open
    // anything there; the hints read puzzle5a to know that the box is within reach.
    d.push_back({.scene = "main4", .view = "", .target = "robe", .state = "a1", .item = 21, .counter = "puzzle5a"});
    return d;
}

std::vector<NeedMessage> needs() {
    // Takes the tests by value and moves them into the row, so a caller can write them as a braced
    // list.
    auto need = [](const char* view, Tests all, int message) {
        return NeedMessage{.view = view, .all = std::move(all), .message = message};
    };
    // Rows of one view can hold together, so the narrower must stay first. With ipuzzle2 at 0 both
    // iner2 rows hold, below 1 and below 5, and message 23 is the one that fits a torn paper. The
    // same goes for panel 18, where scanning is asked for below 5 and the clue in general below 6.
    return {
        need("a3", {below("puzzle3", 1)}, 1),
        need("a4", {below("puzzle4", 1)}, 3),
        need("a5", {below("puzzle5", 1)}, 9),
        need("a6", {below("puzzle4", 1)}, 8),
        need("a6", {atLeast("puzzle4", 1), below("puzzle5", 1)}, 3),
        need("a6", {below("puzzle2", 1)}, 2),
        need("a8", {below("puzzle7a", 1)}, 2),
        need("a9", {below("puzzle9", 1)}, 17),
        need("a10", {below("puzzle10", 1)}, 18),
        need("a11", {below("puzzle11", 1)}, 1),
        need("a12", {below("puzzle12", 1)}, 19),
        need("a14", {below("puzzle12", 1)}, 2),
        need("a15", {below("puzzle15", 1)}, 4),
        need("a16", {below("puzzle16", 1)}, 19),
        need("a17", {below("puzzle17", 1)}, 18),
        need("a18", {below("ipuzzle3", 2)}, 6),
        // The door's clue is the QR paper: carried and not yet read, the strip is where to look.
        need("a18", {below("ipuzzle2", 5), atLeast("puzzle11", 2), atLeast("puzzle18", 1)}, 25),
        need("a18", {below("ipuzzle2", 6), atLeast("puzzle18", 1)}, 2),
        need("a22", {below("puzzle22", 2)}, 3),
        need("a23", {below("puzzle23", 1)}, 18),
        need("a24", {below("puzzle22", 3)}, 10),
        need("a24", {atLeast("puzzle22", 3), below("puzzle20", 1), atLeast("puzzle24", 1)}, 16),
        need("a25", {below("puzzle24", 2), atLeast("puzzle25", 1)}, 13),
        need("a25", {below("puzzle25", 2)}, 3),
        need("a29", {below("puzzle29", 1)}, 22),
        need("a30", {below("puzzle30", 1)}, 20),
        need("a33", {below("puzzle33", 1)}, 21),
        need("a34", {below("puzzle34", 1)}, 3),
        // Torn until both pieces are laid on it; joined, it wants its tape and then the scanner.
        need("iner2", {below("ipuzzle2", 1)}, 23),
        need("iner2", {below("ipuzzle2", 5)}, 3),
        need("iner3", {below("ipuzzle3", 1)}, 24),
        need("iner5", {below("ipuzzle5", 1)}, 19),
    };
}

}  // namespace

// One test for each place the screwdriver is used, in no particular order of play. At least 1 is
// enough and goes on holding: the glass case is at 1 when unscrewed and at 2 once the gun is
// taken, and either counts as used.
Tests screwdriverSpent() {
    return {atLeast("puzzle10", 1), atLeast("puzzle12", 1), atLeast("puzzle16", 1),
            atLeast("puzzle17", 1), atLeast("puzzle23", 1), atLeast("ipuzzle5", 1)};
}

// Each row gives the panel, its counter, the stage at which the lock can be worked, the counter of
// its clue and a sound, which may be empty. The strongbox has stage 0 because nothing has to be
// opened before its lock. The table is built on the first call and lives to the end of the
// program, so the reference stays valid.
const std::vector<PanelLock>& panelLocks() {
    static const std::vector<PanelLock> locks = {
        {6, "puzzle6", 1, "puzzle2", "fix"},
        {8, "puzzle8", 1, "puzzle7a", ""},
        {14, "puzzle14", 0, "puzzle12", "fix"},
        {18, "puzzle18", 1, "ipuzzle2", "fix"},
    };
    return locks;
}

// Returns a copy of the answer, four numbers for panels 6, 14 and 18 and three for panel 8. Any
// other panel gives an empty list, so a new row in panelLocks() needs its case here as well.
std::vector<int> lockAnswer(int panel) {
    switch (panel) {
        case 6:
            return boards::level4::panel6Lock().answer;
        case 8:
            return boards::level4::panel8Lock().answer;
        case 14:
            return boards::level4::panel14Lock().answer;
        case 18:
            return boards::level4::panel18Lock().answer;
    }
    return {};
}

// Builds a fresh book on each call and returns it by value, so a caller may keep or change its
// copy without touching another.
LevelBook book() {
    LevelBook b;
    b.sceneClass = "Level";
    b.soundSuffix = "_23";
    b.textPrefix = "level4.";
    b.emptyFrame = 35;
    b.stackItem = 11;
    // The panel ranges follow one another without gap or overlap, 1 to 34. The rooms named in the
    // hint lists and drop rows must agree with them; panel 19, for instance, belongs to main4.
    b.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 6,
         .music = "MsoundBg23b",
         .visitCounter = "zpuzzlesolved1",
         .sceneHint = 40,
         .sceneMark = 1},
        {.label = "main2",
         .firstPanel = 7,
         .lastPanel = 12,
         .music = "MsoundBg23b",
         .visitCounter = "ipuzzle52",
         .sceneHint = 41,
         .sceneMark = 2},
        {.label = "main3", .firstPanel = 13, .lastPanel = 18, .music = "MsoundBg23c", .sceneHint = 42, .sceneMark = 0},
        {.label = "main4",
         .firstPanel = 19,
         .lastPanel = 26,
         .music = "MsoundBg23e",
         .sceneHint = 43,
         .sceneMark = 3,
         .musicVolume = 0.3f},
        {.label = "main5",
         .firstPanel = 27,
         .lastPanel = 34,
         .music = "MsoundBg23b",
         .sceneHint = 44,
         .sceneMark = 4,
         .musicVolume = 0.3f},
    };
    // Ties an item to the close-up it opens: item 4 to view 1, whose steps are under "iner1". The
    // last three also name a room. Close-ups 7 to 10 have no row because no item opens them.
    b.innerViews = {{.item = 4, .view = 1},
                    {.item = 9, .view = 2},
                    {.item = 8, .view = 3},
                    {.item = 22, .view = 4, .room = "main4"},
                    {.item = 19, .view = 5, .room = "main4"},
                    {.item = 26, .view = 6, .room = "main5"}};
    b.views = panels();
    // merge moves over the entries whose keys are not yet present; a key found in both maps would
    // keep the panel's entry. The "a" and "iner" names are distinct, so all of the close-ups
    // arrive.
    b.views.merge(innerViews());
    b.drops = drops();
    // Each row reads counter, value, item. The value is the close-up's last stage: the knife, item
    // 4, is used up when ipuzzle1 reaches 2 and the blade has been taken, while the belt needs
    // just one step.
    b.usedItems = {
        {"ipuzzle1", 2, 4}, {"ipuzzle3", 2, 8}, {"ipuzzle4", 1, 22}, {"ipuzzle5", 2, 19}, {"ipuzzle6", 2, 26}};
    b.needs = needs();
    // The tasks stand in the order of play, which matters because one is acknowledged at a time,
    // the first reached. Their values are stages from the counter table: the map mended, the dart
    // gun taken, the steel door pushed open, the gate opened and the Tablet taken.
    b.tasks = {
        {.reached = {atLeast("puzzle6", 3)}},
        {.reached = {atLeast("ipuzzle3", 2)}},
        {.reached = {atLeast("puzzle18", 3)}, .leadsTo = "main4", .unlessCounter = "tasvar4"},
        {.reached = {atLeast("puzzle25", 3)}, .leadsTo = "main5", .unlessCounter = "tasvar5"},
        {.reached = {atLeast("puzzle34", 3)}, .leadsTo = "cong"},
    };
    // The first two return to the room they were opened from, also when skipped, and name a
    // counter for the skip. Their skip panels are the light box, 24, and the laboratory computer,
    // 33.
    b.puzzles = {
        {.label = "zoom51",
         .skipId = 1,
         .zoomId = 20067,
         .rulesFrame = 6,
         .back = "main4",
         .closeTo = "main4",
         .resetByLabel = true,
         .skipCounter = "puzzle51",
         .skipRoom = "main4",
         .skipPanel = 24},
        {.label = "zoom52",
         .skipId = 2,
         .zoomId = 20068,
         .rulesFrame = 8,
         .back = "main5",
         .closeTo = "main5",
         .resetByLabel = true,
         .skipCounter = "puzzle52",
         .skipRoom = "main5",
         .skipPanel = 33},
        // No step waits for the slide puzzle and no clip opens it; solved or skipped it leads to the yard.
        {.label = "zoom53",
         .skipId = 3,
         .zoomId = 20065,
         .rulesFrame = 10,
         .back = "main3",
         .closeTo = "main3",
         .resetByLabel = false,
         .skipRoom = "main4",
         .skipPanel = 24,
         .skipDelay = std::chrono::milliseconds(150)},
    };
    b.hints = hintScript();
    // The names come straight from the table at the top, so a new counter must have its row there
    // to be in this list.
    b.counters = counterNames(savedCounters);
    // Progress is full when the vault's tiles are in order, at stage 2, which is one stage before
    // the last task is reached by taking the Tablet.
    b.progress = {.threshold = 75, .small = 2, .large = 3, .full = {atLeast("puzzle34", 2)}};
    // Drops count here, but the rows for the paper's pieces, the gun's parts and the syringes opt
    // out one by one in drops().
    b.progressBy = {.pickUp = false, .press = true, .drop = true, .lock = true, .skip = false};
    b.hintDisplay = {.spotRestartsMusic = false, .spotRearmsSceneHint = true, .soundEveryKind = true};
    b.taskBackdrop = false;
    b.freePointer = 40;
    b.wrongCodeMessage = 5;
    b.wrongDropMessage = 29;
    // The engine holds every card up for its reading time at the least, whatever this delay.
    b.taskStopDelay = std::chrono::milliseconds(1000);
    // Each acknowledgement takes one reached task, the first.
    b.tasksOneByOne = true;
    return b;
}

}  // namespace tamboril::level4
