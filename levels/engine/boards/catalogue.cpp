#include "levels/engine/boards/catalogue.h"

namespace tamboril::boards {

namespace {

std::vector<int> repeat(int value, int times) {
    return std::vector<int>(static_cast<std::size_t>(times), value);
}

std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

namespace level1 {

// Keys 1 to 10 type 1 to 9 and 0; key 11 clears, key 12 checks.
KeypadLayout panel4Keys() {
    return {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "", ""}, 11, 12};
}

// The office keypads have no 4 and no 8, and a "/" for a date; key 10 checks and key 11 clears.
KeypadLayout panel16Keys() {
    return {{"0", "1", "/", "3", "5", "7", "6", "9", "2", "", ""}, 11, 10};
}

KeypadTable panel4Keypad() {
    return {panel4Keys(), "6260"};
}
KeypadTable panel16FirstKeypad() {
    return {panel16Keys(), "5397"};
}
KeypadTable panel16SecondKeypad() {
    return {panel16Keys(), "06/12"};
}

// Wheels of ten frames, frame k showing digit k - 1: 8, 7, 2, 8 reads 7617.
LockTable panel13Lock() {
    return {repeat(10, 4), {8, 7, 2, 8}};
}
LockTable panel23Lock() {
    return {repeat(10, 4), {8, 10, 7, 4}};
}
LockTable panel25Lock() {
    return {repeat(10, 4), {3, 9, 5, 2}};
}
// The view sets its wheels to frame 2 when it arms them.
LockTable view10Lock() {
    return {repeat(10, 6), {9, 1, 5, 1, 7, 1}, repeat(2, 6)};
}

GraphBoard::Layout sortingSlide() {
    // Frames 1 to 4 are the four kinds, 5 the empty cell. The centre, cell 5, is next to every cell;
    // each arm of four is fully linked, and the inner cells 4, 6, 10 and 14 are linked to each other.
    Links links{{
        {2, 3, 4, 5},
        {1, 3, 4, 5},
        {1, 2, 4, 5},
        {1, 2, 3, 5, 6, 10, 14},
        {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
        {4, 5, 7, 8, 9, 10, 14},
        {5, 6, 8, 9},
        {5, 6, 7, 9},
        {5, 6, 7, 8},
        {4, 5, 6, 11, 12, 13, 14},
        {5, 10, 12, 13},
        {5, 10, 11, 13},
        {5, 10, 11, 12},
        {4, 5, 6, 10, 15, 16, 17},
        {5, 14, 16, 17},
        {5, 14, 15, 17},
        {5, 14, 15, 16},
    }};
    return {GraphBoard::Rule::Slide,
            links,
            {1, 3, 4, 2, 5, 4, 3, 2, 1, 1, 3, 4, 2, 3, 4, 1, 2},
            concat({repeat(1, 4), {5}, repeat(2, 4), repeat(3, 4), repeat(4, 4)}),
            5};
}

GraphBoard::Layout tokenSlide() {
    Links links = Links::fromEdges(8, {{1, 2}, {1, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 7}, {5, 8}, {7, 8}});
    return {GraphBoard::Rule::Slide, links, {1, 2, 5, 5, 3, 5, 5, 4}, {4, 5, 5, 2, 1, 5, 3, 5}, 5};
}

std::vector<int> stageAnswers() {
    return {1, 2, 3, 4};
}

SequenceBoard::Layout stageChoice() {
    return {4, stageAnswers(), SequenceBoard::OnWrong::Stay};
}

}  // namespace level1

namespace level2 {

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
    for (int cell : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 20, 21, 22, 23, 30, 31}) {
        goal[static_cast<std::size_t>(cell - 1)] = 2;
    }
    return {groups, start, goal};
}

std::vector<int> tileGroupsWay() {
    return {8,  15, 15, 13, 9, 13, 5, 8,  15, 13, 3,  5, 8,  15, 11, 11, 12, 7,
            17, 17, 7,  12, 1, 17, 7, 12, 10, 10, 11, 7, 12, 6,  6,  11, 12};
}

}  // namespace level2

namespace level3 {

LockTable panel7Lock() {
    return {repeat(8, 6), {1, 3, 5, 4, 8, 3}};
}
// At least six frames: the answer needs frame 6.
LockTable panel10Lock() {
    return {repeat(6, 4), {5, 6, 6, 4}};
}
LockTable panel15Dials() {
    return {concat({repeat(5, 4), repeat(4, 4)}), {4, 5, 3, 2, 4, 1, 2, 3}};
}
LockTable panel18Dials() {
    return {repeat(6, 5), {4, 6, 2, 5, 3}};
}

SequenceBoard::Layout tileTrail() {
    std::vector<int> answer;
    for (int k = 2; k <= 18; ++k) answer.push_back(k);
    return {18, answer, SequenceBoard::OnWrong::RestartUnlessRepeated, true, 1};
}

RotateBoard::Layout rings() {
    return {{{1, 2, 3, 4, 5, 6, 7, 8}, {3, 15}, {9, 10, 11, 12, 13, 14, 15, 16}},
            {16, 15, 13, 14, 12, 10, 11, 9, 8, 7, 5, 6, 3, 4, 2, 1},
            {4, 3, 10, 6, 5, 7, 8, 9, 11, 16, 15, 14, 12, 13, 2, 1}};
}

}  // namespace level3

namespace level4 {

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

}  // namespace level4

namespace level5 {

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

}  // namespace level5

}  // namespace tamboril::boards
