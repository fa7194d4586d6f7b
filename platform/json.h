#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace tamboril {

// Reals keep their point ("2.0"), so they read back as reals. What is nested absurdly deep is cut to null.
std::string toJson(const Value& value);
// Nothing for text that is malformed, huge or nested absurdly deep.
std::optional<Value> parseJson(std::string_view text);

}  // namespace tamboril
