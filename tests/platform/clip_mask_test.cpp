#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/painter.h"
#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

// 8 x 8 pixels, lossless: the left half red, the right half blue.
constexpr unsigned char halvesWebp[] = {
    0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x12, 0x00, 0x00,
    0x00, 0x2f, 0x07, 0xc0, 0x01, 0x00, 0x0f, 0x10, 0xf3, 0xbf, 0xff, 0xf3, 0x1f, 0x0e, 0xfa, 0x10, 0xd1, 0xff, 0x00,
};

// Artwork whose pictures decode, so that the painter can show them.
class PaintedAssets : public FakeAssets {
public:
    std::optional<std::string> read(std::string_view entry) const override {
        if (entry != "halves.webp") return std::nullopt;
        return std::string(reinterpret_cast<const char*>(halvesWebp), sizeof halvesWebp);
    }
};

// A strip of two pages that slides by 600 inside a masked window, as a pop-up's pages do: the button on
// the second page starts well outside the window.
class SlidingStrip : public StageTest {
public:
    void SetUp() override {
        assets = std::make_shared<PaintedAssets>();
        // An opaque picture, as most of a button's are.
        assets->artwork_.pictures.push_back({"halves.webp", {-100, -30, 200, 60}, 8, 8, true});
        define("Popup", clip("popup", {group({clip("strip", {text("page", {238, 190, 300, 100}, "words"),
                                                             clip("button", {picture(0)}).at(1128, 420)})
                                                  .at(112, 0)})
                                           .masked({350, 180, 580, 290})}));
        popup = place("Popup");
    }

    // The item of the button's picture, if it is in the list.
    static const DrawItem* pictureIn(const DrawList& list) {
        for (const DrawItem& item : list) {
            if (item.kind == DrawItem::Kind::Picture) return &item;
        }
        return nullptr;
    }

    Clip popup;
};

TEST_F(SlidingStrip, APictureThatSlidesIntoTheMaskIsListedWithinIt) {
    const DrawList before = stage.drawList();
    const DrawItem* hidden = pictureIn(before);
    ASSERT_NE(hidden, nullptr);
    ASSERT_TRUE(hidden->mask.has_value());
    EXPECT_EQ(*hidden->mask, (Rect{350, 180, 580, 290}));
    EXPECT_FLOAT_EQ(hidden->toStage.tx, 1240);  // outside the window, to its right

    scope.tween(popup["strip"], Milliseconds(500), {.x = 112 - 600});
    frames(15);
    const DrawList after = stage.drawList();
    const DrawItem* shown = pictureIn(after);
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->toStage.tx, 640);
    EXPECT_FLOAT_EQ(shown->toStage.ty, 420);
    ASSERT_TRUE(shown->mask.has_value());
    EXPECT_EQ(*shown->mask, (Rect{350, 180, 580, 290}));
    const Rect onStage = shown->toStage.apply(shown->box);
    EXPECT_EQ(onStage.intersected(*shown->mask), onStage) << "the whole picture lies within the window";
}

TEST_F(SlidingStrip, APictureThatSlidesIntoTheMaskIsPainted) {
    Offscreen screen;
    screen.paint(stage.drawList());
    EXPECT_EQ(screen.pixel(600, 420), 0x000000u) << "the page's place in the window is empty at first";

    // Painted on every frame of the slide, as the window does, then at rest.
    scope.tween(popup["strip"], Milliseconds(500), {.x = 112 - 600});
    for (int i = 0; i < 15; ++i) {
        frames(1);
        screen.paint(stage.drawList());
    }
    EXPECT_EQ(screen.pixel(600, 420), 0xff0000u) << "the picture's left half";
    EXPECT_EQ(screen.pixel(680, 420), 0x0000ffu) << "the picture's right half";
    EXPECT_EQ(screen.takeErrors(), "");

    // And back out again: nothing of it is left in the window.
    scope.tween(popup["strip"], Milliseconds(500), {.x = 112});
    frames(15);
    screen.paint(stage.drawList());
    EXPECT_EQ(screen.pixel(600, 420), 0x000000u);
}

}  // namespace
}  // namespace tamboril::testing
