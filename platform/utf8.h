#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tamboril {

// The code points of a UTF-8 text, or nothing when it is not UTF-8: a stray or missing continuation
// byte, an overlong form, a surrogate or a point beyond U+10FFFF.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);

}  // namespace tamboril
