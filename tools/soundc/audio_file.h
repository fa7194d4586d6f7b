#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace tamboril::soundc {

// Audio in memory: samples from -1 to 1, channels interleaved.
struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

// Reads a WAV file of 16, 24 or 32-bit integer or 32-bit float samples.
Sound readWav(const std::filesystem::path& path);
// Writes 16-bit samples. Values past full scale are clamped, which levelling never lets happen.
void writeWav(const std::filesystem::path& path, const Sound& sound);

// Encodes to Ogg Vorbis. The file appears whole or not at all.
void writeOgg(const std::filesystem::path& path, const Sound& sound);
// Decodes an Ogg Vorbis (or any file sox reads) to float samples, unclamped.
Sound readOgg(const std::filesystem::path& path);

}  // namespace tamboril::soundc
