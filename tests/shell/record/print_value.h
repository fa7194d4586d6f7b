#pragma once

#include <ostream>

#include "platform/json.h"
#include "platform/value.h"

namespace tamboril {

// Failures show values as text.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << toJson(value);
}

}  // namespace tamboril
