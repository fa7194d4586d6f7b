#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundc/audio_file.h"

namespace tamboril::soundc {

// How a loop's join compares with the sound itself: on each channel, the step from its last frame to
// its first over the step between neighbouring frames that only the given share of steps exceeds.
// Above 1 on any channel, the join is a jump that the rest of the sound does not make.
inline double seamRatio(const Sound& sound, double share) {
    double worst = 0;
    std::size_t frames = sound.frames(), last = frames - 1;
    for (int c = 0; c < sound.channels; ++c) {
        auto at = [&](std::size_t frame) { return sound.samples[frame * sound.channels + c]; };
        std::vector<float> steps;
        for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::fabs(at(i) - at(i - 1)));
        auto rank = steps.begin() +
                    std::min(std::ptrdiff_t(steps.size()) - 1, std::ptrdiff_t(double(steps.size()) * (1 - share)));
        std::nth_element(steps.begin(), rank, steps.end());
        worst = std::max(worst, double(std::fabs(at(last) - at(0))) / std::max(double(*rank), 1e-9));
    }
    return worst;
}

}  // namespace tamboril::soundc
