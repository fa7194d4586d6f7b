#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/text_raster.h"
#include "platform/language.h"

namespace tamboril {
namespace {

TextData style(float size, TextAnchor anchor) {
    TextData data;
    data.size = size;
    data.color = 0xffffff;
    data.align = TextAlign::Center;
    data.anchor = anchor;
    return data;
}

// The first and last rows, in stage units from the top of the box, that hold clearly lit pixels.
std::pair<float, float> inkRows(const TextImage& image) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                              static_cast<std::size_t>(x)] >>
                 24) > 96) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    const float unit = image.area.height / static_cast<float>(image.height);
    return {first * unit + image.area.y, (last + 1) * unit + image.area.y};
}

struct Sample {
    const char* language;
    const char* text;
};

// Texts without descenders, so that the middle of their ink is where the eye puts their middle.
TEST(DesktopText, MiddleAnchoredTextsAreCentredInEveryScript) {
    const Sample samples[] = {
        {"english", "Hello"},    {"russian", "Москва"},    {"hindi", "हिन्दी"},     {"hindi", "चाबी खोजें"},
        {"thailand", "ภาษาไทย"}, {"chineses", "简体中文"}, {"japanese", "日本語"}, {"korean", "한국어"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(s.language) + " " + s.text);
        const TextImage image =
            rasteriseText(s.text, style(30, TextAnchor::Middle), *languageIndex(s.language), 300, 60, 2, 2);
        const auto [top, bottom] = inkRows(image);
        EXPECT_NEAR((top + bottom) / 2, 30, 2);
    }
}

// Whatever the anchor, texts of every script stand on the baseline that a Latin text has, and keep
// their ink inside the box.
TEST(DesktopText, AnchorsPutEveryScriptOnTheSameBaseline) {
    const Sample onBaseline[] = {{"english", "Hello"}, {"hindi", "चाबी"}, {"thailand", "ภาษาไทย"}};
    for (const TextAnchor anchor : {TextAnchor::Top, TextAnchor::Middle, TextAnchor::Bottom}) {
        SCOPED_TRACE(static_cast<int>(anchor));
        const float latin = inkRows(rasteriseText("Hello", style(30, anchor), 0, 300, 60, 2, 2)).second;
        for (const Sample& s : onBaseline) {
            SCOPED_TRACE(s.language);
            const TextImage image = rasteriseText(s.text, style(30, anchor), *languageIndex(s.language), 300, 60, 2, 2);
            EXPECT_NEAR(inkRows(image).second, latin, 1);
        }
        // Marks above and below the line stay in the box.
        for (const Sample& s : {Sample{"hindi", "हिन्दी"}, Sample{"thailand", "ปู่ที่นี่"}, Sample{"vietnamese", "Ắ Ỗ Ệ"}}) {
            SCOPED_TRACE(s.language);
            const auto [top, bottom] =
                inkRows(rasteriseText(s.text, style(40, anchor), *languageIndex(s.language), 300, 56, 2, 2));
            EXPECT_GE(top, 0);
            EXPECT_LE(bottom, 56);
        }
    }
}

// A word too wide for its box shrinks the text in a language that parts words with spaces, Korean
// included; Japanese, which has none, breaks between its characters at full size.
TEST(DesktopText, LinesBreakBetweenWordsWhereTheLanguageSpacesThem) {
    struct Case {
        const char* language;
        const char* text;
        bool keepsSize;
    };
    const Case cases[] = {
        {"korean", "할아버지께서는", false},
        {"korean", "할아 버지", true},
        {"japanese", "日本語のテキスト", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        const TextImage image =
            rasteriseText(c.text, style(30, TextAnchor::Top), *languageIndex(c.language), 100, 300, 1, 1);
        EXPECT_TRUE(image.fits);
        EXPECT_EQ(image.fittedSize == 30, c.keepsSize);
    }
}

}  // namespace
}  // namespace tamboril
