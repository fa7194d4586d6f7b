// soundc: renders the game's music and effects from their text sources, and checks rendered files.
//
//   soundc music TUNE.abc OUT.ogg --soundfont FILE.sf2
//   soundc effects FILE.sfx OUT-FOLDER      one NAME.ogg for each effect in the file
//   soundc check [--music] FILE.ogg...      fails for a silent, clipping or badly levelled file

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/soundc/audio_file.h"
#include "tools/soundc/effects.h"
#include "tools/soundc/loudness.h"
#include "tools/soundc/music.h"
#include "tools/soundc/process.h"

namespace fs = std::filesystem;
using namespace tamboril::soundc;

namespace {

int usage() {
    std::fputs(
        "usage: soundc music TUNE.abc OUT.ogg --soundfont FILE.sf2\n"
        "       soundc effects FILE.sfx OUT-FOLDER\n"
        "       soundc check [--music] FILE.ogg...\n",
        stderr);
    // A wrong command line exits with 2, which a script can tell from the 1 of a failed render or
    // check.
    return 2;
}

// Reads the whole file in binary, so line ends reach the parser as they are stored. The path goes
// along because the parser's messages quote it.
std::vector<Effect> readEffects(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundError(path.string() + ": cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseEffects(text, path.string());
}

// Gives 0 when all files pass, else 1. A file that cannot be read is reported and counted like a
// badly levelled one, so the loop goes on and a single run covers the whole list.
int check(const std::vector<std::string>& files, const LevelTarget& target) {
    int failures = 0;
    for (const auto& file : files) {
        try {
            Sound sound = readOgg(file);
            std::string problem = levelProblem(sound, target);
            std::printf("%s: %.2f s, peak %.1f dBFS, loudness %.1f LUFS%s%s\n", file.c_str(), sound.seconds(),
                        peakDb(sound), loudness(sound), problem.empty() ? "" : ": ", problem.c_str());
            if (!problem.empty()) ++failures;
        } catch (const SoundError& error) {
            std::printf("%s: %s\n", file.c_str(), error.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    try {
        const std::string& command = args[0];
        // Exactly five arguments, so the flag is accepted only after both paths, not before them.
        if (command == "music" && args.size() == 5 && args[3] == "--soundfont") {
            renderMusic(args[1], args[2], args[4]);
        } else if (command == "effects" && args.size() == 3) {
            fs::path folder = args[2];
            fs::create_directories(folder);
            // The whole file is parsed before the first effect is written, so a parse error leaves
            // no new sounds behind. A failure while rendering stops the loop but keeps the files
            // already written.
            for (const auto& effect : readEffects(args[1])) {
                try {
                    writeOgg(folder / (effect.name + ".ogg"), renderEffect(effect));
                } catch (const SoundError& error) {
                    // Adds the file and the effect's line, giving a prefix such as "ui.sfx:12: ".
                    // The new error leaves this loop and is printed by the outer handler.
                    throw SoundError(args[1] + ":" + std::to_string(effect.line) + ": " + error.what());
                }
            }
        } else if (command == "check" && args.size() >= 2) {
            // The flag counts only directly after the command; further along it would be taken as
            // a file name.
            bool music = args[1] == "--music";
            std::vector<std::string> files(args.begin() + (music ? 2 : 1), args.end());
            // "check --music" alone has two arguments and so gets past the size test above, yet
            // names no file.
            if (files.empty()) return usage();
            return check(files, music ? musicTarget : effectTarget);
        } else {
            return usage();
        }
    } catch (const SoundError& error) {
        std::fprintf(stderr, "soundc: %s\n", error.what());
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "soundc: %s\n", error.what());
        return 1;
    }
    return 0;
}
