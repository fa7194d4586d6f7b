#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamboril::soundc {

// A source or a tool failed. The message names the file, and the line where there is one.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a program found on PATH with these arguments, without a shell, and waits for it. Its output
// and errors are collected in `output`. Returns its exit status; throws if it cannot be started.
int runProgram(const std::vector<std::string>& arguments, std::string& output);

// Runs a program and throws a SoundError, with what it printed, unless it exits with 0.
void runOrThrow(const std::vector<std::string>& arguments);

// A fresh private folder that is deleted with everything in it when this goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tamboril::soundc
