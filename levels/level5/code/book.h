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

}  // namespace tamboril::level5
