#include "levels/engine/boards/toggle_board.h"

#include <algorithm>
#include <stdexcept>

namespace tamboril::boards {

ToggleBoard::ToggleBoard(std::vector<std::vector<int>> toggles) : toggles_(std::move(toggles)) {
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
    if (button < 1 || button > buttons_ || picked(button)) return Press::Ignored;
    if (std::find(right_.begin(), right_.end(), button) == right_.end()) return Press::Wrong;
    picked_[static_cast<std::size_t>(button - 1)] = true;
    return Press::Right;
}

bool PickBoard::solved() const {
    return std::all_of(right_.begin(), right_.end(), [this](int b) { return picked(b); });
}

void PickBoard::reset() {
    std::fill(picked_.begin(), picked_.end(), false);
}

}  // namespace tamboril::boards
