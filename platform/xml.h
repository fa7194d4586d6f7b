#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboril {

struct XmlElement {
    std::string name;
    std::string text;  // trimmed
    std::map<std::string, std::string, std::less<>> attributes;
    std::vector<XmlElement> children;

    // The first child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
    // Empty for a child or an attribute that is not there.
    std::string childText(std::string_view childName) const;
    std::string attribute(std::string_view attributeName) const;
};

// Longer text is refused unread: the files read from a server are a few kilobytes.
inline constexpr std::size_t maxXmlSize = std::size_t{2} << 20;
// Elements inside one another, the root counting as 1.
inline constexpr int maxXmlDepth = 128;

// The root element; nothing for text that is malformed, huge or nested absurdly deep.
std::optional<XmlElement> parseXml(std::string_view text);

}  // namespace tamboril
