/*
 * Looks up named settings, taking a stored override where there is one and the table's fallback
 * otherwise. Overrides pass one gate: readEnvironment walks the table and hands each non-empty
 * variable to set, which stores a value only after settingProblem finds nothing wrong with it. The
 * readers number and list build on text, so they share its choice between override and fallback.
 * Run readEnvironment before reading a setting that the environment should affect, since the
 * readers consult only the stored overrides.
 */
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace tamboril {

namespace {

constexpr std::string_view prefix = "TAMBORIL_";
// kindText spells the same number out in its help text, so the two must change together.
constexpr std::size_t hexKeyDigits = 64;

// The match is exact and case-sensitive, and the first row of that name wins. The pointer leads
// into the table itself, not to a copy.
const SettingInfo* find(std::string_view name) {
    for (const SettingInfo& info : settingsTable()) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// For names written in the code, where a miss is a programming error. Names that come in through
// set go to find instead, and a miss there is an ordinary error text.
const SettingInfo& require(std::string_view name) {
    const SettingInfo* info = find(name);
    if (!info) {
        std::fprintf(stderr, "settings: no setting is called %.*s\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return *info;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Changes ASCII letters only, byte for byte, so the result has the length of the input and offsets
// found in one hold in the other.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::optional<int> parseNumber(std::string_view text) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "20000" gives 20000, while "20ms" stops at the m and is
    // refused. Empty text, a leading blank or plus sign, and a number too large for int are
    // refused too; a minus sign is accepted.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<std::string> settingProblem(const SettingInfo& info, std::string_view value) {
    using enum SettingInfo::Kind;
    for (char c : value) {
        // Without the cast, a platform with signed char would see the bytes of UTF-8 letters as
        // negative and refuse them as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
    }
    switch (info.kind) {
        case Text:
        case Path:
            return std::nullopt;
        case Address: {
            if (value.empty()) return std::nullopt;
            std::string address = lower(value);
            std::size_t host = address.starts_with("https://") ? 8 : address.starts_with("http://") ? 7 : 0;
            if (host == 0) return "is not an http or https address";
            if (value.find(' ') != std::string_view::npos) return "holds a space";
            if (host == value.size() || value[host] == '/' || value[host] == '?' || value[host] == '#') {
                return "names no host";
            }
            return std::nullopt;
        }
        case Number:
            if (!parseNumber(value)) return "is not a whole number";
            return std::nullopt;
        case Choice: {
            std::string_view choices = info.choices;
            for (std::size_t start = 0;;) {
                std::size_t bar = choices.find('|', start);
                // For "local|absent" the first pass compares "local" (0 to 5) and the second
                // starts at 6. At the last choice bar is npos, and the huge count makes substr run
                // to the end.
                if (choices.substr(start, bar - start) == value) return std::nullopt;
                if (bar == std::string_view::npos) break;
                start = bar + 1;
            }
            return "is not one of " + std::string(choices);
        }
        case HexKey:
            if (value.empty()) return std::nullopt;
            if (value.size() != hexKeyDigits || !std::all_of(value.begin(), value.end(), isHex)) {
                return "is not " + std::to_string(hexKeyDigits) + " hex digits";
            }
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {

std::string error(const SettingInfo& info, std::string_view value, std::string_view what) {
    std::string line = std::string(prefix) + std::string(info.name);
    // A key is not repeated on the screen.
    if (info.kind != SettingInfo::Kind::HexKey) line += "=\"" + std::string(value) + "\"";
    return line + " " + std::string(what);
}

// tamboril-wood in the XDG data directory: $XDG_DATA_HOME, else ~/.local/share.
std::string defaultStorage() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path here.
    if (data && data[0] == '/') return std::string(data) + "/tamboril-wood";
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        home = variable;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    // With neither variable nor password entry giving a home, the path is relative and so depends
    // on the working directory.
    if (home.empty()) return "tamboril-wood";
    return home + "/.local/share/tamboril-wood";
}

const char* kindText(SettingInfo::Kind kind) {
    using enum SettingInfo::Kind;
    switch (kind) {
        case Text:
            return "text";
        case Path:
            return "a path";
        case Address:
            return "an http or https address";
        case Number:
            return "a whole number";
        case Choice:
            return "one of";
        case HexKey:
            return "64 hex digits";
    }
    return "text";
}

}  // namespace

// Stops at the first bad value. Variables of earlier table rows have been stored by then and stay
// stored.
std::optional<std::string> Settings::readEnvironment() {
    for (const SettingInfo& info : settingsTable()) {
        std::string variable = std::string(prefix) + std::string(info.name);
        const char* value = std::getenv(variable.c_str());
        // An empty variable counts as unset, as the XDG ones do.
        if (!value || !*value) continue;
        if (auto wrong = set(info.name, value)) return wrong;
    }
    return std::nullopt;
}

std::optional<std::string> Settings::set(std::string_view name, std::string value) {
    const SettingInfo* info = find(name);
    if (!info) return std::string(prefix) + std::string(name) + " is no setting of this game";
    if (auto wrong = settingProblem(*info, value)) return error(*info, value, *wrong);
    using enum SettingInfo::Kind;
    // Dropping the override brings the fallback back. An empty Text is stored instead and hides
    // its fallback: PLAYER_NAME set to "" reads as "", not "Player".
    if (value.empty() && (info->kind == Path || info->kind == Address || info->kind == HexKey)) {
        overrides_.erase(std::string(name));
        return std::nullopt;
    }
    overrides_.insert_or_assign(std::string(name), std::move(value));
    return std::nullopt;
}

std::string Settings::text(std::string_view name) const {
    const SettingInfo& info = require(name);
    auto found = overrides_.find(name);
    std::string value = found != overrides_.end() ? found->second : std::string(info.fallback);
    if (value.empty() && info.name == "STORAGE") return defaultStorage();
    return value;
}

int Settings::number(std::string_view name) const {
    // The 0 is for text that is no number, as when a setting of another kind is asked for; Number
    // overrides were parsed before they were stored.
    return parseNumber(text(name)).value_or(0);
}

std::vector<std::string> Settings::list(std::string_view name) const {
    std::string value = text(name);
    std::vector<std::string> entries;
    if (value.empty()) return entries;
    for (std::size_t start = 0;;) {
        std::size_t comma = value.find(',', start);
        // "a,,b" gives "a", "" and "b", and a comma at the end adds a last empty entry.
        entries.push_back(value.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

std::string Settings::describe() {
    std::string text =
        "Settings come from environment variables.\n"
        "One that is unset or empty keeps its default.\n";
    constexpr std::size_t width = 78;
    for (const SettingInfo& info : settingsTable()) {
        text += "\n  " + std::string(prefix) + std::string(info.name) + "  (" + kindText(info.kind);
        if (info.kind == SettingInfo::Kind::Choice) text += " " + std::string(info.choices);
        text += ")\n";
        // The meaning, wrapped at spaces.
        std::string line = "      ";
        std::string_view meaning = info.meaning;
        for (std::size_t start = 0; start < meaning.size();) {
            std::size_t space = meaning.find(' ', start);
            std::string_view word = meaning.substr(start, space - start);
            // Six is the indent, so a longer line already holds a word. At 70 characters an
            // 8-letter word would make 79, over 78, and starts a new line. A word too long for any
            // line stands alone, unbroken.
            if (line.size() > 6 && line.size() + 1 + word.size() > width) {
                text += line + "\n";
                line = "      ";
            }
            if (line.size() > 6) line += " ";
            line += word;
            if (space == std::string_view::npos) break;
            start = space + 1;
        }
        text += line + "\n";
        std::string fallback(info.fallback);
        if (fallback.empty() && info.name == "STORAGE") fallback = defaultStorage();
        text += "      default: " + (fallback.empty() ? std::string("none") : fallback) + "\n";
    }
    return text;
}

}  // namespace tamboril
