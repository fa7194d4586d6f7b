#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundc/audio_file.h"

namespace tamboril::soundc {

// A value that may glide from one end of its layer to the other, as "880..220".
struct Glide {
    double from = 0;
    double to = 0;

    // Along the layer, 0 to 1; glides are even in pitch, that is exponential.
    double at(double along) const { return from == to ? from : from * std::pow(to / from, along); }
};

enum class Wave { sine, triangle, square, saw, noise };
enum class NoiseColour { white, pink, brown };

struct Filter {
    enum class Kind { lowpass, highpass, bandpass } kind;
    Glide cutoff;
};

// One voice of an effect: a tone or noise, its envelope, its filters and its repeats.
struct Layer {
    int line = 0;
    Wave wave = Wave::sine;
    Glide pitch;
    NoiseColour colour = NoiseColour::white;
    double start = 0;
    double length = 0.1;
    double attack = 0.002;
    double decay = 0;  // time to fall by 60 dB; 0 holds the level
    double release = 0.005;
    double gainDb = 0;
    std::vector<Filter> filters;
    double q = 0.707;
    double fmRatio = 0;
    double fmIndex = 0;
    int repeat = 1;
    double every = 0;
    double echoDelay = 0;
    double echoDb = 0;
    unsigned seed = 0;
};

struct Effect {
    std::string name;
    int line = 0;
    std::vector<Layer> layers;
};

// Reads an effect file; `fileName` is for messages, which name the line. Throws a SoundError.
std::vector<Effect> parseEffects(std::string_view text, const std::string& fileName);

// Mixes the layers, as written.
Sound synthesize(const Effect& effect, int rate = 44100);

// Synthesizes, trims the silence at both ends and levels to the effect target.
Sound renderEffect(const Effect& effect, int rate = 44100);

}  // namespace tamboril::soundc
