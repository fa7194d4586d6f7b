#include "levels/level1/code/boards.h"

namespace tamboril::boards::level1 {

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

}  // namespace tamboril::boards::level1
