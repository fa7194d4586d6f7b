#include <gtest/gtest.h>

#include "platform/desktop/stage_view.h"

namespace tamboril {
namespace {

TEST(DesktopStageView, WindowPointsMapOntoTheStretchedStage) {
    struct Case {
        float width, height;  // of the window
        Point inWindow;
        Point onStage;
    };
    const Case cases[] = {
        {1280, 720, {640, 360}, {640, 360}},
        {640, 720, {320, 360}, {640, 360}},   // squeezed sideways: no bars, no aspect kept
        {1920, 1080, {1920, 0}, {1280, 0}},   // the far edge is the stage's edge
        {2340, 1080, {117, 540}, {64, 360}},  // a phone's long screen
        {1280, 720, {-10, 800}, {-10, 800}},  // beyond the window while dragging stays beyond the stage
    };
    for (const Case& c : cases) {
        const Point p = StageView{c.width, c.height}.toStage(c.inWindow);
        EXPECT_FLOAT_EQ(p.x, c.onStage.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(p.y, c.onStage.y) << c.width << "x" << c.height;
    }
}

TEST(DesktopStageView, TouchesAreSharesOfTheWindow) {
    EXPECT_EQ(StageView::fromTouch(0.5f, 0.25f), (Point{640, 180}));
    EXPECT_EQ(StageView::fromTouch(1, 1), (Point{1280, 720}));
}

}  // namespace
}  // namespace tamboril
