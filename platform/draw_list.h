#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/clip.h"

namespace tamboril {

// One thing to paint. A frame is a list of them, back to front, so a renderer knows nothing of clips
// and two equal lists are the same picture.
struct DrawItem {
    enum class Kind {
        Picture,
        Fill,
        Text,
        Glow,  // a halo around the shape of the next `glowSpan` items, painted beneath them
    };

    Kind kind = Kind::Fill;
    Matrix toStage;
    Rect box;                  // in the item's own coordinates
    std::optional<Rect> mask;  // on the stage
    float alpha = 1;
    Color color = 0xffffff;  // multiplies a picture or a text; a fill's or a glow's own colour
    bool additive = false;

    std::shared_ptr<const Assets> assets;  // owns `picture` and `style`
    const PictureData* picture = nullptr;

    const TextData* style = nullptr;
    std::string text;
    int language = 0;  // index into `languages`

    float glowBlur = 0;
    int glowSpan = 0;

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace tamboril
