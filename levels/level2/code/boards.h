#pragma once

// Level 2's boards and locks: their start positions and answers, in one place that a lock, a hint and
// a clue picture can all read. Numbers are frames and cells as the artwork counts them, from 1.

#include <vector>

#include "levels/engine/boards/tables.h"

namespace tamboril::boards::level2 {

LockTable panel13Lock();
LockTable boxTiles();  // four tiles of four quarter turns each
LockTable panel15Dials();
SequenceBoard::Layout laptopKeys();
RotateBoard::Layout tileGroups();  // 34 two-sided tiles turned in 2 by 2 groups
std::vector<int> tileGroupsWay();  // the groups of one way from their start to their goal, in order

}  // namespace tamboril::boards::level2
