#pragma once

// The level's sliding and swapping tiles: a graph board bound to its tiles on the artwork, moved as the
// player sees tiles move. A move glides the two tiles to each other's places, then each stands at home
// again showing the other's piece; input stays off until the move has settled. A move the board does not
// allow is shown refused, never passed over in silence.
#include <chrono>
#include <functional>
#include <string>

#include "levels/engine/boards/graph_board.h"
#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril::level4 {

class TileBoard {
public:
    enum class Control {
        Pair,     // a tile is picked (it glows), a second press on a tile it may move to makes the move; a
                  // press on a tile it may not move to shakes that tile red and drops the pick
        ToEmpty,  // a press on a tile moves it into the empty cell at once
    };
    struct Style {
        Control control = Control::Pair;
        Glow glow;
        std::string moveSound = "swoosh";
        Ease ease = Ease::QuadOut;
        std::chrono::milliseconds settle{200};  // from the end of the glide to input back and the win test
    };
    struct Events {
        std::function<bool()> allowed;                // a press counts only while this holds (empty: always)
        std::function<void(std::string_view)> sound;  // a level sound
        std::function<void(bool)> input;              // the level's input gate
        std::function<void()> moved;                  // after every move has settled
        std::function<void()> solved;                 // once, when the goal stands; the tiles take no more presses
    };

    TileBoard(Scope& scope, boards::GraphBoard::Layout layout, Style style);

    // Puts the pieces at their start, clears the pick and arms the tiles `<prefix>1`..; a second call
    // starts over.
    void restart(Clip board, std::string prefix, Events events);
    const boards::GraphBoard& board() const { return board_; }
    // For the test driver: the tile to press next on the way to the goal, while the board is on screen,
    // unsolved and not moving. A board whose tiles go to the empty cell however far (the colour board)
    // is sorted a tile at a time; any other is searched from where its pieces stand.
    Clip nextAnswerPress() const;

private:
    Clip tile(int k) const { return clip_.numbered(prefix_, k); }
    void press(int k);
    void pick(int k);
    void clearPick();
    void glide(int from, int to);
    void refuse(int k);
    void settle(int from, int to);
    void draw();

    Scope& scope_;
    boards::GraphBoard board_;
    Style style_;
    Clip clip_;
    std::string prefix_;
    Events events_;
    std::vector<Point> home_;
    // The way to the goal found last, kept while the board follows it.
    mutable std::vector<boards::GraphBoard::Move> way_;
    mutable std::vector<int> wayFrom_;
    int picked_ = 0;
    bool moving_ = false;  // from a press that moves to the move's settling
    int serial_ = 0;       // changes at every restart, so that a glide of an old board lands nowhere
};

}  // namespace tamboril::level4
