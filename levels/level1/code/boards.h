#pragma once

// Level 1's boards and locks: their start positions and answers, in one place that a lock, a hint and
// a clue picture can all read. Numbers are frames and cells as the artwork counts them, from 1.

#include <vector>

#include "levels/engine/boards/tables.h"

namespace tamboril::boards::level1 {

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

}  // namespace tamboril::boards::level1
