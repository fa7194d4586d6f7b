/*
 * Runs a tree of display nodes: its clock, its pointer input, the building of clips from packages,
 * and the flat list that gets drawn. advance moves the clock through timers, tween ends and frames
 * in time order; a frame runs scripts, steps playheads, sends EnterFrame and poses tweens. Input
 * methods find a target by hit test and dispatch events to it, and the outermost one then runs
 * whatever is due. Callbacks may change the tree, the timers or the handlers at any of these
 * points, so the loops work on copies and held pointers and check again before they act.
 */
#include "platform/stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/language.h"
#include "platform/node.h"

namespace tamboril {

namespace {

// The scheduler counts in microseconds, so 400 ms becomes 400000. The product must fit in 64 bits,
// which rules out Milliseconds::max(), the answer idleFor gives when nothing is to come.
constexpr std::int64_t microseconds(Milliseconds time) {
    return time.count() * 1000;
}

// A one-off timer due within this long counts as something under way.
constexpr std::int64_t shortDelay = 60'000'000;

// Multiplies channel by channel, with 255 as one, and rounds down: 0x80 by 0x80 is 128 * 128 / 255
// = 64, or 0x40. White leaves the other colour as it is.
Color multiply(Color a, Color b) {
    if (a == 0xffffff) return b;
    if (b == 0xffffff) return a;
    Color result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        Color channel = ((a >> shift) & 0xff) * ((b >> shift) & 0xff) / 255;
        result |= channel << shift;
    }
    return result;
}

bool pictureTakes(const PictureData& picture, Point local) {
    if (!picture.area.contains(local)) return false;
    // A picture without a mask takes presses on its whole area.
    if (picture.maskColumns <= 0 || picture.maskRows <= 0 || picture.mask.empty()) return true;
    int column = static_cast<int>((local.x - picture.area.x) / picture.area.width * picture.maskColumns);
    int row = static_cast<int>((local.y - picture.area.y) / picture.area.height * picture.maskRows);
    // Rounding, or a point right on the far edge, can give a column or row one past the last.
    column = std::clamp(column, 0, picture.maskColumns - 1);
    row = std::clamp(row, 0, picture.maskRows - 1);
    // Bits run row by row, lowest bit of each byte first. With 10 columns, row 1 and column 3 is
    // bit 13: byte 1, bit 5. Bits beyond the end of a short mask count as not taking the press.
    std::size_t bit = static_cast<std::size_t>(row) * picture.maskColumns + column;
    if (bit / 8 >= picture.mask.size()) return false;
    return (picture.mask[bit / 8] >> (bit % 8)) & 1;
}

// The pointer leads into the artwork of the node's assets, so it is good only while those are
// held. Null means no content, no assets or an index out of range.
const PictureData* pictureOf(const Node& node) {
    if (!node.content || !node.assets) return nullptr;
    const auto& pictures = node.assets->artwork().pictures;
    int index = node.content->picture;
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) return nullptr;
    return &pictures[index];
}

// A hit without a target means that something was struck but no clip has claimed it yet; an
// enclosing clip may still do so.
struct Hit {
    bool hit = false;
    Node* target = nullptr;
};

// The innermost clip that takes a press at `at`, topmost first. A dragged clip is free of its
// ancestors' masks.
Hit hitTest(Node& node, Point at, const Matrix& outer, bool clipped, const Node* dragged) {
    if (!node.visible || node.ghost) return {};
    // With both switches off, the clip and all it holds let the press through to what lies below.
    if (node.kind == Node::Kind::Clip && !node.mouseEnabled && !node.mouseChildren) return {};
    if (node.kind == Node::Kind::Text) return {};
    Matrix m = outer * node.matrix();
    // The ancestors' clipping is lifted before the node's own mask is tested, so a dragged clip
    // still obeys its own. A clipped node is searched all the same, since the dragged clip may be
    // inside it.
    if (&node == dragged) clipped = false;
    if (node.mask && !clipped && !node.mask->contains(m.inverted().apply(at))) clipped = true;
    switch (node.kind) {
        case Node::Kind::Picture: {
            if (clipped) return {};
            const PictureData* picture = pictureOf(node);
            return {picture && pictureTakes(*picture, m.inverted().apply(at)), nullptr};
        }
        case Node::Kind::Fill:
        case Node::Kind::HitArea:
            if (clipped || !node.content) return {};
            return {node.content->box.contains(m.inverted().apply(at)), nullptr};
        case Node::Kind::Text:
            return {};
        case Node::Kind::Group:
            // Backwards, because Painter draws children forwards and the last one lies on top.
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
                Hit hit = hitTest(**child, at, m, clipped, dragged);
                if (hit.hit) return hit;
            }
            return {};
        case Node::Kind::Clip:
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
                Hit hit = hitTest(**child, at, m, clipped, dragged);
                if (!hit.hit) continue;
                // With mouseChildren off the clip takes the press for whatever was struck inside
                // it. Otherwise a target found deeper wins, and a bare hit falls to this clip if
                // it is enabled. If not, the null target goes up to the next clip, yet still keeps
                // siblings underneath from being tried.
                if (!node.mouseChildren) return {true, &node};
                if (hit.target) return hit;
                return {true, node.mouseEnabled ? &node : nullptr};
            }
            return {};
    }
    return {};
}

// Puts the arguments in place of {0}, {1} ... in one pass, so that an argument is never read as a mark.
std::string formatted(const std::string& text, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '{') {
            std::size_t end = at + 1;
            while (end < text.size() && end - at <= 3 && text[end] >= '0' && text[end] <= '9') ++end;
            // The scan reads at most three digits, which bounds the number for stoi. A mark such
            // as "{1234}", or "{2}" with only two arguments, stays in the text as it stands.
            if (end > at + 1 && end < text.size() && text[end] == '}') {
                auto index = static_cast<std::size_t>(std::stoi(text.substr(at + 1, end - at - 1)));
                if (index < arguments.size()) {
                    result += arguments[index];
                    at = end + 1;
                    continue;
                }
            }
        }
        result += text[at++];
    }
    return result;
}

// Visits a node before its children. The loop runs over the live child lists, so the visitor must
// not change the tree; callers collect nodes first and act on them afterwards.
template <typename Visit>
void eachNode(const std::shared_ptr<Node>& node, Visit& visit) {
    visit(node);
    for (const auto& child : node->children) eachNode(child, visit);
}

}  // namespace

// --- Scheduler ---

void Scheduler::applyTweens() {
    // Only poses the nodes for the present time; ending a tween is left to finish. Where two
    // tweens move the same property, the later one in the list has the last word.
    for (const auto& tween : tweens) {
        if (!tween->live || now < tween->start) continue;
        auto node = tween->node.lock();
        // A tween whose node is gone stays live, so finish still calls its done at the end.
        if (!node) continue;
        Pose& pose = node->pose;
        float* fields[propertyCount] = {&pose.x, &pose.y, &pose.scaleX, &pose.scaleY, &pose.rotation, &pose.alpha};
        // Start values are taken when the tween is first applied, not when it was made, so a
        // delayed tween sets out from wherever the node is by then.
        if (!tween->started) {
            for (int i = 0; i < propertyCount; ++i) tween->from[i] = *fields[i];
            tween->started = true;
        }
        // A tween with no length counts as complete, which avoids dividing by zero. One that runs
        // from 0 to 400000 stands at 0.25 at 100000, before easing.
        float time = tween->end > tween->start
                         ? static_cast<float>(now - tween->start) / static_cast<float>(tween->end - tween->start)
                         : 1;
        float progress = eased(tween->ease, time);
        for (int i = 0; i < propertyCount; ++i) {
            if (tween->has[i]) *fields[i] = tween->from[i] + (tween->to[i] - tween->from[i]) * progress;
        }
        node->scripted = true;
    }
}

void Scheduler::dropScope(std::uint64_t scope) {
    // The callbacks go at once, not at the next prune: they may be the code of a package that is about
    // to be unloaded. One that is running is a copy, so it runs on to its end.
    for (auto& timer : timers) {
        if (timer->scope == scope) {
            timer->live = false;
            timer->action = nullptr;
        }
    }
    for (auto& tween : tweens) {
        if (tween->scope == scope) {
            tween->live = false;
            tween->done = nullptr;
        }
    }
}

// Erases what was only marked dead. The time loops call it after each callback, when none of them
// is iterating over the lists.
void Scheduler::prune() {
    std::erase_if(timers, [](const auto& t) { return !t->live; });
    std::erase_if(tweens, [](const auto& t) { return !t->live; });
}

void Scheduler::fire(Timer& timer) {
    if (timer.interval > 0) {
        // Counts from the due time and not from now, so late calls do not add up: due at 100000
        // with an interval of 50000, it is next due at 150000 however late it ran. Both branches
        // update the timer before the action runs, so the action can drop it for good.
        timer.due += timer.interval;
    } else {
        timer.live = false;
    }
    // A copy: the action may drop its own scope, which empties the timer's.
    auto action = timer.action;
    action();
}

// Sets the exact end values, so a tween too short to meet a frame still arrives. It is marked dead
// before done runs, which keeps a nested runDue from finishing it twice, and done runs even if the
// node is gone.
void Scheduler::finish(Tween& tween) {
    tween.live = false;
    if (auto node = tween.node.lock()) {
        Pose& pose = node->pose;
        float* fields[propertyCount] = {&pose.x, &pose.y, &pose.scaleX, &pose.scaleY, &pose.rotation, &pose.alpha};
        for (int i = 0; i < propertyCount; ++i) {
            if (tween.has[i]) *fields[i] = tween.to[i];
        }
        node->scripted = true;
    }
    if (auto done = tween.done) done();
}

// --- Stage ---

Stage::Stage()
    : library_(std::make_unique<Library>()),
      scheduler_(std::make_unique<Scheduler>()),
      pointer_(std::make_unique<Pointer>()),
      root_(std::make_shared<Node>(*this, NodeData::Kind::Clip)) {}

Stage::~Stage() {
    // Clips that code still holds outlive the tree; nothing they hold refers back to it.
    root_.node()->children.clear();
}

// The order of adding is the search order for classes, sounds and texts, so the earliest package
// wins. Null and a package already present change nothing.
void Stage::addAssets(std::shared_ptr<const Assets> assets) {
    if (!assets) return;
    auto& packages = library_->packages;
    if (std::find(packages.begin(), packages.end(), assets) == packages.end()) packages.push_back(std::move(assets));
}

// Ends lookups in the package only. Nodes built from it hold their own shared pointer and can
// still be drawn.
void Stage::removeAssets(const Assets& assets) {
    std::erase_if(library_->packages, [&](const auto& p) { return p.get() == &assets; });
}

std::shared_ptr<const Assets> Stage::findSound(std::string_view name) const {
    std::string entry = Assets::soundEntry(name);
    for (const auto& package : library_->packages) {
        if (package->has(entry)) return package;
    }
    return nullptr;
}

bool Stage::hasClass(std::string_view className) const {
    for (const auto& package : library_->packages) {
        if (package->artwork().classes.contains(className)) return true;
    }
    return false;
}

Clip Stage::create(std::string_view className) {
    for (const auto& package : library_->packages) {
        if (package->artwork().classes.contains(className)) return create(package, className);
    }
    reportMissing("class " + std::string(className));
    return {};
}

Clip Stage::create(const std::shared_ptr<const Assets>& assets, std::string_view className) {
    if (!assets) return {};
    const auto& classes = assets->artwork().classes;
    auto found = classes.find(className);
    if (found == classes.end()) {
        reportMissing("class " + std::string(className) + " in " + assets->name());
        return {};
    }
    auto node = make(assets, found->second);
    if (!node) return {};
    // The name asked for replaces the one in the artwork before populate runs, since populate
    // finds the class code by it.
    node->className = std::string(className);
    populate(node);
    return Clip(node);
}

Clip Stage::createEmpty(std::string name) {
    auto node = std::make_shared<Node>(*this, NodeData::Kind::Clip);
    node->name = std::move(name);
    return Clip(node);
}

// A second definition of a name replaces the first. Only clips populated from then on get the new
// code; existing ones are not set up again.
void Stage::defineClass(Scope& scope, std::string className, std::function<void(const Clip&)> setUp) {
    library_->code[std::move(className)] = {scope.id_, std::move(setUp)};
}

void Stage::setLanguage(std::string_view languageId) {
    auto index = languageIndex(languageId);
    if (!index) return;
    library_->language = std::string(languageId);
    library_->languageIndex = *index;
    ++library_->languageStamp;
    // A copy, because populate appends to this list, and a clip built while a playhead moves would
    // otherwise upset the loop.
    auto localized = library_->localized;
    for (const auto& weak : localized) {
        if (auto node = weak.lock()) localize(*node);
    }
    std::erase_if(library_->localized, [](const auto& weak) { return weak.expired(); });
}

std::string_view Stage::language() const {
    return library_->language;
}

std::string Stage::translate(std::string_view key, const std::vector<std::string>& arguments) {
    // Language is the outer loop: a text in the chosen language from the last package goes before
    // an English one from the first.
    for (std::string_view id : {std::string_view(library_->language), std::string_view("english")}) {
        for (const auto& package : library_->packages) {
            if (auto text = package->text(id, key)) return formatted(*text, arguments);
        }
    }
    reportMissing("text " + std::string(key));
    return {};
}

// Each failed lookup adds an entry, repeats included, until takeMissing empties the list.
void Stage::reportMissing(const std::string& what) {
    missing_.push_back(what);
}

std::vector<std::string> Stage::takeMissing() {
    return std::exchange(missing_, {});
}

Milliseconds Stage::now() const {
    return Milliseconds(scheduler_->now / 1000);
}

void Stage::advance(Milliseconds elapsed) {
    Scheduler& s = *scheduler_;
    // A negative step counts as zero, so the clock does not run backwards.
    std::int64_t target = s.now + std::max<std::int64_t>(0, microseconds(elapsed));
    runDue();
    for (;;) {
        std::shared_ptr<Scheduler::Timer> timer;
        // The earliest due time wins, and equal times go to the lower order. The tween search
        // below works alike with end times.
        for (const auto& t : s.timers) {
            if (t->live && (!timer || t->due < timer->due || (t->due == timer->due && t->order < timer->order))) {
                timer = t;
            }
        }
        std::shared_ptr<Scheduler::Tween> tween;
        for (const auto& t : s.tweens) {
            if (t->live && (!tween || t->end < tween->end || (t->end == tween->end && t->order < tween->order))) {
                tween = t;
            }
        }
        // Frame times are fractional. At 30 a second the first two fall at 33333.3 and 66666.7 and
        // run at 33334 and 66667; rounding up keeps a frame from running early.
        auto frameDue = static_cast<std::int64_t>(std::ceil(s.nextFrame));
        std::int64_t next = frameDue;
        if (timer) next = std::min(next, timer->due);
        if (tween) next = std::min(next, tween->end);
        // Something due exactly at the target still runs. One event is handled per pass, and the
        // choice is made afresh, because a callback may add or drop timers and tweens.
        if (next > target) break;
        s.now = std::max(s.now, next);
        // At the same instant a timer and a tween end go by order, and both go before a frame.
        bool timerFirst = timer && timer->due == next && (!tween || tween->end > next || timer->order < tween->order);
        if (timerFirst) {
            Scheduler::fire(*timer);
        } else if (tween && tween->end == next) {
            Scheduler::finish(*tween);
        } else {
            // Moved on before the frame runs, so a script that calls setFrameRate counts from the
            // present frame. Keeping the fraction stops rounding errors from adding up.
            s.nextFrame += 1e6 / s.frameRate;
            runFrame();
        }
        s.prune();
    }
    s.now = target;
}

// Runs what is already due without moving the clock, by order alone and not by due time. It
// repeats until nothing is left, so a timer without delay that is set by one of these callbacks
// runs in the same call.
void Stage::runDue() {
    Scheduler& s = *scheduler_;
    for (;;) {
        std::shared_ptr<Scheduler::Timer> timer;
        for (const auto& t : s.timers) {
            if (t->live && t->due <= s.now && (!timer || t->order < timer->order)) timer = t;
        }
        std::shared_ptr<Scheduler::Tween> tween;
        for (const auto& t : s.tweens) {
            if (t->live && t->end <= s.now && (!tween || t->order < tween->order)) tween = t;
        }
        if (!timer && !tween) break;
        if (timer && (!tween || timer->order < tween->order)) {
            Scheduler::fire(*timer);
        } else {
            Scheduler::finish(*tween);
        }
        s.prune();
    }
}

void Stage::runFrame() {
    // Scripts bound to the frame that was shown, before any playhead moves.
    auto waiting = std::exchange(library_->tickScripts, {});
    // The list was taken out whole, so scripts queued by these wait for the next frame. A clip
    // that has moved to another frame meanwhile skips its script.
    for (const auto& weak : waiting) {
        auto node = weak.lock();
        if (!node || !node->tickPending) continue;
        node->tickPending = false;
        if (!node->discarded && node->frame == node->tickFrame) node->runScript();
    }

    // Both lists are fixed before any playhead moves. A clip that a step brings in therefore gets
    // its first EnterFrame on the next frame, while one that has left the stage is held here but
    // skipped.
    std::vector<std::shared_ptr<Node>> players;
    std::vector<std::shared_ptr<Node>> listeners;
    auto collect = [&](const std::shared_ptr<Node>& node) {
        if (node->kind == Node::Kind::Clip && node->playing && node->frameCount() > 1) players.push_back(node);
        for (const auto& handler : node->handlers) {
            if (handler->event == Event::EnterFrame) {
                listeners.push_back(node);
                break;
            }
        }
    };
    eachNode(root_.node(), collect);
    for (const auto& node : players) {
        if (node->playing && node->onStage()) node->step();
    }
    for (const auto& node : listeners) {
        if (node->onStage()) dispatch(Event::EnterFrame, node, pointer_->at, false);
    }
    // Tweens come last, so on the properties they move they override what scripts and handlers set
    // in this frame.
    scheduler_->applyTweens();
}

// Tells how long the caller can wait before advance has something to do. Timers and tween ends
// count by their time, and the next frame only if something depends on frames: a live tween, a
// waiting script, an EnterFrame handler or a playing clip that matters.
Milliseconds Stage::idleFor() const {
    const Scheduler& s = *scheduler_;
    double next = std::numeric_limits<double>::infinity();
    bool framesMatter = !library_->tickScripts.empty();
    for (const auto& tween : s.tweens) {
        if (!tween->live) continue;
        framesMatter = true;
        next = std::min(next, static_cast<double>(tween->end));
    }
    for (const auto& timer : s.timers) {
        if (timer->live) next = std::min(next, static_cast<double>(timer->due));
    }
    if (!framesMatter) {
        // A hidden clip that plays without frame scripts changes nothing that shows: its frames are caught
        // up when the stage next moves on, so it need not wake the loop every frame (a panel's spinner,
        // stopped only when the panel opens, would keep a still room painting).
        auto look = [&](auto&& self, const std::shared_ptr<Node>& node, bool shown) -> void {
            if (framesMatter) return;
            shown = shown && node->visible;
            if (node->kind == Node::Kind::Clip && node->playing && node->frameCount() > 1 &&
                (shown || !node->scripts.empty())) {
                framesMatter = true;
            }
            for (const auto& handler : node->handlers) {
                if (handler->event == Event::EnterFrame) framesMatter = true;
            }
            for (const auto& child : node->children) self(self, child, shown);
        };
        look(look, root_.node(), true);
    }
    if (framesMatter) next = std::min(next, s.nextFrame);
    if (std::isinf(next)) return Milliseconds::max();
    // Rounded up, so the event is due once the wait is over: 33333.3 microseconds make 34 ms,
    // where 33 would wake too soon and find nothing to run.
    auto wait = static_cast<std::int64_t>(std::ceil((next - static_cast<double>(s.now)) / 1000));
    return Milliseconds(std::max<std::int64_t>(0, wait));
}

// Tells whether something is under way that will come to an end by itself. Repeating timers,
// settled ones and those due in more than a minute do not count.
bool Stage::busy() const {
    const Scheduler& s = *scheduler_;
    for (const auto& tween : s.tweens) {
        if (tween->live) return true;
    }
    for (const auto& timer : s.timers) {
        if (timer->live && timer->interval == 0 && !timer->settled && timer->due - s.now <= shortDelay) return true;
    }
    for (const auto& weak : library_->tickScripts) {
        if (auto node = weak.lock(); node && node->tickPending) return true;
    }
    // A shown clip playing towards a stop; one that loops for ever is scenery.
    bool playingToStop = false;
    auto look = [&](auto&& self, const std::shared_ptr<Node>& node) -> void {
        if (playingToStop || !node->visible) return;
        if (node->kind == Node::Kind::Clip && node->playing) {
            const Timeline& line = node->timeline();
            int frames = node->frameCount();
            int frame = node->frame;
            // Walks the playhead ahead without running anything, following jumps and wrapping from
            // the last frame to 1. From frame 3, a stop on 7 is met after four steps; with a jump
            // from 5 to 2 it is not, and the clip counts as scenery. The limit on steps ends the
            // walk in such a loop.
            for (int steps = 0; frames > 1 && steps <= frames + static_cast<int>(line.jumps.size()); ++steps) {
                int next = frame + 1;
                for (const auto& jump : line.jumps) {
                    if (jump.from == frame) next = jump.to;
                }
                if (next > frames || next < 1) next = 1;
                frame = next;
                if (std::find(line.stops.begin(), line.stops.end(), frame) != line.stops.end()) {
                    playingToStop = true;
                    return;
                }
            }
        }
        for (const auto& child : node->children) self(self, child);
    };
    look(look, root_.node());
    return playingToStop;
}

void Stage::setFrameRate(double framesPerSecond) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(framesPerSecond > 0)) return;
    Scheduler& s = *scheduler_;
    // Recovers when the last frame was due and counts the new period from there. Going from 30 to
    // 60 with the last frame at 100000, the next falls at 116667, or at 120001 if the clock
    // already stands at 120000.
    double last = s.nextFrame - 1e6 / s.frameRate;
    s.frameRate = framesPerSecond;
    s.nextFrame = std::max(last + 1e6 / framesPerSecond, static_cast<double>(s.now) + 1);
}

// --- Pointer ---

void Stage::beginInput() {
    ++pointer_->inputDepth;
}

void Stage::endInput() {
    // press and release call movePointer, which opens a nested input. Only the outermost end runs
    // due timers, so one set by an Over handler waits until Press has been handled too.
    if (--pointer_->inputDepth == 0) runDue();
}

namespace {

std::shared_ptr<Node> targetNode(const Stage& stage, const Node* dragged, Point at) {
    const auto& root = stage.root().node();
    Hit hit = hitTest(*root, at, Matrix{}, false, dragged);
    // Empty stage answers with the root, so callers have a node to dispatch to in every case.
    if (!hit.target) return root;
    return hit.target->shared_from_this();
}

}  // namespace

Clip Stage::targetAt(Point at) const {
    return Clip(targetNode(*this, pointer_->dragged.lock().get(), at));
}

Point Stage::pointer() const {
    return pointer_->at;
}

void Stage::press(Point at) {
    beginInput();
    movePointer(at);
    Pointer& p = *pointer_;
    p.held = true;
    // Looked up again after movePointer, whose Out and Over handlers may have changed what lies
    // under the pointer.
    auto target = targetNode(*this, p.dragged.lock().get(), at);
    p.pressed = target;
    if (target->button) p.sunk = target;
    dispatch(Event::Press, target, at, true);
    endInput();
}

void Stage::movePointer(Point at) {
    beginInput();
    Pointer& p = *pointer_;
    p.at = at;
    // The dragged clip moves first, so that the search below finds it at its new place.
    if (auto dragged = p.dragged.lock()) Clip(dragged).moveToStagePoint(at + p.dragOffset);
    auto target = targetNode(*this, p.dragged.lock().get(), at);
    auto old = p.over.lock();
    if (target != old) {
        // Stored before the handlers run, so a nested movePointer compares with the new target and
        // does not send the same pair again.
        p.over = target;
        if (old) dispatch(Event::Out, old, at, true);
        dispatch(Event::Over, target, at, true);
    }
    endInput();
}

void Stage::release(Point at) {
    beginInput();
    movePointer(at);
    Pointer& p = *pointer_;
    p.held = false;
    p.sunk.reset();
    auto target = targetNode(*this, p.dragged.lock().get(), at);
    auto pressed = p.pressed.lock();
    // Forgotten before the handlers run, so that one press makes at most one click. Click follows
    // Release, and only if press and release met the same node.
    p.pressed.reset();
    dispatch(Event::Release, target, at, true);
    if (pressed == target) dispatch(Event::Click, target, at, true);
    endInput();
}

// Ends a press without Release or Click. Leave does not depend on a target: it goes to every node
// on the stage that listens for it.
void Stage::pointerLeft() {
    beginInput();
    Pointer& p = *pointer_;
    p.held = false;
    p.sunk.reset();
    p.pressed.reset();
    if (auto old = p.over.lock()) {
        p.over.reset();
        dispatch(Event::Out, old, p.at, true);
    }
    std::vector<std::shared_ptr<Node>> listeners;
    auto collect = [&](const std::shared_ptr<Node>& node) {
        for (const auto& handler : node->handlers) {
            if (handler->event == Event::Leave) {
                listeners.push_back(node);
                break;
            }
        }
    };
    eachNode(root_.node(), collect);
    for (const auto& node : listeners) {
        if (node->onStage()) dispatch(Event::Leave, node, p.at, false);
    }
    endInput();
}

void Stage::dispatch(Event event, const std::shared_ptr<Node>& target, Point at, bool bubble) {
    // The path is fixed before the first handler runs, and holds every clip on it until the last returns.
    std::vector<std::shared_ptr<Node>> path;
    for (Node* node = target.get(); node; node = node->parent) {
        // Groups, pictures and fills are climbed through but get no events themselves.
        if (node->kind == Node::Kind::Clip || node->kind == Node::Kind::Text) path.push_back(node->shared_from_this());
        if (!bubble) break;
    }
    ClipEvent e{event, Clip(target), Clip(), at};
    for (const auto& node : path) {
        // Handlers added during the event wait for the next one, since the list is a copy. One
        // detached by an earlier handler is skipped, because attached is read just before the
        // call.
        auto handlers = node->handlers;
        e.currentTarget = Clip(node);
        for (const auto& handler : handlers) {
            if (handler->attached && handler->event == event) {
                // Held in a copy, so that a handler can remove itself while it runs.
                auto function = handler->function;
                function(e);
            }
        }
    }
}

// --- Building ---

std::shared_ptr<Node> Stage::make(const std::shared_ptr<const Assets>& assets, int index) {
    // Builds a single node without its children, which populate adds. The placement says how the
    // node sits in its parent, the content what it shows; they differ only for a placed instance
    // of a class. Both pointers lead into the artwork, which the node keeps alive through assets.
    const auto& nodes = assets->artwork().nodes;
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) return nullptr;
    const NodeData& placement = nodes[index];
    const NodeData* content = &placement;
    if (placement.kind == NodeData::Kind::Clip && !placement.className.empty() && placement.children.empty()) {
        // A placed instance whose content stands in the class.
        const auto& classes = assets->artwork().classes;
        auto found = classes.find(placement.className);
        // An entry that is the class's own definition is its own content, and a class index out of
        // range is ignored.
        if (found != classes.end() && found->second != index && found->second >= 0 &&
            static_cast<std::size_t>(found->second) < nodes.size()) {
            content = &nodes[found->second];
        }
    }
    auto node = std::make_shared<Node>(*this, placement.kind);
    node->assets = assets;
    node->placement = &placement;
    node->content = content;
    node->name = placement.name;
    node->className = placement.className;
    node->pose = placement.pose;
    node->pivot = placement.pivot;
    node->mask = placement.mask ? placement.mask : content->mask;
    // Painter multiplies a fill's own colour in when it draws, so taking it as tint here would
    // count it twice.
    if (placement.kind != NodeData::Kind::Fill) {
        node->tint = content != &placement ? multiply(placement.color, content->color) : placement.color;
    }
    node->additive = placement.additive || content->additive;
    node->visible = !(placement.hidden || content->hidden);
    node->ghost = placement.ghost || content->ghost;
    node->button = placement.button || content->button;
    // A button or solid clip takes presses as a whole: hitTest then answers with the clip and not
    // with a part of it.
    node->mouseChildren = !(placement.solid || content->solid || node->button);
    if (node->kind == NodeData::Kind::Clip) {
        const Timeline& line = content->timeline;
        // A stop on frame 1 keeps the clip still even if its timeline says that it starts playing.
        node->playing = line.startsPlaying && std::find(line.stops.begin(), line.stops.end(), 1) == line.stops.end();
        node->localized = std::any_of(line.labels.begin(), line.labels.end(),
                                      [](const Timeline::Label& l) { return languageIndex(l.name).has_value(); });
    }
    return node;
}

void Stage::populate(const std::shared_ptr<Node>& node) {
    if (node->kind != NodeData::Kind::Clip) return;
    // The order matters: children of the frame first, then the language frame, then the class
    // code, which so finds the clip in its final shape.
    node->sync(node->frame);
    if (node->localized) {
        auto& localized = library_->localized;
        // Clears out dead entries each time the size reaches a multiple of 256, which limits the
        // growth without a sweep for every clip.
        if (localized.size() >= 256 && localized.size() % 256 == 0) {
            std::erase_if(localized, [](const auto& weak) { return weak.expired(); });
        }
        localized.push_back(node);
        localize(*node);
    }
    if (node->className.empty()) return;
    auto found = library_->code.find(node->className);
    if (found == library_->code.end()) return;
    auto setUp = found->second.setUp;
    node->inSetUp = true;
    setUp(Clip(node));
    node->inSetUp = false;
    // The frame script runs after the class code, so it can use what that set up. The mark is
    // cleared first, so the script is not started twice.
    if (node->setUpScript) {
        node->setUpScript = false;
        node->runScript();
    }
}

void Stage::localize(Node& node) {
    const auto& labels = node.timeline().labels;
    bool has = std::any_of(labels.begin(), labels.end(),
                           [&](const Timeline::Label& l) { return l.name == library_->language; });
    // A clip with labels for other languages only stays on the frame it is on.
    if (has) node.gotoFrame(Frame(library_->language), false);
}

std::string Stage::resolve(const Node& node) {
    if (node.kind != NodeData::Kind::Text) return {};
    // Text set on the node itself wins, then a key, and without a key the artwork's fixed text.
    if (node.ownText) return *node.ownText;
    const std::string& key = node.keySet ? node.key : (node.content ? node.content->text.key : node.key);
    if (key.empty()) return node.content ? node.content->text.value : std::string();
    // The node's own package is asked in both languages before the others, so its English text
    // goes before another package's text in the chosen language.
    if (node.assets) {
        for (std::string_view id : {std::string_view(library_->language), std::string_view("english")}) {
            if (auto text = node.assets->text(id, key)) return formatted(*text, node.arguments);
        }
    }
    return translate(key, node.arguments);
}

// --- Picture ---

namespace {

// Flattens the tree into draw items from back to front, a node before its children. Matrix, alpha,
// tint, blending and mask are passed down already combined, so an item needs nothing from its
// parents. The node pointers serve only for comparison.
struct Painter {
    DrawList& out;
    const Node* dragged;
    const Node* sunk;
    int language;

    void paint(Node& node, const Matrix& outer, float alpha, Color tint, bool additive, std::optional<Rect> mask) {
        if (!node.visible) return;
        alpha *= node.pose.alpha;
        if (alpha <= 0) return;
        Matrix m = outer * node.matrix();
        if (&node == sunk) {
            // A held button sinks a little into the screen.
            Point c = node.localBounds().center();
            // Shrinks about the centre: with c.x at 100, 94 + 6 is 100 again, and the 2 shifts the
            // button along y. hitTest uses the unsunk matrix, so the area that takes presses stays
            // put.
            m = m * Matrix{0.94f, 0, 0, 0.94f, c.x * 0.06f, c.y * 0.06f + 2};
        }
        tint = multiply(tint, node.tint);
        additive = additive || node.additive;
        // As in hitTest, a dragged clip is free of its ancestors' masks but keeps its own, which
        // is applied next.
        if (&node == dragged) mask.reset();
        if (node.mask) {
            Rect onStage = m.apply(*node.mask);
            mask = mask ? mask->intersected(onStage) : onStage;
        }
        // The glow goes in ahead of what it surrounds, and its span is filled in once the children
        // are painted. An index is kept because the list grows in between.
        std::size_t glowAt = out.size();
        if (node.glow) {
            DrawItem glow;
            glow.kind = DrawItem::Kind::Glow;
            glow.toStage = m;
            glow.box = node.localBounds();
            glow.mask = mask;
            glow.alpha = alpha * node.glow->alpha;
            glow.color = node.glow->color;
            glow.glowBlur = node.glow->blur;
            out.push_back(std::move(glow));
        }
        switch (node.kind) {
            case Node::Kind::Picture:
                if (const PictureData* picture = pictureOf(node)) {
                    DrawItem& item = out.emplace_back();
                    item.kind = DrawItem::Kind::Picture;
                    item.toStage = m;
                    item.box = picture->area;
                    item.mask = mask;
                    item.alpha = alpha;
                    item.color = tint;
                    item.additive = additive;
                    item.assets = node.assets;
                    item.picture = picture;
                }
                break;
            case Node::Kind::Fill:
                if (node.content) {
                    DrawItem& item = out.emplace_back();
                    item.kind = DrawItem::Kind::Fill;
                    item.toStage = m;
                    item.box = node.content->box;
                    item.mask = mask;
                    item.alpha = alpha;
                    item.color = multiply(node.content->color, tint);
                    item.additive = additive;
                }
                break;
            case Node::Kind::Text:
                if (node.content) {
                    const std::string& text = node.text();
                    // No item is added, so a glow around nothing but empty text is taken out again
                    // below.
                    if (text.empty()) break;
                    DrawItem& item = out.emplace_back();
                    item.kind = DrawItem::Kind::Text;
                    item.toStage = m;
                    item.box = node.content->box;
                    item.mask = mask;
                    item.alpha = alpha;
                    item.color = tint;
                    item.additive = additive;
                    item.assets = node.assets;
                    // A pointer into the artwork, kept valid by the assets that the item holds.
                    item.style = &node.content->text;
                    item.text = text;
                    item.language = language;
                }
                break;
            default:
                break;
        }
        for (const auto& child : node.children) paint(*child, m, alpha, tint, additive, mask);
        if (node.glow) {
            // Counts the items that came after the glow: at index 5 with a final size of 9, the
            // span is 3. With none, the glow is itself the last item, so erasing it shifts nothing
            // that an outer glow has noted.
            int span = static_cast<int>(out.size() - glowAt - 1);
            if (span <= 0) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(glowAt));
            } else {
                out[glowAt].glowSpan = span;
            }
        }
    }
};

}  // namespace

const DrawList& Stage::drawList() {
    // Poses the tweens for the present time, so pictures drawn between two frames still show
    // smooth movement. The list returned is reused, and the next call clears it.
    scheduler_->applyTweens();
    picture_.clear();
    Painter painter{picture_, pointer_->dragged.lock().get(), pointer_->sunk.lock().get(), library_->languageIndex};
    painter.paint(*root_.node(), Matrix{}, 1, 0xffffff, false, std::nullopt);
    return picture_;
}

}  // namespace tamboril
