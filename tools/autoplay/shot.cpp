#include "tools/autoplay/shot.h"

#include <iostream>

#include "platform/desktop/painter.h"

namespace tamboril::autoplay {

bool writeShot(Stage& stage, const std::string& path) {
    // One painter for the whole run, so that pictures are decoded once.
    static Offscreen offscreen;
    offscreen.paint(stage.drawList());
    if (auto errors = offscreen.takeErrors(); !errors.empty()) std::cerr << "autoplay: " << errors << "\n";
    if (auto error = offscreen.writePng(path)) {
        std::cerr << "autoplay: " << *error << "\n";
        return false;
    }
    return true;
}

}  // namespace tamboril::autoplay
