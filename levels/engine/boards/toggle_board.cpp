/*
 * Holds two boards of on/off marks: one whose presses flip whole rows of lights, and one that
 * collects the right buttons out of many. The light board can also work out which presses finish
 * it from its present state, without changing that state. Both check their tables when built, so
 * later loops use the listed numbers as indexes directly.
 */
#include "levels/engine/boards/toggle_board.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tamboril::boards {

ToggleBoard::ToggleBoard(std::vector<std::vector<int>> toggles) : toggles_(std::move(toggles)) {
    // The marks are sized before the check because lights() reads their count.
    on_.assign(toggles_.size(), false);
    for (const auto& row : toggles_) {
        for (int l : row) {
            if (l < 1 || l > lights()) throw std::invalid_argument("toggle board: a row names a light it lacks");
        }
    }
}

bool ToggleBoard::on(int light) const {
    return on_.at(static_cast<std::size_t>(light - 1));
}

bool ToggleBoard::press(int light) {
    if (light < 1 || light > lights()) return false;
    for (int l : toggles_[static_cast<std::size_t>(light - 1)]) {
        auto i = static_cast<std::size_t>(l - 1);
        on_[i] = !on_[i];
    }
    return true;
}

bool ToggleBoard::solved() const {
    return std::all_of(on_.begin(), on_.end(), [](bool b) { return b; });
}

void ToggleBoard::reset() {
    std::fill(on_.begin(), on_.end(), false);
}

std::optional<std::vector<int>> ToggleBoard::solution() const {
    // Presses commute and a second press undoes the first, so a way is a set of lights: one equation a
    // light, over two values, solved by elimination. Row i: which presses turn light i over, and
    // whether light i must turn over.
    const auto n = static_cast<std::size_t>(lights());
    std::vector<std::vector<bool>> rows(n, std::vector<bool>(n + 1, false));
    for (std::size_t press = 0; press < n; ++press) {
        for (int l : toggles_[press]) {
            auto light = static_cast<std::size_t>(l - 1);
            // Flipped rather than set, so that a light listed twice in one row cancels out, just
            // as it does in press().
            rows[light][press] = !rows[light][press];
        }
    }
    for (std::size_t i = 0; i < n; ++i) rows[i][n] = !on_[i];
    std::vector<std::size_t> pivotOf;  // the column of each pivot row, in order
    std::size_t rank = 0;
    for (std::size_t col = 0; col < n && rank < n; ++col) {
        // Rows from `rank` down have no pivot yet; a column where none of them has a bit becomes a
        // free press.
        std::size_t found = rank;
        while (found < n && !rows[found][col]) ++found;
        if (found == n) continue;
        std::swap(rows[rank], rows[found]);
        // The column is cleared above the pivot as well as below, so in the end each pivot press
        // depends on free presses alone. Starting at `col` is enough, since the pivot row has no
        // bits further left.
        for (std::size_t r = 0; r < n; ++r) {
            if (r == rank || !rows[r][col]) continue;
            for (std::size_t c = col; c <= n; ++c) rows[r][c] = rows[r][c] != rows[rank][c];
        }
        pivotOf.push_back(col);
        ++rank;
    }
    // Rows without a pivot have no presses left. If two lights are both flipped by the same two
    // presses and only one is on, such a row asks nothing to make a change, and there is no way.
    for (std::size_t r = rank; r < n; ++r) {
        if (rows[r][n]) return std::nullopt;
    }
    // Every free press left out gives one way; of the several ways that free presses allow, the
    // fewest presses are found by trying them all while they are few.
    std::vector<std::size_t> free;
    for (std::size_t col = 0, p = 0; col < n; ++col) {
        if (p < pivotOf.size() && pivotOf[p] == col) {
            ++p;
        } else {
            free.push_back(col);
        }
    }
    // At most 65536 choices are tried. With more than 16 free presses only choice 0 runs, which
    // leaves them all out and still turns every light on, though perhaps not with the fewest
    // presses.
    const std::size_t tries = free.size() <= 16 ? std::size_t{1} << free.size() : 1;
    std::optional<std::vector<int>> best;
    for (std::size_t choice = 0; choice < tries; ++choice) {
        std::vector<bool> pressed(n, false);
        // Bit f of `choice` decides free press f: choice 5, binary 101, presses the first and
        // third.
        for (std::size_t f = 0; f < free.size(); ++f) pressed[free[f]] = (choice >> f) & 1;
        for (std::size_t r = 0; r < rank; ++r) {
            bool value = rows[r][n];
            for (std::size_t f : free) {
                // Each free press that is made and appears in this row flips what the pivot press
                // must be.
                if (rows[r][f] && pressed[f]) value = !value;
            }
            pressed[pivotOf[r]] = value;
        }
        std::vector<int> way;
        for (std::size_t l = 0; l < n; ++l) {
            if (pressed[l]) way.push_back(static_cast<int>(l) + 1);
        }
        // Among equally short ways the first found stays. When every light is already on, choice 0
        // gives an empty list, which differs from having no way.
        if (!best || way.size() < best->size()) best = std::move(way);
    }
    return best;
}

PickBoard::PickBoard(int buttons, std::vector<int> right)
    : buttons_(buttons), right_(std::move(right)), picked_(static_cast<std::size_t>(buttons), false) {
    for (int b : right_) {
        if (b < 1 || b > buttons_) throw std::invalid_argument("pick board: a right button it lacks");
    }
}

bool PickBoard::picked(int button) const {
    return picked_.at(static_cast<std::size_t>(button - 1));
}

PickBoard::Press PickBoard::press(int button) {
    // The range test must come before picked(), which throws on a button outside the board.
    if (button < 1 || button > buttons_ || picked(button)) return Press::Ignored;
    // A wrong button is not recorded, so pressing it again reports Wrong again.
    if (std::find(right_.begin(), right_.end(), button) == right_.end()) return Press::Wrong;
    picked_[static_cast<std::size_t>(button - 1)] = true;
    return Press::Right;
}

bool PickBoard::solved() const {
    // With no right buttons this holds from the start.
    return std::all_of(right_.begin(), right_.end(), [this](int b) { return picked(b); });
}

void PickBoard::reset() {
    std::fill(picked_.begin(), picked_.end(), false);
}

}  // namespace tamboril::boards
