#pragma once

#include <functional>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

// A scroll bar drawn by the artwork: a clip holding a `track`, a `thumb` that slides along it and two
// arrow buttons, `mcUpLeft` and `mcDownRight`. It runs along the track's longer side. Whenever the
// thumb moves it reports its place, 0 at the start of the track and 1 at the end, and when a movement
// is over (the thumb let go, an arrow pressed) it says so.
//
// Binding a bar again means making a new one: the old one's handlers end with it.
class ScrollBar {
public:
    ScrollBar(Stage& stage, Clip bar, std::function<void(float position)> moved, std::function<void()> ended,
              float arrowStep = 0.1f);
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    float position() const { return position_; }
    // Puts the thumb back at the start of the track, quietly.
    void reset();

private:
    void grab();
    void follow();
    void letGo();
    void moveTo(float position, bool report);
    float along(Point onStage) const;

    Clip bar_;
    Clip thumb_;
    std::function<void(float)> moved_;
    std::function<void()> ended_;
    float step_;
    bool vertical_ = true;
    Point start_;       // the thumb's place at position 0, in the bar
    float travel_ = 0;  // how far it goes along the track
    float grabbedAt_ = 0;
    bool dragging_ = false;
    float position_ = 0;
    Scope scope_;
};

}  // namespace tamboril
