/*
 * Gives lists, objects and values their operations: shared storage, deep copying and comparison by
 * content. A List or Object is a handle on storage that may be held elsewhere, so a change through
 * one handle shows through the others, and even const methods such as push make such changes.
 * Copying and comparing walk nested containers by recursion through cloneValue and equalValues,
 * carrying a record of containers already met, which is what ends the walk on a cycle. The public
 * clone() methods and operator== start that record empty for every call.
 */
#include "platform/value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tamboril {

namespace {

// A clone keeps the shape of what it copies: a list held twice is one list in the copy too, and a list
// that holds itself does not send the copy round in circles.
struct CloneMemo {
    // Keyed by the address of the shared storage, not of the handle, so two handles on one list
    // find the same copy.
    std::map<const void*, List> lists;
    std::map<const void*, Object> objects;
};

Value cloneValue(const Value& value, CloneMemo& memo);

List cloneList(const List& list, CloneMemo& memo) {
    const void* identity = &list.items();
    if (auto found = memo.lists.find(identity); found != memo.lists.end()) return found->second;
    List copy;
    // Recorded before it is filled: for a list that holds itself, the inner one is then found here
    // and the copy holds itself too. The memo's handle shares the copy's storage, so items added
    // later show through it.
    memo.lists.emplace(identity, copy);
    copy.items().reserve(list.size());
    for (const Value& item : list.items()) copy.items().push_back(cloneValue(item, memo));
    return copy;
}

Object cloneObject(const Object& object, CloneMemo& memo) {
    const void* identity = &object.entries();
    if (auto found = memo.objects.find(identity); found != memo.objects.end()) return found->second;
    Object copy;
    memo.objects.emplace(identity, copy);
    for (const auto& [key, item] : object.entries()) copy.entries().emplace(key, cloneValue(item, memo));
    return copy;
}

Value cloneValue(const Value& value, CloneMemo& memo) {
    if (const List* list = value.as<List>()) return cloneList(*list, memo);
    if (const Object* object = value.as<Object>()) return cloneObject(*object, memo);
    // Null, flags, numbers and texts own their data, so the plain copy is already deep.
    return value;
}

// Compares as int64, because large whole numbers round in a double: 9007199254740993 differs from
// 9007199254740992.0 here, though converted to double it would equal it.
bool sameNumber(std::int64_t whole, double real) {
    // 2^63 is exact in a double; anything at or past it cannot equal an int64.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negation so that NaN fails too. The range check must come before the cast
    // below, which is undefined for a real outside int64.
    if (!(real >= -limit && real < limit) || std::trunc(real) != real) return false;
    return static_cast<std::int64_t>(real) == whole;
}

// The pairs of containers being compared further up. Meeting one again means the two go round the same
// loop, which cannot make them differ.
using ComparePath = std::vector<std::pair<const void*, const void*>>;

bool equalValues(const Value& a, const Value& b, ComparePath& path);

bool equalLists(const List& a, const List& b, ComparePath& path) {
    // Storage met on both sides is equal without a look inside, so a list holding NaN equals
    // itself but not its clone.
    if (a.isSame(b)) return true;
    // std::equal below is given no end for the second list, so the sizes must match first.
    if (a.size() != b.size()) return false;
    const void* left = &a.items();
    const void* right = &b.items();
    if (std::find(path.begin(), path.end(), std::pair{left, right}) != path.end()) return true;
    path.emplace_back(left, right);
    bool same = std::equal(a.items().begin(), a.items().end(), b.items().begin(),
                           [&](const Value& x, const Value& y) { return equalValues(x, y, path); });
    // Only pairs still being compared may count as a loop, so this one leaves the path when it is
    // done.
    path.pop_back();
    return same;
}

bool equalObjects(const Object& a, const Object& b, ComparePath& path) {
    if (a.isSame(b)) return true;
    if (a.entries().size() != b.entries().size()) return false;
    const void* left = &a.entries();
    const void* right = &b.entries();
    if (std::find(path.begin(), path.end(), std::pair{left, right}) != path.end()) return true;
    path.emplace_back(left, right);
    // Both maps are sorted by key, so equal objects line up entry by entry whatever the order of
    // insertion.
    bool same = std::equal(
        a.entries().begin(), a.entries().end(), b.entries().begin(),
        [&](const auto& x, const auto& y) { return x.first == y.first && equalValues(x.second, y.second, path); });
    path.pop_back();
    return same;
}

bool equalValues(const Value& a, const Value& b, ComparePath& path) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (const auto* x = a.as<bool>()) return b.as<bool>() && *x == *b.as<bool>();
    if (const auto* x = a.as<std::int64_t>()) {
        if (const auto* y = b.as<std::int64_t>()) return *x == *y;
        if (const auto* y = b.as<double>()) return sameNumber(*x, *y);
        return false;
    }
    if (const auto* x = a.as<double>()) {
        if (const auto* y = b.as<double>()) return *x == *y;
        if (const auto* y = b.as<std::int64_t>()) return sameNumber(*y, *x);
        return false;
    }
    if (const auto* x = a.as<std::string>()) return b.as<std::string>() && *x == *b.as<std::string>();
    if (const auto* x = a.as<List>()) return b.as<List>() && equalLists(*x, *b.as<List>(), path);
    if (const auto* x = a.as<Object>()) return b.as<Object>() && equalObjects(*x, *b.as<Object>(), path);
    return false;
}

}  // namespace

// Storage is made even for an empty list, because items() dereferences it unchecked.
List::List() : items_(std::make_shared<std::vector<Value>>()) {}

List::List(std::initializer_list<Value> values) : items_(std::make_shared<std::vector<Value>>(values)) {}

List List::of(const std::vector<int>& numbers) {
    List list;
    list.items().reserve(numbers.size());
    for (int number : numbers) list.items().emplace_back(number);
    return list;
}

std::size_t List::size() const {
    return items_->size();
}

bool List::empty() const {
    return items_->empty();
}

// Taken by value, so pushing an item of this same list survives a reallocation.
void List::push(Value value) const {
    items_->push_back(std::move(value));
}

bool List::contains(const Value& value) const {
    return std::find(items_->begin(), items_->end(), value) != items_->end();
}

// Equality is operator==, so removing 1 from [1, 1.0, "1"] leaves ["1"].
void List::remove(const Value& value) const {
    // The value may be an item of this very list, so compare against a copy.
    Value unwanted = value;  // NOLINT(performance-unnecessary-copy-initialization)
    std::erase(*items_, unwanted);
}

// Reals go through toInt, so [1, 2.9, "3"] gives 1 and 2, and a NaN gives 0.
std::vector<int> List::ints() const {
    std::vector<int> numbers;
    for (const Value& item : *items_) {
        if (item.isNumber()) numbers.push_back(item.toInt());
    }
    return numbers;
}

List List::clone() const {
    CloneMemo memo;
    return cloneList(*this, memo);
}

Object::Object() : entries_(std::make_shared<Entries>()) {}

bool Object::has(std::string_view key) const {
    return entries_->find(key) != entries_->end();
}

// A stored null and a missing key look alike here; has() tells them apart. A list or object comes
// back as a handle on the same storage, so changes to its contents reach the entry.
Value Object::get(std::string_view key) const {
    auto found = entries_->find(key);
    return found == entries_->end() ? Value() : found->second;
}

void Object::set(std::string_view key, Value value) const {
    if (auto found = entries_->find(key); found != entries_->end()) {
        found->second = std::move(value);
    } else {
        entries_->emplace(std::string(key), std::move(value));
    }
}

void Object::erase(std::string_view key) const {
    if (auto found = entries_->find(key); found != entries_->end()) entries_->erase(found);
}

bool Object::empty() const {
    return entries_->empty();
}

Object Object::clone() const {
    CloneMemo memo;
    return cloneObject(*this, memo);
}

bool Value::toBool(bool fallback) const {
    const bool* flag = as<bool>();
    return flag ? *flag : fallback;
}

int Value::toInt(int fallback) const {
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    if (const auto* whole = as<std::int64_t>()) return static_cast<int>(std::clamp<std::int64_t>(*whole, low, high));
    if (const auto* real = as<double>()) {
        // std::clamp would let NaN through, and casting it to int is undefined. Other reals fit
        // after clamping: -2.9 gives -2 and 1e12 gives 2147483647.
        if (std::isnan(*real)) return fallback;
        return static_cast<int>(std::clamp(std::trunc(*real), double{low}, double{high}));
    }
    return fallback;
}

double Value::toReal(double fallback) const {
    if (const auto* whole = as<std::int64_t>()) return static_cast<double>(*whole);
    if (const auto* real = as<double>()) return *real;
    return fallback;
}

std::string Value::toText(std::string_view fallback) const {
    const auto* text = as<std::string>();
    return text ? *text : std::string(fallback);
}

// The list made for another kind is not tied to this value, so what is pushed to it is lost unless
// the caller stores it.
List Value::toList() const {
    const List* list = as<List>();
    return list ? *list : List();
}

Object Value::toObject() const {
    const Object* object = as<Object>();
    return object ? *object : Object();
}

Value Value::clone() const {
    CloneMemo memo;
    return cloneValue(*this, memo);
}

bool operator==(const Value& a, const Value& b) {
    ComparePath path;
    return equalValues(a, b, path);
}

}  // namespace tamboril
