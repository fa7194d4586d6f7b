/*
 * Turns parsed class statements into a flat list of nodes, a list of pictures to bake and a list
 * of errors. Builder makes the nodes of one class after another, depth first, then checks that the
 * classes named by instances exist, and last walks the finished trees to settle picture
 * resolution, crops and the size of hit areas. Nodes refer to one another by index, and side
 * tables share those indices. Helpers report trouble by throwing; Builder catches it at the
 * statement concerned, so its neighbours are still read.
 */
#include "tools/artc/clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <set>

#include "tools/artc/expression.h"

namespace tamboril::artc {

namespace {

using Kind = NodeData::Kind;

// Bounds a frame count, a single gap and the frame of a timeline label, which keeps the sums in
// readTimelineWords far from int overflow.
constexpr int maxFrames = 100000;
// The least size on the stage of anything that takes presses.
constexpr float leastHit = 56;
// No picture is baked finer than this, whatever the clips do to it.
constexpr double maxPixelsPerUnit = basePixelsPerUnit * 8;

// Carries only the message. Inside Builder, attempt adds the file and line of the statement; a
// caller of parseFrame or parseSpan from elsewhere gets the bare runtime_error.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// regex_match has to cover the whole text, so an empty string or a trailing character is refused.
bool isName(const std::string& text) {
    static const std::regex name(R"([A-Za-z_][A-Za-z0-9_]*)");
    return std::regex_match(text, name);
}

float number(const std::string& text, const std::string& what) {
    auto value = parseNumber(text);
    if (!value) fail("bad number '" + text + "' for " + what);
    return static_cast<float>(*value);
}

// The count must match exactly: too many numbers are refused just as too few are, so callers can
// index the result without checking it.
std::vector<float> numbers(const std::string& text, std::size_t count, const std::string& what) {
    auto parts = splitList(text);
    if (parts.size() != count) fail("'" + text + "' for " + what + " should be " + std::to_string(count) + " numbers");
    std::vector<float> values;
    values.reserve(parts.size());
    for (const auto& part : parts) values.push_back(number(part, what));
    return values;
}

// A width or height of zero passes here. Callers that divide by the size, such as camera, have to
// refuse an empty rectangle themselves.
Rect rectangle(const std::string& text, const std::string& what) {
    auto v = numbers(text, 4, what + " (X,Y,W,H)");
    if (v[2] < 0 || v[3] < 0) fail("'" + text + "' for " + what + " has a negative size");
    return {v[0], v[1], v[2], v[3]};
}

// The pattern is checked first, so stoul meets exactly six hex digits and cannot throw or
// overflow. #ff8000 becomes 0xff8000, with red in the highest byte.
Color colour(const std::string& text, const std::string& what) {
    static const std::regex hex(R"(#[0-9a-fA-F]{6})");
    if (!std::regex_match(text, hex)) fail("bad colour '" + text + "' for " + what + ": write #rrggbb");
    return static_cast<Color>(std::stoul(text.substr(1), nullptr, 16));
}

// The range is tested on the parsed value before the cast, since converting an out-of-range
// floating value to int is undefined. Both ends are allowed.
int whole(const std::string& text, const std::string& what, int low, int high) {
    auto value = parseNumber(text);
    if (!value || *value != std::floor(*value) || *value < low || *value > high) {
        fail("'" + text + "' for " + what + " should be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high));
    }
    return static_cast<int>(*value);
}

// The words of a statement: its positional words, NAME=VALUE properties and bare flags.
struct Words {
    // Kept in the order written, unlike the properties and flags, which are looked up by name.
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    // Returns null for a property that was not given, which keeps it apart from one given as empty
    // text. The pointer leads into the map and lasts only as long as this Words.
    const std::string* value(std::string_view key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }
    bool flag(std::string_view name) const { return flags.count(name) > 0; }
};

// Properties that classify accepts on any statement it reads; a statement's own properties come in
// through extraValues.
const std::set<std::string, std::less<>> commonValues = {"at",     "x",     "y",     "scale", "sx",  "sy",
                                                         "rotate", "skewx", "skewy", "pivot", "fit", "alpha",
                                                         "tint",   "mask",  "on",    "detail"};
const std::set<std::string, std::less<>> commonFlags = {"add", "hidden", "ghost", "solid", "button"};

// Sorts the words of a statement and refuses what it does not know. 'door at=10,20 hidden' gives
// the positional word door, the value 10,20 under at, and the flag hidden. Only the first = splits
// a word, so a value may contain more of them.
Words classify(const Statement& statement, std::size_t leastPositional, std::size_t mostPositional,
               const std::set<std::string, std::less<>>& extraValues,
               const std::set<std::string, std::less<>>& extraFlags = {}) {
    Words words;
    for (const auto& word : statement.words) {
        std::size_t equals = word.find('=');
        if (equals != std::string::npos && equals > 0 && isName(word.substr(0, equals))) {
            std::string key = word.substr(0, equals);
            if (!commonValues.count(key) && !extraValues.count(key))
                fail("unknown property '" + key + "' for " + statement.keyword);
            if (!words.values.emplace(key, word.substr(equals + 1)).second) fail("'" + key + "' is given twice");
        } else if (commonFlags.count(word) || extraFlags.count(word)) {
            // Positional words must come before the first property or flag. After one, a stray
            // word is an error, so a misspelt flag is not taken for a name.
            words.flags.insert(word);
        } else if (words.positional.size() < mostPositional && words.values.empty() && words.flags.empty()) {
            words.positional.push_back(word);
        } else {
            fail("unexpected '" + word + "' in " + statement.keyword);
        }
    }
    if (words.positional.size() < leastPositional) fail("'" + statement.keyword + "' needs more: see docs/artwork.md");
    return words;
}

// A pose as a matrix, for measuring what a node covers.
struct Affine {
    // Maps x to a*x + c*y + tx and y to b*x + d*y + ty. The defaults leave a point where it is.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(double x, double y) const {
        return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
    }
    // Gives the upright box around the four mapped corners, which is larger than the shape itself
    // when it is turned at an angle. A 10 by 20 box at the origin turned by 90 degrees becomes x
    // -20, y 0, width 20, height 10.
    Rect apply(const Rect& r) const {
        Point corners[] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()),
                           apply(r.right(), r.bottom())};
        float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
        for (const Point& p : corners) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        return {left, top, right - left, bottom - top};
    }
};

// Scales first, then skews, then rotates, all about the pivot, and moves by the pose's position
// last. Angles are in degrees. contentBounds, cropInto and the formula in placeByContent rely on
// this same order.
Affine poseAffine(const Pose& pose, Point pivot) {
    double r = pose.rotation * std::numbers::pi / 180;
    double kx = std::tan(pose.skewX * std::numbers::pi / 180);
    double ky = std::tan(pose.skewY * std::numbers::pi / 180);
    // rotation * skew * scale
    double sa = pose.scaleX, sd = pose.scaleY;
    // Skew times scale, column by column: (ka, kb) is where the x axis goes and (kc, kd) where the
    // y axis goes. The rotation is then applied to both columns.
    double ka = sa, kb = ky * sa, kc = kx * sd, kd = sd;
    Affine m;
    m.a = std::cos(r) * ka - std::sin(r) * kb;
    m.b = std::sin(r) * ka + std::cos(r) * kb;
    m.c = std::cos(r) * kc - std::sin(r) * kd;
    m.d = std::sin(r) * kc + std::cos(r) * kd;
    // Chosen so that the pivot lands on itself plus the pose's position. With scale 2, pivot x 10
    // and position 0, tx is 10 - 20 = -10, and x 10 maps to 20 - 10 = 10.
    m.tx = pose.x + pivot.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = pose.y + pivot.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

// An empty rectangle counts as nothing. Without these two returns, a default Rect used as a
// starting value would pull the result towards the origin.
Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give left 20 and width max(0, 10 - 20) = 0.
Rect intersect(const Rect& a, const Rect& b) {
    float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return {left, top, std::max(0.f, std::min(a.right(), b.right()) - left),
            std::max(0.f, std::min(a.bottom(), b.bottom()) - top)};
}

Ease easing(const std::string& name) {
    static const std::map<std::string, Ease, std::less<>> eases = {
        {"inout", Ease::QuadInOut}, {"linear", Ease::Linear},      {"in", Ease::QuadIn},
        {"out", Ease::QuadOut},     {"expo", Ease::ExpoOut},       {"backin", Ease::BackIn},
        {"back", Ease::BackOut},    {"elastic", Ease::ElasticOut}, {"bounce", Ease::BounceOut}};
    auto found = eases.find(name);
    if (found == eases.end())
        fail("unknown ease '" + name + "': inout, linear, in, out, expo, backin, back, elastic or bounce");
    return found->second;
}

// These statements are read by readTimeline and make no nodes. buildChildren skips them, and
// buildNode reports them under anything but a clip or class.
bool isTimelineStatement(const std::string& keyword) {
    return keyword == "frames" || keyword == "loop" || keyword == "once" || keyword == "states" ||
           keyword == "timeline" || keyword == "label" || keyword == "stop" || keyword == "jump";
}

// Per node, what the final pass needs and the artwork does not keep.
struct NodeExtra {
    std::string file;
    int line = 0;
    // Multiplies the baking resolution of this node and of everything below it.
    float detail = 1;
    // Index into the requests as addPicture collected them, or -1 for a node without a picture. It
    // stays valid while finish gives the node its final picture index.
    int request = -1;
    // Extra room around a hit area, measured on the stage; walk converts it to the node's own
    // units.
    float pad = 0;
    // Set by readHit and cleared after the first pass in finish, so an area is grown once only.
    bool growHit = false;
};

// Holds everything gathered during one build. The result is moved out at the end, so an instance
// serves for a single call of build.
class Builder {
public:
    Builder(const Drawings& drawings, Diagnostics& diagnostics) : drawings_(drawings), diagnostics_(diagnostics) {}

    ClipsResult build(const std::vector<Statement>& statements) {
        for (const Statement& statement : statements) {
            attempt(statement, [&] {
                if (statement.keyword != "class") {
                    fail(isKnown(statement.keyword) ? "'" + statement.keyword + "' stands inside a class"
                                                    : "unknown statement '" + statement.keyword + "'");
                }
                if (statement.words.empty() || !isName(statement.words[0])) fail("write 'class NAME'");
                const std::string& name = statement.words[0];
                if (classLines_.count(name)) {
                    fail("class '" + name + "' is already defined at " + classLines_[name]);
                }
                // Recorded before the nodes are built, so a second class of the same name is
                // reported even if this one fails.
                classLines_[name] = statement.file + ":" + std::to_string(statement.line);
                int node = buildNode(statement, -1, std::nullopt);
                result_.artwork.classes[name] = node;
            });
        }
        // Checked only after the loop, because an instance may name a class that is defined
        // further down.
        for (const auto& [node, statement] : instances_) {
            const std::string& name = result_.artwork.nodes[static_cast<std::size_t>(node)].className;
            if (!result_.artwork.classes.count(name)) {
                diagnostics_.error(statement->file, statement->line, "unknown class '" + name + "'");
            }
        }
        finish();
        return std::move(result_);
    }

private:
    // Runs one statement's work and turns a throw into an entry on the list. A SourceError is
    // added as it is, while another runtime_error gets the place of this statement. Calls nest, so
    // a bad child is reported by its own attempt and its parent carries on.
    template <typename F>
    void attempt(const Statement& statement, F&& body) {
        try {
            body();
        } catch (const SourceError& e) {
            diagnostics_.add(e);
        } catch (const std::runtime_error& e) {
            diagnostics_.error(statement.file, statement.line, e.what());
        }
    }

    // Only chooses the wording of the error for a statement at the top level.
    static bool isKnown(const std::string& keyword) {
        static const std::set<std::string, std::less<>> known = {"class", "clip", "group", "camera", "draw",
                                                                 "fill",  "hit",  "text",  "on",     "move"};
        return known.count(keyword) || isTimelineStatement(keyword);
    }

    // The reference points into a vector that addNode can reallocate. Fetch it again after
    // anything that may add a node, buildNode and buildChildren included, rather than keeping it.
    NodeData& node(int index) { return result_.artwork.nodes[static_cast<std::size_t>(index)]; }

    // A class has no owner and counts as standing on a single frame.
    int frameCount(int owner) { return owner < 0 ? 1 : node(owner).timeline.frames; }

    // The one place that adds nodes. It appends to both lists together, which keeps extras_[i]
    // describing nodes[i].
    int addNode(NodeData data, const Statement& statement) {
        result_.artwork.nodes.push_back(std::move(data));
        extras_.push_back(NodeExtra{statement.file, statement.line});
        return static_cast<int>(result_.artwork.nodes.size()) - 1;
    }

    // Builds one node from its statement under the clip `owner` (-1 for a class), on `span` if an `on`
    // statement gave one. Returns its index.
    int buildNode(const Statement& statement, int owner, std::optional<std::pair<int, int>> span) {
        const std::string& keyword = statement.keyword;
        NodeData data;
        Words words;
        if (keyword == "class") {
            words = classify(statement, 1, 1, {});
            data.kind = Kind::Clip;
            // The root of a class carries the class's own name, the same field that an instance
            // uses for is=. contentBounds and walk therefore have to tell a root from an instance.
            data.name = data.className = words.positional[0];
        } else if (keyword == "clip") {
            words = classify(statement, 1, 1, {"draw", "hit", "is"});
            data.kind = Kind::Clip;
            data.name = words.positional[0];
            if (!isName(data.name)) fail("bad clip name '" + data.name + "'");
            if (auto is = words.value("is")) {
                if (!isName(*is)) fail("bad class name '" + *is + "'");
                data.className = *is;
                // An instance shows its class, and so holds nothing of its own; it may still move.
                bool holds = words.value("draw") || words.value("hit") ||
                             std::any_of(statement.children.begin(), statement.children.end(),
                                         [](const Statement& child) { return child.keyword != "move"; });
                if (holds) fail("a clip with is= shows its class and holds nothing of its own, only moves");
            }
        } else if (keyword == "group") {
            words = classify(statement, 0, 0, {});
            data.kind = Kind::Group;
        } else if (keyword == "camera") {
            words = classify(statement, 1, 1, {"into"});
            data.kind = Kind::Group;
            Rect from = rectangle(words.positional[0], "camera");
            const std::string* into = words.value("into");
            if (!into) fail("camera needs into=X,Y,W,H");
            Rect to = rectangle(*into, "into=");
            if (from.empty() || to.empty()) fail("a camera's rectangles need a size");
            // Enlarged to cover `to`, centre on centre; what falls outside `to` is cut off.
            float scale = std::max(to.width / from.width, to.height / from.height);
            // From 0,0,100,100 into 0,0,200,100 the scale is max(2, 1) = 2 and the position is 100
            // - 2*50 = 0 and 50 - 2*50 = -50. The target is covered from side to side and
            // overflows above and below.
            data.pose.scaleX = data.pose.scaleY = scale;
            data.pose.x = to.center().x - scale * from.center().x;
            data.pose.y = to.center().y - scale * from.center().y;
            // The mask is kept in the camera's own coordinates, so `to` is taken back through the
            // pose. In the same example it is 0,25,100,50, which the pose maps onto 0,0,200,100.
            data.mask =
                Rect{(to.x - data.pose.x) / scale, (to.y - data.pose.y) / scale, to.width / scale, to.height / scale};
        } else if (keyword == "draw") {
            words = classify(statement, 1, 1, {"without"});
            data.kind = Kind::Picture;
        } else if (keyword == "fill") {
            words = classify(statement, 1, 1, {"color"});
            data.kind = Kind::Fill;
            data.box = rectangle(words.positional[0], "fill");
            const std::string* color = words.value("color");
            if (!color) fail("fill needs color=#rrggbb");
            data.color = colour(*color, "color=");
        } else if (keyword == "hit") {
            words = classify(statement, 1, 1, {"pad"});
            data.kind = Kind::HitArea;
        } else if (keyword == "text") {
            words = classify(statement, 0, 1,
                             {"box", "key", "value", "size", "color", "outline", "align", "anchor", "face"}, {"bold"});
            data.kind = Kind::Text;
            if (!words.positional.empty()) {
                data.name = words.positional[0];
                if (!isName(data.name)) fail("bad text name '" + data.name + "'");
            }
            readText(words, data);
        } else if (isTimelineStatement(keyword)) {
            fail("'" + keyword + "' stands directly under a clip or class");
        } else if (keyword == "children") {
            fail("'children' stands in a component only");
        } else {
            fail("unknown statement '" + keyword + "'");
        }

        // What the clip above counts its frames on.
        Timeline ownerTimeline;
        // A copy, not a reference: the moves below still need it after addNode may have moved the
        // owner to new storage.
        ownerTimeline.frames = frameCount(owner);
        if (owner >= 0) ownerTimeline = node(owner).timeline;
        // Without a span the node shows for the whole timeline of the clip above. Its own on=
        // takes precedence over the span of a surrounding `on` statement.
        auto [first, last] = span.value_or(std::pair{1, ownerTimeline.frames});
        if (const std::string* on = words.value("on")) {
            if (owner < 0) fail("a class has no clip above it to count frames on");
            std::tie(first, last) = parseSpan(*on, ownerTimeline);
        }
        data.firstFrame = first;
        data.lastFrame = last;

        readPose(words, data);
        // From here the node is in the list. If a later step throws, its index is not returned, so
        // no parent or class refers to it and walk does not reach it.
        int index = addNode(std::move(data), statement);
        if (const std::string* detail = words.value("detail")) {
            float value = number(*detail, "detail=");
            if (value <= 0 || value > 8) fail("detail= should be above 0 and at most 8");
            extras_[static_cast<std::size_t>(index)].detail = value;
        }

        if (keyword == "class" || keyword == "clip") {
            // Must come before the children are built, because their spans and labels are looked
            // up in this timeline.
            node(index).timeline = readTimeline(statement.children);
            if (keyword == "clip" && !node(index).className.empty()) instances_.emplace_back(index, &statement);
        } else {
            for (const Statement& child : statement.children) {
                if (isTimelineStatement(child.keyword)) {
                    attempt(child, [&] { fail("'" + child.keyword + "' stands directly under a clip or class"); });
                }
            }
        }
        // Only clips have a timeline that children count on. What stands under a group, a camera
        // or a picture counts on the nearest clip above.
        int childOwner = node(index).kind == Kind::Clip ? index : owner;

        // Moves are counted on the owner's frames, not the node's own, which is why a class cannot
        // have them. A bad move is reported without losing the node.
        for (const Statement& child : statement.children) {
            if (child.keyword != "move") continue;
            attempt(child, [&] {
                if (owner < 0) fail("a class has no clip above it to count frames on");
                readMove(child, index, ownerTimeline);
            });
        }
        // Sorted by first frame; being stable, the sort keeps motions that start together in the
        // order written.
        std::stable_sort(node(index).motions.begin(), node(index).motions.end(),
                         [](const Motion& a, const Motion& b) { return a.first < b.first; });

        if (keyword == "draw") {
            addPicture(index, statement, words.positional[0], words.value("without"));
        } else if (keyword == "clip" && words.value("draw")) {
            // draw= is short for a child picture that lasts until the clip's final frame. It is
            // added before the written children and so comes first among them.
            NodeData picture;
            picture.kind = Kind::Picture;
            picture.lastFrame = node(index).timeline.frames;
            int child = addNode(std::move(picture), statement);
            node(index).children.push_back(child);
            addPicture(child, statement, *words.value("draw"), nullptr);
        } else if (keyword == "hit") {
            readHit(index, statement, words);
        }
        if (keyword == "clip" && words.value("hit")) {
            // A hot spot in one line: the clip and its unseen area.
            NodeData area;
            area.kind = Kind::HitArea;
            area.lastFrame = node(index).timeline.frames;
            int child = addNode(std::move(area), statement);
            node(index).children.push_back(child);
            // Only the rectangle or ids are passed on, so an area made this way has no pad; pad=
            // belongs to the separate hit statement.
            Words hit;
            hit.positional.push_back(*words.value("hit"));
            readHit(child, statement, hit);
        }

        // A span given by `on` is not handed down. Nodes inside this one start again from the
        // whole timeline of their own owner.
        buildChildren(statement.children, index, childOwner, std::nullopt);
        // Has to come last: pivot words and fit= measure the content, which includes the children
        // just built.
        placeByContent(index, words);
        return index;
    }

    void buildChildren(const std::vector<Statement>& children, int parent, int owner,
                       std::optional<std::pair<int, int>> span) {
        for (const Statement& child : children) {
            if (child.keyword == "move" || isTimelineStatement(child.keyword)) continue;
            attempt(child, [&] {
                // `on` makes no node. Its children join the same parent with the span set, and an
                // `on` inside another replaces the outer span instead of narrowing it.
                if (child.keyword == "on") {
                    if (child.words.size() != 1) fail("write 'on SPAN'");
                    if (owner < 0) fail("a class has no clip above it to count frames on");
                    buildChildren(child.children, parent, owner, parseSpan(child.words[0], node(owner).timeline));
                    return;
                }
                if (child.keyword == "class") fail("a class stands at the top level only");
                int index = buildNode(child, owner, span);
                // The parent is looked up only now, after buildNode, since building the child may
                // have moved the node list.
                node(parent).children.push_back(index);
            });
        }
    }

    // Positions add up and scales multiply, so at=10,20 with x=5 moves x by 15, and scale=2 with
    // sx=3 multiplies the x scale by 6. For a camera this comes on top of the pose already worked
    // out from its rectangles.
    void readPose(const Words& words, NodeData& data) {
        Pose& pose = data.pose;
        if (auto at = words.value("at")) {
            auto v = numbers(*at, 2, "at=");
            pose.x += v[0];
            pose.y += v[1];
        }
        if (auto x = words.value("x")) pose.x += number(*x, "x=");
        if (auto y = words.value("y")) pose.y += number(*y, "y=");
        if (auto scale = words.value("scale")) {
            float value = number(*scale, "scale=");
            pose.scaleX *= value;
            pose.scaleY *= value;
        }
        if (auto sx = words.value("sx")) pose.scaleX *= number(*sx, "sx=");
        if (auto sy = words.value("sy")) pose.scaleY *= number(*sy, "sy=");
        if (auto rotate = words.value("rotate")) pose.rotation = number(*rotate, "rotate=");
        if (auto skewx = words.value("skewx")) pose.skewX = number(*skewx, "skewx=");
        if (auto skewy = words.value("skewy")) pose.skewY = number(*skewy, "skewy=");
        if (auto alpha = words.value("alpha")) {
            pose.alpha = number(*alpha, "alpha=");
            if (pose.alpha < 0 || pose.alpha > 1) fail("alpha= should be from 0 to 1");
        }
        // A pair of numbers is taken at once. A word such as center needs the content's bounds and
        // waits for placeByContent; anything else fails here as a bad pair.
        if (auto pivot = words.value("pivot")) {
            static const std::set<std::string, std::less<>> keywords = {"center", "left", "right", "top", "bottom"};
            if (!keywords.count(*pivot)) {
                auto v = numbers(*pivot, 2, "pivot= (X,Y or center, left, right, top, bottom)");
                data.pivot = {v[0], v[1]};
            }
        }
        // Only checks the form, so that a bad value fails before the node is added. placeByContent
        // reads it again and applies it.
        if (auto fit = words.value("fit")) rectangle(*fit, "fit=");
        if (auto tint = words.value("tint")) {
            // Both properties write to data.color, so a tint would replace the fill's own colour.
            if (data.kind == Kind::Fill) fail("a fill takes color=, not tint=");
            data.color = colour(*tint, "tint=");
        }
        if (auto mask = words.value("mask")) data.mask = rectangle(*mask, "mask=");
        data.additive = words.flag("add");
        data.hidden = words.flag("hidden");
        data.ghost = words.flag("ghost");
        // A button is solid too, whether or not solid is written.
        data.solid = words.flag("solid") || words.flag("button");
        data.button = words.flag("button");
    }

    void readText(const Words& words, NodeData& data) {
        const std::string* box = words.value("box");
        if (!box) fail("text needs box=X,Y,W,H");
        data.box = rectangle(*box, "box=");
        TextData& text = data.text;
        if (auto key = words.value("key")) text.key = *key;
        if (auto value = words.value("value")) text.value = *value;
        // Tested on the text, not on whether the property was written, so an empty key= beside a
        // value= is accepted.
        if (!text.key.empty() && !text.value.empty()) fail("a text takes key= or value=, not both");
        if (auto size = words.value("size")) {
            text.size = number(*size, "size=");
            if (text.size <= 0) fail("size= should be above 0");
        }
        if (auto color = words.value("color")) text.color = colour(*color, "color=");
        if (auto outline = words.value("outline")) text.outline = colour(*outline, "outline=");
        if (auto align = words.value("align")) {
            if (*align == "start") {
                text.align = TextAlign::Start;
            } else if (*align == "center") {
                text.align = TextAlign::Center;
            } else if (*align == "end") {
                text.align = TextAlign::End;
            } else if (*align == "left") {
                text.align = TextAlign::Left;
            } else if (*align == "right") {
                text.align = TextAlign::Right;
            } else {
                fail("align= is start, center, end, left or right");
            }
        }
        if (auto anchor = words.value("anchor")) {
            if (*anchor == "top") {
                text.anchor = TextAnchor::Top;
            } else if (*anchor == "middle") {
                text.anchor = TextAnchor::Middle;
            } else if (*anchor == "bottom") {
                text.anchor = TextAnchor::Bottom;
            } else {
                fail("anchor= is top, middle or bottom");
            }
        }
        if (auto face = words.value("face")) {
            if (*face == "sans") {
                text.face = Typeface::Sans;
            } else if (*face == "serif") {
                text.face = Typeface::Serif;
            } else if (*face == "mono") {
                text.face = Typeface::Mono;
            } else {
                fail("face= is sans, serif or mono");
            }
        }
        text.bold = words.flag("bold");
    }

    // Reads the timeline statements in the order written. The frame count has to come before
    // label, stop and jump, and a label before its use, because parseFrame checks against what has
    // been read so far. A bad statement is reported and the others still count.
    Timeline readTimeline(const std::vector<Statement>& children) {
        Timeline timeline;
        const Statement* base = nullptr;
        std::set<std::string> stops;
        for (const Statement& child : children) {
            if (!isTimelineStatement(child.keyword)) continue;
            attempt(child, [&] {
                const std::string& keyword = child.keyword;
                const auto& w = child.words;
                if (keyword == "frames" || keyword == "loop" || keyword == "once" || keyword == "states" ||
                    keyword == "timeline") {
                    if (base) fail("the frames are already given at line " + std::to_string(base->line));
                    if (!timeline.labels.empty() || !timeline.stops.empty() || !timeline.jumps.empty())
                        fail("'" + keyword + "' comes before label, stop and jump");
                    base = &child;
                }
                if (keyword == "frames" || keyword == "loop" || keyword == "once") {
                    if (w.size() != 1) fail("write '" + keyword + " N'");
                    timeline.frames = whole(w[0], keyword, 1, maxFrames);
                    timeline.startsPlaying = keyword != "frames";
                    // `once` plays like `loop` but gets a stop on its last frame.
                    if (keyword == "once") timeline.stops.push_back(timeline.frames);
                } else if (keyword == "states") {
                    if (w.empty()) fail("write 'states A B C'");
                    // The labels are empty at this point, so the size plus one numbers the frames
                    // from 1. 'states shut open' puts shut on frame 1 and open on frame 2, with a
                    // stop on both.
                    for (const auto& name : w) addLabel(timeline, name, static_cast<int>(timeline.labels.size()) + 1);
                    timeline.frames = static_cast<int>(w.size());
                    for (int i = 1; i <= timeline.frames; ++i) timeline.stops.push_back(i);
                } else if (keyword == "timeline") {
                    readTimelineWords(w, timeline);
                } else if (keyword == "label") {
                    if (w.size() != 2) fail("write 'label NAME FRAME'");
                    addLabel(timeline, w[0], parseFrame(w[1], timeline));
                } else if (keyword == "stop") {
                    if (w.empty()) fail("write 'stop FRAME...'");
                    for (const auto& frame : w) timeline.stops.push_back(parseFrame(frame, timeline));
                } else if (keyword == "jump") {
                    if (w.size() != 2) fail("write 'jump FROM TO'");
                    timeline.jumps.push_back({parseFrame(w[0], timeline), parseFrame(w[1], timeline)});
                }
            });
        }
        std::stable_sort(timeline.labels.begin(), timeline.labels.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
        // The same stop can be given twice, as with 'once 10' and 'stop 10'. Sorting brings equal
        // frames together, which unique needs in order to drop them.
        std::sort(timeline.stops.begin(), timeline.stops.end());
        timeline.stops.erase(std::unique(timeline.stops.begin(), timeline.stops.end()), timeline.stops.end());
        return timeline;
    }

    static void addLabel(Timeline& timeline, const std::string& name, int frame) {
        // parseFrame reads `end` as the last frame, so a label of that name could not be reached.
        if (!isName(name) || name == "end") fail("bad label '" + name + "'");
        for (const auto& label : timeline.labels) {
            if (label.name == name) fail("label '" + name + "' is given twice");
        }
        timeline.labels.push_back({name, frame});
    }

    // Lays labels out from frame 1. 'a +10 b ~c' puts a on 1, b on 11 and c on 12, with stops on 1
    // and 11 but none on c, because ~ marks a label that does not stop. A closing gap lengthens
    // the timeline beyond its last label.
    static void readTimelineWords(const std::vector<std::string>& words, Timeline& timeline) {
        if (words.empty()) fail("write 'timeline a +N b ...'");
        int frame = 0;
        bool gap = false;
        for (const auto& word : words) {
            if (word[0] == '+') {
                if (frame == 0) fail("a timeline starts with a label");
                if (gap) fail("two gaps in a row in the timeline");
                frame += whole(word.substr(1), "a gap", 1, maxFrames);
                gap = true;
                continue;
            }
            // The first label takes frame 1. After a gap the frame has already been moved on, so
            // the label takes it as it is; otherwise it takes the next one.
            frame = frame == 0 ? 1 : gap ? frame : frame + 1;
            if (frame > maxFrames) fail("the timeline is too long");
            gap = false;
            bool cue = word[0] == '~';
            addLabel(timeline, cue ? word.substr(1) : word, frame);
            if (!cue) timeline.stops.push_back(frame);
        }
        timeline.frames = frame;
    }

    // Motions are collected first and given to the node at the end. That lets ease= stand anywhere
    // among the properties and apply to them all, and a failure halfway leaves the node without
    // any of them.
    void readMove(const Statement& statement, int index, const Timeline& ownerTimeline) {
        if (statement.words.empty()) fail("write 'move SPAN property=value...'");
        if (!statement.children.empty()) fail("nothing goes under 'move'");
        auto [first, last] = parseSpan(statement.words[0], ownerTimeline);
        Ease ease = Ease::QuadInOut;
        std::vector<Motion> motions;
        using P = Motion::Property;
        static const std::map<std::string, P, std::less<>> single = {
            {"x", P::X},         {"y", P::Y},         {"sx", P::ScaleX},  {"sy", P::ScaleY}, {"rotate", P::Rotation},
            {"skewx", P::SkewX}, {"skewy", P::SkewY}, {"alpha", P::Alpha}};
        std::set<std::string> seen;
        for (std::size_t i = 1; i < statement.words.size(); ++i) {
            const std::string& word = statement.words[i];
            std::size_t equals = word.find('=');
            if (equals == std::string::npos) fail("unexpected '" + word + "' in move");
            std::string key = word.substr(0, equals);
            std::string value = word.substr(equals + 1);
            if (!seen.insert(key).second) fail("'" + key + "' is given twice");
            if (key == "ease") {
                ease = easing(value);
            } else if (key == "at") {
                auto v = numbers(value, 2, "at=");
                // at= and scale= split into one motion for each axis, so later code deals with
                // single properties only.
                motions.push_back({P::X, first, last, v[0]});
                motions.push_back({P::Y, first, last, v[1]});
            } else if (key == "scale") {
                float v = number(value, "scale=");
                motions.push_back({P::ScaleX, first, last, v});
                motions.push_back({P::ScaleY, first, last, v});
            } else if (auto found = single.find(key); found != single.end()) {
                float v = number(value, key + "=");
                if (found->second == P::Alpha && (v < 0 || v > 1)) fail("alpha= should be from 0 to 1");
                motions.push_back({found->second, first, last, v});
            } else {
                fail("move changes x, y, at, scale, sx, sy, rotate, skewx, skewy or alpha, not '" + key + "'");
            }
        }
        if (motions.empty()) fail("move needs a property to change");
        for (Motion& motion : motions) {
            motion.ease = ease;
            node(index).motions.push_back(motion);
        }
    }

    // Nodes that show the same drawing with the same parts left out share one request. Its bounds
    // are measured once and kept for contentBounds.
    void addPicture(int index, const Statement& statement, const std::string& id, const std::string* without) {
        std::string drawing = drawings_.resolve(statement.file, id);
        std::vector<std::string> left;
        if (without) {
            for (const auto& part : splitList(*without)) {
                if (part.empty()) fail("an empty id in without=");
                left.push_back(drawings_.sibling(drawing, part));
            }
        }
        // Sorted and without repeats, so that without=a,b and without=b,a,b give the same key.
        std::sort(left.begin(), left.end());
        left.erase(std::unique(left.begin(), left.end()), left.end());
        auto key = std::pair{drawing, left};
        auto found = requestIndex_.find(key);
        int request;
        if (found == requestIndex_.end()) {
            // Measured before anything is recorded, so a throw would not put the requests, their
            // bounds and the index out of step.
            Rect bounds = drawings_.bounds(drawing, left);
            request = static_cast<int>(result_.requests.size());
            // The resolution of 0 and the missing crop are placeholders that finish fills in. The
            // place noted is that of the first statement to ask for the drawing.
            result_.requests.push_back({drawing, left, 0, std::nullopt, statement.file, statement.line});
            requestBounds_.push_back(bounds);
            requestIndex_.emplace(key, request);
        } else {
            request = found->second;
        }
        // For now this indexes the collected requests, as contentBounds expects. finish replaces
        // it, so the original is kept in extras_ as well.
        node(index).picture = request;
        extras_[static_cast<std::size_t>(index)].request = request;
    }

    void readHit(int index, const Statement& statement, const Words& words) {
        const std::string& what = words.positional[0];
        NodeExtra& extra = extras_[static_cast<std::size_t>(index)];
        extra.growHit = true;
        if (auto pad = words.value("pad")) {
            extra.pad = number(*pad, "pad=");
            if (extra.pad < 0) fail("pad= should not be negative");
        }
        // A first part that parses as a number means X,Y,W,H; otherwise the list names drawings,
        // and the area becomes the box around all of them.
        if (parseNumber(splitList(what)[0])) {
            node(index).box = rectangle(what, "hit");
            return;
        }
        Rect box;
        for (const auto& id : splitList(what)) {
            if (id.empty()) fail("an empty id in hit");
            Rect drawn = drawings_.bounds(drawings_.resolve(statement.file, id), {});
            // An empty drawing would otherwise vanish silently in unite and leave the area smaller
            // than intended.
            if (drawn.empty()) fail("'" + id + "' covers nothing that a finger could press");
            box = unite(box, drawn);
        }
        node(index).box = box;
    }

    // What a node covers in its own coordinates: its own content and its children, as posed.
    Rect contentBounds(int index, int depth = 0) {
        const NodeData& data = node(index);
        Rect bounds;
        // Classes can hold one another in a circle, so the depth has to end somewhere. It counts
        // both children and steps into a class, and whatever lies deeper adds nothing to the
        // bounds.
        if (depth > 16) return bounds;
        // An instance of a class covers what the class does, when the class is known by now.
        if (auto found = result_.artwork.classes.find(data.className);
            data.kind == Kind::Clip && found != result_.artwork.classes.end() && found->second != index) {
            bounds = contentBounds(found->second, depth + 1);
        }
        if (data.kind == Kind::Picture && data.picture >= 0)
            bounds = requestBounds_[static_cast<std::size_t>(data.picture)];
        if (data.kind == Kind::Fill || data.kind == Kind::HitArea || data.kind == Kind::Text)
            bounds = unite(bounds, data.box);
        for (int child : data.children) {
            const NodeData& c = node(child);
            // The child's box is taken through its resting pose into this node's coordinates.
            // Motions and masks are not considered.
            bounds = unite(bounds, poseAffine(c.pose, c.pivot).apply(contentBounds(child, depth + 1)));
        }
        return bounds;
    }

    void placeByContent(int index, const Words& words) {
        const std::string* pivot = words.value("pivot");
        const std::string* fit = words.value("fit");
        // readPose has already refused anything but a pair of numbers or a known word, so looking
        // at the first part is enough.
        bool keywordPivot = pivot && !parseNumber(splitList(*pivot)[0]);
        if (!keywordPivot && !fit) return;
        Rect content = contentBounds(index);
        if (content.empty()) fail("pivot= and fit= need something drawn to measure");
        NodeData& data = node(index);
        // The pivot is settled before fit=, since the position worked out below depends on it.
        if (keywordPivot) {
            Point c = content.center();
            if (*pivot == "center") data.pivot = c;
            if (*pivot == "left") data.pivot = {content.x, c.y};
            if (*pivot == "right") data.pivot = {content.right(), c.y};
            if (*pivot == "top") data.pivot = {c.x, content.y};
            if (*pivot == "bottom") data.pivot = {c.x, content.bottom()};
        }
        if (fit) {
            Rect box = rectangle(*fit, "fit=");
            // The smaller ratio lets the whole content into the box: 100 by 50 into 200 by 200
            // gives min(2, 4) = 2, which leaves room above and below.
            float scale = std::min(box.width / content.width, box.height / content.height);
            // fit= replaces the scale and position from scale=, at= and the like, rather than
            // adding to them.
            data.pose.scaleX = data.pose.scaleY = scale;
            // The content's centre goes to the box's centre.
            Point c = content.center();
            Point p = data.pivot;
            // Scaling about the pivot sends the centre c to p + scale * (c - p), and the position
            // makes up the rest. For content 0,0,100,50 in the box 0,0,200,200 with pivot 0,0 this
            // gives x 100 - 100 = 0 and y 100 - 50 = 50.
            data.pose.x = box.center().x - (p.x + scale * (c.x - p.x));
            data.pose.y = box.center().y - (p.y + scale * (c.y - p.y));
        }
    }

    // The largest and the smallest factor by which a node enlarges what it holds.
    std::pair<double, double> scales(const NodeData& data) {
        // A negative scale mirrors but enlarges just as much, so only its size counts: sx=-2 with
        // sy=1 gives 2 and 1.
        double largest = std::max(std::abs(data.pose.scaleX), std::abs(data.pose.scaleY));
        double smallest = std::min(std::abs(data.pose.scaleX), std::abs(data.pose.scaleY));
        // Motions can raise the largest factor, so a picture is fine enough at its peak. The
        // smallest stays that of the resting pose.
        for (const Motion& motion : data.motions) {
            if (motion.property == Motion::Property::ScaleX || motion.property == Motion::Property::ScaleY)
                largest = std::max(largest, static_cast<double>(std::abs(motion.target)));
        }
        return {largest, smallest};
    }

    // Walks a tree with the scale at which it shows on the stage, to set how finely each picture is baked
    // and how far each hit area grows. A class that is placed enlarged is walked at that scale too. `crop` is
    // what the masks above let through, in the node's own coordinates, while nothing in between moves.
    void walk(int index, double largest, double smallest, double detail, std::optional<Rect> crop,
              std::map<std::string, double>& classScale, bool isRoot) {
        NodeData& data = node(index);
        const NodeExtra& extra = extras_[static_cast<std::size_t>(index)];
        auto [most, least] = scales(data);
        largest *= most;
        smallest *= least;
        detail *= extra.detail;
        // Notes the largest scale at which the class is placed; its content is walked from its own
        // root, not from here. The root itself is left out, or a class whose root is enlarged
        // would raise its own scale on every pass.
        if (!isRoot && data.kind == Kind::Clip && !data.className.empty()) {
            double& scale = classScale[data.className];
            scale = std::max(scale, largest);
        }
        // A mask is in the node's own coordinates, as the crop is by now, so the two can be
        // intersected directly.
        if (data.mask) crop = crop ? intersect(*crop, *data.mask) : *data.mask;
        if (extra.request >= 0) {
            uses_.push_back(
                {index, extra.request, crop, std::min(maxPixelsPerUnit, basePixelsPerUnit * largest * detail)});
        }
        // Areas are enlarged in the node's own units so that they reach the least size on the
        // stage. At a scale of 0.5 the least is 56 / 0.5 = 112, so a box 40 wide gains 36 on
        // either side. A scale of 0 is skipped, as it would divide by zero.
        if (extra.growHit && smallest > 0) {
            Rect& box = data.box;
            float least = static_cast<float>(leastHit / smallest);
            if (box.width < least) {
                box.x -= (least - box.width) / 2;
                box.width = least;
            }
            if (box.height < least) {
                box.y -= (least - box.height) / 2;
                box.height = least;
            }
            // Added after the least size has been met, so the pad is always extra room. At a scale
            // of 0.5, pad=10 adds 20 units on every side.
            float pad = static_cast<float>(extra.pad / smallest);
            box = {box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad};
        }
        for (int child : std::vector<int>(data.children)) {
            walk(child, largest, smallest, detail, cropInto(node(child), crop), classScale, false);
        }
    }

    // A crop in a parent's coordinates, in those of a child that is only moved and scaled, and never moves.
    // Code can move, tween or drag any clip, so only what is not a clip is known to stay put.
    static std::optional<Rect> cropInto(const NodeData& child, std::optional<Rect> crop) {
        const Pose& pose = child.pose;
        // No crop means that the picture is baked whole. That is the answer whenever the visible
        // part could change, or when turning, skewing or mirroring would keep it from being a
        // simple rectangle in the child's coordinates.
        if (!crop || child.kind == Kind::Clip || !child.motions.empty() || pose.rotation != 0 || pose.skewX != 0 ||
            pose.skewY != 0 || pose.scaleX <= 0 || pose.scaleY <= 0)
            return std::nullopt;
        // Without rotation and skew b and c are zero, so undoing the pose is a subtraction and a
        // division on each axis. With position 10, scale 2 and pivot 0, a crop at x 20 becomes (20
        // - 10) / 2 = 5.
        Affine m = poseAffine(pose, child.pivot);
        return Rect{static_cast<float>((crop->x - m.tx) / m.a), static_cast<float>((crop->y - m.ty) / m.d),
                    static_cast<float>(crop->width / m.a), static_cast<float>(crop->height / m.d)};
    }

    void finish() {
        std::map<std::string, double> classScale;
        for (const auto& [name, root] : result_.artwork.classes) classScale[name] = 1;
        // Hit areas grow on the first pass only; later passes raise the scale of enlarged classes.
        for (int pass = 0; pass < 6; ++pass) {
            // Walking one class can raise the scale of another that was walked earlier in the same
            // pass, so passes repeat until nothing changes. The limit of six also ends the case of
            // a class that holds itself enlarged.
            auto before = classScale;
            // Each pass records its uses afresh; those of the last pass are the ones turned into
            // pictures.
            uses_.clear();
            for (const auto& [name, root] : result_.artwork.classes) {
                double scale = std::min(8.0, classScale[name]);
                // The smallest scale starts at 1 here, so hit areas are sized as if the class were
                // placed at its natural size.
                walk(root, scale, 1, 1, std::nullopt, classScale, true);
            }
            if (pass == 0) {
                for (auto& extra : extras_) extra.growHit = false;
            }
            if (classScale == before) break;
        }
        // One picture for each drawing and crop, at the finest scale of its uses.
        std::vector<PictureRequest> pictures;
        std::map<std::tuple<int, bool, int, int, int, int>, int> index;
        for (const Use& use : uses_) {
            // Crops are compared in quarter units, so that tiny differences do not make separate
            // pictures: 10.30 and 10.45 both round down to 41. The first crop seen for a key is
            // the one kept.
            auto round = [](float v) { return static_cast<int>(std::floor(v * 4)); };
            Rect c = use.crop.value_or(Rect{});
            // Whether there is a crop is part of the key, because an absent crop and an empty one
            // at the origin give the same four numbers.
            auto key =
                std::tuple{use.request, use.crop.has_value(), round(c.x), round(c.y), round(c.width), round(c.height)};
            auto [found, added] = index.emplace(key, static_cast<int>(pictures.size()));
            if (added) {
                pictures.push_back(result_.requests[static_cast<std::size_t>(use.request)]);
                pictures.back().crop = use.crop;
            }
            PictureRequest& picture = pictures[static_cast<std::size_t>(found->second)];
            picture.pixelsPerUnit = std::max(picture.pixelsPerUnit, use.pixelsPerUnit);
            node(use.node).picture = found->second;
        }
        // Replaced only after the loop, which still copies from the old list. A drawing that no
        // walked node uses drops out here.
        result_.requests = std::move(pictures);
    }

    // One appearance of a picture as walk met it: the node to update, the request it came from,
    // the part that shows and the resolution needed there.
    struct Use {
        int node;
        int request;
        std::optional<Rect> crop;
        double pixelsPerUnit;
    };
    std::vector<Use> uses_;

    const Drawings& drawings_;
    Diagnostics& diagnostics_;
    ClipsResult result_;
    std::vector<NodeExtra> extras_;
    // Runs parallel to the requests until finish replaces them, so it must not be read with a
    // final picture index.
    std::vector<Rect> requestBounds_;
    std::map<std::pair<std::string, std::vector<std::string>>, int> requestIndex_;
    std::map<std::string, std::string> classLines_;
    // Points into the statements given to build, which must stay in place until the class names
    // have been checked.
    std::vector<std::pair<int, const Statement*>> instances_;
};

}  // namespace

// Reads a number, a label or `end`, with an optional offset. With a label open on frame 11, open+3
// is 14, and end-1 is the last frame but one. Only labels already in the timeline are found.
int parseFrame(const std::string& frame, const Timeline& timeline) {
    static const std::regex pattern(R"(([A-Za-z_][A-Za-z0-9_]*|[0-9]+)([+-][0-9]+)?)");
    std::smatch match;
    if (!std::regex_match(frame, match, pattern)) fail("bad frame '" + frame + "'");
    std::string base = match[1];
    long long value;
    if (std::isdigit(static_cast<unsigned char>(base[0]))) {
        // The length is limited before conversion, so stoll cannot overflow; the offset below gets
        // the same limit plus its sign.
        if (base.size() > 7) fail("frame '" + frame + "' is outside 1.." + std::to_string(timeline.frames));
        value = std::stoll(base);
    } else if (base == "end") {
        value = timeline.frames;
    } else {
        auto label =
            std::find_if(timeline.labels.begin(), timeline.labels.end(), [&](const auto& l) { return l.name == base; });
        if (label == timeline.labels.end()) fail("unknown label '" + base + "'");
        value = label->frame;
    }
    if (match[2].matched) {
        std::string offset = match[2];
        if (offset.size() > 8) fail("frame '" + frame + "' is outside 1.." + std::to_string(timeline.frames));
        value += std::stoll(offset);
    }
    // Checked after the offset is applied, so only the final frame has to lie within the timeline.
    if (value < 1 || value > timeline.frames)
        fail("frame '" + frame + "' is outside 1.." + std::to_string(timeline.frames));
    return static_cast<int>(value);
}

// Both ends are included, and an open end reaches the edge of the timeline. On 20 frames, 5 gives
// 5 to 5, ..8 gives 1 to 8 and 12.. gives 12 to 20.
std::pair<int, int> parseSpan(const std::string& span, const Timeline& timeline) {
    std::size_t dots = span.find("..");
    if (dots == std::string::npos) {
        int frame = parseFrame(span, timeline);
        return {frame, frame};
    }
    std::string from = span.substr(0, dots);
    std::string to = span.substr(dots + 2);
    if (from.empty() && to.empty()) fail("bad span '..': give at least one end");
    int first = from.empty() ? 1 : parseFrame(from, timeline);
    int last = to.empty() ? timeline.frames : parseFrame(to, timeline);
    if (last < first) fail("span '" + span + "' ends before it starts");
    return {first, last};
}

// Uses a fresh Builder for each call, so nothing carries over between calls. A result comes back
// even when statements failed, so look at the diagnostics before using it.
ClipsResult buildClips(const std::vector<Statement>& statements, const Drawings& drawings, Diagnostics& diagnostics) {
    return Builder(drawings, diagnostics).build(statements);
}

}  // namespace tamboril::artc
