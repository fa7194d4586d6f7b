#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/heap.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/picture_decoder.h"
#include "platform/desktop/text_raster.h"
#include "platform/language.h"
#include "tests/common/files.h"

namespace tamboril {
namespace {

// The heap as the game has it, from before the first test.
[[maybe_unused]] const bool returningHeap = (returnLargeBlocksWhenFreed(), true);

// 8 x 8 pixels, lossless: the left half red, the right half blue.
constexpr unsigned char halvesWebp[] = {
    0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x12, 0x00, 0x00,
    0x00, 0x2f, 0x07, 0xc0, 0x01, 0x00, 0x0f, 0x10, 0xf3, 0xbf, 0xff, 0xf3, 0x1f, 0x0e, 0xfa, 0x10, 0xd1, 0xff, 0x00,
};

// 1920 x 1080 pixels, lossless, as a room is baked for a large screen: the left half red, the right blue.
constexpr unsigned char largeHalvesWebp[] = {
    0x52, 0x49, 0x46, 0x46, 0x8c, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x80, 0x00, 0x00,
    0x00, 0x2f, 0x7f, 0xc7, 0x0d, 0x01, 0x0f, 0x10, 0xf3, 0xbf, 0xff, 0xf3, 0x1f, 0x0e, 0x14, 0xb5, 0x6d, 0x03, 0x8d,
    0x3f, 0xe9, 0x21, 0xe8, 0x6b, 0x87, 0x23, 0xfa, 0x3f, 0x01, 0x1d, 0xbb, 0x62, 0xf3, 0x1f, 0xff, 0xf1, 0x1f, 0xff,
    0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1,
    0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f,
    0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff,
    0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1,
    0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0x1f, 0xff, 0xf1, 0xdf, 0x38, 0x03};

class FakeAssets : public Assets {
public:
    FakeAssets() {
        files["halves.webp"] = std::string(reinterpret_cast<const char*>(halvesWebp), sizeof halvesWebp);
        files["large-halves.webp"] =
            std::string(reinterpret_cast<const char*>(largeHalvesWebp), sizeof largeHalvesWebp);
    }
    const std::string& name() const override { return name_; }
    const Artwork& artwork() const override { return artwork_; }
    std::optional<std::string> read(std::string_view entry) const override {
        const auto found = files.find(std::string(entry));
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    bool has(std::string_view entry) const override { return files.count(std::string(entry)) != 0; }
    std::optional<std::string> text(std::string_view, std::string_view) const override { return std::nullopt; }

    std::map<std::string, std::string> files;

private:
    std::string name_ = "Fake";
    Artwork artwork_;
};

DrawItem fill(Rect box, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Fill;
    item.box = box;
    item.color = color;
    return item;
}

int red(Color c) {
    return static_cast<int>((c >> 16) & 0xff);
}
int green(Color c) {
    return static_cast<int>((c >> 8) & 0xff);
}
int blue(Color c) {
    return static_cast<int>(c & 0xff);
}

TEST(DesktopPainter, FillsAreStretchedWithTheStage) {
    // Half as wide as the stage and as high: the stage is squeezed, not letterboxed.
    Offscreen screen(640, 720);
    DrawItem item = fill({100, 100, 200, 100}, 0xff0000);
    item.toStage.tx = 200;  // stands at 300,100 .. 500,200 on the stage
    screen.paint({item});
    EXPECT_EQ(screen.pixel(160, 150), 0xff0000u);
    EXPECT_EQ(screen.pixel(245, 195), 0xff0000u);
    EXPECT_EQ(screen.pixel(140, 150), 0x000000u);
    EXPECT_EQ(screen.pixel(255, 150), 0x000000u);
    EXPECT_EQ(screen.pixel(200, 205), 0x000000u);
    EXPECT_EQ(screen.takeErrors(), "");
}

TEST(DesktopPainter, TurnedItemsAreDrawnAsTheirShape) {
    // 200 x 20 stood on end by a quarter turn about the origin, then moved to 400,100: it covers
    // x 380..400 and y 100..300 on the stage.
    DrawItem bar = fill({0, 0, 200, 20}, 0x00ff00);
    bar.toStage = {0, 1, -1, 0, 400, 100};
    Offscreen screen;
    screen.paint({bar});
    EXPECT_EQ(screen.pixel(390, 120), 0x00ff00u);
    EXPECT_EQ(screen.pixel(390, 290), 0x00ff00u);
    EXPECT_EQ(screen.pixel(390, 310), 0x000000u);
    EXPECT_EQ(screen.pixel(410, 120), 0x000000u);
    EXPECT_EQ(screen.pixel(500, 110), 0x000000u) << "not drawn lying down";
}

TEST(DesktopPainter, PicturesOfTheScreenAreWrittenAsPng) {
    Offscreen screen(64, 36);
    screen.paint({fill({0, 0, 640, 720}, 0xff8000)});
    const std::string path = testing::TempDir() + "desktop-painter-shot.png";
    ASSERT_EQ(screen.writePng(path), std::nullopt);
    std::ifstream file(path, std::ios::binary);
    std::string head(8, '\0');
    file.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    std::remove(path.c_str());
    EXPECT_NE(screen.writePng(testing::TempDir() + "no-such-folder/shot.png"), std::nullopt);
}

TEST(DesktopPainter, AlphaBlendsAndAdditiveAdds) {
    Offscreen screen(128, 72);
    DrawItem half = fill({0, 0, 640, 720}, 0xffffff);
    half.alpha = 0.5f;
    DrawItem base = fill({640, 0, 640, 720}, 0x400000);
    DrawItem light = fill({640, 0, 640, 720}, 0x404000);
    light.additive = true;
    screen.paint({half, base, light});
    EXPECT_NEAR(red(screen.pixel(10, 10)), 128, 2);
    EXPECT_NEAR(green(screen.pixel(10, 10)), 128, 2);
    EXPECT_NEAR(red(screen.pixel(100, 10)), 0x80, 2);
    EXPECT_NEAR(green(screen.pixel(100, 10)), 0x40, 2);
    EXPECT_EQ(blue(screen.pixel(100, 10)), 0);
}

TEST(DesktopPainter, PicturesAreDecodedTintedAndCutByTheirMask) {
    auto assets = std::make_shared<FakeAssets>();
    PictureData data;
    data.entry = "halves.webp";
    data.pixelWidth = data.pixelHeight = 8;

    DrawItem picture;
    picture.kind = DrawItem::Kind::Picture;
    picture.assets = assets;
    picture.picture = &data;
    picture.box = {0, 0, 400, 200};
    picture.toStage.ty = 100;
    picture.mask = Rect{0, 0, 300, 720};

    DrawItem tinted = picture;
    tinted.toStage.ty = 400;
    tinted.mask.reset();
    tinted.color = 0x808080;

    Offscreen screen;
    screen.paint({picture, tinted});
    EXPECT_EQ(screen.pixel(100, 200), 0xff0000u);
    EXPECT_EQ(screen.pixel(250, 200), 0x0000ffu);
    EXPECT_EQ(screen.pixel(350, 200), 0x000000u) << "outside the mask";
    EXPECT_EQ(screen.pixel(100, 50), 0x000000u);
    EXPECT_NEAR(red(screen.pixel(100, 500)), 0x80, 2);
    EXPECT_NEAR(blue(screen.pixel(350, 500)), 0x80, 2);
    EXPECT_EQ(screen.takeErrors(), "");

    // Drawn again from the cache, then from a package that lacks the picture.
    screen.paint({picture});
    EXPECT_EQ(screen.pixel(100, 200), 0xff0000u);
    auto empty = std::make_shared<FakeAssets>();
    empty->files.clear();
    picture.assets = empty;
    screen.paint({picture, fill({0, 0, 10, 10}, 0x00ff00)});
    EXPECT_EQ(screen.pixel(100, 200), 0x000000u);
    EXPECT_EQ(screen.pixel(5, 5), 0x00ff00u) << "the rest is still painted";
    EXPECT_NE(screen.takeErrors().find("halves.webp"), std::string::npos);
}

TEST(DesktopPainter, AnEmptyMaskHidesTheItem) {
    DrawItem item = fill({0, 0, 1280, 720}, 0xffffff);
    item.mask = Rect{500, 500, 0, 100};
    Offscreen screen(128, 72);
    screen.paint({item});
    EXPECT_EQ(screen.pixel(10, 10), 0x000000u);
}

TEST(DesktopPainter, AGlowIsASoftHaloBeneathItsSpan) {
    DrawItem glow;
    glow.kind = DrawItem::Kind::Glow;
    glow.color = 0xff0000;
    glow.glowBlur = 30;
    glow.glowSpan = 1;
    const DrawItem shape = fill({500, 300, 100, 100}, 0xffffff);
    const DrawItem after = fill({900, 300, 100, 100}, 0xffffff);

    Offscreen screen;
    screen.paint({glow, shape, after});
    EXPECT_EQ(screen.pixel(550, 350), 0xffffffu) << "the shape stays on top";
    const Color near = screen.pixel(604, 350);
    EXPECT_GT(red(near), 60);
    EXPECT_EQ(green(near), 0);
    EXPECT_GT(red(near), red(screen.pixel(620, 350))) << "fading outwards";
    EXPECT_EQ(screen.pixel(700, 350), 0x000000u);
    EXPECT_EQ(screen.pixel(896, 350), 0x000000u) << "items after the span get none";

    // A mask above the glowing clip cuts its halo too.
    glow.mask = Rect{0, 0, 550, 720};
    screen.paint({glow, shape});
    EXPECT_GT(red(screen.pixel(496, 350)), 60);
    EXPECT_EQ(screen.pixel(604, 350), 0x000000u);
}

TEST(DesktopPainter, NothingIsDecodedOrRasterisedTwiceAndPicturesGoWithTheirPackage) {
    auto assets = std::make_shared<FakeAssets>();
    PictureData data;
    data.entry = "halves.webp";
    TextData style;
    DrawItem picture;
    picture.kind = DrawItem::Kind::Picture;
    picture.assets = assets;
    picture.picture = &data;
    picture.box = {0, 0, 100, 100};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.style = &style;
    text.text = "Hello";
    text.box = {0, 0, 300, 60};
    DrawItem glow;
    glow.kind = DrawItem::Kind::Glow;
    glow.glowBlur = 10;
    glow.glowSpan = 1;

    Offscreen screen(320, 180);
    for (int i = 0; i < 3; ++i) screen.paint({picture, glow, text});
    PainterStats stats = screen.stats();
    EXPECT_EQ(stats.picturesDecoded, 1);
    EXPECT_EQ(stats.textsRasterised, 1);
    EXPECT_EQ(stats.glowsRendered, 1);

    text.text = "Goodbye";
    screen.paint({picture, text});
    screen.paint({picture, text});
    stats = screen.stats();
    EXPECT_EQ(stats.textsRasterised, 2);
    EXPECT_EQ(stats.textsKept, 2) << "the first text may come back";

    // A glow that fades is the same halo, drawn fainter.
    glow.color = 0xff0000;
    screen.paint({picture, glow, text});
    const int rendered = screen.stats().glowsRendered;
    // The strongest halo: red over black, where neither the picture nor white text lies.
    const auto halo = [&screen] {
        int strongest = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 30; x < 100; ++x) {  // right of the picture
                if (green(screen.pixel(x, y)) == 0) strongest = std::max(strongest, red(screen.pixel(x, y)));
            }
        }
        return strongest;
    };
    const int bright = halo();
    glow.alpha = 0.3f;
    screen.paint({picture, glow, text});
    EXPECT_EQ(screen.stats().glowsRendered, rendered);
    EXPECT_GT(bright, 50);
    EXPECT_LT(halo(), bright * 0.5);

    // The package is let go by everyone but the painter's cache: its picture goes with it.
    picture.assets.reset();
    assets.reset();
    screen.paint({text});
    EXPECT_EQ(screen.stats().picturesKept, 0);
}

TextData style(float size, TextAlign align = TextAlign::Center) {
    TextData data;
    data.size = size;
    data.color = 0xffffff;
    data.align = align;
    return data;
}

// A window's renderer without a display, where SDL can make one, with two painters that keep their
// pictures as the window's does: one to repaint, one to paint whole.
class HiddenWindow {
public:
    HiddenWindow(int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) {
            kept_ = std::make_unique<Painter>(renderer_, true);
            whole_ = std::make_unique<Painter>(renderer_, true);
        }
    }
    ~HiddenWindow() {
        kept_.reset();
        whole_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    bool ready() const { return kept_ != nullptr; }
    // The output's pixels after the painter painted the list.
    std::vector<std::uint32_t> paint(Painter& painter, const DrawList& list) {
        // What was on the output before is lost, as a window's is after a present.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0x12, 0x34, 0x56, 255);
        SDL_RenderClear(renderer_);
        painter.paint(list);
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
        return pixels;
    }
    Painter& kept() { return *kept_; }
    Painter& whole() { return *whole_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> kept_;
    std::unique_ptr<Painter> whole_;
};

// A frame that changes a little is repainted only there, and must come out as the same list painted
// whole: nothing of the last picture may stay where it changed.
TEST(DesktopPainter, RepaintingWhatChangedLeavesThePictureOfTheNewListPaintedWhole) {
    auto assets = std::make_shared<FakeAssets>();
    PictureData halves;
    halves.entry = "halves.webp";
    halves.opaque = true;
    DrawItem panel;
    panel.kind = DrawItem::Kind::Picture;
    panel.assets = assets;
    panel.picture = &halves;
    panel.box = {0, 0, 400, 400};
    panel.toStage.tx = 200;
    panel.toStage.ty = 100;
    const TextData clockStyle = style(30);
    DrawItem clock;
    clock.kind = DrawItem::Kind::Text;
    clock.style = &clockStyle;
    clock.box = {1000, 20, 200, 50};
    clock.text = "00:01";
    DrawItem glow;
    glow.kind = DrawItem::Kind::Glow;
    glow.color = 0xffcc00;
    glow.glowBlur = 20;
    glow.glowSpan = 1;
    const DrawItem wall = fill({0, 0, 1280, 720}, 0x204060);
    const DrawItem under = fill({300, 200, 100, 100}, 0xff00ff);  // beneath the panel
    const DrawItem spark = fill({900, 500, 60, 60}, 0xffffff);

    const DrawList before{wall, under, panel, glow, spark, clock};
    struct Case {
        const char* what;
        DrawList after;
        bool partial;
    };
    const auto changed = [&](auto change) {
        DrawList list = before;
        change(list);
        return list;
    };
    const Case cases[] = {
        {"the clock shows the next second", changed([](DrawList& l) { l[5].text = "00:02"; }), true},
        {"a glowing item moves", changed([](DrawList& l) { l[4].toStage.tx = -120; }), true},
        {"a glow fades", changed([](DrawList& l) { l[3].alpha = 0.4f; }), true},
        {"the panel moves off what it hid", changed([](DrawList& l) { l[2].toStage.tx = 260; }), true},
        {"the panel's picture goes", changed([](DrawList& l) { l[2].alpha = 0; }), true},
        {"an item is added", changed([&](DrawList& l) {
             l.push_back(fill({0, 0, 50, 50}, 0x00ff00));
         }),
         false},
        {"the wall changes colour", changed([](DrawList& l) { l[0].color = 0x604020; }), false},
    };
    for (const Case& c : cases) {
        HiddenWindow window(320, 180);
        if (!window.ready()) GTEST_SKIP() << "no renderer without a display: " << SDL_GetError();
        window.paint(window.kept(), before);
        const std::vector<std::uint32_t> repainted = window.paint(window.kept(), c.after);
        EXPECT_EQ(window.kept().stats().partialPaints, c.partial ? 1 : 0) << c.what;
        const std::vector<std::uint32_t> whole = window.paint(window.whole(), c.after);
        EXPECT_EQ(std::mismatch(repainted.begin(), repainted.end(), whole.begin()).first - repainted.begin(),
                  std::ssize(repainted))
            << c.what << ": the first pixel that differs";
    }
    // Nothing changed: nothing is painted, and the picture is still all there.
    HiddenWindow window(320, 180);
    const std::vector<std::uint32_t> first = window.paint(window.kept(), before);
    EXPECT_EQ(window.paint(window.kept(), before), first);
    EXPECT_EQ(window.kept().stats().unchangedPaints, 1);
    EXPECT_EQ(first[5 * 320 + 5] & 0xffffff, 0x204060u);
}

// What an opaque picture wholly covers is not painted; what shows beside it, or through a part that is
// not opaque, is.
TEST(DesktopPainter, ItemsBeneathAnOpaquePictureAreNotPainted) {
    auto assets = std::make_shared<FakeAssets>();
    PictureData opaque;
    opaque.entry = "halves.webp";
    opaque.opaque = true;
    PictureData seeThrough = opaque;
    seeThrough.opaque = false;
    DrawItem closeUp;
    closeUp.kind = DrawItem::Kind::Picture;
    closeUp.assets = assets;
    closeUp.picture = &opaque;
    closeUp.box = {100, 100, 800, 500};
    const DrawItem hiddenItem = fill({200, 200, 300, 300}, 0xff00ff);
    const DrawItem besideItem = fill({850, 200, 300, 300}, 0x00ff00);  // reaches past the close-up

    struct Case {
        const char* what;
        const PictureData* picture;
        float alpha;
        long hidden;
    };
    const Case cases[] = {
        {"opaque", &opaque, 1, 1},
        {"see-through", &seeThrough, 1, 0},
        {"faded", &opaque, 0.5f, 0},
    };
    for (const Case& c : cases) {
        DrawItem top = closeUp;
        top.picture = c.picture;
        top.alpha = c.alpha;
        Offscreen screen(640, 360);
        screen.paint({hiddenItem, besideItem, top});
        EXPECT_EQ(screen.stats().itemsHidden, c.hidden) << c.what;
        EXPECT_EQ(screen.pixel(560, 150), 0x00ff00u) << c.what;
        if (c.alpha >= 1) {
            EXPECT_EQ(screen.pixel(150, 150), 0xff0000u) << c.what;
        }
    }
}

TEST(DesktopPainter, DecodedPicturesStayWithinTheirBudgetLongestUnpaintedFirst) {
    // A stage-sized picture, as a room's is: a few dozen of them would be hundreds of megabytes.
    Offscreen source;
    source.paint({fill({0, 0, 1280, 720}, 0x336699)});
    const std::string path = ::testing::TempDir() + "painter-room.png";
    ASSERT_FALSE(source.writePng(path));
    const std::string room = readFile(path);
    ASSERT_FALSE(room.empty());

    constexpr int rooms = 40;
    auto assets = std::make_shared<FakeAssets>();
    std::vector<PictureData> pictures(rooms);
    auto item = [&](int n) {
        DrawItem picture;
        picture.kind = DrawItem::Kind::Picture;
        picture.assets = assets;
        picture.picture = &pictures[static_cast<std::size_t>(n)];
        picture.box = {0, 0, 1280, 720};
        return picture;
    };
    for (int n = 0; n < rooms; ++n) {
        pictures[static_cast<std::size_t>(n)].entry = "room" + std::to_string(n) + ".png";
        assets->files[pictures[static_cast<std::size_t>(n)].entry] = room;
    }

    Offscreen screen(320, 180);
    for (int n = 0; n < rooms; ++n) screen.paint({item(n)});
    const PainterStats afterAll = screen.stats();
    EXPECT_EQ(afterAll.picturesDecoded, rooms);
    EXPECT_GT(afterAll.picturesKept, 4) << "a room and its close-ups come back without decoding";
    EXPECT_LT(afterAll.picturesKept, rooms / 2);

    // What was painted last is still there; the first has gone and is decoded again.
    screen.paint({item(rooms - 1), item(rooms - 2)});
    EXPECT_EQ(screen.stats().picturesDecoded, rooms);
    screen.paint({item(0)});
    EXPECT_EQ(screen.stats().picturesDecoded, rooms + 1);
    EXPECT_EQ(screen.pixel(10, 10), 0x336699u);
    // A frame that paints more than the budget keeps all of it while it is painted.
    std::vector<DrawItem> everything;
    everything.reserve(static_cast<std::size_t>(rooms));
    for (int n = 0; n < rooms; ++n) everything.push_back(item(n));
    screen.paint(everything);
    EXPECT_EQ(screen.stats().picturesKept, rooms);
    // Making room for a new picture lets nothing go that the same frame paints further on.
    Offscreen fresh(320, 180);
    std::vector<DrawItem> firstTen;
    firstTen.reserve(10);
    for (int n = 0; n < 10; ++n) firstTen.push_back(item(n));
    fresh.paint(firstTen);
    std::vector<DrawItem> newFirst;
    for (int n = 10; n < 15; ++n) newFirst.push_back(item(n));
    newFirst.insert(newFirst.end(), firstTen.begin(), firstTen.end());
    fresh.paint(newFirst);
    EXPECT_EQ(fresh.stats().picturesDecoded, 15);
    EXPECT_EQ(fresh.stats().picturesKept, 15);
}

// A room baked at 1.5 times the stage is kept at the size it is drawn on a window of the stage's size,
// and decoded again whole once it is drawn larger, as a close-up that zooms in.
TEST(DesktopPainter, APictureIsKeptAtTheSizeItIsDrawnAndDecodedWholeWhenDrawnLarger) {
    auto assets = std::make_shared<FakeAssets>();
    PictureData data;
    data.entry = "large-halves.webp";
    DrawItem room;
    room.kind = DrawItem::Kind::Picture;
    room.assets = assets;
    room.picture = &data;
    room.box = {0, 0, 1280, 720};

    Offscreen screen(1280, 720);
    screen.paint({room});
    EXPECT_EQ(screen.stats().pictureBytesKept, std::size_t{1280} * 720 * 4);
    EXPECT_EQ(screen.pixel(5, 360), 0xff0000u);
    EXPECT_EQ(screen.pixel(636, 360), 0xff0000u);
    EXPECT_EQ(screen.pixel(643, 360), 0x0000ffu);
    EXPECT_EQ(screen.pixel(1275, 360), 0x0000ffu);
    // Drawn as large or smaller again, it is not decoded again.
    room.box = {0, 0, 640, 360};
    screen.paint({room});
    room.box = {0, 0, 1280, 720};
    screen.paint({room});
    EXPECT_EQ(screen.stats().picturesDecoded, 1);

    // Drawn at twice its place, its left half fills the window, and it is as sharp as it was baked.
    room.toStage = {2, 0, 0, 2, 0, 0};
    screen.paint({room});
    EXPECT_EQ(screen.stats().picturesDecoded, 2);
    EXPECT_EQ(screen.stats().pictureBytesKept, std::size_t{1920} * 1080 * 4);
    EXPECT_EQ(screen.pixel(1275, 360), 0xff0000u);
    room.toStage = {};
    screen.paint({room});
    EXPECT_EQ(screen.stats().picturesDecoded, 2) << "once whole, it stays whole";
    EXPECT_EQ(screen.pixel(643, 360), 0x0000ffu);
}

// Pictures of the large room under other names, each a picture of its own to the painter.
std::shared_ptr<FakeAssets> largeRooms(std::vector<PictureData>& pictures, int count) {
    auto assets = std::make_shared<FakeAssets>();
    pictures.assign(static_cast<std::size_t>(count), {});
    for (int n = 0; n < count; ++n) {
        PictureData& data = pictures[static_cast<std::size_t>(n)];
        data.entry = "room" + std::to_string(n) + ".webp";
        data.area = {0, 0, 1280, 720};
        data.pixelWidth = 1920;
        data.pixelHeight = 1080;
        assets->files[data.entry] = assets->files["large-halves.webp"];
    }
    return assets;
}

DrawItem pictureItem(const std::shared_ptr<FakeAssets>& assets, const PictureData& data, Rect box) {
    DrawItem item;
    item.kind = DrawItem::Kind::Picture;
    item.assets = assets;
    item.picture = &data;
    item.box = box;
    return item;
}

// Lets the painter's workers finish what it has given them, taking in what they have decoded.
void settle(Offscreen& screen, const std::vector<SoonPicture>& soon) {
    screen.expect(soon);
    for (int round = 0; round < 2000 && screen.stats().picturesDecoding > 0; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        screen.expect(soon);
    }
}

TEST(DesktopPainter, AFramesNewPicturesAreDecodedTogetherAndAllShowOnIt) {
    std::vector<PictureData> pictures;
    auto assets = largeRooms(pictures, 6);
    PictureData broken;
    broken.entry = "broken.webp";
    // Its header says 1920 x 1080, and the rest is cut off.
    assets->files[broken.entry] = assets->files["large-halves.webp"].substr(0, 40);
    DrawList frame;
    for (int n = 0; n < 6; ++n) {
        frame.push_back(
            pictureItem(assets, pictures[static_cast<std::size_t>(n)], {static_cast<float>(n) * 200, 0, 200, 100}));
    }
    frame.push_back(pictureItem(assets, broken, {0, 200, 400, 200}));
    frame.push_back(fill({0, 600, 100, 100}, 0x00ff00));

    Offscreen screen(1280, 720);
    screen.paint(frame);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(screen.pixel(n * 200 + 20, 50), 0xff0000u) << n;
        EXPECT_EQ(screen.pixel(n * 200 + 180, 50), 0x0000ffu) << n;
    }
    EXPECT_EQ(screen.pixel(50, 650), 0x00ff00u);
    EXPECT_EQ(screen.pixel(100, 300), 0x000000u);
    EXPECT_NE(screen.takeErrors().find("broken.webp"), std::string::npos);
    const PainterStats stats = screen.stats();
    EXPECT_EQ(stats.picturesKept, 7);  // the broken one too, as one not to try again
    EXPECT_EQ(stats.pictureBytesKept, std::size_t{6} * 200 * 113 * 4) << "each at the size it is drawn";
    EXPECT_EQ(stats.picturesDecoding, 0);
    screen.paint(frame);
    EXPECT_EQ(screen.stats().picturesDecoded, stats.picturesDecoded);
}

// A picture first painted small and further on in the same frame large, as a room behind its own close-up:
// the first place shows it reduced, the second whole.
TEST(DesktopPainter, APicturePaintedSmallThenLargeInOneFrameShowsAtBothSizes) {
    std::vector<PictureData> pictures;
    auto assets = largeRooms(pictures, 1);
    const DrawList frame = {pictureItem(assets, pictures[0], {0, 0, 320, 180}),
                            pictureItem(assets, pictures[0], {0, 200, 1280, 520})};
    Offscreen screen(1280, 720);
    screen.paint(frame);
    EXPECT_EQ(screen.pixel(20, 90), 0xff0000u);
    EXPECT_EQ(screen.pixel(300, 90), 0x0000ffu);
    EXPECT_EQ(screen.pixel(630, 400), 0xff0000u);
    EXPECT_EQ(screen.pixel(650, 400), 0x0000ffu);
    EXPECT_EQ(screen.stats().picturesDecoded, 2);
    EXPECT_EQ(screen.stats().pictureBytesKept, std::size_t{1920} * 1080 * 4) << "whole from then on";
    screen.paint(frame);
    EXPECT_EQ(screen.stats().picturesDecoded, 2);
    EXPECT_EQ(screen.pixel(300, 90), 0x0000ffu);
}

// What is foreseen is decoded before it is painted, and shows exactly as it would have without: the size it
// is decoded at is the one its frame would decode, or it is decoded again.
TEST(DesktopPainter, ForeseenPicturesAreDecodedAheadAndShowAsIfDecodedWhenPainted) {
    std::vector<PictureData> pictures;
    auto assets = largeRooms(pictures, 3);
    const std::vector<SoonPicture> soon = {{assets, &pictures[0]}, {assets, &pictures[1], 0.5f, 0.5f}};

    Offscreen screen(1280, 720);
    settle(screen, soon);
    EXPECT_EQ(screen.stats().picturesDecodedAhead, 2);
    EXPECT_EQ(screen.stats().picturesDecoded, 0);
    EXPECT_EQ(screen.stats().pictureBytesKept, std::size_t{4} * (1280 * 720 + 640 * 360));

    Offscreen direct(1280, 720);
    const DrawList asForeseen = {pictureItem(assets, pictures[0], {0, 0, 1280, 720})};
    screen.paint(asForeseen);
    direct.paint(asForeseen);
    EXPECT_EQ(screen.stats().picturesDecoded, 0) << "the frame waited for nothing";
    // The second is drawn larger than foreseen: decoded again at its size, as sharp as without foresight.
    const DrawList larger = {pictureItem(assets, pictures[1], {0, 0, 1280, 720})};
    screen.paint(larger);
    EXPECT_EQ(screen.stats().picturesDecoded, 1);
    direct.paint(larger);
    for (int x = 0; x < 1280; x += 7) {
        ASSERT_EQ(screen.pixel(x, 300), direct.pixel(x, 300)) << x;
    }
    screen.paint(asForeseen);
    direct.paint(asForeseen);
    for (int x = 0; x < 1280; x += 7) {
        ASSERT_EQ(screen.pixel(x, 300), direct.pixel(x, 300)) << x;
    }
}

TEST(DesktopPainter, DecodingAheadKeepsToTheBudgetAndLetsNothingOnTheScreenGo) {
    std::vector<PictureData> pictures;
    auto assets = largeRooms(pictures, 24);
    Offscreen screen(1280, 720);
    const DrawList shown = {pictureItem(assets, pictures[0], {0, 0, 1280, 720})};
    screen.paint(shown);
    std::vector<SoonPicture> soon;
    for (const PictureData& data : pictures) soon.push_back({assets, &data});
    settle(screen, soon);
    const PainterStats stats = screen.stats();
    const std::size_t room = std::size_t{1280} * 720 * 4;
    EXPECT_LE(stats.pictureBytesKept, std::size_t{48} << 20);
    EXPECT_GT(stats.picturesDecodedAhead, 5) << "as many as the budget holds";
    EXPECT_LT(stats.picturesDecodedAhead, 23);
    EXPECT_EQ(stats.pictureBytesKept, room * static_cast<std::size_t>(stats.picturesKept));
    screen.paint(shown);
    EXPECT_EQ(screen.stats().picturesDecoded, 1) << "what the screen shows stayed";
    screen.paint({pictureItem(assets, pictures[1], {0, 0, 1280, 720})});
    EXPECT_EQ(screen.stats().picturesDecoded, 1) << "the likeliest came first";
}

// A level left while its pictures are still being decoded ahead: nothing of it stays, and nothing is
// touched after it has gone.
TEST(DesktopPainter, APackageLetGoWhileItsPicturesDecodeLeavesNothing) {
    std::vector<PictureData> pictures;
    auto assets = largeRooms(pictures, 8);
    std::vector<SoonPicture> soon;
    for (const PictureData& data : pictures) soon.push_back({assets, &data});
    {
        Offscreen gone(1280, 720);
        gone.expect(soon);
    }  // a painter closed with work queued
    Offscreen screen(1280, 720);
    screen.expect(soon);
    screen.paint({pictureItem(assets, pictures[0], {0, 0, 1280, 720})});
    assets.reset();
    const DrawList other = {fill({0, 0, 10, 10}, 0xffffff)};
    screen.paint(other);
    settle(screen, soon);
    screen.paint(other);
    EXPECT_EQ(screen.stats().picturesKept, 0);
    EXPECT_EQ(screen.stats().pictureBytesKept, 0u);
    EXPECT_EQ(screen.stats().picturesDecoding, 0);
    EXPECT_EQ(screen.pixel(5, 5), 0xffffffu);
}

std::string bytesOf(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// With no workers the caller decodes what it waits for, the frame's first; what is cancelled never comes.
TEST(PictureDecoder, WhatIsWaitedForIsDecodedAndWhatIsCancelledNeverComes) {
    const std::string room = bytesOf(largeHalvesWebp, sizeof largeHalvesWebp);
    PictureDecoder decoder(0, 0);
    const std::uint64_t ahead = decoder.submit(room, 960, 540, PictureDecoder::Priority::Ahead);
    const std::uint64_t dropped = decoder.submit(room, 0, 0, PictureDecoder::Priority::Now);
    const std::uint64_t broken = decoder.submit("RIFF", 0, 0, PictureDecoder::Priority::Now);
    const std::uint64_t never = decoder.submit(room, 0, 0, PictureDecoder::Priority::Ahead);
    decoder.cancel(dropped);
    EXPECT_TRUE(decoder.collect().empty()) << "nobody decoded anything yet";
    std::vector<DecodedPicture> got = decoder.collect({ahead, broken, dropped});
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.job < b.job; });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].job, ahead);
    EXPECT_EQ(got[0].width, 960);
    EXPECT_EQ(got[0].height, 540);
    ASSERT_EQ(got[0].pixels.size(), std::size_t{960} * 540 * 4);
    // Blue, green, red, alpha: red on the left, blue on the right.
    EXPECT_EQ(got[0].pixels[2], 0xff);
    EXPECT_EQ(got[0].pixels[0], 0x00);
    EXPECT_EQ(got[0].pixels[959 * 4], 0xff);
    EXPECT_EQ(got[1].job, broken);
    EXPECT_TRUE(got[1].pixels.empty());
    EXPECT_EQ(decoder.unfinished(), 1u) << "the one still ahead";
    decoder.cancel(never);
    EXPECT_EQ(decoder.unfinished(), 0u);
}

TEST(PictureDecoder, WorkersDecodeEveryJobOnceAndStopWithWorkQueued) {
    const std::string room = bytesOf(largeHalvesWebp, sizeof largeHalvesWebp);
    const std::string small = bytesOf(halvesWebp, sizeof halvesWebp);
    std::vector<std::uint64_t> jobs;
    {
        PictureDecoder decoder(2, 1);
        for (int n = 0; n < 12; ++n) {
            jobs.push_back(decoder.submit(n % 2 ? room : small, n % 2 ? 640 + n : 0, n % 2 ? 360 : 0,
                                          n % 3 ? PictureDecoder::Priority::Now : PictureDecoder::Priority::Ahead));
        }
        decoder.hurry(jobs[0]);
        std::vector<DecodedPicture> got = decoder.collect(jobs);
        ASSERT_EQ(got.size(), jobs.size());
        std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.job < b.job; });
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].job, jobs[n]);
            EXPECT_EQ(got[n].width, n % 2 ? 640 + static_cast<int>(n) : 8);
            EXPECT_EQ(got[n].pixels.size(), static_cast<std::size_t>(got[n].width) * got[n].height * 4);
        }
        EXPECT_EQ(decoder.unfinished(), 0u);
        for (int n = 0; n < 30; ++n) decoder.submit(room, 0, 0, PictureDecoder::Priority::Ahead);
    }  // stops without waiting for the queue
}

// A level's walk decodes its rooms one after another, at 1.5 times the stage, and the level is then left
// and another opened: each time, what its pictures took must go back to the system, or the process keeps
// the largest pictures it ever decoded and grows with every level.
TEST(DesktopPainter, ALevelsDecodedPicturesGoBackToTheSystemOnceItIsLeft) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer has a heap of its own";
#endif
    Offscreen source(1920, 1080);
    source.paint({fill({0, 0, 1280, 720}, 0x664422)});
    const std::string path = ::testing::TempDir() + "painter-large-room.png";
    ASSERT_FALSE(source.writePng(path));
    const std::string room = readFile(path);
    ASSERT_FALSE(room.empty());

    constexpr int rooms = 12;
    std::vector<PictureData> pictures(rooms);
    for (int n = 0; n < rooms; ++n) pictures[static_cast<std::size_t>(n)].entry = "room" + std::to_string(n) + ".png";
    TextData words = style(30);
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.style = &words;
    text.box = {0, 0, 600, 60};

    Offscreen screen(1280, 720);
    // What the tests before this one left free in the heap.
    const std::size_t heldBefore = heapHeldFree();
    for (int level = 1; level <= 3; ++level) {
        auto assets = std::make_shared<FakeAssets>();
        for (const PictureData& picture : pictures) assets->files[picture.entry] = room;
        for (int n = 0; n < rooms; ++n) {
            DrawItem picture;
            picture.kind = DrawItem::Kind::Picture;
            picture.assets = assets;
            picture.picture = &pictures[static_cast<std::size_t>(n)];
            picture.box = {0, 0, 1280, 720};
            // A text of the room, which stays in the painter's cache while the room's picture goes.
            text.text = "level " + std::to_string(level) + ", room " + std::to_string(n);
            screen.paint({picture, text});
        }
        EXPECT_EQ(screen.pixel(10, 700), 0x664422u);
        assets.reset();
        screen.paint({text});
        EXPECT_EQ(screen.stats().picturesKept, 0) << level;
        // One room of this size is 8 MB of pixels, and each level leaves it in several pieces: a heap that
        // kept them would hold megabytes more after every level.
        EXPECT_LT(heapHeldFree(), heldBefore + (std::size_t{2} << 20)) << "after level " << level;
    }
}

TEST(DesktopText, LongTextsWrapThenShrinkToFitTheirBox) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"arabic", "مرحبا بك في الغابة، ابحث عن المفتاح المخفي تحت الطاولة وافتح الباب القديم"},
        // Thai has no spaces between words: it must still break between them.
        {"thailand", "ยินดีต้อนรับสู่ป่าไม้ค้นหากุญแจที่ซ่อนอยู่ใต้โต๊ะแล้วเปิดประตูบานเก่า"},
        {"german", "Donaudampfschifffahrtsgesellschaftskapitän sucht den Schlüssel"},
        {"japanese", "森へようこそ。テーブルの下に隠された鍵を見つけて古い扉を開けてください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const TextImage image = rasteriseText(c.text, style(40), *languageIndex(c.language), 300, 90, 1, 1);
        EXPECT_TRUE(image.fits);
        EXPECT_LT(image.fittedSize, 40);
        EXPECT_GT(image.fittedSize, 10) << "wrapping should have saved most of the size";
        EXPECT_LE(image.inkWidth, 300.5f);
        EXPECT_LE(image.inkHeight, 90.5f);
    }
    const TextImage shortText = rasteriseText("Play", style(40), 0, 300, 90, 1, 1);
    EXPECT_EQ(shortText.fittedSize, 40);

    // A word longer than the box is not cut: the text shrinks until it fits whole.
    const TextImage longWord = rasteriseText("Schifffahrtsgesellschaft", style(40), 3, 200, 200, 1, 1);
    EXPECT_TRUE(longWord.fits);
    EXPECT_LT(longWord.inkHeight, 40) << "one line";
    EXPECT_LE(longWord.inkWidth, 200.5f);
}

TEST(DesktopText, EveryLanguageHasFontsForItsScript) {
    const std::map<std::string_view, const char*> samples = {
        {"english", "Find the key"},
        {"arabic", "ابحث عن المفتاح"},
        {"french", "Trouvez la clé"},
        {"german", "Finde den Schlüssel"},
        {"greek", "Βρες το κλειδί"},
        {"italian", "Trova la chiave"},
        {"polish", "Znajdź klucz"},
        {"portuguese", "Encontre a chave"},
        {"russian", "Найди ключ"},
        {"turkish", "Anahtarı bul"},
        {"chineses", "找到钥匙"},
        {"chineseT", "找到鑰匙"},
        {"danish", "Find nøglen"},
        {"japanese", "鍵を見つけてください"},
        {"korean", "열쇠를 찾으세요"},
        {"malay", "Cari kunci"},
        {"spanish", "Encuentra la llave"},
        {"swedish", "Hitta nyckeln"},
        {"vietnamese", "Tìm chìa khóa"},
        {"dutch", "Vind de sleutel"},
        {"czech", "Najdi klíč"},
        {"hindi", "चाबी खोजें"},
        {"thailand", "หากุญแจ"},
        {"hungarian", "Találd meg a kulcsot"},
        {"indonesia", "Temukan kuncinya"},
    };
    ASSERT_EQ(samples.size(), languages.size());
    for (const LanguageInfo& language : languages) {
        SCOPED_TRACE(language.id);
        const auto sample = samples.find(language.id);
        ASSERT_NE(sample, samples.end());
        const TextImage image = rasteriseText(sample->second, style(30), *languageIndex(language.id), 400, 60, 1, 1);
        EXPECT_EQ(image.missingGlyphs, 0);
        EXPECT_TRUE(image.fits);
        EXPECT_GT(image.inkWidth, 30);
    }
}

// The columns of the box, in stage units from its left edge, that hold lit pixels.
std::pair<int, int> litColumns(const Offscreen& screen, Rect box) {
    int first = -1;
    int last = -1;
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) {
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y) {
            if (green(screen.pixel(x, y)) > 128) {
                if (first < 0) first = x - static_cast<int>(box.x);
                last = x - static_cast<int>(box.x);
                break;
            }
        }
    }
    return {first, last};
}

TEST(DesktopText, TextsAreDrawnInsideTheirBoxAndStartAlignsByDirection) {
    const TextData start = style(30, TextAlign::Start);
    const Rect box{0, 0, 400, 60};
    const auto paint = [&](const char* text, const char* language, Rect at) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.style = &start;
        item.text = text;
        item.language = *languageIndex(language);
        item.box = box;
        item.toStage.tx = at.x;
        item.toStage.ty = at.y;
        return item;
    };
    const Rect arabicAt{100, 100, 400, 60};
    const Rect englishAt{100, 300, 400, 60};
    const Rect thaiAt{100, 500, 400, 60};
    Offscreen screen;
    screen.paint(
        {paint("مفتاح", "arabic", arabicAt), paint("Key", "english", englishAt), paint("กุญแจ", "thailand", thaiAt)});

    const auto [arabicFirst, arabicLast] = litColumns(screen, arabicAt);
    EXPECT_GT(arabicFirst, 250) << "right-to-left text starts at the right";
    EXPECT_GT(arabicLast, 380);
    const auto [englishFirst, englishLast] = litColumns(screen, englishAt);
    EXPECT_GE(englishFirst, 0);
    EXPECT_LT(englishFirst, 20);
    EXPECT_LT(englishLast, 150);
    const auto [thaiFirst, thaiLast] = litColumns(screen, thaiAt);
    EXPECT_GE(thaiFirst, 0) << "Thai glyphs were drawn";
    EXPECT_LT(thaiFirst, 20);

    // Nothing spills out of a box.
    for (int x = 0; x < 1280; x += 3) {
        EXPECT_EQ(screen.pixel(x, 90), 0x000000u);
        EXPECT_EQ(screen.pixel(x, 170), 0x000000u);
    }
    EXPECT_EQ(screen.takeErrors(), "");
}

// In Arabic, a field without Arabic letters reads left to right where it stands, as the layout around
// it is not mirrored: "+10" is not turned into "10+", "25 + 5" keeps its order, a count starts beside
// its coin on the left. A text aligned left or right keeps that side in every language.
TEST(DesktopText, ArabicMirrorsOnlyTextsThatHoldArabicLetters) {
    const int arabic = *languageIndex("arabic");
    const int english = *languageIndex("english");
    for (const char* neutral : {"+10", "25 + 5", "5+", "Facebook", "1:15"}) {
        const TextImage inArabic = rasteriseText(neutral, style(30, TextAlign::Start), arabic, 300, 60, 1, 1);
        const TextImage inEnglish = rasteriseText(neutral, style(30, TextAlign::Start), english, 300, 60, 1, 1);
        EXPECT_EQ(inArabic.pixels, inEnglish.pixels) << neutral;
    }

    const TextData left = style(30, TextAlign::Left);
    const TextData right = style(30, TextAlign::Right);
    const Rect box{0, 0, 400, 60};
    const auto paint = [&](const TextData& aligned, const char* language, Rect at) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.style = &aligned;
        item.text = "مفتاح";
        item.language = *languageIndex(language);
        item.box = box;
        item.toStage.tx = at.x;
        item.toStage.ty = at.y;
        return item;
    };
    const Rect leftAt{100, 100, 400, 60};
    const Rect rightAt{100, 300, 400, 60};
    Offscreen screen;
    screen.paint({paint(left, "arabic", leftAt), paint(right, "english", rightAt)});
    EXPECT_LT(litColumns(screen, leftAt).first, 20) << "left stays left in a right-to-left language";
    EXPECT_GT(litColumns(screen, rightAt).first, 250) << "right stays right in a left-to-right language";
    EXPECT_EQ(screen.takeErrors(), "");
}

}  // namespace
}  // namespace tamboril
