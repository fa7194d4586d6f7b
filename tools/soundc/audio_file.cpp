/*
 * Moves sound between files and the interleaved float samples of a Sound. WAV is parsed and
 * written here byte by byte, while Ogg goes through the sox and oggenc programs with a WAV in a
 * temporary folder between them, so readOgg ends in readWav and writeOgg starts with writeWav.
 * Reading checks the header, walks the chunks, and only then converts samples, because the format
 * must be known first. The failures found here are thrown as SoundError with the path in front.
 */
#include "tools/soundc/audio_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/soundc/process.h"

namespace tamboril::soundc {

namespace fs = std::filesystem;

namespace {

// Starts at the last byte, the most significant one, and shifts the earlier ones in below it: 44
// AC 00 00 gives 0xAC44, 44100. The result has 32 bits, so count may be at most 4, and the caller
// must know that many bytes exist.
std::uint32_t little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

void putLittle(std::string& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

}  // namespace

Sound readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundError(path.string() + ": cannot open");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = reinterpret_cast<const unsigned char*>(data.data());
    auto bad = [&](const std::string& why) { return SoundError(path.string() + ": not a WAV file we read: " + why); };
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) throw bad("no header");

    int format = 0, channels = 0, bits = 0;
    Sound sound;
    std::size_t at = 12;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    // Each chunk starts with a four-letter id and a four-byte size, so fewer than 8 bytes left
    // cannot be another chunk. Chunks with other ids are stepped over, and format and samples may
    // come in either order.
    while (at + 8 <= data.size()) {
        std::string id = data.substr(at, 4);
        std::size_t size = little(bytes + at + 4, 4);
        std::size_t body = at + 8;
        // sox and fluidsynth leave the size of a streamed data chunk unset; it then runs to the end.
        if (size > data.size() - body) size = data.size() - body;
        if (id == "fmt " && size >= 16) {
            format = int(little(bytes + body, 2));
            channels = int(little(bytes + body + 2, 2));
            sound.rate = int(little(bytes + body + 4, 4));
            bits = int(little(bytes + body + 14, 2));
            // 0xfffe marks the extensible form, where the real format code is the first two bytes
            // of the sub-format at offset 24; hence at least 26 bytes are needed.
            if (format == 0xfffe && size >= 26) format = int(little(bytes + body + 24, 2));
        } else if (id == "data") {
            samples = bytes + body;
            sampleBytes = size;
        }
        // Chunks are padded to an even length, but the size leaves the pad byte out: a chunk of 5
        // bytes takes 6.
        at = body + size + (size & 1);
    }
    if (channels < 1 || channels > 8 || sound.rate < 1000 || sound.rate > 384000) throw bad("odd format");
    if (samples == nullptr) throw bad("no samples");
    sound.channels = channels;
    int width = bits / 8;
    bool known = (format == 1 && (bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32);
    if (!known) throw bad("format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
    // The integer divisions drop an unfinished frame at the end, so channels stay in step: 10
    // bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
    std::size_t count = sampleBytes / width / channels * channels;
    sound.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = samples + i * width;
        if (format == 3) {
            std::uint32_t raw = little(p, 4);
            float value;
            std::memcpy(&value, &raw, 4);
            // An infinity or NaN becomes silence, since one such sample would spread through any
            // later sum or filter.
            sound.samples[i] = std::isfinite(value) ? value : 0.0f;
        } else {
            std::uint32_t raw = little(p, width);
            std::int32_t value = std::int32_t(raw << (32 - bits));  // sign-extended, scaled to 32 bits
            // Dividing by 2^31 serves every width, because the shift put the sign in the top bit:
            // the 16-bit value 0x8000 becomes -2^31 and so -1.0.
            sound.samples[i] = float(double(value) / 2147483648.0);
        }
    }
    return sound;
}

void writeWav(const fs::path& path, const Sound& sound) {
    std::string out;
    std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's header make 36, plus the samples.
    putLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);
    putLittle(out, std::uint32_t(sound.channels), 2);
    putLittle(out, std::uint32_t(sound.rate), 4);
    putLittle(out, std::uint32_t(sound.rate * sound.channels * 2), 4);
    putLittle(out, std::uint32_t(sound.channels * 2), 2);
    putLittle(out, 16, 2);
    out += "data";
    putLittle(out, dataBytes, 4);
    for (float sample : sound.samples) {
        // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
        long value = std::lround(std::clamp(double(sample), -1.0, 1.0) * 32767.0);
        putLittle(out, std::uint32_t(std::int16_t(value)), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file.flush()) throw SoundError(path.string() + ": cannot write");
}

void writeOgg(const fs::path& path, const Sound& sound) {
    TemporaryFolder scratch;
    auto wav = scratch.path() / "sound.wav";
    writeWav(wav, sound);
    auto partial = path;
    // The partial file lies in the target's own folder, so the rename stays on one file system and
    // replaces the target in one step.
    partial += ".part";
    runOrThrow({"oggenc", "--quiet", "--quality=5", "--output=" + partial.string(), wav.string()});
    std::error_code error;
    fs::rename(partial, path, error);
    if (error) throw SoundError(path.string() + ": cannot write: " + error.message());
}

Sound readOgg(const fs::path& path) {
    if (!fs::is_regular_file(path)) throw SoundError(path.string() + ": no such file");
    TemporaryFolder scratch;
    auto wav = scratch.path() / "sound.wav";
    // Asking sox for 32-bit floats keeps peaks above full scale, which integers would cut off. The
    // absolute path starts with a slash, so a file name beginning with "-" is not taken for an
    // option.
    runOrThrow({"sox", "--no-dither", fs::absolute(path).string(), "--type=wav", "--encoding=floating-point",
                "--bits=32", wav.string()});
    return readWav(wav);
}

}  // namespace tamboril::soundc
