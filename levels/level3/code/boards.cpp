/*
 * Builds a new lock table or board layout on each call; a lock pairs the positions of each wheel
 * with one answer per wheel, so both lists must stay equally long.
 */
#include "levels/level3/code/boards.h"

namespace tamboril::boards::level3 {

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

// Cells 3 and 15 each stand in two lists, so the middle ring swaps pictures between the outer two.
RotateBoard::Layout rings() {
    return {{{1, 2, 3, 4, 5, 6, 7, 8}, {3, 15}, {9, 10, 11, 12, 13, 14, 15, 16}},
            {16, 15, 13, 14, 12, 10, 11, 9, 8, 7, 5, 6, 3, 4, 2, 1},
            {4, 3, 10, 6, 5, 7, 8, 9, 11, 16, 15, 14, 12, 13, 2, 1}};
}

}  // namespace tamboril::boards::level3
