#pragma once

// The compiled artwork of one package: what the asset compiler writes and the clip tree is built from.
// docs/artwork.md describes the sources.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace tamboril {

struct PictureData {
    std::string entry;  // the WebP file's name in the package
    Rect area;          // what the picture covers, in the coordinates of its node
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool opaque = false;

    // Which parts take a press, so that hit testing decodes nothing: a coarse grid over `area`,
    // row by row, lowest bit first.
    int maskColumns = 0;
    int maskRows = 0;
    std::vector<std::uint8_t> mask;
};

// Start and End are mirrored in right-to-left languages; Left and Right are not, for a label that stands
// beside a picture, which the layout never mirrors.
enum class TextAlign : std::uint8_t { Start, Center, End, Left, Right };
enum class TextAnchor : std::uint8_t { Top, Middle, Bottom };
enum class Typeface : std::uint8_t { Sans, Serif, Mono };

struct TextData {
    std::string key;  // catalogue key; empty for a field that shows `value` or what code sets
    std::string value;
    float size = 24;  // shrinks until the text fits the node's box
    Color color = 0xffffff;
    std::optional<Color> outline;
    TextAlign align = TextAlign::Center;
    TextAnchor anchor = TextAnchor::Middle;
    Typeface face = Typeface::Sans;
    bool bold = false;
};

// A change of pose between two frames of the timeline that the node is placed on.
struct Motion {
    enum class Property : std::uint8_t { X, Y, ScaleX, ScaleY, Rotation, SkewX, SkewY, Alpha };

    Property property = Property::X;
    int first = 1;  // at this frame the property still has the value that came before
    int last = 1;   // from this frame on it has `target`; equal to `first` for a jump
    float target = 0;
    Ease ease = Ease::QuadInOut;
};

struct Timeline {
    struct Label {
        std::string name;
        int frame = 1;
    };
    struct Jump {
        int from = 1;
        int to = 1;
    };

    int frames = 1;
    bool startsPlaying = false;
    std::vector<Label> labels;  // by frame
    std::vector<int> stops;     // a clip that enters one of these frames stops
    std::vector<Jump> jumps;    // playing on from `from` leads to `to`
};

struct NodeData {
    enum class Kind : std::uint8_t {
        Clip,     // has a name and a timeline of its own
        Group,    // poses and masks its children, which belong to the nearest clip above
        Picture,  // `picture`
        Fill,     // `box` in `color`
        HitArea,  // `box`, unseen
        Text,     // `text` in `box`
    };

    Kind kind = Kind::Clip;
    std::string name;       // clips and texts
    std::string className;  // a class, or a clip placed as an instance of one

    // The frames of the owning clip on which the node exists.
    int firstFrame = 1;
    int lastFrame = 1;

    Pose pose;
    Point pivot;
    std::vector<Motion> motions;  // by first frame
    std::optional<Rect> mask;     // in the node's own coordinates
    Color color = 0xffffff;       // a fill's colour; otherwise a tint, inherited by children
    bool additive = false;
    bool hidden = false;
    bool ghost = false;   // takes no input, nor do its children
    bool solid = false;   // is itself the target of presses on its children
    bool button = false;  // sinks while it is held

    Timeline timeline;
    std::vector<int> children;  // indices into Artwork::nodes, back to front; each is below the node's own
    int picture = -1;           // index into Artwork::pictures
    Rect box;
    TextData text;
};

struct Artwork {
    std::vector<PictureData> pictures;
    std::vector<NodeData> nodes;
    std::map<std::string, int, std::less<>> classes;  // class name to node
};

std::string encodeArtwork(const Artwork& artwork);
// Nothing for bytes that are not whole and consistent.
std::optional<Artwork> decodeArtwork(std::string_view bytes);

}  // namespace tamboril
