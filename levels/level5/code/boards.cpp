#include "levels/level5/code/boards.h"

namespace tamboril::boards::level5 {

// Wheels of ten frames, frame k showing digit k, and frame 10 the 0.
LockTable view3Lock() {
    return {repeat(10, 3), {3, 4, 2}};
}
LockTable panel12Lock() {
    return {repeat(10, 4), {6, 2, 3, 7}};
}
LockTable panel18Lock() {
    return {repeat(10, 4), {3, 6, 6, 7}};
}
LockTable panel21Lock() {
    return {repeat(10, 4), {5, 6, 6, 4}};
}
// Its clue reads 8 7 0 9; with no frame 0 the 0 stands at frame 10.
LockTable panel29Lock() {
    return {repeat(10, 4), {8, 7, 10, 9}};
}
LockTable panel48Lock() {
    return {repeat(10, 4), {3, 6, 6, 7}};
}

GraphBoard::Layout view9Slide() {
    // Frames 1 to 4 the marked tiles, 5 a plain tile, 6 an empty place. Only four cells are tested.
    std::vector<int> goal = repeat(GraphBoard::kAnyPiece, 16);
    goal[0] = 4;
    goal[3] = 3;
    goal[9] = 1;
    goal[14] = 2;
    return {GraphBoard::Rule::Slide, Links::grid(4, 4), {1, 2, 3, 5, 5, 5, 5, 5, 4, 5, 5, 5, 6, 6, 5, 5}, goal, 6};
}

RotateBoard::Layout rowsAndColumns() {
    // Tokens 1 to 10 are row A, 11 to 20 row B, 21 to 30 row C. Buttons 1 to 4 shift rows B and C either
    // way; buttons 5 to 14 move a column one row on, A to B, B to C, C to A.
    std::vector<int> bLeft, cLeft, bRight, cRight;
    for (int k = 20; k >= 11; --k) bLeft.push_back(k);
    for (int k = 30; k >= 21; --k) cLeft.push_back(k);
    for (int k = 11; k <= 20; ++k) bRight.push_back(k);
    for (int k = 21; k <= 30; ++k) cRight.push_back(k);
    std::vector<std::vector<int>> groups{bLeft, cLeft, bRight, cRight};
    for (int c = 1; c <= 10; ++c) groups.push_back({c, c + 10, c + 20});
    return {groups,
            {2, 1, 3, 2, 1, 3, 2, 1, 3, 1, 2, 3, 2, 1, 3, 2, 1, 3, 1, 3, 2, 1, 2, 3, 2, 1, 3, 2, 1, 3},
            concat({repeat(1, 10), repeat(2, 10), repeat(3, 10)})};
}

GraphBoard::Layout placeSwap() {
    // Frames 1 and 2 the two kinds, 3 an empty place. A piece trades with a linked place, empty or not.
    Links links{{{4}, {4, 5}, {5}, {1, 2, 6}, {2, 3, 7}, {4, 8}, {5, 9}, {6, 10, 11}, {7, 11, 12}, {8}, {8, 9}, {9}}};
    return {
        GraphBoard::Rule::Swap, links, {3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {2, 2, 2, 3, 3, 3, 3, 3, 3, 1, 1, 1}, 3};
}

GraphBoard::Layout panel47Ring() {
    return {
        GraphBoard::Rule::Swap, Links::fromEdges(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), {1, 2, 3, 4}, {4, 1, 2, 3}, 0};
}

int panel25Pieces() {
    return 6;
}

SelectorBoard::Layout armsAndSelector() {
    // Frames 1 to 3 the kinds, 4 the empty token. Each arm is a chain whose last place faces the
    // selector; a turn on by 60 degrees goes from place 3 to place 6, and so on round.
    std::vector<std::pair<int, int>> chains;
    for (int first = 1; first <= 16; first += 3) {
        chains.emplace_back(first, first + 1);
        chains.emplace_back(first + 1, first + 2);
    }
    return {Links::fromEdges(18, chains),
            {3, 6, 9, 12, 15, 18},
            {2, 2, 3, 3, 3, 1, 1, 2, 1, 2, 3, 2, 3, 1, 3, 1, 2, 1},
            {2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1},
            4};
}

}  // namespace tamboril::boards::level5
