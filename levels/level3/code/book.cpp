/*
 * Builds the data that the engine runs level 3 from, with book() as the way in: it takes the
 * panels' steps from views(), the hints from hintScript(), and fills in the rest itself. These
 * parts meet in the named counters, so renumbering one counter's steps means changing its views,
 * drops, needs, tasks and hint rows together. Hint rows pass through add(), which keeps their
 * order and adds the tests that retire them. The Answers functions copy lock and ring numbers out
 * of the boards on the first call and return references to those copies.
 */
#include "levels/level3/code/book.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/engine/level.h"
#include "levels/level3/code/boards.h"

namespace tamboril::level3 {

using namespace engine;

// The numbers live in the level's boards (boards.h), which the clue pictures and the board tests read too.
const std::vector<int>& Answers::buttonLock() {
    // The board function returns a new table each time, so the answer is copied into a static that
    // outlives the call and the returned reference stays valid.
    static const std::vector<int> a = boards::level3::panel7Lock().answer;
    return a;
}
const std::vector<int>& Answers::drumLock() {
    static const std::vector<int> a = boards::level3::panel10Lock().answer;
    return a;
}
const std::vector<int>& Answers::dotDials() {
    static const std::vector<int> all = boards::level3::panel15Dials().answer;
    // The panel's eight answers are cut in half: the first four, 4 5 3 2, are for the
    // five-position dials. The full list has to be initialised before the copy taken from it.
    static const std::vector<int> a(all.begin(), all.begin() + 4);
    return a;
}
const std::vector<int>& Answers::barDials() {
    static const std::vector<int> all = boards::level3::panel15Dials().answer;
    // Entries five to eight, 4 1 2 3; these dials have four positions, so no value here may exceed
    // 4.
    static const std::vector<int> a(all.begin() + 4, all.end());
    return a;
}
const std::vector<int>& Answers::tideDials() {
    static const std::vector<int> a = boards::level3::panel18Dials().answer;
    return a;
}
const std::vector<int>& Answers::ringStart() {
    static const std::vector<int> a = boards::level3::rings().start;
    return a;
}
const std::vector<int>& Answers::ringTarget() {
    static const std::vector<int> a = boards::level3::rings().goal;
    return a;
}
const std::vector<int>& Answers::ringWay() {
    // Each entry names ring 1, 2 or 3 of rings(). If every picture of that ring moves one cell
    // forward along its list, the last to the first, the 41 entries lead from start exactly to
    // goal; the opening 2 swaps pictures 13 and 2 in cells 3 and 15. Nothing derives this list
    // from the board, so a change to the rings, the start or the goal calls for a new one.
    static const std::vector<int> way = {2, 1, 2, 1, 3, 2, 1, 1, 3, 2, 3, 3, 2, 1, 2, 3, 2, 1, 1, 1, 1,
                                         2, 1, 1, 1, 3, 2, 1, 1, 2, 1, 3, 2, 3, 3, 3, 3, 2, 3, 1, 2};
    return way;
}

namespace {

// The level's saved counters, each with what it counts in the station. Every one is a key of the record.
const SavedCounter savedCounters[] = {
    {"panel1", "Marit's letter read"},
    {"panel4", "her last word after the film read"},
    {"puzzle1", "the linen screen: 1 slid along, 2 key taken"},
    {"puzzle2", "the walnut cupboard: 1 unlocked, 2 file taken"},
    {"puzzle3", "the chest of drawers: 1 drawer out, 2 sign buttons taken"},
    {"puzzle4", "the pouch under the table taken (no way leads there)"},
    {"puzzle5", "the doctor's bag: 1 cut open, 2 paper pieces taken"},
    {"puzzle6", "the red book taken"},
    {"puzzle7", "the button lock: 1 buttons fitted, 2 code set, 3 the chest freed"},
    {"puzzle8", "the matron's chest: 1 lit, 2 tile trail done, 3 open on the note"},
    {"puzzle9", "the scissor taken"},
    {"puzzle10", "the drum cupboard: 1 lamp on, 2 drums opened, 3 bottle taken"},
    {"puzzle10a", "the cloth taken from the drum cupboard"},
    {"puzzle11", "the spray bottle: 1 head off, 2 filled, 3 spray taken"},
    {"puzzle12", "the mirror: 1 sprayed, 2 wiped, 3 its clue read"},
    {"puzzle13", "the tiles: 1 sprayed, 2 wiped, 3 their clue read"},
    {"puzzle14", "the instrument glass: 1 sprayed, 2 wiped, 3 its clue read"},
    {"puzzle15", "the dial cupboard: 1 dials set, 2 access card taken"},
    {"puzzle16", "the barred gate: 1 card read, 2 open"},
    {"puzzle17", "the lamp over the tide chart: 1 switched, 2 lit"},
    {"puzzle18", "the tide clock: 1 lit, 2 dials set, 3 chimed"},
    {"puzzle19", "the scalpel taken"},
    {"puzzle20", "the dish on the shelf: 2 waiting, 3 filled"},
    {"puzzle21", "the water jug taken (no way leads there)"},
    {"puzzle22", "the desk drawer: 1 pulled out, 2 reflex hammer taken"},
    {"puzzle23", "the crate: 1 cord cut, 2 lid knocked off, 3 handwheel taken"},
    {"puzzle24", "the crank cabinet: 1 handwheel on, 2 box taken"},
    {"puzzle25", "the crate's screws and lift (no way leads there)"},
    {"puzzle26", "every clue of the dial cupboard read"},
    {"puzzle27", "kept in the record, never set"},
    {"puzzle28", "the film: 1 started, 2 pendant given"},
    {"puzzle29", "the second keypad's door (no way leads there)"},
    {"ipuzzle1", "Marit's file: 1 opened, 2 page mended, 3 its clue read"},
    {"ipuzzle2", "the red book: 1 opened, 2 its signs read"},
    {"ipuzzle3", "the rosewood box: 1 opened, 2 pendant set, 3 rings turned, 4 files taken"},
    {"ipuzzle4", "the teal logbook (no item opens it)"},
    {"ipuzzle5", "the steel tin (no item opens it)"},
};

// One row of a hint list as the level's design gives it; `scene` limits it to one room.
struct Row {
    // All of these must hold for the row to apply; an empty list always holds, which makes such a
    // row the fallback at the end of a list. The tables below fill rows by position, so they
    // depend on the member order here.
    Tests all;
    HintTarget target;
    std::string scene = {};
    std::function<bool(const Level&)> also = {};
};

bool tests(const Row& row, const std::string& counter) {
    return std::any_of(row.all.begin(), row.all.end(), [&](const Test& t) { return t.counter == counter; });
}

// Rows that point at a step which later progress hides for good (a hot spot gone, an item spent) give
// way once that progress stands, so that a hint never sticks on what the player can no longer reach:
// the chest's rows once its drum cupboard is open, the book's once the button lock is done, and the
// clue sources' once the dial cupboard is solved.
void giveWay(Row& row) {
    // The added test joins the row's own: the chest's row in main1 then holds while puzzle8 is
    // below 3 and puzzle10 below 2, so opening the drums retires it even if the chest is
    // unfinished.
    if (tests(row, "puzzle8")) row.all.push_back(below("puzzle10", 2));
    if (tests(row, "ipuzzle2")) row.all.push_back(below("puzzle7", 3));
    bool clueSource = tests(row, "puzzle12") || tests(row, "puzzle13") || tests(row, "puzzle14") ||
                      std::any_of(row.all.begin(), row.all.end(), [](const Test& t) {
                          // Here the step matters as well as the counter: only rows waiting for
                          // the file's clue to be read, below 3, are caught. The file's own rows
                          // for opening it and mending its page, below 1 and below 2, are left as
                          // they are.
                          return t.counter == "ipuzzle1" && t.op == Test::Op::Below && t.value == 3;
                      });
    if (clueSource) row.all.push_back(below("puzzle15", 1));
}

// Each row becomes one rule, appended in the given order. The list is taken by value because its
// rows are changed and then moved from; a shared list such as clockFirst keeps its contents. A
// row's own scene replaces the one passed in.
void add(std::vector<HintRule>& script, const std::string& scene, const std::string& view, std::vector<Row> rows) {
    for (Row& row : rows) {
        giveWay(row);
        script.push_back(
            {row.scene.empty() ? scene : row.scene, view, std::move(row.all), row.target, {}, std::move(row.also)});
    }
}

HintTarget spot(int n) {
    // A spot's number is not always its counter's: puzzle6 goes with spot 2, puzzle1 with 3,
    // puzzle3 with 4, puzzle2 with 5, and puzzle19 with 21. Check the pair before adding a row.
    return spotHint(n, n <= 8 ? "main1" : n <= 16 ? "main2" : "main3");
}
HintTarget open(int item) {
    return itemHint(item);
}
// The item has to agree with the drop rows in book(): drag(7, 11) on panel 5 shows the drop that
// accepts item 7 there.
HintTarget drag(int item, int path) {
    return itemHint(item, path);
}
HintTarget pointer(int n) {
    return pointerHint(n);
}
HintTarget picture(int n) {
    return explanationHint(n);
}
HintTarget back() {
    return backHint();
}

// The steps that every panel of the second room and beyond asks for first, in the design's order.
std::vector<Row> firstRoomSteps(bool bookOnce) {
    // bookOnce lowers the book's step from signs read, 2, to merely opened, 1. The button lock
    // comes last because it needs the sign buttons from panel 3 and the signs in the book.
    return {
        {{below("puzzle3", 2)}, spot(4)},
        {{below("puzzle6", 1)}, spot(2)},
        {{below("ipuzzle2", bookOnce ? 1 : 2)}, open(6)},
        {{below("puzzle7", 3)}, spot(6)},
    };
}

// Parts are laid end to end, so their order sets the order of the hints. Rows are copied, which
// lets cluesFirst and clockFirst serve several views; the retiring tests are added later, in
// add().
std::vector<Row> join(std::vector<std::vector<Row>> parts) {
    std::vector<Row> rows;
    for (auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// Boards and rooms are named by scene with the view left empty, panels and inner views the other
// way round. Several rows of a list can hold at once, so a prerequisite has to stand before the
// step that needs it, and the row without tests last.
std::vector<HintRule> hintScript() {
    std::vector<HintRule> s;
    add(s, "zoom51", "", {{{}, picture(6)}});
    add(s, "zoom52", "", {{{}, picture(8)}});
    add(s, "zoom53", "", {{{}, picture(10)}});

    // The bag on panel 5 is cut open with item 7, the scissor, which lies on panel 9 in the second
    // room. The puzzle9 row therefore stands before spot(8) and uses pointer 46, the same one as
    // when nothing is left to do here.
    add(s, "main1", "",
        {{{below("puzzle6", 1)}, spot(2)},
         {{below("puzzle1", 2)}, spot(3)},
         {{below("puzzle3", 2)}, spot(4)},
         {{below("puzzle2", 2)}, spot(5)},
         {{below("ipuzzle2", 1)}, open(6)},
         {{below("puzzle7", 3)}, spot(6)},
         {{below("puzzle8", 3)}, spot(7)},
         {{below("puzzle9", 1)}, pointer(46)},
         {{below("puzzle5", 2)}, spot(8)},
         {{}, pointer(46)}});
    // Steps still owed in the first room (the chest, the walnut cupboard, the bag) get pointer 49,
    // since their spots are not in this room. The drum cupboard has two rows for one spot because
    // its bottle and its cloth are saved in separate counters.
    add(s, "main2", "",
        {{{below("puzzle9", 1)}, spot(9)},
         {{below("puzzle8", 3)}, pointer(49)},
         {{below("puzzle10", 3)}, spot(10)},
         {{below("puzzle10a", 1)}, spot(10)},
         {{below("puzzle11", 3)}, spot(11)},
         {{below("puzzle12", 3)}, spot(12)},
         {{below("puzzle13", 3)}, spot(13)},
         {{below("puzzle14", 3)}, spot(14)},
         {{below("puzzle2", 2)}, pointer(49)},
         {{below("puzzle5", 2)}, pointer(49)},
         {{below("ipuzzle1", 3)}, open(2)},
         {{below("puzzle15", 2)}, spot(15)},
         {{below("puzzle16", 2)}, spot(16)},
         {{}, pointer(47)}});
    // With every step of the records room done the files are in hand and the level ends: no row is left.
    add(s, "main3", "",
        {{{below("puzzle17", 2)}, spot(17)},
         {{below("puzzle18", 3)}, spot(18)},
         {{below("puzzle19", 1)}, spot(21)},
         {{below("puzzle22", 2)}, spot(22)},
         {{below("puzzle23", 3)}, spot(23)},
         {{below("puzzle24", 2)}, spot(24)},
         {{below("ipuzzle3", 4)}, open(16)}});

    add(s, "", "a1", {{{below("puzzle1", 1)}, pointer(1)}, {{below("puzzle1", 2)}, pointer(2)}, {{}, back()}});
    add(s, "", "a2",
        {{{below("puzzle1", 2)}, spot(3)},
         {{below("puzzle2", 1)}, drag(1, 11)},
         {{below("puzzle2", 2)}, pointer(3)},
         {{}, back()}});
    add(s, "", "a3", {{{below("puzzle3", 1)}, pointer(4)}, {{below("puzzle3", 2)}, pointer(5)}, {{}, back()}});
    add(s, "", "a5",
        {{{below("puzzle9", 1)}, spot(9)},
         {{below("puzzle5", 1)}, drag(7, 11)},
         {{below("puzzle5", 2)}, pointer(7)},
         {{}, back()}});
    add(s, "", "a6", {{{below("puzzle6", 1)}, pointer(8)}, {{}, back()}});
    // Two rows share the test puzzle7 below 2. The first also checks the wheels against 1 3 5 4 8
    // 3 and gives pointer 34; otherwise the next shows picture 1. In the opposite order the
    // picture would hide the pointer.
    add(s, "", "a7",
        {{{below("puzzle3", 2)}, spot(4)},
         {{below("puzzle7", 1)}, drag(3, 11)},
         {{below("puzzle6", 1)}, spot(2)},
         {{below("ipuzzle2", 2)}, open(6)},
         {{below("puzzle7", 2)}, pointer(34), {}, wheelsAt("panell.n7.mc7.mc7a", "n", Answers::buttonLock())},
         {{below("puzzle7", 2)}, picture(1)},
         {{}, back()}});
    add(s, "", "a8",
        join({{{{below("puzzle3", 2)}, spot(4)}, {{below("puzzle6", 1)}, spot(2)}, {{below("ipuzzle2", 2)}, open(6)}},
              {{{below("puzzle7", 3)}, spot(6)},
               {{below("puzzle8", 2)}, pointer(9)},
               {{below("puzzle10", 2)}, spot(10)},
               {{}, back()}}}));
    add(s, "", "a9", {{{below("puzzle9", 1)}, pointer(10)}, {{}, back()}});
    // The cupboard's lamp comes before the first room's steps because switching it on needs no
    // item. The drums then work as on panel 7: the wheel check against 5 6 6 4 gives pointer 34,
    // and failing that picture 2 is shown.
    add(s, "", "a10",
        join({{{{below("puzzle10", 1)}, pointer(11)}},
              firstRoomSteps(false),
              {{{below("puzzle8", 3)}, spot(7)},
               {{below("puzzle10", 2)}, pointer(34), {}, wheelsAt("panell.n10.mc10.mc10a", "a", Answers::drumLock())},
               {{below("puzzle10", 2)}, picture(2)},
               {{below("puzzle10", 3)}, pointer(12)},
               {{below("puzzle10a", 1)}, pointer(13)},
               {{}, back()}}}));
    add(s, "", "a11",
        join({{{{below("puzzle11", 1)}, pointer(14)}},
              firstRoomSteps(false),
              {{{below("puzzle8", 3)}, spot(7)},
               {{below("puzzle10", 3)}, spot(10)},
               {{below("puzzle11", 2)}, drag(8, 14)},
               {{below("puzzle11", 3)}, pointer(15)},
               {{}, back()}}}));

    // The three dirty surfaces share one list; each asks for its own spray and wipe first, then the
    // others, then the rest of the clues. The chest's row glows the chest (7) in every one of them.
    const std::string surfaces[] = {"puzzle12", "puzzle13", "puzzle14"};
    // For panel 13, k is 1: the spray is dragged while puzzle13 is 0 and the cloth while it is 1,
    // then come the spots of panels 12 and 14. The cloth's own row stands between the two drags
    // because spraying does not need it.
    for (int k = 0; k < 3; ++k) {
        const std::string& own = surfaces[k];
        std::vector<Row> rows = firstRoomSteps(k > 0);
        // Panel 14 is content with the tile trail done, 2; the other two ask for the open chest,
        // 3.
        rows.push_back({{below("puzzle8", k == 2 ? 2 : 3)}, spot(7)});
        rows.push_back({{below("puzzle10", 3)}, spot(10)});
        rows.push_back({{below("puzzle11", 3)}, spot(11)});
        rows.push_back({{below(own, 1)}, drag(10, 14)});
        rows.push_back({{below("puzzle10a", 1)}, spot(10)});
        rows.push_back({{below(own, 2)}, drag(9, 14)});
        for (int other = 0; other < 3; ++other) {
            // Index 0 is puzzle12, so 12 + other is the spot of that surface; the three names have
            // to stay consecutive.
            if (other != k) rows.push_back({{below(surfaces[other], 3)}, spot(12 + other)});
        }
        rows.push_back({{below("puzzle9", 1)}, spot(9)});
        rows.push_back({{below("puzzle1", 2)}, spot(3)});
        rows.push_back({{below("puzzle2", 2)}, spot(5)});
        rows.push_back({{below("puzzle5", 2)}, spot(8)});
        rows.push_back({{below("ipuzzle1", 3)}, open(2)});
        rows.push_back({{below("puzzle15", 1)}, spot(15)});
        rows.push_back({{}, back()});
        add(s, "", "a" + std::to_string(12 + k), rows);
    }

    // What the dial cupboard and the gate ask for before their own step.
    const std::vector<Row> cluesFirst = join({firstRoomSteps(false),
                                              {{{below("puzzle8", 3)}, spot(7)},
                                               {{below("puzzle10", 3)}, spot(10)},
                                               {{below("puzzle10a", 1)}, spot(10)},
                                               {{below("puzzle11", 3)}, spot(11)},
                                               {{below("puzzle12", 3)}, spot(12)},
                                               {{below("puzzle13", 3)}, spot(13)},
                                               {{below("puzzle14", 3)}, spot(14)},
                                               {{below("puzzle9", 1)}, spot(9)},
                                               {{below("puzzle1", 2)}, spot(3)},
                                               {{below("puzzle2", 2)}, spot(5)},
                                               {{below("puzzle5", 2)}, spot(8)},
                                               {{below("ipuzzle1", 3)}, open(2)}}});
    // Through giveWay() the surface and file rows also need puzzle15 below 1. Once the dials are
    // set they no longer hold, and an unread clue does not keep the list from reaching pointer 16,
    // the access card.
    add(s, "", "a15",
        join(
            {cluesFirst, {{{below("puzzle15", 1)}, picture(3)}, {{below("puzzle15", 2)}, pointer(16)}, {{}, back()}}}));
    add(s, "", "a16",
        join({cluesFirst, {{{below("puzzle15", 2)}, spot(15)}, {{below("puzzle16", 1)}, drag(11, 15)}, {{}, back()}}}));

    add(s, "", "a17", {{{below("puzzle17", 1)}, pointer(19)}, {{}, back()}});
    // The tide clock's dials only turn once the lamp is lit (panel 17 done, not merely pressed).
    add(s, "", "a18", {{{below("puzzle17", 2)}, spot(17)}, {{below("puzzle18", 2)}, picture(4)}, {{}, back()}});
    // One press on the lamp, 1, is enough for these lists, while the clock's own list waits for 2.
    // In between they already send the player to the clock, whose list points back to the lamp
    // until it is lit.
    const std::vector<Row> clockFirst = {{{below("puzzle17", 1)}, spot(17)}, {{below("puzzle18", 3)}, spot(18)}};
    add(s, "", "a19", join({clockFirst, {{{below("puzzle19", 1)}, pointer(20)}, {{}, back()}}}));
    add(s, "", "a20", clockFirst);
    add(s, "", "a22",
        join({clockFirst,
              {{{below("puzzle22", 1)}, pointer(21)}, {{below("puzzle22", 2)}, pointer(22)}, {{}, back()}}}));
    // Each tool's source stands before its drag: panel 19 gives item 12 for the cord, and panel 22
    // gives item 14 for the lid. Only then does pointer 23 show the handwheel, which panel 24
    // needs as item 15.
    add(s, "", "a23",
        join({clockFirst,
              {{{below("puzzle19", 1)}, spot(21)},
               {{below("puzzle23", 1)}, drag(12, 12)},
               {{below("puzzle22", 2)}, spot(22)},
               {{below("puzzle23", 2)}, drag(14, 12)},
               {{below("puzzle23", 3)}, pointer(23)},
               {{}, back()}}}));
    add(s, "", "a24",
        join({clockFirst,
              {{{below("puzzle19", 1)}, spot(21)},
               {{below("puzzle22", 2)}, spot(22)},
               {{below("puzzle23", 3)}, spot(23)},
               {{below("puzzle24", 1)}, drag(15, 12)},
               {{below("puzzle24", 2)}, pointer(24)},
               {{}, back()}}}));

    // The file takes its paper pieces only in the first two rooms: opened in the records room it points
    // at its close button instead of showing a drag that would be refused.
    add(s, "", "iner1",
        join({{{{below("ipuzzle1", 1)}, pointer(17)},
               {{below("puzzle9", 1)}, spot(9)},
               {{below("puzzle5", 2)}, spot(8)},
               {{below("ipuzzle1", 2)}, pointer(50), "main3"},
               {{below("ipuzzle1", 2)}, drag(5, 12)}},
              firstRoomSteps(false),
              {{{below("puzzle8", 3)}, spot(7)},
               {{below("puzzle10", 3)}, spot(10)},
               {{below("puzzle10a", 1)}, spot(10)},
               {{below("puzzle11", 3)}, spot(11)},
               {{below("puzzle12", 3)}, spot(12)},
               {{below("puzzle13", 3)}, spot(13)},
               {{below("puzzle14", 3)}, spot(14)},
               {{below("puzzle15", 1)}, spot(15)},
               {{}, pointer(50)}}}));
    add(s, "", "iner2",
        {{{below("ipuzzle2", 1)}, pointer(18)},
         {{below("puzzle3", 2)}, spot(4)},
         {{below("puzzle7", 2)}, spot(6)},
         {{}, pointer(50)}});
    // The box takes the pendant only in the records room; elsewhere its row points at the way out.
    add(s, "", "iner3",
        {{{below("ipuzzle3", 1)}, pointer(25)},
         {{below("puzzle17", 2)}, spot(17)},
         {{below("puzzle18", 3)}, spot(18)},
         {{below("ipuzzle3", 2)}, drag(18, 12), "main3"},
         {{below("ipuzzle3", 2)}, pointer(50)},
         {{below("ipuzzle3", 4)}, pointer(26)},
         {{}, back()}});
    return s;
}

using namespace steps;

// The close-up panels and inner views whose steps follow one counter. What a state does beyond a
// press, a take or a wait (a lock, a dial puzzle, a second pickable, a last step) is the level's own.
std::map<std::string, ViewSteps, std::less<>> views() {
    std::map<std::string, ViewSteps, std::less<>> v;
    // The number gives all three names: for 2, the view a2, its state clip and the counter
    // puzzle2. States stand in the counter's order from 0, so on panel 2 the key is used in a1 at
    // 0 and item 2 taken in a2 at 1. A second call for the same number would replace the first.
    auto panel = [&v](int n, std::vector<ViewState> states, std::map<std::string, std::string, std::less<>> cues = {}) {
        v["a" + std::to_string(n)] = {stateClip(n), "puzzle" + std::to_string(n), std::move(states), std::move(cues)};
    };
    panel(1, {press("a1", "screenslide"), take("a2", "oc1", 1)});
    panel(2, {use("a1"), take("a2", "oc2", 2)}, {{"kk", "key"}, {"ww", "woodcub"}});
    // The drawer's press plays on from its open state, whose pickable is armed at once.
    panel(3, {rest("a1"), take("a2", "oc3", 3)});
    panel(5, {use("a1"), take("a2", "oc5", 5)}, {{"zp", "zip"}});
    panel(7, {use("a1"), rest("a2"), rest("a3")});
    panel(8, {rest("a1"), rest("a2"), rest("a3")});
    // Only the bottle, item 8, is taken by this row. The cloth from the same cupboard has its own
    // counter, puzzle10a, because a row follows just one.
    panel(10, {press("a1", "fix"), rest("a2"), take("a3", "oc10", 8)}, {{"ww", "steelcub"}});
    panel(11, {press("a1", "fix"), use("a2"), take("a3", "oc11", 10)}, {{"wt", "waterpou"}});
    panel(12, {use("a1"), use("a2"), rest("a3")}, {{"sp", "spray"}, {"wp", "wipe"}});
    panel(13, {use("a1"), use("a2"), rest("a3")}, {{"sp1", "spray"}, {"wp1", "wipe"}});
    panel(14, {use("a1"), use("a2"), rest("a3")}, {{"sp2", "spray"}, {"wp2", "wipe"}});
    panel(15, {rest("a1"), take("a2", "oc15", 11)});
    panel(16, {use("a1"), rest("a2")}, {{"aa", "cardscan"}, {"dd", "steelgate"}});
    panel(17, {press("a1", "fix"), rest("a2")});
    panel(18, {rest("a1"), rest("a2"), rest("a3")});
    panel(20, {rest("a1"), rest("a2")});
    panel(22, {press("a1", "drwslide"), take("a2", "oc22", 14)});
    panel(23, {use("a1"), use("a2"), take("a3", "oc23", 15)}, {{"ff", "hammer"}});
    panel(24, {use("a1"), take("a2", "oc24", 16)}, {{"ss", "steelcub"}});
    // Panels that no way opens: their steps are kept as the design gives them.
    panel(25, {press("a1", "fix"), use("a2"), rest("a3"), press("a4", "button"), use("a5"), rest("a6")},
          {{"s1", "screw"}, {"s2", "screw"}, {"s3", "screw"}, {"s4", "screw"}, {"lf", "lift"}});
    panel(26, {rest("a1"), press("a2", "boxopen"), use("a3"), take("a4", "oc26", 14)});
    panel(27, {use("a1"), rest("a2")}, {{"c11", "waterpou"}});
    panel(28, {press("a1", "fix"), rest("a2"), press("a3", "fix"), rest("a4"), rest("a5")});
    panel(29, {rest("a1"), rest("a2")});

    // Inner views are written into the map directly, as their clip and counter names do not follow
    // the panels' pattern. iner3 rests in a3 while the rings are turned; a4 then gives item 17,
    // the files.
    v["iner1"] = {"mc", "ipuzzle1", {press("a1", "bookopen"), use("a2"), rest("a3")}};
    v["iner2"] = {"mc", "ipuzzle2", {press("a1", "bookopen"), rest("a2")}};
    v["iner3"] = {"mc", "ipuzzle3", {press("a1", "bookopen"), use("a2"), rest("a3"), take("a4", "ioc3", 17)}};
    v["iner4"] = {"mc", "ipuzzle4", {press("a1", "bookopen"), rest("a2"), use("a3"), rest("a4")}};
    v["iner5"] = {"mc", "ipuzzle5", {use("a1"), rest("a2")}, {{"s14", "spray"}}};
    return v;
}

}  // namespace

LevelBook book() {
    LevelBook b;
    b.sceneClass = "Level";
    b.soundSuffix = "_3";
    b.textPrefix = "level3.";
    b.emptyFrame = 35;
    b.stackItem = 0;  // frame 11 is the access card, not a counted stack
    b.parTime = 600;
    // Panels 1 to 24 are split into the same ranges that spot() uses to name a room, so moving a
    // panel between rooms means changing both.
    b.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 8,
         .music = "MsoundBg3a",
         .visitCounter = "zpuzzlesolved1",
         .sceneHint = 31},
        {.label = "main2", .firstPanel = 9, .lastPanel = 16, .music = "MsoundBg3a", .sceneHint = 32},
        {.label = "main3", .firstPanel = 17, .lastPanel = 24, .music = "MsoundBg3a", .sceneHint = 33},
    };
    // Each pair is an item and the number of the inner view it opens: item 6, the red book, opens
    // iner2. iner4 and iner5 have steps in views() but no item here.
    b.innerViews = {{2, 1}, {6, 2}, {16, 3}};

    auto row = [](const char* scene, const char* view, const char* state, int item, const char* counter) {
        return DropRow{scene, view, "", state, item, counter, "fix"};
    };
    // Item 5 has a row for each of the first two rooms and none for main3, which is why the file's
    // hint list treats that room apart. The pendant's row must stay last, because the statement
    // after the table reaches it through back().
    b.drops = {
        row("main1", "a2", "a1", 1, "puzzle2"),     row("main1", "a5", "a1", 7, "puzzle5"),
        row("main1", "a7", "a1", 3, "puzzle7"),     row("main2", "a11", "a2", 8, "puzzle11"),
        row("main2", "a16", "a1", 11, "puzzle16"),  row("main3", "a20", "a2", 13, "puzzle20"),
        row("main3", "a23", "a1", 12, "puzzle23"),  row("main3", "a23", "a2", 14, "puzzle23"),
        row("main3", "a24", "a1", 15, "puzzle24"),  row("main1", "iner1", "a2", 5, "ipuzzle1"),
        row("main2", "iner1", "a2", 5, "ipuzzle1"), row("main3", "iner3", "a2", 18, "ipuzzle3"),
    };
    // The pendant let go on the Box while its lid is still shut: it fits, once the lid is up.
    b.drops.back().earlyMessage = message::lidFirst;
    // The spray and the cloth serve all three surfaces and leave with the third, saying so; their cues
    // play the sound, and neither counts as progress.
    for (const char* counter : {"puzzle12", "puzzle13", "puzzle14"}) {
        // Skipping the six letters of the prefix leaves the number, so puzzle13 gives the view
        // a13.
        std::string view = std::string("a") + (counter + 6);
        // The tests cover all three surfaces: at steps 1, 1 and 0 the spray stays, and the drop
        // that brings the last one to 1 uses it up. A surface already wiped, at 2, still passes.
        b.drops.push_back({.scene = "main2",
                           .view = view,
                           .state = "a1",
                           .item = 10,
                           .counter = counter,
                           .progress = false,
                           .spentOnce = {atLeast("puzzle12", 1), atLeast("puzzle13", 1), atLeast("puzzle14", 1)},
                           .spentMessage = message::sprayUsedUp});
        // The cloth works one state later, on a sprayed surface, and its tests ask for 2 on all
        // three, so it outlasts the spray.
        b.drops.push_back({.scene = "main2",
                           .view = view,
                           .state = "a2",
                           .item = 9,
                           .counter = counter,
                           .progress = false,
                           .spentOnce = {atLeast("puzzle12", 2), atLeast("puzzle13", 2), atLeast("puzzle14", 2)},
                           .spentMessage = message::clothUsedUp});
    }
    b.usedItems = {{"ipuzzle3", 4, 16}};

    // Where a view has two rows, the narrower test stands first: at puzzle5 0 both rows of a5 hold
    // and message 14 has to come before 4, which is meant for step 1.
    b.needs = {
        {.view = "a2", .all = {below("puzzle2", 1)}, .message = 13},
        {.view = "a5", .all = {below("puzzle5", 1)}, .message = 14},
        {.view = "a5", .all = {below("puzzle5", 2)}, .message = 4},
        {.view = "a7", .all = {below("puzzle7", 1)}, .message = 12},
        {.view = "a7", .all = {below("puzzle7", 2)}, .message = message::signsInBook},
        {.view = "a10", .all = {below("puzzle10", 2)}, .message = 2},
        {.view = "a11", .all = {below("puzzle11", 2)}, .message = message::bottleEmpty},
        {.view = "a12", .all = {below("puzzle12", 2)}, .message = 15},
        {.view = "a13", .all = {below("puzzle13", 2)}, .message = 15},
        {.view = "a14", .all = {below("puzzle14", 2)}, .message = 15},
        {.view = "a15", .all = {below("puzzle15", 1)}, .message = 2},
        {.view = "a16", .all = {below("puzzle16", 1)}, .message = 16},
        {.view = "a20", .all = {below("puzzle20", 2)}, .message = 4},
        {.view = "a23", .all = {below("puzzle23", 2)}, .message = 18},
        {.view = "a24", .all = {below("puzzle24", 2)}, .message = 17},
        {.view = "iner1", .all = {below("ipuzzle1", 2)}, .message = 20},
        {.view = "iner3", .all = {below("ipuzzle3", 2)}, .message = 19},
    };

    // The tasks are reached by their own steps (the gate, the tide clock, the files taken out of the
    // box); these tests only catch a step that was saved before its card came up.
    b.tasks = {
        {.reached = {atLeast("puzzle16", 2)}},
        {.reached = {atLeast("puzzle18", 3), atLeast("tasvar1", 2)}, .leadsTo = "zoom5", .unlessCounter = "puzzle28"},
        {.reached = {atLeast("ipuzzle3", 4), atLeast("tasvar1", 2)}, .leadsTo = "cong"},
    };
    b.resumesTaskRoutes = true;

    // Each board has a skip counter of its own, apart from the counter of the panel or box it
    // belongs to. The rings have skipPanel 0 because they belong to the box's inner view, not to a
    // numbered panel.
    b.puzzles = {
        {.label = "zoom51",
         .skipId = 1,
         .zoomId = 20067,
         .rulesFrame = 7,
         .back = "main1",
         .closeTo = "main1",
         .skipCounter = "puzzle41",
         .skipRoom = "main1",
         .skipPanel = 8,
         .skipDelay = std::chrono::milliseconds(150)},
        {.label = "zoom52",
         .skipId = 2,
         .zoomId = 20068,
         .rulesFrame = 9,
         .back = "main2",
         .closeTo = "main2",
         .skipCounter = "puzzle42",
         .skipRoom = "main2",
         .skipPanel = 14,
         .skipDelay = std::chrono::milliseconds(150),
         .resumable = false},
        // Solving or skipping the rings returns to the box's view, which the level opens itself.
        {.label = "zoom53",
         .skipId = 3,
         .zoomId = 20079,
         .rulesFrame = 11,
         .back = "main3",
         .closeTo = "main3",
         .skipCounter = "puzzle43",
         .skipRoom = "main3",
         .skipPanel = 0,
         .skipDelay = std::chrono::milliseconds(150),
         .resumable = false},
    };
    b.views = views();
    b.hints = hintScript();
    b.counters = counterNames(savedCounters);
    b.progress = {.threshold = 80, .small = 3, .large = 2, .full = {atLeast("ipuzzle3", 4)}};
    b.progressBy.skip = false;
    b.progressBy.secondPickUp = true;
    b.lockGlow = false;
    // This is the close button that the hint lists of iner1 and iner2 end on, so the number has to
    // agree with theirs.
    b.freePointer = 50;
    b.wrongCodeMessage = 5;
    b.wrongDropMessage = 24;
    b.lockDelay = std::chrono::milliseconds(500);
    b.taskStopDelay = std::chrono::milliseconds(1000);
    return b;
}

}  // namespace tamboril::level3
