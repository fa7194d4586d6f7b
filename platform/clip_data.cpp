/*
 * Turns an artwork into one string of bytes and back. Encoding writes the fields in a fixed order
 * and checks nothing. Decoding reads them in the same order and answers with a whole artwork or
 * with nothing. Both directions share only that order, so a field added, dropped or moved in a
 * write function needs the same change in its read function. Failures gather in the reader's
 * single flag, so a run of reads can be made first and the flag tested after. Rules that span
 * several nodes, such as frame limits, are checked once all nodes are read.
 */
#include "platform/clip_data.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tamboril {

// The layout: a magic word and a format number, then the pictures, the nodes and the classes. Numbers are
// unsigned LEB128 varints (signed ones zigzagged), floats are 4 bytes little-endian, strings a length and
// their bytes. A node's children come after it, so the nodes form a forest in preorder.
namespace {

constexpr std::string_view magic = "TWART";
// Decoding accepts exactly this number. A change of layout that kept it would let bytes of the
// former layout be read into the wrong fields.
constexpr std::uint32_t formatVersion = 1;

// Limits that no real artwork comes near, so that a damaged count cannot ask for absurd memory.
constexpr std::uint64_t maxFrames = 1 << 20;
// Bounds columns times rows as well as each of them alone. At one bit a cell the largest mask
// takes 2 MiB.
constexpr std::uint64_t maxMaskCells = 1 << 24;
constexpr int maxPixels = 1 << 15;

class Writer {
public:
    void byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void flag(bool value) { byte(value ? 1 : 0); }
    // Seven bits at a time, lowest first, with the high bit set on each byte but the last. 300
    // becomes 0xAC 0x02, and 0 still takes one byte because the loop tests at its end.
    void number(std::uint64_t value) {
        do {
            std::uint8_t low = value & 0x7f;
            value >>= 7;
            byte(value ? (low | 0x80) : low);
        } while (value);
    }
    // Zigzag puts the sign in the lowest bit, so that small negative numbers stay short: 0, -1, 1,
    // -2 become 0, 1, 2, 3. Whatever is written here must be read with integer() or within(), not
    // with number().
    void integer(std::int64_t value) {
        number((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    // Shifting the bits out, instead of copying the float's bytes, gives the same order on every
    // machine.
    void real(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void text(std::string_view value) {
        number(value.size());
        out_.append(value);
    }
    void rect(const Rect& r) {
        real(r.x);
        real(r.y);
        real(r.width);
        real(r.height);
    }
    // Moves the bytes out, so it is the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Every read checks what is left; the first failure makes every later read fail too.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return in_.empty(); }
    void fail() { ok_ = false; }

    // After a failure this gives 0 and consumes nothing. The readers built on it therefore still
    // end and return a value, which means nothing until ok() has been asked.
    std::uint8_t byte() {
        if (!ok_ || in_.empty()) {
            ok_ = false;
            return 0;
        }
        auto value = static_cast<std::uint8_t>(in_.front());
        in_.remove_prefix(1);
        return value;
    }
    bool flag() {
        std::uint8_t value = byte();
        if (value > 1) ok_ = false;
        return value == 1;
    }
    std::uint64_t number() {
        std::uint64_t value = 0;
        // Ten groups of seven bits cover 64 bits, so a tenth byte that still asks for more is a
        // failure. A failed byte() returns 0, which has no high bit and ends the loop at once.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return value;
        }
        ok_ = false;
        return 0;
    }
    std::int64_t integer() {
        std::uint64_t raw = number();
        // Undoes the zigzag: raw 3 gives 1 ^ -1, which is -2, and raw 4 gives 2 ^ 0, which is 2.
        return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    }
    // A count of things that take at least `least` bytes each, so that it cannot exceed what is left.
    std::size_t count(std::size_t least = 1) {
        std::uint64_t value = number();
        // Dividing what is left, instead of multiplying the count, cannot overflow. With 20 bytes
        // left and `least` 8, a count of 2 passes and 3 fails. A failed count is 0, so the loop
        // that follows it does not run.
        if (value > in_.size() / least) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(value);
    }
    // An int within [low, high].
    int within(std::int64_t low, std::int64_t high) {
        std::int64_t value = integer();
        if (value < low || value > high) {
            ok_ = false;
            return static_cast<int>(low);
        }
        return static_cast<int>(value);
    }
    template <typename Enum>
    Enum choice(Enum last) {
        std::uint8_t value = byte();
        if (value > static_cast<std::uint8_t>(last)) ok_ = false;
        return ok_ ? static_cast<Enum>(value) : Enum{};
    }
    float real() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float value;
        std::memcpy(&value, &bits, 4);
        // Infinities and NaN are refused here, so later comparisons such as `r.width < 0` need not
        // allow for them.
        if (!std::isfinite(value)) ok_ = false;
        return ok_ ? value : 0;
    }
    // The string is a copy, so what is decoded does not depend on the input bytes staying alive.
    std::string text() {
        std::size_t size = count();
        if (!ok_) return {};
        std::string value(in_.substr(0, size));
        in_.remove_prefix(size);
        return value;
    }
    Rect rect() {
        Rect r;
        r.x = real();
        r.y = real();
        r.width = real();
        r.height = real();
        // An empty rectangle is fine, a negative side is not.
        if (r.width < 0 || r.height < 0) ok_ = false;
        return r;
    }
    Color color() {
        std::uint64_t value = number();
        if (value > 0xffffff) ok_ = false;
        return static_cast<Color>(value);
    }

private:
    std::string_view in_;
    bool ok_ = true;
};

// The order of these eight values is the format; readPose lists the same fields in the same order.
void writePose(Writer& w, const Pose& pose) {
    for (float value : {pose.x, pose.y, pose.scaleX, pose.scaleY, pose.rotation, pose.skewX, pose.skewY, pose.alpha})
        w.real(value);
}

Pose readPose(Reader& r) {
    Pose pose;
    for (float* value :
         {&pose.x, &pose.y, &pose.scaleX, &pose.scaleY, &pose.rotation, &pose.skewX, &pose.skewY, &pose.alpha})
        *value = r.real();
    return pose;
}

void writeTimeline(Writer& w, const Timeline& timeline) {
    w.number(static_cast<std::uint64_t>(timeline.frames));
    w.flag(timeline.startsPlaying);
    w.number(timeline.labels.size());
    for (const auto& label : timeline.labels) {
        w.text(label.name);
        w.integer(label.frame);
    }
    w.number(timeline.stops.size());
    for (int stop : timeline.stops) w.integer(stop);
    w.number(timeline.jumps.size());
    for (const auto& jump : timeline.jumps) {
        w.integer(jump.from);
        w.integer(jump.to);
    }
}

Timeline readTimeline(Reader& r) {
    Timeline timeline;
    std::uint64_t frames = r.number();
    if (frames < 1 || frames > maxFrames) r.fail();
    // Falls back to 1 so that the ranges below, which run from 1 to this number, are never empty.
    timeline.frames = r.ok() ? static_cast<int>(frames) : 1;
    timeline.startsPlaying = r.flag();
    std::size_t labels = r.count(2);
    for (std::size_t i = 0; i < labels && r.ok(); ++i) {
        Timeline::Label label;
        label.name = r.text();
        label.frame = r.within(1, timeline.frames);
        // Labels must come in order of frame, though several may share one: frames 1, 5, 5 pass
        // and 5, 1 fails.
        if (label.name.empty() || (!timeline.labels.empty() && label.frame < timeline.labels.back().frame)) r.fail();
        timeline.labels.push_back(std::move(label));
    }
    std::size_t stops = r.count();
    for (std::size_t i = 0; i < stops && r.ok(); ++i) timeline.stops.push_back(r.within(1, timeline.frames));
    std::size_t jumps = r.count(2);
    for (std::size_t i = 0; i < jumps && r.ok(); ++i) {
        Timeline::Jump jump;
        jump.from = r.within(1, timeline.frames);
        jump.to = r.within(1, timeline.frames);
        timeline.jumps.push_back(jump);
    }
    return timeline;
}

// Every field is written whatever the node's kind, so a group carries a timeline and a text too.
// Only the mask and the outline are optional, each behind a flag.
void writeNode(Writer& w, const NodeData& node) {
    w.byte(static_cast<std::uint8_t>(node.kind));
    w.text(node.name);
    w.text(node.className);
    w.integer(node.firstFrame);
    w.integer(node.lastFrame);
    writePose(w, node.pose);
    w.real(node.pivot.x);
    w.real(node.pivot.y);
    w.number(node.motions.size());
    for (const auto& motion : node.motions) {
        w.byte(static_cast<std::uint8_t>(motion.property));
        w.integer(motion.first);
        w.integer(motion.last);
        w.real(motion.target);
        w.byte(static_cast<std::uint8_t>(motion.ease));
    }
    w.flag(node.mask.has_value());
    if (node.mask) w.rect(*node.mask);
    w.number(node.color);
    // One bit for each switch, in the order in which readNode tests them: a hidden button gives 2
    // + 16 = 18.
    w.byte(static_cast<std::uint8_t>(node.additive | node.hidden << 1 | node.ghost << 2 | node.solid << 3 |
                                     node.button << 4));
    writeTimeline(w, node.timeline);
    w.number(node.children.size());
    for (int child : node.children) w.integer(child);
    w.integer(node.picture);
    w.rect(node.box);
    const TextData& text = node.text;
    w.text(text.key);
    w.text(text.value);
    w.real(text.size);
    w.number(text.color);
    w.flag(text.outline.has_value());
    if (text.outline) w.number(*text.outline);
    w.byte(static_cast<std::uint8_t>(text.align));
    w.byte(static_cast<std::uint8_t>(text.anchor));
    w.byte(static_cast<std::uint8_t>(text.face));
    w.flag(text.bold);
}

NodeData readNode(Reader& r, int nodeCount, int pictureCount) {
    NodeData node;
    node.kind = r.choice(NodeData::Kind::Text);
    node.name = r.text();
    node.className = r.text();
    node.firstFrame = r.within(1, maxFrames);
    node.lastFrame = r.within(node.firstFrame, maxFrames);
    node.pose = readPose(r);
    node.pivot.x = r.real();
    node.pivot.y = r.real();
    // A motion takes at least 8 bytes: property, two frames and ease at one byte each, and a float
    // of four.
    std::size_t motions = r.count(8);
    for (std::size_t i = 0; i < motions && r.ok(); ++i) {
        Motion motion;
        motion.property = r.choice(Motion::Property::Alpha);
        motion.first = r.within(1, maxFrames);
        motion.last = r.within(motion.first, maxFrames);
        motion.target = r.real();
        motion.ease = r.choice(Ease::BounceOut);
        node.motions.push_back(motion);
    }
    if (r.flag()) node.mask = r.rect();
    node.color = r.color();
    std::uint8_t flags = r.byte();
    // A bit above the five known ones fails instead of being dropped.
    if (flags >= 1 << 5) r.fail();
    node.additive = flags & 1;
    node.hidden = flags & 2;
    node.ghost = flags & 4;
    node.solid = flags & 8;
    node.button = flags & 16;
    node.timeline = readTimeline(r);
    std::size_t children = r.count();
    for (std::size_t i = 0; i < children && r.ok(); ++i) node.children.push_back(r.within(0, nodeCount - 1));
    // -1 stands for no picture, and with no pictures at all it is the only value accepted. The
    // next line demands a real index from picture nodes.
    node.picture = r.within(-1, pictureCount - 1);
    if (node.kind == NodeData::Kind::Picture && node.picture < 0) r.fail();
    node.box = r.rect();
    TextData& text = node.text;
    text.key = r.text();
    text.value = r.text();
    text.size = r.real();
    // Applies to nodes of every kind, since each one carries a text.
    if (text.size <= 0) r.fail();
    text.color = r.color();
    if (r.flag()) text.outline = r.color();
    text.align = r.choice(TextAlign::Right);
    text.anchor = r.choice(TextAnchor::Bottom);
    text.face = r.choice(Typeface::Mono);
    text.bold = r.flag();
    return node;
}

}  // namespace

std::string encodeArtwork(const Artwork& artwork) {
    Writer w;
    for (char c : magic) w.byte(static_cast<std::uint8_t>(c));
    w.number(formatVersion);
    w.number(artwork.pictures.size());
    for (const auto& picture : artwork.pictures) {
        w.text(picture.entry);
        w.rect(picture.area);
        w.integer(picture.pixelWidth);
        w.integer(picture.pixelHeight);
        w.flag(picture.opaque);
        w.number(static_cast<std::uint64_t>(picture.maskColumns));
        w.number(static_cast<std::uint64_t>(picture.maskRows));
        w.text(std::string_view(reinterpret_cast<const char*>(picture.mask.data()), picture.mask.size()));
    }
    w.number(artwork.nodes.size());
    for (const auto& node : artwork.nodes) writeNode(w, node);
    w.number(artwork.classes.size());
    // The map is walked in order of name, so equal artworks give equal bytes.
    for (const auto& [name, node] : artwork.classes) {
        w.text(name);
        w.integer(node);
    }
    return w.take();
}

std::optional<Artwork> decodeArtwork(std::string_view bytes) {
    // Input shorter than the magic word yields a shorter piece, which does not match, so the
    // substr below cannot start past the end.
    if (bytes.substr(0, magic.size()) != magic) return std::nullopt;
    Reader r(bytes.substr(magic.size()));
    if (r.number() != formatVersion || !r.ok()) return std::nullopt;

    Artwork artwork;
    std::size_t pictures = r.count(16);
    for (std::size_t i = 0; i < pictures && r.ok(); ++i) {
        PictureData picture;
        picture.entry = r.text();
        picture.area = r.rect();
        picture.pixelWidth = r.within(0, maxPixels);
        picture.pixelHeight = r.within(0, maxPixels);
        picture.opaque = r.flag();
        std::uint64_t columns = r.number();
        std::uint64_t rows = r.number();
        // Each side is tested before the product, which keeps the multiplication from overflowing.
        if (picture.entry.empty() || columns > maxMaskCells || rows > maxMaskCells || columns * rows > maxMaskCells)
            r.fail();
        std::string mask = r.text();
        // Bits are rounded up to whole bytes: 10 x 5 cells are 50 bits and need exactly 7 bytes.
        // Testing ok() first keeps refused sizes out of the sum.
        if (!r.ok() || mask.size() != (columns * rows + 7) / 8) return std::nullopt;
        picture.maskColumns = static_cast<int>(columns);
        picture.maskRows = static_cast<int>(rows);
        picture.mask.assign(mask.begin(), mask.end());
        artwork.pictures.push_back(std::move(picture));
    }
    if (!r.ok()) return std::nullopt;

    // A node takes well over 64 bytes, which bounds the count before anything is allocated for it.
    std::size_t nodes = r.count(64);
    // Node indices are ints throughout, so the count has to fit one.
    if (!r.ok() || nodes > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    artwork.nodes.reserve(nodes);
    std::vector<bool> hasParent(nodes, false);
    for (std::size_t i = 0; i < nodes && r.ok(); ++i) {
        NodeData node = readNode(r, static_cast<int>(nodes), static_cast<int>(artwork.pictures.size()));
        // Children come after their parent and have one parent each: so there is no cycle, and no node is
        // shared between two places.
        for (int child : node.children) {
            // Marking each child as it is met also catches one listed twice by the same parent:
            // with children 3, 3 the second fails.
            if (static_cast<std::size_t>(child) <= i || hasParent[static_cast<std::size_t>(child)]) r.fail();
            if (r.ok()) hasParent[static_cast<std::size_t>(child)] = true;
        }
        artwork.nodes.push_back(std::move(node));
    }
    if (!r.ok()) return std::nullopt;

    std::size_t classes = r.count(2);
    for (std::size_t i = 0; i < classes && r.ok(); ++i) {
        std::string name = r.text();
        int node = r.within(0, static_cast<std::int64_t>(nodes) - 1);
        // emplace reports a name that is already there, so a repeated class fails instead of being
        // ignored.
        if (name.empty() || !artwork.classes.emplace(std::move(name), node).second) r.fail();
    }
    // Bytes left over after the classes make the whole input invalid.
    if (!r.ok() || !r.atEnd()) return std::nullopt;

    // What a node lives on and moves over are frames of the clip that owns it.
    std::vector<int> ownerFrames(nodes, 0);
    for (std::size_t i = 0; i < nodes; ++i) {
        const NodeData& node = artwork.nodes[i];
        // A clip passes its own frame count down; any other kind passes on what it received. A
        // picture inside a group inside a clip of 10 frames is thus held to 10, and a lastFrame of
        // 12 is refused.
        int own = node.kind == NodeData::Kind::Clip ? node.timeline.frames : ownerFrames[i];
        int limit = ownerFrames[i];
        if (limit > 0) {
            if (node.lastFrame > limit) return std::nullopt;
            for (const auto& motion : node.motions) {
                // Testing the last frame is enough, since readNode made sure that the first is not
                // after it.
                if (motion.last > limit) return std::nullopt;
            }
        }
        for (int child : node.children) ownerFrames[static_cast<std::size_t>(child)] = own;
    }
    for (const auto& [name, node] : artwork.classes) {
        // A class has to be a clip at the root of its tree, not one that is already placed under
        // another node.
        if (artwork.nodes[static_cast<std::size_t>(node)].kind != NodeData::Kind::Clip ||
            hasParent[static_cast<std::size_t>(node)])
            return std::nullopt;
    }
    return artwork;
}

}  // namespace tamboril
