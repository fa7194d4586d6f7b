#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"

struct SDL_Renderer;

namespace tamboril {

// What a painter has done and keeps, for tests and benchmarks.
struct PainterStats {
    int picturesDecoded = 0;
    int picturesDecodedAhead = 0;  // before a frame needed them, of those foreseen
    int picturesDecoding = 0;      // on the workers now
    int textsRasterised = 0;
    int glowsRendered = 0;
    int picturesKept = 0;
    int textsKept = 0;
    std::size_t pictureBytesKept = 0;  // the decoded pictures' pixels, 4 bytes each
    // Items of the lists painted: painted, beneath an opaque picture, and outside the output or the part
    // of it repainted.
    long itemsPainted = 0;
    long itemsHidden = 0;
    long itemsOutside = 0;
    // Pixels of the output painted over, about (each item's bounding box), the kept picture's copy to the
    // output included.
    double pixelsFilled = 0;
    // Paints; of them, those that repainted only what changed, and those that found nothing changed.
    int paints = 0;
    int partialPaints = 0;
    int unchangedPaints = 0;
};

// Paints draw lists with an SDL renderer of any size, onto which the stage is stretched. Pictures are
// decoded when first needed, at the size they are drawn, a frame's new ones together on worker threads,
// or ahead, as they are foreseen, and kept within a budget, the longest unpainted going first, and never
// past their package; texts and glows are kept while they are in use, so that an unchanged frame costs
// no rasterising. Items that cannot show, beneath an opaque picture or outside the output, are not
// painted.
class Painter {
public:
    // One that `keepsPicture` paints on a texture of its own that holds the picture from one paint to the
    // next, so that it repaints only the part that changed, and then copies it to the output.
    explicit Painter(SDL_Renderer* renderer, bool keepsPicture = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Paints the list over the renderer's whole output; presenting is the caller's.
    void paint(const DrawList& list);
    // The picture kept is lost (the renderer's targets were reset): the next paint paints all of it.
    void forgetPicture();
    // The pictures that may be shown soon, the likeliest first: idle workers decode them ahead, as far as
    // the budget allows beside what is on the screen. Decoded ones are taken in here and in `paint`, so a
    // caller that waits calls this now and then. A picture decoded ahead shows exactly as one decoded when
    // first painted.
    void expect(const std::vector<SoonPicture>& soon);

    // What was found wrong since the last call, such as a picture that would not decode.
    std::string takeErrors();
    PainterStats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A painter without a window or a display, onto pixels in memory: for pictures of the screen.
class Offscreen {
public:
    explicit Offscreen(int width = static_cast<int>(stageWidth), int height = static_cast<int>(stageHeight));
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    int width() const;
    int height() const;
    void paint(const DrawList& list);
    // The pictures that may be shown soon, the likeliest first: idle workers decode them ahead, as far as
    // the budget allows beside what is on the screen. Decoded ones are taken in here and in `paint`, so a
    // caller that waits calls this now and then. A picture decoded ahead shows exactly as one decoded when
    // first painted.
    void expect(const std::vector<SoonPicture>& soon);
    // 0xRRGGBB of a pixel of the last picture.
    Color pixel(int x, int y) const;
    // The error, if the file could not be written.
    std::optional<std::string> writePng(const std::string& path) const;
    std::string takeErrors();
    PainterStats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tamboril
