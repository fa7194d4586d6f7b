/*
 * Builds the data from which the engine plays level 5: book() calls one builder per table and
 * fills in the rooms, inner views, tasks and puzzle screens itself. The tables meet in the saved
 * counters. A view's state a<n> belongs to the count n - 1 of its counter; presses, takes and
 * dropped items move that count on, and hints, messages, used items and tasks test it. A state
 * added to or removed from a view therefore shifts the numbers in the other tables too. Rows go
 * from the special to the general, so their order carries meaning. Most of this is fixed data, but
 * some hint tests read the clips on screen when they are asked.
 */
#include "levels/level5/code/book.h"

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/engine/level.h"
#include "levels/level5/code/boards.h"

namespace tamboril::level5 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// --- Saved counters ---

// Every key of the record that the level keeps beside the engine's own. Most count one step of a
// panel (`puzzle<N>` is panel N, `ipuzzle<N>` inner view N); the lettered ones are a panel's second
// object or a scene object's step.
std::vector<std::string> counterNames() {
    // book() hands this list over as `b.counters`. A step counter newly named by a view, a drop, a
    // message or a hint below belongs in here as well.
    std::vector<std::string> names = {
        "panel1",  // the end letter dealt with
        "panell",   "panell0", "panell1",
        "panel9",  // the first goblet set on the shed's shelf
        "tasvar4",  "task3",   "task4",   "HidPuzvar", "clue1",     "startanivar", "zpuzzle1",  "zpuzzle2",
        "zpuzzle3", "zlab",    "zlab1",   "zlab2",     "zevidence", "ipuzzle1a",   "ipuzzle2a", "ipuzzle4a",
    };
    // Fills the gap between panel1 and panel9, which are listed above, so that each of the nine
    // names stands in the list once.
    for (int n = 2; n <= 8; ++n) names.push_back("panel" + std::to_string(n));
    for (int n = 1; n <= 54; ++n) {
        if (n < 51) names.push_back("puzzle" + std::to_string(n));  // 51..54 are the screens' skip counters
    }
    for (const char* lettered :
         {"puzzle1a",  "puzzle1b",  "puzzle2a",  "puzzle3a",  "puzzle4a",  "puzzle4b",  "puzzle6a",
          "puzzle7a",  "puzzle8a",  "puzzle8b",  "puzzle8c",  "puzzle9a",  "puzzle9b",  "puzzle9c",
          "puzzle9d",  "puzzle10a", "puzzle10b", "puzzle11a", "puzzle12a", "puzzle13a", "puzzle18a",
          "puzzle19a", "puzzle20a", "puzzle23a", "puzzle23b", "puzzle23c", "puzzle23d", "puzzle24a",
          "puzzle29a", "puzzle29b", "puzzle29c", "puzzle30a", "puzzle30b"}) {
        names.push_back(lettered);
    }
    // Adds puzzle31a to puzzle31h; plain puzzle31 already came from the numbered loop. The tables
    // below use puzzle31f for item 1 given in panel 2 and puzzle31g for the ladder.
    for (char c = 'a'; c <= 'h'; ++c) names.push_back(std::string("puzzle31") + c);
    for (int n = 1; n <= 13; ++n) names.push_back("ipuzzle" + std::to_string(n));
    return names;
}

// --- The hint script ---

using script::add;
using script::Row;

// A hot spot of the room the request is made in, or of the room named.
HintTarget H(int n, const char* room = "") {
    return spotHint(n, room);
}
HintTarget I(int item) {
    // The number is the item's own, as in the book's `innerViews`: I(3) names the item that opens
    // inner view 1.
    return itemHint(item);
}
// An item dragged along demonstration path `path`; with a room, the panel closes and that room shows first.
HintTarget D(int item, int path, const char* room = "") {
    return itemHint(item, path, room);
}
HintTarget P(int n) {
    return pointerHint(n);
}
HintTarget Z(int n) {
    return explanationHint(n);
}
HintTarget back() {
    return backHint();
}
// The pointer that is always free: the open inner view has nothing more to do.
HintTarget done() {
    return pointerHint(77);
}

// A step is asked for by the count it leaves behind. lt("puzzle12", 3) holds through states a1 to
// a3 of panel 12, which are the counts 0 to 2, and fails once the take in a3 has made the count 3.
// A view whose last state is a rest is finished one count earlier: panel 7 has two states and is
// done at 1.
Test lt(const char* counter, int value) {
    return below(counter, value);
}
// Together with `lt` this pins one count: ge("puzzle6", 1) with lt("puzzle6", 2) holds at exactly
// 1.
Test ge(const char* counter, int value) {
    return atLeast(counter, value);
}

// The state clip of panel 29 stands at `label` (or, with `other`, at neither of its first two states).
std::function<bool(const Level&)> caseAt(const char* label) {
    // The lambda keeps the pointer and not a copy of the text, so `label` must outlive the hint
    // script. A string literal does.
    return [label](const Level& level) { return level.gameMc().find("panell.n29.mc29.mc29a").currentLabel() == label; };
}
bool caseOpened(const Level& level) {
    // Answers true for any label but the first two, so for a3, where the wheels are turned, and
    // for a4, where the item is taken. The answer means something only while panel 29 is the open
    // one, so it is used in that panel's rows alone.
    std::string_view at = level.gameMc().find("panell.n29.mc29.mc29a").currentLabel();
    return at != "a1" && at != "a2";
}

// Two items waiting for one panel: the one in the earlier slot of the strip is hinted first.
struct Waiting {
    // Also the frame that a slot of the strip shows while it holds the item, which is how the scan
    // below recognises it.
    int item;
    // Below 1 while the item still has to be put in. The pointer is copied into tests that outlive
    // hintScript(), so it has to point to a literal.
    const char* counter;
};
int firstWaiting(const Level& level, Waiting a, Waiting b) {
    Clip strip = level.gameMc().find("mcContent.mcContainer");
    // Slots count from 1, and book() leaves their number at the default of LevelBook. The outer
    // loop runs over the slots and the inner one over the two items; the other way round, `a`
    // would win wherever it lay.
    for (int k = 1; k <= level.book().slots; ++k) {
        Clip slot = strip.numbered("i", k);
        if (!slot.visible()) continue;
        for (Waiting w : {a, b}) {
            // An item already put in is passed over even if a slot still shows it. With item 17 in
            // slot 2, item 23 in slot 4 and both counters at 0 the result is 17; once puzzle29b is
            // 1, slot 2 no longer counts and the result is 23.
            if (slot.currentFrame() == w.item && level.counter(w.counter) < 1) return w.item;
        }
    }
    // Neither item is both in the strip and still wanted. No item passed to `scanFinds` is
    // numbered 0, so both of its rows then fail and the rows after them get their turn.
    return 0;
}
std::function<bool(const Level&)> scanFinds(int item, Waiting a, Waiting b) {
    // Everything is captured by value, because the test runs long after the script was built. Of
    // two rows made with the same pair and different items, at most one can hold at a time.
    return [item, a, b](const Level& level) { return firstWaiting(level, a, b) == item; };
}

// Each `add` gives the rows for a room with no panel open (its name, then an empty view) or for an
// open view (an empty room, then its name). A row holds the tests, the target and, where needed,
// more tests. The first row that fits gives the hint, so a row can rely on the steps above it
// being done, and a row without tests must come last because nothing below it would be reached.
std::vector<HintRule> hintScript() {
    std::vector<HintRule> s;
    add(s, "zoom51", "", {{{}, Z(6)}});
    add(s, "zoom52", "", {{{}, Z(8)}});
    add(s, "zoom53", "", {{{}, Z(10)}});
    add(s, "zoom54", "", {{{}, Z(12)}});

    // The rooms, with no panel open.
    add(s, "main1", "",
        {{{lt("puzzle1", 1)}, H(1)},
         {{lt("puzzle3", 1)}, H(2)},
         {{lt("puzzle5", 1)}, H(3)},
         {{lt("puzzle31f", 1)}, H(4)},
         {{lt("puzzle2", 1)}, H(4)},
         {{lt("puzzle31g", 1)}, D(2, 11)},
         {{lt("puzzle4", 1)}, H(5)},
         {{lt("ipuzzle1", 2)}, I(3)},
         {{lt("puzzle6", 2)}, H(6)},
         {{lt("ipuzzle2", 1)}, I(22)},
         {{lt("ipuzzle3", 3)}, I(5)},
         {{}, H(7), {lt("puzzle10a", 1), lt("puzzle10b", 1)}},
         {{lt("puzzle31", 1)}, H(40)},
         {{}, P(39)}});
    // The first rows gather what panel 14 needs, then comes panel 14 itself, then the sideboard
    // and the door with key 41. The box stands after the door because nothing in this room waits
    // for it; its content, item 23, is wanted by panel 29 in the study. The row for the open box
    // is reached only at a count of exactly 1, as the row above it takes 0.
    add(s, "main2", "",
        {{{lt("puzzle8", 1)}, H(8)},
         {{lt("puzzle9", 2)}, H(9)},
         {{lt("puzzle13", 2)}, H(10)},
         {{lt("puzzle13a", 1)}, H(10)},
         {{lt("puzzle11a", 1)}, H(11)},
         {{lt("puzzle12", 3)}, H(12)},
         {{lt("puzzle12a", 1)}, H(12)},
         {{lt("puzzle14", 5)}, H(13)},
         {{}, H(14), {lt("puzzle4a", 1), lt("puzzle4b", 1)}},
         {{lt("puzzle32", 1)}, H(41)},
         {{lt("ipuzzle4", 1)}, I(13)},
         {{lt("ipuzzle4", 2)}, I(openBoxItem)},
         {{}, P(40)}});
    // The order follows two chains that end in panel 22. Item 18 is the clue for panel 18, which
    // gives item 19. Panel 15 gives item 16, which opens panel 20; that gives item 33, the clue
    // for panel 21, which gives item 24. A row moved ahead of its source would send the player to
    // a step that can't be done yet.
    add(s, "main3", "",
        {{{lt("puzzle16", 1)}, H(15)},
         {{lt("puzzle17", 1)}, H(16)},
         {{lt("puzzle19", 1)}, H(17)},
         {{lt("puzzle15", 2)}, H(18)},
         {{lt("ipuzzle5", 1)}, I(18)},
         {{lt("puzzle18", 3)}, H(19)},
         // The stool's own path ends under the vent, far from where path 11 ends for the yard's drops.
         {{lt("puzzle36", 1)}, D(20, 10)},
         {{lt("puzzle20", 2)}, H(20)},
         {{lt("puzzle20a", 1)}, H(20)},
         {{lt("ipuzzle6", 1)}, I(33)},
         {{lt("puzzle21", 3)}, H(27)},
         {{lt("puzzle22", 5)}, H(28)},
         {{}, P(41)}});
    // The key and the box left in the lounge are shown there, as panels 28 to 30 show them.
    add(s, "main4", "",
        {{{lt("puzzle23", 1)}, H(29)},
         {{lt("puzzle26", 1)}, H(30)},
         {{lt("puzzle25", 3)}, H(31)},
         {{lt("puzzle24", 2)}, H(32)},
         {{lt("puzzle24a", 1)}, H(32)},
         {{lt("puzzle9", 2)}, H(9, "main2")},
         {{lt("puzzle13", 2)}, H(10, "main2")},
         {{lt("puzzle16", 1)}, P(42)},
         {{lt("ipuzzle4", 1)}, I(13)},
         {{lt("ipuzzle4", 2)}, I(openBoxItem)},
         {{lt("ipuzzle8", 1)}, I(27)},
         {{lt("puzzle29", 4)}, H(33)},
         {{lt("puzzle29c", 1)}, H(33)},
         {{lt("ipuzzle7", 1)}, I(wrappedKnifeItem)},
         {{lt("ipuzzle7", 2)}, I(unwrappedKnifeItem)},
         {{lt("puzzle28", 2)}, H(34)},
         {{lt("puzzle27", 1)}, H(35)},
         {{lt("ipuzzle9", 2)}, I(36)},
         {{lt("puzzle30", 4)}, H(36)},
         {{lt("puzzle22", 5)}, P(42)}});
    // Item 55 is taken in inner view 10, so ipuzzle10 has to reach 4 before the row that drags it
    // to the scene. The pointer 73 below it is reached only while puzzle50 is exactly 1.
    add(s, "main5", "",
        {{{lt("puzzle34", 1)}, H(49)},
         {{lt("puzzle36", 1)}, H(51)},
         {{lt("puzzle37", 1)}, H(52)},
         {{lt("puzzle40", 1)}, H(55)},
         {{lt("puzzle35", 1)}, H(50)},
         {{lt("ipuzzle8", 4)}, I(29)},
         {{lt("ipuzzle9", 2)}, I(32)},
         {{lt("puzzle38", 2)}, H(53)},
         {{lt("puzzle39", 4)}, H(54)},
         {{lt("ipuzzle10", 4)}, I(31)},
         {{lt("puzzle50", 1)}, D(55, 34)},
         {{lt("puzzle50", 2)}, P(73)},
         {{lt("ipuzzle11", 2)}, I(33)},
         {{}, P(74)}});
    // Panel 44 gives item 37 for panel 45, panel 48 gives item 39 for panel 49, and panel 49 gives
    // item 40 for panel 47. That is why puzzle47 stands last although its number is lower.
    add(s, "main6", "",
        {{{lt("puzzle42", 1)}, H(18)},
         {{lt("puzzle43", 1)}, H(19)},
         {{lt("puzzle46", 1)}, H(28)},
         {{lt("puzzle41", 2)}, H(17)},
         {{lt("puzzle44", 2)}, H(20)},
         {{lt("puzzle45", 1)}, H(27)},
         {{lt("puzzle8c", 1)}, H(29)},
         {{lt("ipuzzle12", 1)}, I(36)},
         {{lt("ipuzzle13", 1)}, I(38)},
         {{lt("puzzle48", 3)}, H(30)},
         {{lt("puzzle49", 4)}, H(31)},
         {{lt("puzzle47", 3)}, H(29)}});

    // The yard's panels.
    const std::vector<Row> yardSoFar = {
        {{lt("puzzle1", 1)}, H(1, "main1")}, {{lt("puzzle3", 1)}, H(2, "main1")},
        {{lt("puzzle5", 1)}, H(3, "main1")}, {{lt("puzzle31f", 1)}, H(4, "main1")},
        {{lt("puzzle2", 1)}, H(4, "main1")}, {{lt("puzzle31g", 1)}, D(2, 11, "main1")},
        {{lt("puzzle4", 1)}, H(5, "main1")}, {{lt("ipuzzle1", 2)}, I(3)},
        {{lt("puzzle6", 2)}, H(6, "main1")}, {{lt("ipuzzle2", 1)}, I(22)},
        {{lt("ipuzzle3", 3)}, I(5)},
    };
    // Both lists are taken by value, so a shared list such as `yardSoFar` stays as it is and can
    // be used again. The tail's rows come after all of `rows` and are reached only when none of
    // those fits.
    auto withTail = [](std::vector<Row> rows, std::vector<Row> tail) {
        rows.insert(rows.end(), tail.begin(), tail.end());
        return rows;
    };
    add(s, "", "a1", {{{lt("puzzle1", 1)}, P(1)}, {{}, back()}});
    // Item 1 comes from panel 1, so that panel is named first. Once the item is given, puzzle31f
    // is 1 and the hint moves on to the scroll.
    add(s, "", "a2",
        {{{lt("puzzle1", 1)}, H(1, "main1")},
         {{lt("puzzle31f", 1)}, D(1, 9)},
         {{lt("puzzle2", 1)}, P(2)},
         {{}, back()}});
    add(s, "", "a3", {{{lt("puzzle3", 1)}, P(3)}, {{}, back()}});
    add(s, "", "a4", {{{lt("puzzle4", 1)}, P(4)}, {{}, back()}});
    add(s, "", "a5", {{{lt("puzzle5", 1)}, P(5)}, {{}, back()}});
    // The finished steps are tested first: at a count of 1 the find is pointed out, and from 2 on
    // the way back. Below 1, the rows go through what the tool, item 7, is made from, and the drag
    // of item 7 comes only when nothing of that is left to do.
    add(s, "", "a6",
        {{{ge("puzzle6", 1), lt("puzzle6", 2)}, P(6)},
         {{ge("puzzle6", 1)}, back()},
         {{lt("puzzle5", 1)}, H(3, "main1")},
         {{lt("puzzle3", 1)}, H(2, "main1")},
         {{lt("puzzle31g", 1)}, D(2, 11, "main1")},
         {{lt("puzzle4", 1)}, H(5, "main1")},
         {{lt("ipuzzle1", 2)}, I(3)},
         {{}, D(7, 11)}});
    // Fifteen rows: three for the opened boot, the eleven of `yardSoFar`, and the drag of item 39.
    // The three must lead, or unfinished yard work would hide what lies in the boot. The drag
    // needs no test of its own, since a count of 1 or more has been caught by the third row.
    add(s, "", "a7",
        withTail({{{ge("puzzle7", 1), lt("puzzle10a", 1)}, P(60)},
                  {{ge("puzzle7", 1), lt("puzzle10b", 1)}, P(61)},
                  {{ge("puzzle7", 1)}, back()}},
                 withTail(yardSoFar, {{{}, D(39, 11)}})));
    // The boot's two finds are asked for before key 40 is dragged, in line with the drop table,
    // which takes that key only once puzzle10a is at least 1.
    add(s, "", "a31",
        withTail(yardSoFar, {{{lt("puzzle31", 1)}, H(7, "main1"), {lt("puzzle10a", 1), lt("puzzle10b", 1)}},
                             {{lt("puzzle31", 1)}, D(40, 11)}}));

    // The lounge's panels.
    add(s, "", "a8", {{{lt("puzzle8", 1)}, P(12)}, {{}, back()}});
    add(s, "", "a9", {{{lt("puzzle9", 1)}, P(13)}, {{lt("puzzle9", 2)}, P(14)}, {{}, back()}});
    add(s, "", "a10",
        {{{lt("puzzle10", 1)}, P(15)},
         {{lt("puzzle10", 2)}, P(16)},
         {{lt("puzzle4a", 1)}, P(62)},
         {{lt("puzzle4b", 1)}, P(62)},
         {{}, back()}});
    add(s, "", "a11", {{{lt("puzzle12", 2)}, H(12, "main2")}, {{}, back()}});
    // The two rows with lt("puzzle12", 2) work as a pair. While the wheels stand at 6 2 3 7 the
    // first one fits and names the pointer 55; at any other setting its test fails and the
    // explanation is given instead. Swapped, the explanation would hide the pointer. The answer
    // comes from panel12Lock(), so hint and answer table can't drift apart.
    add(s, "", "a12",
        {{{lt("puzzle12", 1)}, P(18)},
         {{lt("puzzle11a", 1)}, H(11, "main2")},
         {{lt("puzzle12", 2)}, P(55), {}, wheelsAt("panell.n12.mc12.mc12a", "a", boards::level5::panel12Lock().answer)},
         {{lt("puzzle12", 2)}, Z(2)},
         {{lt("puzzle12", 3)}, P(19)},
         {{lt("puzzle12a", 1)}, P(19)},
         {{}, back()}});
    add(s, "", "a13",
        {{{lt("puzzle13", 1)}, P(20)}, {{lt("puzzle13", 2)}, P(21)}, {{lt("puzzle13a", 1)}, P(22)}, {{}, back()}});
    // Fetching and dragging alternate in the order in which the panel takes its items: 11, 8, 12,
    // 14. With puzzle14 at 1, for example, the drag of item 11 no longer fits; if item 8 is not
    // found yet the hint names hot spot 8, otherwise it drags item 8.
    add(s, "", "a14",
        {{{lt("puzzle11a", 1)}, H(11, "main2")},
         {{lt("puzzle12", 3)}, H(12, "main2")},
         {{lt("puzzle14", 1)}, D(11, 16)},
         {{lt("puzzle8", 1)}, H(8, "main2")},
         {{lt("puzzle14", 2)}, D(8, 16)},
         {{lt("puzzle12a", 1)}, H(12, "main2")},
         {{lt("puzzle14", 3)}, D(12, 16)},
         {{lt("puzzle13a", 1)}, H(10, "main2")},
         {{lt("puzzle14", 4)}, D(14, 16)},
         {{}, back()}});
    // Each row repeats lt("puzzle32", 1), so none of them fits once the key has been used. Key 41
    // is dragged only after everything else this room asks for.
    add(s, "", "a32",
        {{{lt("puzzle32", 1), lt("puzzle8", 1)}, H(8, "main2")},
         {{lt("puzzle32", 1), lt("puzzle13a", 1)}, H(10, "main2")},
         {{lt("puzzle32", 1), lt("puzzle11a", 1)}, H(11, "main2")},
         {{lt("puzzle32", 1), lt("puzzle12", 3)}, H(12, "main2")},
         {{lt("puzzle32", 1), lt("puzzle12a", 1)}, H(12, "main2")},
         {{lt("puzzle32", 1), lt("puzzle14", 5)}, H(13, "main2")},
         {{lt("puzzle32", 1)}, H(14, "main2"), {lt("puzzle4a", 1), lt("puzzle4b", 1)}},
         {{lt("puzzle32", 1)}, D(41, 16)}});

    // The bedroom's panels.
    add(s, "", "a15", {{{lt("puzzle15", 1)}, P(24)}, {{lt("puzzle15", 2)}, P(25)}, {{}, back()}});
    add(s, "", "a16", {{{lt("puzzle16", 1)}, P(26)}, {{}, back()}});
    add(s, "", "a17", {{{lt("puzzle17", 1)}, P(27)}, {{}, back()}});
    // Item 18 carries the clue for this lock. It must be found (puzzle17) and read in its inner
    // view (ipuzzle5) before the rows speak of the wheels.
    add(s, "", "a18",
        {{{lt("puzzle18", 1)}, P(28)},
         {{lt("puzzle17", 1)}, H(16, "main3")},
         {{lt("ipuzzle5", 1)}, I(18)},
         {{lt("puzzle18", 2)}, P(55), {}, wheelsAt("panell.n18.mc18.mc18a", "n", boards::level5::panel18Lock().answer)},
         {{lt("puzzle18", 2)}, Z(3)},
         {{lt("puzzle18", 3)}, P(29)},
         {{}, back()}});
    add(s, "", "a19", {{{lt("puzzle19", 1)}, P(30)}, {{}, back()}});
    add(s, "", "a20",
        {{{lt("puzzle15", 2)}, H(18, "main3")},
         {{lt("puzzle20", 1)}, D(16, 24)},
         {{lt("puzzle20", 2)}, P(31)},
         {{lt("puzzle20a", 1)}, P(32)},
         {{}, back()}});
    // The clue is item 33, which lies in panel 20. The rows go through that panel's own needs
    // first: the stool under the vent, the tool from panel 15 and the panel itself, then the
    // reading of the clue.
    add(s, "", "a21",
        {{{lt("puzzle21", 1)}, P(33)},
         {{lt("puzzle19", 1)}, H(17, "main3")},
         {{lt("puzzle36", 1)}, D(20, 10, "main3")},
         {{lt("puzzle15", 2)}, H(18, "main3")},
         {{lt("puzzle20", 2)}, H(20, "main3")},
         {{lt("ipuzzle6", 1)}, I(33)},
         {{lt("puzzle21", 2)}, P(55), {}, wheelsAt("panell.n21.mc21.mc21a", "n", boards::level5::panel21Lock().answer)},
         {{lt("puzzle21", 2)}, Z(4)},
         {{lt("puzzle21", 3)}, P(34)},
         {{}, back()}});
    // Three items go in one after another, 19, 21 and 24, and each drag stands below the rows that
    // lead to its item. Rows for a later item don't show while an earlier one is still to be
    // placed.
    add(s, "", "a22",
        {{{lt("puzzle17", 1)}, H(16, "main3")},
         {{lt("ipuzzle5", 1)}, I(18)},
         {{lt("puzzle18", 3)}, H(19, "main3")},
         {{lt("puzzle22", 1)}, D(19, 24)},
         {{lt("puzzle19", 1)}, H(17, "main3")},
         {{lt("puzzle36", 1)}, D(20, 10, "main3")},
         {{lt("puzzle15", 2)}, H(18, "main3")},
         {{lt("puzzle20a", 1)}, H(20, "main3")},
         {{lt("puzzle22", 2)}, D(21, 24)},
         {{lt("puzzle20", 2)}, H(20, "main3")},
         {{lt("ipuzzle6", 1)}, I(33)},
         {{lt("puzzle21", 3)}, H(27, "main3")},
         {{lt("puzzle22", 3)}, D(24, 24)},
         {{lt("puzzle22", 4)}, P(36)},
         {{lt("puzzle22", 5)}, P(35)},
         {{}, back()}});

    // The study's panels.
    add(s, "", "a23", {{{lt("puzzle23", 1)}, P(45)}, {{}, back()}});
    add(s, "", "a24",
        {{{lt("puzzle23", 1)}, H(29, "main4")},
         {{lt("puzzle24", 1)}, D(25, 24)},
         {{lt("puzzle24", 2)}, P(46)},
         {{lt("puzzle24a", 1)}, P(47)},
         {{}, back()}});
    add(s, "", "a25",
        {{{lt("puzzle25", 1)}, P(48)}, {{lt("puzzle25", 2)}, Z(5)}, {{lt("puzzle25", 3)}, P(49)}, {{}, back()}});
    add(s, "", "a26", {{{lt("puzzle26", 1)}, P(50)}, {{}, back()}});
    add(s, "", "a27",
        {{{lt("puzzle26", 1)}, H(30, "main4")},
         {{lt("puzzle27", 1)}, D(28, 24)},
         {{lt("puzzle25", 3)}, H(31, "main4")},
         {{lt("ipuzzle9", 1)}, I(36)},
         {{}, back()}});
    // What the study needs from the other rooms. Panel 9 gives item 9 and panel 13 gives item 13;
    // item 13 opens inner view 4, where item 9 is used and item 23 is taken. Item 23 is one of the
    // two that panel 29 waits for.
    const std::vector<Row> elsewhere = {
        {{lt("puzzle9", 2)}, H(9, "main2")},   {{lt("puzzle13", 2)}, H(10, "main2")},
        {{lt("puzzle16", 1)}, H(15, "main3")}, {{lt("ipuzzle4", 1)}, I(13)},
        {{lt("ipuzzle4", 2)}, I(openBoxItem)},
    };
    add(s, "", "a28",
        withTail({{{lt("puzzle23", 1)}, H(29, "main4")},
                  {{lt("puzzle24", 2)}, H(32, "main4")},
                  {{lt("puzzle24a", 1)}, H(32, "main4")}},
                 withTail(elsewhere, {{{lt("ipuzzle8", 1)}, I(27)},
                                      {{lt("puzzle29", 4)}, H(33, "main4")},
                                      {{lt("ipuzzle7", 1)}, I(wrappedKnifeItem)},
                                      {{lt("ipuzzle7", 2)}, I(unwrappedKnifeItem)},
                                      {{lt("puzzle28", 1)}, D(35, 24)},
                                      {{lt("puzzle28", 2)}, P(51)},
                                      {{}, back()}})));
    // The two items may go in in either order, so each has a counter of its own beside puzzle29.
    const Waiting button23{23, "puzzle29a"}, button17{17, "puzzle29b"};
    auto opened = [](const Level& level) { return caseOpened(level); };
    // A row takes one extra test only, so a row that needs the opened state and the wheels as well
    // gets both joined here.
    auto openedAnd = [](const std::function<bool(const Level&)>& test) {
        return [test](const Level& level) { return caseOpened(level) && test(level); };
    };
    // The row that points back fits whenever the state is past a2, so the two drags below it are
    // reached only before that. They come after the steps for the opened state and drag whichever
    // of the two items lies further forward in the strip.
    std::vector<Row> panel29 = {
        {{lt("puzzle29", 1)}, P(52), {}, caseAt("a1")},
        {{lt("puzzle23", 1)}, H(29, "main4"), {}, opened},
        {{lt("puzzle24", 2)}, H(32, "main4"), {}, opened},
        {{lt("puzzle24a", 1)}, H(32, "main4"), {}, opened},
        {{lt("ipuzzle8", 1)}, I(27), {}, opened},
        {{lt("puzzle29", 3)},
         P(55),
         {},
         openedAnd(wheelsAt("panell.n29.mc29.mc29a", "n", boards::level5::panel29Lock().answer))},
        {{lt("puzzle29", 3)}, Z(6), {}, opened},
        {{lt("puzzle29", 4)}, P(53), {}, opened},
        {{lt("puzzle29c", 1)}, P(54), {}, opened},
        {{}, back(), {}, opened},
        {{}, D(23, 12), {}, scanFinds(23, button23, button17)},
        {{}, D(17, 12), {}, scanFinds(17, button23, button17)},
    };
    // Reached in state a2 when neither wanted item lies in the strip: the player is sent to look
    // for them. Without the test on a2 these rows could also answer in another state. They are
    // built one by one because `elsewhere` carries no such test.
    for (const Row& r : elsewhere) panel29.push_back({r.all, r.target, {}, caseAt("a2")});
    add(s, "", "a29", panel29);
    // The same scan as for panel 29. Item 29 is taken in panel 28 and item 31 has its own counter
    // too, so the pieces may arrive and be laid in either order. The two drags lead the list, as a
    // piece in hand can be laid whatever else is open.
    const Waiting piece29{29, "puzzle30a"}, piece31{31, "puzzle30b"};
    add(s, "", "a30",
        withTail({{{}, D(29, 12), {}, scanFinds(29, piece29, piece31)},
                  {{}, D(31, 12), {}, scanFinds(31, piece29, piece31)}},
                 withTail(elsewhere, {{{lt("puzzle23", 1)}, H(29, "main4")},
                                      {{lt("puzzle24", 2)}, H(32, "main4")},
                                      {{lt("puzzle24a", 1)}, H(32, "main4")},
                                      {{lt("ipuzzle8", 1)}, I(27)},
                                      {{lt("puzzle29", 4)}, H(33, "main4")},
                                      {{lt("puzzle29c", 1)}, H(33, "main4")},
                                      {{lt("ipuzzle7", 1)}, I(wrappedKnifeItem)},
                                      {{lt("ipuzzle7", 2)}, I(unwrappedKnifeItem)},
                                      {{lt("puzzle28", 2)}, H(34, "main4")},
                                      {{lt("puzzle30", 2)}, P(56)},
                                      {{lt("puzzle25", 3)}, H(31, "main4")},
                                      {{lt("puzzle26", 1)}, H(30, "main4")},
                                      {{lt("puzzle27", 1)}, H(35, "main4")},
                                      {{lt("ipuzzle9", 2)}, I(36)},
                                      {{lt("puzzle30", 3)}, D(37, 21)},
                                      {{lt("puzzle30", 4)}, P(57)},
                                      {{}, back()}})));

    // The shed's and the loft's panels.
    add(s, "", "a34", {{{lt("puzzle34", 1)}, P(57)}, {{}, back()}});
    add(s, "", "a35",
        {{{lt("puzzle34", 1)}, H(49, "main5")},
         {{lt("puzzle35", 1)}, D(27, 27)},
         {{lt("puzzle28", 2)}, H(43, "main4")},
         {{}, back()}});
    add(s, "", "a36", {{{lt("puzzle36", 1)}, P(58)}, {{}, back()}});
    add(s, "", "a37", {{{lt("puzzle37", 1)}, P(59)}, {{}, back()}});
    add(s, "", "a38",
        {{{lt("puzzle29", 1)}, H(44, "main4")},
         {{lt("puzzle38", 1)}, D(24, 28)},
         {{lt("puzzle38", 2)}, P(60)},
         {{}, back()}});
    // At count 1 the goblet, item 30, is dragged if one of its two sources has been worked; if
    // not, the hint names a source that is still to do. From 3 on only the item behind and the way
    // back are left. The last row drags a further goblet and is reached only at exactly 2.
    add(s, "", "a39",
        {{{lt("puzzle39", 1)}, P(61)},
         {{lt("puzzle39", 2)}, D(30, 29), {ge("puzzle38", 2), ge("ipuzzle9", 2)}},
         {{lt("puzzle39", 2), lt("puzzle29", 1)}, H(44, "main4")},
         {{lt("puzzle39", 2)}, H(53, "main5")},
         {{ge("puzzle39", 3), lt("puzzle39", 4)}, P(62)},
         {{ge("puzzle39", 3)}, back()},
         {{lt("puzzle29", 1)}, H(44, "main4")},
         {{lt("puzzle38", 2)}, H(53, "main5")},
         {{lt("puzzle40", 1)}, H(55, "main5")},
         {{lt("ipuzzle9", 2)}, I(32)},
         {{}, D(30, 29)}});
    add(s, "", "a40", {{{lt("puzzle40", 1)}, P(63)}, {{}, back()}});
    add(s, "", "a41", {{{lt("puzzle41", 2)}, P(28)}, {{}, back()}});
    add(s, "", "a42", {{{lt("puzzle42", 1)}, P(29)}, {{}, back()}});
    add(s, "", "a43", {{{lt("puzzle43", 1)}, P(30)}, {{}, back()}});
    add(s, "", "a44", {{{lt("puzzle44", 2)}, P(31)}, {{}, back()}});
    // Shared by panels 47, 48 and 49. Panel 45 writes its rows out instead, because this list
    // holds a row for panel 45, which would point at the panel already open.
    const std::vector<Row> loftSoFar = {
        {{lt("puzzle41", 2)}, H(17, "main6")}, {{lt("puzzle42", 1)}, H(18, "main6")},
        {{lt("puzzle43", 1)}, H(19, "main6")}, {{lt("puzzle44", 2)}, H(20, "main6")},
        {{lt("puzzle45", 1)}, H(27, "main6")}, {{lt("puzzle46", 1)}, H(28, "main6")},
    };
    // Panel 48 takes the first two rows by index and leaves out the third, which is about panel 48
    // itself. Keep their order if a row is added.
    const std::vector<Row> loftViews = {
        {{lt("ipuzzle12", 1)}, I(36)}, {{lt("ipuzzle13", 1)}, I(38)}, {{lt("puzzle48", 3)}, H(30, "main6")}};
    add(s, "", "a45",
        {{{lt("puzzle44", 2)}, H(20, "main6")},
         {{lt("puzzle45", 1)}, D(37, 19)},
         {{lt("puzzle41", 2)}, H(17, "main6")},
         {{lt("puzzle42", 1)}, H(18, "main6")},
         {{lt("puzzle43", 1)}, H(19, "main6")},
         {{lt("puzzle46", 1)}, H(28, "main6")},
         loftViews[0],
         loftViews[1],
         loftViews[2]});
    add(s, "", "a46", {{{lt("puzzle46", 1)}, P(32)}, {{}, back()}});
    // The last row is reached only with puzzle47 at exactly 1: 0 is caught by its pointer, and 2
    // or more by the explanation or the way back. By then puzzle49 is at 4, so item 40 has been
    // taken.
    add(s, "", "a47",
        withTail(withTail(loftSoFar, loftViews), {{{lt("puzzle47", 1)}, P(33)},
                                                  {{lt("puzzle49", 4)}, H(31, "main6")},
                                                  {{ge("puzzle47", 2), lt("puzzle47", 3)}, Z(22)},
                                                  {{ge("puzzle47", 2)}, back()},
                                                  {{}, D(40, 20)}}));
    // The two rows about the wheels come last and fit only at a count of 1, after the clues of the
    // other loft panels. The finished counts come first, so open work elsewhere doesn't hide the
    // item to take here.
    add(s, "", "a48",
        withTail(withTail({{{lt("puzzle48", 1)}, P(34)},
                           {{ge("puzzle48", 2), lt("puzzle48", 3)}, P(35)},
                           {{ge("puzzle48", 2)}, back()}},
                          withTail(loftSoFar, {{{lt("puzzle8c", 1)}, H(29, "main6")}, loftViews[0], loftViews[1]})),
                 {{{}, P(53), {}, wheelsAt("panell.n48.mc48.mc48a", "n", boards::level5::panel48Lock().answer)},
                  {{}, Z(14)}}));
    // At count 1 the other loft work is named first. Item 39, which panel 48 gives, is dragged
    // when nothing of it is left; that drop sets puzzle49 to 2, and the rows with ge("puzzle49",
    // 2) take over.
    add(s, "", "a49",
        withTail(withTail({{{lt("puzzle49", 1)}, P(36)}}, withTail(loftSoFar, loftViews)),
                 {{{ge("puzzle49", 2), lt("puzzle49", 3)}, P(37)},
                  {{ge("puzzle49", 2), lt("puzzle49", 4)}, P(38)},
                  {{ge("puzzle49", 2)}, back()},
                  {{}, D(39, 21)}}));

    // The inner views.
    add(s, "", "iner1", {{{lt("puzzle5", 1)}, H(3, "main1")}, {{lt("ipuzzle1", 1)}, D(4, 11)}, {{}, done()}});
    add(s, "", "iner2",
        {{{lt("ipuzzle2", 1)}, P(9)},
         {{lt("puzzle3", 1)}, H(2, "main1")},
         {{lt("puzzle5", 1)}, H(3, "main1")},
         {{lt("puzzle31g", 1)}, D(2, 11, "main1")},
         {{lt("puzzle4", 1)}, H(5, "main1")},
         {{lt("ipuzzle1", 2)}, I(3)},
         {{lt("puzzle6", 2)}, H(6, "main1")},
         {{lt("ipuzzle3", 3)}, I(5)},
         {{}, done()}});
    // Once the view is open its clue is followed up, items 1 and 2 of the yard first and then item
    // 22, which is read in inner view 2. With the wheels at 3 4 2 the pointer is shown, otherwise
    // the explanation.
    add(s, "", "iner3",
        {{{lt("ipuzzle3", 1)}, P(10)},
         {{lt("puzzle1", 1)}, H(1, "main1")},
         {{lt("puzzle31f", 1)}, H(4, "main1")},
         {{lt("puzzle2", 1)}, H(4, "main1")},
         {{lt("ipuzzle2", 1)}, I(22)},
         {{lt("ipuzzle3", 2)}, P(55), {}, wheelsAt("panell.mc", "a", boards::level5::view3Lock().answer)},
         {{lt("ipuzzle3", 2)}, Z(1)},
         {{lt("ipuzzle3", 3)}, P(11)},
         {{}, done()}});
    // Item 9 opens the box, so panel 9 is named until its item has been taken, which is at puzzle9
    // = 2.
    add(s, "", "iner4",
        {{{lt("puzzle9", 2)}, H(9, "main2")},
         {{lt("ipuzzle4", 1)}, D(9, 13)},
         {{lt("ipuzzle4", 2)}, P(23)},
         {{}, done()}});
    add(s, "", "iner5", {{{lt("ipuzzle5", 1)}, P(37)}, {{lt("puzzle18", 2)}, H(19, "main3")}, {{}, done()}});
    add(s, "", "iner6", {{{lt("ipuzzle6", 1)}, P(38)}, {{lt("puzzle21", 2)}, H(27, "main3")}, {{}, done()}});
    add(s, "", "iner7", {{{lt("ipuzzle7", 2)}, P(58)}, {{}, done()}});
    add(s, "", "iner8",
        withTail({{{lt("puzzle24", 2)}, H(32, "main4")}, {{lt("ipuzzle8", 1)}, D(26, 32)}},
                 withTail(elsewhere, {{{lt("puzzle29", 3)}, H(33, "main4")}, {{}, done()}})));
    add(s, "", "iner9",
        {{{lt("puzzle26", 1)}, H(30, "main4")},
         {{lt("puzzle27", 1)}, H(35, "main4")},
         {{lt("ipuzzle9", 1)}, Z(7)},
         {{lt("ipuzzle9", 2)}, P(59)},
         {{}, done()}});
    return s;
}

// --- Views whose steps follow one counter ---

std::map<std::string, ViewSteps, std::less<>> stepViews() {
    using namespace steps;
    auto clip = [](int n) { return stateClip(n); };
    // Each entry names the clip that shows the state, the counter, the states in order and the
    // sounds played at labels of the clip. The third state is a3 and stands for a count of 2.
    // Panels such as a8, a16 and a23 have hints but no entry here.
    std::map<std::string, ViewSteps, std::less<>> v;
    // The yard. Roger guards the scroll until he has the bone.
    v["a2"] = {clip(2), "puzzle31f", {use("a1"), rest("a2")}};
    v["a6"] = {clip(6), "puzzle6", {use("a1"), take("a2", "oc1", 5)}};
    // Adds to the entry made on the line above, which sets no sounds. It must come after that
    // line, since the assignment replaces the whole entry and would drop the labels s1 to s9.
    for (int s = 1; s <= 9; ++s) v["a6"].cues["s" + std::to_string(s)] = "shovel";
    v["a7"] = {clip(7), "puzzle7", {use("a1"), rest("a2")}, {{"k1", "key"}, {"k2", "caropen"}}};
    v["a31"] = {clip(31), "puzzle31", {use("a1"), rest("a2")}, {{"p1", "key"}}};
    // The lounge.
    v["a9"] = {clip(9), "puzzle9", {press("a1", "fix"), take("a2", "oc9", 9)}};
    v["a10"] = {clip(10), "puzzle10", {press("a1", "fix"), rest("a2"), rest("a3")}};
    // The usual shape of a lock: a press opens the front, a rest waits for the wheels, and a take
    // gives the item. The middle state has no press of its own, because the right code moves the
    // count from 1 to 2. Panels 18 and 21 and inner view 3 are built the same way.
    v["a12"] = {clip(12), "puzzle12", {press("a1", "fix"), rest("a2"), take("a3", "oc12", 11)}, {{"q1", "woodencup"}}};
    v["a13"] = {clip(13), "puzzle13", {press("a1", "woodencup"), take("a2", "oc13", 13)}};
    // Four uses in a fixed order: the drop table accepts item 11 in a1, 8 in a2, 12 in a3 and 14
    // in a4.
    v["a14"] = {clip(14),
                "puzzle14",
                {use("a1"), use("a2"), use("a3"), use("a4"), rest("a5")},
                {{"w1", "screw"}, {"w2", "screw"}, {"w3", "wire"}, {"w4", "wire"}}};
    v["a32"] = {clip(32), "puzzle32", {use("a1"), rest("a2")}, {{"p1", "key"}}};
    // The bedroom.
    v["a15"] = {clip(15), "puzzle15", {press("a1", "Pillowsld"), take("a2", "oc15", 16)}};
    v["a18"] = {clip(18), "puzzle18", {press("a1", "fix"), rest("a2"), take("a3", "oc18", 19)}};
    v["a20"] = {clip(20), "puzzle20", {use("a1"), take("a2", "oc20", 33)}, {{"p1", "screw"}}};
    v["a21"] = {clip(21), "puzzle21", {press("a1", "fix"), rest("a2"), take("a3", "oc21", 24)}};
    v["a22"] = {clip(22), "puzzle22", {use("a1"), use("a2"), use("a3"), rest("a4"), take("a5", "oc22", 34)}};
    // The study.
    v["a24"] = {clip(24), "puzzle24", {use("a1"), take("a2", "oc24", 26)}, {{"b1", "broom"}}};
    v["a25"] = {clip(25), "puzzle25", {press("a1", "fix"), rest("a2"), take("a3", "oc25", 36)}};
    v["a27"] = {clip(27), "puzzle27", {use("a1"), rest("a2")}, {{"wp", "cloth"}}};
    v["a28"] = {clip(28), "puzzle28", {use("a1"), take("a2", "oc28", 29)}, {{"p1", "knife"}}};
    // State a2 waits for two items, 23 and 17. Their drop rows write puzzle29a and puzzle29b and
    // leave puzzle29 as it is, so this state is not over after the first of them.
    v["a29"] = {clip(29), "puzzle29", {press("a1", "fix"), use("a2"), rest("a3"), take("a4", "oc29", 32)}};
    v["a30"] = {clip(30),
                "puzzle30",
                {use("a1"), rest("a2"), use("a3"), take("a4", "oc30", 38)},
                {{"ky", "key"}, {"dd", "woodencup"}}};
    // The shed and the loft, which only a saved game opens.
    v["a33"] = {clip(33), "puzzle33", {rest("a1"), rest("a2")}, {{"p1", "magicwaterpour"}, {"p2", "magicsparkles"}}};
    v["a35"] = {clip(35), "puzzle35", {use("a1"), rest("a2")}, {{"p1", "waterpour"}, {"p2", "leaffall"}}};
    // From here on the clip of a take no longer carries its panel's number: this panel uses oc30,
    // as panel 30 does, and panel 39 uses oc31. Look the name up and don't work it out from the
    // panel.
    v["a38"] = {clip(38), "puzzle38", {use("a1"), take("a2", "oc30", 30)}, {{"p1", "chisel"}}};
    v["a39"] = {clip(39),
                "puzzle39",
                {press("a1", "fix"), rest("a2"), rest("a3"), take("a4", "oc31", 31)},
                {{"p1", "metalwings"}}};
    v["a41"] = {clip(41), "puzzle41", {press("a1", "bookslide"), take("a2", "oc34", 34)}};
    v["a44"] = {clip(44), "puzzle44", {press("a1", "fix"), take("a2", "oc37", 37)}};
    v["a45"] = {clip(45),
                "puzzle45",
                {use("a1"), rest("a2")},
                {{"p1", "samuraihead"}, {"p2", "redeyeglow"}, {"p3", "tongueout"}}};
    v["a47"] = {clip(47), "puzzle47", {rest("a1"), use("a2"), rest("a3"), rest("a4")}, {{"p1", "smallmetalslide"}}};
    v["a48"] = {clip(48), "puzzle48", {press("a1", "fix"), rest("a2"), take("a3", "oc39", 39)}};
    v["a49"] = {clip(49), "puzzle49", {press("a1", "fix"), use("a2"), rest("a3"), take("a4", "oc40", 40)}};
    // The inner views.
    // The handle fitted, the head in the strip is the shovel at once (the level's `joinShovel`).
    v["iner1"] = {"mc", "ipuzzle1", {use("a1"), rest("a2")}};
    v["iner2"] = {"mc", "ipuzzle2", {press("a1", "paperopen"), rest("a2")}};
    v["iner3"] = {"mc", "ipuzzle3", {press("a1", "fix"), rest("a2"), take("a3", "ioc1", 39)}};
    v["iner4"] = {"mc", "ipuzzle4", {use("a1"), take("a2", "ioc4", 23)}, {{"t1", "key"}, {"t2", "wooddoor"}}};
    v["iner5"] = {"mc", "ipuzzle5", {press("a1", "Book"), rest("a2")}};
    v["iner6"] = {"mc", "ipuzzle6", {press("a1", "paperopen"), rest("a2")}};
    v["iner7"] = {"mc", "ipuzzle7", {press("a1", "fix"), take("a2", "ioc7", 35)}};
    v["iner8"] = {"mc", "ipuzzle8", {use("a1"), rest("a2")}};
    v["iner9"] = {"mc", "ipuzzle9", {rest("a1"), take("a2", "ioc9", 37)}};
    // Views that no item of the level opens.
    v["iner10"] = {"mc", "ipuzzle10", {press("a1", "fix"), use("a2"), rest("a3"), take("a4", "oc56", 55)}};
    v["iner11"] = {"mc", "ipuzzle11", {use("a1"), take("a2", "oc57", 56)}, {{"p1", "cuttingplier"}}};
    v["iner12"] = {"mc", "ipuzzle12", {use("a1"), rest("a2")}, {{"p1", "writing"}}};
    v["iner13"] = {"mc", "ipuzzle13", {use("a1"), rest("a2")}};
    return v;
}

// --- Where items are used ---

std::vector<DropRow> dropTable() {
    // An item used in an open view: the target stays empty, and the state says at which step the
    // item is accepted. The fields are given by position, so their order must match DropRow.
    auto row = [](const char* scene, const char* view, const char* state, int item, const char* counter) {
        return DropRow{scene, view, "", state, item, counter, "fix"};
    };
    // An item used on a clip of the room with no panel open: here the view stays empty and the
    // target names the clip.
    auto onScene = [](const char* scene, const char* target, int item, const char* counter) {
        return DropRow{scene, "", target, "a1", item, counter, "fix"};
    };
    // Takes and returns the row by value, as do the two helpers below, so they can be wrapped
    // around a row inside the list. It puts back the progress that `inPlace` turns off.
    auto withProgress = [](DropRow r) {
        r.progress = true;
        return r;
    };
    // Sets the row's condition and replaces any it had. Both ways of using key 40, on the door in
    // the room and in panel 31, go through this helper, so neither gets round the other's rule.
    auto afterToy = [](DropRow r) {
        r.when = {ge("puzzle10a", 1)};
        return r;
    };
    auto withAlso = [](DropRow r, std::vector<std::string> also) {
        r.alsoOn = std::move(also);
        return r;
    };
    // Rows that act where they land: no gate, no progress; the level's `dropped` finishes them.
    auto inPlace = [](const char* scene, const char* view, const char* state, int item, const char* counter, int setTo,
                      int below) {
        // `below` closes the row by its own counter. For item 17 in panel 29 both numbers are 1:
        // the drop is accepted at 0 and leaves 1, after which the row no longer applies, while the
        // row for item 23 with its separate counter stays open.
        return DropRow{.scene = scene,
                       .view = view,
                       .state = state,
                       .item = item,
                       .counter = counter,
                       .sound = "fix",
                       .inPlace = true,
                       .setTo = setTo,
                       .below = below,
                       .progress = false};
    };
    std::vector<DropRow> d = {
        // The ladder goes up against the porch whether it is let go there, on the shovel head on the roof or
        // under the roof's edge.
        withAlso(onScene("main1", "mc2", 2, "puzzle31g"), {"oc4", "objtext"}),
        // The keys work on their doors in the room too, not only in the lock's close-up. The front door
        // leads into the house for good, so it opens only once Lia's toy is out of the car's boot.
        afterToy(onScene("main1", "door", 40, "puzzle31")),
        onScene("main2", "door1", 41, "puzzle32"),
        row("main1", "a2", "a1", 1, "puzzle31f"),
        row("main1", "a6", "a1", 7, "puzzle6"),
        row("main1", "a7", "a1", 39, "puzzle7"),
        afterToy(row("main1", "a31", "a1", 40, "puzzle31")),
        row("main1", "iner1", "a1", 4, "ipuzzle1"),
        row("main2", "a14", "a1", 11, "puzzle14"),
        row("main2", "a14", "a2", 8, "puzzle14"),
        row("main2", "a14", "a3", 12, "puzzle14"),
        // The tape lights the lamp: a step the player sees done, so it counts.
        withProgress(inPlace("main2", "a14", "a4", 14, "puzzle14", 4, 4)),
        row("main2", "a32", "a1", 41, "puzzle32"),
        // The stool goes on the floor under the vent whether it is let go there, on the vent or on the
        // wardrobe beside it.
        withAlso(onScene("main3", "stool", 20, "puzzle36"), {"objtext1", "mov22"}),
        row("main3", "a20", "a1", 16, "puzzle20"),
        row("main3", "a22", "a1", 19, "puzzle22"),
        row("main3", "a22", "a2", 21, "puzzle22"),
        row("main3", "a22", "a3", 24, "puzzle22"),
        row("main4", "a24", "a1", 25, "puzzle24"),
        row("main4", "a27", "a1", 28, "puzzle27"),
        row("main4", "a28", "a1", 35, "puzzle28"),
        row("main4", "a30", "a3", 37, "puzzle30"),
        inPlace("main4", "a29", "a2", 23, "puzzle29a", 1, 1),
        inPlace("main4", "a29", "a2", 17, "puzzle29b", 1, 1),
        inPlace("main4", "a30", "a1", 29, "puzzle30a", 1, 1),
        inPlace("main4", "a30", "a1", 31, "puzzle30b", 1, 1),
        row("main5", "a38", "a1", 24, "puzzle38"),
        row("main5", "iner7", "a1", 21, "ipuzzle7"),
        row("main5", "iner7", "a2", 20, "ipuzzle7"),
        row("main5", "iner7", "a3", 25, "ipuzzle7"),
        onScene("main5", "mc411", 55, "puzzle50"),
        row("main5", "a35", "a1", 27, "puzzle35"),
        row("main5", "iner10", "a2", 26, "ipuzzle10"),
        row("main5", "iner11", "a1", 18, "ipuzzle11"),
        row("main6", "iner12", "a1", 34, "ipuzzle12"),
        row("main6", "iner13", "a1", 35, "ipuzzle13"),
        row("main6", "a45", "a1", 37, "puzzle45"),
        row("main6", "a47", "a2", 40, "puzzle47"),
        inPlace("main5", "iner8", "a2", 23, "ipuzzle8", 2, 2),
        inPlace("main6", "a49", "a2", 39, "puzzle49", 2, 2),
    };
    // The goblets go on the shed's shelf one by one, by the level's own stack rule.
    for (const char* state : {"a2", "a3"}) {
        // Needed for two states because the goblets go on in a2 and in a3. The limit of 100 is far
        // above what a view of four states counts to, so puzzle39 itself doesn't turn a goblet
        // away.
        DropRow goblet = inPlace("main5", "a39", state, 30, "puzzle39", 0, 100);
        goblet.progress = true;
        d.push_back(goblet);
    }
    // The box and the second half of the note can be opened in every room of the house that plays, so
    // their items are taken wherever the view is open.
    for (const char* scene : {"main2", "main3", "main4"}) {
        // A row holds for one scene only, so each room needs its own copy; the loop makes six
        // rows.
        d.push_back(row(scene, "iner4", "a1", 9, "ipuzzle4"));
        d.push_back(row(scene, "iner8", "a1", 26, "ipuzzle8"));
    }
    return d;
}

std::vector<NeedMessage> needTable() {
    // Leaves the scene unset, as the view's name is enough. The one message without a view, for
    // the stool in main3, is written out below and names its scene instead.
    auto at = [](const char* view, Tests all, int message) {
        return NeedMessage{.view = view, .all = std::move(all), .message = message};
    };
    // Where a view has several rows the narrower one stands first. For inner view 3 with puzzle2
    // at 1 and ipuzzle2 at 0 both rows hold, and message 20 must win over 2. With puzzle2 still at
    // 0 only the second row holds. Numbers follow the drops: panel 22 says 16 for its first two
    // items (counts 0 and 1) and 17 for the third (count 2).
    return {
        at("a2", {lt("puzzle2", 1)}, 13),
        at("a6", {lt("puzzle6", 1)}, 14),
        at("a31", {lt("puzzle31", 1)}, 12),
        at("a32", {lt("puzzle32", 1)}, 12),
        at("a7", {lt("puzzle7", 1)}, 15),
        at("iner1", {lt("ipuzzle1", 1)}, 4),
        // A lock whose clue is carried unread says to read it, not to find it.
        at("iner3", {ge("puzzle2", 1), lt("ipuzzle2", 1)}, 20),
        at("iner3", {lt("ipuzzle3", 2)}, 2),
        at("a10", {lt("puzzle10", 1)}, 4),
        // The plaque reads only close up: the safe says where its code is, at every press on its wheels.
        at("a12", {lt("puzzle12", 2)}, 21),
        at("a14", {lt("puzzle14", 3)}, 16),
        at("a14", {is("puzzle14", 3)}, 4),
        at("a18", {ge("puzzle17", 1), lt("ipuzzle5", 1)}, 20),
        at("a18", {lt("puzzle18", 2)}, 2),
        at("a20", {lt("puzzle20", 1)}, 4),
        at("a21", {ge("puzzle20", 2), lt("ipuzzle6", 1)}, 20),
        at("a21", {lt("puzzle21", 2)}, 2),
        at("a22", {lt("puzzle22", 2)}, 16),
        at("a22", {is("puzzle22", 2)}, 17),
        {.scene = "main3", .view = "", .all = {lt("puzzle36", 1)}, .message = 4},
        at("a24", {lt("puzzle24", 1)}, 18),
        at("a27", {lt("puzzle27", 1)}, 18),
        at("a28", {lt("puzzle28", 1)}, 16),
        at("a29", {lt("puzzle29", 2)}, 4),
        at("a29", {is("puzzle29", 2), ge("puzzle24a", 1), lt("ipuzzle8", 1)}, 20),
        at("a29", {is("puzzle29", 2)}, 2),
        at("a30", {lt("puzzle30", 1)}, 17),
        at("a30", {ge("puzzle30", 1), lt("puzzle30", 3)}, 12),
        at("iner4", {lt("ipuzzle4", 1)}, 4),
        at("iner8", {lt("ipuzzle8", 1)}, 4),
        at("iner9", {lt("ipuzzle9", 1)}, 2),
    };
}

}  // namespace

LevelBook book() {
    LevelBook b;
    b.sceneClass = "Level";
    b.soundSuffix = "_5";
    b.textPrefix = "level5.";
    b.emptyFrame = 57;
    // The goblet, which panel 38 gives and the shelf of panel 39 takes more than once.
    b.stackItem = 30;
    // A room owns the panels from its first to its last. The two doors, 31 and 32, lie outside the
    // ranges of the rooms they stand in, so `alsoPanels` adds them to main1 and main2.
    b.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 7,
         .music = "MsoundBg5",
         .visitCounter = "zpuzzlesolved1",
         .sceneHint = 21,
         .alsoPanels = {31}},
        {.label = "main2",
         .firstPanel = 8,
         .lastPanel = 14,
         .music = "MsoundBg5a",
         .sceneHint = 22,
         .alsoPanels = {32}},
        {.label = "main3",
         .firstPanel = 15,
         .lastPanel = 22,
         .music = "MsoundBg5b",
         .sceneHint = 23,
         .sceneHintSlots = 9},
        // From the study on the music plays softly: in the study, and in the shed and the loft, which have
        // no track of their own and keep the one that plays.
        {.label = "main4",
         .firstPanel = 23,
         .lastPanel = 30,
         .music = "MsoundBg5c",
         .sceneHint = 24,
         .musicVolume = 0.3f},
        {.label = "main5",
         .firstPanel = 34,
         .lastPanel = 40,
         .sceneHint = 25,
         .sceneHintSlots = 9,
         .musicVolume = 0.3f,
         .startsMusic = false},
        {.label = "main6",
         .firstPanel = 41,
         .lastPanel = 49,
         .sceneHint = 26,
         .sceneHintSlots = 9,
         .musicVolume = 0.3f,
         .startsMusic = false},
    };
    // Pairs of item and inner view. Two items may lead to one view when the item changes its look
    // halfway: the box is item 13 while closed and `openBoxItem` after, and both open view 4. The
    // hints name the one that fits the count.
    b.innerViews = {{3, 1},
                    {22, 2},
                    {5, 3},
                    {13, 4},
                    {openBoxItem, 4},
                    {18, 5},
                    {33, 6},
                    {wrappedKnifeItem, 7},
                    {unwrappedKnifeItem, 7},
                    {halfNoteItem, 8},
                    {joinedNoteItem, 8},
                    {36, 9}};
    // A press on a clip named after a close-up scene makes that scene the hot spot a hint names.
    b.closeUps = {{"zoom1", 1}, {"zoom2", 2}, {"zoom3", 3}, {"zoom4", 4},
                  {"zoom5", 5}, {"zoom6", 6}, {"zoom8", 7}, {"zoom7", 8}};
    b.views = stepViews();
    b.drops = dropTable();
    // Each item that opens a close-up of itself leaves once that close-up (or the lock it serves) is done.
    b.usedItems = {{"ipuzzle1", 2, 3},
                   {"ipuzzle3", 2, 22},
                   {"ipuzzle3", 3, 5},
                   {"ipuzzle4", 2, 13},
                   {"ipuzzle4", 2, openBoxItem},
                   {"puzzle18", 2, 18},
                   {"puzzle21", 2, 33},
                   {"ipuzzle7", 2, wrappedKnifeItem},
                   {"ipuzzle7", 2, unwrappedKnifeItem},
                   {"puzzle29", 3, halfNoteItem},
                   {"puzzle29", 3, joinedNoteItem},
                   {"ipuzzle9", 2, 36}};
    // In the list above a row reads counter, count, item: {"puzzle18", 2, 18} lets item 18 go once
    // puzzle18 is 2, when the lock it is the clue for has opened. A count set too low would take a
    // clue away while its lock is still shut.
    b.usedItemsOnEntry = true;
    b.needs = needTable();
    // The third task needs both ends of the house: 5 is the count after the last of panel 22's
    // five states, 4 the count after the last of panel 30's four.
    b.tasks = {
        {.reached = {ge("puzzle10a", 1)}},                    // the tin robot from the car's boot
        {.reached = {ge("puzzle4a", 1)}},                     // the money from the sideboard
        {.reached = {ge("puzzle22", 5), ge("puzzle30", 4)}},  // the comic book and the golf club
    };
    b.tasksOneByOne = true;
    auto screen = [](const char* label, int skip, int zoomId, int rules, const char* room, const char* solved,
                     int panel) {
        // The screen goes back to, closes to and, when skipped, returns to the same room, so a
        // single argument fills all three fields. The skip's counter is separate from the counters
        // of the panels.
        return PuzzleScreen{.label = label,
                            .skipId = skip,
                            .zoomId = zoomId,
                            .rulesFrame = rules,
                            .back = room,
                            .closeTo = room,
                            .skipCounter = solved,
                            .skipRoom = room,
                            .skipPanel = panel,
                            .skipDelay = 150ms,
                            .resumable = false};
    };
    b.puzzles = {
        screen("zoom51", 1, 20067, 7, "main2", "puzzle51", 16),
        screen("zoom52", 2, 20068, 9, "main2", "puzzle52", 10),
        screen("zoom53", 3, 20069, 11, "main3", "puzzle53", 22),
        screen("zoom54", 4, 20070, 13, "main4", "puzzle54", 30),
    };
    b.hints = hintScript();
    b.counters = counterNames();
    // `full` holds the same two tests as the last task. If panel 22 or panel 30 gains or loses a
    // state, both places have to change.
    b.progress = {.threshold = 70, .small = 2, .large = 1, .full = {ge("puzzle30", 4), ge("puzzle22", 5)}};
    b.progressBy.press = false;
    b.progressBy.skip = false;
    b.hintNumbers = {.spot = 6000, .explanation = 700, .item = 100, .pointer = 2700};
    // Every kind of hint sounds its arrow as it is drawn, not only places and pictures.
    b.hintDisplay.soundEveryKind = true;
    b.lockGlow = false;
    // A wrong code leaves the hint on show beside its message; only an opening lock clears it.
    b.lockCheckClearsHints = false;
    // Must stay the number that done() uses in the hint script.
    b.freePointer = 77;
    b.wrongCodeMessage = 5;
    b.wrongDropMessage = 19;
    b.lockDelay = 500ms;
    return b;
}

}  // namespace tamboril::level5
