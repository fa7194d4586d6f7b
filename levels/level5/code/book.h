#pragma once

// Level 5's tables for the engine: Grandad's house, four rooms that play and two that no arrow reaches,
// 49 panels, 13 inner views and four puzzle screens. Its hooks are in level5.h.
#include "levels/engine/book.h"

namespace tamboril::level5 {

engine::LevelBook book();

// The small box once its key has opened it: the strip shows it open, with the button still inside,
// until the button is taken and the box is spent.
constexpr int shutBoxItem = 13;
constexpr int openBoxItem = 42;

// The knife once its paper is undone: the strip shows it bare on the opened paper until it is taken out.
constexpr int wrappedKnifeItem = 32;
constexpr int unwrappedKnifeItem = 43;

// The note's right half once the left half is laid to it: the strip shows the whole note until the case opens.
constexpr int halfNoteItem = 27;
constexpr int joinedNoteItem = 44;

}  // namespace tamboril::level5
