#pragma once

// The answers and boards of level 5's locks and puzzles, one table each, so that a lock and the hint
// that tests its wheels read the same numbers.
#include <vector>

#include "levels/engine/boards/graph_board.h"
#include "levels/engine/boards/rotate_board.h"
#include "levels/engine/boards/selector_board.h"

namespace tamboril::level5 {

// A wheel shows digit k on frame k and 0 on frame 10, so a code's 0 is frame 10.
std::vector<int> wheelFrames(const std::vector<int>& digits);

const std::vector<int>& tinLock();        // inner view 3, the tin: 3 4 2
const std::vector<int>& safeLock();       // panel 12, the wall safe: 6 2 3 7
const std::vector<int>& drawerLock();     // panel 18, the top drawer: 3 6 6 7
const std::vector<int>& drawerBoxLock();  // panel 21, the box in the bottom drawer: 5 6 6 4
const std::vector<int>& caseLock();       // panel 29, the case: 8 7 0 9
const std::vector<int>& loftLock();       // panel 48, in the loft: 3 6 6 7

boards::GraphBoard::Layout lidSlide();        // inner view 9: four marked tiles slid to their cells
boards::RotateBoard::Layout tokenRows();      // zoom52: rows and columns shifted until each row is one kind
boards::GraphBoard::Layout linkedSwap();      // zoom53: two groups of three change ends along the links
boards::SelectorBoard::Layout armsAround();   // zoom54: six arms around the turning selector
boards::GraphBoard::Layout panel47Tiles();    // panel 47: four tiles swapped with their neighbours

}  // namespace tamboril::level5
