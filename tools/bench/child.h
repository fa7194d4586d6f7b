#pragma once

// The programs the benchmark starts and watches: the game and the floor, their output read line by line,
// their input written, their processor time and memory read.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tamboril::bench {

// A started program: its id, and the pipes to its output and input.
struct Child {
    pid_t pid = -1;
    int output = -1;
    int input = -1;  // its standard input, when it was asked for
};

// Starts a program with its standard output on a pipe, and its standard input on another if `withInput`;
// `environment` lines are added to this one's.
std::optional<Child> spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           bool withInput = false);

// One line of the child's output, without its end; nothing once the output ended.
std::optional<std::string> readLine(const Child& child);

// Writes one line to the child's input.
void tell(const Child& child, const std::string& line);

// The processor time the process has used so far, all its threads, in seconds.
double processorSeconds(pid_t pid);

// Reads the child's output to its end; its exit status and peak memory in `status`, `peakKb`.
std::string finishChild(const Child& child, int& status, long& peakKb);

}  // namespace tamboril::bench
