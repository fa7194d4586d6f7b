#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamboril {

class Value;

// Lists and objects are references: a copy is the same list. Use clone() for one that is not.
//
// Their storage is made in the platform library, never inline, because a record outlives the code of
// the level that filled it.
class List {
public:
    List();
    List(std::initializer_list<Value> values);
    static List of(const std::vector<int>& numbers);

    std::vector<Value>& items() const { return *items_; }
    std::size_t size() const;
    bool empty() const;
    void push(Value value) const;
    bool contains(const Value& value) const;
    // Removes every equal item.
    void remove(const Value& value) const;
    // The items that are numbers.
    std::vector<int> ints() const;
    List clone() const;
    bool isSame(const List& other) const { return items_ == other.items_; }

private:
    std::shared_ptr<std::vector<Value>> items_;
};

class Object {
public:
    using Entries = std::map<std::string, Value, std::less<>>;

    Object();

    Entries& entries() const;
    bool has(std::string_view key) const;
    // Null for a missing key.
    Value get(std::string_view key) const;
    void set(std::string_view key, Value value) const;
    void erase(std::string_view key) const;
    bool empty() const;
    Object clone() const;
    bool isSame(const Object& other) const;

private:
    std::shared_ptr<Entries> entries_;
};

// What a saved record can hold. Whole numbers, reals and texts stay apart.
class Value {
public:
    Value() = default;
    Value(bool flag) : data_(flag) {}
    Value(int number) : data_(std::int64_t{number}) {}
    Value(std::int64_t number) : data_(number) {}
    Value(double number) : data_(number) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(List list) : data_(std::move(list)) {}
    Value(Object object) : data_(std::move(object)) {}

    // T is bool, std::int64_t, double, std::string, List or Object.
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&data_);
    }
    bool isNull() const { return data_.index() == 0; }
    bool isNumber() const { return as<std::int64_t>() != nullptr || as<double>() != nullptr; }

    // The value if it is of that kind, else the fallback. Whole numbers and reals convert to each other
    // (a real loses its fraction, and is clamped to fit); text is never read as a number, nor a number as
    // a flag.
    bool toBool(bool fallback = false) const;
    int toInt(int fallback = 0) const;
    double toReal(double fallback = 0) const;
    std::string toText(std::string_view fallback = {}) const;
    List toList() const;      // else a new empty list
    Object toObject() const;  // else a new empty object

    // A deep copy. What the original shares, the copy shares too.
    Value clone() const;
    // By content. 1 equals 1.0, but not "1".
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Object> data_;
};

// Here, where a map of values can be made.
inline Object::Entries& Object::entries() const {
    return *entries_;
}

inline bool Object::isSame(const Object& other) const {
    return entries_ == other.entries_;
}

}  // namespace tamboril
