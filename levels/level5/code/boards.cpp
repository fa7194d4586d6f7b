#include "levels/level5/code/boards.h"

#include <utility>

namespace tamboril::level5 {

using boards::GraphBoard;
using boards::Links;

std::vector<int> wheelFrames(const std::vector<int>& digits) {
    std::vector<int> frames;
    for (int d : digits) frames.push_back(d == 0 ? 10 : d);
    return frames;
}

// Grandad wrote each code down somewhere in the house: the scroll's paw prints, the lighthouse plaque,
// his book, the vent's scroll and the torn note.
const std::vector<int>& tinLock() {
    static const std::vector<int> answer = wheelFrames({3, 4, 2});
    return answer;
}
const std::vector<int>& safeLock() {
    static const std::vector<int> answer = wheelFrames({6, 2, 3, 7});
    return answer;
}
const std::vector<int>& drawerLock() {
    static const std::vector<int> answer = wheelFrames({3, 6, 6, 7});
    return answer;
}
const std::vector<int>& drawerBoxLock() {
    static const std::vector<int> answer = wheelFrames({5, 6, 6, 4});
    return answer;
}
const std::vector<int>& caseLock() {
    static const std::vector<int> answer = wheelFrames({8, 7, 0, 9});
    return answer;
}
const std::vector<int>& loftLock() {
    static const std::vector<int> answer = wheelFrames({3, 6, 6, 7});
    return answer;
}

GraphBoard::Layout lidSlide() {
    // Frames 1 to 4 are the marked tiles, 5 a plain tile, 6 an empty place. Only the four marked cells
    // of the wiped picture count.
    constexpr int any = GraphBoard::kAnyPiece;
    return {.rule = GraphBoard::Rule::Slide,
            .links = Links::grid(4, 4),
            .start = {1, 2, 3, 5, 5, 5, 5, 5, 4, 5, 5, 5, 6, 6, 5, 5},
            .goal = {4, any, any, 3, any, any, any, any, any, 1, any, any, any, any, 2, any},
            .empty = 6};
}

boards::RotateBoard::Layout tokenRows() {
    // Tokens q1..q30 lie in rows A, B, C of ten. Buttons n1..n4 shift rows B and C either way, n5..n14
    // turn one column a row on; row A moves only with the columns.
    std::vector<std::vector<int>> groups;
    auto row = [](int first, int step) {
        std::vector<int> cells;
        for (int i = 0; i < 10; ++i) cells.push_back(first + step * i);
        return cells;
    };
    groups.push_back(row(20, -1));
    groups.push_back(row(30, -1));
    groups.push_back(row(11, 1));
    groups.push_back(row(21, 1));
    for (int c = 1; c <= 10; ++c) groups.push_back({c, c + 10, c + 20});
    std::vector<int> goal;
    for (int kind = 1; kind <= 3; ++kind) goal.insert(goal.end(), 10, kind);
    return {.groups = std::move(groups),
            .start = {2, 1, 3, 2, 1, 3, 2, 1, 3, 1, 2, 3, 2, 1, 3, 2, 1, 3, 1, 3,
                      2, 1, 2, 3, 2, 1, 3, 2, 1, 3},
            .goal = std::move(goal)};
}

GraphBoard::Layout linkedSwap() {
    // Frames 1 and 2 are the two kinds, 3 an empty place.
    constexpr int any = GraphBoard::kAnyPiece;
    return {.rule = GraphBoard::Rule::Swap,
            .links = Links::fromEdges(12, {{1, 4}, {2, 4}, {2, 5}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9},
                                           {8, 10}, {8, 11}, {9, 11}, {9, 12}}),
            .start = {3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3},
            .goal = {2, 2, 2, any, any, any, any, any, any, 1, 1, 1},
            .empty = 3};
}

boards::SelectorBoard::Layout armsAround() {
    // Six arms of three; the selector faces the inner place of an arm, places 3, 6 .. 18 as it turns.
    std::vector<std::pair<int, int>> edges;
    for (int arm = 0; arm < 6; ++arm) {
        edges.push_back({arm * 3 + 1, arm * 3 + 2});
        edges.push_back({arm * 3 + 2, arm * 3 + 3});
    }
    return {.arms = Links::fromEdges(18, edges),
            .reaches = {3, 6, 9, 12, 15, 18},
            .start = {2, 2, 3, 3, 3, 1, 1, 2, 1, 2, 3, 2, 3, 1, 3, 1, 2, 1},
            .goal = {2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1},
            .empty = 4};
}

GraphBoard::Layout panel47Tiles() {
    return {.rule = GraphBoard::Rule::Swap,
            .links = Links::fromEdges(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}),
            .start = {1, 2, 3, 4},
            .goal = {4, 1, 2, 3},
            .empty = 0};
}

}  // namespace tamboril::level5
