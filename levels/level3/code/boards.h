#pragma once

// Level 3's boards and locks: their start positions and answers, in one place that a lock, a hint and
// a clue picture can all read. Numbers are frames and cells as the artwork counts them, from 1.

#include <vector>

#include "levels/engine/boards/tables.h"

namespace tamboril::boards::level3 {

LockTable panel7Lock();
LockTable panel10Lock();
LockTable panel15Dials();  // four dials of five positions, then four of four
LockTable panel18Dials();
SequenceBoard::Layout tileTrail();  // tiles 2 to 18 in order from the marked tile 1
RotateBoard::Layout rings();        // 16 pictures on two rings joined by a two-piece ring

}  // namespace tamboril::boards::level3
