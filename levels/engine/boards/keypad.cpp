/*
 * Turns key presses into text and compares that text with a fixed code. press() appends a key's
 * characters to the entry and hands over to check(), which either latches the accepted state or
 * empties the entry. keysFor() works the other way, from text to keys, and the constructor uses it
 * to prove that the code can be typed.
 */
#include "levels/engine/boards/keypad.h"

#include <stdexcept>

namespace tamboril::boards {

Keypad::Keypad(KeypadLayout layout, std::string code) : layout_(std::move(layout)), code_(std::move(code)) {
    std::string typed;
    for (int key : keysFor(code_)) typed += layout_.characters[static_cast<std::size_t>(key - 1)];
    // keysFor() stops at the first part that no key types, so a code it covers only in part comes
    // back shorter here.
    if (typed != code_) throw std::invalid_argument("keypad: its code cannot be typed");
    if (code_.size() >= kMaxEntry) throw std::invalid_argument("keypad: its code is checked before it is whole");
}

Keypad::Press Keypad::press(int key, bool clueFound) {
    if (accepted_ || key < 1 || key > keyCount()) return Press::Ignored;
    if (key == layout_.clearKey) {
        entry_.clear();
        return Press::Cleared;
    }
    if (key == layout_.checkKey) return check(clueFound);
    const std::string& typed = layout_.characters[static_cast<std::size_t>(key - 1)];
    if (typed.empty()) return Press::Ignored;
    entry_ += typed;
    // No code is this long, so a full display is always refused, and the entry never grows past it.
    if (entry_.size() >= kMaxEntry) return check(clueFound);
    return Press::Typed;
}

Keypad::Press Keypad::check(bool clueFound) {
    if (entry_ == code_ && clueFound) {
        accepted_ = true;
        return Press::Accepted;
    }
    entry_.clear();
    return Press::Refused;
}

// The lowest-numbered matching key wins and is not reconsidered: with keys "1" and "12", the text
// "12" gives key 1 and then stops at "2".
std::vector<int> Keypad::keysFor(const std::string& text) const {
    std::vector<int> keys;
    std::size_t at = 0;
    while (at < text.size()) {
        int found = 0;
        for (int k = 1; k <= keyCount() && found == 0; ++k) {
            const std::string& c = layout_.characters[static_cast<std::size_t>(k - 1)];
            // An empty text would match without moving `at` on, and the outer loop would not end.
            if (!c.empty() && k != layout_.clearKey && k != layout_.checkKey && text.compare(at, c.size(), c) == 0)
                found = k;
        }
        if (found == 0) return keys;
        keys.push_back(found);
        at += layout_.characters[static_cast<std::size_t>(found - 1)].size();
    }
    return keys;
}

void Keypad::reset() {
    entry_.clear();
    accepted_ = false;
}

}  // namespace tamboril::boards
