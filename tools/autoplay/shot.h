#pragma once

#include <string>

#include "platform/stage.h"

namespace tamboril::autoplay {

// Paints the stage at its own size, 1280 x 720, into a PNG file.
bool writeShot(Stage& stage, const std::string& path);

}  // namespace tamboril::autoplay
