#include "platform/xml.h"

#include <pugixml.hpp>

namespace tamboril {

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// False when the tree is deeper than the limit or an element has an attribute twice.
bool convert(const pugi::xml_node& node, XmlElement& element, int depth) {
    if (depth > maxXmlDepth) return false;
    element.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        // The same attribute twice is malformed.
        if (!element.attributes.emplace(attribute.name(), attribute.value()).second) return false;
    }
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                text += child.value();
                break;
            case pugi::node_element:
                if (!convert(child, element.children.emplace_back(), depth + 1)) return false;
                break;
            default:
                break;
        }
    }
    element.text = trimmed(text);
    return true;
}

}  // namespace

const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& element : children) {
        if (element.name == childName) return &element;
    }
    return nullptr;
}

std::string XmlElement::childText(std::string_view childName) const {
    const XmlElement* element = child(childName);
    return element ? element->text : std::string();
}

std::string XmlElement::attribute(std::string_view attributeName) const {
    auto found = attributes.find(attributeName);
    return found == attributes.end() ? std::string() : found->second;
}

std::optional<XmlElement> parseXml(std::string_view text) {
    if (text.size() > maxXmlSize) return std::nullopt;
    // No document type is read, so no entity can be declared, let alone expanded.
    pugi::xml_document document;
    // As a fragment, so that text beside the root is kept and can be refused, not dropped.
    constexpr unsigned options = pugi::parse_default | pugi::parse_fragment;
    if (!document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto)) {
        return std::nullopt;
    }
    // One root element and nothing but comments and instructions beside it.
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_element) {
            if (root) return std::nullopt;
            root = node;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            return std::nullopt;
        }
    }
    if (!root) return std::nullopt;
    XmlElement element;
    if (!convert(root, element, 1)) return std::nullopt;
    return element;
}

}  // namespace tamboril
