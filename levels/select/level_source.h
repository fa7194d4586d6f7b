#pragma once

#include <functional>
#include <memory>

#include "platform/package.h"

namespace tamboril {

// Where the package of a level comes from: inside the app, stored by an earlier download, or fetched
// from the level server now. Level selection asks; the hand-over gets the package.
class LevelSource {
public:
    using Loaded = std::function<void(std::shared_ptr<Package>)>;

    virtual ~LevelSource() = default;

    // Finds level n's package and loads it, showing the player what happens on the way. `loaded` runs
    // once, on a later tick, with the package ready to hand over. A failure shows its own page or pop-up
    // and does not call back.
    virtual void open(int level, Loaded loaded) = 0;
};

}  // namespace tamboril
