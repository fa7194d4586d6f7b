/*
 * Builds artwork in memory and puts clips of it on a stage, so tests need no files. Art values
 * describe a tree of nodes, put() flattens that tree into the artwork's node list, and define()
 * records the root's index under a class name. place() hands the assets to the stage on its first
 * call and then creates clips from those classes. Stage time moves only when a test calls frames()
 * or stage.advance().
 */
#pragma once

// Small artwork made in code, and a stage to put it on.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/scope.h"
#include "platform/stage.h"

namespace tamboril::testing {

class FakeAssets : public Assets {
public:
    // Clips point into the artwork, so the room reserved here lets a test define classes as it goes.
    explicit FakeAssets(std::string name = "test") : name_(std::move(name)) {
        // Adding more than 1024 nodes or 64 pictures would reallocate the storage and leave
        // existing clips with dangling pointers, so a larger test needs a larger reserve.
        artwork_.nodes.reserve(1024);
        artwork_.pictures.reserve(64);
    }

    const std::string& name() const override { return name_; }
    const Artwork& artwork() const override { return artwork_; }
    std::optional<std::string> read(std::string_view entry) const override {
        if (!has(entry)) return std::nullopt;
        // An entry that is listed reads as an empty string, which differs from nullopt for an
        // entry that is absent. A test that needs real bytes overrides this method.
        return std::string();
    }
    bool has(std::string_view entry) const override { return entries.contains(std::string(entry)); }
    std::optional<std::string> text(std::string_view languageId, std::string_view key) const override {
        // The match is exact in both language and key. Falling back to another language is left to
        // the caller, so tests can see the stage do it.
        auto found = texts.find({std::string(languageId), std::string(key)});
        if (found == texts.end()) return std::nullopt;
        return found->second;
    }

    Artwork artwork_;
    std::set<std::string> entries;
    std::map<std::pair<std::string, std::string>, std::string> texts;

private:
    std::string name_;
};

// A node with its children, written as an expression.
struct Art {
    NodeData data;
    std::vector<Art> kids;

    // Like every modifier below, this changes a copy and returns it, so a partly built Art can be
    // reused. Both ends are included: on(1, 1) shows a node on frame 1 alone.
    Art on(int first, int last) const {
        Art a = *this;
        a.data.firstFrame = first;
        a.data.lastFrame = last;
        return a;
    }
    Art at(float x, float y) const {
        Art a = *this;
        a.data.pose.x = x;
        a.data.pose.y = y;
        return a;
    }
    // Appends to the children already there. Later children lie in front of earlier ones.
    Art with(std::vector<Art> children) const {
        Art a = *this;
        for (auto& c : children) a.kids.push_back(std::move(c));
        return a;
    }
    Art frames(int count, bool playing = false) const {
        Art a = *this;
        a.data.timeline.frames = count;
        a.data.timeline.startsPlaying = playing;
        return a;
    }
    Art label(std::string name, int frame) const {
        Art a = *this;
        a.data.timeline.labels.push_back({std::move(name), frame});
        return a;
    }
    // Replaces the whole list of stops, whereas label(), jump() and motion() add to theirs.
    Art stops(std::vector<int> frames) const {
        Art a = *this;
        a.data.timeline.stops = std::move(frames);
        return a;
    }
    Art jump(int from, int to) const {
        Art a = *this;
        a.data.timeline.jumps.push_back({from, to});
        return a;
    }
    Art motion(Motion m) const {
        Art a = *this;
        a.data.motions.push_back(m);
        return a;
    }
    Art masked(Rect r) const {
        Art a = *this;
        a.data.mask = r;
        return a;
    }
    // Takes a pointer to a bool member, as in set(&NodeData::ghost), so one method serves all the
    // flags. It can only turn a flag on.
    Art set(bool NodeData::*flag) const {
        Art a = *this;
        a.data.*flag = true;
        return a;
    }
    Art tinted(Color c) const {
        Art a = *this;
        a.data.color = c;
        return a;
    }
    Art alpha(float value) const {
        Art a = *this;
        a.data.pose.alpha = value;
        return a;
    }
    Art instanceOf(std::string className) const {
        Art a = *this;
        a.data.className = std::move(className);
        return a;
    }
};

inline Art clip(std::string name, std::vector<Art> children = {}) {
    Art a;
    a.data.kind = NodeData::Kind::Clip;
    a.data.name = std::move(name);
    // A last frame of 1000 keeps the node present throughout the short timelines used in tests,
    // unless on() narrows it.
    a.data.lastFrame = 1000;
    return a.with(std::move(children));
}
// A group has no name of its own, and looking up a named clip from the parent reaches through it.
inline Art group(std::vector<Art> children) {
    Art a = clip("", std::move(children));
    a.data.kind = NodeData::Kind::Group;
    return a;
}
inline Art fill(Rect box, Color color = 0x808080) {
    Art a;
    a.data.kind = NodeData::Kind::Fill;
    a.data.box = box;
    a.data.color = color;
    a.data.lastFrame = 1000;
    return a;
}
inline Art hitArea(Rect box) {
    Art a = fill(box);
    a.data.kind = NodeData::Kind::HitArea;
    a.data.color = 0xffffff;
    return a;
}
// The index is a position in artwork_.pictures, so it depends on the order in which the test
// pushed them.
inline Art picture(int index) {
    Art a;
    a.data.kind = NodeData::Kind::Picture;
    a.data.picture = index;
    a.data.lastFrame = 1000;
    return a;
}
inline Art text(std::string name, Rect box, std::string value = {}, std::string key = {}) {
    Art a;
    a.data.kind = NodeData::Kind::Text;
    a.data.name = std::move(name);
    a.data.box = box;
    a.data.text.value = std::move(value);
    a.data.text.key = std::move(key);
    a.data.lastFrame = 1000;
    return a;
}

// Stores a node before its descendants and returns its index. In an empty artwork, a clip with
// children A and B, where A has one child, gives clip 0, A 1, A's child 2 and B 3, so the clip's
// children are {1, 3}.
inline int put(Artwork& artwork, const Art& art) {
    int index = static_cast<int>(artwork.nodes.size());
    artwork.nodes.push_back(art.data);
    std::vector<int> children;
    for (const auto& kid : art.kids) children.push_back(put(artwork, kid));
    // Set only after the recursion, and through the index, because the nested calls append to the
    // same vector and a reference taken earlier could dangle.
    artwork.nodes[index].children = children;
    return index;
}

// A stage with one package. Define its classes first, then make clips.
class StageTest : public ::testing::Test {
public:
    void define(const std::string& className, Art art) {
        art.data.className = className;
        // Defining a name again appends new nodes and points the name at them; the old nodes stay
        // in the list.
        assets->artwork_.classes[className] = put(assets->artwork_, art);
    }
    // A new clip of that class on top of the stage.
    Clip place(const std::string& className) {
        // Waiting until the first clip is placed lets a derived SetUp replace the assets object
        // beforehand. Replacing it later would leave the stage with the old one.
        if (!added) {
            stage.addAssets(assets);
            added = true;
        }
        Clip made = stage.create(className);
        stage.root().addChild(made);
        return made;
    }
    void frames(int count) {
        // Each frame is one advance of 42 ms, so frames(15) covers 630 ms, enough to finish a 500
        // ms tween.
        for (int i = 0; i < count; ++i) stage.advance(Milliseconds(42));
    }
    void tap(Point at) {
        stage.press(at);
        stage.release(at);
    }

    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    bool added = false;
    Stage stage;
    // Declared after the stage because it is built from it; members are destroyed in reverse
    // order, so the scope goes while the stage still exists.
    Scope scope{stage};
};

}  // namespace tamboril::testing
