#pragma once

// The tables a level writes its boards and locks in, with the shared rules they are made of. Each level
// keeps its own boards in its folder (levels/levelN/code/boards.h).

#include <cstddef>
#include <initializer_list>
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

// A keypad as the content arms it: its keys and its code.
struct KeypadTable {
    KeypadLayout layout;
    std::string code;

    Keypad make() const { return Keypad(layout, code); }
};

// `times` copies of one value, as a row of like wheels or cells is written.
inline std::vector<int> repeat(int value, int times) {
    return std::vector<int>(static_cast<std::size_t>(times), value);
}

// Lists joined in order.
inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace tamboril::boards
