#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace tamboril {

// Longer text is refused unread.
inline constexpr std::size_t maxJsonSize = std::size_t{16} << 20;
// Lists and objects inside one another, the outermost counting as 1.
inline constexpr int maxJsonDepth = 128;

// Reals keep their point ("2.0"), so they read back as reals. What is nested absurdly deep, or inside
// itself, is cut to null; a real that is not finite becomes null, and text that is not UTF-8 has its bad
// bytes replaced.
std::string toJson(const Value& value);
// Nothing where toJson would have to change the value to write it.
std::optional<std::string> toJsonExactly(const Value& value);
// Nothing for text that is malformed, huge or nested absurdly deep. A whole number too large for 64 bits
// reads as a real.
std::optional<Value> parseJson(std::string_view text);

}  // namespace tamboril
