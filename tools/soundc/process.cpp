/*
 * Runs external programs to completion and hands back what they printed. A call to runOrThrow goes
 * through runProgram, which makes its own TemporaryFolder, points the child's output at a file in
 * it, waits for the child to end and then reads the file. The folder's destructor removes it on
 * return and on a throw alike.
 */
#include "tools/soundc/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tamboril::soundc {

namespace fs = std::filesystem;

int runProgram(const std::vector<std::string>& arguments, std::string& output) {
    if (arguments.empty()) throw SoundError("no program to run");
    TemporaryFolder scratch;
    auto log = (scratch.path() / "output").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // With a file instead of a pipe, the child cannot block on a full buffer while the parent sits
    // in waitpid.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order added, so stdout already points at the log when stderr is made a
    // copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    // The error number is the return value, not errno.
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw SoundError("cannot run " + arguments[0] + ": " + std::strerror(failed));

    int status = 0;
    // A signal handled here can interrupt the wait, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw SoundError("lost " + arguments[0] + ": " + std::strerror(errno));
    }
    std::ifstream in(log, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by signal 9 gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void runOrThrow(const std::vector<std::string>& arguments) {
    std::string output;
    int status = runProgram(arguments, output);
    if (status != 0) {
        throw SoundError(arguments[0] + " failed with status " + std::to_string(status) + ":\n" + output);
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "soundc-XXXXXX").string();
    // The X's are replaced in place, so the pattern holds the real path only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw SoundError("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports a failed removal here instead of throwing from a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace tamboril::soundc
