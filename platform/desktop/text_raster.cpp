#include "platform/desktop/text_raster.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/language.h"

namespace tamboril {

namespace {

// Below this a text is unreadable anyway; it is drawn at this size even if it overflows.
constexpr float smallestSize = 6;
// Outlines are this share of the font size wide, half of it outside the glyphs.
constexpr float outlineShare = 0.14f;
// No text raster grows beyond this many pixels a side.
constexpr int largestSide = 4096;

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;
using FontDescription = std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Freer<cairo_font_options_t, cairo_font_options_destroy>>;

struct GObjectFreer {
    void operator()(void* p) const { g_object_unref(p); }
};
using Layout = std::unique_ptr<PangoLayout, GObjectFreer>;

const char* familyOf(Typeface face) {
    switch (face) {
        case Typeface::Serif:
            return "Noto Serif";
        case Typeface::Mono:
            return "Noto Sans Mono";
        case Typeface::Sans:
            break;
    }
    return "Noto Sans";
}

const LanguageInfo& languageAt(int index) {
    if (index < 0 || index >= static_cast<int>(languages.size())) return languages[0];
    return languages[static_cast<std::size_t>(index)];
}

PangoAlignment alignmentOf(TextAlign align, bool rightToLeft) {
    switch (align) {
        case TextAlign::Start:
            return rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        case TextAlign::End:
            return rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
        case TextAlign::Left:
            return PANGO_ALIGN_LEFT;
        case TextAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return PANGO_ALIGN_CENTER;
}

// Whether a text holds a letter of a script written right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko
// and their presentation forms). Digits, signs and Latin names hold none.
bool hasRightToLeftLetters(const std::string& text) {
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        const gunichar c = g_utf8_get_char_validated(at, end - at);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
        if ((c >= 0x0590 && c <= 0x08ff) || (c >= 0xfb1d && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff) ||
            (c >= 0x10800 && c <= 0x10fff) || (c >= 0x1e800 && c <= 0x1efff))
            return true;
        at = g_utf8_next_char(at);
    }
    return false;
}

// No line breaks inside a run of letters between spaces.
void keepWordsWhole(PangoLayout* layout, const std::string& text) {
    PangoAttrList* attributes = pango_attr_list_new();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            PangoAttribute* noBreaks = pango_attr_allow_breaks_new(FALSE);
            noBreaks->start_index = static_cast<guint>(start);
            noBreaks->end_index = static_cast<guint>(end);
            pango_attr_list_insert(attributes, noBreaks);
        }
        start = end + 1;
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Sets up a layout in stage units on `cr`, whose matrix maps stage units to pixels. Metrics are not
// hinted, so that a text breaks and shrinks the same in every window size.
Layout makeLayout(cairo_t* cr, const std::string& text, const TextData& style, const LanguageInfo& language,
                  float boxWidth) {
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options.get());

    Layout layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_font_options(context, options.get());
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string(std::string(language.tag).c_str()));
    // A right-to-left language decides the direction of a field that holds its letters, so that its
    // alignment mirrors with it. A field without them (a count, "+10", "25 + 5", a name in Latin letters)
    // reads left to right and keeps its side: the layout around it is not mirrored, so a number stays
    // beside its coin and a sum keeps its order.
    const bool rightToLeft = language.rightToLeft && hasRightToLeftLetters(text);
    pango_context_set_base_dir(context, rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    pango_layout_context_changed(layout.get());

    pango_layout_set_auto_dir(layout.get(), FALSE);
    pango_layout_set_alignment(layout.get(), alignmentOf(style.align, rightToLeft));
    // Whole words only: a word too long for the box shrinks the text rather than being cut.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    pango_layout_set_width(layout.get(), static_cast<int>(std::max(1.0f, boxWidth) * PANGO_SCALE));
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    if (language.wordsWhole) keepWordsWhole(layout.get(), text);
    return layout;
}

FontDescription fontOf(const TextData& style, float size) {
    FontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), familyOf(style.face));
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font.get(), static_cast<double>(size) * PANGO_SCALE);
    return font;
}

void setSize(PangoLayout* layout, const TextData& style, float size) {
    pango_layout_set_font_description(layout, fontOf(style, size).get());
}

struct Extent {
    float width = 0;
    float height = 0;
};

Extent measure(PangoLayout* layout) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // A line that is wider than the box (one long word in a narrow box) shows in the ink width.
    const float left = std::min(ink.x, logical.x) / float{PANGO_SCALE};
    const float right = std::max(ink.x + ink.width, logical.x + logical.width) / float{PANGO_SCALE};
    return {right - left, logical.height / float{PANGO_SCALE}};
}

// Where the top of the laid-out text goes in the box, in stage units. The lines are placed by their
// baselines, as if every line had the ascent and descent of the style's own Latin font: the fallback
// fonts of other scripts have taller line boxes, which would otherwise lift their texts off the centre
// that Latin texts sit on. The ink is kept inside the box where it fits.
float topOf(PangoLayout* layout, const TextData& style, float size, float boxHeight) {
    const FontDescription font = fontOf(style, size);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(layout), font.get(), pango_language_from_string("en"));
    const float ascent = pango_font_metrics_get_ascent(metrics) / float{PANGO_SCALE};
    const float descent = pango_font_metrics_get_descent(metrics) / float{PANGO_SCALE};
    pango_font_metrics_unref(metrics);

    PangoLayoutIter* lines = pango_layout_get_iter(layout);
    const float firstBaseline = pango_layout_iter_get_baseline(lines) / float{PANGO_SCALE};
    while (pango_layout_iter_next_line(lines)) {
    }
    const float lastBaseline = pango_layout_iter_get_baseline(lines) / float{PANGO_SCALE};
    pango_layout_iter_free(lines);

    const float blockTop = firstBaseline - ascent;
    const float blockBottom = lastBaseline + descent;
    float top = -blockTop;
    if (style.anchor == TextAnchor::Middle) top = (boxHeight - (blockBottom - blockTop)) / 2 - blockTop;
    if (style.anchor == TextAnchor::Bottom) top = boxHeight - blockBottom;

    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const float inkTop = ink.y / float{PANGO_SCALE};
    const float inkBottom = (ink.y + ink.height) / float{PANGO_SCALE};
    if (inkBottom - inkTop <= boxHeight) top = std::clamp(top, -inkTop, boxHeight - inkBottom);
    return top;
}

// The narrowest width at which a wrapped text keeps its number of lines, so that its lines come out of
// about one length and no word or closing syllable is left alone on the last line. The layout is left
// at that width.
float balancedWidth(PangoLayout* layout, float boxWidth) {
    const int lines = pango_layout_get_line_count(layout);
    if (lines < 2) return boxWidth;
    const auto keeps = [&](float width) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        return pango_layout_get_line_count(layout) == lines && measure(layout).width <= width + 0.5f;
    };
    float low = boxWidth / static_cast<float>(lines);
    float high = boxWidth;
    for (int step = 0; step < 10 && high - low > 1; ++step) {
        const float middle = (low + high) / 2;
        (keeps(middle) ? high : low) = middle;
    }
    pango_layout_set_width(layout, static_cast<int>(high * PANGO_SCALE));
    return high;
}

// How far a text laid out `width` wide moves right in a box `boxWidth` wide to stand where its alignment
// puts it.
float shiftFor(PangoAlignment alignment, float width, float boxWidth) {
    if (alignment == PANGO_ALIGN_CENTER) return (boxWidth - width) / 2;
    if (alignment == PANGO_ALIGN_RIGHT) return boxWidth - width;
    return 0;
}

void setSource(cairo_t* cr, Color color) {
    cairo_set_source_rgb(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0);
}

}  // namespace

TextImage rasteriseText(const std::string& text, const TextData& style, int languageIndex, float boxWidth,
                        float boxHeight, float scaleX, float scaleY) {
    TextImage image;
    if (text.empty() || boxWidth <= 0 || boxHeight <= 0 || !(scaleX > 0) || !(scaleY > 0)) return image;
    const LanguageInfo& language = languageAt(languageIndex);

    // Measure on a scratch surface; unhinted metrics do not depend on the scale.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    Cairo measuring(cairo_create(scratch.get()));
    Layout layout = makeLayout(measuring.get(), text, style, language, boxWidth);

    float size = std::max(style.size, 1.0f);
    Extent extent;
    for (;;) {
        setSize(layout.get(), style, size);
        extent = measure(layout.get());
        const float outline = style.outline ? size * outlineShare : 0;
        image.fits = extent.width + outline <= boxWidth + 0.5f && extent.height <= boxHeight + 0.5f;
        if (image.fits) break;
        if (size <= smallestSize) {
            // Nothing smaller is readable: cut long words where they must be.
            pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
            pango_layout_set_attributes(layout.get(), nullptr);
            extent = measure(layout.get());
            image.fits = extent.width <= boxWidth + 0.5f && extent.height <= boxHeight + 0.5f;
            break;
        }
        // Shrink in proportion to the overflow, but never by less than a small step.
        const float ratio =
            std::min(boxWidth / std::max(extent.width + outline, 1.0f), boxHeight / std::max(extent.height, 1.0f));
        size = std::max(smallestSize, size * std::clamp(std::sqrt(ratio), 0.5f, 0.95f));
    }
    const float lineWidth = balancedWidth(layout.get(), boxWidth);
    const float shift = shiftFor(pango_layout_get_alignment(layout.get()), lineWidth, boxWidth);
    image.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout.get());
    image.fittedSize = size;
    image.inkWidth = extent.width;
    image.inkHeight = extent.height;

    const float pad = style.outline ? std::ceil(size * outlineShare) : 1;
    image.area = {-pad, -pad, boxWidth + 2 * pad, boxHeight + 2 * pad};
    // Glyphs are rasterised at one scale for both axes: fonts lay out badly under a stretched matrix.
    // The finer of the two keeps them sharp; the painter squeezes the other axis.
    const float scale = std::max(scaleX, scaleY);
    image.width = std::clamp(static_cast<int>(std::ceil(image.area.width * scale)), 1, largestSide);
    image.height = std::clamp(static_cast<int>(std::ceil(image.area.height * scale)), 1, largestSide);

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    Cairo cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), image.width / image.area.width, image.height / image.area.height);
    cairo_translate(cr.get(), pad, pad);

    Layout drawn = makeLayout(cr.get(), text, style, language, lineWidth);
    pango_layout_set_wrap(drawn.get(), pango_layout_get_wrap(layout.get()));
    if (pango_layout_get_attributes(layout.get()) == nullptr) pango_layout_set_attributes(drawn.get(), nullptr);
    setSize(drawn.get(), style, size);
    pango_cairo_update_layout(cr.get(), drawn.get());

    const float top = topOf(layout.get(), style, size, boxHeight);
    cairo_move_to(cr.get(), shift, top);

    if (style.outline) {
        cairo_save(cr.get());
        pango_cairo_layout_path(cr.get(), drawn.get());
        setSource(cr.get(), *style.outline);
        cairo_set_line_width(cr.get(), 2.0 * size * outlineShare);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr.get());
        cairo_restore(cr.get());
        cairo_move_to(cr.get(), shift, top);
    }
    setSource(cr.get(), style.color);
    pango_cairo_show_layout(cr.get(), drawn.get());
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB; painters want straight alpha.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t out = 0;
            if (a == 255) {
                out = p;
            } else if (a > 0) {
                const auto unpremultiply = [a](std::uint32_t c) {
                    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out = (a << 24) | (unpremultiply((p >> 16) & 0xff) << 16) | (unpremultiply((p >> 8) & 0xff) << 8) |
                      unpremultiply(p & 0xff);
            }
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)] = out;
        }
    }
    return image;
}

}  // namespace tamboril
