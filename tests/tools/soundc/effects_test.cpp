/*
 * Parses effect descriptions, turns them into samples and measures the result instead of comparing
 * it with stored sound. Pitch and brightness are read from the rate of zero crossings, level and
 * timing from the energy in a stretch of time. The parser tests check the settings of each layer
 * and the line named in an error; the last test covers renderEffect, which also trims and levels
 * what was synthesised.
 */
#include "tools/soundc/effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/soundc/loudness.h"
#include "tools/soundc/process.h"

namespace tamboril::soundc {
namespace {

// Parses a text that should hold exactly one effect. If there is none, the failure is recorded and
// an empty effect returned, so the first element is not read from an empty list.
Effect only(std::string_view text) {
    auto effects = parseEffects(text, "test.sfx");
    EXPECT_EQ(effects.size(), 1u);
    return effects.empty() ? Effect{} : effects[0];
}

// Upward zero crossings a second, over [from, to) seconds.
double crossingRate(const Sound& sound, double from, double to) {
    // The end is limited to the length of the sound, and the count is divided by the time really
    // covered, so a range that reaches slightly past the end still gives a true rate.
    auto a = std::size_t(from * sound.rate), b = std::min(sound.frames(), std::size_t(to * sound.rate));
    int count = 0;
    // Each sample is compared with the one before it, which is why the loop starts at a + 1. Only
    // the step from negative to zero or above counts, giving one crossing for each cycle of a
    // plain wave.
    for (std::size_t i = a + 1; i < b; ++i) count += sound.samples[i - 1] < 0 && sound.samples[i] >= 0;
    return count / (double(b - a) / sound.rate);
}

// The sum of squares is not divided by the length, so only stretches of equal duration can be
// compared. Ten times the logarithm of the ratio of two such sums is their difference in decibels.
double energy(const Sound& sound, double from, double to) {
    auto a = std::size_t(from * sound.rate), b = std::min(sound.frames(), std::size_t(to * sound.rate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += double(sound.samples[i]) * sound.samples[i];
    return sum;
}

// The text mixes the accepted spellings: 90ms beside 0.4, a gain with and without dB, comments, a
// blank line, a tab and a Windows line end. Notes are counted from A4 = 440 Hz, so A5 is 880.
TEST(EffectFile, ReadsNamesLayersAndSettings) {
    auto effects = parseEffects(
        "# two effects\n"
        "effect coin   # bright\n"
        "  sine A5 length=90ms decay=0.09 fm=2:1.5\n"
        "\n"
        "  sine C#6..Bb5 at=0.07 length=0.4 gain=-3dB\n"
        "effect drawer-slide\r\n"
        "\tnoise brown length=0.5 lowpass=900..500 highpass=60 q=2 repeat=3 every=0.1 echo=80ms:-9 seed=7\n",
        "test.sfx");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].name, "coin");
    ASSERT_EQ(effects[0].layers.size(), 2u);
    const Layer& ping = effects[0].layers[0];
    EXPECT_EQ(ping.wave, Wave::sine);
    EXPECT_DOUBLE_EQ(ping.pitch.from, 880);
    EXPECT_DOUBLE_EQ(ping.length, 0.09);
    EXPECT_DOUBLE_EQ(ping.fmRatio, 2);
    EXPECT_DOUBLE_EQ(ping.fmIndex, 1.5);
    const Layer& glide = effects[0].layers[1];
    EXPECT_NEAR(glide.pitch.from, 1108.73, 0.01);
    EXPECT_NEAR(glide.pitch.to, 932.33, 0.01);
    // Comment lines and blank lines count too, so that errors name the line an editor shows.
    EXPECT_EQ(glide.line, 5);
    EXPECT_DOUBLE_EQ(glide.gainDb, -3);

    EXPECT_EQ(effects[1].name, "drawer-slide");
    const Layer& rub = effects[1].layers.at(0);
    EXPECT_EQ(rub.wave, Wave::noise);
    EXPECT_EQ(rub.colour, NoiseColour::brown);
    // Both filters are kept, in the order in which they were written.
    ASSERT_EQ(rub.filters.size(), 2u);
    EXPECT_EQ(rub.filters[0].kind, Filter::Kind::lowpass);
    EXPECT_DOUBLE_EQ(rub.filters[0].cutoff.to, 500);
    EXPECT_EQ(rub.repeat, 3);
    EXPECT_DOUBLE_EQ(rub.echoDelay, 0.08);
    EXPECT_DOUBLE_EQ(rub.echoDb, -9);
    EXPECT_EQ(rub.seed, 7u);

    // A click shorter than the default attack and release keeps them inside it.
    Layer click = only("effect a\n  square 2000 length=4ms\n").layers.at(0);
    EXPECT_DOUBLE_EQ(click.attack, 0.001);
    EXPECT_DOUBLE_EQ(click.release, 0.001);
}

// Every message starts with the file and line of the mistake. An effect without layers is reported
// at its own line. The last case is too long because of its repeats: the fiftieth starts at 49 *
// 0.3 = 14.7 s.
TEST(EffectFile, NamesTheLineOfAMistake) {
    struct Case {
        const char* text;
        const char* message;
    };
    Case cases[] = {
        {"  sine 440\n", "test.sfx:1: a layer comes before"},
        {"effect a\n  sine 440\neffect a\n  sine 440\n", "test.sfx:3: the effect 'a' is defined twice"},
        {"effect ../a\n  sine 440\n", "test.sfx:1: an effect name"},
        {"effect a b\n", "test.sfx:1: an effect line is"},
        {"sine 440\n", "test.sfx:1: expected 'effect NAME'"},
        {"effect a\n", "test.sfx:1: the effect 'a' has no layers"},
        {"effect a\n  hum 440\n", "test.sfx:2: 'hum' is not a layer"},
        {"effect a\n  sine length=1\n", "test.sfx:2: sine needs a pitch"},
        {"effect a\n  sine 440 length=x\n", "test.sfx:2: 'x' is not a number"},
        {"effect a\n  sine 440 length=11\n", "test.sfx:2: length is outside"},
        {"effect a\n  sine 5\n", "test.sfx:2: pitch 5 is outside"},
        {"effect a\n  sine H4\n", "test.sfx:2: 'H4' is not a number"},
        {"effect a\n  sine 440 wobble=1\n", "test.sfx:2: 'wobble' is not a setting"},
        {"effect a\n  sine 440 gain=1 gain=2\n", "test.sfx:2: gain is given twice"},
        {"effect a\n  sine 440 loud\n", "test.sfx:2: 'loud' should be a setting"},
        {"effect a\n  noise blue\n", "test.sfx:2: noise is white, pink or brown"},
        {"effect a\n  noise fm=2:1\n", "test.sfx:2: noise has no pitch"},
        {"effect a\n  sine 440 fm=2\n", "test.sfx:2: fm takes two values"},
        {"effect a\n  sine 440 repeat=3\n", "test.sfx:2: repeat needs every="},
        {"effect a\n  sine 440 repeat=2.5 every=0.1\n", "test.sfx:2: repeat is a whole number"},
        {"effect a\n  sine 440 echo=0.1:3\n", "test.sfx:2: echo gain"},
        {"effect a\n  sine 440 length=0.01 attack=0.02\n", "test.sfx:2: attack and release are longer"},
        {"effect a\n\n  sine 440 repeat=50 every=0.3\n", "test.sfx:3: this layer runs past 10 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseEffects(c.text, "test.sfx");
            ADD_FAILURE() << "no error";
        } catch (const SoundError& error) {
            // rfind with position 0 only tries the very start, so this tests for a prefix and
            // leaves the rest of the message free.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(Synthesis, PlaysThePitchAndGlidesEvenly) {
    Sound steady = synthesize(only("effect a\n  sine 440 length=1\n"));
    EXPECT_EQ(steady.frames(), 44100u);
    // The tolerance allows for a cycle cut off at either end of the range.
    EXPECT_NEAR(crossingRate(steady, 0, 1), 440, 2);
    Sound note = synthesize(only("effect a\n  square A3 length=1\n"));
    EXPECT_NEAR(crossingRate(note, 0, 1), 220, 2);

    // 880 to 220 over a second: two octaves, so 440 half way.
    Sound glide = synthesize(only("effect a\n  sine 880..220 length=1\n"));
    // A tenth of a second holds about 44 cycles, so one crossing more or less moves the rate by 10
    // Hz; hence the wide tolerance. A glide that was even in hertz would be at 550 here and fail.
    EXPECT_NEAR(crossingRate(glide, 0.45, 0.55), 440, 15);
    EXPECT_GT(crossingRate(glide, 0, 0.1), 800);
    EXPECT_LT(crossingRate(glide, 0.9, 1), 250);
}

// Three repeats every 0.2 s from 0.1 start at 0.1, 0.3 and 0.5, with near silence between them.
TEST(Synthesis, PlacesRepeatsEchoesAndLayersInTime) {
    Sound repeats = synthesize(only("effect a\n  sine 1000 at=0.1 length=0.02 repeat=3 every=0.2\n"));
    for (double start : {0.1, 0.3, 0.5}) {
        EXPECT_GT(energy(repeats, start, start + 0.02), 100) << start;
        // The search starts 10 ms after the tone should have ended and stops 10 ms before the
        // next, so the edges do not disturb it.
        EXPECT_LT(energy(repeats, start + 0.03, start + 0.19), 1e-6) << start;
    }
    EXPECT_LT(energy(repeats, 0, 0.099), 1e-6);

    Sound echoes = synthesize(only("effect a\n  sine 1000 length=0.02 echo=0.1:-6\n"));
    double first = energy(echoes, 0, 0.02), second = energy(echoes, 0.1, 0.12), third = energy(echoes, 0.2, 0.22);
    // Each echo is 6 dB below the one before it, so the second return is 12 dB below the original.
    EXPECT_NEAR(10 * std::log10(second / first), -6, 0.2);
    EXPECT_NEAR(10 * std::log10(third / first), -12, 0.2);
    // At 6 dB a step, 60 dB is reached after ten echoes, about 1 s in.
    EXPECT_LT(echoes.seconds(), 1.1);  // stops once under 60 dB

    Sound quieter = synthesize(only("effect a\n  sine 1000 length=0.1\n  sine 300 at=0.2 length=0.1 gain=-20\n"));
    EXPECT_NEAR(10 * std::log10(energy(quieter, 0.2, 0.3) / energy(quieter, 0, 0.1)), -20, 0.3);
}

TEST(Synthesis, EnvelopesAndFiltersShapeTheSound) {
    // The attack is switched off so that a slow start does not lower the energy of the first
    // window.
    Sound decaying = synthesize(only("effect a\n  sine 1000 length=1 attack=0 decay=0.5\n"));
    // 60 dB over half a second: 12 dB a tenth of a second.
    EXPECT_NEAR(10 * std::log10(energy(decaying, 0.1, 0.2) / energy(decaying, 0, 0.1)), -12, 0.5);
    EXPECT_NEAR(decaying.samples.back(), 0, 1e-3);  // released, no click at the end

    auto white = only("effect a\n  noise length=1\n");
    auto dull = only("effect a\n  noise length=1 lowpass=500\n");
    auto thin = only("effect a\n  noise length=1 highpass=5000\n");
    // Noise has no pitch, but its crossing rate rises and falls with its brightness, so it shows
    // what the filters removed.
    double full = crossingRate(synthesize(white), 0, 1);
    EXPECT_LT(crossingRate(synthesize(dull), 0, 1), full / 4);
    EXPECT_GT(crossingRate(synthesize(thin), 0, 1), crossingRate(synthesize(dull), 0, 1) * 4);
    // A swept band moves its centre with it.
    Sound swept = synthesize(only("effect a\n  noise length=1 bandpass=4000..400 q=8\n"));
    // The centre falls from 4000 to 400 Hz; the factor of 2.5 is well below ten because each
    // window averages over part of the sweep and the band has width.
    EXPECT_GT(crossingRate(swept, 0, 0.1), 2.5 * crossingRate(swept, 0.9, 1));
}

// The same effect must give identical samples each time, while two effects with equal settings
// must differ. A given seed overrides that, so the two pinned effects match although their names
// differ.
TEST(Synthesis, NoiseIsRepeatableAndSeededByName) {
    auto a = parseEffects("effect a\n  noise length=0.1\neffect b\n  noise length=0.1\n", "test.sfx");
    EXPECT_EQ(synthesize(a[0]).samples, synthesize(a[0]).samples);
    EXPECT_NE(synthesize(a[0]).samples, synthesize(a[1]).samples);
    auto pinned = parseEffects("effect a\n  noise length=0.1 seed=3\neffect b\n  noise length=0.1 seed=3\n", "t");
    EXPECT_EQ(synthesize(pinned[0]).samples, synthesize(pinned[1]).samples);
}

TEST(Rendering, TrimsSilenceAndLevels) {
    Sound sound = renderEffect(only("effect a\n  sine 700 at=0.3 length=0.2 gain=-30\n"));
    EXPECT_NEAR(sound.seconds(), 0.2, 0.01);  // the 0.3 s of nothing before it is gone
    // Sample 30 is less than a millisecond in, so the sound begins at once and not after a
    // remaining stretch of silence.
    EXPECT_GT(std::fabs(sound.samples[30]), 0.0f);
    EXPECT_EQ(levelProblem(sound, effectTarget), "");
    // The layer was written 30 dB down, yet it comes out at the target loudness: levelling makes
    // up for the gain.
    EXPECT_NEAR(loudness(sound), effectTarget.loudness, 0.5);

    // Layers that add up far past full scale come out under the ceiling all the same.
    Sound stacked = renderEffect(
        only("effect a\n  square 200 length=0.3 gain=12\n  square 201 length=0.3 gain=12\n  noise length=0.05\n"));
    // A gain of 12 dB is about four times the amplitude, so the two squares alone reach about
    // eight times that of one plain square. The 0.01 dB allows for rounding.
    EXPECT_LE(peakDb(stacked), effectTarget.ceiling + 0.01);
    EXPECT_EQ(levelProblem(stacked, effectTarget), "");
}

}  // namespace
}  // namespace tamboril::soundc
