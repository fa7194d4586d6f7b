/*
 * Converts record values to the field types and keeps the list that ties a record to its fields.
 * Saved<T>::restore calls fromValue, which gives nothing for a value of the wrong kind, and
 * Record::restoreFields gathers the keys of refused values. Fields join fields_ when built and
 * leave it when destroyed, so none may be made or destroyed while reset or restoreFields walks
 * that list.
 */
#include "shell/record/saved.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tamboril {

namespace {

// A whole number within [min, max] from a number or from decimal text.
std::optional<std::int64_t> wholeNumber(const Value& value, std::int64_t min, std::int64_t max) {
    if (const auto* whole = value.as<std::int64_t>()) {
        if (*whole < min || *whole > max) return std::nullopt;
        return *whole;
    }
    if (const auto* real = value.as<double>()) {
        // NaN compares false with both limits and would reach the cast, which is undefined for it.
        if (!std::isfinite(*real)) return std::nullopt;
        // The fraction is cut before the range test: for a std::uint32_t field -0.5 becomes 0 and
        // is taken, while -1.5 becomes -1 and is refused.
        double cut = std::trunc(*real);
        if (cut < static_cast<double>(min) || cut > static_cast<double>(max)) return std::nullopt;
        return static_cast<std::int64_t>(cut);
    }
    if (const auto* text = value.as<std::string>()) {
        std::int64_t number = 0;
        const char* end = text->data() + text->size();
        auto [stop, error] = std::from_chars(text->data(), end, number);
        // The whole text must be the number: "12" gives 12, but "12.5" leaves stop short of end
        // and is refused.
        if (error != std::errc{} || stop != end || text->empty()) return std::nullopt;
        if (number < min || number > max) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

}  // namespace

template <>
std::optional<int> fromValue<int>(const Value& value) {
    auto number = wholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

template <>
std::optional<std::uint32_t> fromValue<std::uint32_t>(const Value& value) {
    auto number = wholeNumber(value, 0, std::numeric_limits<std::uint32_t>::max());
    if (!number) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

template <>
std::optional<double> fromValue<double>(const Value& value) {
    if (const auto* whole = value.as<std::int64_t>()) return static_cast<double>(*whole);
    if (const auto* real = value.as<double>()) {
        if (!std::isfinite(*real)) return std::nullopt;
        return *real;
    }
    if (const auto* text = value.as<std::string>()) {
        double number = 0;
        const char* end = text->data() + text->size();
        auto [stop, error] = std::from_chars(text->data(), end, number);
        // from_chars also reads "inf" and "nan", hence the last test.
        if (error != std::errc{} || stop != end || text->empty() || !std::isfinite(number)) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

template <>
std::optional<bool> fromValue<bool>(const Value& value) {
    if (const auto* flag = value.as<bool>()) return *flag;
    return std::nullopt;
}

// A number is not turned into text, which is why Shell::restoreLangstr takes up a numeric Langstr
// separately.
template <>
std::optional<std::string> fromValue<std::string>(const Value& value) {
    if (const auto* text = value.as<std::string>()) return *text;
    return std::nullopt;
}

template <>
std::optional<List> fromValue<List>(const Value& value) {
    if (const auto* list = value.as<List>()) return *list;
    return std::nullopt;
}

template <>
std::optional<Object> fromValue<Object>(const Value& value) {
    if (const auto* object = value.as<Object>()) return *object;
    return std::nullopt;
}

// Enrolling may only store the pointer: the derived part is not built yet, so its overrides cannot
// be called.
SavedField::SavedField(Record& record, KeyRules rules) : record_(record), rules_(std::move(rules)) {
    record_.enrol(this);
}

SavedField::~SavedField() {
    record_.leave(this);
}

Record::Record() : object_(fresh()) {}

Object Record::fresh() {
    Object record;
    record.set("data", Object{});
    return record;
}

// The field resets do not write to the record, so afterwards it holds only data, and valid() is
// false until tcoin is written.
void Record::reset() {
    object_ = fresh();
    for (SavedField* field : fields_) field->reset();
}

std::vector<std::string> Record::restoreFields() {
    std::vector<std::string> skipped;
    for (SavedField* field : fields_) {
        Value value = object_.get(field->key());
        // A stored null counts as missing, so its key is not reported as skipped.
        if (value.isNull()) {
            if (field->rules().whenMissing == WhenMissing::False) field->restore(Value(false));
            continue;
        }
        if (!field->restore(value)) skipped.push_back(field->key());
    }
    return skipped;
}

SavedField* Record::find(std::string_view key) const {
    auto found = std::find_if(fields_.begin(), fields_.end(), [&](SavedField* field) { return field->key() == key; });
    return found == fields_.end() ? nullptr : *found;
}

void Record::leave(SavedField* field) {
    std::erase(fields_, field);
}

}  // namespace tamboril
