/*
 * Works out an expression while reading it, by recursive descent and without building a tree.
 * Comparisons call sums, sums call products, products call signed values, and those call the
 * single values and brackets, so the depth of the call gives the precedence. Names are fetched
 * through the caller's lookup and must hold the text of a number. A fault anywhere is thrown as
 * std::runtime_error with the whole expression in its message.
 */
#include "tools/artc/expression.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tamboril::artc {

// std::from_chars takes a minus but no plus, so one plus is removed first. It also stops quietly
// at the first character it cannot use, hence the check of the end: "+5" is 5, while "5px" and
// "++5" are nothing. It reads "inf" and "nan" too, which the last check turns away.
std::optional<double> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatNumber(double value) {
    // Rounding hides the small errors of arithmetic: 2.9999999999 is written "3". The upper bound
    // keeps the value within what a long long can hold.
    if (std::abs(value - std::round(value)) < 1e-9 && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(std::round(value)));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    // 0.25 is printed as "0.250000" and cut to "0.25". 2.0000001 is too far from 2 for the branch
    // above, prints as "2.000000" and loses its point here.
    if (text.back() == '.') text.pop_back();
    return text;
}

namespace {

// Reads one text from front to back. Each level leaves pos_ just after what it used. The text and
// the lookup are only referred to, so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const NameLookup& lookup) : text_(text), lookup_(lookup) {}

    double parse() {
        double value = comparison();
        skipSpace();
        // What no level could use is an error. This is how "1 < 2 < 3" fails: one comparison is
        // read and "< 3" is left over.
        if (pos_ < text_.size()) fail("unexpected '" + std::string(text_.substr(pos_)) + "'");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& message) {
        throw std::runtime_error("bad expression '" + std::string(text_) + "': " + message);
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Skips spaces even when the operator does not follow, but moves past the operator only on a
    // match.
    bool take(std::string_view op) {
        skipSpace();
        if (text_.substr(pos_, op.size()) != op) return false;
        pos_ += op.size();
        return true;
    }

    double comparison() {
        double left = sum();
        // The two-character operators come first, or "<" would match the start of "<=" and leave
        // the "=" behind. The result is 1 or 0, and equality is exact.
        for (std::string_view op : {"<=", ">=", "==", "!=", "<", ">"}) {
            if (take(op)) {
                double right = sum();
                if (op == "<=") return left <= right;
                if (op == ">=") return left >= right;
                if (op == "==") return left == right;
                if (op == "!=") return left != right;
                if (op == "<") return left < right;
                return left > right;
            }
        }
        return left;
    }
    double sum() {
        double value = product();
        for (;;) {
            if (take("+")) {
                value += product();
            } else if (take("-")) {
                value -= product();
            } else {
                return value;
            }
        }
    }
    double product() {
        double value = unary();
        for (;;) {
            // Tried before "/", which would match its first half. The floor rounds down, not
            // towards zero: -7 // 2 is -4.
            if (take("//")) {
                double right = unary();
                if (right == 0) fail("division by zero");
                value = std::floor(value / right);
            } else if (take("*")) {
                value *= unary();
            } else if (take("/")) {
                double right = unary();
                if (right == 0) fail("division by zero");
                value /= right;
            } else if (take("%")) {
                double right = unary();
                if (right == 0) fail("division by zero");
                // The result takes the sign of the divisor: -7 % 3 is -7 - 3 * -3, that is 2.
                value = value - right * std::floor(value / right);
            } else {
                return value;
            }
        }
    }
    double unary() {
        if (take("-")) return -unary();
        if (take("+")) return unary();
        return primary();
    }
    double primary() {
        skipSpace();
        if (take("(")) {
            double value = comparison();
            if (!take(")")) fail("a bracket is not closed");
            return value;
        }
        if (pos_ >= text_.size()) fail("a value is missing");
        char c = text_[pos_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t start = pos_;
            while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                ++pos_;
            auto value = parseNumber(text_.substr(start, pos_ - start));
            if (!value) fail("bad number '" + std::string(text_.substr(start, pos_ - start)) + "'");
            return *value;
        }
        // The "$" is optional here, so "$i" and "i" read the same name.
        if (c == '$') ++pos_;
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        std::string name(text_.substr(start, pos_ - start));
        if (name.empty()) fail("unexpected '" + std::string(text_.substr(start)) + "'");
        // Checked before the lookup, so a variable called sin or cos cannot be read in an
        // expression.
        if (name == "sin" || name == "cos") {
            if (!take("(")) fail(name + " needs brackets");
            double degrees = comparison();
            if (!take(")")) fail("a bracket is not closed");
            double radians = degrees * std::numbers::pi / 180;
            double value = name == "sin" ? std::sin(radians) : std::cos(radians);
            // sin(180) should be 0, not 1e-16, or a whole number would print with a point.
            return std::abs(value) < 1e-12 ? 0 : value;
        }
        auto text = lookup_(name);
        if (!text) fail("unknown name '" + name + "'");
        auto value = parseNumber(*text);
        if (!value) fail("'" + name + "' is '" + *text + "', not a number");
        return *value;
    }

    std::string_view text_;
    const NameLookup& lookup_;
    std::size_t pos_ = 0;
};

}  // namespace

// Operands that are finite can still overflow when combined, so the result is checked as well.
double evaluate(std::string_view expression, const NameLookup& lookup) {
    double value = Parser(expression, lookup).parse();
    if (!std::isfinite(value))
        throw std::runtime_error("bad expression '" + std::string(expression) + "': no finite value");
    return value;
}

}  // namespace tamboril::artc
