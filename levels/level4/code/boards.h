#pragma once

// Level 4's boards and locks: their start positions and answers, in one place that a lock, a hint and
// a clue picture can all read. Numbers are frames and cells as the artwork counts them, from 1.

#include <vector>

#include "levels/engine/boards/tables.h"

namespace tamboril::boards::level4 {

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

}  // namespace tamboril::boards::level4
