/*
 * Starts a program with posix_spawn, exchanges lines with it over pipes and measures what it used.
 * The Child that spawn returns carries the process id and this side's pipe ends to the other
 * functions. Processor time has to be asked for before finishChild, which closes the output and
 * reaps the process, so a Child can be finished only once.
 */
#include "tools/bench/child.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace tamboril::bench {

std::optional<Child> spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           bool withInput) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    int inputEnds[2] = {-1, -1};
    if (withInput && pipe(inputEnds) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (withInput) {
        posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, inputEnds[1]);
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    // The added lines come first, so where a name occurs twice, a lookup that stops at the first
    // match finds the added value.
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    Child child;
    int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // This side's copy of the write end has to go, or reading the output would never reach its end
    // after the child exits.
    close(pipeEnds[1]);
    if (withInput) close(inputEnds[0]);
    if (failed != 0) {
        close(pipeEnds[0]);
        if (withInput) close(inputEnds[1]);
        return std::nullopt;
    }
    child.output = pipeEnds[0];
    child.input = withInput ? inputEnds[1] : -1;
    return child;
}

std::optional<std::string> readLine(const Child& child) {
    std::string line;
    // One byte per read, so nothing past the line end leaves the pipe and the next readLine or
    // finishChild goes on right there. A last piece without a line end is dropped.
    for (char c; read(child.output, &c, 1) == 1;) {
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

void tell(const Child& child, const std::string& line) {
    const std::string text = line + "\n";
    if (write(child.input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::cerr << "bench: the game stopped listening\n";
    }
}

double processorSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The program's name, in brackets, may hold spaces: the fields are counted after it.
    const auto named = text.rfind(')');
    if (named == std::string::npos) return 0;
    std::istringstream fields(text.substr(named + 1));
    std::string field;
    // Fields 14 and 15 of the line: the time in user and in kernel mode, in clock ticks.
    for (int index = 3; index < 14 && fields >> field; ++index) {
    }
    long long user = 0;
    long long kernel = 0;
    // With 100 ticks a second, 250 user and 50 kernel ticks give 3 seconds.
    fields >> user >> kernel;
    return static_cast<double>(user + kernel) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string finishChild(const Child& child, int& status, long& peakKb) {
    std::string text;
    char buffer[4096];
    // The output is drained before the wait: a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(child.output, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(child.output);
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    peakKb = usage.ru_maxrss;
    return text;
}

}  // namespace tamboril::bench
