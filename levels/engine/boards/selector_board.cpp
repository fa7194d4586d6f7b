/*
 * Keeps one value per place plus one held value, and between resets changes them only by swaps, so
 * no piece is lost or doubled. slide() swaps two places, while exchange() swaps the held value
 * with the place that turn() has selected through `step_`, an index into the reaches.
 */
#include "levels/engine/boards/selector_board.h"

#include <stdexcept>
#include <utility>

namespace tamboril::boards {

// `layout_` is declared before `held_`, so it is already filled when `held_` reads the empty value
// from it.
SelectorBoard::SelectorBoard(Layout layout) : layout_(std::move(layout)), held_(layout_.empty) {
    auto n = static_cast<std::size_t>(layout_.arms.cells());
    if (layout_.start.size() != n || layout_.goal.size() != n || layout_.reaches.empty())
        throw std::invalid_argument("selector board: one start and goal value per place, and a place to face");
    for (int r : layout_.reaches) {
        if (r < 1 || r > static_cast<int>(n)) throw std::invalid_argument("selector board: faces a place it lacks");
    }
    pieces_ = layout_.start;
}

int SelectorBoard::piece(int place) const {
    return pieces_.at(static_cast<std::size_t>(place - 1));
}

bool SelectorBoard::slide(int place) {
    if (place < 1 || place > places() || piece(place) == layout_.empty) return false;
    for (int to : layout_.arms.neighbours[static_cast<std::size_t>(place - 1)]) {
        if (piece(to) == layout_.empty) {
            std::swap(pieces_[static_cast<std::size_t>(place - 1)], pieces_[static_cast<std::size_t>(to - 1)]);
            return true;
        }
    }
    return false;
}

bool SelectorBoard::turn(int by) {
    if (by != 1 && by != -1) return false;
    int steps = static_cast<int>(layout_.reaches.size());
    // Adding `steps` keeps the remainder from going negative: with 4 steps, -1 from step 0 gives
    // (0 - 1 + 4) % 4 = 3.
    step_ = (step_ + by + steps) % steps;
    return true;
}

bool SelectorBoard::exchange() {
    int& there = pieces_[static_cast<std::size_t>(facing() - 1)];
    if (there == layout_.empty && held_ == layout_.empty) return false;
    std::swap(there, held_);
    return true;
}

bool SelectorBoard::solved() const {
    // A goal of `kAnyPiece` could match while a piece is still carried, so the places alone do not
    // settle it.
    if (held_ != layout_.empty) return false;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (layout_.goal[i] != GraphBoard::kAnyPiece && layout_.goal[i] != pieces_[i]) return false;
    }
    return true;
}

void SelectorBoard::reset() {
    pieces_ = layout_.start;
    held_ = layout_.empty;
    step_ = 0;
}

}  // namespace tamboril::boards
