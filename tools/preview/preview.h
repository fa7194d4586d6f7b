#pragma once

// build/preview: draws classes of a built package as an artist asks, without playing
// (docs/artwork.md, "Looking at it").

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/painter.h"

namespace tamboril::preview {

struct Request {
    std::string package;  // a name in the built-in package folder, or a path to a package file
    std::string className;
    std::string out;
    std::string language = "english";
    bool boxes = false;
    std::vector<std::string> steps;  // as given; "," may stand alone or end or start a word
};

// The request, or a one-line error.
std::variant<Request, std::string> parseArguments(const std::vector<std::string>& arguments);

struct Result {
    std::unique_ptr<Offscreen> image;   // null on error
    std::optional<std::string> error;   // one line, naming the step at fault when there is one
    std::vector<std::string> warnings;  // what the artwork lacks, and what the painter found wrong
    int pictures = 0;
};

// Builds the stage, runs the steps and paints one picture, or a contact sheet of several.
// `packageFolder` is where package names are looked for.
Result render(const Request& request, const std::string& packageFolder);

}  // namespace tamboril::preview
