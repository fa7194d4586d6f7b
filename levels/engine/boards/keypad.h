#pragma once

#include <string>
#include <vector>

namespace tamboril::boards {

// Which key does what. Keys count from 1, as the artwork names them (`a7` is key 7).
struct KeypadLayout {
    // The character of each key, key 1 first; an empty text marks a key that types nothing.
    std::vector<std::string> characters;
    int clearKey = 0;
    int checkKey = 0;
};

// A code keypad: keys type into an entry; the check key, or an entry grown to `kMaxEntry` characters,
// checks it. A refused entry is emptied and the keypad stays armed; an accepted one stays on display
// and the keypad takes no more keys.
class Keypad {
public:
    static constexpr std::size_t kMaxEntry = 6;

    enum class Press { Ignored, Typed, Cleared, Refused, Accepted };

    Keypad(KeypadLayout layout, std::string code);

    // The clue counts only at a check: a right code before its clue was seen is refused like a wrong one.
    Press press(int key, bool clueFound = true);

    const std::string& entry() const { return entry_; }
    const std::string& code() const { return code_; }
    bool accepted() const { return accepted_; }
    int keyCount() const { return static_cast<int>(layout_.characters.size()); }
    const KeypadLayout& layout() const { return layout_; }
    // The keys that type the code, in order, for a hint or a test to press.
    std::vector<int> keysFor(const std::string& text) const;
    void reset();

private:
    Press check(bool clueFound);

    KeypadLayout layout_;
    std::string code_;
    std::string entry_;
    bool accepted_ = false;
};

}  // namespace tamboril::boards
