#pragma once

// The text layer of clip descriptions: lines and their indentation, words, and the statements that write
// other statements (component, use, repeat, let, if) together with $name and ${...}.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artc/diagnostics.h"

namespace tamboril::artc {

// One source line, with what is indented under it.
struct Line {
    std::string file;
    int number = 0;
    std::string text;  // without indentation
    std::vector<Line> children;
};

// Splits a file into lines by indentation. Blank lines and comments are dropped.
std::vector<Line> readLines(const std::string& file, std::string_view content, Diagnostics& diagnostics);

// The words of a line: split at spaces, except inside quotes and ${...}; a `#` followed by a space, or at
// the end of the line, starts a comment. Quotes are removed.
std::vector<std::string> splitWords(std::string_view text);

// The parts of a list between its separators, empty ones kept: "a,,b" is three parts, "" one.
std::vector<std::string> splitList(const std::string& text, char separator = ',');

// A statement after expansion: every value substituted.
struct Statement {
    std::string file;  // where it was written; for a component's lines, the component's file
    int line = 0;
    std::string keyword;
    std::vector<std::string> words;  // after the keyword
    std::vector<Statement> children;
};

using Variables = std::map<std::string, std::string, std::less<>>;

// Substitutes $name and ${...} in one word. Throws std::runtime_error.
std::string substitute(std::string_view word, const Variables& variables);

// The statements of all the package's clip files: components and top-level lets are seen by every file.
// Files are taken in the order given.
struct ClipsFile {
    std::string name;
    std::string content;
};
std::vector<Statement> expandPackage(const std::vector<ClipsFile>& files, Diagnostics& diagnostics);

}  // namespace tamboril::artc
