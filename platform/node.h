#pragma once

// The inside of the display tree: nodes and the parts of the stage. Only the platform includes this.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/scope.h"
#include "platform/stage.h"

namespace tamboril {

struct HandlerEntry {
    Event event = Event::Press;
    std::uint64_t scope = 0;
    std::string name;
    Clip::Handler function;
    bool attached = true;  // cleared on detaching, so that a running dispatch skips it
};

struct FrameScript {
    std::uint64_t scope = 0;
    std::function<void()> script;
};

// One thing in the tree: a clip, a group, or a picture, fill, hit area or text.
class Node : public std::enable_shared_from_this<Node> {
public:
    using Kind = NodeData::Kind;

    Node(Stage& owner, Kind nodeKind) : stage(&owner), kind(nodeKind) {}
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Stage* stage;
    Kind kind;
    std::shared_ptr<const Assets> assets;
    const NodeData* placement = nullptr;  // where and when the node stands
    const NodeData* content = nullptr;    // what it holds; a class's node for a placed instance
    std::string name;
    std::string className;

    Node* parent = nullptr;
    std::vector<std::shared_ptr<Node>> children;
    int slot = -1;               // index into the parent's content children while the timeline owns it
    std::vector<char> slotLive;  // per content child: its span has been entered and not left
    bool discarded = false;      // its span was left

    Pose pose;
    Point pivot;
    bool scripted = false;  // code has set its pose, so the motions of the artwork no longer apply
    std::optional<Rect> mask;
    Color tint = 0xffffff;
    bool additive = false;
    bool visible = true;
    bool ghost = false;
    bool button = false;
    bool mouseEnabled = true;
    bool mouseChildren = true;
    std::optional<Glow> glow;

    // Timeline.
    int frame = 1;
    bool playing = false;
    bool localized = false;
    std::map<int, FrameScript> scripts;
    bool tickPending = false;  // a script bound to the frame shown waits for the next tick
    int tickFrame = 0;
    int scriptDepth = 0;
    bool rerun = false;  // a goto from its own script: run the new frame's script once that returns
    bool inSetUp = false;
    bool setUpScript = false;

    std::vector<std::shared_ptr<HandlerEntry>> handlers;

    // Text.
    std::optional<std::string> ownText;
    std::string key;
    std::vector<std::string> arguments;
    bool keySet = false;
    std::string shownText;
    std::uint64_t textStamp = 0;

    const Timeline& timeline() const;
    // At least 1, whatever the artwork says.
    int frameCount() const;
    Matrix matrix() const { return pose.matrix(pivot); }
    Matrix toStage() const;
    bool onStage() const;
    Node* clipParent() const;
    std::string path() const;
    bool isClip() const { return kind == Kind::Clip; }

    // Goto, playing and frame scripts, as docs/clips.md says.
    void gotoFrame(const Frame& frame, bool play);
    void enter(int number);
    void runScript();
    void step();
    // Makes and discards content children for the owning clip's frame and applies their motions.
    void sync(int ownerFrame);

    Node* findChild(std::string_view childName);
    Node* firstText();
    const std::string& text();
    Rect localBounds() const;

    void detach();
    void insertChild(std::shared_ptr<Node> child, std::size_t at);
    void addOnTop(std::shared_ptr<Node> child);
};

class Library {
public:
    struct ClassCode {
        std::uint64_t scope = 0;
        std::function<void(const Clip&)> setUp;
    };

    std::vector<std::shared_ptr<const Assets>> packages;
    std::map<std::string, ClassCode, std::less<>> code;
    std::string language = "english";
    int languageIndex = 0;
    std::uint64_t languageStamp = 1;
    std::vector<std::weak_ptr<Node>> localized;
    std::vector<std::weak_ptr<Node>> tickScripts;
    std::uint64_t nextScope = 1;
};

class Scheduler {
public:
    static constexpr int propertyCount = 6;  // x, y, scaleX, scaleY, rotation, alpha

    struct Timer {
        TimerId id{};
        std::uint64_t scope = 0;
        std::int64_t due = 0;       // microseconds
        std::int64_t interval = 0;  // 0 for a one-off
        std::uint64_t order = 0;
        std::function<void()> action;
        bool live = true;
        bool settled = false;  // only ends something already shown: play counts as settled while it waits
    };
    struct Tween {
        std::uint64_t scope = 0;
        std::weak_ptr<Node> node;
        bool hadNode = false;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::uint64_t order = 0;
        Ease ease = Ease::QuadOut;
        std::array<bool, propertyCount> has{};
        std::array<float, propertyCount> from{};
        std::array<float, propertyCount> to{};
        bool started = false;
        std::function<void()> done;
        bool live = true;
    };

    std::int64_t now = 0;
    double frameRate = Stage::defaultFrameRate;
    double nextFrame = 1e6 / Stage::defaultFrameRate;
    std::uint64_t order = 0;
    std::uint64_t nextTimer = 1;
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<Tween>> tweens;

    void applyTweens();
    void dropScope(std::uint64_t scope);
    void prune();
    // Runs a due timer's action, first setting it up for its next time or ending it.
    static void fire(Timer& timer);
    // Ends a tween: its node takes the end values, then its done callback runs.
    static void finish(Tween& tween);
};

class Pointer {
public:
    Point at;
    bool held = false;
    std::weak_ptr<Node> pressed;
    std::weak_ptr<Node> over;
    std::weak_ptr<Node> sunk;
    std::weak_ptr<Node> dragged;
    Point dragOffset;
    int inputDepth = 0;
};

}  // namespace tamboril
