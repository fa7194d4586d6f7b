/*
 * Turns an ABC tune into a levelled Ogg file that repeats without a gap. abc2midi makes a MIDI
 * file, which is then used twice: its ticks and tempos give the exact length of the loop, and
 * FluidSynth renders it to samples. The rendering may run on past that length while the last notes
 * ring, so the excess is folded back onto the start. Levelling comes after folding, because adding
 * the tail can raise the peaks.
 */
#include "tools/soundc/music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "tools/soundc/loudness.h"
#include "tools/soundc/process.h"

namespace tamboril::soundc {

namespace fs = std::filesystem;

// Walks each track once to collect tempo changes and the latest tick, then converts ticks to
// seconds one tempo at a time. Notes are stepped over, not interpreted.
double midiLength(std::string_view bytes, const std::string& fileName) {
    auto bad = [&](const std::string& why) { return SoundError(fileName + ": unreadable MIDI file: " + why); };
    std::size_t at = 0;
    auto need = [&](std::size_t count) {
        // The first test guards the subtraction, which is unsigned and would wrap once `at` is
        // past the end, as a large header size can make it.
        if (at > bytes.size() || bytes.size() - at < count) throw bad("it ends early");
    };
    auto big = [&](int count) {
        need(count);
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | std::uint8_t(bytes[at++]);
        return value;
    };
    // Seven bits a byte, high bits first; a set top bit means another byte follows. 0x81 0x48
    // gives 1 * 128 + 72 = 200.
    auto variable = [&] {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            need(1);
            std::uint8_t b = std::uint8_t(bytes[at++]);
            value = (value << 7) | (b & 0x7f);
            if (b < 0x80) return value;
        }
        throw bad("a number is too long");
    };

    need(14);
    if (bytes.substr(0, 4) != "MThd") throw bad("no header");
    at = 4;
    std::uint32_t headerSize = big(4);
    big(2);  // format
    std::uint32_t tracks = big(2);
    std::uint32_t division = big(2);
    // A set top bit means time in SMPTE frames, not ticks a beat; zero would divide by zero below.
    if (division == 0 || (division & 0x8000)) throw bad("its time is not counted in beats");
    at = 8 + headerSize;

    // Shared by all tracks and sorted by tick, so a tempo found in one track applies to the whole
    // tune. The first entry is MIDI's default of 120 beats a minute, which a tempo event at tick 0
    // replaces.
    std::map<std::uint64_t, std::uint32_t> tempos{{0, 500000}};  // tick -> microseconds a beat
    std::uint64_t end = 0;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        need(8);
        if (bytes.substr(at, 4) != "MTrk") throw bad("a track is missing");
        at += 4;
        std::uint32_t size = big(4);
        need(size);
        std::size_t trackEnd = at + size;
        std::uint64_t tick = 0;
        std::uint8_t status = 0;
        while (at < trackEnd) {
            tick += variable();
            need(1);
            std::uint8_t first = std::uint8_t(bytes[at]);
            if (first == 0xff) {
                at++;
                std::uint32_t type = big(1), length = variable();
                need(length);
                if (type == 0x51 && length == 3) {
                    std::size_t saved = at;
                    tempos[tick] = big(3);
                    // Reading the tempo moved `at`; putting it back lets the skip below serve
                    // every meta event.
                    at = saved;
                }
                at += length;
            } else if (first == 0xf0 || first == 0xf7) {
                at++;
                std::uint32_t length = variable();
                need(length);
                at += length;
            } else {
                // Running status: a byte below 0x80 is already data for the previous status, so it
                // is not consumed here and counts towards the length.
                if (first & 0x80) status = first, at++;
                if (status == 0) throw bad("data before any status");
                int kind = status >> 4;
                std::size_t length = (kind == 0xc || kind == 0xd) ? 1 : 2;
                need(length);
                at += length;
            }
        }
        at = trackEnd;
        end = std::max(end, tick);
    }

    std::uint64_t sixteenth = std::max<std::uint64_t>(1, division / 4);
    // Rounds to the nearest sixteenth, so a last note cut slightly short does not shorten the
    // loop. With 480 ticks a beat, 1915 becomes 1920.
    std::uint64_t loopTicks = (end + sixteenth / 2) / sixteenth * sixteenth;
    double seconds = 0;
    std::uint64_t from = 0;
    std::uint32_t tempo = 500000;
    for (auto [tick, next] : tempos) {
        if (tick >= loopTicks) break;
        // Each stretch is charged at the tempo before the change. At 480 ticks a beat, 960 ticks
        // at 500000 and 960 at 250000 make 1 + 0.5 seconds.
        seconds += double(tick - from) * tempo / 1e6 / division;
        from = tick, tempo = next;
    }
    seconds += double(loopTicks - from) * tempo / 1e6 / division;
    return seconds;
}

Sound foldLoop(const Sound& rendered, std::size_t loopFrames) {
    if (loopFrames == 0) throw SoundError("the tune has no length");
    int channels = rendered.channels;
    Sound loop{rendered.rate, channels, std::vector<float>(loopFrames * channels, 0.0f)};
    for (std::size_t i = 0; i < rendered.samples.size(); ++i) {
        std::size_t frame = i / channels, channel = i % channels;
        // Adds rather than overwrites: in a loop of 1000 frames, frame 1003 sounds on top of frame
        // 3, as the tail would over a second pass. A rendering shorter than the loop leaves
        // silence at its end.
        loop.samples[(frame % loopFrames) * channels + channel] += rendered.samples[i];
    }

    float peak = 0;
    for (float s : rendered.samples) peak = std::max(peak, std::fabs(s));
    float floor = peak * 0.001f;  // 60 dB under the peak
    std::size_t firstSound = 0;
    while (firstSound < rendered.samples.size() && std::fabs(rendered.samples[firstSound]) <= floor) ++firstSound;
    // Whole frames, so that the rotation cannot swap channels. Quiet before the first note moves
    // to the end instead of being cut, which keeps the loop's length.
    std::size_t turn = (firstSound / channels) % loopFrames;
    std::rotate(loop.samples.begin(), loop.samples.begin() + std::ptrdiff_t(turn * channels), loop.samples.end());
    return loop;
}

void renderMusic(const fs::path& abc, const fs::path& ogg, const fs::path& soundFont) {
    std::ifstream in(abc, std::ios::binary);
    if (!in) throw SoundError(abc.string() + ": cannot open");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int tunes = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("X:")) ++tunes;
    }
    if (tunes != 1) throw SoundError(abc.string() + ": a music file holds one tune, with one X: line");
    if (!fs::is_regular_file(soundFont)) throw SoundError(soundFont.string() + ": no such sound font");

    TemporaryFolder scratch;
    auto midi = scratch.path() / "tune.mid";
    auto wav = scratch.path() / "tune.wav";

    std::string output;
    int status = runProgram({"abc2midi", fs::absolute(abc).string(), "-o", midi.string()}, output);
    // abc2midi reports errors in its output, and may still exit with 0 and write a file.
    if (status != 0 || output.find("Error") != std::string::npos || !fs::is_regular_file(midi)) {
        throw SoundError(abc.string() + ": abc2midi could not read the tune:\n" + output);
    }
    std::istringstream said(output);
    for (std::string line; std::getline(said, line);) {
        if (line.starts_with("Warning")) std::fprintf(stderr, "%s: %s\n", abc.c_str(), line.c_str());
    }

    std::ifstream midiIn(midi, std::ios::binary);
    std::string midiBytes((std::istreambuf_iterator<char>(midiIn)), std::istreambuf_iterator<char>());
    double seconds = midiLength(midiBytes, abc.string());

    // Fast rendering to a file, with no audio device; floats, so that nothing clips before levelling.
    const int rate = 44100;
    runOrThrow({"fluidsynth", "-n", "-i", "-q", "-o", "audio.file.format=float", "-r", std::to_string(rate), "-F",
                wav.string(), fs::absolute(soundFont).string(), midi.string()});
    Sound rendered = readWav(wav);
    // The loop length below is counted in frames at `rate`, so another rate would fold at the
    // wrong place.
    if (rendered.rate != rate) throw SoundError(abc.string() + ": FluidSynth rendered at an unexpected rate");

    Sound loop = foldLoop(rendered, std::size_t(std::llround(seconds * rate)));
    try {
        level(loop, musicTarget);
    } catch (const SoundError&) {
        throw SoundError(abc.string() + ": the tune is silent");
    }
    writeOgg(ogg, loop);
}

}  // namespace tamboril::soundc
