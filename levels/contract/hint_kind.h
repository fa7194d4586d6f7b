#pragma once

namespace tamboril {

// What a hint points at. The numbers are the ones that the charge operations and the saved paid-once
// keys carry.
enum class HintKind : int {
    Item = 1,          // an item of the inventory strip
    HotSpot = 2,       // a hot spot of the scene, or a close-up panel
    Pointer = 3,       // a place inside an open panel
    Explanation = 4,   // the explanation picture of a puzzle
    AllHotSpots = 20,  // every hot spot of the scene at once (a scene hint)
};

}  // namespace tamboril
