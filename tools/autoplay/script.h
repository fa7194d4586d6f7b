#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboril::autoplay {

// One line of a play script, checked for its shape before anything runs.
struct Command {
    std::string verb;
    std::vector<std::string> arguments;
    bool noWait = false;  // ended in '&': the next line may interrupt it
    std::string file;
    int line = 0;

    std::string where() const { return file + ":" + std::to_string(line); }
};

// One line read: a command, nothing (a blank line or a comment), or what is wrong with it.
struct ParsedLine {
    std::optional<Command> command;
    std::string error;
};
ParsedLine parseLine(std::string_view text, const std::string& file, int line);

// The usage line of every verb, for messages.
std::string_view usageOf(std::string_view verb);

}  // namespace tamboril::autoplay
