/*
 * Checks the loudness meter, the leveller and the naming of faults against sounds made in memory,
 * so the expected readings follow from known amplitudes and no audio file is needed. The level
 * tests change a sound in place and then measure it with loudness, peakDb and levelProblem, which
 * must agree on one target. Exact comparison is kept for the silence value and for empty messages;
 * measured levels get a tolerance.
 */
#include "tools/soundc/loudness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>

#include "tools/soundc/process.h"

namespace tamboril::soundc {
namespace {

Sound sine(double frequency, double amplitude, double seconds, int channels = 1) {
    Sound sound{44100, channels, {}};
    auto frames = std::size_t(seconds * sound.rate);
    for (std::size_t i = 0; i < frames; ++i) {
        float value = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / sound.rate));
        // Samples are interleaved and every channel gets the same value, so two seconds of stereo
        // make 88200 frames and 176400 samples.
        for (int c = 0; c < channels; ++c) sound.samples.push_back(value);
    }
    return sound;
}

double db(double amplitude) {
    return 20 * std::log10(amplitude);
}

TEST(Loudness, MatchesTheBroadcastReferenceForASine) {
    // A full-scale 997 Hz sine reads -3.01 LUFS on one channel and 0 LUFS on two.
    EXPECT_NEAR(loudness(sine(997, 1.0, 2)), -3.01, 0.1);
    EXPECT_NEAR(loudness(sine(997, 1.0, 2, 2)), 0.0, 0.1);
    EXPECT_NEAR(loudness(sine(997, 0.1, 2)), -23.01, 0.1);
    // Shorter than a block is one block.
    EXPECT_NEAR(loudness(sine(997, 0.5, 0.1)), db(0.5) - 3.01, 0.2);
}

TEST(Loudness, WeighsHighsAboveLowsAndIgnoresSilence) {
    EXPECT_LT(loudness(sine(60, 0.5, 2)), loudness(sine(997, 0.5, 2)) - 1);
    EXPECT_GT(loudness(sine(4000, 0.5, 2)), loudness(sine(997, 0.5, 2)) + 2);

    // The gate drops blocks of silence: a second more or four makes no difference.
    Sound gapped = sine(997, 0.5, 1), longGap = gapped;
    gapped.samples.resize(gapped.samples.size() * 2, 0.0f);
    longGap.samples.resize(longGap.samples.size() * 5, 0.0f);
    EXPECT_NEAR(loudness(gapped), loudness(longGap), 0.05);
    EXPECT_EQ(loudness(Sound{44100, 1, std::vector<float>(44100, 0.0f)}), silence);
    EXPECT_EQ(loudness(Sound{}), silence);
}

TEST(Level, ReachesTheTargetWithoutPassingTheCeiling) {
    struct Case {
        const char* what;
        Sound sound;
    };
    Sound click{44100, 1, std::vector<float>(4410, 0.0f)};
    click.samples[100] = 0.2f, click.samples[101] = -0.2f;
    Sound square{44100, 1, {}};
    for (int i = 0; i < 44100; ++i) square.samples.push_back(i % 100 < 50 ? 0.01f : -0.01f);
    Case cases[] = {{"quiet tone", sine(440, 0.001, 1)},
                    {"loud stereo tone", sine(440, 0.99, 1, 2)},
                    {"square wave", square},
                    {"lone click", click}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        level(c.sound, effectTarget);
        EXPECT_LE(peakDb(c.sound), effectTarget.ceiling + 0.01);
        EXPECT_EQ(levelProblem(c.sound, effectTarget), "");
        // A click two samples long holds little energy for its peak, so only its ceiling and its
        // verdict are checked, not its loudness. The std::string makes this compare text rather
        // than pointers.
        if (std::string(c.what) != "lone click") {
            EXPECT_NEAR(loudness(c.sound), effectTarget.loudness, 0.5);
        }
    }
    Sound nothing{44100, 1, std::vector<float>(1000, 0.0f)};
    EXPECT_THROW(level(nothing, effectTarget), SoundError);
}

TEST(Level, ProblemsAreNamed) {
    struct Case {
        const char* what;
        Sound sound;
        const char* problem;
    };
    Sound clipped = sine(440, 1.6, 1);
    for (float& s : clipped.samples) s = std::clamp(s, -1.0f, 1.0f);
    Sound overshoot = sine(440, 0.3, 1);
    overshoot.samples[500] = 1.02f;
    // A 997 Hz sine reads its amplitude in decibels less 3.01, so the amplitude for a wanted
    // reading L is 10^((L + 3.01) / 20): -16 gives about 0.224. The hiss, at 0.0005, reads near
    // -69 and has to count as silent though its samples are not zero.
    Case cases[] = {
        {"at the target", sine(997, std::pow(10.0, (-16 + 3.01) / 20), 1), ""},
        {"a little off", sine(997, std::pow(10.0, (-17.5 + 3.01) / 20), 1), ""},
        {"too quiet", sine(997, std::pow(10.0, (-25 + 3.01) / 20), 1), "far from the target"},
        {"too loud", sine(997, std::pow(10.0, (-10 + 3.01) / 20), 1), "far from the target"},
        {"flat tops", clipped, "clips"},
        {"one sample past full scale", overshoot, "clips"},
        {"silent", Sound{44100, 1, std::vector<float>(44100, 0.0f)}, "silent"},
        {"hiss", sine(997, 0.0005, 1), "silent"},
        {"empty", Sound{}, "silent"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto problem = levelProblem(c.sound, effectTarget);
        // An empty expectation is compared outright, because find("") succeeds on any message and
        // would let an unexpected problem through.
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    // The music target is its own.
    EXPECT_EQ(levelProblem(sine(997, std::pow(10.0, (-20 + 3.01) / 20), 1), musicTarget), "");
}

}  // namespace
}  // namespace tamboril::soundc
