#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clip.h"

namespace tamboril {

class Stage;

using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

// Names a timer. The default one names none.
enum class TimerId : std::uint64_t {};

// Where a tween ends. What is left out stays as it is.
struct TweenTo {
    std::optional<float> x = {};
    std::optional<float> y = {};
    std::optional<float> scaleX = {};
    std::optional<float> scaleY = {};
    std::optional<float> rotation = {};
    std::optional<float> alpha = {};
    Ease ease = Ease::QuadOut;
    Milliseconds delay{0};
};

// A lifetime: a level, a screen, a board. Its timers, tweens, handlers, frame scripts and guarded
// callbacks end with it, so none of them can run on something that is gone. Declare it as the last
// member of the object whose `this` they capture.
class Scope {
public:
    explicit Scope(Stage& stage);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Ends everything started so far; the scope can be used again. May be called from its own callbacks.
    void clear();

    TimerId after(Milliseconds delay, std::function<void()> action);
    // After the running handler, before any more time passes.
    TimerId soon(std::function<void()> action) { return after(0ms, std::move(action)); }
    TimerId every(Milliseconds interval, std::function<void()> action);
    // As `after`, for a step that only takes away what is already shown (a message that fades after a
    // while): the stage is not busy while it waits, so a test driver acts and looks while it still shows.
    TimerId afterShown(Milliseconds delay, std::function<void()> action);
    void cancel(TimerId timer);

    // Replaces any tween of one of the same properties of that clip, completion included. A tween of an
    // absent clip still completes.
    void tween(const Clip& clip, Milliseconds duration, const TweenTo& to, std::function<void()> done = {});
    void cancelTweens(const Clip& clip);

    // A callback to hand to a service or a request: it does nothing once the scope was cleared.
    template <typename Function>
    auto guard(Function function) {
        return [alive = lifeline(), function = std::move(function)](auto&&... arguments) {
            if (!alive.expired()) function(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    Stage& stage() const { return stage_; }

private:
    friend class Clip;
    friend class Node;
    friend class Stage;

    std::weak_ptr<void> lifeline();
    void remember(const std::shared_ptr<Node>& node);

    Stage& stage_;
    std::uint64_t id_;
    std::shared_ptr<void> life_;
    std::vector<std::weak_ptr<Node>> boundNodes_;
};

}  // namespace tamboril
