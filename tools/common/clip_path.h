#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"

namespace tamboril {

// How play scripts and the preview name a clip: instance names joined by dots. A path matches a clip
// whose own name is its last and whose ancestors include the others, in that order, so `n4.obj2` finds
// `gameMc.panell.n4.mc4.mc4a.obj2`.
class ClipPath {
public:
    explicit ClipPath(std::string_view path);

    // No part may be empty.
    bool valid() const { return valid_; }
    bool matches(const Clip& clip) const;
    // The match painted on top, below `root`, among the shown ones; with `orHidden`, a hidden one when
    // none is shown. Absent when nothing matches.
    Clip topmost(const Clip& root, bool orHidden = false) const;

private:
    std::vector<std::string> parts_;
    bool valid_ = true;
};

}  // namespace tamboril
