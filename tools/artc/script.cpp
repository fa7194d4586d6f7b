/*
 * Turns the text of clips files into statements in two stages. Indentation first makes a tree of
 * lines; then the tree is walked with a set of variables, which carries out let, if, repeat, use
 * and children and copies any other line out as a statement with its variables filled in.
 * Definitions at the top level of all files are collected before anything is expanded, so a
 * component can be used above its definition or from another file. Faults are thrown as exceptions
 * while a line is expanded and caught for that line, so the lines after it are still checked.
 */
#include "tools/artc/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <regex>

#include "tools/artc/expression.h"

namespace tamboril::artc {

// Makes the tree by indentation alone, knowing nothing of keywords. Lines with faulty indentation
// are reported and still kept, so that later stages can check them too.
std::vector<Line> readLines(const std::string& file, std::string_view content, Diagnostics& diagnostics) {
    std::vector<Line> top;
    // The lines that are open for children, with their indentation.
    std::vector<std::pair<int, Line*>> open;
    int number = 0;
    std::size_t start = 0;
    // The "<=" lets the last line be read without a newline at its end. After a final newline it
    // gives one more, empty line, which is skipped.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view raw = content.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::size_t indent = 0;
        while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t')) {
            if (raw[indent] == '\t') {
                diagnostics.error(file, number, "indent with spaces, not tabs");
                break;
            }
            ++indent;
        }
        std::string_view text = raw.substr(indent);
        // Blank lines and comments are left out before the indentation is looked at, so they may
        // stand at any depth. A "#" directly followed by another character is not a comment.
        if (text.empty() || (text[0] == '#' && (text.size() == 1 || text[1] == ' '))) continue;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);

        int level = static_cast<int>(indent);
        // Closes each line that cannot be the parent. After indents 0, 2 and 4, a line at 2 closes
        // the 4 and the 2 and becomes a child of the 0.
        while (!open.empty() && open.back().first >= level) {
            int closed = open.back().first;
            open.pop_back();
            // A line must line up with a line above it, or be indented further than the last one.
            if (closed > level && (open.empty() ? level > 0 : open.back().first < level)) {
                // After indents 0 and 4, a line at 2 closes the 4 and finds the 0 below it: it is
                // neither beside the one nor the first child of the other.
                diagnostics.error(file, number, "the indentation matches no line above");
                break;
            }
        }
        // The loop above cannot notice this one, as no line was open to compare it with.
        if (open.empty() && level > 0 && top.empty()) {
            diagnostics.error(file, number, "the first line is indented");
        }
        std::vector<Line>& siblings = open.empty() ? top : open.back().second->children;
        siblings.push_back(Line{file, number, std::string(text), {}});
        // The pointer holds as long as the line is open: a further sibling, which might move the
        // vector, first closes this line.
        open.emplace_back(level, &siblings.back());
    }
    return top;
}

// Splits at spaces and tabs, except within quotes and `${...}`. The quotes themselves are dropped
// and may stand inside a word: a"b c"d is the one word "ab cd". As nothing records the quoting,
// variables within quotes are filled in later like any others.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the text of the word, so that "" counts as a word though it is empty.
    bool inWord = false;
    char quote = 0;
    int braces = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
            continue;
        }
        // Copied as it stands, spaces included, so `${i + 1}` stays one word. The count lets inner
        // braces pass.
        if (braces > 0) {
            if (c == '{') ++braces;
            if (c == '}') --braces;
            word += c;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            // A string that was moved from holds nothing certain, so it is cleared before it is
            // used again.
            word.clear();
            inWord = false;
            continue;
        }
        // A comment starts only where a word would start and only before a space or the end, so a
        // "#" within a word, as in stem#id, is kept.
        if (c == '#' && !inWord && (i + 1 == text.size() || text[i + 1] == ' ')) break;
        inWord = true;
        if (c == '"') {
            quote = c;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
            word += "${";
            ++i;
            braces = 1;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

// Empty parts count: "a::b" gives three parts and an empty text gives one. Repeat relies on this
// when it compares the number of names and values.
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

namespace {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

// `$name` puts in the variable's text unchanged, while `${...}` is worked out and must give a
// number. With i at 3, "arm$i" becomes "arm3" and "${i * 2 + 1}" becomes "7". Text that was put in
// is not searched for variables again. Unknown names throw std::runtime_error.
std::string substitute(std::string_view word, const Variables& variables) {
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '$' || i + 1 == word.size()) {
            out += word[i];
            continue;
        }
        if (word[i + 1] == '{') {
            std::size_t close = word.find('}', i + 2);
            if (close == std::string_view::npos) throw std::runtime_error("'${' is not closed");
            out += formatNumber(evaluate(word.substr(i + 2, close - i - 2), lookup));
            // Left on the last character used, as the loop itself steps on to the next.
            i = close;
        } else if (isNameStart(word[i + 1])) {
            std::size_t end = i + 1;
            while (end < word.size() && isNameChar(word[end])) ++end;
            // The longest run of name characters is the name: "$i_x" asks for i_x, not for i.
            std::string_view name = word.substr(i + 1, end - i - 1);
            auto value = lookup(name);
            if (!value) throw std::runtime_error("unknown name '$" + std::string(name) + "'");
            out += *value;
            i = end - 1;
        } else {
            // A "$" before anything else is plain text, as is one at the end of the word.
            out += '$';
        }
    }
    return out;
}

namespace {

// The most passes of a single repeat; repeats inside one another are counted separately.
constexpr int maxRepeats = 10000;
// How deep components may be nested. Only `use` adds to the depth, not if or repeat.
constexpr int maxDepth = 40;

struct Component {
    std::string name;
    // A name and its default; without a default, each use must give a value.
    std::vector<std::pair<std::string, std::optional<std::string>>> parameters;
    std::vector<Line> body;
    std::string file;
    int line = 0;
};

// Where the lines under a `use` go when the component says `children`.
struct ChildLines {
    // Not owned: the lines must stay in place until the component has been expanded.
    const std::vector<Line>* lines = nullptr;
    // A copy of the variables where the `use` stands, so these lines see the caller's names and
    // not the component's.
    Variables variables;
    // What `children` means inside these lines: the lines given to the component around the `use`,
    // or null outside one.
    const ChildLines* outer = nullptr;
};

// Holds the components and globals, and expands lines with them. expand and expandLine call each
// other down the tree, with repeat and use between them, and the statements go to the list the
// caller passes along.
class Expander {
public:
    explicit Expander(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    void defineComponent(const Line& line) {
        static const std::regex header(R"(component\s+([A-Za-z_]\w*)\s*(?:\((.*)\))?)");
        std::smatch match;
        if (!std::regex_match(line.text, match, header)) {
            diagnostics_.error(line.file, line.number, "write a component as 'component NAME(a, b=default)'");
            return;
        }
        // Without brackets the second group is empty, and so is the list of parameters.
        Component component{match[1], {}, line.children, line.file, line.number};
        std::string list = match[2];
        std::size_t start = 0;
        while (start < list.size()) {
            std::size_t comma = list.find(',', start);
            // The list is cut at commas before defaults are looked at, so a default cannot contain
            // one. "(a, b=2)" gives a without a default and b with "2".
            if (comma == std::string::npos) comma = list.size();
            std::string item = trim(list.substr(start, comma - start));
            start = comma + 1;
            if (item.empty()) continue;
            std::size_t equals = item.find('=');
            std::string name = trim(item.substr(0, equals));
            if (name.empty() || !isNameStart(name[0]) ||
                !std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c); })) {
                diagnostics_.error(line.file, line.number, "bad parameter name '" + name + "'");
                return;
            }
            std::optional<std::string> fallback;
            // Kept as text and filled in at each use, when the other parameters have their values.
            if (equals != std::string::npos) fallback = trim(item.substr(equals + 1));
            component.parameters.emplace_back(name, fallback);
        }
        // emplace keeps the definition that came first, and the message says where that is.
        auto [found, added] = components_.emplace(component.name, component);
        if (!added) {
            diagnostics_.error(line.file, line.number,
                               "component '" + component.name + "' is already defined at " + found->second.file + ":" +
                                   std::to_string(found->second.line));
        }
    }

    // The variables come by value: a `let` holds for the lines after it in the same block and for
    // what is under them, and is gone when the block ends.
    void expand(const std::vector<Line>& lines, Variables variables, const ChildLines* children,
                std::vector<Statement>& out, int depth) {
        for (const Line& line : lines) {
            try {
                expandLine(line, variables, children, out, depth);
            } catch (const SourceError& e) {
                // Must come before the wider catch below: this error already has its place in its
                // text and would be given a second one there.
                diagnostics_.add(e);
            } catch (const std::runtime_error& e) {
                diagnostics_.error(line.file, line.number, e.what());
            }
        }
    }

    // A top-level let: evaluated once, for the whole package.
    void let(const Line& line, Variables& variables) {
        try {
            auto words = splitWords(line.text);
            applyLet(words, variables);
        } catch (const std::runtime_error& e) {
            diagnostics_.error(line.file, line.number, e.what());
        }
    }

private:
    static std::string trim(std::string text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        std::size_t first = 0;
        while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
        return text.substr(first);
    }

    // Words after the name are joined by single spaces. The value is worked out in full before it
    // is stored, so `let n ${n + 1}` turns 2 into 3.
    static void applyLet(const std::vector<std::string>& words, Variables& variables) {
        if (words.size() < 3 || !isNameStart(words[1][0])) throw std::runtime_error("write 'let NAME VALUE'");
        std::string value;
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (i > 2) value += ' ';
            value += substitute(words[i], variables);
        }
        variables[words[1]] = value;
    }

    // The keyword is taken as written, before variables are filled in, so a variable cannot supply
    // one. Faults are thrown to expand, which gives them their place.
    void expandLine(const Line& line, Variables& variables, const ChildLines* children, std::vector<Statement>& out,
                    int depth) {
        auto words = splitWords(line.text);
        if (words.empty()) return;
        const std::string& keyword = words[0];

        if (keyword == "let") {
            if (!line.children.empty()) throw std::runtime_error("nothing goes under 'let'");
            applyLet(words, variables);
        } else if (keyword == "component") {
            throw std::runtime_error("a component is defined at the top level only");
        } else if (keyword == "children") {
            if (!children) throw std::runtime_error("'children' stands in a component only");
            if (words.size() > 1) throw std::runtime_error("'children' takes nothing after it");
            // Expanded with the variables and the `children` of the place of use. With the present
            // ones instead, a `children` among those lines would mean itself and go round without
            // end.
            expand(*children->lines, children->variables, children->outer, out, depth);
        } else if (keyword == "if") {
            std::string expression;
            // Joined again because the expression may have been split at its spaces. With n at 3,
            // `if $n > 2` is evaluated as "3 > 2 ". Plain names are looked up during the
            // evaluation.
            for (std::size_t i = 1; i < words.size(); ++i) expression += substitute(words[i], variables) + " ";
            if (words.size() < 2) throw std::runtime_error("'if' needs an expression");
            if (evaluate(expression, [&](std::string_view name) -> std::optional<std::string> {
                    auto found = variables.find(name);
                    if (found == variables.end()) return std::nullopt;
                    return found->second;
                }) != 0) {
                // The block gets a copy of the variables, so a `let` under an `if` is not seen
                // after it.
                expand(line.children, variables, children, out, depth);
            }
        } else if (keyword == "repeat") {
            repeat(line, words, variables, children, out, depth);
        } else if (keyword == "use") {
            use(line, words, variables, children, out, depth);
        } else {
            // Any other keyword passes through unchecked. A fault in the line's own words drops it
            // with everything under it, while a fault further down drops only the line concerned.
            Statement statement{line.file, line.number, keyword, {}, {}};
            for (std::size_t i = 1; i < words.size(); ++i) statement.words.push_back(substitute(words[i], variables));
            expand(line.children, variables, children, statement.children, depth);
            out.push_back(std::move(statement));
        }
    }

    // Lists all passes first and expands afterwards, so a bad value or range is reported before
    // any statement is added.
    void repeat(const Line& line, const std::vector<std::string>& words, const Variables& variables,
                const ChildLines* children, std::vector<Statement>& out, int depth) {
        if (words.size() < 3) throw std::runtime_error("write 'repeat i 1..9' or 'repeat v in A B C'");
        std::string variable = words[1];
        // Each pass: the names and the values they take.
        std::vector<std::vector<std::pair<std::string, std::string>>> passes;
        // `repeat n,name:size in a:1 b:2` makes two passes: n=1, name=a, size=1, then n=2, name=b,
        // size=2. The counter before the comma is optional.
        if (words[2] == "in") {
            std::string counter;
            std::string names = variable;
            if (std::size_t comma = variable.find(','); comma != std::string::npos) {
                counter = variable.substr(0, comma);
                names = variable.substr(comma + 1);
            }
            std::vector<std::string> parts = splitList(names, ':');
            for (std::size_t i = 3; i < words.size(); ++i) {
                // Filled in before it is split, so one variable can supply several parts.
                std::vector<std::string> values = splitList(substitute(words[i], variables), ':');
                if (values.size() != parts.size()) {
                    throw std::runtime_error("'" + words[i] + "' has " + std::to_string(values.size()) +
                                             " parts, and '" + names + "' " + std::to_string(parts.size()));
                }
                std::vector<std::pair<std::string, std::string>> pass;
                if (!counter.empty()) pass.emplace_back(counter, std::to_string(i - 2));
                for (std::size_t k = 0; k < parts.size(); ++k) pass.emplace_back(parts[k], values[k]);
                passes.push_back(std::move(pass));
            }
            checkNames(counter.empty() ? parts : concat(counter, parts));
        } else {
            if (words.size() != 3) throw std::runtime_error("write 'repeat i 1..9' or 'repeat v in A B C'");
            std::string range = substitute(words[2], variables);
            std::size_t dots = range.find("..");
            auto from = dots == std::string::npos ? std::nullopt : parseNumber(range.substr(0, dots));
            auto to = dots == std::string::npos ? std::nullopt : parseNumber(range.substr(dots + 2));
            // Both ends are included. A range that runs down, such as 3..1, is accepted and makes
            // no pass.
            if (!from || !to || *from != std::floor(*from) || *to != std::floor(*to)) {
                throw std::runtime_error("bad range '" + range + "': write FROM..TO in whole numbers");
            }
            // Checked before the list is built: 1..10000 is a difference of 9999 and passes,
            // 0..10000 does not.
            if (*to - *from >= maxRepeats) throw std::runtime_error("the range '" + range + "' is too long");
            checkNames({variable});
            for (long long i = static_cast<long long>(*from); i <= static_cast<long long>(*to); ++i)
                passes.push_back({{variable, std::to_string(i)}});
        }
        if (passes.size() > maxRepeats) throw std::runtime_error("too many repeats");
        for (const auto& pass : passes) {
            // A new copy for each pass, so a `let` in one pass does not reach the next.
            Variables inner = variables;
            for (const auto& [name, value] : pass) inner[name] = value;
            expand(line.children, inner, children, out, depth);
        }
    }

    // Matches the arguments to the parameters, then expands the body one level deeper. For
    // parameters (a, b, c=9), the arguments `b=2 5` give b=2 by name, a=5 as the first one still
    // free, and c=9 by default.
    void use(const Line& line, const std::vector<std::string>& words, const Variables& variables,
             const ChildLines* children, std::vector<Statement>& out, int depth) {
        if (words.size() < 2) throw std::runtime_error("write 'use NAME ARG...'");
        auto found = components_.find(words[1]);
        if (found == components_.end()) throw std::runtime_error("unknown component '" + words[1] + "'");
        const Component& component = found->second;
        // Stops a component that uses itself, directly or through others, before the calls exhaust
        // the stack.
        if (depth >= maxDepth) throw std::runtime_error("component '" + component.name + "' uses itself");

        // The body starts from the globals and not from the caller's variables: whatever else it
        // needs must come in as a parameter.
        Variables inner = globals_;
        std::vector<std::optional<std::string>> given(component.parameters.size());
        std::size_t positional = 0;
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::string value = substitute(words[i], variables);
            // Looked for in the word as written, so a "=" that comes out of a variable does not
            // make a named argument. If the name before it is no parameter, the whole word counts
            // as a positional value.
            std::size_t equals = words[i].find('=');
            if (equals != std::string::npos) {
                std::string name = words[i].substr(0, equals);
                auto parameter = std::find_if(component.parameters.begin(), component.parameters.end(),
                                              [&](const auto& p) { return p.first == name; });
                if (parameter != component.parameters.end()) {
                    given[static_cast<std::size_t>(parameter - component.parameters.begin())] =
                        value.substr(value.find('=') + 1);
                    continue;
                }
            }
            while (positional < given.size() && given[positional]) ++positional;
            if (positional == given.size()) {
                throw std::runtime_error("too many arguments for component '" + component.name + "'");
            }
            given[positional++] = value;
        }
        for (std::size_t i = 0; i < given.size(); ++i) {
            const auto& [name, fallback] = component.parameters[i];
            if (given[i]) {
                inner[name] = *given[i];
            } else if (fallback) {
                // Filled in from left to right, so a default can use the globals and the
                // parameters before it: with (w, h=$w) and w=4, h is 4.
                inner[name] = substitute(*fallback, inner);
            } else {
                throw std::runtime_error("component '" + component.name + "' needs a value for '" + name + "'");
            }
        }
        ChildLines mine{&line.children, variables, children};
        // Marks where the new errors begin, so that those from before this use get no note.
        std::size_t first = diagnostics_.errors.size();
        expand(component.body, inner, &mine, out, depth + 1);
        // An error inside a component also says where it was used.
        for (std::size_t i = first; i < diagnostics_.errors.size(); ++i) {
            std::string& error = diagnostics_.errors[i];
            // With components inside one another, the innermost is noted first. A component
            // already noted in the message is not added again, which keeps one that uses itself
            // from adding a note at every level.
            if (error.find(" (in '" + component.name + "'") == std::string::npos)
                error += " (in '" + component.name + "' used at " + line.file + ":" + std::to_string(line.number) + ")";
        }
    }

    static std::vector<std::string> concat(const std::string& first, std::vector<std::string> rest) {
        rest.insert(rest.begin(), first);
        return rest;
    }
    static void checkNames(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            if (name.empty() || !isNameStart(name[0]) ||
                !std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c); })) {
                throw std::runtime_error("bad name '" + name + "' in repeat");
            }
        }
    }

public:
    // The top-level variables. They must be complete before the first expand, since each `use`
    // starts from a copy of them.
    Variables globals_;

private:
    Diagnostics& diagnostics_;
    std::map<std::string, Component, std::less<>> components_;
};

}  // namespace

std::vector<Statement> expandPackage(const std::vector<ClipsFile>& files, Diagnostics& diagnostics) {
    // Holds the trees of all files, since the first pass over them collects definitions and the
    // second expands.
    std::vector<std::vector<Line>> lines;
    lines.reserve(files.size());
    for (const auto& file : files) lines.push_back(readLines(file.name, file.content, diagnostics));

    Expander expander(diagnostics);
    // Files are taken in the order given. A top-level `let` is worked out at once and so sees only
    // those before it, while the body of a component is left until it is used and sees them all.
    for (const auto& fileLines : lines) {
        for (const Line& line : fileLines) {
            auto words = splitWords(line.text);
            if (words.empty()) continue;
            if (words[0] == "component") expander.defineComponent(line);
            if (words[0] == "let") expander.let(line, expander.globals_);
        }
    }
    std::vector<Statement> out;
    for (const auto& fileLines : lines) {
        // Definitions were dealt with in the first pass, and expandLine would refuse a component
        // here.
        std::vector<Line> rest;
        for (const Line& line : fileLines) {
            auto words = splitWords(line.text);
            if (!words.empty() && words[0] != "component" && words[0] != "let") rest.push_back(line);
        }
        // Each file starts from the globals, at depth 0 and outside any component.
        expander.expand(rest, expander.globals_, nullptr, out, 0);
    }
    return out;
}

}  // namespace tamboril::artc
