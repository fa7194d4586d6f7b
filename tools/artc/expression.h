#pragma once

// The arithmetic of `${...}` and `if`: numbers, names, + - * / % //, comparisons, brackets, sin and cos.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tamboril::artc {

// Looks a name up; nothing for an unknown one.
using NameLookup = std::function<std::optional<std::string>(std::string_view)>;

// Throws std::runtime_error with a message that says what is wrong.
double evaluate(std::string_view expression, const NameLookup& lookup);

// As a number is written back into a line: whole numbers without a point, others to six places.
std::string formatNumber(double value);

// The whole text as a number, or nothing.
std::optional<double> parseNumber(std::string_view text);

}  // namespace tamboril::artc
