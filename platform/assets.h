#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clip_data.h"

namespace tamboril {

// The content of one loaded package. Clips keep the assets they were made from alive.
class Assets {
public:
    virtual ~Assets() = default;

    virtual const std::string& name() const = 0;
    virtual const Artwork& artwork() const = 0;
    // The bytes of a file in the package, such as PictureData::entry.
    virtual std::optional<std::string> read(std::string_view entry) const = 0;
    virtual bool has(std::string_view entry) const = 0;
    // A text of the catalogue of that language only.
    virtual std::optional<std::string> text(std::string_view languageId, std::string_view key) const = 0;

    static std::string soundEntry(std::string_view sound) { return "sound/" + std::string(sound) + ".ogg"; }
};

}  // namespace tamboril
