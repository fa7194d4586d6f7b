/*
 * Follows a fixed answer key by key, with `step_` both counting the right keys and indexing the
 * next one wanted. press() drops the keys that do not count, then moves on, stays or starts over
 * by the layout's rule.
 */
#include "levels/engine/boards/sequence_board.h"

#include <algorithm>
#include <stdexcept>

namespace tamboril::boards {

SequenceBoard::SequenceBoard(Layout layout) : layout_(std::move(layout)) {
    if (layout_.answer.empty()) throw std::invalid_argument("sequence board: no answer");
    for (int k : layout_.answer) {
        if (k < 1 || k > layout_.keys || k == layout_.marker)
            throw std::invalid_argument("sequence board: an answer key it cannot press");
    }
}

bool SequenceBoard::fixed(int key) const {
    if (key == layout_.marker && step_ > 0) return true;
    if (!layout_.fixRight) return false;
    auto done = layout_.answer.begin() + step_;
    return std::find(layout_.answer.begin(), done, key) != done;
}

SequenceBoard::Press SequenceBoard::press(int key) {
    // The solved() test also keeps `step_` from indexing past the end of the answer below.
    if (solved() || key < 1 || key > layout_.keys || fixed(key)) return Press::Ignored;
    Press result;
    if (!spoilt_ && layout_.answer[static_cast<std::size_t>(step_)] == key) {
        ++step_;
        result = solved() ? Press::Solved : Press::Right;
    } else if (layout_.onWrong == OnWrong::Stay) {
        result = Press::Wrong;
    } else if (layout_.onWrong == OnWrong::RestartUnlessRepeated && key == last_) {
        // With the answer 1, 2, the keys 3, 3, 1, 1 give Restarted, Wrong, Restarted, Right: the
        // spoilt entry rejects the first 1.
        spoilt_ = true;
        result = Press::Wrong;
    } else {
        step_ = 0;
        spoilt_ = false;
        result = Press::Restarted;
    }
    last_ = key;
    return result;
}

void SequenceBoard::reset() {
    step_ = 0;
    last_ = 0;
    spoilt_ = false;
}

}  // namespace tamboril::boards
