#pragma once

#include <span>
#include <vector>

namespace tamboril::boards {

// A row of wheels, each turned one frame on by its own button. Wheels and frames count from 1, as the
// artwork names them: wheel 2 is the second wheel, and a wheel of N frames goes from frame N back to 1.
class Wheels {
public:
    // One entry per wheel: its frame count, and where it stands at the start (frame 1 when left out).
    explicit Wheels(std::vector<int> frameCounts, std::vector<int> start = {});

    int count() const { return static_cast<int>(frames_.size()); }
    int frame(int wheel) const;
    int frameCount(int wheel) const;

    // Turns one wheel on. A wheel that does not exist is refused.
    bool turn(int wheel);
    // True when every wheel shows the frame of the answer at its place.
    bool shows(std::span<const int> answer) const;
    void reset() { frames_ = start_; }

private:
    std::vector<int> counts_;
    std::vector<int> start_;
    std::vector<int> frames_;
};

// A combination lock: wheels, an answer and a clue. A right combination opens the lock only once the
// player has found its clue; before that it is refused without a word, so that guessing is no shortcut.
class CombinationLock {
public:
    enum class Check { Wrong, NeedsClue, Opened, AlreadyOpen };

    CombinationLock(Wheels wheels, std::vector<int> answer);

    const Wheels& wheels() const { return wheels_; }
    const std::vector<int>& answer() const { return answer_; }
    bool open() const { return open_; }

    // An open lock takes no more turns.
    bool turn(int wheel);
    Check check(bool clueFound);
    void reset();

private:
    Wheels wheels_;
    std::vector<int> answer_;
    bool open_ = false;
};

}  // namespace tamboril::boards
