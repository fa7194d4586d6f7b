/*
 * Moves a tree of nodes along the timelines of its clips and answers questions about it, such as
 * paths, names and bounds. gotoFrame() and step() choose a frame, enter() stores it and lets
 * sync() create, pose or remove the children the artwork puts there, and runScript() then runs the
 * code attached to it. That code may detach nodes, so the methods that can trigger it hold a
 * shared pointer to their own node. A child's `slot` is its index in the artwork's list of
 * children, and detach() resets it to -1.
 */
#include "platform/node.h"

#include <algorithm>

namespace tamboril {

namespace {

// Gives timeline() something to refer to for nodes that are not clips.
const Timeline noTimeline{};
constexpr int maxDepth = 64;

float motionValue(const Pose& pose, Motion::Property property) {
    switch (property) {
        case Motion::Property::X:
            return pose.x;
        case Motion::Property::Y:
            return pose.y;
        case Motion::Property::ScaleX:
            return pose.scaleX;
        case Motion::Property::ScaleY:
            return pose.scaleY;
        case Motion::Property::Rotation:
            return pose.rotation;
        case Motion::Property::SkewX:
            return pose.skewX;
        case Motion::Property::SkewY:
            return pose.skewY;
        case Motion::Property::Alpha:
            return pose.alpha;
    }
    return 0;
}

void setMotionValue(Pose& pose, Motion::Property property, float value) {
    switch (property) {
        case Motion::Property::X:
            pose.x = value;
            break;
        case Motion::Property::Y:
            pose.y = value;
            break;
        case Motion::Property::ScaleX:
            pose.scaleX = value;
            break;
        case Motion::Property::ScaleY:
            pose.scaleY = value;
            break;
        case Motion::Property::Rotation:
            pose.rotation = value;
            break;
        case Motion::Property::SkewX:
            pose.skewX = value;
            break;
        case Motion::Property::SkewY:
            pose.skewY = value;
            break;
        case Motion::Property::Alpha:
            pose.alpha = value;
            break;
    }
}

// The pose on a frame of the owning clip: each motion starts from where the ones before it left off.
Pose posed(const NodeData& data, int frame) {
    Pose pose = data.pose;
    // The order of the motions matters: a finished one writes its target, and the next one on that
    // property starts from it. With X at 0 and a linear motion to 100 over frames 1 to 11, frame 6
    // gives time 5 / 10 and X = 50.
    for (const Motion& motion : data.motions) {
        // Tested first, so a motion whose first and last frames are equal jumps to its target and
        // never reaches the division below.
        if (frame >= motion.last) {
            setMotionValue(pose, motion.property, motion.target);
            continue;
        }
        if (frame <= motion.first) continue;
        float from = motionValue(pose, motion.property);
        float time = static_cast<float>(frame - motion.first) / static_cast<float>(motion.last - motion.first);
        setMotionValue(pose, motion.property, from + (motion.target - from) * eased(motion.ease, time));
    }
    return pose;
}

}  // namespace

Node::~Node() {
    // A child may outlive this node through another shared pointer, and `parent` is a raw pointer
    // that would dangle.
    for (auto& child : children) child->parent = nullptr;
}

const Timeline& Node::timeline() const {
    return kind == Kind::Clip && content ? content->timeline : noTimeline;
}

int Node::frameCount() const {
    return std::max(1, timeline().frames);
}

Matrix Node::toStage() const {
    Matrix m = matrix();
    // The right-hand matrix applies first, so each ancestor goes on the left.
    for (const Node* up = parent; up; up = up->parent) m = up->matrix() * m;
    return m;
}

bool Node::onStage() const {
    const Node* top = this;
    while (top->parent) top = top->parent;
    return top == stage->root().node().get();
}

// Groups are passed over to reach the nearest enclosing clip.
Node* Node::clipParent() const {
    Node* up = parent;
    while (up && up->kind != Kind::Clip) up = up->parent;
    return up;
}

std::string Node::path() const {
    std::vector<const std::string*> names;
    // Collected from the inside out and joined in reverse. The topmost node and groups leave no
    // trace: a clip "play" in a group in a clip "menu" under the root gives "menu.play".
    for (const Node* n = this; n && n->parent; n = n->parent) {
        if (n->kind != Kind::Group) names.push_back(&n->name);
    }
    std::string result;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!result.empty()) result += '.';
        result += **name;
    }
    return result;
}

void Node::gotoFrame(const Frame& target, bool play) {
    if (kind != Kind::Clip) return;
    const Timeline& line = timeline();
    int number = 1;
    if (target.number) {
        // Out-of-range numbers go to the nearest end: 99 on a clip of 10 frames means 10.
        number = std::clamp(*target.number, 1, frameCount());
    } else {
        auto label = std::find_if(line.labels.begin(), line.labels.end(),
                                  [&](const Timeline::Label& l) { return l.name == target.label; });
        if (label == line.labels.end()) {
            // An unknown label changes neither the frame nor whether the clip plays.
            stage->reportMissing("label " + path() + ":" + std::string(target.label));
            return;
        }
        number = std::clamp(label->frame, 1, frameCount());
    }
    // Going to the current frame neither syncs the children nor runs the script again.
    if (number == frame) {
        playing = play;
        return;
    }
    auto keep = shared_from_this();
    // Set before enter(), which clears it again if the target is a stop frame.
    playing = play;
    enter(number);
    runScript();
}

void Node::enter(int number) {
    frame = number;
    sync(number);
    const auto& stops = timeline().stops;
    if (playing && std::find(stops.begin(), stops.end(), number) != stops.end()) playing = false;
}

void Node::runScript() {
    // A script that moves its own clip gets here through gotoFrame(). The request is only noted,
    // and the outer loop looks up the script of the frame reached last: going from 1 to 5 and then
    // to 8 syncs both frames but runs only the script of 8.
    if (scriptDepth > 0) {
        rerun = true;
        return;
    }
    auto keep = shared_from_this();
    do {
        rerun = false;
        auto found = scripts.find(frame);
        if (found == scripts.end()) break;
        // Taken by value, so the script may change `scripts` while it runs.
        auto script = found->second.script;
        ++scriptDepth;
        // Lowers the depth even if the script throws; otherwise later scripts of this node would
        // only be noted and not run.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{scriptDepth};
        script();
    } while (rerun);
}

void Node::step() {
    const Timeline& line = timeline();
    int next = frame + 1;
    for (const auto& jump : line.jumps) {
        // If several jumps leave the same frame, the last one listed wins.
        if (jump.from == frame) next = jump.to;
    }
    // Wraps to the start after the last frame, and also for a jump that leads outside the clip.
    if (next > frameCount() || next < 1) next = 1;
    // A clip of one frame wraps onto itself, and its script must not run again on every step.
    if (next == frame) return;
    auto keep = shared_from_this();
    enter(next);
    runScript();
}

void Node::sync(int ownerFrame) {
    if (!content || !assets) return;
    const auto& nodes = assets->artwork().nodes;
    const auto& kids = content->children;
    // One flag per slot, telling that its current span of frames was already dealt with. It stays
    // set when the child could not be made or when code took it away, so the child is not made
    // anew on each frame.
    if (slotLive.size() != kids.size()) slotLive.assign(kids.size(), 0);
    // A child stands after its parent in the artwork, which rules out loops; a class placed inside
    // itself is cut off at a depth that no real scene reaches.
    auto own = static_cast<int>(content - nodes.data());
    int depth = 0;
    for (const Node* up = this; up; up = up->parent) ++depth;
    if (depth > maxDepth) {
        if (!kids.empty()) stage->reportMissing("artwork nested too deep at " + path());
        return;
    }
    auto keep = shared_from_this();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        int index = kids[i];
        if (index <= own || static_cast<std::size_t>(index) >= nodes.size()) continue;
        const NodeData& data = nodes[index];
        // Both ends of the span are included.
        bool inside = data.firstFrame <= ownerFrame && ownerFrame <= data.lastFrame;
        int slotNumber = static_cast<int>(i);
        // Looked up afresh for each slot, because inserting a child or running its code may have
        // changed `children`.
        auto existing = std::find_if(children.begin(), children.end(),
                                     [&](const std::shared_ptr<Node>& c) { return c->slot == slotNumber; });
        if (inside && !slotLive[i]) {
            slotLive[i] = 1;
            auto child = stage->make(assets, index);
            if (!child) continue;
            // Content that differs from the placement can bring in nodes met further up, so the
            // ancestors are searched for the same content.
            if (child->content != child->placement) {
                bool loop = false;
                for (const Node* up = this; up && !loop; up = up->parent) loop = up->content == child->content;
                if (loop) {
                    stage->reportMissing("class " + child->className + " placed inside itself at " + path());
                    continue;
                }
            }
            child->slot = slotNumber;
            // Once `scripted` is set, the timeline leaves the pose alone.
            if (!child->scripted) child->pose = posed(data, ownerFrame);
            // Keeps artwork children in slot order, below those with a negative slot: slot 2 among
            // 0, 3 and -1 goes between 0 and 3.
            auto at = std::find_if(children.begin(), children.end(),
                                   [&](const std::shared_ptr<Node>& c) { return c->slot < 0 || c->slot > slotNumber; });
            insertChild(child, static_cast<std::size_t>(at - children.begin()));
            // A group has no frames of its own; its children's spans are measured against the
            // owning clip's frame.
            if (child->kind == Kind::Group) {
                child->sync(ownerFrame);
            } else {
                stage->populate(child);
                // Set-up code that listens for its arrival hears it, as for a clip that code adds.
                bool listening = std::any_of(child->handlers.begin(), child->handlers.end(),
                                             [](const auto& h) { return h->event == Event::AddedToStage; });
                if (listening && child->onStage()) stage->dispatch(Event::AddedToStage, child, {}, false);
            }
        } else if (!inside && slotLive[i]) {
            slotLive[i] = 0;
            // Code may have detached the child already, in which case only the flag needed
            // clearing.
            if (existing != children.end()) {
                auto gone = *existing;
                gone->discarded = true;
                gone->detach();
            }
        } else if (inside && existing != children.end()) {
            Node& child = **existing;
            if (!child.scripted) child.pose = posed(data, ownerFrame);
            if (child.kind == Kind::Group) child.sync(ownerFrame);
        }
    }
}

Node* Node::findChild(std::string_view childName) {
    for (auto& child : children) {
        // Groups are transparent: their own names are not matched, but their children count as
        // this node's. Clips are not searched inside, and the first match in order wins.
        if (child->kind == Kind::Group) {
            if (Node* inside = child->findChild(childName)) return inside;
        } else if ((child->kind == Kind::Clip || child->kind == Kind::Text) && child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::firstText() {
    if (kind == Kind::Text) return this;
    for (auto& child : children) {
        if (Node* text = child->firstText()) return text;
    }
    return nullptr;
}

const std::string& Node::text() {
    // The text is resolved again only when the language stamp has moved on, so repeated calls cost
    // little.
    if (textStamp != stage->library_->languageStamp) {
        shownText = stage->resolve(*this);
        textStamp = stage->library_->languageStamp;
    }
    return shownText;
}

Rect Node::localBounds() const {
    Rect result;
    if (content) {
        switch (kind) {
            case Kind::Picture:
                if (content->picture >= 0 &&
                    static_cast<std::size_t>(content->picture) < assets->artwork().pictures.size()) {
                    result = assets->artwork().pictures[content->picture].area;
                }
                break;
            case Kind::Fill:
            case Kind::HitArea:
            case Kind::Text:
                result = content->box;
                break;
            default:
                break;
        }
    }
    // Each child's box is boxed again in this node's axes, so nested turns can give a box larger
    // than the drawing.
    for (const auto& child : children) result = result.united(child->matrix().apply(child->localBounds()));
    // Applied last so that it also limits the children.
    if (mask) result = result.intersected(*mask);
    return result;
}

void Node::detach() {
    if (!parent) return;
    std::shared_ptr<Node> keep;  // the parent may hold the last reference
    Node* from = parent;
    auto found = std::find_if(from->children.begin(), from->children.end(),
                              [&](const std::shared_ptr<Node>& c) { return c.get() == this; });
    if (found != from->children.end()) {
        keep = *found;
        from->children.erase(found);
    }
    parent = nullptr;
    // The parent's sync() no longer finds it under its old slot, so the timeline stops posing or
    // removing it.
    slot = -1;
}

// The child must already have left its former parent, whose list is not touched here. A position
// past the end is cut to the end.
void Node::insertChild(std::shared_ptr<Node> child, std::size_t at) {
    child->parent = this;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(at, children.size())), std::move(child));
}

void Node::addOnTop(std::shared_ptr<Node> child) {
    auto keep = child;
    // Comes before the size is read below, so a child already in this node is moved to the end of
    // the list and not listed twice.
    child->detach();
    // sync() may have marked it when its span ended; adding it again takes that back.
    child->discarded = false;
    insertChild(std::move(child), children.size());
}

}  // namespace tamboril
