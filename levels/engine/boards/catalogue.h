#pragma once

// The boards and locks of the five built-in levels: their start positions and answers, in one place
// that a lock, a hint and a clue picture can all read. Numbers are frames and cells as the artwork
// counts them, from 1. Each level's folder takes its own section when it is built.

#include <string>
#include <vector>

#include "levels/engine/boards/graph_board.h"
#include "levels/engine/boards/keypad.h"
#include "levels/engine/boards/rotate_board.h"
#include "levels/engine/boards/selector_board.h"
#include "levels/engine/boards/sequence_board.h"
#include "levels/engine/boards/toggle_board.h"
#include "levels/engine/boards/wheels.h"

namespace tamboril::boards {

// A lock as the content arms it: its wheels and its answer.
struct LockTable {
    std::vector<int> frameCounts;
    std::vector<int> answer;
    std::vector<int> start = {};  // frame 1 for every wheel when empty

    CombinationLock make() const { return CombinationLock(Wheels(frameCounts, start), answer); }
};

struct KeypadTable {
    KeypadLayout layout;
    std::string code;

    Keypad make() const { return Keypad(layout, code); }
};

namespace level1 {
KeypadLayout panel4Keys();
KeypadLayout panel16Keys();
KeypadTable panel4Keypad();  // code 6260, typed as keys 6, 2, 6, 10, checked by key 12
KeypadTable panel16FirstKeypad();
KeypadTable panel16SecondKeypad();
LockTable panel13Lock();
LockTable panel23Lock();
LockTable panel25Lock();  // the fourth lock, in a panel that no play opens: digits 2841
LockTable view10Lock();
GraphBoard::Layout sortingSlide();  // the 17-cell board of four arms around an empty centre
GraphBoard::Layout tokenSlide();    // four tokens on a graph of 8 nodes
// The four-stage choice: entry s is the right option of stage s.
std::vector<int> stageAnswers();
SequenceBoard::Layout stageChoice();
}  // namespace level1

namespace level2 {
LockTable panel13Lock();
LockTable boxTiles();  // four tiles of four quarter turns each
LockTable panel15Dials();
SequenceBoard::Layout laptopKeys();
RotateBoard::Layout tileGroups();  // 34 two-sided tiles turned in 2 by 2 groups
std::vector<int> tileGroupsWay();  // the groups of one way from their start to their goal, in order
}  // namespace level2

namespace level3 {
LockTable panel7Lock();
LockTable panel10Lock();
LockTable panel15Dials();  // four dials of five positions, then four of four
LockTable panel18Dials();
SequenceBoard::Layout tileTrail();  // tiles 2 to 18 in order from the marked tile 1
RotateBoard::Layout rings();        // 16 pictures on two rings joined by a two-piece ring
}  // namespace level3

namespace level4 {
LockTable panel6Lock();
GraphBoard::Layout panel6Picture();  // nine pieces in a 3 by 3 grid, swapped with a side neighbour
LockTable panel8Lock();
LockTable panel14Lock();
LockTable panel18Lock();
std::vector<std::vector<int>> lightToggles();  // three boards of nine lights
int panel31Buttons();
std::vector<int> panel31Right();
GraphBoard::Layout colourSort();  // 18 tiles of three colours and one empty cell
GraphBoard::Layout panel34Row();  // four tiles in a row, swapped with a neighbour
GraphBoard::Layout tileSlide();   // four tiles on a graph of 8 cells
}  // namespace level4

namespace level5 {
LockTable view3Lock();
LockTable panel12Lock();
LockTable panel18Lock();
LockTable panel21Lock();
LockTable panel29Lock();  // ten-frame wheels showing 1 to 9, then 0 at frame 10
LockTable panel48Lock();
GraphBoard::Layout view9Slide();       // a 4 by 4 box lid with two empty places
RotateBoard::Layout rowsAndColumns();  // three rows of ten tokens, rows shifted, columns turned
GraphBoard::Layout placeSwap();        // twelve linked places, two groups of three to change ends
GraphBoard::Layout panel47Ring();      // four tiles on a ring, swapped with a neighbour
// Six pieces laid on their places, in any order.
int panel25Pieces();
// Six arms of three around a selector; a turn of +1 is 60 degrees on.
SelectorBoard::Layout armsAndSelector();
}  // namespace level5

}  // namespace tamboril::boards
