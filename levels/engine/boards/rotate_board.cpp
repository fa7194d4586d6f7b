/*
 * Cycles values through groups of cell numbers and compares the result with a goal. The
 * constructor checks sizes and cell numbers once, so turn() and solved() can index without
 * checking them again.
 */
#include "levels/engine/boards/rotate_board.h"

#include <stdexcept>

namespace tamboril::boards {

RotateBoard::RotateBoard(Layout layout) : layout_(std::move(layout)) {
    if (layout_.goal.size() != layout_.start.size())
        throw std::invalid_argument("rotate board: one start and one goal value per cell");
    for (const auto& g : layout_.groups) {
        if (g.size() < 2) throw std::invalid_argument("rotate board: a group turns two cells or more");
        for (int c : g) {
            if (c < 1 || c > static_cast<int>(layout_.start.size()))
                throw std::invalid_argument("rotate board: a group names a cell it does not have");
        }
    }
    pieces_ = layout_.start;
}

int RotateBoard::piece(int cell) const {
    return pieces_.at(static_cast<std::size_t>(cell - 1));
}

bool RotateBoard::turn(int group) {
    if (group < 1 || group > groups()) return false;
    const auto& g = layout_.groups[static_cast<std::size_t>(group - 1)];
    auto at = [&](std::size_t i) -> int& { return pieces_[static_cast<std::size_t>(g[i] - 1)]; };
    // The last value is kept aside because the loop overwrites it first; running from the end
    // copies each other value before it is replaced. Cells showing 7, 8, 9 come to show 9, 7, 8.
    int last = at(g.size() - 1);
    for (std::size_t i = g.size() - 1; i > 0; --i) at(i) = at(i - 1);
    at(0) = last;
    return true;
}

bool RotateBoard::solved() const {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (layout_.goal[i] != kAnyPiece && layout_.goal[i] != pieces_[i]) return false;
    }
    return true;
}

}  // namespace tamboril::boards
