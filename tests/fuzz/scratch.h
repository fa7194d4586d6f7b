#pragma once

// What every fuzz target shares: a directory of its own for the files an input becomes, emptied before
// each input and removed when the process ends, and a check that stops the run like a crash would.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tamboril::fuzz {

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamboril-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The directory, emptied.
    std::string fresh() {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry);
        return path_.string();
    }

private:
    std::filesystem::path path_;
};

// An object file around that body as the game writes one: a heading with the body's length and CRC-32,
// so that the fuzzer's bytes reach the reader of the JSON behind the checks of a cut or garbled file.
inline std::string objectFile(std::string_view body) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : body) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", crc ^ 0xFFFFFFFFu);
    return "tamboril-object 1 " + std::to_string(body.size()) + " " + checksum + "\n" + std::string(body);
}

// An input whose first byte is odd is the body of object files, framed by objectFile(); any other is
// the files' bytes as they stand. Both are what a disk or another device may hold.
inline std::string asStored(std::string_view part, bool framed) {
    return framed ? objectFile(part) : std::string(part);
}

// An input of a target that writes files from it: the first byte chooses how they are stored (its low
// bit, `framed`, for asStored) and whatever else the target varies (its other bits); the rest is what
// the files hold.
struct StoredInput {
    std::uint8_t choices;
    std::string_view bytes;
    bool framed() const { return (choices & 1) != 0; }
};
// None for an empty input, which chooses nothing.
inline std::optional<StoredInput> storedInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::nullopt;
    return StoredInput{data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

// A promise of the code under test that the input broke: reported and ended as a fault.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace tamboril::fuzz
