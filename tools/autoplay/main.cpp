// build/autoplay: runs play scripts against the real game on a simulated clock (docs/play-scripts.md).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/language.h"
#include "tools/autoplay/driver.h"
#include "tools/autoplay/shot.h"

namespace fs = std::filesystem;
using namespace tamboril;
using namespace tamboril::autoplay;

namespace {

// Goes to standard output for --help, and to standard error when an option is unknown or no script
// is named.
constexpr const char* usage =
    "usage: autoplay [--storage DIR] [--shots DIR] [--language ID] [--seed N] [--packages DIR] [--record FILE]\n"
    "                SCRIPT...\n"
    "  SCRIPT is a play script, or - to read one from standard input line by line.\n"
    "  --packages names the folder of built-in packages (default: packages/ beside this program).\n"
    "  --record writes every press, slide and back key to FILE, by pixel, with the time between them.\n";

// What the command line settled for the whole run; each script later works on its own copy of the
// options.
struct Arguments {
    Options options;
    // True until --storage names a directory. While true, each script gets a new directory; once
    // false, all scripts share the named one, so what one saves the next finds.
    bool ownStorage = true;
    std::vector<std::string> scripts;
};

// Options and scripts may come in any order, and a repeated option keeps its last value. When
// nothing is returned, the reason has already been printed, so the caller only has to exit.
std::optional<Arguments> readArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // Moves `i` past the value it takes, so the loop does not read it again as a script: in
        // `--seed 7 a.txt` the 7 is used up here and the next round sees a.txt.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (word == "--storage" || word == "--shots" || word == "--language" || word == "--seed" ||
            word == "--packages" || word == "--record") {
            auto given = value();
            if (!given) {
                std::cerr << "autoplay: " << word << " needs a value\n";
                return std::nullopt;
            }
            if (word == "--storage") {
                arguments.options.storage = *given;
                arguments.ownStorage = false;
            } else if (word == "--packages") {
                arguments.options.packages = *given;
            } else if (word == "--record") {
                arguments.options.record = *given;
            } else if (word == "--shots") {
                arguments.options.shots = *given;
            } else if (word == "--language") {
                if (!languageIndex(*given)) {
                    std::cerr << "autoplay: '" << *given << "' is not a language id\n";
                    return std::nullopt;
                }
                arguments.options.language = *given;
            } else {
                char* end = nullptr;
                unsigned long seed = std::strtoul(given->c_str(), &end, 10);
                // strtoul stops at the first character it cannot use, so "12x" leaves `end` on the
                // x and is refused. An empty value would leave `end` on the terminator and pass as
                // 0, hence its own test.
                if (given->empty() || *end != '\0') {
                    std::cerr << "autoplay: the seed must be a whole number\n";
                    return std::nullopt;
                }
                arguments.options.seed = static_cast<unsigned>(seed);
            }
        } else if (word == "--help" || word == "-h") {
            std::cout << usage;
            std::exit(0);
        } else if (word.starts_with("--")) {
            // Only a double dash marks an option, so a lone - falls through to the scripts, where
            // main takes it for standard input.
            std::cerr << "autoplay: unknown option " << word << "\n" << usage;
            return std::nullopt;
        } else {
            arguments.scripts.push_back(word);
        }
    }
    if (arguments.scripts.empty()) {
        std::cerr << usage;
        return std::nullopt;
    }
    return arguments;
}

// The built-in packages lie beside the program, in packages/.
std::string packageFolder() {
    std::error_code error;
    // With an error code the call does not throw; if the link cannot be read, packages/ is looked
    // for in the working directory instead.
    auto self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("packages") : (self.parent_path() / "packages").string();
}

std::string freshStorage() {
    std::string pattern = (fs::temp_directory_path() / "autoplay-XXXXXX").string();
    // mkdtemp creates the directory and writes its unique name over the X's in place, so it needs
    // the string's own writable buffer.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs one script; false at its first line that did not hold.
bool runScript(const std::string& name, std::istream& input, bool answerEachLine, const Arguments& arguments,
               const Settings& settings) {
    Options options = arguments.options;
    if (options.packages.empty()) options.packages = packageFolder();
    if (arguments.ownStorage) options.storage = freshStorage();
    // A new driver for each script, so no game state held in memory passes from one script to the
    // next.
    Driver driver(options, settings, writeShot);

    // A whole file is checked before its first line runs, so that a typo fails at once.
    std::vector<Command> commands;
    std::string text;
    int line = 0;
    bool ok = true;
    // The picture is taken right after the failed command, before another one can change the
    // screen.
    auto runOne = [&](const Command& command) {
        auto failure = driver.run(command);
        if (failure) {
            std::cerr << command.where() << ": " << command.verb << ": " << *failure << "\n";
            driver.shotOfFailure(command);
            return false;
        }
        // endl flushes, so a program that feeds lines through a pipe can wait for each answer
        // before it sends the next.
        if (answerEachLine) std::cout << command.where() << ": ok" << std::endl;
        return true;
    };
    while (std::getline(input, text)) {
        // Counts lines without a command too, so that messages match the numbers an editor shows.
        ++line;
        auto parsed = parseLine(text, name, line);
        if (!parsed.error.empty()) {
            std::cerr << name << ":" << line << ": " << parsed.error << "\n";
            // A file stops here with none of its commands run; standard input notes the failure
            // and reads on.
            if (!answerEachLine) return false;
            ok = false;
            continue;
        }
        if (!parsed.command) continue;
        if (answerEachLine) {
            if (!runOne(*parsed.command)) ok = false;
        } else {
            commands.push_back(*parsed.command);
        }
    }
    for (const auto& command : commands) {
        if (!runOne(command)) return false;
    }
    // A directory given with --storage belongs to the caller and must never be deleted here.
    // Standard input gets this far even after failed lines, while a file that failed has already
    // returned and leaves its directory on disk.
    if (arguments.ownStorage) {
        std::error_code ignored;
        fs::remove_all(options.storage, ignored);
    }
    return ok;
}

}  // namespace

// Exit status: 0 when every script held, 1 when one failed, 2 for bad arguments, bad settings or a
// script that cannot be opened.
int main(int argc, char** argv) {
    auto arguments = readArguments(argc, argv);
    if (!arguments) return 2;
    Settings settings;
    if (auto error = settings.readEnvironment()) {
        std::cerr << "autoplay: " << *error << "\n";
        return 2;
    }
    // Files are opened one at a time, so an unreadable second script is noticed only after the
    // first has run.
    for (const auto& script : arguments->scripts) {
        bool held = false;
        if (script == "-") {
            held = runScript("-", std::cin, true, *arguments, settings);
        } else {
            std::ifstream file(script);
            if (!file) {
                std::cerr << "autoplay: cannot read " << script << "\n";
                return 2;
            }
            held = runScript(script, file, false, *arguments, settings);
        }
        if (!held) return 1;
    }
    return 0;
}
