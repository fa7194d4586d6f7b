#pragma once

#include <vector>

namespace tamboril::boards {

// Keys to press in a given order. Keys count from 1.
class SequenceBoard {
public:
    enum class OnWrong {
        // A wrong key starts the sequence over; it does not count as a first key.
        Restart,
        // As Restart, but a wrong key pressed twice running leaves the entry spoilt instead: the next
        // other key then starts over and is not counted either.
        RestartUnlessRepeated,
        // A wrong key changes nothing: the player stays at the same step.
        Stay,
    };

    enum class Press { Ignored, Right, Wrong, Restarted, Solved };

    struct Layout {
        int keys = 0;
        std::vector<int> answer;
        OnWrong onWrong = OnWrong::Restart;
        // Keys pressed right stop taking presses until the sequence starts over.
        bool fixRight = false;
        // A key that marks the start: it is never right, and it is fixed once the entry has begun.
        int marker = 0;
    };

    explicit SequenceBoard(Layout layout);

    int step() const { return step_; }  // right keys so far
    int length() const { return static_cast<int>(layout_.answer.size()); }
    bool fixed(int key) const;
    Press press(int key);
    bool solved() const { return step_ == length(); }
    void reset();

private:
    Layout layout_;
    int step_ = 0;
    int last_ = 0;
    bool spoilt_ = false;
};

}  // namespace tamboril::boards
