// The sample sources beside this file, rendered by the build through tamboril_render_sounds, heard by
// numbers: the loop seam, the peak, the loudness, and effects that differ.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "tests/tools/soundc/seam.h"
#include "tools/soundc/audio_file.h"
#include "tools/soundc/loudness.h"
#include "tools/soundc/process.h"

namespace tamboril::soundc {
namespace {

namespace fs = std::filesystem;

const fs::path samples = SOUNDC_SAMPLES;
const char* const effectNames[] = {"coin", "key-turn", "drawer", "wheel-click", "button", "glass-cut", "door"};

TEST(Samples, TheTuneLoopsWithoutASeam) {
    Sound tune = readOgg(samples / "clearing.ogg");
    EXPECT_EQ(tune.channels, 2);
    // Four bars of 3/4 at 84 beats a minute, to the sample: no silence at either end, no tail.
    EXPECT_EQ(tune.frames(), std::size_t(std::llround(12 * 60.0 / 84 * 44100)));
    // Vorbis leaves a little noise at every step, the join included, so the join is held to the
    // steps that one in a thousand of the tune's own exceed.
    EXPECT_LT(seamRatio(tune, 0.001), 1.0);
    EXPECT_EQ(levelProblem(tune, musicTarget), "");
    EXPECT_NEAR(loudness(tune), musicTarget.loudness, 0.5);
    EXPECT_LT(peakDb(tune), -0.5);
}

TEST(Samples, EffectsAreLevelAndNeverClip) {
    for (const char* name : effectNames) {
        SCOPED_TRACE(name);
        Sound effect = readOgg(samples / (std::string(name) + ".ogg"));
        EXPECT_GT(effect.seconds(), 0.02);
        EXPECT_LT(effect.seconds(), 2.0);
        EXPECT_EQ(levelProblem(effect, effectTarget), "");
        EXPECT_LT(peakDb(effect), -0.5);
        EXPECT_NEAR(loudness(effect), effectTarget.loudness, effectTarget.tolerance + 2);
    }
}

TEST(Samples, NoTwoEffectsSoundAlike) {
    std::map<std::string, Sound> effects;
    for (const char* name : effectNames) effects[name] = readOgg(samples / (std::string(name) + ".ogg"));
    for (auto a = effects.begin(); a != effects.end(); ++a) {
        for (auto b = std::next(a); b != effects.end(); ++b) {
            std::size_t common = std::min(a->second.samples.size(), b->second.samples.size());
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < common; ++i) {
                ab += double(a->second.samples[i]) * b->second.samples[i];
                aa += double(a->second.samples[i]) * a->second.samples[i];
                bb += double(b->second.samples[i]) * b->second.samples[i];
            }
            EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb), 0.5) << a->first << " and " << b->first;
        }
    }
}

TEST(Samples, TheCheckCommandPassesThemAndFailsBadFiles) {
    std::string output;
    std::vector<std::string> all{SOUNDC_PROGRAM, "check"};
    for (const char* name : effectNames) all.push_back((samples / (std::string(name) + ".ogg")).string());
    EXPECT_EQ(runProgram(all, output), 0) << output;
    EXPECT_EQ(runProgram({SOUNDC_PROGRAM, "check", "--music", (samples / "clearing.ogg").string()}, output), 0)
        << output;
    // Music is quieter than the effects' target.
    EXPECT_EQ(runProgram({SOUNDC_PROGRAM, "check", (samples / "clearing.ogg").string()}, output), 1) << output;

    TemporaryFolder scratch;
    Sound silent{44100, 1, std::vector<float>(22050, 0.0f)};
    Sound square{44100, 1, {}};
    for (int i = 0; i < 22050; ++i) square.samples.push_back(i % 80 < 40 ? 1.0f : -1.0f);
    writeOgg(scratch.path() / "silent.ogg", silent);
    writeOgg(scratch.path() / "clipping.ogg", square);
    struct Case {
        std::string file, problem;
    };
    for (const Case& c :
         {Case{"silent.ogg", "silent"}, Case{"clipping.ogg", "clips"}, Case{"missing.ogg", "no such"}}) {
        SCOPED_TRACE(c.file);
        auto path = (scratch.path() / c.file).string();
        EXPECT_EQ(runProgram({SOUNDC_PROGRAM, "check", (samples / "coin.ogg").string(), path}, output), 1);
        EXPECT_NE(output.find(path + ": "), std::string::npos) << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace tamboril::soundc
