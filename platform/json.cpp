/*
 * Converts Value trees to JSON text and back with nlohmann::json. For writing, Writer copies the
 * tree into a Json and notes in `changed` whether it had to cut something, which toJson() accepts
 * and toJsonExactly() answers with nothing. For reading, the parser sends its events to Reader,
 * which builds the Values directly and keeps a stack of the containers still open. Both directions
 * hold to maxJsonDepth.
 */
#include "platform/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace tamboril {

namespace {

using Json = nlohmann::json;

struct Writer {
    // Gives up at the first change, since the result will be thrown away.
    bool exact;
    bool changed = false;
    std::vector<const void*> path;  // the containers being written further out

    Json cut() {
        changed = true;
        return nullptr;
    }

    // Refuses a container when 128 are already open, or when it is itself among them, which would
    // recurse for ever. The same list twice side by side is fine, because the first visit has left
    // the path by then. Each true result must be matched by a pop_back().
    bool entering(const void* container) {
        if (static_cast<int>(path.size()) >= maxJsonDepth) return false;
        if (std::find(path.begin(), path.end(), container) != path.end()) return false;
        path.push_back(container);
        return true;
    }

    Json write(const Value& value) {
        if (const auto* flag = value.as<bool>()) return *flag;
        if (const auto* whole = value.as<std::int64_t>()) return *whole;
        if (const auto* real = value.as<double>()) return std::isfinite(*real) ? Json(*real) : cut();
        if (const auto* text = value.as<std::string>()) return *text;
        if (const auto* list = value.as<List>()) {
            if (!entering(&list->items())) return cut();
            Json array = Json::array();
            for (const Value& item : list->items()) {
                array.push_back(write(item));
                // Breaks instead of returning, so the path is still popped.
                if (changed && exact) break;
            }
            path.pop_back();
            return array;
        }
        if (const auto* object = value.as<Object>()) {
            if (!entering(&object->entries())) return cut();
            Json members = Json::object();
            for (const auto& [key, item] : object->entries()) {
                members[key] = write(item);
                if (changed && exact) break;
            }
            path.pop_back();
            return members;
        }
        // A value of none of the kinds above is written as null and does not count as a change.
        return nullptr;
    }
};

// Builds the value as the parser reads, so that nothing deeper than the limit is ever made.
class Reader {
public:
    using Error = nlohmann::detail::exception;

    std::optional<Value> result() const { return finished_ ? std::optional(root_) : std::nullopt; }

    bool null() { return put(Value()); }
    bool boolean(bool flag) { return put(flag); }
    bool number_integer(std::int64_t number) { return put(number); }
    bool number_unsigned(std::uint64_t number) {
        // 9223372036854775807 stays whole; one more no longer fits and becomes a double.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return put(static_cast<std::int64_t>(number));
        }
        return put(static_cast<double>(number));
    }
    bool number_float(double number, const std::string&) { return put(number); }
    bool string(std::string& text) { return put(std::move(text)); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Object()); }
    bool key(std::string& name) {
        // Held until the value arrives. For a nested object, open() uses it before the inner keys
        // overwrite it.
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(List()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const Error&) { return false; }

private:
    bool put(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
            finished_ = true;
        } else if (const List* list = open_.back().as<List>()) {
            list->push(std::move(value));
        } else {
            open_.back().as<Object>()->set(key_, std::move(value));
        }
        return true;
    }

    bool open(Value container) {
        if (static_cast<int>(open_.size()) >= maxJsonDepth) return false;
        // The container joins its parent while still empty and is filled through the copy on
        // `open_`, which relies on copies of a container sharing their contents.
        put(container);
        // put() marks an outermost value as finished, but a container is finished only when it
        // closes.
        finished_ = false;
        open_.push_back(std::move(container));
        return true;
    }

    bool close() {
        open_.pop_back();
        finished_ = open_.empty();
        return true;
    }

    Value root_;
    bool finished_ = false;
    std::vector<Value> open_;
    std::string key_;
};

}  // namespace

std::string toJson(const Value& value) {
    Writer writer{.exact = false};
    // An indent of -1 puts everything on one line.
    return writer.write(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> toJsonExactly(const Value& value) {
    Writer writer{.exact = true};
    Json json = writer.write(value);
    if (writer.changed) return std::nullopt;
    try {
        return json.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        return std::nullopt;  // text that is not UTF-8
    }
}

std::optional<Value> parseJson(std::string_view text) {
    if (text.size() > maxJsonSize) return std::nullopt;
    Reader reader;
    try {
        // False for malformed text, and also when a Reader method returns false, as open() does
        // beyond the depth limit.
        if (!Json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return reader.result();
}

}  // namespace tamboril
