#pragma once

// Turns expanded statements into the nodes of an Artwork, and lists the pictures that are to be baked.

#include <optional>
#include <string>
#include <vector>

#include "platform/clip_data.h"
#include "tools/artc/diagnostics.h"
#include "tools/artc/script.h"

namespace tamboril::artc {

// What the clip descriptions need to know of the drawings.
class Drawings {
public:
    virtual ~Drawings() = default;
    // The drawing's key ("stem#id") for an id written in `clipsFile`: looked for in the drawing of the same
    // name, then in all drawings, or in the one named by `file#id`. Throws std::runtime_error.
    virtual std::string resolve(const std::string& clipsFile, const std::string& id) const = 0;
    // The id in the same document as `drawing`; throws std::runtime_error for one that is not there.
    virtual std::string sibling(const std::string& drawing, const std::string& id) const = 0;
    // Where the drawing paints, less `without`, in its document's coordinates. Throws std::runtime_error.
    virtual Rect bounds(const std::string& drawing, const std::vector<std::string>& without) const = 0;
};

// One picture to bake: a drawing, less some of its parts, at the finest scale at which it is shown.
struct PictureRequest {
    std::string drawing;
    std::vector<std::string> without;  // keys, sorted
    double pixelsPerUnit = 0;
    // The part that can ever be seen, when masks cut the rest off: a close-up bakes only what it shows.
    std::optional<Rect> crop;
    std::string file;  // the first statement that draws it, for errors
    int line = 0;
};

struct ClipsResult {
    Artwork artwork;  // pictures are filled in from `requests` once they are baked
    std::vector<PictureRequest> requests;
};

// Pixels a stage unit at scale 1: sharp on a window of 1920 x 1080.
inline constexpr double basePixelsPerUnit = 1.5;

ClipsResult buildClips(const std::vector<Statement>& statements, const Drawings& drawings, Diagnostics& diagnostics);

// The frames of a SPAN on a timeline. Throws std::runtime_error.
std::pair<int, int> parseSpan(const std::string& span, const Timeline& timeline);
int parseFrame(const std::string& frame, const Timeline& timeline);

}  // namespace tamboril::artc
