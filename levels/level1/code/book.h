#pragma once

// Level 1's tables for the engine: St Brigid's on the hill, three rooms, 27 panels, 12 inner views and
// three puzzle screens. Its hooks (the panels' steps, the restore of each room) follow once the rooms'
// clips stand.
#include "levels/engine/book.h"

namespace tamboril::level1 {

engine::LevelBook book();

}  // namespace tamboril::level1
