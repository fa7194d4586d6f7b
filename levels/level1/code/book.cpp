/*
 * Builds the LevelBook that describes level 1 to the engine: rooms, views, item drops, needs with
 * their messages, hints, tasks and puzzles. Nearly everything is a table row tested against
 * counters whose values say how far a step has gone. Labels such as "a14" or "iner7" tie a view's
 * steps, drops, needs and hint rows together by plain text, so a renamed label, counter or item
 * number has to change in every table that uses it. book() fills the drops and views first, then
 * passes the hint script and the half-filled book to withHandsIntoViews, which adds rows that drag
 * held items into inner views. The wheel answers that some hint rows test are read from the
 * level's lock tables.
 */
#include "levels/level1/code/book.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levels/engine/level.h"
#include "levels/level1/code/boards.h"

namespace tamboril::level1 {

using namespace engine;

namespace {

// The level's saved counters, each with what it counts in the world. Every one is a key of the record.
const SavedCounter savedCounters[] = {
    {"puzzle4a", "the empty syringe taken from the trolley"},
    {"puzzle4b", "the porter's note taken from the trolley"},
    {"puzzle2", "Anselm: 1 blood drawn, 2 sample taken, 3 cure injected"},
    {"puzzle12a", "the bed moved on to wait for the cure"},
    {"puzzle3", "the breaker box: 1 opened, 2 power back on"},
    {"puzzle4", "the glass case's code entered"},
    {"puzzle5", "the glass case open"},
    {"puzzle5b", "the story of the morning begun"},
    {"puzzle6", "the access card taken from the case"},
    {"puzzle7", "the key cabinet: 1 card swiped, 2 ward key taken, 3 the nurse's card closed"},
    {"puzzle8", "the ward door unlocked"},
    {"puzzle9", "the torn file taken from the desk"},
    {"puzzle10", "the desk key taken from its hook"},
    {"puzzle11", "the archive box's dust sheet pulled off"},
    {"puzzle10a", "the torn corner taken from the archive box"},
    {"puzzle10b", "the empty scanner taken from the archive box"},
    {"puzzle12", "the desk drawer unlocked"},
    {"puzzle9a", "the pouch taken from the drawer"},
    {"puzzle9b", "the remote taken from the drawer"},
    {"puzzle13", "the cash box: 1 lid lifted, 2 wheels opened, 3 shown open"},
    {"puzzle11a", "the battery taken from the cash box"},
    {"puzzle11b", "the pencil taken from the cash box"},
    {"puzzle14", "the television: 1 switched on, 2 pendrive in, 3 page shown"},
    {"puzzle15", "the notepad: 1 opened, 2 shaded with the pencil"},
    {"puzzle16", "the steel door's keypads: 1 upper code, 2 date, 3 door open"},
    {"puzzle100", "the upper keypad's code taken"},
    {"puzzle17", "the mask taken"},
    {"puzzle18", "the gloves taken"},
    {"puzzle8a", "Nurse Ada wears the mask"},
    {"puzzle8b", "Nurse Ada wears the gloves"},
    {"puzzle8c", "Nurse Ada ready to work"},
    {"puzzle3a", "the test tube taken from the bench"},
    {"puzzle3b", "the lab file taken from the bench"},
    {"puzzle20", "the filler taken"},
    {"puzzle21", "the solution taken"},
    {"puzzle22", "the lab syringe taken"},
    {"puzzle23", "the bench cupboard: 1 opened, 2 wheels opened, 3 centrifuge taken"},
    {"puzzle24", "the wall safe: 1 open, 2 box taken"},
    {"ipuzzle1", "the note read: the glass case's code and the cash box's clue"},
    {"ipuzzle2", "the torn file: 1 opened, 2 mended, 3 scanned, 4 scan taken"},
    {"ipuzzle3", "the pouch: 1 opened, 2 pendrive taken"},
    {"ipuzzle4", "the empty scanner: 1 opened, 2 battery in, 3 scanner taken"},
    {"ipuzzle5", "the scan: 1 pendrive in, 2 copied, 3 pendrive taken"},
    {"ipuzzle6", "the solution: 1 drawn into the filler, 2 filler taken"},
    {"ipuzzle7", "the test tube: 1 opened, 2 blood in, 3 solution in, 4 shaken, 5 taken"},
    {"ipuzzle8", "the centrifuge: 1 opened, 2 tube in, 3 spun, 4 report taken"},
    {"ipuzzle9", "the report read: the box's clue"},
    {"ipuzzle10", "the box: 1 opened, 2 wheels opened, 3 cure taken"},
    {"ipuzzle11", "the cure: 1 drawn into the syringe, 2 ready, 3 syringe taken"},
    {"ipuzzle12", "the lab file read: the cupboard's clue"},
    {"zpuzzlesolved1", "the ward visited"},
    // The panels that no play opens.
    {"puzzle25", "the second cash box: 1 cover slid off, 2 wheels opened, 3 shown open"},
    {"puzzle26", "the folded slip unfolded: the second cash box's clue"},
    {"puzzle27", "the desk's drawer seen again: pulled out"},
    // Keys that the record carries and no step of this level sets.
    {"puzzle1", "kept in the record, never set"},
    {"ipuzzle14", "kept in the record, never set"},
};

// The hint rows of one context, written as the tables of the level's design give them.
using script::add;
using script::Row;

// Copies rows by their number in the table, counted from 1: {1, 2, 4} reads indexes 0, 1 and 3.
// The numbers are positions, so a row put into or taken out of a table shifts the ones behind it,
// and the lists given to pick must be renumbered with it.
std::vector<Row> pick(const std::vector<Row>& rows, const std::vector<int>& numbers) {
    std::vector<Row> picked;
    picked.reserve(numbers.size());
    // A number past the end makes at() throw std::out_of_range. So does 0, since -1 cast to size_t
    // becomes a huge index. A wrong list therefore stops the book from being built instead of
    // reading outside the table.
    for (int n : numbers) picked.push_back(rows.at(static_cast<std::size_t>(n - 1)));
    return picked;
}

// Gives 1, 2, 3 for last = 3, ready for pick. A last of 0 or less gives an empty list, and pick
// then returns no rows.
std::vector<int> upTo(int last) {
    std::vector<int> numbers;
    for (int n = 1; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

HintTarget spot(int n, const char* room) {
    return spotHint(n, room);
}
// Lights a carried item without a drag path. This is the kind of hint that withHandsIntoViews
// looks for: when the item's inner view waits for something the player holds, a dragging row is
// put in front of it.
HintTarget item(int frame) {
    return itemHint(frame);
}
// Path 13 is the same number as dragOntoView in withHandsIntoViews. Because a path is given, that
// function passes such a hint through without adding rows for it.
HintTarget drag(int frame) {
    return itemHint(frame, 13);
}
HintTarget pointer(int n) {
    return pointerHint(n);
}
HintTarget picture(int n) {
    return explanationHint(n);
}
// The nurse of the third room takes the mask (drag path 16) and the gloves (17) wherever the hint is asked.
HintTarget toNurse(int frame, int path) {
    return itemHint(frame, path, "main3");
}

// Within one scene or view the rows stand in order of priority: an earlier row whose tests hold
// hides the later ones. Narrow rows therefore come first and a row with empty tests closes a list.
// Several add calls with the same label continue one list, as for "a2" and "a19", so the order of
// the calls counts as much as the order of the rows.
std::vector<HintRule> hintScript() {
    std::vector<HintRule> s;
    // The three boards each have a single row without tests, so their hint is the same picture
    // however far the board has been played.
    add(s, "zoom51", "", {{{}, picture(12)}});
    add(s, "zoom52", "", {{{}, picture(9)}});
    add(s, "zoom53", "", {{{}, picture(11)}});

    // Spot 2 appears twice on purpose. With puzzle2 at 0 or 1, row 3 leads there early; at 2 that
    // row fails, rows 4 to 9 lead through the remaining steps, and only then does row 10 lead back
    // for the last one. The second group of tests in row 1 holds while either of the two things is
    // still untaken, so the spot stays lit until both are gone.
    const std::vector<Row> main1 = {
        {{}, spot(1, "main1"), {below("puzzle4a", 1), below("puzzle4b", 1)}},
        {{below("ipuzzle1", 1)}, item(2)},
        {{below("puzzle2", 2)}, spot(2, "main1")},
        {{below("puzzle3", 2)}, spot(3, "main1")},
        {{below("puzzle4", 1)}, spot(4, "main1")},
        {{below("puzzle5", 1)}, spot(5, "main1")},
        {{below("puzzle6", 1)}, spot(6, "main1")},
        {{below("puzzle7", 2)}, spot(7, "main1")},
        {{below("puzzle8", 1)}, spot(8, "main1")},
        {{below("puzzle2", 3)}, spot(2, "main1")},
    };
    // Item 6 is lit twice, as its counter is finished in two stages. Row 4 asks for it until
    // ipuzzle2 is 2; row 9 asks again until 4, after row 8 has seen ipuzzle4 to 3, because the
    // view's next drop is item 17, which comes from that counter's view. Rows 14 and 15 close the
    // list: pointer 60 while puzzle2 is below 2, otherwise pointer 59.
    const std::vector<Row> main2 = {
        {{below("puzzle9", 1)}, spot(9, "main2")},
        {{below("puzzle10", 1)}, spot(10, "main2")},
        {{}, spot(11, "main2"), {below("puzzle10a", 1), below("puzzle10b", 1)}},
        {{below("ipuzzle2", 2)}, item(6)},
        {{}, spot(12, "main2"), {below("puzzle9a", 1), below("puzzle9b", 1)}},
        {{below("ipuzzle3", 2)}, item(10)},
        {{}, spot(13, "main2"), {below("puzzle11a", 1), below("puzzle11b", 1)}},
        {{below("ipuzzle4", 3)}, item(9)},
        {{below("ipuzzle2", 4)}, item(6)},
        {{below("ipuzzle5", 3)}, item(15)},
        {{below("puzzle14", 3)}, spot(14, "main2")},
        {{below("puzzle15", 2)}, spot(15, "main2")},
        {{below("puzzle16", 3)}, spot(16, "main2")},
        {{below("puzzle2", 2)}, pointer(60)},
        {{}, pointer(59)},
    };
    // Rows 12 to 17 follow a chain in which each view hands over what the next one needs: iner6
    // gives item 27 for iner7, which gives 28 for iner8, which gives 29, the report with the clue
    // to the box. Swapping them would light an item whose view can't go on yet. Row 18 has no
    // tests and must stay last.
    const std::vector<Row> main3 = {
        {{below("puzzle17", 1)}, spot(17, "main3")},
        {{below("puzzle8a", 1)}, toNurse(19, 16)},
        {{below("puzzle18", 1)}, spot(18, "main3")},
        {{below("puzzle8b", 1)}, toNurse(20, 17)},
        {{}, spot(19, "main3"), {below("puzzle3a", 1), below("puzzle3b", 1)}},
        {{below("puzzle20", 1)}, spot(20, "main3")},
        {{below("puzzle21", 1)}, spot(21, "main3")},
        {{below("puzzle22", 1)}, spot(22, "main3")},
        {{below("ipuzzle12", 1)}, item(22)},
        {{below("puzzle23", 3)}, spot(23, "main3")},
        {{below("puzzle24", 2)}, spot(24, "main3")},
        {{below("ipuzzle6", 2)}, item(24)},
        {{below("ipuzzle7", 5)}, item(21)},
        {{below("ipuzzle8", 4)}, item(26)},
        {{below("ipuzzle9", 1)}, item(29)},
        {{below("ipuzzle10", 3)}, item(31)},
        {{below("ipuzzle11", 3)}, item(32)},
        {{}, pointer(50)},
    };
    // These three tables serve the rooms themselves, with the view left empty. View "a2" borrows
    // rows from them below by number, so a change here reaches that view too.
    add(s, "main1", "", main1);
    add(s, "main2", "", main2);
    add(s, "main3", "", main3);

    // The two things on this panel have separate counters and can be taken in either order. With
    // puzzle4a at 1 and puzzle4b at 0, the first row fails and pointer 2 is shown; with both
    // taken, the closing row leads back.
    add(s, "", "a1", {{{below("puzzle4a", 1)}, pointer(1)}, {{below("puzzle4b", 1)}, pointer(2)}, {{}, backHint()}});
    // Covers puzzle2 at 0 and 1 only. At 0 the hint leads to spot 1 while item 1 is still on the
    // trolley, then drags that item in; at 1 it points at what is to be taken. Value 2 is handled
    // by the add calls that follow.
    add(s, "", "a2",
        {{{below("puzzle2", 1), below("puzzle4a", 1)}, spot(1, "main1")},
         {{below("puzzle2", 1)}, drag(1)},
         {{is("puzzle2", 1)}, pointer(3)}});
    // With the syringe of blood taken, the bed waits for the cure: every other open step comes first.
    add(s, "", "a2", pick(main1, {1, 2, 4, 5, 6, 7, 8, 9}), {is("puzzle2", 2)});
    // Stops at row 13. Row 14 tests puzzle2 below 2 and could not hold here, while row 15 has no
    // tests: copied along, it would hold every time and hide the rows of main3 and the drag of
    // item 33.
    add(s, "", "a2", pick(main2, upTo(13)), {is("puzzle2", 2)});
    // Row 18 is left out for the same reason: without tests, it would keep the row that drags item
    // 33 from being reached.
    add(s, "", "a2", pick(main3, upTo(17)), {is("puzzle2", 2)});
    // Reached once every borrowed row has failed. Item 33 is what view iner11 hands out in its
    // last state, and "a2" takes it in state "a3", where puzzle2 is 2.
    add(s, "", "a2", {{{is("puzzle2", 2)}, drag(33)}});
    // The middle row uses is rather than below, though either would do after the first row has
    // failed. At 2 neither holds and the closing row leads back.
    add(s, "", "a3", {{{below("puzzle3", 1)}, pointer(4)}, {{is("puzzle3", 1)}, pointer(5)}, {{}, backHint()}});
    // The rows walk back through what the code depends on: power, then the note in hand, then the
    // note read. Only with those met does picture 14 come up. The guided player, with tutostart1
    // at 1, meets an empty HintTarget just before it, so that picture is kept from them.
    add(s, "", "a4",
        {{{below("puzzle4", 1), below("puzzle3", 2)}, spot(3, "main1")},
         {{below("puzzle4", 1), below("puzzle4b", 1)}, spot(1, "main1")},
         {{below("puzzle4", 1), below("ipuzzle1", 1)}, item(2)},
         {{below("puzzle4", 1), is("tutostart1", 1)}, HintTarget{}},
         {{below("puzzle4", 1)}, picture(14)},
         // The code taken with the power off: the keypad waits, open, for the player to close it.
         {{}, backHint()}});
    // Each row repeats the puzzle5 test and there is no closing row, so once puzzle5 is 1 this
    // list offers nothing. The last row sends the player to the keypad's spot, since entering the
    // code is what this panel waits for.
    add(s, "", "a5",
        {{{below("puzzle5", 1), below("puzzle3", 2)}, spot(3, "main1")},
         {{below("puzzle5", 1), below("puzzle4b", 1)}, spot(1, "main1")},
         {{below("puzzle5", 1), below("ipuzzle1", 1)}, item(2)},
         {{below("puzzle5", 1), below("puzzle4", 1)}, spot(4, "main1")}});
    add(s, "", "a6", {{{below("puzzle6", 1)}, pointer(6)}, {{}, backHint()}});
    // The same walk back, longer by the case and its card. With the power on, the note read, the
    // code entered and the case open but the card untaken, the first five rows fail and the sixth
    // leads to spot 6. Only with the card in hand is item 3 dragged in.
    add(s, "", "a7",
        {{{below("puzzle7", 1), below("puzzle3", 2)}, spot(3, "main1")},
         {{below("puzzle7", 1), below("puzzle4b", 1)}, spot(1, "main1")},
         {{below("puzzle7", 1), below("ipuzzle1", 1)}, item(2)},
         {{below("puzzle7", 1), below("puzzle4", 1)}, spot(4, "main1")},
         {{below("puzzle7", 1), below("puzzle5", 1)}, spot(5, "main1")},
         {{below("puzzle7", 1), below("puzzle6", 1)}, spot(6, "main1")},
         {{below("puzzle7", 1)}, drag(3)},
         {{is("puzzle7", 1)}, pointer(7)},
         {{}, backHint()}});
    // Repeats the chain of "a7" with one more link: the key counts as ready at puzzle7 2, not 1,
    // because at 1 the card has been swiped but the key still hangs there. With puzzle8 at 1 no
    // row holds.
    add(s, "", "a8",
        {{{below("puzzle8", 1), below("puzzle3", 2)}, spot(3, "main1")},
         {{below("puzzle8", 1), below("puzzle4b", 1)}, spot(1, "main1")},
         {{below("puzzle8", 1), below("ipuzzle1", 1)}, item(2)},
         {{below("puzzle8", 1), below("puzzle4", 1)}, spot(4, "main1")},
         {{below("puzzle8", 1), below("puzzle5", 1)}, spot(5, "main1")},
         {{below("puzzle8", 1), below("puzzle6", 1)}, spot(6, "main1")},
         {{below("puzzle8", 1), below("puzzle7", 2)}, spot(7, "main1")},
         {{below("puzzle8", 1)}, drag(5)}});
    add(s, "", "a9", {{{below("puzzle9", 1)}, pointer(8)}, {{}, backHint()}});
    add(s, "", "a10", {{{below("puzzle10", 1)}, pointer(9)}, {{}, backHint()}});
    // The sheet comes first, as puzzle11 must be 1 before either thing is pointed at. After that
    // the two pickups are tested separately and the list ends with the way back.
    add(s, "", "a11",
        {{{below("puzzle11", 1)}, pointer(10)},
         {{below("puzzle10a", 1)}, pointer(11)},
         {{below("puzzle10b", 1)}, pointer(12)},
         {{}, backHint()}});
    // Item 7 comes from panel "a10", so the first row sends the player there until puzzle10 is 1.
    // Once the drawer is unlocked, its two contents have a pointer each.
    add(s, "", "a12",
        {{{below("puzzle12", 1), below("puzzle10", 1)}, spot(10, "main2")},
         {{below("puzzle12", 1)}, drag(7)},
         {{below("puzzle9a", 1)}, pointer(13)},
         {{below("puzzle9b", 1)}, pointer(14)},
         {{}, backHint()}});
    // Reads the answer from the lock's table, so a changed code needs no edit here. Frames 8, 7,
    // 2, 8 stand for the digits 7617.
    const auto panel13 = wheelsAt("panell.n13.mc13.mc13a", "a", boards::level1::panel13Lock().answer);
    // At puzzle13 1 the player needs the mended page, so its two halves and the mending come
    // first. Then the row with the wheel test goes ahead of the picture: with the wheels already
    // on the answer the hint is pointer 55, otherwise the clue is shown. The other way round, the
    // picture would hide the pointer, having no test on the wheels.
    add(s, "", "a13",
        {{{below("puzzle13", 1)}, pointer(15)},
         {{is("puzzle13", 1), below("puzzle9", 1)}, spot(9, "main2")},
         {{is("puzzle13", 1), below("puzzle10a", 1)}, spot(11, "main2")},
         {{is("puzzle13", 1), below("ipuzzle2", 2)}, item(6)},
         {{is("puzzle13", 1)}, pointer(55), {}, panel13},
         {{is("puzzle13", 1)}, picture(17)},
         {{is("puzzle13", 2)}, pointer(51)},
         {{below("puzzle11a", 1)}, pointer(16)},
         {{below("puzzle11b", 1)}, pointer(17)},
         {{}, backHint()}});
    // At puzzle14 1 the screen waits for item 18, the last thing handed out by a long chain, and
    // the rows follow it from the start: the torn file, the pouch, the battery, the scanner, the
    // scan and the copy. Rows with two tests in the second group hold while either of those things
    // is untaken. At 3 the single remaining row leads on to spot 16, for as long as puzzle16 is 0.
    add(s, "", "a14",
        {{{below("puzzle14", 1), below("puzzle10", 1)}, spot(10, "main2")},
         {{below("puzzle14", 1), below("puzzle9b", 1)}, spot(12, "main2")},
         {{below("puzzle14", 1)}, drag(12)},
         {{is("puzzle14", 1), below("puzzle9", 1)}, spot(9, "main2")},
         {{is("puzzle14", 1)}, spot(11, "main2"), {below("puzzle10a", 1), below("puzzle10b", 1)}},
         {{is("puzzle14", 1), below("ipuzzle2", 2)}, item(6)},
         {{is("puzzle14", 1)}, spot(12, "main2"), {below("puzzle9a", 1), below("puzzle9b", 1)}},
         {{is("puzzle14", 1), below("ipuzzle3", 2)}, item(10)},
         {{is("puzzle14", 1), below("puzzle11a", 1)}, spot(13, "main2")},
         {{is("puzzle14", 1), below("ipuzzle4", 3)}, item(9)},
         {{is("puzzle14", 1), below("ipuzzle2", 4)}, item(6)},
         {{is("puzzle14", 1), below("ipuzzle5", 3)}, item(15)},
         {{is("puzzle14", 1)}, drag(18)},
         {{is("puzzle14", 2)}, pointer(24)},
         {{below("puzzle16", 1)}, spot(16, "main2")}});
    // The rows from puzzle10 on don't test puzzle15, and need not: at 0 the first row holds, and
    // at 1 the drag of item 14 holds at the latest. They are reached only at 2, where they lead
    // the player through what is still open in the room. A new row for value 0 or 1 belongs above
    // them.
    add(s, "", "a15",
        {{{below("puzzle15", 1)}, pointer(23)},
         {{is("puzzle15", 1), below("puzzle9", 1)}, spot(9, "main2")},
         {{is("puzzle15", 1), below("puzzle10a", 1)}, spot(11, "main2")},
         {{is("puzzle15", 1), below("ipuzzle2", 2)}, item(6)},
         {{is("puzzle15", 1), below("puzzle11b", 1)}, spot(13, "main2")},
         {{is("puzzle15", 1)}, drag(14)},
         {{below("puzzle10", 1)}, spot(10, "main2")},
         {{below("puzzle9b", 1)}, spot(12, "main2")},
         {{below("puzzle9", 1)}, spot(9, "main2")},
         {{}, spot(11, "main2"), {below("puzzle10a", 1), below("puzzle10b", 1)}},
         {{below("ipuzzle2", 2)}, item(6)},
         {{}, spot(12, "main2"), {below("puzzle9a", 1), below("puzzle9b", 1)}},
         {{below("ipuzzle3", 2)}, item(10)},
         {{}, spot(13, "main2"), {below("puzzle11a", 1), below("puzzle11b", 1)}},
         {{below("ipuzzle4", 3)}, item(9)},
         {{below("ipuzzle2", 4)}, item(6)},
         {{below("ipuzzle5", 3)}, item(15)},
         {{below("puzzle14", 3)}, spot(14, "main2")},
         {{below("puzzle16", 2)}, spot(16, "main2")}});
    // Split by puzzle16. At 0 the rows gather what the television needs, up to puzzle14 at 3, and
    // only then show picture 18. At 1 they turn to the notepad and close with picture 19. At 2 or
    // more just the way back is left.
    add(s, "", "a16",
        {{{below("puzzle16", 1), below("puzzle9", 1)}, spot(9, "main2")},
         {{below("puzzle16", 1), below("puzzle10", 1)}, spot(10, "main2")},
         {{below("puzzle16", 1)}, spot(11, "main2"), {below("puzzle10a", 1), below("puzzle10b", 1)}},
         {{below("puzzle16", 1), below("ipuzzle2", 2)}, item(6)},
         {{below("puzzle16", 1)}, spot(12, "main2"), {below("puzzle9a", 1), below("puzzle9b", 1)}},
         {{below("puzzle16", 1), below("ipuzzle3", 2)}, item(10)},
         {{below("puzzle16", 1), below("puzzle11a", 1)}, spot(13, "main2")},
         {{below("puzzle16", 1), below("ipuzzle4", 3)}, item(9)},
         {{below("puzzle16", 1), below("ipuzzle2", 4)}, item(6)},
         {{below("puzzle16", 1), below("ipuzzle5", 3)}, item(15)},
         {{below("puzzle16", 1), below("puzzle14", 3)}, spot(14, "main2")},
         {{below("puzzle16", 1)}, picture(18)},
         {{is("puzzle16", 1), below("puzzle11a", 1)}, spot(13, "main2")},
         {{is("puzzle16", 1), below("puzzle15", 2)}, spot(15, "main2")},
         {{is("puzzle16", 1)}, picture(19)},
         {{}, backHint()}});
    add(s, "", "a17", {{{below("puzzle17", 1)}, pointer(27)}, {{}, backHint()}});
    add(s, "", "a18", {{{below("puzzle18", 1)}, pointer(28)}, {{}, backHint()}});
    // The same four rows open main3. They are shared here by panels "a19" to "a22", so a change to
    // the order of mask and gloves has to be made in both tables.
    const std::vector<Row> nurse = {
        {{below("puzzle17", 1)}, spot(17, "main3")},
        {{below("puzzle8a", 1)}, toNurse(19, 16)},
        {{below("puzzle18", 1)}, spot(18, "main3")},
        {{below("puzzle8b", 1)}, toNurse(20, 17)},
    };
    // The file is pointed at before the nurse's rows, so it can be taken while she is not yet
    // ready. Next comes the way back for a taken tube; placed after the nurse's rows it would be
    // hidden for as long as one of them held.
    add(s, "", "a19", {{{below("puzzle3b", 1)}, pointer(29)}, {{atLeast("puzzle3a", 1)}, backHint()}});
    add(s, "", "a19", nurse);
    // Pointer 30 has no tests of its own. It stands for the case left over: file taken, tube still
    // there, and the nurse wearing both things.
    add(s, "", "a19", {{{}, pointer(30)}});
    // The panel's number gives its label, its counter and its pointer. For 20 these are "a20",
    // "puzzle20" and pointer 31; for 22 they are "a22", "puzzle22" and pointer 33. A panel can
    // join this loop only if its numbers fit the same pattern.
    for (int panel : {20, 21, 22}) {
        std::string view = "a" + std::to_string(panel);
        // Comes first so that a panel already emptied leads back at once, whatever the nurse still
        // needs.
        add(s, "", view, {{{atLeast("puzzle" + std::to_string(panel), 1)}, backHint()}});
        add(s, "", view, nurse);
        add(s, "", view, {{{}, pointer(panel + 11)}});
    }
    // Frames 8, 10, 7, 4 of these wheels show the digits 7963.
    const auto panel23 = wheelsAt("panell.n23.mc23.mc23a", "a", boards::level1::panel23Lock().answer);
    // The clue to these wheels is in the lab file, so at puzzle23 1 the rows ask for the file to
    // be taken, then read, before they deal with the wheels. As in "a13", the row that tests the
    // wheels must precede the picture.
    add(s, "", "a23",
        {{{below("puzzle23", 1)}, pointer(34)},
         {{is("puzzle23", 1), below("puzzle3b", 1)}, spot(19, "main3")},
         {{is("puzzle23", 1), below("ipuzzle12", 1)}, item(22)},
         {{is("puzzle23", 1)}, pointer(55), {}, panel23},
         {{is("puzzle23", 1)}, picture(15)},
         {{is("puzzle23", 2)}, pointer(35)},
         {{}, backHint()}});
    add(s, "", "a24", {{{below("puzzle24", 1)}, pointer(36)}, {{is("puzzle24", 1)}, pointer(37)}, {{}, backHint()}});

    // The unfolded note holds the case's code. The guided player, whose hints come by themselves, is shown
    // the way out of it rather than sent on to the next place, which would fold the note away unread.
    add(s, "", "iner1",
        {{{below("ipuzzle1", 1)}, pointer(57)},
         {{is("tutostart1", 1)}, backHint()},
         {{is("tutofinish1", 1)}, pointer(40)},
         {{below("puzzle3", 2)}, spot(3, "main1")},
         {{below("puzzle4", 2)}, spot(4, "main1")}});
    // The fourth row uses atLeast, so from the mended page on it sends the player to the cash box
    // until puzzle13 is 2, ahead of any scanning. For example, with ipuzzle2 at 2 and puzzle13 at
    // 1 it wins over the scanner rows; with puzzle13 at 2 those take over, and item 17 is dragged
    // in once ipuzzle4 is 3.
    add(s, "", "iner2",
        {{{below("ipuzzle2", 1)}, pointer(18)},
         {{is("ipuzzle2", 1), below("puzzle10a", 1)}, spot(11, "main2")},
         {{is("ipuzzle2", 1)}, drag(8)},
         {{atLeast("ipuzzle2", 2), below("puzzle13", 2)}, spot(13, "main2")},
         {{is("ipuzzle2", 2), below("puzzle10b", 1)}, spot(11, "main2")},
         {{is("ipuzzle2", 2), below("puzzle11a", 1)}, spot(13, "main2")},
         {{is("ipuzzle2", 2), below("ipuzzle4", 3)}, item(9)},
         {{is("ipuzzle2", 2)}, drag(17)},
         {{is("ipuzzle2", 3)}, pointer(19)},
         {{atLeast("ipuzzle2", 4)}, pointer(40)}});
    add(s, "", "iner3", {{{below("ipuzzle3", 2)}, pointer(21)}, {{}, pointer(40)}});
    // The states with a press or a take, at counter 0 and 2, share pointer 20. Only value 1 waits
    // for an item, the battery, and its rows lead to the cash box by way of the mended page.
    add(s, "", "iner4",
        {{{below("ipuzzle4", 1)}, pointer(20)},
         {{is("ipuzzle4", 1), below("puzzle9", 1)}, spot(9, "main2")},
         {{is("ipuzzle4", 1), below("puzzle10a", 1)}, spot(11, "main2")},
         {{is("ipuzzle4", 1), below("ipuzzle2", 2)}, item(6)},
         {{is("ipuzzle4", 1), below("puzzle11a", 1)}, spot(13, "main2")},
         {{is("ipuzzle4", 1)}, drag(13)},
         {{is("ipuzzle4", 2)}, pointer(20)},
         {{}, pointer(40)}});
    // Item 16, which this view needs first, lies in the pouch in the locked drawer. The rows go
    // back to the drawer's key, the pouch and the opening of the pouch before they drag it in.
    add(s, "", "iner5",
        {{{below("ipuzzle5", 1), below("puzzle10", 1)}, spot(10, "main2")},
         {{below("ipuzzle5", 1), below("puzzle9a", 1)}, spot(12, "main2")},
         {{below("ipuzzle5", 1), below("ipuzzle3", 2)}, item(10)},
         {{below("ipuzzle5", 1)}, drag(16)},
         {{is("ipuzzle5", 1)}, pointer(25)},
         {{is("ipuzzle5", 2)}, pointer(22)},
         {{}, pointer(40)}});
    // The rows for an untouched view come last here, which changes nothing, since below 1, is 1
    // and atLeast 2 can't hold together. Between the last two the order does matter: the bare row
    // would hide the drag if it stood first.
    add(s, "", "iner6",
        {{{is("ipuzzle6", 1)}, pointer(38)},
         {{atLeast("ipuzzle6", 2)}, pointer(40)},
         {{below("ipuzzle6", 1), atLeast("puzzle20", 1)}, drag(23)},
         {{below("ipuzzle6", 1)}, spot(20, "main3")}});
    // Two values wait for an item. At 1 it is item 4, taken at the bed, so the rows lead to the
    // syringe, then to the bed, unless puzzle2 is already 2. At 2 it is item 27, for which both
    // the filler and the solution must be taken and ipuzzle6 brought to 2. With the filler taken
    // but not the solution, the atLeast rows fail and spot 21 is left.
    add(s, "", "iner7",
        {{{below("ipuzzle7", 1)}, pointer(39)},
         {{is("ipuzzle7", 1), below("puzzle4a", 1)}, spot(1, "main1")},
         {{is("ipuzzle7", 1), atLeast("puzzle2", 2)}, drag(4)},
         {{is("ipuzzle7", 1)}, spot(2, "main1")},
         {{is("ipuzzle7", 2), below("puzzle20", 1)}, spot(20, "main3")},
         {{is("ipuzzle7", 2), atLeast("puzzle21", 1), below("ipuzzle6", 2)}, item(24)},
         {{is("ipuzzle7", 2), atLeast("puzzle21", 1)}, drag(27)},
         {{is("ipuzzle7", 2)}, spot(21, "main3")},
         {{is("ipuzzle7", 3)}, pointer(41)},
         {{is("ipuzzle7", 4)}, pointer(39)},
         {{atLeast("ipuzzle7", 5)}, pointer(40)}});
    // At 1 the view waits for item 28, the finished tube, so the rows go through everything that
    // makes it. The three rows with atLeast("puzzle21", 1) are passed over while the solution is
    // untaken, and the bare row after them then leads to it.
    add(s, "", "iner8",
        {{{below("ipuzzle8", 1)}, pointer(42)},
         {{is("ipuzzle8", 1), below("puzzle17", 1)}, spot(17, "main3")},
         {{is("ipuzzle8", 1), below("puzzle18", 1)}, spot(18, "main3")},
         {{is("ipuzzle8", 1), below("puzzle3a", 1)}, spot(19, "main3")},
         {{is("ipuzzle8", 1), below("puzzle20", 1)}, spot(20, "main3")},
         {{is("ipuzzle8", 1), atLeast("puzzle21", 1), below("ipuzzle6", 2)}, item(24)},
         {{is("ipuzzle8", 1), atLeast("puzzle21", 1), below("ipuzzle7", 5)}, item(21)},
         {{is("ipuzzle8", 1), atLeast("puzzle21", 1)}, drag(28)},
         {{is("ipuzzle8", 1)}, spot(21, "main3")},
         {{is("ipuzzle8", 2)}, pointer(42)},
         {{is("ipuzzle8", 3)}, pointer(44)},
         {{atLeast("ipuzzle8", 4)}, pointer(40)}});
    // The report holds the clue to the box, so the way on is first to fetch the box and then to
    // open it. Once ipuzzle10 is 2 neither row holds.
    add(s, "", "iner9", {{{below("puzzle24", 2)}, spot(24, "main3")}, {{below("ipuzzle10", 2)}, item(31)}});
    // The answer is the frames 9, 1, 5, 1, 7, 1, which show the digits 804060.
    const auto view10 = wheelsAt("panell.mc", "a", boards::level1::view10Lock().answer);
    // At 1 the box is open down to its wheels, and the rows run through the whole lab chain up to
    // reading the report, whose clue the wheels need. Only after that come the wheel test and
    // picture 16, in the same order as in "a13" and "a23".
    add(s, "", "iner10",
        {{{below("ipuzzle10", 1)}, pointer(45)},
         {{is("ipuzzle10", 1), below("puzzle17", 1)}, spot(17, "main3")},
         {{is("ipuzzle10", 1), below("puzzle18", 1)}, spot(18, "main3")},
         {{is("ipuzzle10", 1), below("puzzle3a", 1)}, spot(19, "main3")},
         {{is("ipuzzle10", 1), below("puzzle20", 1)}, spot(20, "main3")},
         {{is("ipuzzle10", 1), below("puzzle21", 1)}, spot(21, "main3")},
         {{is("ipuzzle10", 1), below("ipuzzle6", 2)}, item(24)},
         {{is("ipuzzle10", 1), below("ipuzzle7", 5)}, item(21)},
         {{is("ipuzzle10", 1), below("puzzle23", 3)}, spot(23, "main3")},
         {{is("ipuzzle10", 1), below("ipuzzle8", 4)}, item(26)},
         {{is("ipuzzle10", 1), below("ipuzzle9", 1)}, item(29)},
         {{is("ipuzzle10", 1)}, pointer(56), {}, view10},
         {{is("ipuzzle10", 1)}, picture(16)},
         {{is("ipuzzle10", 2)}, pointer(46)},
         {{atLeast("ipuzzle10", 3)}, pointer(40)}});
    // While the counter is 0, item 25 is dragged in if the syringe has been taken; otherwise the
    // last row sends the player to fetch it. The bare row must follow the one that tests puzzle22.
    add(s, "", "iner11",
        {{{is("ipuzzle11", 1)}, pointer(47)},
         {{is("ipuzzle11", 2)}, pointer(48)},
         {{atLeast("ipuzzle11", 3)}, pointer(40)},
         {{below("ipuzzle11", 1), atLeast("puzzle22", 1)}, drag(25)},
         {{below("ipuzzle11", 1)}, spot(22, "main3")}});
    add(s, "", "iner12", {{{below("ipuzzle12", 1)}, pointer(49)}, {{below("puzzle23", 2)}, spot(23, "main3")}});
    return s;
}

// The inner views whose steps follow their counter alone; the report (9) and the box with its lock (10)
// are the level's own.
std::map<std::string, ViewSteps, std::less<>> innerViews() {
    using namespace steps;
    // std::less<> lets the map be searched with a string_view or a literal without building a
    // std::string first. book() merges this map with that of panels(), so both need the same type.
    std::map<std::string, ViewSteps, std::less<>> views;
    // The states are listed in the order of the counter: the first is shown at 0, the second at 1,
    // and so on. withHandsIntoViews relies on this when it tests the counter against a state's
    // index, so a state put in the middle moves the meaning of each value after it.
    views["iner1"] = {"mc", "ipuzzle1", {press("a1"), rest("a2")}, {{"p1", "book"}}, true};
    views["iner2"] = {"mc",
                      "ipuzzle2",
                      {press("a1"), use("a2"), use("a3"), take("a4", 15)},
                      {{"p1", "book"}, {"p2", "fix"}, {"p3", "scan"}},
                      true};
    // An item given by a take must agree with the drop that uses it later: 16 taken here is what
    // iner5 accepts in its state "a1".
    views["iner3"] = {"mc", "ipuzzle3", {press("a1"), take("a2", 16)}, {{"p1", "zip"}}};
    views["iner4"] = {"mc", "ipuzzle4", {press("a1", "fix"), use("a2"), take("a3", 17)}, {{"p1", "fix"}}};
    views["iner5"] = {"mc", "ipuzzle5", {use("a1"), press("a2"), take("a3", 18)}, {{"p1", "fix"}}};
    views["iner6"] = {"mc", "ipuzzle6", {use("a1"), take("a2", 27)}, {{"p1", "fix"}}};
    // Traced through: 0 opens it, 1 waits for item 4, 2 waits for item 27, 3 is the press that
    // shakes it, 4 hands out item 28. Each use needs rows in the drops with the same view, state
    // and counter.
    views["iner7"] = {"mc",
                      "ipuzzle7",
                      {press("a1"), use("a2"), use("a3"), press("a4"), take("a5", 28)},
                      {{"p1", "bottle"}, {"p2", "inject"}, {"p3", "inject"}, {"p4", "fix"}}};
    views["iner8"] = {"mc",
                      "ipuzzle8",
                      {press("a1"), use("a2"), press("a3"), take("a4", 29)},
                      {{"p1", "fix"}, {"p2", "fix"}, {"p3", "vibe"}}};
    views["iner11"] = {"mc", "ipuzzle11", {use("a1"), press("a2"), take("a3", 33)}, {{"p1", "fix"}}};
    views["iner12"] = {"mc", "ipuzzle12", {press("a1"), rest("a2")}, {{"p1", "book"}}};
    // The box with its six wheels: the lock of "a2" is the level's own step.
    views["iner10"] = {"mc", "ipuzzle10", {press("a1"), rest("a2"), take("a3", 32)}, {{"p1", "metal"}}};
    return views;
}

// The close-up panels whose steps follow one counter. A lock, a keypad, a second pickable or a task in a
// state is the level's own step beside these.
std::map<std::string, ViewSteps, std::less<>> panels() {
    using namespace steps;
    std::map<std::string, ViewSteps, std::less<>> views;
    // The counter runs 0 to 3 over the four states. The drops name "a1" for item 1 and "a3" for
    // item 33, while "a2" hands out item 4 in between, so these labels must stay in step with the
    // drop rows.
    views["a2"] = {stateClip(2),
                   "puzzle2",
                   {use("a1"), take("a2", "obj4", 4), use("a3"), rest("a4")},
                   {{"p1", "fix"}, {"p2", "fix"}},
                   true};
    views["a3"] = {stateClip(3), "puzzle3", {press("a1"), press("a2", "fix"), rest("a3")}, {{"p1", "metal"}}, true};
    // Both states rest, so no press, drop or pickup listed here moves puzzle4 on; the keypad does
    // that.
    views["a4"] = {stateClip(4), "puzzle4", {rest("a1"), rest("a2")}};
    views["a7"] = {
        stateClip(7), "puzzle7", {use("a1"), take("a2", "obj5", 5)}, {{"p1", "scan"}, {"p2", "glass"}}, true};
    views["a8"] = {stateClip(8), "puzzle8", {use("a1"), rest("a2")}, {{"p1", "fix"}, {"p2", "metal"}, {"p3", "key"}}};
    views["a11"] = {stateClip(11), "puzzle11", {press("a1", "dust"), rest("a2")}};
    views["a12"] = {stateClip(12), "puzzle12", {use("a1"), rest("a2")}, {{"p1", "fix"}, {"p2", "metal"}}};
    // Only the first state takes a press. The wheels and what follows them move puzzle13 from 1 to
    // 3 outside this table.
    views["a13"] = {stateClip(13), "puzzle13", {press("a1"), rest("a2"), rest("a3"), rest("a4")}, {{"p1", "metal"}}};
    views["a14"] = {stateClip(14),
                    "puzzle14",
                    {use("a1"), use("a2"), press("a3", "click"), rest("a4")},
                    {{"p1", "tv"}, {"p2", "tv"}}};
    views["a15"] = {stateClip(15), "puzzle15", {press("a1"), use("a2"), rest("a3")}, {{"p1", "pencil"}}};
    views["a16"] = {stateClip(16), "puzzle16", {rest("a1"), rest("a2"), rest("a3"), rest("a4")}, {{"p1", "metal"}}};
    views["a23"] = {stateClip(23), "puzzle23", {press("a1"), rest("a2"), take("a3", "obj26", 26)}, {{"p1", "wood"}}};
    // The first state rests because the safe is opened by a step of the level; from 1 on, the take
    // hands over item 31, the box that opens as view iner10.
    views["a24"] = {stateClip(24), "puzzle24", {rest("a1"), take("a2", "obj31", 31)}, {{"p1", "metal"}}};
    // Opened by no play: the fourth wheel lock, its clue and a drawer.
    views["a25"] = {stateClip(25), "puzzle25", {press("a1"), rest("a2"), rest("a3")}, {{"p1", "metal"}}};
    views["a26"] = {stateClip(26), "puzzle26", {press("a1"), rest("a2")}, {{"p1", "book"}}};
    views["a27"] = {stateClip(27), "puzzle27", {press("a1"), rest("a2")}, {{"p1", "wood"}}};
    return views;
}

// A hint that lights a carried item whose view waits for something the player holds shows the hand
// instead: the view opens and the held item is dragged into it, from the strip straight to where it
// goes. Such a row comes just before the item's own and keeps its tests; the drop's room must be the
// one shown, as views 2, 4 and 5 take nothing in the lab.
std::vector<HintRule> withHandsIntoViews(std::vector<HintRule> rules, const LevelBook& b) {
    // The path for a drag onto an open view, the same as the one used by drag().
    constexpr int dragOntoView = 13;
    std::vector<HintRule> out;
    for (HintRule& rule : rules) {
        const HintTarget& lit = rule.target;
        // Only a plain item hint qualifies. One with a drag path or a room, such as those for the
        // nurse, already says where the item goes and is passed on unchanged.
        bool lightsAViewItem = lit.kind == HintTarget::Kind::Item && lit.dragPath == 0 && lit.room.empty();
        for (const InnerView& view : b.innerViews) {
            // The number lit must be an item that opens an inner view. Item 6, for instance, opens
            // view 2, so the label searched for is "iner2".
            if (!lightsAViewItem || view.item != lit.number) continue;
            const std::string label = "iner" + std::to_string(view.view);
            auto found = b.views.find(label);
            // A view without listed steps gets no added row. That is the case for iner9, the
            // report, so a hint that lights item 29 stays as it is.
            if (found == b.views.end()) continue;
            const ViewSteps& steps = found->second;
            for (std::size_t state = 0; state < steps.states.size(); ++state) {
                std::vector<std::string> rooms;
                int item = 0;
                // Gathers the rooms where this state takes its item. The last match sets the item,
                // so a view's state must take one and the same item in all its rooms. State "a2"
                // of iner2 gives item 8 with main1 and main2.
                for (const DropRow& drop : b.drops) {
                    if (drop.view != label || drop.state != steps.states[state].label) continue;
                    rooms.push_back(drop.scene);
                    item = drop.item;
                }
                // Zero means that no drop was found, as for a press, a rest or a take, and the
                // state adds nothing. An item numbered 0 could therefore not be used in a drop.
                if (!item) continue;
                // Works on a copy, so the new row keeps the tests of the original, which is still
                // needed for the other states and for its own place in the list.
                HintRule hand = rule;
                // The state's index is the counter's value while that state is shown. A hint for
                // item 6 gives one row for ipuzzle2 at 1 with item 8 and one for 2 with item 17.
                // Where the original test excludes a value, as below("ipuzzle2", 2) does for 2,
                // the added row simply can't hold.
                hand.all.push_back(is(steps.counter, static_cast<int>(state)));
                hand.target = dragIntoViewHint(item, dragOntoView, view.item);
                // The captures are copies because the test runs during play, long after the local
                // list of rooms and the moved rule are gone. It adds two conditions to the rule's
                // own: the room shown must be one that accepts the drop, and the player must hold
                // the item.
                hand.also = [also = rule.also, rooms, item](const Level& level) {
                    std::string_view shown = level.gameMc().currentLabel();
                    bool here = std::find(rooms.begin(), rooms.end(), shown) != rooms.end();
                    // A rule without an extra test of its own counts as passed; checking for that
                    // first keeps an empty one from being called.
                    return here && level.holds(item) && (!also || also(level));
                };
                out.push_back(std::move(hand));
            }
        }
        // The original goes in after its added rows, so they are tried first and it serves when
        // the hand is empty or the room is wrong. It is moved only here, as the loops above still
        // read it.
        out.push_back(std::move(rule));
    }
    return out;
}

}  // namespace

// The order of filling matters in one place: withHandsIntoViews reads the inner views, the drops
// and the view steps, so the hints are built after those. Built earlier, they would come out
// without the rows that drag held items.
LevelBook book() {
    LevelBook b;
    b.sceneClass = "Level";  // the artwork's class of the scene clip
    b.soundSuffix = "_1";
    b.textPrefix = "level1.";
    b.emptyFrame = 35;
    b.stackItem = 11;
    // The rooms share out the panels without a gap: 1 to 8, 9 to 16 and 17 to 24. Panels 25 to 27
    // have steps but lie in no room's range. Named members must stand in the order in which the
    // type declares them, so a new one can't be added at just any spot.
    b.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 8,
         .music = "MsoundBg1",
         .visitCounter = "zpuzzlesolved1",
         .sceneHint = 28,
         .armsSceneHint = false,
         .opensInput = false},
        {.label = "main2",
         .firstPanel = 9,
         .lastPanel = 16,
         .music = "MsoundBg1",
         .visitCounter = "ipuzzle52",
         .sceneHint = 29},
        {.label = "main3",
         .firstPanel = 17,
         .lastPanel = 24,
         .music = "MsoundBg1a",
         .visitCounter = "puzzle101",
         .sceneHint = 30},
    };
    // The numbers don't follow the labels from the fourth on: "zoom6" is 4, "zoom4" is 5 and
    // "zoom5" is 6.
    b.closeUps = {{"zoom1", 1}, {"zoom2", 2}, {"zoom3", 3}, {"zoom6", 4}, {"zoom4", 5}, {"zoom5", 6}, {"zoom7", 7}};
    // Each pair is the item and then the number of the view it opens: {21, 7} makes item 21 open
    // "iner7". The number has to match the label used in the steps, drops, needs and hints.
    b.innerViews = {{2, 1},  {6, 2},  {10, 3}, {9, 4},   {15, 5},  {24, 6},
                    {21, 7}, {26, 8}, {29, 9}, {31, 10}, {32, 11}, {22, 12}};

    // Where items are used. The glass case opens by its own step, so no item is dropped on it.
    auto row = [](const char* scene, const char* view, const char* state, int item, const char* counter,
                  const char* sound) { return DropRow{scene, view, "", state, item, counter, sound}; };
    // The state is the one in which the view waits for the item, so it must be a use in panels():
    // "a14" takes item 12 in "a1" and item 18 in "a2".
    b.drops = {
        row("main1", "a2", "a1", 1, "puzzle2", ""),    row("main1", "a2", "a3", 33, "puzzle2", ""),
        row("main1", "a7", "a1", 3, "puzzle7", "fix"), row("main1", "a8", "a1", 5, "puzzle8", "fix"),
        row("main2", "a12", "a1", 7, "puzzle12", ""),  row("main2", "a14", "a1", 12, "puzzle14", ""),
        row("main2", "a14", "a2", 18, "puzzle14", ""), row("main2", "a15", "a2", 14, "puzzle15", "fix"),
    };
    // The pendrive let go on the television while it is still dark: it goes in once the set is on.
    for (DropRow& drop : b.drops) {
        // Matches one row only. The rows of the inner views are added later and are not touched by
        // this loop.
        if (drop.view == "a14" && drop.item == 18) drop.earlyMessage = message::televisionFirst;
    }
    // The inner views take their items in the rooms where they can be open; only the first room plays the
    // fixing sound.
    struct ViewDrop {
        const char* view;
        const char* state;
        int item;
        const char* counter;
        // Whether the drop plays the fixing sound, which the loop below grants in main1 alone.
        bool fixes;
    };
    const ViewDrop views[] = {
        {"iner6", "a1", 23, "ipuzzle6", true},   {"iner7", "a2", 4, "ipuzzle7", true},
        {"iner7", "a3", 27, "ipuzzle7", true},   {"iner8", "a2", 28, "ipuzzle8", true},
        {"iner11", "a1", 25, "ipuzzle11", true}, {"iner2", "a2", 8, "ipuzzle2", false},
        {"iner2", "a3", 17, "ipuzzle2", false},  {"iner4", "a2", 13, "ipuzzle4", false},
        {"iner5", "a1", 16, "ipuzzle5", false},
    };
    for (const char* scene : {"main1", "main2", "main3"}) {
        for (const ViewDrop& v : views) {
            // The names are wrapped in std::string so that == compares their text; on two const
            // char pointers it would compare addresses.
            bool notInMain3 =
                std::string(v.view) == "iner2" || std::string(v.view) == "iner4" || std::string(v.view) == "iner5";
            // Skips four of the nine rows in main3, since iner2 has two. The loops therefore add
            // 9, 9 and 5 rows, 23 in all. The room test of the added hint rows reads these same
            // rows, so a room opened up here also lets the hint show the hand there.
            if (notInMain3 && std::string(scene) == "main3") continue;
            b.drops.push_back(
                row(scene, v.view, v.state, v.item, v.counter, v.fixes && std::string(scene) == "main1" ? "fix" : ""));
            // The mixed tube still stands in its rack: its own close-up lifts it out for the centrifuge.
            if (std::string(v.view) == "iner8") b.drops.back().unmadeMessage = message::tubeInStand;
        }
    }
    // The nurse takes the mask and the gloves where she stands.
    for (auto [item, counter] : {std::pair{19, "puzzle8a"}, std::pair{20, "puzzle8b"}}) {
        // Both rows share the state "a1" but have a counter each, set to 1 outright, so she can be
        // given the two things in either order.
        b.drops.push_back({.scene = "main3",
                           .view = "",
                           .target = "nurse",
                           .state = "a1",
                           .item = item,
                           .counter = counter,
                           .inPlace = true,
                           .setTo = 1});
    }

    // Each entry names a counter, a value and the item that is done with at that value. Items with
    // a view of their own mostly go with that view's last step, but those that carry a clue go
    // when the clue has served: item 2 with the code entered at puzzle4 1, item 22 at puzzle23 2
    // and item 29 at ipuzzle10 2.
    b.usedItems = {{"ipuzzle4", 3, 9},  {"puzzle4", 1, 2},    {"ipuzzle6", 2, 24},  {"ipuzzle7", 5, 21},
                   {"ipuzzle8", 4, 26}, {"ipuzzle10", 2, 29}, {"ipuzzle10", 3, 31}, {"ipuzzle11", 3, 32},
                   {"puzzle23", 2, 22}, {"ipuzzle2", 4, 6},   {"ipuzzle3", 2, 10},  {"ipuzzle5", 3, 15}};

    // Used with any: one of the three still at 0 is enough to keep the bench panels "a19" to "a22"
    // waiting with message 7.
    const Tests nurseNeeds = {below("puzzle17", 1), below("puzzle18", 1), below("puzzle8c", 1)};
    // Rows for one view rely on their order, as their tests overlap. With puzzle14 at 0, both
    // below 1 and below 2 hold for "a14", and message 4 must come before 21. At 1, the row that
    // also asks for ipuzzle5 at 3 comes before the one that doesn't, or message 25 would stay
    // hidden. A narrower row goes above a wider one.
    b.needs = {
        {.view = "a19", .any = nurseNeeds, .message = 7},
        {.view = "a20", .any = nurseNeeds, .message = 7},
        {.view = "a21", .any = nurseNeeds, .message = 7},
        {.view = "a22", .any = nurseNeeds, .message = 7},
        {.view = "a23", .all = {below("ipuzzle12", 2)}, .message = 2},
        {.scene = "main3", .any = {below("puzzle8a", 1), below("puzzle8b", 1)}, .message = 4},
        {.view = "a2", .all = {below("puzzle2", 1)}, .message = 11},
        {.view = "a2", .all = {below("puzzle2", 3)}, .message = 12},
        {.view = "a4", .all = {below("puzzle3", 2)}, .message = 8},
        {.view = "a4", .all = {below("ipuzzle1", 1)}, .message = 2},
        // The code typed but the power still off: the case waits for the power, not for its code.
        {.view = "a5", .all = {atLeast("puzzle4", 1), below("puzzle3", 2)}, .message = 8},
        {.view = "a5", .all = {below("puzzle5", 1)}, .message = 15},
        {.view = "a7", .all = {below("puzzle7", 1)}, .message = 13},
        {.view = "a8", .all = {below("puzzle8", 1)}, .message = 14},
        {.view = "a12", .all = {below("puzzle12", 1)}, .message = 16},
        {.view = "a13", .all = {below("ipuzzle2", 2)}, .message = 2},
        {.view = "a14", .all = {below("puzzle14", 1)}, .message = 4},
        // The television on, waiting for the page: where the page comes from until the player has it on the
        // pendrive, then where the pendrive goes.
        {.view = "a14", .all = {below("puzzle14", 2), atLeast("ipuzzle5", 3)}, .message = 25},
        {.view = "a14", .all = {below("puzzle14", 2)}, .message = 21},
        {.view = "a15", .all = {below("puzzle15", 2)}, .message = 4},
        {.view = "a16", .all = {below("puzzle14", 3)}, .message = 2},
        {.view = "a16", .all = {below("puzzle15", 2), atLeast("puzzle16", 1)}, .message = 2},
        {.view = "iner2", .all = {below("ipuzzle2", 2)}, .message = 17},
        // The mended page waits for the scanner: what the player's scanner still lacks, once they have it.
        {.view = "iner2", .all = {below("ipuzzle2", 3), atLeast("puzzle10b", 1), below("ipuzzle4", 2)}, .message = 19},
        {.view = "iner2", .all = {below("ipuzzle2", 3), is("ipuzzle4", 2)}, .message = 24},
        {.view = "iner2", .all = {below("ipuzzle2", 3)}, .message = 18},
        {.view = "iner4", .all = {below("ipuzzle4", 2)}, .message = 19},
        {.view = "iner5", .all = {below("ipuzzle5", 1)}, .message = 20},
        {.view = "iner6", .all = {below("ipuzzle6", 1)}, .message = 4},
        {.view = "iner7", .all = {below("ipuzzle7", 2)}, .message = 4},
        {.view = "iner8", .all = {below("ipuzzle8", 2)}, .message = 4},
        {.view = "iner10", .all = {below("ipuzzle9", 1)}, .message = 2},
        {.view = "iner11", .all = {below("ipuzzle11", 1)}, .message = 4},
    };

    // The second task leads to main3 unless puzzle101 is set, and that is the visitCounter of
    // main3 in the rooms above. The third has the same test as the full progress further down, so
    // the two should change together.
    b.tasks = {
        {.reached = {atLeast("puzzle7", 2)}},
        {.reached = {atLeast("puzzle16", 3)}, .leadsTo = "main3", .unlessCounter = "puzzle101"},
        {.reached = {atLeast("puzzle2", 3)}},
    };
    // Only zoom51 has different rooms for back and closeTo: it lies between main1 and main3. The
    // four names that zoom52 clears on closing are the ones listed in b.flags. For zoom53 no
    // skipCounter is given, but it has a delay of 150 milliseconds on the skip.
    b.puzzles = {
        {.label = "zoom51",
         .skipId = 1,
         .zoomId = 20067,
         .rulesFrame = 6,
         .back = "main1",
         .closeTo = "main3",
         // The artwork has no "reset" state: the reset button starts the tile door over in place.
         .resetByLabel = false,
         .skipCounter = "puzzle51",
         .skipRoom = "main3",
         .skipPanel = 24},
        {.label = "zoom52",
         .skipId = 2,
         .zoomId = 20068,
         .rulesFrame = 8,
         .back = "main2",
         .closeTo = "main2",
         .clearOnClose = {"qq1", "qq2", "qq3", "qq4"},
         .skipCounter = "puzzle52",
         .skipRoom = "main2",
         .skipPanel = 11},
        {.label = "zoom53",
         .skipId = 3,
         .zoomId = 20065,
         .rulesFrame = 10,
         .back = "main3",
         .closeTo = "main3",
         .skipRoom = "main3",
         .skipPanel = 21,
         .skipDelay = std::chrono::milliseconds(150)},
    };
    b.views = innerViews();
    // merge leaves an entry behind if its key is already there, and here it would be lost with the
    // temporary map. The "iner" and "a" labels don't collide, so every panel is taken over.
    b.views.merge(panels());
    // Needs b.innerViews, b.drops and both sets of views in place, so this line can't move further
    // up.
    b.hints = withHandsIntoViews(hintScript(), b);
    b.counters = counterNames(savedCounters);
    b.flags = {"qq1", "qq2", "qq3", "qq4"};
    // Progress is full under the same condition as the last task: puzzle2 at 3.
    b.progress = {.threshold = 40, .small = 1, .large = 2, .full = {atLeast("puzzle2", 3)}};
    b.endedCounter = "panel1";
    b.tutorial = true;
    b.tutorialCounter = "puzzle7";
    b.tutorialAnswered = "puzzle33";
    // The same number as the pointer(40) rows that close most of the inner views' hint lists, so
    // both have to be changed together.
    b.freePointer = 40;
    b.wrongCodeMessage = 5;
    b.wrongDropMessage = 23;
    return b;
}

}  // namespace tamboril::level1
