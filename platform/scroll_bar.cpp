/*
 * Turns presses and pointer movement into a position from 0 to 1 and places the thumb to match.
 * Pressing the thumb starts a frame handler on the bar that follows the pointer until a release or
 * leave reaches the stage's root. Dragging, arrows and reset all go through `moveTo`, which clamps
 * the position and reports only real changes.
 */
#include "platform/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/stage.h"

namespace tamboril {

namespace {

// The box of a part in the bar's coordinates.
Rect boxIn(const Clip& bar, const Clip& part) {
    // Both corners are converted and then sorted, so a bar that is mirrored on the stage still
    // gives a box with positive sides.
    Rect onStage = part.bounds();
    Point first = bar.stageToLocal({onStage.x, onStage.y});
    Point last = bar.stageToLocal({onStage.right(), onStage.bottom()});
    return {std::min(first.x, last.x), std::min(first.y, last.y), std::abs(last.x - first.x),
            std::abs(last.y - first.y)};
}

}  // namespace

ScrollBar::ScrollBar(Stage& stage, Clip bar, std::function<void(float)> moved, std::function<void()> ended,
                     float arrowStep)
    : bar_(std::move(bar)), moved_(std::move(moved)), ended_(std::move(ended)), step_(arrowStep), scope_(stage) {
    if (!bar_) return;
    thumb_ = bar_["thumb"];
    Clip track = bar_["track"];
    start_ = thumb_.position();
    if (thumb_ && track) {
        Rect trackBox = boxIn(bar_, track);
        Rect thumbBox = boxIn(bar_, thumb_);
        vertical_ = trackBox.height >= trackBox.width;
        // The gap between the far edges while the thumb rests at its start: a track ending at 200
        // and a thumb ending at 40 leave 160.
        travel_ = vertical_ ? trackBox.bottom() - thumbBox.bottom() : trackBox.right() - thumbBox.right();
        travel_ = std::max(0.0f, travel_);
    }
    thumb_.onPress(scope_, [this] { grab(); });
    // At the end of the track an arrow changes nothing, so `moved_` stays quiet, but `ended_` is
    // still called.
    bar_["mcUpLeft"].onPress(scope_, [this] {
        moveTo(position_ - step_, true);
        if (ended_) ended_();
    });
    bar_["mcDownRight"].onPress(scope_, [this] {
        moveTo(position_ + step_, true);
        if (ended_) ended_();
    });
    // Every release bubbles to the root, wherever the finger is let go.
    stage.root().on(Event::Release, scope_, "scroll bar", [this] { letGo(); });
    stage.root().on(Event::Leave, scope_, "scroll bar", [this] { letGo(); });
}

void ScrollBar::reset() {
    dragging_ = false;
    bar_.off(Event::EnterFrame, scope_, "scroll bar");
    moveTo(0, false);
}

float ScrollBar::along(Point onStage) const {
    Point local = bar_.stageToLocal(onStage);
    return vertical_ ? local.y : local.x;
}

void ScrollBar::grab() {
    // With no room to move there is no drag, which also keeps `follow` from dividing by zero.
    if (travel_ <= 0) return;
    dragging_ = true;
    Point thumb = thumb_.position();
    grabbedAt_ = along(scope_.stage().pointer()) - (vertical_ ? thumb.y : thumb.x);
    bar_.on(Event::EnterFrame, scope_, "scroll bar", [this] { follow(); });
}

void ScrollBar::follow() {
    if (!dragging_) return;
    // Keeping the grab offset stops the thumb from jumping to the pointer. Grabbed at 75 with the
    // thumb at 60, the offset is 15; with the pointer at 95, a start of 20 and a travel of 160,
    // (95 - 15 - 20) / 160 gives 0.375.
    float offset = along(scope_.stage().pointer()) - grabbedAt_ - (vertical_ ? start_.y : start_.x);
    moveTo(offset / travel_, true);
}

void ScrollBar::letGo() {
    if (!dragging_) return;
    // Takes in movement since the last frame, and must come before `dragging_` is cleared, or it
    // would do nothing.
    follow();
    dragging_ = false;
    bar_.off(Event::EnterFrame, scope_, "scroll bar");
    if (ended_) ended_();
}

void ScrollBar::moveTo(float position, bool report) {
    position = std::clamp(position, 0.0f, 1.0f);
    if (vertical_) {
        thumb_.setPosition({start_.x, start_.y + position * travel_});
    } else {
        thumb_.setPosition({start_.x + position * travel_, start_.y});
    }
    bool changed = position != position_;
    // Stored before the report, so a callback that asks for `position()` gets the new value.
    position_ = position;
    if (report && changed && moved_) moved_(position);
}

}  // namespace tamboril
