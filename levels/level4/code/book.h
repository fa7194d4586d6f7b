#pragma once

// Level 4's tables for the engine: Orchard House, the night raid. Five rooms, 34 panels, six item
// close-ups and three puzzle screens; the steps that are the level's own are its hooks (level4.h).
#include <string>
#include <vector>

#include "levels/engine/book.h"

namespace tamboril::level4 {

engine::LevelBook book();

// The six steps that use the screwdriver; it comes back after each until all six are done.
engine::Tests screwdriverSpent();

// The four combination locks of the panels: the state clip that holds the wheels, their answer and the
// counter whose value names the lock's state.
struct PanelLock {
    int panel;
    std::string counter;
    int lockState;  // the index of the state whose wheels are live
    std::string clue;
    std::string sound;  // played 700 ms after the lock opens, or ""
};
const std::vector<PanelLock>& panelLocks();
std::vector<int> lockAnswer(int panel);

}  // namespace tamboril::level4
