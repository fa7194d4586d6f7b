#pragma once

// Level 2's tables for the engine: Aunt Ines's house at the edge of the wood, three rooms (the walled
// garden, her study and the glasshouse), 24 panels, 7 inner views, the mosaic on the moon-lily's trough
// and the cut scene of the lily opening.
#include "levels/engine/book.h"

namespace tamboril::level2 {

engine::LevelBook book();

}  // namespace tamboril::level2
