#include "levels/level4/code/boards.h"

namespace tamboril::boards::level4 {

LockTable panel6Lock() {
    return {repeat(3, 4), {2, 3, 3, 1}};
}

GraphBoard::Layout panel6Picture() {
    return {GraphBoard::Rule::Swap, Links::grid(3, 3), {5, 8, 9, 3, 1, 2, 4, 7, 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0};
}

LockTable panel8Lock() {
    return {repeat(6, 3), {3, 4, 6}};
}
LockTable panel14Lock() {
    return {repeat(6, 4), {3, 5, 6, 4}};
}
LockTable panel18Lock() {
    return {repeat(7, 4), {4, 7, 2, 7}};
}

std::vector<std::vector<int>> lightToggles() {
    // The same links on each board of nine: what a press on light k turns over, counted in its board.
    const std::vector<std::vector<int>> board{{1, 4, 7}, {2, 6}, {3, 7}, {4, 1}, {5, 1},
                                              {6, 7},    {7, 5}, {8, 4}, {9, 6}};
    std::vector<std::vector<int>> toggles;
    for (int offset : {0, 9, 18}) {
        for (const auto& row : board) {
            std::vector<int> shifted;
            shifted.reserve(row.size());
            for (int l : row) shifted.push_back(l + offset);
            toggles.push_back(shifted);
        }
    }
    return toggles;
}

int panel31Buttons() {
    return 6;
}
std::vector<int> panel31Right() {
    return {2, 4, 6};
}

GraphBoard::Layout colourSort() {
    // Any tile may trade places with the empty cell, however far: the links are complete.
    return {GraphBoard::Rule::Slide,
            Links::complete(19),
            {3, 2, 3, 2, 3, 2, 1, 3, 1, 3, 1, 3, 2, 1, 2, 1, 2, 1, 4},
            concat({repeat(1, 6), repeat(2, 6), repeat(3, 6), {4}}),
            4};
}

GraphBoard::Layout panel34Row() {
    // The goal first given asks for pictures 7, 5 and 6, which four tiles of pictures 1 to 4 never show,
    // so the level could not end; 3, 4, 2, 1 is the row its clue shows, five swaps away.
    return {GraphBoard::Rule::Swap, Links::grid(1, 4), {1, 2, 3, 4}, {3, 4, 2, 1}, 0};
}

GraphBoard::Layout tileSlide() {
    Links links = Links::fromEdges(8, {{1, 2}, {1, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 7}, {5, 8}, {7, 8}});
    return {GraphBoard::Rule::Slide, links, {1, 2, 5, 5, 3, 5, 5, 4}, {4, 5, 5, 2, 1, 5, 3, 5}, 5};
}

}  // namespace tamboril::boards::level4
