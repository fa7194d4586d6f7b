/*
 * Timers and tweens become records in the stage's shared scheduler, each stamped with this scope's
 * id, and ending the scope is a sweep for that id. Handlers and frame scripts live on the nodes
 * instead, so the scope keeps weak references to the nodes it has touched and sweeps those too.
 * Guarded callbacks hold no id: they watch a token that expires with the scope or when it is
 * cleared.
 */
#include "platform/scope.h"

#include <algorithm>

#include "platform/node.h"

namespace tamboril {

namespace {

// Entries are shared, so clearing `attached` tells whoever still holds one that it is gone. A node
// listed twice does no harm, as the second pass finds nothing left.
void forget(std::vector<std::weak_ptr<Node>>& nodes, std::uint64_t scope) {
    for (const auto& weak : nodes) {
        auto node = weak.lock();
        if (!node) continue;
        std::erase_if(node->handlers, [&](const std::shared_ptr<HandlerEntry>& entry) {
            if (entry->scope != scope) return false;
            entry->attached = false;
            return true;
        });
        std::erase_if(node->scripts, [&](const auto& script) { return script.second.scope == scope; });
    }
    nodes.clear();
}

}  // namespace

Scope::Scope(Stage& stage) : stage_(stage), id_(stage.library_->nextScope++), life_(std::make_shared<int>(0)) {}

Scope::~Scope() {
    stage_.scheduler_->dropScope(id_);
    std::erase_if(stage_.library_->code, [&](const auto& entry) { return entry.second.scope == id_; });
    forget(boundNodes_, id_);
}

void Scope::clear() {
    stage_.scheduler_->dropScope(id_);
    std::erase_if(stage_.library_->code, [&](const auto& entry) { return entry.second.scope == id_; });
    forget(boundNodes_, id_);
    // The id stays the same, but callbacks guarded before this point watch the old token and fall
    // silent; those guarded afterwards work.
    life_ = std::make_shared<int>(0);
}

TimerId Scope::after(Milliseconds delay, std::function<void()> action) {
    Scheduler& s = *stage_.scheduler_;
    auto timer = std::make_shared<Scheduler::Timer>();
    timer->id = TimerId{s.nextTimer++};
    timer->scope = id_;
    // The scheduler counts in thousandths of a millisecond: 250 ms adds 250000. A negative delay
    // counts as zero.
    timer->due = s.now + std::max<std::int64_t>(0, delay.count()) * 1000;
    timer->order = s.order++;
    timer->action = std::move(action);
    s.timers.push_back(timer);
    return timer->id;
}

TimerId Scope::afterShown(Milliseconds delay, std::function<void()> action) {
    TimerId id = after(delay, std::move(action));
    // Relies on `after` having just put its timer at the back of the list.
    stage_.scheduler_->timers.back()->settled = true;
    return id;
}

TimerId Scope::every(Milliseconds interval, std::function<void()> action) {
    Scheduler& s = *stage_.scheduler_;
    auto timer = std::make_shared<Scheduler::Timer>();
    timer->id = TimerId{s.nextTimer++};
    timer->scope = id_;
    // At least 1 ms, so a zero interval cannot make the timer due again at the same instant.
    timer->interval = std::max<std::int64_t>(1, interval.count()) * 1000;
    timer->due = s.now + timer->interval;
    timer->order = s.order++;
    timer->action = std::move(action);
    s.timers.push_back(timer);
    return timer->id;
}

void Scope::cancel(TimerId timer) {
    for (auto& t : stage_.scheduler_->timers) {
        if (t->id == timer) {
            // Marked dead rather than erased, so the list keeps its shape if this is called while
            // it is being walked.
            t->live = false;
            t->action = nullptr;
        }
    }
}

void Scope::tween(const Clip& clip, Milliseconds duration, const TweenTo& to, std::function<void()> done) {
    Scheduler& s = *stage_.scheduler_;
    auto tween = std::make_shared<Scheduler::Tween>();
    tween->scope = id_;
    tween->node = clip.node();
    tween->start = s.now + std::max<std::int64_t>(0, to.delay.count()) * 1000;
    tween->end = tween->start + std::max<std::int64_t>(0, duration.count()) * 1000;
    tween->order = s.order++;
    tween->ease = to.ease;
    const std::optional<float>* targets[] = {&to.x, &to.y, &to.scaleX, &to.scaleY, &to.rotation, &to.alpha};
    for (int i = 0; i < Scheduler::propertyCount; ++i) {
        tween->has[i] = targets[i]->has_value();
        tween->to[i] = targets[i]->value_or(0);
    }
    tween->done = std::move(done);
    if (clip) {
        // The new tween takes its properties from any older one; an older one left with none ends unfinished.
        for (auto& old : s.tweens) {
            // Tweens of other scopes on the same node are affected too, and at once, even when the
            // new one has a delay. If the old one moves x and y and the new one only x, the old
            // one goes on with y; had it moved only x, it would end here.
            if (!old->live || old->node.lock() != clip.node()) continue;
            bool left = false;
            for (int i = 0; i < Scheduler::propertyCount; ++i) {
                if (tween->has[i]) old->has[i] = false;
                left = left || old->has[i];
            }
            if (!left) old->live = false;
        }
        remember(clip.node());
    }
    s.tweens.push_back(tween);
    if (tween->start <= s.now) s.applyTweens();
}

void Scope::cancelTweens(const Clip& clip) {
    // An absent clip's null node would otherwise match tweens whose node has since been destroyed.
    if (!clip) return;
    for (auto& tween : stage_.scheduler_->tweens) {
        if (tween->node.lock() == clip.node()) tween->live = false;
    }
}

std::weak_ptr<void> Scope::lifeline() {
    return life_;
}

void Scope::remember(const std::shared_ptr<Node>& node) {
    if (!boundNodes_.empty() && boundNodes_.back().lock() == node) return;
    // At 64, 128 and so on, expired nodes are dropped, so clips that come and go don't pile up.
    // With 40 of 64 expired, 24 remain before the new one is added.
    if (boundNodes_.size() >= 64 && boundNodes_.size() % 64 == 0) {
        std::erase_if(boundNodes_, [](const auto& weak) { return weak.expired(); });
    }
    boundNodes_.push_back(node);
}

}  // namespace tamboril
