#pragma once

// Level 1's tables for the engine: St Brigid's on the hill, three rooms, 27 panels, 12 inner views and
// three puzzle screens. Its hooks (the panels' steps, the restore of each room) follow once the rooms'
// clips stand.
#include "levels/engine/book.h"

namespace tamboril::level1 {

engine::LevelBook book();

// Frames of the message clip that the book gives to places where an item comes too soon.
namespace message {
constexpr int tubeInStand = 27;      // the mixed tube let go on the centrifuge while still in its rack
constexpr int televisionFirst = 28;  // the pendrive let go on the television before it is on
}  // namespace message

}  // namespace tamboril::level1
