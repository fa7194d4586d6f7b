#pragma once

#include "platform/geometry.h"

namespace tamboril {

// The stage stretched over a window of any size, without keeping its aspect ratio.
struct StageView {
    float windowWidth = stageWidth;
    float windowHeight = stageHeight;

    // A point of the window, in the units of its mouse events.
    Point toStage(Point inWindow) const {
        if (windowWidth <= 0 || windowHeight <= 0) return inWindow;
        return {inWindow.x * stageWidth / windowWidth, inWindow.y * stageHeight / windowHeight};
    }
    // A touch, given as shares of the window's width and height.
    static Point fromTouch(float shareX, float shareY) { return {shareX * stageWidth, shareY * stageHeight}; }
};

}  // namespace tamboril
