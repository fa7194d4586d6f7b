#pragma once

#include <optional>
#include <vector>

namespace tamboril::boards {

// Lights that a press turns over: pressing light N turns over every light of its row of the table,
// itself usually among them. Lights count from 1. Solved when every light is on.
class ToggleBoard {
public:
    // `toggles[N - 1]` lists the lights that a press on light N turns over. All start off.
    explicit ToggleBoard(std::vector<std::vector<int>> toggles);

    int lights() const { return static_cast<int>(on_.size()); }
    bool on(int light) const;
    // A light that does not exist is refused.
    bool press(int light);
    bool solved() const;
    void reset();
    // The lights to press, each once and in any order, that turn every light on from where they stand;
    // the fewest of them when there are several ways, nothing when no presses can.
    std::optional<std::vector<int>> solution() const;

private:
    std::vector<std::vector<int>> toggles_;
    std::vector<bool> on_;
};

// Buttons of which some are right: a press on a right one keeps it, a press on a wrong one is shown as
// wrong and changes nothing else. Solved when every right button is pressed, in any order.
class PickBoard {
public:
    enum class Press { Ignored, Right, Wrong };

    PickBoard(int buttons, std::vector<int> right);

    int buttons() const { return buttons_; }
    bool picked(int button) const;
    // A button already picked, or one that does not exist, is ignored.
    Press press(int button);
    bool solved() const;
    void reset();

private:
    int buttons_;
    std::vector<int> right_;
    std::vector<bool> picked_;
};

}  // namespace tamboril::boards
