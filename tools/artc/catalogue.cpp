/*
 * Reads a catalogue one line at a time into a map from msgid to msgstr. An entry is gathered in
 * local state, with continuation strings added to whichever field came last, and is stored only
 * when the next msgid or the end of the text closes it. Bad lines are reported with their line
 * number and reading goes on, so one run can list several errors. The returned map can therefore
 * be incomplete, and the diagnostics tell whether it is.
 */
#include "tools/artc/catalogue.h"

#include <cctype>
#include <optional>

namespace tamboril::artc {

namespace {

// A quoted string with C escapes; nothing if it is not one.
std::optional<std::string> unquote(std::string_view text, std::string& error) {
    // The length test comes first so that a single quote character is not taken for both the
    // opening and the closing quote.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        error = "expected a quoted string";
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            error = "a quote inside a string must be written \\\"";
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // The last character is the closing quote, so an escape may not reach it. In the four
        // characters "a\" the backslash at 2 moves i to 3, which is size - 1, and the string is
        // refused.
        if (++i >= text.size() - 1) {
            error = "a string ends in a backslash";
            return std::nullopt;
        }
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                error = std::string("unknown escape \\") + text[i];
                return std::nullopt;
        }
    }
    return out;
}

// The cast keeps bytes above 127 from reaching isspace as negative values, which is undefined.
// Trimming also removes the carriage return of a CRLF line.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

Catalogue parseCatalogue(const std::string& file, std::string_view content, Diagnostics& diagnostics) {
    Catalogue catalogue;
    // Remembers where an id was first given, untranslated ones included, so a repeat is reported
    // even when the first entry never reached the catalogue.
    std::map<std::string, int> seen;
    enum class Field { None, Id, Str } field = Field::None;
    std::string id, str;
    int idLine = 0;
    bool haveId = false, haveStr = false;

    // Closes the entry being gathered and clears the state for the next. It must run before a new
    // msgid is stored and once more after the last line, or the final entry would be lost.
    auto finish = [&] {
        if (haveId && !haveStr) diagnostics.error(file, idLine, "msgid without msgstr");
        if (haveId && haveStr && !id.empty()) {
            if (auto [it, added] = seen.emplace(id, idLine); !added) {
                diagnostics.error(file, idLine, "'" + id + "' is already given at line " + std::to_string(it->second));
            } else if (!str.empty()) {
                catalogue[id] = str;
            }
        }
        haveId = haveStr = false;
        id.clear();
        str.clear();
        field = Field::None;
    };

    int number = 0;
    std::size_t start = 0;
    // With <= a text that ends in a newline gives one last empty line, which is skipped. At the
    // end of the text start becomes size + 1, which stops the loop.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = trim(content.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;

        std::string error;
        if (line.front() == '"') {
            auto text = unquote(line, error);
            if (!text) {
                diagnostics.error(file, number, error);
            } else if (field == Field::Id) {
                id += *text;
            } else if (field == Field::Str) {
                str += *text;
            } else {
                diagnostics.error(file, number, "a string that belongs to no msgid or msgstr");
            }
            continue;
        }
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        if (keyword == "msgid") {
            finish();
            auto text = unquote(rest, error);
            if (!text) {
                diagnostics.error(file, number, error);
                continue;
            }
            id = *text;
            idLine = number;
            haveId = true;
            field = Field::Id;
        } else if (keyword == "msgstr") {
            if (!haveId || haveStr) {
                diagnostics.error(file, number, "msgstr without msgid");
                continue;
            }
            auto text = unquote(rest, error);
            if (!text) {
                diagnostics.error(file, number, error);
                continue;
            }
            str = *text;
            haveStr = true;
            field = Field::Str;
        } else if (keyword == "msgctxt" || keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
            diagnostics.error(file, number, "'" + std::string(keyword) + "' is not used here: one msgid, one msgstr");
        } else {
            diagnostics.error(file, number, "unknown line; expected msgid, msgstr or a quoted string");
        }
    }
    finish();
    return catalogue;
}

}  // namespace tamboril::artc
