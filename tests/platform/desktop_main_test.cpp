/*
 * Runs the built game as a separate process and checks its exit status and what it prints. `run`
 * puts together a shell command, sends both outputs to files in a folder named after the test, and
 * returns them with the status as an `Outcome`. The fixture skips the tests when the program is
 * not there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tamboril {
namespace {

// The game program, built beside this test program.
std::filesystem::path gameProgram() {
    // The link names the running test program itself, so the game is found whatever the working
    // directory is.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tamboril-wood";
}

struct Outcome {
    // The value -1 means that the command did not end by exiting normally.
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with these words before it (variables for `env`) and after it (its arguments),
// with no display and no sound card.
Outcome run(const std::string& environment, const std::string& arguments) {
    // Tests run side by side, so each has a folder of its own.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        (std::string("tamboril-main-test-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // The quotes keep paths with spaces whole, while `environment` and `arguments` stay unquoted
    // so that the shell splits them into words. `environment` comes after the defaults, so a test
    // can override them.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TAMBORIL_STORAGE='" +
                                (folder / "storage").string() + "' " + environment + " '" + gameProgram().string() +
                                "' " + arguments + " >'" + (folder / "out").string() + "' 2>'" +
                                (folder / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(folder / "out"), slurp(folder / "err")};
}

int lines(const std::string& text) {
    // Counts newlines, so a last line without one is not counted.
    int count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

class DesktopMain : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(gameProgram())) GTEST_SKIP() << "the game program is not built yet";
    }
};

TEST_F(DesktopMain, HelpListsTheSettings) {
    const Outcome help = run("", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("TAMBORIL_STORAGE"), std::string::npos);
    EXPECT_NE(help.out.find("TAMBORIL_PACKAGE_KEY"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST_F(DesktopMain, MistakesEndTheProgramWithOneClearLine) {
    struct Case {
        const char* environment;
        const char* arguments;
        const char* mentions;
    };
    // A wrong option counts even when `--help` follows it. The last case has no mistake in its
    // words: it fails because `run` takes the display away.
    const Case cases[] = {
        {"", "--fullscreen", "--fullscreen"},
        {"", "--verbose --help", "--verbose"},
        {"TAMBORIL_HTTP_STALL_MS=soon", "", "HTTP_STALL_MS"},
        {"", "", "no display:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
        const Outcome outcome = run(c.environment, c.arguments);
        EXPECT_NE(outcome.status, 0);
        // The message goes to the error output as exactly one finished line, and the normal output
        // stays empty.
        EXPECT_EQ(lines(outcome.err), 1) << outcome.err;
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
}  // namespace tamboril
