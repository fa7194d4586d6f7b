#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/engine/boards/graph_board.h"
#include "levels/engine/boards/keypad.h"
#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril::engine {

// A graph board on the artwork: cell k is the clip `<prefix>k` of the board clip, and the frame it shows
// is the piece that stands on it. A press on a cell is a move by the board's rule; once the board is
// solved its pieces glow and it takes no more presses.
class GraphView {
public:
    enum class Control {
        Tap,            // a press on a piece moves it to the first cell it may go to
        PickThenPlace,  // a press picks a piece up (it glows), a press on a cell it may go to puts it there
        // As PickThenPlace, but with a piece up any press that is no move puts it down, never picks up
        // another.
        PickThenPlaceOrDrop,
    };
    struct Events {
        std::function<void(int from, int to)> moved;
        std::function<void()> solved;
        std::function<void(int cell)> pressed = {};  // every press on a cell, before its move
    };

    GraphView(Scope& scope, boards::GraphBoard::Layout layout, Control control);

    // Puts the pieces at their start, clears the pick and arms the cells; a second call starts over.
    void restart(Clip board, std::string prefix, Events events);
    const boards::GraphBoard& board() const { return board_; }
    int picked() const { return picked_; }
    // For the test driver: the cell to press next on the way to the goal, while the board is on screen
    // and not solved.
    Clip nextAnswerPress() const;

private:
    Clip cell(int k) const { return clip_.numbered(prefix_, k); }
    void press(int k);
    void pick(int k);
    void draw();

    Scope& scope_;
    boards::GraphBoard board_;
    Control control_;
    Clip clip_;
    std::string prefix_;
    Events events_;
    int picked_ = 0;
    // The way to the goal found last, kept while the board follows it.
    mutable std::vector<boards::GraphBoard::Move> way_;
    mutable std::vector<int> wayFrom_;
};

// A code keypad on the artwork: key k is the clip `a<k>` of the keypad clip and its display is the text
// `txt`. A check with the right code, once the clue is found, accepts the code; the keypad then takes
// no more presses. A tapped key glows for a moment; a refused entry shows the keypad's optional clip
// `wrong` for a moment, so that a player sees the code was checked and not taken.
class KeypadView {
public:
    struct Events {
        std::function<void(boards::Keypad::Press)> pressed;  // every key that did something
        std::function<void()> accepted;
    };

    KeypadView(Scope& scope, boards::KeypadLayout layout, std::string code, Glow keyGlow = {0xdfff00, 1.f, 10.f});
    // Its moments of glow and refusal end with it: a keypad armed anew replaces the old one.
    ~KeypadView();
    KeypadView(const KeypadView&) = delete;
    KeypadView& operator=(const KeypadView&) = delete;

    void arm(Clip keypad, std::function<bool()> clueFound, Events events);
    const boards::Keypad& keypad() const { return keypad_; }
    // For the test driver: the key to press next to type the code and check it, while the keypad is on
    // screen, its clue found, and the code not yet accepted.
    Clip nextAnswerPress() const;

    static constexpr Milliseconds kKeyGlowTime{100};
    static constexpr Milliseconds kWrongTime{1500};

private:
    void press(int key);
    void glow(int key);
    void showWrong();

    Scope& scope_;
    boards::Keypad keypad_;
    Glow keyGlow_;
    Clip clip_;
    std::function<bool()> clueFound_;
    Events events_;
    TimerId glowTimer_{}, wrongTimer_{};
};

}  // namespace tamboril::engine
