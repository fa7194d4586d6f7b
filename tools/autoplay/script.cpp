/*
 * Turns one line of a play script into a Command, or into a message that says what is wrong with
 * it, and runs nothing. parseLine cuts off a comment and a closing '&', hands the rest to split,
 * looks up the first word in the verbs table, then checks the number of arguments and after that
 * their form. That order matters, since checkArguments indexes the arguments without looking at
 * how many there are. The functions share no state but the constant table, from which usageOf
 * answers too.
 */
#include "tools/autoplay/script.h"

#include <array>
#include <charconv>

namespace tamboril::autoplay {

namespace {

// A new verb needs a row in the table below, and a branch in checkArguments too if its arguments
// must have a form of their own.
struct Verb {
    std::string_view name;
    int least;  // arguments
    int most;   // -1: any number
    std::string_view usage;
};

// clang-format off
constexpr std::array verbs{
    Verb{"given-shell", 2, 2, "given-shell KEY VALUE"},
    Verb{"given", 3, 3, "given LEVEL KEY VALUE"},
    Verb{"launch", 0, 0, "launch"},
    Verb{"open", 1, 2, "open LEVEL [tutorial]"},
    Verb{"tap", 1, 2, "tap PATH [xN]"},
    Verb{"slide", 2, 2, "slide PATH PATH"},
    Verb{"item", 1, 1, "item FRAME"},
    Verb{"drag", 2, 2, "drag FRAME PATH"},
    Verb{"tap-at", 2, 2, "tap-at X Y"},
    Verb{"slide-at", 4, 4, "slide-at X Y X Y"},
    Verb{"back", 0, 0, "back"},
    Verb{"wait", 1, 1, "wait MS"},
    Verb{"background", 0, 0, "background"},
    Verb{"foreground", 0, 0, "foreground"},
    Verb{"restart", 0, 0, "restart"},
    Verb{"kill", 0, 0, "kill"},
    Verb{"monkey", 1, 1, "monkey N"},
    Verb{"finish", 0, 0, "finish"},
    Verb{"shot", 1, 1, "shot NAME"},
    Verb{"expect", 2, 2, "expect KEY VALUE"},
    Verb{"expect-shell", 2, 2, "expect-shell KEY VALUE"},
    Verb{"expect-items", 0, -1, "expect-items FRAME..."},
    Verb{"expect-label", 2, 2, "expect-label PATH LABEL"},
    Verb{"expect-shown", 1, 1, "expect-shown PATH"},
    Verb{"expect-hidden", 1, 1, "expect-hidden PATH"},
};
// clang-format on

const Verb* findVerb(std::string_view name) {
    // The pointer handed back leads into the constant table, so it stays good for the whole run;
    // null means an unknown verb.
    for (const auto& verb : verbs) {
        if (verb.name == name) return &verb;
    }
    return nullptr;
}

bool isWhole(std::string_view text, bool allowNegative) {
    if (allowNegative && text.starts_with('-')) text.remove_prefix(1);
    int value = 0;
    // from_chars stops at the first character it can't use, so the end is compared as well: "12"
    // passes, "12x" stops at the x and fails. A value too large for an int comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool isNumber(std::string_view text) {
    double value = 0;
    // Fractions and exponents pass here, so "12.5" is a good coordinate for tap-at though it would
    // fail isWhole.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Splits at spaces; a value in double quotes may hold spaces (JSON texts, for `given`).
std::optional<std::vector<std::string>> split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        bool quoted = false;
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            // Inside quotes a backslash takes the next character with it, so \" does not close the
            // value. Quotes and backslashes stay in the word as written: KEY "a b" gives two
            // words, the second still in its quotes.
            if (text[i] == '\\' && quoted) {
                ++i;
            } else if (text[i] == '"') {
                quoted = !quoted;
            }
            ++i;
        }
        // This must come before the substr: a backslash as the last character of an open quote
        // leaves i one past the end of the text, and that case returns here.
        if (quoted) return std::nullopt;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// What each verb asks of its arguments beyond their count; empty when they are fine.
std::string checkArguments(const Command& command) {
    const auto& a = command.arguments;
    const auto& verb = command.verb;
    if (verb == "given" || verb == "open") {
        if (!isWhole(a[0], false)) return "the level must be a number";
        if (verb == "open" && a.size() == 2 && a[1] != "tutorial") return "only 'tutorial' may follow the level";
    } else if (verb == "tap" && a.size() == 2) {
        // For "x3" the x is cut off and "3" is checked; a bare "x" leaves an empty text, which
        // isWhole refuses.
        if (!a[1].starts_with('x') || !isWhole(std::string_view(a[1]).substr(1), false)) return "a count is written x3";
    } else if (verb == "item" || verb == "drag") {
        if (!isWhole(a[0], false)) return "an item is its frame number";
    } else if (verb == "tap-at" || verb == "slide-at") {
        for (const auto& number : a) {
            if (!isNumber(number)) return "'" + number + "' is not a number";
        }
    } else if (verb == "wait" || verb == "monkey") {
        if (!isWhole(a[0], false)) return "'" + a[0] + "' is not a whole number";
    } else if (verb == "expect-items") {
        for (const auto& frame : a) {
            if (!isWhole(frame, false)) return "'" + frame + "' is not an item frame";
        }
    }
    return {};
}

}  // namespace

std::string_view usageOf(std::string_view verb) {
    const Verb* found = findVerb(verb);
    return found ? found->usage : std::string_view{};
}

ParsedLine parseLine(std::string_view text, const std::string& file, int line) {
    // A '#' starts a comment, unless it stands inside a quoted value.
    bool quoted = false;
    // The scan follows the same quote and backslash rules as split. If the two differed, a '#'
    // inside a JSON text could cut the value short.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && quoted) {
            ++i;
        } else if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == '#' && !quoted) {
            text = text.substr(0, i);
            break;
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);

    Command command{.file = file, .line = line};
    // Trailing blanks and a carriage return are gone by now, so the '&' is found as the last
    // character both in "back &" and in "back&".
    if (text.ends_with('&')) {
        command.noWait = true;
        text.remove_suffix(1);
    }
    auto words = split(text);
    auto fail = [](std::string message) { return ParsedLine{std::nullopt, std::move(message)}; };
    if (!words) return fail("a quote is not closed");
    if (words->empty()) {
        if (command.noWait) return fail("'&' follows no command");
        // Neither a command nor an error: callers must test both fields, since a blank line is no
        // failure.
        return {};
    }

    command.verb = words->front();
    command.arguments.assign(words->begin() + 1, words->end());
    const Verb* verb = findVerb(command.verb);
    if (!verb) return fail("unknown command '" + command.verb + "'");
    int count = static_cast<int>(command.arguments.size());
    if (count < verb->least || (verb->most >= 0 && count > verb->most)) {
        return fail("usage: " + std::string(verb->usage));
    }
    if (auto problem = checkArguments(command); !problem.empty()) return fail(problem);
    return {std::move(command), {}};
}

}  // namespace tamboril::autoplay
