#pragma once

#include <vector>

#include "levels/engine/boards/graph_board.h"

namespace tamboril::boards {

// Arms of places around a turning selector that carries one piece. A tap on a piece slides it along
// its arm into a linked empty place; the selector turns a step either way to face the end of another
// arm, and a tap on it trades what it holds with what that place holds. Places count from 1.
class SelectorBoard {
public:
    struct Layout {
        Links arms;                // links along each arm
        std::vector<int> reaches;  // the place the selector faces at each step, its start step first
        std::vector<int> start;    // one value per place
        std::vector<int> goal;     // one value per place; `GraphBoard::kAnyPiece` accepts any
        int empty = 0;
    };

    explicit SelectorBoard(Layout layout);

    int places() const { return static_cast<int>(pieces_.size()); }
    int piece(int place) const;
    int held() const { return held_; }
    int facing() const { return layout_.reaches[static_cast<std::size_t>(step_)]; }

    // Slides the piece on `place` into the first empty place linked to it; refused when there is none.
    bool slide(int place);
    // Turns the selector one step on (+1) or back (-1); any other amount is refused.
    bool turn(int by);
    // Trades the selector's piece with the faced place's. Refused when both are empty, which would
    // change nothing.
    bool exchange();
    // Solved when every place shows its goal and the selector holds nothing.
    bool solved() const;
    void reset();

private:
    Layout layout_;
    std::vector<int> pieces_;
    int held_;
    int step_ = 0;
};

}  // namespace tamboril::boards
