/*
 * Checks that artwork survives the trip through encodeArtwork and decodeArtwork, and that the
 * decoder refuses input that is inconsistent or damaged. The tests work from the small tree built
 * by sample(), either as it is, with one field spoilt, or with its encoded bytes cut or altered.
 * The decoder reports refusal through a result that tests false, so a successful result is checked
 * before it is dereferenced. Consistency is enforced on decoding: the spoilt trees are encoded
 * first and must then fail to decode.
 */
#include "platform/clip_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tamboril {
namespace {

// A class with a clip that holds a picture, a text and a moving group: every field set to something
// other than its default.
Artwork sample() {
    // Nodes refer to each other by index, and a parent comes before its children: 0 is the root, 1
    // the group, 2 the drawing inside it, 3 the text. The damage table below addresses these
    // positions, so reordering the nodes changes what its cases test.
    Artwork a;
    PictureData picture;
    picture.entry = "pictures/0.webp";
    picture.area = {-3.5f, 2, 40, 20};
    picture.pixelWidth = 60;
    picture.pixelHeight = 30;
    picture.opaque = true;
    picture.maskColumns = 10;
    picture.maskRows = 5;
    // Ten columns by five rows make 50 cells; at one bit each they need 7 bytes. Dropping one byte
    // must make the artwork invalid.
    picture.mask = {0xff, 0x01, 0x80, 0x00, 0x7f, 0x3c, 0x02};
    a.pictures.push_back(picture);

    NodeData root;
    root.name = root.className = "Desk";
    root.timeline.frames = 9;
    root.timeline.startsPlaying = true;
    // Frames count from 1 and the last one is included, so a label or stop on 9 is valid in a clip
    // of 9 frames, while 10 is not.
    root.timeline.labels = {{"shut", 1}, {"open", 9}};
    root.timeline.stops = {1, 9};
    root.timeline.jumps = {{8, 2}};
    root.children = {1, 3};
    a.nodes.push_back(root);

    NodeData group;
    group.kind = NodeData::Kind::Group;
    group.firstFrame = 2;
    group.lastFrame = 9;
    group.pose = {1, 2, 1.5f, 0.5f, 30, 5, -5, 0.25f};
    group.pivot = {10, 20};
    // The second motion starts and ends on frame 3, so a span of a single frame has to be accepted
    // too.
    group.motions = {{Motion::Property::Y, 1, 9, 34, Ease::QuadOut},
                     {Motion::Property::Alpha, 3, 3, 0, Ease::BounceOut}};
    group.mask = Rect{0, 0, 50, 60};
    group.color = 0x808080;
    group.additive = group.ghost = group.button = true;
    group.children = {2};
    a.nodes.push_back(group);

    NodeData drawing;
    drawing.kind = NodeData::Kind::Picture;
    drawing.picture = 0;
    drawing.hidden = drawing.solid = true;
    a.nodes.push_back(drawing);

    NodeData text;
    text.kind = NodeData::Kind::Text;
    text.name = "hint";
    text.box = {1, 2, 300, 40};
    text.text = {"lock.hint", "", 18, 0x102030, 0xffffff, TextAlign::End, TextAnchor::Bottom, Typeface::Mono, true};
    a.nodes.push_back(text);

    // Maps a class name to the index of its node, which must be one without a parent.
    a.classes["Desk"] = 0;
    return a;
}

void expectSame(const Artwork& x, const Artwork& y) {
    // Encoding is deterministic, so equal bytes mean equal artwork; the fields are checked for what the
    // bytes cannot show, that nothing was dropped on the way.
    EXPECT_EQ(encodeArtwork(x), encodeArtwork(y));
    // ASSERT leaves this helper on a mismatch, before the fixed indexes below could reach past the
    // end of y.nodes.
    ASSERT_EQ(x.nodes.size(), y.nodes.size());
    EXPECT_EQ(y.pictures.at(0).mask, x.pictures.at(0).mask);
    EXPECT_EQ(y.nodes[1].pose, x.nodes[1].pose);
    EXPECT_EQ(y.nodes[1].motions[1].ease, Ease::BounceOut);
    EXPECT_EQ(y.nodes[3].text.outline, x.nodes[3].text.outline);
    EXPECT_EQ(y.nodes[0].timeline.labels[1].name, "open");
    EXPECT_EQ(y.classes, x.classes);
}

TEST(ClipData, RoundTrip) {
    Artwork a = sample();
    auto back = decodeArtwork(encodeArtwork(a));
    ASSERT_TRUE(back);
    expectSame(a, *back);
    // Artwork without nodes is valid and must not be mistaken for a failed decode.
    auto empty = decodeArtwork(encodeArtwork(Artwork{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->nodes.empty());
}

TEST(ClipData, RejectsInconsistentArtwork) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The indexes fit
        // the four nodes of sample(): child 7 does not exist, and node 3 added under node 1
        // already belongs to the root.
        void (*damage)(Artwork&);
    } cases[] = {
        {"child out of range", [](Artwork& a) { a.nodes[0].children.push_back(7); }},
        {"child before parent (a cycle)", [](Artwork& a) { a.nodes[2].children.push_back(1); }},
        {"child of itself", [](Artwork& a) { a.nodes[3].children.push_back(3); }},
        {"two parents", [](Artwork& a) { a.nodes[1].children.push_back(3); }},
        {"picture out of range", [](Artwork& a) { a.nodes[2].picture = 1; }},
        {"picture node without a picture", [](Artwork& a) { a.nodes[2].picture = -1; }},
        {"class on a missing node", [](Artwork& a) { a.classes["Lost"] = 9; }},
        {"class on a child", [](Artwork& a) { a.classes["Inner"] = 3; }},
        {"mask of the wrong size", [](Artwork& a) { a.pictures[0].mask.pop_back(); }},
        {"label past the end", [](Artwork& a) { a.nodes[0].timeline.labels[1].frame = 10; }},
        {"stop past the end", [](Artwork& a) { a.nodes[0].timeline.stops.push_back(12); }},
        {"jump to frame 0", [](Artwork& a) { a.nodes[0].timeline.jumps[0].to = 0; }},
        {"span past the clip's frames", [](Artwork& a) { a.nodes[1].lastFrame = 10; }},
        {"span backwards", [](Artwork& a) { a.nodes[1].firstFrame = 9, a.nodes[1].lastFrame = 3; }},
        {"motion past the clip's frames", [](Artwork& a) { a.nodes[1].motions[0].last = 12; }},
        {"not a number", [](Artwork& a) { a.nodes[1].pose.x = std::nanf(""); }},
        {"colour too large", [](Artwork& a) { a.nodes[1].color = 0x1000000; }},
        {"no frames", [](Artwork& a) { a.nodes[0].timeline.frames = 0; }},
        {"negative box", [](Artwork& a) { a.nodes[3].box.width = -1; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage from causing the refusal expected of
        // the next.
        Artwork a = sample();
        c.damage(a);
        EXPECT_FALSE(decodeArtwork(encodeArtwork(a))) << c.what;
    }
}

TEST(ClipData, RejectsDamagedBytesWithoutCrashing) {
    std::string bytes = encodeArtwork(sample());
    // Every shortened copy, and a byte too many.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // Sizes run from 0 to one less than the full length, so the intact string is left out.
        EXPECT_FALSE(decodeArtwork(bytes.substr(0, size))) << size;
    }
    // Adds a real zero byte as a char; the literal "\0" would be taken as an empty C string and
    // add nothing.
    EXPECT_FALSE(decodeArtwork(bytes + '\0'));
    // Each byte changed in turn: whatever decodes must still be consistent, so that it encodes alike.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These masks flip the lowest bit, the highest bit and all eight bits of the byte.
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ flip);
            // Refusal is not required here, since a changed byte can still give valid artwork, for
            // instance another colour.
            if (auto artwork = decodeArtwork(damaged)) {
                EXPECT_TRUE(decodeArtwork(encodeArtwork(*artwork))) << i;
            }
        }
    }
    // A count that promises far more than there is.
    std::string huge = bytes.substr(0, 6) + std::string("\xff\xff\xff\xff\x0f", 5);
    // The first six bytes are kept and a count follows. Read seven bits at a time, lowest group
    // first, its five bytes give 4294967295, with no data behind it.
    EXPECT_FALSE(decodeArtwork(huge));
    // Six characters, as long as the prefix kept above, and nothing after them.
    EXPECT_FALSE(decodeArtwork("TWART\x02"));
}

}  // namespace
}  // namespace tamboril
