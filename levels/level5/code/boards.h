#pragma once

// Level 5's boards and locks: their start positions and answers, in one place that a lock, a hint and
// a clue picture can all read. Numbers are frames and cells as the artwork counts them, from 1.

#include <vector>

#include "levels/engine/boards/tables.h"

namespace tamboril::boards::level5 {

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

}  // namespace tamboril::boards::level5
