/*
 * Screens a link before the platform's launch gets it, and encodes text to go inside one. openLink
 * calls launch only once allowed has decoded the whole link, checked its code points and matched
 * its scheme; a refused link gives false. percentEncode stands apart and works byte by byte, with
 * no check of the UTF-8.
 */
#include "platform/device.h"

#include <cstdint>
#include <optional>

#include "platform/utf8.h"

namespace tamboril {

namespace {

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

// Only `text` is folded, and only in A to Z, so `start` must be given in lower case or it cannot
// match.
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
        // A bare "mailto:" is refused, as 7 > 7 fails.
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
        // Unsigned, so that bytes from 0x80 up give indexes 0 to 15 below: 0xC3 becomes "%C3".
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
