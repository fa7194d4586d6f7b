/*
 * Builds the level's locks and boards afresh on each call, as tables of sizes, start positions and
 * answers from which the level code makes the live ones.
 */
#include "levels/level2/code/boards.h"

namespace tamboril::boards::level2 {

// The hint script's strongboxAtAnswer keeps its own copy of this answer, so change both together.
LockTable panel13Lock() {
    return {repeat(9, 4), {8, 3, 5, 2}};
}
LockTable boxTiles() {
    return {repeat(4, 4), {3, 2, 4, 2}};
}
LockTable panel15Dials() {
    return {repeat(6, 5), {4, 2, 6, 3, 5}};
}

SequenceBoard::Layout laptopKeys() {
    return {4, {2, 3, 4, 1, 3, 2, 4, 1}, SequenceBoard::OnWrong::Restart};
}

RotateBoard::Layout tileGroups() {
    // Frame 1 or 2 per tile. A group's cells are listed in turning order: clockwise round its square.
    std::vector<std::vector<int>> groups{
        {1, 2, 6, 5},     {2, 3, 7, 6},     {3, 4, 8, 7},     {6, 7, 13, 12},   {7, 8, 14, 13},   {9, 10, 18, 17},
        {11, 12, 21, 20}, {13, 14, 23, 22}, {15, 16, 26, 25}, {17, 18, 28, 27}, {18, 19, 29, 28}, {19, 20, 30, 29},
        {24, 25, 33, 32}, {25, 26, 34, 33}, {23, 24, 32, 31}, {12, 13, 22, 21}, {5, 6, 12, 11},
    };
    std::vector<int> start{2, 1, 2, 1, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1,
                           2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1};
    std::vector<int> goal = repeat(1, 34);
    // Cells count from 1, so cell 34 is goal[33]. Start and goal each hold eighteen 2s; keep them
    // equal, since turning moves tiles round.
    for (int cell : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 20, 21, 22, 23, 30, 31}) {
        goal[static_cast<std::size_t>(cell - 1)] = 2;
    }
    return {groups, start, goal};
}

// Each number is a group's place in tileGroups, from 1. The test driver replays these turns from
// the start, so reordering groups breaks the way.
std::vector<int> tileGroupsWay() {
    return {8,  15, 15, 13, 9, 13, 5, 8,  15, 13, 3,  5, 8,  15, 11, 11, 12, 7,
            17, 17, 7,  12, 1, 17, 7, 12, 10, 10, 11, 7, 12, 6,  6,  11, 12};
}

}  // namespace tamboril::boards::level2
