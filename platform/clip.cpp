/*
 * Works on a tree of shared nodes through light handles: a Clip points to one node, and a call on
 * an empty Clip changes nothing and answers with a neutral value. Lookups by dotted path lead to
 * further handles, and pose changes all pass through setPose. Handlers and frame scripts are
 * stored in the node under a scope's id, and the scope is told of the node so that it can find
 * them again. Dragging and pending frame scripts use state shared through the stage. The picture
 * search at the end reads artwork data only and leaves the live tree alone.
 */
#include "platform/clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/node.h"
#include "platform/stage.h"

namespace tamboril {

namespace {

// Some getters return references, which must outlive the call, so an empty Clip answers with
// these.
const std::string noText;
const std::vector<Timeline::Label> noLabels;

// The node must already be owned by a shared_ptr, as shared_from_this requires; null becomes an
// empty Clip.
Clip handle(Node* node) {
    return node ? Clip(node->shared_from_this()) : Clip();
}

// A number is held within the timeline, so in a clip of 10 frames 15 becomes 10 and 0 becomes 1. A
// label gives the frame of its first match, and 0, which is no frame, when it is unknown.
int frameNumber(const Node& node, const Frame& frame) {
    if (frame.number) return std::clamp(*frame.number, 1, node.frameCount());
    for (const auto& label : node.timeline().labels) {
        if (label.name == frame.label) return label.frame;
    }
    return 0;
}

}  // namespace

// --- Tree ---

Clip Clip::operator[](std::string_view path) const {
    if (!node_) return {};
    Clip found = find(path);
    // The difference from find: a missing clip is reported with its full path. The empty Clip
    // still comes back, so a chained call on it does nothing.
    if (!found) node_->stage->reportMissing("clip " + (node_->parent ? node_->path() + "." : "") + std::string(path));
    return found;
}

// Takes one name per round: "panel.button" looks for "panel" here and then for "button" inside it,
// and one missing step ends the search. An empty path gives an empty Clip, not this one.
Clip Clip::find(std::string_view path) const {
    Node* node = node_.get();
    while (node && !path.empty()) {
        auto dot = path.find('.');
        node = node->findChild(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return node && node != node_.get() ? handle(node) : Clip();
}

Clip Clip::numbered(std::string_view prefix, int number) const {
    return (*this)[std::string(prefix) + std::to_string(number)];
}

Clip Clip::parent() const {
    return node_ ? handle(node_->clipParent()) : Clip();
}

// Groups are opened up, so their contents appear in the list in tree order as if placed directly
// here. Texts count only when they have a name, and pictures are left out.
std::vector<Clip> Clip::children() const {
    std::vector<Clip> result;
    if (!node_) return result;
    auto collect = [&](auto&& self, const Node& node) -> void {
        for (const auto& child : node.children) {
            if (child->kind == Node::Kind::Group) {
                self(self, *child);
            } else if (child->kind == Node::Kind::Clip || (child->kind == Node::Kind::Text && !child->name.empty())) {
                result.emplace_back(child);
            }
        }
    };
    collect(collect, *node_);
    return result;
}

// Walks up from the other clip, so a clip contains itself; addChild relies on this to refuse a
// clip as its own child.
bool Clip::contains(const Clip& other) const {
    if (!node_) return false;
    for (const Node* node = other.node_.get(); node; node = node->parent) {
        if (node == node_.get()) return true;
    }
    return false;
}

bool Clip::onStage() const {
    return node_ && node_->onStage();
}

const std::string& Clip::name() const {
    return node_ ? node_->name : noText;
}

void Clip::setName(std::string name) const {
    if (node_) node_->name = std::move(name);
}

const std::string& Clip::className() const {
    return node_ ? node_->className : noText;
}

// Reads the digits at the end of the name: "slot12" gives 12 and "slot007" gives 7. A name without
// them gives 0, and so do more than nine digits, since nine always fit an int.
int Clip::nameNumber() const {
    const std::string& n = name();
    std::size_t at = n.size();
    while (at > 0 && std::isdigit(static_cast<unsigned char>(n[at - 1]))) --at;
    if (at == n.size() || n.size() - at > 9) return 0;
    return std::stoi(n.substr(at));
}

std::string Clip::path() const {
    return node_ ? node_->path() : std::string();
}

void Clip::addChild(const Clip& child) const {
    // A child that holds this clip would close a loop in the tree, and walks towards the root
    // would never end.
    if (!node_ || !child.node_ || child.contains(*this)) return;
    // Taken before the move: a child that only changes parents on the stage gets no AddedToStage
    // event.
    bool wasOnStage = child.node_->onStage();
    node_->addOnTop(child.node_);
    if (!wasOnStage && child.node_->onStage()) {
        // Listeners are collected before any handler runs, since a handler may change the children
        // this walk goes through. The shared pointers keep each node alive until its turn.
        std::vector<std::shared_ptr<Node>> listeners;
        auto collect = [&](auto&& self, const std::shared_ptr<Node>& node) -> void {
            if (std::any_of(node->handlers.begin(), node->handlers.end(),
                            [](const auto& h) { return h->event == Event::AddedToStage; })) {
                listeners.push_back(node);
            }
            for (const auto& c : node->children) self(self, c);
        };
        collect(collect, child.node_);
        for (const auto& node : listeners) node_->stage->dispatch(Event::AddedToStage, node, {}, false);
    }
}

void Clip::removeFromParent() const {
    if (node_) node_->detach();
}

void Clip::removeAddedChildren() const {
    if (!node_) return;
    // A copy, because detach changes the list being walked. Children with a slot of 0 or more
    // stay.
    auto kept = node_->children;
    for (const auto& child : kept) {
        if (child->slot < 0) child->detach();
    }
}

void Clip::raise() const {
    if (!node_ || !node_->parent) return;
    auto& siblings = node_->parent->children;
    auto found = std::find(siblings.begin(), siblings.end(), node_);
    // Moves this node to the end and keeps the order of the rest: raising b in a, b, c, d gives a,
    // c, d, b.
    if (found != siblings.end()) std::rotate(found, found + 1, siblings.end());
}

// --- Timeline ---

void Clip::gotoAndStop(Frame frame) const {
    if (node_) node_->gotoFrame(frame, false);
}

void Clip::gotoAndPlay(Frame frame) const {
    if (node_) node_->gotoFrame(frame, true);
}

void Clip::play() const {
    if (node_ && node_->isClip()) node_->playing = true;
}

void Clip::stop() const {
    if (node_) node_->playing = false;
}

void Clip::nextFrame() const {
    if (node_) node_->gotoFrame(Frame(node_->frame + 1), false);
}

void Clip::prevFrame() const {
    // Frames count from 1, so stepping back from the first one stays there.
    if (node_) node_->gotoFrame(Frame(std::max(1, node_->frame - 1)), false);
}

bool Clip::playing() const {
    return node_ && node_->playing;
}

int Clip::currentFrame() const {
    return node_ && node_->isClip() ? node_->frame : 0;
}

int Clip::totalFrames() const {
    return node_ && node_->isClip() ? node_->frameCount() : 0;
}

// The label in force is the nearest one at or before the current frame: with labels at 1 and 10,
// frame 5 gives the first and frame 12 the second. If two share a frame, the one listed later
// wins; before the first label the result is empty. The view points into the timeline's own text.
std::string_view Clip::currentLabel() const {
    if (!node_) return {};
    std::string_view result;
    int best = 0;
    for (const auto& label : node_->timeline().labels) {
        if (label.frame <= node_->frame && label.frame >= best) {
            best = label.frame;
            result = label.name;
        }
    }
    return result;
}

int Clip::frameOf(std::string_view label) const {
    if (!node_) return 0;
    for (const auto& l : node_->timeline().labels) {
        if (l.name == label) return l.frame;
    }
    return 0;
}

const std::vector<Timeline::Label>& Clip::labels() const {
    return node_ ? node_->timeline().labels : noLabels;
}

// A frame holds one script, so a new one replaces the old, whichever scope set it, and an empty
// function removes it. Numbers are held within the timeline, while an unknown label is reported
// and sets nothing.
void Clip::setFrameScript(Scope& scope, Frame frame, std::function<void()> script) const {
    if (!node_ || !node_->isClip()) return;
    int number = frameNumber(*node_, frame);
    if (number == 0) {
        node_->stage->reportMissing("label " + node_->path() + ":" + std::string(frame.label));
        return;
    }
    if (!script) {
        node_->scripts.erase(number);
        return;
    }
    node_->scripts[number] = {scope.id_, std::move(script)};
    // The node keeps only the scope's id, so the scope must be told where its script lives.
    scope.remember(node_);
    // A script for another frame waits there. One for the current frame has no arrival to trigger
    // it, so it is marked for the set-up under way or queued on the library's tick list;
    // tickPending keeps the node from being queued twice.
    if (number != node_->frame) return;
    if (node_->inSetUp) {
        node_->setUpScript = true;
    } else if (!node_->tickPending) {
        node_->tickPending = true;
        node_->tickFrame = number;
        node_->stage->library_->tickScripts.push_back(node_);
    }
}

// --- Look ---

bool Clip::visible() const {
    return node_ && node_->visible;
}

// Stricter than visible, which reads this node's own flag: one hidden ancestor or being off the
// stage is enough for false. Alpha plays no part, so a fully transparent clip still counts as
// shown.
bool Clip::shown() const {
    if (!node_ || !node_->onStage()) return false;
    for (const Node* node = node_.get(); node; node = node->parent) {
        if (!node->visible) return false;
    }
    return true;
}

void Clip::setVisible(bool visible) const {
    if (node_) node_->visible = visible;
}

Pose Clip::pose() const {
    return node_ ? node_->pose : Pose{};
}

// The setters below all end here, so that scripted is marked whenever code changes a pose; writing
// node_->pose directly would miss that.
void Clip::setPose(const Pose& pose) const {
    if (!node_) return;
    node_->pose = pose;
    node_->scripted = true;
}

// Reads the whole pose and writes it back, so the other values stay; the setters after it work the
// same way.
void Clip::setX(float x) const {
    Pose p = pose();
    p.x = x;
    setPose(p);
}

void Clip::setY(float y) const {
    Pose p = pose();
    p.y = y;
    setPose(p);
}

void Clip::setPosition(Point position) const {
    Pose p = pose();
    p.x = position.x;
    p.y = position.y;
    setPose(p);
}

void Clip::setAlpha(float alpha) const {
    Pose p = pose();
    p.alpha = alpha;
    setPose(p);
}

void Clip::setRotation(float degrees) const {
    Pose p = pose();
    p.rotation = degrees;
    setPose(p);
}

void Clip::setScale(float scaleX, float scaleY) const {
    Pose p = pose();
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    setPose(p);
}

void Clip::setGlow(std::optional<Glow> glow) const {
    if (node_) node_->glow = glow;
}

// In stage coordinates, so scaling and moving the ancestors changes the result; localBounds stays
// in the clip's own space.
Rect Clip::bounds() const {
    if (!node_) return {};
    return node_->toStage().apply(node_->localBounds());
}

Rect Clip::localBounds() const {
    return node_ ? node_->localBounds() : Rect{};
}

Point Clip::localToStage(Point local) const {
    return node_ ? node_->toStage().apply(local) : local;
}

Point Clip::stageToLocal(Point onStage) const {
    return node_ ? node_->toStage().inverted().apply(onStage) : onStage;
}

// Puts the clip's local origin on a stage point. The pose is shifted by the distance still to go
// instead of being set outright, because the matrix offset need not equal the pose's x and y. With
// the origin at (30, 40) in the parent and the target at (100, 50) there, x grows by 70 and y by
// 10.
void Clip::moveToStagePoint(Point onStage) const {
    if (!node_) return;
    Point inParent = node_->parent ? node_->parent->toStage().inverted().apply(onStage) : onStage;
    Matrix m = node_->matrix();
    Pose p = node_->pose;
    p.x += inParent.x - m.tx;
    p.y += inParent.y - m.ty;
    setPose(p);
}

// --- Text ---

void Clip::setText(std::string text) const {
    // The text goes to the first text field found from this node, so a button can be given its
    // caption directly; without a field the call does nothing.
    Node* field = node_ ? node_->firstText() : nullptr;
    if (!field) return;
    field->ownText = std::move(text);
    field->textStamp = 0;
}

void Clip::setTextKey(std::string key, std::vector<std::string> arguments) const {
    Node* field = node_ ? node_->firstText() : nullptr;
    if (!field) return;
    // Text set outright is dropped, so that the key decides what is shown.
    field->ownText.reset();
    field->key = std::move(key);
    field->arguments = std::move(arguments);
    field->keySet = true;
    field->textStamp = 0;
    field->text();  // a missing text is reported now, not when it is first painted
}

std::string Clip::text() const {
    Node* field = node_ ? node_->firstText() : nullptr;
    return field ? field->text() : std::string();
}

// --- Input ---

void Clip::setMouseEnabled(bool enabled) const {
    if (node_) node_->mouseEnabled = enabled;
}

void Clip::setMouseChildren(bool enabled) const {
    if (node_) node_->mouseChildren = enabled;
}

void Clip::setInteractive(bool interactive) const {
    setMouseEnabled(interactive);
    setMouseChildren(interactive);
}

bool Clip::interactive() const {
    return node_ && (node_->mouseEnabled || node_->mouseChildren);
}

// Event, scope and name together identify a handler, so attaching the same three again does not
// make it run twice. Other scopes can listen for the same event under the same name.
void Clip::attach(Event event, Scope& scope, std::string_view name, Handler handler) const {
    if (!node_) return;
    for (auto& entry : node_->handlers) {
        if (entry->event == event && entry->scope == scope.id_ && entry->name == name) {
            // Replaced in place, keeping its turn; a dispatch under way runs the new one.
            entry->function = std::move(handler);
            return;
        }
    }
    auto entry = std::make_shared<HandlerEntry>();
    entry->event = event;
    entry->scope = scope.id_;
    entry->name = std::string(name);
    entry->function = std::move(handler);
    node_->handlers.push_back(std::move(entry));
    // Lets the scope find this node again for the handlers stored under its id.
    scope.remember(node_);
}

void Clip::off(Event event, Scope& scope, std::string_view name) const {
    if (!node_) return;
    std::erase_if(node_->handlers, [&](const std::shared_ptr<HandlerEntry>& entry) {
        bool match = entry->event == event && entry->scope == scope.id_ && entry->name == name;
        // Entries are shared, so code that still holds one after it leaves the list can see that
        // it no longer counts.
        if (match) entry->attached = false;
        return match;
    });
}

// Counts handlers of any scope and name.
bool Clip::listens(Event event) const {
    return node_ && std::any_of(node_->handlers.begin(), node_->handlers.end(),
                                [&](const auto& entry) { return entry->event == event; });
}

void Clip::startDrag(bool centerOnPointer) const {
    if (!node_ || !node_->parent) return;
    Pointer& pointer = *node_->stage->pointer_;
    // The pointer holds one dragged clip, so a new drag takes the place of the old one.
    pointer.dragged = node_;
    raise();
    Point origin = localToStage({0, 0});
    // Keeps the grip where the press was: with the pointer at (100, 100) and the origin at (90,
    // 95), the offset is (-10, -5). Centred dragging uses no offset and moves the origin to the
    // pointer at once.
    pointer.dragOffset = centerOnPointer ? Point{} : origin - pointer.at;
    if (centerOnPointer) moveToStagePoint(pointer.at);
}

void Clip::stopDrag() const {
    if (!node_) return;
    Pointer& pointer = *node_->stage->pointer_;
    // Only the clip being dragged can end the drag, so a late call from another one does not
    // interrupt it.
    if (pointer.dragged.lock() == node_) pointer.dragged.reset();
}

namespace {

// Clips placed in clips go no deeper than this, which no artwork reaches: a class placed in itself ends.
constexpr int deepestPlacing = 24;

// Walks the artwork data, not live nodes, and adds each picture that the given frame would show,
// with the scale it would have on the stage. Matrices multiply on the way down, so toStage must
// already include the owner's place. Depth grows only through placed clips, not through groups.
void gatherPictures(const std::shared_ptr<const Assets>& assets, const NodeData& owner, int frame,
                    const Matrix& toStage, int depth, std::vector<SoonPicture>& out) {
    const Artwork& art = assets->artwork();
    for (int index : owner.children) {
        // Indexes come from the package's data, so one outside the list is passed over.
        if (index < 0 || static_cast<std::size_t>(index) >= art.nodes.size()) continue;
        const NodeData& child = art.nodes[static_cast<std::size_t>(index)];
        if (child.hidden || frame < child.firstFrame || frame > child.lastFrame) continue;
        const Matrix m = toStage * child.pose.matrix(child.pivot);
        switch (child.kind) {
            case NodeData::Kind::Picture:
                if (child.picture >= 0 && static_cast<std::size_t>(child.picture) < art.pictures.size()) {
                    // The length of each matrix column gives the scale along that axis whatever
                    // the rotation: doubled and turned by 90 degrees, a is 0 and b is 2 in size,
                    // and the result is still 2.
                    out.push_back({assets, &art.pictures[static_cast<std::size_t>(child.picture)], std::hypot(m.a, m.b),
                                   std::hypot(m.c, m.d)});
                }
                break;
            case NodeData::Kind::Group:
                // A group has no timeline of its own, so its contents follow the owner's frame.
                gatherPictures(assets, child, frame, m, depth, out);
                break;
            case NodeData::Kind::Clip: {
                if (depth >= deepestPlacing) break;
                const auto placed = child.className.empty() ? art.classes.end() : art.classes.find(child.className);
                // A clip of a known class takes its contents from the class's node; without a
                // class, or with a bad index, the contents are the child's own.
                const NodeData& content = placed != art.classes.end() && placed->second >= 0 &&
                                                  static_cast<std::size_t>(placed->second) < art.nodes.size()
                                              ? art.nodes[static_cast<std::size_t>(placed->second)]
                                              : child;
                // A placed clip starts its own timeline, so its first frame is searched, whatever
                // frame the owner is on.
                gatherPictures(assets, content, 1, m, depth + 1, out);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

// Tells which pictures a frame will need without moving the playhead or running scripts. Live
// changes inside the clip are not seen, though its own present place on the stage sets the scales.
std::vector<SoonPicture> Clip::picturesAt(Frame frame) const {
    std::vector<SoonPicture> out;
    if (!node_ || !node_->assets || !node_->content || !node_->isClip()) return out;
    const int number = frame.number ? *frame.number : frameOf(frame.label);
    // Frames are not held within range here as in setFrameScript: one past the end, or an unknown
    // label, which gives 0, yields an empty list and no report.
    if (number < 1 || number > node_->timeline().frames) return out;
    gatherPictures(node_->assets, *node_->content, number, node_->toStage(), 0, out);
    return out;
}

}  // namespace tamboril
