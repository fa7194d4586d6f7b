#pragma once

// A player's finger on a stage: taps, drags and the time between them, each followed by the frames a
// player's input would give the stage. The engine's tests and the built-in levels' tests play by it.
#include <cstdio>

#include "platform/stage.h"

namespace tamboril::enginetest {

class Finger {
public:
    explicit Finger(Stage& stage) : stage_(stage) {}

    // Time passing in frames of 40 ms.
    void wait(Milliseconds time) const {
        for (Milliseconds passed{0}; passed < time; passed += 40ms) stage_.advance(40ms);
    }
    // A press and release at a point of a clip, and one frame; false when something else lies there,
    // which `report` also says on stderr.
    bool tapAt(const Clip& clip, Point point, bool report = true) const {
        Clip target = stage_.targetAt(point);
        bool reached = target && clip.contains(target);
        if (!reached && report) {
            std::fprintf(stderr, "tap %s hits %s\n", clip.path().c_str(), target ? target.path().c_str() : "nothing");
        }
        stage_.press(point);
        stage_.release(point);
        stage_.advance(40ms);
        return reached;
    }
    // A point of the clip's own picture, where a press reaches it: its centre when that is, else the first
    // point of a grid over its box that is.
    Point onPicture(const Clip& clip) const {
        Rect box = clip.bounds();
        if (Clip hit = stage_.targetAt(box.center()); hit && clip.contains(hit)) return box.center();
        for (int gy = 1; gy < 10; ++gy) {
            for (int gx = 1; gx < 10; ++gx) {
                Point p{box.x + box.width * static_cast<float>(gx) / 10,
                        box.y + box.height * static_cast<float>(gy) / 10};
                Clip hit = stage_.targetAt(p);
                if (hit && clip.contains(hit)) return p;
            }
        }
        return box.center();
    }
    // A press at one point, a move in ten steps of a frame each to another and a release there.
    void movePointer(Point start, Point end) const {
        stage_.press(start);
        for (int step = 1; step <= 10; ++step) {
            float t = static_cast<float>(step) / 10;
            stage_.movePointer({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            stage_.advance(40ms);
        }
        stage_.release(end);
    }
    // A drag, and the frame in which its drop lands.
    void drag(Point start, Point end) const {
        movePointer(start, end);
        stage_.advance(40ms);
    }

private:
    Stage& stage_;
};

}  // namespace tamboril::enginetest
