#pragma once

// Level 5's tables for the engine: Grandad's house, four rooms that play and two that no arrow reaches,
// 49 panels, 13 inner views and four puzzle screens. Its hooks are in level5.h.
#include "levels/engine/book.h"

namespace tamboril::level5 {

engine::LevelBook book();

}  // namespace tamboril::level5
