#include "tools/soundc/loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "tools/soundc/process.h"

namespace tamboril::soundc {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K weighting, at any sample rate: a shelf that lifts the highs by 4 dB, the
// way a head does, and a high pass that ignores rumble.
Biquad shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / rate);
    double vh = std::pow(10.0, gainDb / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(std::numbers::pi * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double toLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : silence;
}

}  // namespace

double loudness(const Sound& sound) {
    std::size_t frames = sound.frames();
    if (frames == 0) return silence;
    // K-weighted squares, summed over the channels, frame by frame.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < sound.channels; ++c) {
        Biquad first = shelf(sound.rate), second = highPass(sound.rate);
        for (std::size_t i = 0; i < frames; ++i) {
            double y = second.run(first.run(sound.samples[i * sound.channels + c]));
            power[i] += y * y;
        }
    }
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];

    std::size_t block = std::min<std::size_t>(frames, std::size_t(sound.rate * 0.4));
    std::size_t step = std::max<std::size_t>(1, block / 4);
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= frames; start += step) {
        blocks.push_back((prefix[start + block] - prefix[start]) / double(block));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks) {
            if (toLufs(b) > gate) sum += b, ++count;
        }
        return count > 0 ? sum / count : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return silence;
    return toLufs(gatedMean(toLufs(ungated) - 10.0));
}

double peakDb(const Sound& sound) {
    float peak = 0;
    for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20.0 * std::log10(peak) : silence;
}

int longestFullScaleRun(const Sound& sound) {
    int longest = 0;
    for (int c = 0; c < sound.channels; ++c) {
        int run = 0;
        for (std::size_t i = c; i < sound.samples.size(); i += sound.channels) {
            run = std::fabs(sound.samples[i]) >= 0.99f ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

namespace {

// Holds every frame under `ceiling` (linear) with a gain that falls ahead of a peak over 2 ms and
// recovers over 60 ms, so that a transient is turned down without a click or pumping.
void limit(Sound& sound, float ceiling) {
    std::size_t frames = sound.frames();
    std::vector<float> gain(frames, 1.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        float top = 0;
        for (int c = 0; c < sound.channels; ++c) top = std::max(top, std::fabs(sound.samples[i * sound.channels + c]));
        if (top > ceiling) gain[i] = ceiling / top;
    }
    float fall = 1.0f / std::max(1.0f, sound.rate * 0.002f), rise = 1.0f / std::max(1.0f, sound.rate * 0.06f);
    for (std::size_t i = frames; i-- > 1;) gain[i - 1] = std::min(gain[i - 1], gain[i] + fall);
    for (std::size_t i = 1; i < frames; ++i) gain[i] = std::min(gain[i], gain[i - 1] + rise);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < sound.channels; ++c) sound.samples[i * sound.channels + c] *= gain[i];
    }
}

void scale(Sound& sound, double gainDb) {
    float gain = float(std::pow(10.0, gainDb / 20.0));
    for (float& s : sound.samples) s *= gain;
}

}  // namespace

void level(Sound& sound, const LevelTarget& target) {
    double measured = loudness(sound), peak = peakDb(sound);
    if (measured <= silence || peak < -90) throw SoundError("the sound is silent");
    // Up to 6 dB of peaks may be limited away to reach the loudness; a sound that needs more stays
    // quieter than the target rather than being crushed.
    const double mostLimited = 6.0;
    double gainDb = std::min(target.loudness - measured, target.ceiling - peak + mostLimited);
    float ceiling = float(std::pow(10.0, target.ceiling / 20.0));
    Sound original = sound;
    for (int round = 0; round < 4; ++round) {
        sound = original;
        scale(sound, gainDb);
        limit(sound, ceiling);
        double short_ = target.loudness - loudness(sound);
        double room = target.ceiling - peak + mostLimited - gainDb;
        if (short_ < 0.1 || room < 0.1) break;
        gainDb += std::min(short_, room);
    }
}

std::string levelProblem(const Sound& sound, const LevelTarget& target) {
    char text[160];
    double measured = loudness(sound), peak = peakDb(sound);
    if (sound.frames() == 0 || peak < -60 || measured < -70) {
        std::snprintf(text, sizeof text, "silent (peak %.1f dBFS)", peak);
        return text;
    }
    int run = longestFullScaleRun(sound);
    if (peak >= 0 || run >= 3) {
        std::snprintf(text, sizeof text, "clips (peak %.2f dBFS, %d samples in a row at full scale)", peak, run);
        return text;
    }
    // Vorbis adds a fraction of a dB to peaks, hence the margin that still counts as held back.
    bool heldByCeiling = peak >= target.ceiling - 1.0;
    bool tooQuiet = measured < target.loudness - target.tolerance && !heldByCeiling;
    if (tooQuiet || measured > target.loudness + target.tolerance) {
        std::snprintf(text, sizeof text, "loudness %.1f LUFS is far from the target %.1f", measured, target.loudness);
        return text;
    }
    return {};
}

}  // namespace tamboril::soundc
