/*
 * Decodes byte by byte and gives up at the first fault, so no partial result leaves.
 */
#include "platform/utf8.h"

#include <array>
#include <cstddef>

namespace tamboril {

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow.
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0) return std::nullopt;
        // With two to follow, 0x3F >> 2 keeps the low 4 bits: E2 82 AC starts as 0x2, then becomes
        // 0x82 and 0x20AC.
        char32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) return std::nullopt;
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        constexpr std::array<char32_t, 4> least{0, 0x80, 0x800, 0x10000};
        // Overlong forms show only once decoded: C0 80 gives 0, below the 0x80 that two bytes must
        // reach.
        if (point < least[static_cast<std::size_t>(extra)] || point > 0x10FFFF ||
            (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

}  // namespace tamboril
