#pragma once

// What the asset compiler reports: a place in a source file and what is wrong there.

#include <stdexcept>
#include <string>
#include <vector>

namespace tamboril::artc {

struct SourceError : std::runtime_error {
    SourceError(std::string file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file(std::move(file)), line(line) {}

    std::string file;
    int line;
};

// Errors go on a list, so that one run reports every bad line it can.
struct Diagnostics {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    void error(const std::string& file, int line, const std::string& message) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + message);
    }
    void add(const SourceError& e) { errors.push_back(e.what()); }
    void warning(const std::string& file, int line, const std::string& message) {
        warnings.push_back(file + ":" + std::to_string(line) + ": warning: " + message);
    }
    bool failed() const { return !errors.empty(); }
};

}  // namespace tamboril::artc
