/*
 * Feeds short clip scripts through expandPackage and buildClips and compares the timelines, nodes
 * and picture requests that come out. FakeDrawings answers questions about ids and sizes from a
 * table of boxes, so the expected figures can be worked out by hand. build() keeps the result and
 * its diagnostics together in a Built, whose helpers follow node indices from a class down to its
 * children. Tests of good input go through buildClean, which fails on any reported error, while
 * tests of bad input call build() and read the errors themselves.
 */
#include "tools/artc/clips.h"

#include <gtest/gtest.h>

namespace tamboril::artc {
namespace {

// Drawings that exist only as boxes.
class FakeDrawings : public Drawings {
public:
    // Changing a box changes expected numbers further down. The knob is small enough that a hit
    // area must grow, the key overhangs the drawer's top so that their union differs from either,
    // and the empty box serves the case of a hot spot that covers nothing.
    std::map<std::string, Rect> boxes{{"room", {0, 0, 1280, 720}},
                                      {"drawer", {600, 488, 180, 54}},
                                      {"key", {660, 460, 60, 20}},
                                      {"knob", {10, 10, 8, 8}},
                                      {"nothing", {0, 0, 0, 0}}};

    // Throws for an unknown id, and the bad-line cases expect that text back with the file and
    // line in front. The "study#" prefix marks a resolved name, which bounds() takes apart again.
    std::string resolve(const std::string&, const std::string& id) const override {
        if (!boxes.count(id)) throw std::runtime_error("unknown id '" + id + "'");
        return "study#" + id;
    }
    // There is a single sheet, so the drawing beside which the id is sought makes no difference.
    std::string sibling(const std::string& drawing, const std::string& id) const override {
        return resolve(drawing, id);
    }
    // The ignored list means that leaving parts out of a drawing does not shrink its box here. A
    // name without '#' is looked up whole, because npos + 1 wraps round to 0.
    Rect bounds(const std::string& drawing, const std::vector<std::string>&) const override {
        return boxes.at(drawing.substr(drawing.find('#') + 1));
    }
};

// Nodes lie in one flat list and refer to each other by index. The helpers use at(), so a missing
// class or child throws and fails the test instead of reading out of range. The references they
// return point into this object and last no longer than it does.
struct Built {
    ClipsResult result;
    Diagnostics diagnostics;

    const NodeData& node(int i) const { return result.artwork.nodes.at(static_cast<std::size_t>(i)); }
    const NodeData& root(const std::string& name) const { return node(result.artwork.classes.at(name)); }
    const NodeData& child(const NodeData& parent, std::size_t i) const { return node(parent.children.at(i)); }
};

// Both steps write to the same Diagnostics, so errors from either appear in one list in the order
// they were reported. The name study.clips given here is the one that expected messages start
// with.
Built build(const std::string& text) {
    Built built;
    FakeDrawings drawings;
    auto statements = expandPackage({{"study.clips", text}}, built.diagnostics);
    built.result = buildClips(statements, drawings, built.diagnostics);
    return built;
}

// ADD_FAILURE does not stop the test, so each error is printed and the result is still returned
// for the checks that follow.
Built buildClean(const std::string& text) {
    Built built = build(text);
    for (const auto& e : built.diagnostics.errors) ADD_FAILURE() << e;
    return built;
}

TEST(Timeline, LabelsGapsCuesAndStops) {
    Built b = buildClean("class A\n  timeline a1 +1 ~p1 +12 a2 +8\n  label mid a2-3\n  stop p1+1\n  jump end a1\n");
    const Timeline& t = b.root("A").timeline;
    // Each +n moves on from the label before it: a1 is at 1, p1 at 1 + 1 = 2, a2 at 2 + 12 = 14,
    // and the closing +8 gives 14 + 8 = 22 frames.
    EXPECT_EQ(t.frames, 22);
    ASSERT_EQ(t.labels.size(), 4u);
    EXPECT_EQ(t.labels[0].name, "a1");
    EXPECT_EQ(t.labels[0].frame, 1);
    EXPECT_EQ(t.labels[1].name, "p1");
    // Labels come out in order of frame, not of writing: mid is declared after the timeline but,
    // at 14 - 3 = 11, stands before a2.
    EXPECT_EQ(t.labels[1].frame, 2);
    EXPECT_EQ(t.labels[2].name, "mid");
    EXPECT_EQ(t.labels[2].frame, 11);
    EXPECT_EQ(t.labels[3].frame, 14);
    // A plain label stops the playhead on its frame and one marked ~ does not, so p1 at 2 is
    // absent. The 3 comes from the explicit stop at p1+1.
    EXPECT_EQ(t.stops, (std::vector<int>{1, 3, 14}));
    ASSERT_EQ(t.jumps.size(), 1u);
    EXPECT_EQ(t.jumps[0].from, 22);
    EXPECT_EQ(t.jumps[0].to, 1);
    EXPECT_FALSE(t.startsPlaying);
}

TEST(Timeline, FramesLoopOnceAndStates) {
    Built b =
        buildClean("class F\n  frames 5\nclass L\n  loop 6\nclass O\n  once 7\nclass S\n  states off on broken\n");
    // Frames alone neither play by themselves nor need a label. A loop starts playing and has no
    // stop, once stops on its last frame, and states give one labelled, stopped frame to each
    // name.
    EXPECT_EQ(b.root("F").timeline.frames, 5);
    EXPECT_FALSE(b.root("F").timeline.startsPlaying);
    EXPECT_TRUE(b.root("L").timeline.startsPlaying);
    EXPECT_TRUE(b.root("L").timeline.stops.empty());
    EXPECT_EQ(b.root("O").timeline.stops, (std::vector<int>{7}));
    const Timeline& s = b.root("S").timeline;
    EXPECT_EQ(s.frames, 3);
    EXPECT_EQ(s.labels[2].name, "broken");
    EXPECT_EQ(s.stops, (std::vector<int>{1, 2, 3}));
}

TEST(Span, EndsOffsetsAndOpenSides) {
    // Built by hand so that parseSpan is tried apart from the script parser. With a at 1 and b at
    // 10, a+4.. runs from 5 to the last frame, 20, and ..b-1 from 1 to 9.
    Timeline t;
    t.frames = 20;
    t.labels = {{"a", 1}, {"b", 10}};
    struct Case {
        const char* span;
        int first, last;
    } cases[] = {{"5", 5, 5}, {"b", 10, 10}, {"a+4..", 5, 20}, {"..b-1", 1, 9}, {"b..end", 10, 20}, {"end-2", 18, 18}};
    for (const Case& c : cases) EXPECT_EQ(parseSpan(c.span, t), std::pair(c.first, c.last)) << c.span;
    // Frames count from 1, so 0 is as wrong as 21. A span that runs backwards, one with both sides
    // open and a number too large for an int must throw as well.
    for (const char* bad : {"0", "21", "c", "b..a", "..", "a+x", "end+1", "99999999999"})
        EXPECT_THROW(parseSpan(bad, t), std::runtime_error) << bad;
}

TEST(Nodes, SpansMovesAndTheClipAbove) {
    Built b = buildClean(
        "class Desk\n"
        "  clip drawer solid\n"
        "    timeline shut +8 open\n"
        "    group pivot=center\n"
        "      move shut..open y=34 scale=1.5 ease=out\n"
        "      draw drawer\n"
        "      clip key draw=key on=shut+4..\n"
        "    on open\n"
        "      hit knob\n"
        "  clip lid hit=drawer\n");
    // Neither the move line nor the on block becomes a node. The move turns into motions of the
    // group, and the block hands its span to the hit area, which is therefore the drawer's second
    // child.
    const NodeData& drawer = b.child(b.root("Desk"), 0);
    EXPECT_EQ(drawer.name, "drawer");
    EXPECT_TRUE(drawer.solid);
    const NodeData& group = b.child(drawer, 0);
    EXPECT_EQ(group.kind, NodeData::Kind::Group);
    // The boxes together reach from 600 to 780 across and from 460 to 542 down, whose middle is
    // 690, 501. The drawer alone would give 515 for y.
    EXPECT_EQ(group.pivot, (Point{690, 501}));  // the centre of drawer and key together
    // One for y and two for scale, which moves both axes. The label shut is frame 1 and open is 1
    // + 8 = 9, the range checked below.
    ASSERT_EQ(group.motions.size(), 3u);
    EXPECT_EQ(group.motions[0].property, Motion::Property::Y);
    EXPECT_EQ(group.motions[0].first, 1);
    EXPECT_EQ(group.motions[0].last, 9);
    EXPECT_EQ(group.motions[0].target, 34);
    EXPECT_EQ(group.motions[0].ease, Ease::QuadOut);
    const NodeData& key = b.child(group, 1);
    EXPECT_EQ(key.firstFrame, 5);  // counted on the drawer's frames, to which the group belongs
    EXPECT_EQ(key.lastFrame, 9);
    EXPECT_EQ(b.child(key, 0).kind, NodeData::Kind::Picture);
    const NodeData& hit = b.child(drawer, 1);
    EXPECT_EQ(hit.firstFrame, 9);
    EXPECT_EQ(hit.kind, NodeData::Kind::HitArea);
    // An 8 x 8 knob grows to 56 x 56 about its centre.
    EXPECT_EQ(hit.box, (Rect{-14, -14, 56, 56}));
    // A hot spot in one line: a clip with a hit area round the drawing.
    const NodeData& lid = b.child(b.root("Desk"), 1);
    EXPECT_EQ(b.child(lid, 0).kind, NodeData::Kind::HitArea);
    // The drawing is 180 x 54, so only the height is short of 56: it gains one unit above and one
    // below, and y goes from 488 to 487.
    EXPECT_EQ(b.child(lid, 0).box, (Rect{600, 487, 180, 56}));
    // The drawer is enlarged by 1.5 on its way out, so it is baked finer.
    EXPECT_DOUBLE_EQ(b.result.requests.at(static_cast<std::size_t>(b.child(group, 0).picture)).pixelsPerUnit,
                     basePixelsPerUnit * 1.5);
}

TEST(Nodes, CameraEnlargesCutsAndBakesOnlyWhatItShows) {
    Built b = buildClean(
        "class Room\n"
        "  draw room\n"
        "class Close\n"
        "  camera 640,360,320,180 into=0,0,1280,720\n"
        "    draw room\n"
        "    hit 700,400,4,4 pad=8\n");
    const NodeData& camera = b.child(b.root("Close"), 0);
    // The scale is 1280 / 320 = 4. The offset brings the camera's corner to the target's: 0 - 640
    // * 4 = -2560 and 0 - 360 * 4 = -1440.
    EXPECT_FLOAT_EQ(camera.pose.scaleX, 4);
    EXPECT_FLOAT_EQ(camera.pose.x, -2560);
    EXPECT_FLOAT_EQ(camera.pose.y, -1440);
    // The mask is in the units of what the camera looks at, before enlargement, and so is the crop
    // of the picture request below.
    EXPECT_EQ(camera.mask, (Rect{640, 360, 320, 180}));
    // The room is the same drawing twice, but the close-up bakes only its part, four times as finely.
    ASSERT_EQ(b.result.requests.size(), 2u);
    const PictureRequest& whole = b.result.requests.at(static_cast<std::size_t>(b.child(b.root("Room"), 0).picture));
    const PictureRequest& part = b.result.requests.at(static_cast<std::size_t>(b.child(camera, 0).picture));
    EXPECT_FALSE(whole.crop);
    EXPECT_DOUBLE_EQ(whole.pixelsPerUnit, 1.5);
    EXPECT_EQ(part.crop, (Rect{640, 360, 320, 180}));
    EXPECT_DOUBLE_EQ(part.pixelsPerUnit, 6);
    // Enlarged four times, the hit area needs only 14 x 14 of its own units, and the pad of 8 is 2.
    EXPECT_EQ(b.child(camera, 1).box, (Rect{693, 393, 18, 18}));
}

TEST(Nodes, AMaskCropsNoDrawingWithinAClipThatCodeMayMove) {
    // A strip of pages that code slides through a window: its drawings must be baked whole, or what
    // starts outside the window stays cut off once it slides in. A drawing outside any clip stays put.
    Built b = buildClean(
        "class Popup\n"
        "  group mask=350,180,580,290\n"
        "    draw room\n"
        "    clip strip at=-600,0\n"
        "      draw key\n"
        "      group\n"
        "        draw drawer\n");
    const NodeData& window = b.child(b.root("Popup"), 0);
    const NodeData& strip = b.child(window, 1);
    // An empty crop means that the drawing is baked whole.
    const auto crop = [&](const NodeData& drawing) {
        return b.result.requests.at(static_cast<std::size_t>(drawing.picture)).crop;
    };
    EXPECT_EQ(crop(b.child(window, 0)), (Rect{350, 180, 580, 290}));
    EXPECT_FALSE(crop(b.child(strip, 0)));
    // The plain group between strip and drawer changes nothing, since the clip further up can
    // still move it.
    EXPECT_FALSE(crop(b.child(b.child(strip, 1), 0)));
}

TEST(Nodes, SamePictureTwiceIsBakedOnceAtTheLargerScale) {
    Built b = buildClean("class A\n  draw key\n  draw key scale=2\n  draw key without=knob\n");
    // Three draws make two requests: scale does not tell pictures apart, but without= does, as it
    // changes what is painted.
    ASSERT_EQ(b.result.requests.size(), 2u);
    const NodeData& root = b.root("A");
    EXPECT_EQ(b.child(root, 0).picture, b.child(root, 1).picture);
    // The shared request takes the larger need, 1.5 * 2 = 3 pixels a unit, whichever of the two
    // draws asks for it.
    EXPECT_DOUBLE_EQ(b.result.requests[static_cast<std::size_t>(b.child(root, 0).picture)].pixelsPerUnit, 3);
}

TEST(Nodes, InstancesAndPropertiesAndFit) {
    Built b = buildClean(
        "class Icon\n"
        "  draw key\n"
        "class Strip\n"
        "  clip slot is=Icon fit=0,0,120,120 alpha=0.5 hidden ghost\n"
        "  text label box=0,0,100,20 key=title.play size=18 color=#102030 outline=#ffffff align=start "
        "anchor=top face=serif bold\n"
        "  fill 0,0,10,10 color=#ff8000 add\n"
        "  group mask=0,0,50,50 tint=#808080 button rotate=90 skewx=5 sx=2 detail=2\n");
    const NodeData& strip = b.root("Strip");
    const NodeData& slot = b.child(strip, 0);
    // The instance records the name of its class, and the class may be shown elsewhere at another
    // size.
    EXPECT_EQ(slot.className, "Icon");
    EXPECT_FLOAT_EQ(slot.pose.alpha, 0.5f);
    EXPECT_TRUE(slot.hidden && slot.ghost);
    const NodeData& text = b.child(strip, 1);
    EXPECT_EQ(text.name, "label");
    EXPECT_EQ(text.text.key, "title.play");
    EXPECT_EQ(text.text.color, 0x102030u);
    EXPECT_EQ(text.text.outline, 0xffffffu);
    EXPECT_EQ(text.text.align, TextAlign::Start);
    EXPECT_EQ(text.text.anchor, TextAnchor::Top);
    EXPECT_EQ(text.text.face, Typeface::Serif);
    EXPECT_TRUE(text.text.bold);
    EXPECT_EQ(b.child(strip, 2).color, 0xff8000u);
    EXPECT_TRUE(b.child(strip, 2).additive);
    const NodeData& group = b.child(strip, 3);
    // The script says only button, so solid must follow from it.
    EXPECT_TRUE(group.button && group.solid);
    EXPECT_EQ(group.color, 0x808080u);
    EXPECT_FLOAT_EQ(group.pose.scaleX, 2);
    // The key, 60 wide, is fitted to 120: so the class Icon shows at twice its size and is baked so.
    EXPECT_FLOAT_EQ(slot.pose.scaleX, 2);
    // The key is 60 x 20, and fitting takes the smaller of 120 / 60 and 120 / 20, so that it stays
    // inside the box: 1.5 * 2 = 3.
    EXPECT_DOUBLE_EQ(b.result.requests.at(0).pixelsPerUnit, 3);
}

TEST(Nodes, BadLinesNameFileLineAndFault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"draw room\n", "study.clips:1: 'draw' stands inside a class"},
        {"blob\n", "study.clips:1: unknown statement 'blob'"},
        {"class A\n  blob 1\n", "study.clips:2: unknown statement 'blob'"},
        {"class A\n  draw\n", "study.clips:2: 'draw' needs more"},
        {"class A\n  draw missing\n", "study.clips:2: unknown id 'missing'"},
        {"class A\n  draw room colour=#fff\n", "study.clips:2: unknown property 'colour' for draw"},
        {"class A\n  draw room at=1\n", "study.clips:2: '1' for at= should be 2 numbers"},
        {"class A\n  draw room x=left\n", "study.clips:2: bad number 'left' for x="},
        {"class A\n  draw room alpha=2\n", "alpha= should be from 0 to 1"},
        {"class A\n  draw room room\n", "unexpected 'room' in draw"},
        {"class A\n  draw room at=1,2 at=3,4\n", "'at' is given twice"},
        {"class A\n  fill 0,0,10,10\n", "fill needs color="},
        {"class A\n  fill 0,0,10 color=#ffffff\n", "should be 4 numbers"},
        {"class A\n  fill 0,0,-1,10 color=#ffffff\n", "negative size"},
        {"class A\n  fill 0,0,1,1 color=red\n", "bad colour 'red' for color=: write #rrggbb"},
        {"class A\n  text box=0,0,1,1 align=middle\n", "align= is start, center, end, left or right"},
        {"class A\n  text\n", "text needs box="},
        {"class A\n  camera 0,0,10,10\n", "camera needs into="},
        {"class A\n  frames 3\n  draw room on=4\n", "study.clips:3: frame '4' is outside 1..3"},
        {"class A\n  frames 3\n  draw room on=3..1\n", "ends before it starts"},
        {"class A\n  states a b\n  on c\n    draw room\n", "study.clips:3: unknown label 'c'"},
        {"class A\n  frames 0\n", "'0' for frames should be a whole number from 1"},
        {"class A\n  frames 2\n  loop 3\n", "study.clips:3: the frames are already given at line 2"},
        {"class A\n  states a a\n", "label 'a' is given twice"},
        {"class A\n  timeline +2 a\n", "a timeline starts with a label"},
        {"class A\n  group\n    frames 2\n", "study.clips:3: 'frames' stands directly under a clip or class"},
        {"class A\n  frames 4\n  clip c\n    move 1..2 width=3\n", "move changes x, y, at"},
        {"class A\n  frames 4\n  clip c\n    move 1..2 x=1 ease=wobble\n", "unknown ease 'wobble'"},
        {"class A\n  move 1 x=3\n", "a class has no clip above it"},
        {"class A\n  clip c is=Nobody\n", "study.clips:2: unknown class 'Nobody'"},
        {"class B\nclass A\n  clip c is=B hit=key\n", "study.clips:3: a clip with is= shows its class"},
        {"class B\nclass A\n  clip c is=B\n    draw key\n", "study.clips:3: a clip with is= shows its class"},
        {"class A\nclass A\n", "study.clips:2: class 'A' is already defined at study.clips:1"},
        {"class A\n  draw room detail=0\n", "detail= should be above 0"},
        {"class A\n  group pivot=middle\n", "pivot= (X,Y or center"},
        {"class A\n  hit 1,2,3,4 pad=-1\n", "pad= should not be negative"},
        {"class A\n  clip c hit=nothing\n", "'nothing' covers nothing that a finger could press"},
        {"class A\n  class B\n", "a class stands at the top level only"},
    };
    // Each text is built afresh, so an error cannot leak into the next case. A text that yields no
    // error at all ends the whole test, while a wrong message lets the remaining cases run.
    for (const Case& c : cases) {
        Built b = build(c.text);
        ASSERT_FALSE(b.diagnostics.errors.empty()) << c.text;
        EXPECT_NE(b.diagnostics.errors.front().find(c.error), std::string::npos)
            << c.text << "gave: " << b.diagnostics.errors.front();
    }
}

TEST(Nodes, OneBadLineDoesNotHideTheNext) {
    Built b = build("class A\n  draw nope\n  fill 1,2 color=#000000\n  draw room\n");
    // One error is for the unknown id and one for the fill with two numbers instead of four.
    // Neither line leaves a node behind, so the last draw is the only child.
    EXPECT_EQ(b.diagnostics.errors.size(), 2u);
    EXPECT_EQ(b.root("A").children.size(), 1u);
}

}  // namespace
}  // namespace tamboril::artc
