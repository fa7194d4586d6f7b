#pragma once

#include <vector>

#include "levels/engine/book.h"

namespace tamboril::level3 {

// Level 3's tables: rooms, views, drops, needs, tasks, puzzle screens, the hint script and its counters.
engine::LevelBook book();

// Frames of the message clip that the level's own steps show, beyond those of the needs table.
namespace message {
constexpr int clueNeeded = 2;    // a lock whose clue has not been seen yet
constexpr int signsInBook = 21;  // the button lock's clue: the signs are drawn in the red book
constexpr int bottleEmpty = 22;  // the spray bottle with its head off, waiting to be filled
constexpr int clockStill = 23;   // the tide clock, its dials all set but not to the chart
constexpr int lidFirst = 25;     // the pendant let go on the Box before its lid is up
constexpr int sprayUsedUp = 26;  // the Spray, spent on the third surface
constexpr int clothUsedUp = 27;  // the Cloth, spent on the third wipe
}  // namespace message

// The answers of the station's locks and puzzles, as the artwork's clues show them.
struct Answers {
    static const std::vector<int>& buttonLock();  // panel 7: the six sign buttons
    static const std::vector<int>& drumLock();    // panel 10: the four number drums
    static const std::vector<int>& dotDials();    // panel 15: the four dot displays
    static const std::vector<int>& barDials();    // panel 15: the four bar displays
    static const std::vector<int>& tideDials();   // panel 18: the five tide dials
    static const std::vector<int>& ringStart();   // "zoom53": the picture each piece starts on
    static const std::vector<int>& ringTarget();  // "zoom53": the picture each piece must show
    // "zoom53": the ring buttons, one press each, that turn the pictures from their start to their
    // target. The turns make too large a puzzle to search while it is played: this way was found once,
    // and the tests turn it through the board to its target.
    static const std::vector<int>& ringWay();
};

}  // namespace tamboril::level3
