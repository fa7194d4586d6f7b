#pragma once

#include <string>

#include "tools/soundc/audio_file.h"

namespace tamboril::soundc {

// Loudness in LUFS: K-weighted mean square in 400 ms blocks overlapping by three quarters, gated at
// -70 LUFS and at 10 LU below the mean of the blocks that pass (the broadcast measure). A sound shorter
// than a block is one block. Silence measures as `silence`.
constexpr double silence = -200;
double loudness(const Sound& sound);

// The largest sample magnitude, in dB below full scale (`silence` for none).
double peakDb(const Sound& sound);

// The longest run of consecutive samples of one channel at 0.99 of full scale or more: a flattened top.
int longestFullScaleRun(const Sound& sound);

// What every rendered sound is levelled to. Levelling aims at `loudness` but lets no sample rise above
// `ceiling`; a sound held back by its ceiling (a short click, say) is as loud as it can be and passes.
struct LevelTarget {
    double loudness;
    double ceiling;
    double tolerance = 2.0;
};
inline constexpr LevelTarget musicTarget{-20.0, -1.5};
inline constexpr LevelTarget effectTarget{-16.0, -1.5};

// Scales the sound to the target. Throws for a silent sound.
void level(Sound& sound, const LevelTarget& target);

// Empty when the sound would pass `soundc check`, else why not.
std::string levelProblem(const Sound& sound, const LevelTarget& target);

}  // namespace tamboril::soundc
