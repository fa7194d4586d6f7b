#include "platform/device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamboril {

namespace {

// The code points of a UTF-8 text, or nothing when it is not UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        if (extra < 0) return std::nullopt;
        char32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) return std::nullopt;
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        constexpr std::array<char32_t, 4> least{0, 0x80, 0x800, 0x10000};
        if (point < least[static_cast<std::size_t>(extra)] || point > 0x10FFFF ||
            (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

// Control characters, spaces of every kind, and the marks that turn text round or hide in it.
bool unsafe(char32_t point) {
    if (point <= 0x20 || (point >= 0x7F && point <= 0xA0)) return true;
    switch (point) {
        case 0x1680:
        case 0x180E:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            break;
    }
    return (point >= 0x2000 && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != start[i]) return false;
    }
    return true;
}

bool allowed(std::string_view link) {
    auto points = decodeUtf8(link);
    if (!points) return false;
    for (char32_t point : *points) {
        if (unsafe(point)) return false;
    }
    if (startsWithNoCase(link, "https://")) {
        std::string_view rest = link.substr(8);
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#' &&
               rest.front() != '@' && rest.front() != ':';
    }
    for (std::string_view scheme : {std::string_view("market:"), std::string_view("mailto:")}) {
        if (startsWithNoCase(link, scheme)) return link.size() > scheme.size();
    }
    return false;
}

}  // namespace

bool Device::openLink(std::string_view link) {
    if (!allowed(link)) return false;
    return launch(std::string(link));
}

std::string percentEncode(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace tamboril
