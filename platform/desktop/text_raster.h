#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clip_data.h"
#include "platform/geometry.h"

namespace tamboril {

// A text laid out in its box and rasterised, with the fill and outline colours of its style.
struct TextImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> pixels;
    // The stage-unit rectangle that the pixels cover, relative to the box's origin: the box grown by the
    // room an outline needs.
    Rect area;
    // The size the text was set at once it fitted, and the box it took, in stage units.
    float fittedSize = 0;
    float inkWidth = 0;
    float inkHeight = 0;
    bool fits = false;
    // Characters that no installed font could show.
    int missingGlyphs = 0;
};

// Lays the text out in a box of `box` stage units: wrapped at the box's width, then shrunk until it
// fits. Shaping, fonts and line breaks follow the language; in a right-to-left language the alignment
// is mirrored. The pixels are made fine enough for `scaleX` by `scaleY` pixels a stage unit.
TextImage rasteriseText(const std::string& text, const TextData& style, int language, float boxWidth, float boxHeight,
                        float scaleX, float scaleY);

}  // namespace tamboril
