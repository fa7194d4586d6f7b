#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/soundc/audio_file.h"

namespace tamboril::soundc {

// The length of a tune in a standard MIDI file, in seconds, following its tempo changes: the end of its
// last track, rounded to a sixteenth note so that the small pause a converter adds at the end is dropped.
double midiLength(std::string_view bytes, const std::string& fileName);

// Makes a seamless loop of `loopFrames` from a rendering that runs on past the loop point: what sounds
// after the point (the last notes dying away) is laid over the start, where it would sound when the tune
// comes round again. The loop is then turned so that it begins with the first sound of the tune.
Sound foldLoop(const Sound& rendered, std::size_t loopFrames);

// ABC to a levelled, looping Ogg Vorbis file: abc2midi, then FluidSynth with the given sound font.
void renderMusic(const std::filesystem::path& abc, const std::filesystem::path& ogg,
                 const std::filesystem::path& soundFont);

}  // namespace tamboril::soundc
