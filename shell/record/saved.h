#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/value.h"

namespace tamboril {

class Record;

// What a record value must also satisfy to be restored, beyond being of the field's kind.
struct Range {
    std::int64_t min;
    std::int64_t max;
};

// What restoring from a record that lacks the key does to the field.
enum class WhenMissing {
    Keep,   // the field keeps its value
    False,  // a flag becomes false
};

// How a declared field is checked and saved, whatever its type.
struct KeyRules {
    std::string key;             // the record key
    std::string_view meaning;    // what the value is in the world
    std::string_view field;      // the field's own name where it differs from the key
    std::optional<Range> range;  // whole numbers only
    bool (*accepts)(const Value&) = nullptr;
    WhenMissing whenMissing = WhenMissing::Keep;
    bool recordHoldsCopy = false;  // the record gets a copy of a list, not the list itself
};

// One field of some part of the shell that the saved record carries. It enrols with its record when it
// is made and leaves it when it goes, so a part that owns the field owns its saving too.
class SavedField {
public:
    SavedField(Record& record, KeyRules rules);
    virtual ~SavedField();
    SavedField(const SavedField&) = delete;
    SavedField& operator=(const SavedField&) = delete;

    const KeyRules& rules() const { return rules_; }
    const std::string& key() const { return rules_.key; }
    // The field's value as the record would hold it.
    virtual Value value() const = 0;
    // Back to the start-up default, leaving the record alone.
    virtual void reset() = 0;
    // Takes a record value into the field. False, changing nothing, for one of the wrong kind or out of
    // range.
    virtual bool restore(const Value& value) = 0;

protected:
    Record& record_;

private:
    KeyRules rules_;
};

// How a record value becomes a field of type T: nothing where it is of the wrong kind. Whole numbers take
// numbers and decimal texts; lists and objects are taken as they are, not copied.
template <typename T>
std::optional<T> fromValue(const Value& value);
template <>
std::optional<int> fromValue<int>(const Value& value);
template <>
std::optional<std::uint32_t> fromValue<std::uint32_t>(const Value& value);
template <>
std::optional<double> fromValue<double>(const Value& value);
template <>
std::optional<bool> fromValue<bool>(const Value& value);
template <>
std::optional<std::string> fromValue<std::string>(const Value& value);
template <>
std::optional<List> fromValue<List>(const Value& value);
template <>
std::optional<Object> fromValue<Object>(const Value& value);

inline Value toValue(int v) {
    return Value(v);
}
inline Value toValue(std::uint32_t v) {
    return Value(std::int64_t{v});
}
inline Value toValue(double v) {
    return Value(v);
}
inline Value toValue(bool v) {
    return Value(v);
}
inline Value toValue(const std::string& v) {
    return Value(v);
}
inline Value toValue(const List& v) {
    return Value(v);
}
inline Value toValue(const Object& v) {
    return Value(v);
}

// A field declared once: its key, type, default and meaning. Setting it sets the field and the record key
// of the same name; reset and restore follow from the declaration.
//
// T is int, std::uint32_t, double, bool, std::string, List or Object.
template <typename T>
class Saved : public SavedField {
public:
    struct Declaration {
        std::string key;
        T start;
        std::string_view meaning;
        std::string_view field;
        std::optional<Range> range = std::nullopt;
        bool (*accepts)(const Value&) = nullptr;
        WhenMissing whenMissing = WhenMissing::Keep;
        bool recordHoldsCopy = false;
    };

    Saved(Record& record, Declaration declaration)
        : SavedField(record, {.key = std::move(declaration.key),
                              .meaning = declaration.meaning,
                              .field = declaration.field,
                              .range = declaration.range,
                              .accepts = declaration.accepts,
                              .whenMissing = declaration.whenMissing,
                              .recordHoldsCopy = declaration.recordHoldsCopy}),
          start_(std::move(declaration.start)) {
        Saved::reset();
    }

    const T& get() const { return value_; }
    const T& start() const { return start_; }

    // The field and its record key.
    void set(T value);
    // The field alone; the record keeps what it holds.
    void setUnsaved(T value) { value_ = std::move(value); }

    Value value() const override { return toValue(value_); }
    void reset() override { value_ = fresh(start_); }
    bool restore(const Value& value) override;

private:
    // A list or object default is made anew each time, so no two runs share it.
    static T fresh(const T& start) {
        if constexpr (std::is_same_v<T, List> || std::is_same_v<T, Object>) {
            return start.clone();
        } else {
            return start;
        }
    }

    T start_;
    T value_;
};

// The fields named by a prefix and a number, such as "L1" to "L50", declared together.
template <typename T>
class SavedSeries {
public:
    struct Declaration {
        std::string prefix;
        int first;
        int last;
        T start;
        std::string_view meaning;
    };

    SavedSeries(Record& record, const Declaration& declaration) : first_(declaration.first) {
        for (int n = declaration.first; n <= declaration.last; ++n) {
            fields_.push_back(std::make_unique<Saved<T>>(
                record, typename Saved<T>::Declaration{.key = declaration.prefix + std::to_string(n),
                                                       .start = declaration.start,
                                                       .meaning = declaration.meaning}));
        }
    }

    int first() const { return first_; }
    int last() const { return first_ + static_cast<int>(fields_.size()) - 1; }
    bool holds(int n) const { return n >= first() && n <= last(); }
    // n from first() to last().
    Saved<T>& operator[](int n) { return *fields_.at(static_cast<std::size_t>(n - first_)); }
    const Saved<T>& operator[](int n) const { return *fields_.at(static_cast<std::size_t>(n - first_)); }

private:
    int first_;
    std::vector<std::unique_ptr<Saved<T>>> fields_;
};

// The saved record in memory: one open object, written whole, and the fields that it restores. Keys that
// no field declares stay in it and are written back with it. It must outlive its fields.
class Record {
public:
    // A fresh record: an empty object holding one member, `data`, an empty object.
    Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    static Object fresh();

    const Object& object() const { return object_; }
    // Another object becomes the record; no field changes.
    void replace(Object object) { object_ = std::move(object); }
    // Every field back to its start-up default, and a fresh record.
    void reset();
    // The record is only valid with a coin count under `tcoin`.
    bool valid() const { return object_.has(validityKey); }

    // Copies the record's values into the fields. A key that is missing leaves its field alone (or clears
    // a flag that asks for that); a value of the wrong kind or out of range is skipped, and its key is
    // returned, while every other key is still restored. Lists and objects are shared with the record.
    std::vector<std::string> restoreFields();

    const std::vector<SavedField*>& fields() const { return fields_; }
    // Nothing for a key that no field declares.
    SavedField* find(std::string_view key) const;

    static constexpr std::string_view validityKey = "tcoin";

private:
    friend class SavedField;
    void enrol(SavedField* field) { fields_.push_back(field); }
    void leave(SavedField* field);

    Object object_;
    std::vector<SavedField*> fields_;
};

template <typename T>
void Saved<T>::set(T value) {
    value_ = std::move(value);
    if constexpr (std::is_same_v<T, List>) {
        if (rules().recordHoldsCopy) {
            record_.object().set(key(), value_.clone());
            return;
        }
    }
    record_.object().set(key(), toValue(value_));
}

template <typename T>
bool Saved<T>::restore(const Value& value) {
    std::optional<T> taken = fromValue<T>(value);
    if (!taken) return false;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::uint32_t>) {
        if (rules().range && (*taken < rules().range->min || *taken > rules().range->max)) return false;
    }
    if (rules().accepts && !rules().accepts(value)) return false;
    value_ = std::move(*taken);
    return true;
}

}  // namespace tamboril
