#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/clip_data.h"
#include "platform/geometry.h"

namespace tamboril {

class Node;
class Scope;
struct ClipEvent;

enum class Event {
    Press,
    Release,
    Click,  // pressed and released on the same clip
    Over,
    Out,
    Leave,       // the pointer left the stage; sent to every clip that listens
    EnterFrame,  // once a frame while the clip is on the stage
    AddedToStage,
};

struct Glow {
    Color color = 0xffffff;
    float alpha = 1;
    float blur = 10;
    friend bool operator==(const Glow&, const Glow&) = default;
};

// A picture that the stage may show soon, so that it can be made ready before: a unit of its node is
// `scaleX` x `scaleY` units of the stage. It holds its package only while something else does.
struct SoonPicture {
    std::weak_ptr<const Assets> assets;
    const PictureData* picture = nullptr;
    float scaleX = 1;
    float scaleY = 1;
};

// A frame by number, from 1, or by label.
struct Frame {
    Frame(int frameNumber) : number(frameNumber) {}
    Frame(const char* frameLabel) : label(frameLabel) {}
    Frame(std::string_view frameLabel) : label(frameLabel) {}
    Frame(const std::string& frameLabel) : label(frameLabel) {}

    std::optional<int> number;
    std::string_view label;
};

// A handle to a clip or a text field of the display tree; docs/clips.md has the rules it follows.
//
// A handle may be absent. Acting on an absent clip does nothing and asking it gives zero, false or "",
// so a chain of look-ups needs no checks. Children come and go with their parent's frames: look them up
// at each use and do not keep them.
class Clip {
public:
    using Handler = std::function<void(const ClipEvent&)>;

    Clip() = default;
    explicit Clip(std::shared_ptr<Node> node) : node_(std::move(node)) {}
    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const Clip&, const Clip&) = default;

    // --- Tree ---

    // The child of that name, or a descendant by a dotted path. One that is not there is reported as
    // missing from the artwork, which fails a play script.
    Clip operator[](std::string_view path) const;
    // The same for a child that may well be absent.
    Clip find(std::string_view path) const;
    // The child named prefix + number: `numbered("mov", 4)` is `["mov4"]`.
    Clip numbered(std::string_view prefix, int number) const;
    Clip parent() const;
    std::vector<Clip> children() const;      // clips and named texts, back to front
    bool contains(const Clip& other) const;  // itself or a descendant
    bool onStage() const;

    const std::string& name() const;
    void setName(std::string name) const;
    const std::string& className() const;
    // The number that ends the name: 12 for "mov12", 0 without one.
    int nameNumber() const;
    std::string path() const;

    // Takes the child from its old parent and puts it on top.
    void addChild(const Clip& child) const;
    void removeFromParent() const;
    void removeAddedChildren() const;
    void raise() const;

    // --- Timeline ---

    void gotoAndStop(Frame frame) const;
    void gotoAndPlay(Frame frame) const;
    void play() const;
    void stop() const;
    void nextFrame() const;
    void prevFrame() const;
    bool playing() const;
    int currentFrame() const;
    int totalFrames() const;
    // The last label at or before the frame shown.
    std::string_view currentLabel() const;
    // 0 for a label that the clip lacks.
    int frameOf(std::string_view label) const;
    const std::vector<Timeline::Label>& labels() const;
    // The pictures that the clip shows at that frame, with those of the clips placed there at their first
    // frames: what going there will need, read from the artwork alone. Nothing for a frame it lacks.
    std::vector<SoonPicture> picturesAt(Frame frame) const;

    // Runs whenever the clip enters the frame; replaces that frame's script, and an empty one unbinds it.
    // Bound to the frame already shown, it runs once at the next tick.
    void setFrameScript(Scope& scope, Frame frame, std::function<void()> script) const;

    // --- Look ---

    bool visible() const;
    // Visible, on the stage, and so are all its ancestors.
    bool shown() const;
    void setVisible(bool visible) const;
    void show() const { setVisible(true); }
    void hide() const { setVisible(false); }

    Pose pose() const;
    void setPose(const Pose& pose) const;
    float x() const { return pose().x; }
    float y() const { return pose().y; }
    float alpha() const { return pose().alpha; }
    float rotation() const { return pose().rotation; }
    Point position() const { return {x(), y()}; }
    void setX(float x) const;
    void setY(float y) const;
    void setPosition(Point position) const;
    void setAlpha(float alpha) const;
    void setRotation(float degrees) const;
    void setScale(float scale) const { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) const;
    void setGlow(std::optional<Glow> glow) const;

    // The box around everything in the clip, hidden or not, in stage coordinates.
    Rect bounds() const;
    // The same in the clip's own coordinates.
    Rect localBounds() const;
    bool overlaps(const Clip& other) const { return bounds().overlaps(other.bounds()); }
    Point localToStage(Point local) const;
    Point stageToLocal(Point onStage) const;
    // Puts the clip's origin at a point of the stage, whatever its parents' poses.
    void moveToStagePoint(Point onStage) const;

    // --- Text (on a clip: its first text field) ---

    // Shows these very characters.
    void setText(std::string text) const;
    // Shows a catalogue text in the stage's language, with {0}, {1} ... replaced by the arguments.
    void setTextKey(std::string key, std::vector<std::string> arguments = {}) const;
    std::string text() const;

    // --- Input ---

    // Whether the clip itself can be a press's target, and whether its children can.
    void setMouseEnabled(bool enabled) const;
    void setMouseChildren(bool enabled) const;
    // Both at once. When off, presses reach whatever lies below.
    void setInteractive(bool interactive) const;
    bool interactive() const;

    // A handler is known by its scope and its name: attaching it again replaces it, so it counts once.
    // It may take a `const ClipEvent&` or nothing, and is detached when its scope ends.
    template <typename Function>
    void on(Event event, Scope& scope, std::string_view name, Function function) const {
        if constexpr (std::is_invocable_v<Function&, const ClipEvent&>) {
            attach(event, scope, name, std::move(function));
        } else {
            attach(event, scope, name, [function](const ClipEvent&) mutable { function(); });
        }
    }
    void off(Event event, Scope& scope, std::string_view name) const;
    // For the usual clip to which a scope gives one press handler.
    template <typename Function>
    void onPress(Scope& scope, Function function) const {
        on(Event::Press, scope, "", std::move(function));
    }
    void offPress(Scope& scope) const { off(Event::Press, scope, ""); }
    bool listens(Event event) const;

    // The clip follows the pointer, raised in its parent and free of its ancestors' masks, until
    // stopDrag(). One clip is dragged at a time.
    void startDrag(bool centerOnPointer = false) const;
    void stopDrag() const;

    // For the platform's own use.
    const std::shared_ptr<Node>& node() const { return node_; }

private:
    void attach(Event event, Scope& scope, std::string_view name, Handler handler) const;

    std::shared_ptr<Node> node_;
};

struct ClipEvent {
    Event type = Event::Press;
    Clip target;         // the innermost clip under the pointer
    Clip currentTarget;  // the clip whose handler is running
    Point at;            // on the stage
};

}  // namespace tamboril
