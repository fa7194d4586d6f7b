/*
 * Checks the list of draw items that a stage makes from its clips. One scene holds a picture, a
 * lamp with every kind of look, a hit area and a masked window, and each test reads the list
 * afresh after changing a clip. Order, positions, colours and masks are compared as data, so
 * nothing is rendered here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Drawing : public StageTest {
public:
    void SetUp() override {
        // Pushed first, so it has index 0, which picture(0) in the scene refers to.
        assets->artwork_.pictures.push_back({"back.webp", {0, 0, 1280, 720}, 1920, 1080, true});
        define("Scene", clip("scene", {picture(0),
                                       clip("lamp", {fill({0, 0, 10, 10}, 0xff0000)})
                                           .at(100, 50)
                                           .alpha(0.5f)
                                           .tinted(0x808080)
                                           .set(&NodeData::additive),
                                       clip("hint", {hitArea({0, 0, 30, 30})}),
                                       clip("window", {fill({0, 0, 100, 100})}).masked({10, 10, 20, 20}).at(500, 0)}));
        scene = place("Scene");
    }
    Clip scene;
};

TEST_F(Drawing, TheListPaintsBackToFrontWithPosesAndLooks) {
    DrawList list = stage.drawList();
    ASSERT_EQ(list.size(), 3u);  // a hit area is unseen
    EXPECT_EQ(list[0].kind, DrawItem::Kind::Picture);
    EXPECT_EQ(list[0].picture, &assets->artwork().pictures[0]);
    EXPECT_EQ(list[0].assets, assets);
    EXPECT_EQ(list[1].kind, DrawItem::Kind::Fill);
    EXPECT_EQ(list[1].toStage.tx, 100);
    EXPECT_EQ(list[1].toStage.ty, 50);
    EXPECT_FLOAT_EQ(list[1].alpha, 0.5f);
    // The fill's 0xff0000 is scaled channel by channel by 0x808080: red 0xff becomes 0x80, while
    // green and blue stay 0.
    EXPECT_EQ(list[1].color, 0x800000u);  // its red under a grey tint
    EXPECT_TRUE(list[1].additive);
    // The mask is given in the window's own space, so its x of 10 moves by the window's 500 to 510
    // on the stage.
    EXPECT_EQ(list[2].mask, (Rect{510, 10, 20, 20}));
}

TEST_F(Drawing, EqualListsAreTheSamePicture) {
    DrawList first = stage.drawList();
    EXPECT_EQ(stage.drawList(), first);
    scene["lamp"].setX(101);
    EXPECT_NE(stage.drawList(), first);
    scene["lamp"].setX(100);
    EXPECT_EQ(stage.drawList(), first);
    scene["lamp"].hide();
    EXPECT_EQ(stage.drawList().size(), 2u);
    scene["lamp"].show();
    scene["lamp"].setAlpha(0);  // unseen, though it takes presses
    EXPECT_EQ(stage.drawList().size(), 2u);
}

TEST_F(Drawing, AGlowSpansTheItemsOfItsClip) {
    scene["window"].setGlow(Glow{0xffff00, 0.8f, 30});
    DrawList list = stage.drawList();
    ASSERT_EQ(list.size(), 4u);
    // The glow comes just before the items it covers: it takes index 2, the window's fill moves to
    // 3, and the span of 1 counts that fill.
    EXPECT_EQ(list[2].kind, DrawItem::Kind::Glow);
    EXPECT_EQ(list[2].glowSpan, 1);
    EXPECT_EQ(list[2].color, 0xffff00u);
    EXPECT_FLOAT_EQ(list[2].glowBlur, 30);
    scene["hint"].setGlow(Glow{});  // nothing seen, so no halo
    EXPECT_EQ(stage.drawList().size(), 4u);
    scene["window"].setGlow(std::nullopt);
    EXPECT_EQ(stage.drawList().size(), 3u);
}

}  // namespace
}  // namespace tamboril::testing
