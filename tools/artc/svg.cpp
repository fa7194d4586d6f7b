/*
 * Turns elements of SVG files into trimmed WebP pictures with a hit mask, and keeps the results on
 * disk. SvgLibrary parses the drawings once and gives elements names of the form stem#id, which
 * resolve and sibling return and prepare and bounds take. prepare cuts a self-contained copy of
 * one document and also builds an identity text from what can affect the element's look. bounds
 * measures such a copy on a coarse rendering, and bakePicture renders it at full size, starting
 * from the painted rectangle it carries. BakeCache hashes the identity with the scale and crop, so
 * an edit elsewhere in a file does not force a new bake.
 */
#include "tools/artc/svg.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>
#include <sodium.h>
#include <unistd.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/artc/expression.h"

namespace tamboril::artc {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read '" + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Walks depth first in document order, and emplace leaves an existing entry alone, so the first
// element with an id keeps it. That also allows a second call on a filled map, as prepare makes
// after copying elements in: new ids are added and the known ones stay as they were.
void indexIds(pugi::xml_node node, std::map<std::string, pugi::xml_node, std::less<>>& ids) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (auto id = child.attribute("id")) ids.emplace(id.value(), child);
        indexIds(child, ids);
    }
}

// The ids that an element's attributes refer to: href="#id" and url(#id).
void referencesOf(pugi::xml_node node, std::set<std::string>& out) {
    // Accepts the id bare or quoted: url(#a), url('#a') and url( "#a" ) all give a. It is static
    // so that the pattern is compiled once and not for each element visited.
    static const std::regex url(R"(url\(\s*['"]?#([^)'"\s]+))");
    for (pugi::xml_attribute attribute : node.attributes()) {
        std::string name = attribute.name();
        std::string value = attribute.value();
        // A lone "#" names nothing and is passed over; "#a" gives a.
        if ((name == "href" || name == "xlink:href") && value.size() > 1 && value[0] == '#')
            out.insert(value.substr(1));
        // One attribute can hold several references: style="fill:url(#a);filter:url(#b)" gives
        // both a and b.
        for (std::sregex_iterator i(value.begin(), value.end(), url), end; i != end; ++i) out.insert((*i)[1]);
    }
    // Style rules can point at gradients, filters or masks too, and their references stand in the
    // element's text, not in its attributes.
    if (std::string(node.name()) == "style") {
        std::string text = node.child_value();
        for (std::sregex_iterator i(text.begin(), text.end(), url), end; i != end; ++i) out.insert((*i)[1]);
    }
}

void referencesBelow(pugi::xml_node node, std::set<std::string>& out) {
    referencesOf(node, out);
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) referencesBelow(child, out);
    }
}

std::string serialize(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// The page in user units. A usable viewBox wins, with commas allowed, so "0,0,100,50" reads as 0 0
// 100 50. One that is incomplete or has no area falls through to width and height, and the page
// then starts at 0,0.
Rect viewportOf(pugi::xml_node root) {
    std::string viewBox = root.attribute("viewBox").value();
    std::replace(viewBox.begin(), viewBox.end(), ',', ' ');
    std::istringstream in(viewBox);
    double x, y, w, h;
    if (in >> x >> y >> w >> h && w > 0 && h > 0) {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    }
    auto length = [&](const char* name) {
        std::string text = root.attribute(name).value();
        // "120px" becomes "120". Text that parseNumber does not take counts as 0, which ends in
        // the failure below.
        if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.resize(text.size() - 2);
        return parseNumber(text).value_or(0);
    };
    double width = length("width"), height = length("height");
    if (width <= 0 || height <= 0) fail("give the drawing a viewBox, or a width and height in pixels");
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

// Starts at the parent, so a <defs> element does not count as lying inside itself.
bool insideDefs(pugi::xml_node node) {
    for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
        if (std::string(up.name()) == "defs") return true;
    }
    return false;
}

// A handle from librsvg is a GObject with a reference that must be given back by g_object_unref,
// not by delete.
struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// The memory stream reads the bytes of drawing.document in place and does not own them. The
// synchronous call has finished reading before it returns, so the string need not outlive this
// function. The base file is there so that relative references in the SVG are resolved from where
// the drawing lies.
Handle load(const PreparedDrawing& drawing) {
    GInputStream* stream = g_memory_input_stream_new_from_data(drawing.document.data(),
                                                               static_cast<gssize>(drawing.document.size()), nullptr);
    GFile* base = g_file_new_for_path(drawing.path.c_str());
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    g_object_unref(base);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        fail("cannot read SVG '" + drawing.path + "': " + message);
    }
    return Handle(handle);
}

RsvgRectangle rsvgRect(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

struct Geometry {
    Rect ink;      // what it paints, strokes and filters included
    Rect logical;  // its shapes' outlines, painted or not
};

Geometry geometryOf(RsvgHandle* handle, const PreparedDrawing& drawing) {
    RsvgRectangle viewport = rsvgRect(drawing.viewport);
    RsvgRectangle ink, logical;
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, drawing.renderId.c_str(), &viewport, &ink, &logical, &error)) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        fail("cannot measure '" + drawing.renderId + "': " + message);
    }
    auto rect = [](const RsvgRectangle& r) {
        return Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                    static_cast<float>(r.height)};
    };
    return {rect(ink), rect(logical)};
}

}  // namespace

// The nodes in ids are handles into document, not copies, so they hold just as long as the
// document lives and those nodes stay in it. Work that alters a drawing is done on a copy, as in
// prepare.
struct SvgLibrary::File {
    std::string path;
    std::string stem;
    pugi::xml_document document;
    std::map<std::string, pugi::xml_node, std::less<>> ids;
};

// A file that cannot be used is reported and skipped, and the rest are still taken, so one run
// shows the errors of all the files. Since a drawing is known by its stem, two paths such as
// a/hen.svg and b/hen.svg collide, and the first one stays.
SvgLibrary::SvgLibrary(const std::vector<std::string>& paths, Diagnostics& diagnostics) {
    for (const std::string& path : paths) {
        auto file = std::make_unique<File>();
        file->path = path;
        file->stem = fs::path(path).stem().string();
        if (files_.count(file->stem)) {
            diagnostics.error(path, 1, "another drawing is also called '" + file->stem + "'");
            continue;
        }
        std::string text;
        try {
            text = readFile(path);
        } catch (const std::runtime_error& e) {
            diagnostics.error(path, 1, e.what());
            continue;
        }
        pugi::xml_parse_result parsed = file->document.load_buffer(text.data(), text.size());
        if (!parsed) {
            int line = 1 + static_cast<int>(std::count(
                               text.begin(),
                               text.begin() + std::clamp<std::ptrdiff_t>(parsed.offset, 0,
                                                                         static_cast<std::ptrdiff_t>(text.size())),
                               '\n'));
            diagnostics.error(path, line, std::string("unreadable SVG: ") + parsed.description());
            continue;
        }
        if (std::string(file->document.document_element().name()) != "svg") {
            diagnostics.error(path, 1, "unreadable SVG: the root element is not <svg>");
            continue;
        }
        indexIds(file->document, file->ids);
        // An id stands once in its file, or `draw` could not say which element it means.
        std::set<std::string> seen;
        // A separate walk, because indexIds passes over repeated ids in silence. A repeat is
        // reported, but the file is still added, with the first element holding the id.
        std::function<void(pugi::xml_node)> check = [&](pugi::xml_node node) {
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                if (auto id = child.attribute("id"); id && !seen.insert(id.value()).second) {
                    auto offset =
                        std::clamp<std::ptrdiff_t>(child.offset_debug(), 0, static_cast<std::ptrdiff_t>(text.size()));
                    diagnostics.error(path, 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n')),
                                      "the id '" + std::string(id.value()) + "' is already used in this file");
                }
                check(child);
            }
        };
        check(file->document);
        // ids holds each name once, so a stem enters an owner list once per id. More than one
        // entry therefore means several drawings, which resolve and prepare rely on, and the list
        // follows the order of the paths.
        for (const auto& [id, node] : file->ids) owners_[id].push_back(file->stem);
        files_.emplace(file->stem, std::move(file));
    }
}

// Defined here and not in the header because destroying the files needs the complete type File.
SvgLibrary::~SvgLibrary() = default;

// Gives the full name stem#id and throws if there is no single answer. With a file part, folder
// and extension are dropped: "art/hen.svg#wing" and "hen#wing" both become "hen#wing". Without
// one, the drawing that shares the clips file's stem is tried first, then the whole package.
std::string SvgLibrary::resolve(const std::string& clipsFile, const std::string& id) const {
    if (std::size_t hash = id.find('#'); hash != std::string::npos) {
        std::string stem = fs::path(id.substr(0, hash)).stem().string();
        std::string name = id.substr(hash + 1);
        auto file = files_.find(stem);
        if (file == files_.end()) fail("no drawing '" + stem + ".svg' in this package");
        if (!file->second->ids.count(name)) fail("unknown id '" + name + "' in " + stem + ".svg");
        return stem + "#" + name;
    }
    std::string own = fs::path(clipsFile).stem().string();
    // This comes before the check for several owners, so an id found in the clips file's own
    // drawing needs no file part even if other drawings use it as well.
    if (auto file = files_.find(own); file != files_.end() && file->second->ids.count(id)) return own + "#" + id;
    auto owners = owners_.find(id);
    if (owners == owners_.end()) fail("unknown id '" + id + "'");
    if (owners->second.size() > 1) {
        std::string list;
        for (const auto& stem : owners->second) list += (list.empty() ? "" : ", ") + stem + ".svg";
        fail("id '" + id + "' is in several drawings (" + list + "): write FILE#" + id);
    }
    return owners->second.front() + "#" + id;
}

// Looks an id up in the same file as a drawing already resolved. The part of id before '#' is
// ignored: with the drawing "hen#body", both "leg" and "fox#leg" become "hen#leg". The stem must
// be a known one, as in names that resolve returns.
std::string SvgLibrary::sibling(const std::string& drawing, const std::string& id) const {
    std::string stem = drawing.substr(0, drawing.find('#'));
    std::string name = id.substr(id.find('#') == std::string::npos ? 0 : id.find('#') + 1);
    if (!files_.at(stem)->ids.count(name)) fail("unknown id '" + name + "' in " + stem + ".svg");
    return stem + "#" + name;
}

// Expects a resolved name; the ids in without are looked up in that same file, whatever stands
// before their '#'. The steps depend on their order: leave elements out, index again, record the
// identity, gather references, and last add the <use> that places an element from <defs>.
PreparedDrawing SvgLibrary::prepare(const std::string& drawing, const std::vector<std::string>& without) const {
    std::string stem = drawing.substr(0, drawing.find('#'));
    std::string id = drawing.substr(drawing.find('#') + 1);
    const File& file = *files_.at(stem);

    pugi::xml_document copy;
    // A deep copy, since the library's document is shared by all calls and the node handles in
    // File::ids point into it.
    copy.reset(file.document);
    std::map<std::string, pugi::xml_node, std::less<>> ids;
    indexIds(copy, ids);
    pugi::xml_node root = copy.document_element();
    pugi::xml_node element = ids.at(id);

    // What is left out goes from the copy altogether, so that a change to it changes nothing here.
    for (const std::string& key : without) {
        pugi::xml_node gone = ids.at(key.substr(key.find('#') + 1));
        if (gone == element) fail("'" + id + "' leaves out all of itself");
        // Removing an ancestor would take the element with it and leave its handle pointing at
        // nothing, so this is refused before anything is removed.
        for (pugi::xml_node up = element.parent(); up; up = up.parent()) {
            if (up == gone) {
                std::string message = "'" + id;
                message += "' lies inside '";
                message += key;
                fail(message + "', which it leaves out");
            }
        }
        gone.parent().remove_child(gone);
    }
    // The old map still has handles to the removed elements and to what lay inside them, so it has
    // to be built anew before references are looked up in it.
    ids.clear();
    indexIds(copy, ids);

    PreparedDrawing out;
    out.path = file.path;
    out.viewport = viewportOf(root);
    std::ostringstream identity;
    identity << "viewport " << out.viewport.x << ' ' << out.viewport.y << ' ' << out.viewport.width << ' '
             << out.viewport.height << '\n';
    // The ancestors' tags count because transforms, opacity and inherited style reach the element
    // through them. Their other children are not recorded, so changing a sibling that nothing here
    // refers to leaves the identity as it was.
    for (pugi::xml_node up = element.parent(); up && up.type() == pugi::node_element; up = up.parent()) {
        identity << '<' << up.name();
        for (auto attribute : up.attributes()) identity << ' ' << attribute.name() << "=\"" << attribute.value() << '"';
        identity << ">\n";
    }
    // A style rule anywhere in the file may match the element, so every <style> goes into the
    // identity whole. local-name() finds them with or without a namespace prefix.
    for (auto style : copy.select_nodes("//*[local-name()='style']")) identity << serialize(style.node()) << '\n';
    identity << serialize(element) << '\n';

    // What the element refers to, here or elsewhere in the package; what lies elsewhere is copied in.
    std::set<std::string> wanted;
    referencesBelow(element, wanted);
    // A mask, filter or clip path set on an enclosing group affects the element too, so references
    // on the ancestors' own attributes are followed as well.
    for (pugi::xml_node up = element.parent(); up && up.type() == pugi::node_element; up = up.parent())
        referencesOf(up, wanted);
    for (auto style : copy.select_nodes("//*[local-name()='style']")) referencesOf(style.node(), wanted);
    std::set<std::string> done;
    pugi::xml_node imported;
    // Follows references until none are new, such as a fill to a gradient and that gradient's href
    // to another one. done ends the loop when elements refer to each other in a circle. The set
    // hands names out in sorted order, so the same source gives the same identity text.
    while (!wanted.empty()) {
        std::string name = *wanted.begin();
        wanted.erase(wanted.begin());
        if (!done.insert(name).second) continue;
        pugi::xml_node target;
        // The drawing's own element comes first; another file is consulted just for names missing
        // here, and there the name must have a single owner.
        if (auto here = ids.find(name); here != ids.end()) {
            target = here->second;
        } else if (auto owners = owners_.find(name); owners != owners_.end()) {
            if (owners->second.size() > 1) {
                std::string message = "'#" + name;
                message += "', used by '";
                message += id;
                fail(message + "', is in several drawings");
            }
            // Made at the first import and then shared by the later ones. Inside <defs> the copies
            // can be referred to but are not painted by themselves.
            if (!imported) imported = root.prepend_child("defs");
            target = imported.append_copy(files_.at(owners->second.front())->ids.at(name));
            // Makes the copy and the ids inside it findable, so later references to them use this
            // copy and do not import it again. Names already in the map keep their element.
            indexIds(target.parent(), ids);
        } else {
            continue;  // librsvg leaves out what refers to nothing
        }
        identity << "#" << name << ' ' << serialize(target) << '\n';
        referencesBelow(target, wanted);
    }

    // librsvg does not paint the content of <defs> where it stands. A <use> under the root shows
    // the element without the transforms of its former ancestors, and its renderId is then that of
    // the <use>. ownCoordinates tells the later steps not to cut it to the page.
    if (insideDefs(element)) {
        // An element in <defs> shows at its own coordinates.
        pugi::xml_node use = root.append_child("use");
        use.append_attribute("id") = "artc-placed";
        use.append_attribute("href") = ("#" + id).c_str();
        out.renderId = "#artc-placed";
        out.ownCoordinates = true;
        identity << "rendered on a page of its own\n";
    } else {
        out.renderId = "#" + id;
    }
    // The whole copied document is written, not just the element, so that the style rules,
    // ancestors and referenced elements are there when librsvg renders the id.
    std::ostringstream text;
    copy.save(text, "", pugi::format_raw);
    out.document = text.str();
    out.identity = identity.str();
    return out;
}

namespace {

// The drawing with its document's page narrowed to a rectangle, one to one, so that librsvg works on
// nothing beyond it. librsvg cuts what it paints through a layer (opacity, a filter, a mask) to the page,
// so a prop, which may lie on any side of its origin, is rendered on a page of its own.
PreparedDrawing narrowedTo(const PreparedDrawing& drawing, const Rect& c) {
    pugi::xml_document document;
    document.load_buffer(drawing.document.data(), drawing.document.size());
    pugi::xml_node root = document.document_element();
    // With width and height gone the viewBox alone describes the page. The viewport set below has
    // the same size, so one unit stays one unit; a leftover width would bring in a scale of its
    // own.
    root.remove_attribute("width");
    root.remove_attribute("height");
    std::string box =
        formatNumber(c.x) + " " + formatNumber(c.y) + " " + formatNumber(c.width) + " " + formatNumber(c.height);
    if (!root.attribute("viewBox")) root.append_attribute("viewBox");
    root.attribute("viewBox").set_value(box.c_str());
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    PreparedDrawing narrowed = drawing;
    narrowed.document = text.str();
    narrowed.viewport = c;
    return narrowed;
}

// Where a drawing may paint: librsvg's measure, which can leave out the blur of a filter, with room for
// that, and cut to the document's page unless it is a prop at its own coordinates.
Rect paintableRegion(const Rect& ink, const PreparedDrawing& drawing) {
    // An ink box of 100 x 40 gets a margin of 8 + 15 = 23 on each side, so the region is 146 x 86.
    float margin = 8 + 0.15f * std::max(ink.width, ink.height);
    Rect region{ink.x - margin, ink.y - margin, ink.width + 2 * margin, ink.height + 2 * margin};
    if (!drawing.ownCoordinates) {
        const Rect& v = drawing.viewport;
        float l = std::max(region.x, v.x), t = std::max(region.y, v.y);
        // A region wholly off the page comes out with zero width or height and not a negative one,
        // and callers then test it with empty().
        region = {l, t, std::max(0.f, std::min(region.right(), v.right()) - l),
                  std::max(0.f, std::min(region.bottom(), v.bottom()) - t)};
    }
    return region;
}

}  // namespace

// librsvg's measure of a group takes in the origin when the group holds a straight line, so the bounds
// are measured on a coarse rendering instead, to about a unit. A drawing that paints nothing (an unfilled
// shape marking where a finger may land) is measured by its outline.
Rect SvgLibrary::bounds(const std::string& drawing, const std::vector<std::string>& without) const {
    // Held for the whole measurement, not just the lookups, so that two threads asking for the
    // same drawing do not both render it. A failure throws before anything is cached, so the next
    // call tries again.
    std::lock_guard lock(boundsMutex_);
    auto key = std::pair{drawing, without};
    if (auto found = boundsCache_.find(key); found != boundsCache_.end()) return found->second;
    PreparedDrawing prepared = prepare(drawing, without);
    Handle handle = load(prepared);
    Geometry geometry = geometryOf(handle.get(), prepared);
    Rect region = paintableRegion(geometry.ink, prepared);
    if (prepared.ownCoordinates && !region.empty()) {
        // The handle belongs to the document it was read from, so narrowing the page has no effect
        // until the new document is loaded.
        prepared = narrowedTo(prepared, region);
        handle = load(prepared);
    }
    Rect painted{region.x, region.y, 0, 0};
    if (!region.empty()) {
        // Aims at 512 pixels on the longer side but stays between half a pixel and two pixels per
        // unit. A side of 100 gets scale 2 and 200 pixels; a side of 2000 would get 0.256 and is
        // held at 0.5, giving 1000.
        double scale = std::clamp(512.0 / std::max(region.width, region.height), 0.5, 2.0);
        int width = std::max(1, static_cast<int>(std::ceil(region.width * scale)));
        int height = std::max(1, static_cast<int>(std::ceil(region.height * scale)));
        // Coverage is all that is measured here, so a surface with alpha alone, one byte per
        // pixel, will do.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -region.x, -region.y);
        RsvgRectangle viewport = rsvgRect(prepared.viewport);
        bool rendered = rsvg_handle_render_layer(handle.get(), cr, prepared.renderId.c_str(), &viewport, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Starts as an inverted box: the first painted pixel sets all four edges, and x1 still at
        // -1 afterwards means that nothing was painted.
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; rendered && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[static_cast<std::ptrdiff_t>(y) * stride + x]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        cairo_surface_destroy(surface);
        // Checked after the surface is released, since fail throws and the surface has no owner to
        // free it.
        if (!rendered) fail("cannot render '" + drawing + "'");
        if (x1 >= 0) {
            auto unit = static_cast<float>(1 / scale);
            // The edges are inclusive, hence the + 1. At scale 2 with region.x = 10, painted
            // columns 4 to 23 give x = 12 and a width of 10.
            painted = {region.x + x0 * unit, region.y + y0 * unit, (x1 - x0 + 1) * unit, (y1 - y0 + 1) * unit};
        }
    }
    if (painted.empty() && !geometry.logical.empty()) painted = geometry.logical;
    boundsCache_.emplace(key, painted);
    return painted;
}

namespace {

// The hit mask's cells are this many stage units square.
constexpr float maskCell = 4;
// A pixel this opaque or more takes presses.
constexpr int pressAlpha = 32;
// The most pixels bakePicture allows along either side of a picture.
constexpr int maxSide = 8192;

// Likeness in decibels, higher being closer; b must be at least as long as a. If every weighted
// value is off by 2, the mean square is 4 and the result about 42.1, just over the 42 that
// encodeWebp asks for. Weighting by alpha keeps colour hidden under clear pixels from counting.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Over colour as it will be seen (weighted by alpha) and over alpha.
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        double alphaA = a[i + 3] / 255.0, alphaB = b[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) {
            double d = a[i + c] * alphaA - b[i + c] * alphaB;
            sum += d * d;
        }
        double d = a[i + 3] - b[i + 3];
        sum += d * d;
        count += 4;
    }
    // Without this, identical pictures would lead to a division by zero in the ratio; 1000 stands
    // above any threshold used here.
    if (sum == 0) return 1000;
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(count)));
}

std::string encodeWith(const std::vector<std::uint8_t>& rgba, int width, int height, bool lossless, int method) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) fail("the WebP encoder failed");
    config.lossless = lossless;
    // For lossless output WebP reads quality as effort, not as loss: 0 with method 0 is the quick
    // try, 75 the thorough one. For lossy output, 92 is the quality of the colours, while
    // alpha_quality 100 keeps alpha exact.
    config.quality = lossless ? (method == 0 ? 0 : 75) : 92;
    config.method = method;
    config.alpha_quality = 100;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) fail("the WebP encoder failed");
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    bool ok = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) && WebPEncode(&config, &picture);
    // The picture and the writer are released before the result is judged, so the failure below
    // leaves no memory behind.
    WebPPictureFree(&picture);
    std::string out(reinterpret_cast<char*>(writer.mem), writer.size);
    WebPMemoryWriterClear(&writer);
    if (!ok || out.empty()) fail("the WebP encoder failed");
    return out;
}

// Lossy where nobody could tell and it is smaller, lossless otherwise. A quick lossless try tells whether
// the slow, thorough one could win, which for painted light and texture it seldom does.
std::string encodeWebp(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Say the lossy file passes and has 10000 bytes. A quick lossless one of 9000 is returned at
    // once; one of 16000 is over one and a half times as large, so lossy is returned; at 12000 the
    // thorough try runs and the smaller file wins, lossless on a tie. If lossy does not pass, the
    // thorough lossless file is returned whatever its size.
    std::string lossy = encodeWith(rgba, width, height, false, 4);
    int w = 0, h = 0;
    std::uint8_t* decoded = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(lossy.data()), lossy.size(), &w, &h);
    bool invisible = false;
    // A result that cannot be decoded, or has another size, counts as visibly different, and that
    // leads to lossless.
    if (decoded && w == width && h == height) {
        invisible = psnr(rgba, std::vector<std::uint8_t>(decoded, decoded + rgba.size())) >= 42;
    }
    WebPFree(decoded);
    if (invisible) {
        std::string quick = encodeWith(rgba, width, height, true, 0);
        if (quick.size() < lossy.size()) return quick;
        if (quick.size() > lossy.size() * 3 / 2) return lossy;
    }
    std::string lossless = encodeWith(rgba, width, height, true, 4);
    return invisible && lossy.size() < lossless.size() ? lossy : lossless;
}

}  // namespace

BakedPicture bakePicture(const PreparedDrawing& drawing, double pixelsPerUnit, std::optional<Rect> crop) {
    // What the coarse measure found, with room for its coarseness, cut to the page and to the crop.
    Rect ink{drawing.painted.x - 4, drawing.painted.y - 4, drawing.painted.width + 8, drawing.painted.height + 8};
    if (drawing.painted.empty()) ink = {};
    auto cut = [&](const Rect& c) {
        float left = std::max(ink.x, c.x), top = std::max(ink.y, c.y);
        ink = {left, top, std::max(0.f, std::min(ink.right(), c.right()) - left),
               std::max(0.f, std::min(ink.bottom(), c.bottom()) - top)};
    };
    if (!drawing.ownCoordinates) cut(drawing.viewport);
    // A little beyond the crop, so that smoothing at its edge has what lies next to it.
    if (crop) cut({crop->x - 2, crop->y - 2, crop->width + 4, crop->height + 4});
    PreparedDrawing narrowed;
    if (crop) {
        // A crop narrows the page for any drawing, with the same two units of room as the cut
        // above. Without a crop, just a drawing at its own coordinates needs a new page, as others
        // are already held to theirs.
        narrowed = narrowedTo(drawing, {crop->x - 2, crop->y - 2, crop->width + 4, crop->height + 4});
    } else if (drawing.ownCoordinates && !ink.empty()) {
        narrowed = narrowedTo(drawing, {ink.x - 2, ink.y - 2, ink.width + 4, ink.height + 4});
    }
    // An empty document means that neither case above applied and the drawing is rendered as it
    // came.
    const PreparedDrawing& target = narrowed.document.empty() ? drawing : narrowed;
    Handle handle = load(target);
    BakedPicture out;
    if (ink.empty()) {
        // Nothing is painted: a single clear pixel, which takes no presses.
        out.data.area = {ink.x, ink.y, 0, 0};
        out.data.pixelWidth = out.data.pixelHeight = 1;
        std::vector<std::uint8_t> clear(4, 0);
        out.webp = encodeWebp(clear, 1, 1);
        return out;
    }
    const Rect& region = ink;
    // The edges move outwards to whole pixels counted from the drawing's origin, so no partly
    // covered pixel is lost. At 2 pixels per unit, 10.3 to 20.2 becomes pixels 20 to 41, a width
    // of 21. A sliver still gets one pixel.
    double left = std::floor(region.x * pixelsPerUnit);
    double top = std::floor(region.y * pixelsPerUnit);
    double right = std::max(left + 1, std::ceil(region.right() * pixelsPerUnit));
    double bottom = std::max(top + 1, std::ceil(region.bottom() * pixelsPerUnit));
    // Tested while the sizes are still doubles, before the conversion to int and before any
    // surface is allocated.
    if (right - left > maxSide || bottom - top > maxSide) {
        fail("'" + drawing.renderId + "' would be " + formatNumber(right - left) + " x " + formatNumber(bottom - top) +
             " pixels: draw it smaller or lower detail=");
    }
    int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies the later call to a point first, so unit u lands on u * pixelsPerUnit - left.
    // The offset is in pixels and must therefore come before the scale: in the example above, 10.3
    // lands on 20.6 - 20 = 0.6.
    cairo_translate(cr, -left, -top);
    cairo_scale(cr, pixelsPerUnit, pixelsPerUnit);
    RsvgRectangle viewport = rsvgRect(target.viewport);
    GError* error = nullptr;
    bool rendered = rsvg_handle_render_layer(handle.get(), cr, drawing.renderId.c_str(), &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!rendered) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        fail("cannot render '" + drawing.renderId + "': " + message);
    }

    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Cairo stores an ARGB32 pixel as one 32-bit number in the machine's byte order. Reading it as
    // a number puts alpha in the top eight bits on any machine, where reading single bytes would
    // not.
    auto pixel = [&](int x, int y) {
        std::uint32_t value;
        std::memcpy(&value, pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return value;
    };
    // Trims to the pixels that have any alpha, since the region was widened around a coarse
    // measure.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixel(x, y) >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // Reached when the measure gave an area but no paint shows, as for an unfilled shape that
    // bounds measured by its outline. The surface must be released here too, before the early
    // return.
    if (x1 < 0) {
        cairo_surface_destroy(surface);
        out.data.area = {ink.x, ink.y, 0, 0};
        out.data.pixelWidth = out.data.pixelHeight = 1;
        out.webp = encodeWebp(std::vector<std::uint8_t>(4, 0), 1, 1);
        return out;
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    PictureData& data = out.data;
    data.pixelWidth = w;
    data.pixelHeight = h;
    auto ppu = static_cast<float>(pixelsPerUnit);
    // Worked out from the trimmed pixels, so that picture and area match exactly. With left = 20,
    // x0 = 3 and w = 15 at 2 pixels per unit, the area starts at 11.5 and is 7.5 wide.
    data.area = {static_cast<float>((left + x0) / pixelsPerUnit), static_cast<float>((top + y0) / pixelsPerUnit),
                 w / ppu, h / ppu};
    // Rounded up so that a part cell at the edge is covered: 7.5 units need two columns of 4. The
    // mask has one bit per cell, row after row, in whole bytes; 3 x 3 cells take 9 bits and so 2
    // bytes.
    data.maskColumns = std::max(1, static_cast<int>(std::ceil(data.area.width / maskCell)));
    data.maskRows = std::max(1, static_cast<int>(std::ceil(data.area.height / maskCell)));
    data.mask.assign((static_cast<std::size_t>(data.maskColumns) * data.maskRows + 7) / 8, 0);

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t value = pixel(x0 + x, y0 + y);
            std::uint32_t a = value >> 24;
            std::uint8_t* out4 = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Cairo keeps colour multiplied by alpha; WebP wants it plain.
            for (int c = 0; c < 3; ++c) {
                std::uint32_t premultiplied = (value >> (16 - 8 * c)) & 0xff;
                // Adding a / 2 rounds to the nearest value: a stored 64 at alpha 128 gives (16320
                // + 64) / 128 = 128. Clear pixels become 0, which also avoids dividing by zero.
                out4[c] =
                    a ? static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + a / 2) / a)) : 0;
            }
            out4[3] = static_cast<std::uint8_t>(a);
            if (a < 255) opaque = false;
            if (static_cast<int>(a) >= pressAlpha) {
                // At 2 pixels per unit, column 9 of the picture lies at 4.5 units and so in mask
                // column 1. One pixel that is opaque enough sets its whole cell. The min keeps
                // rounding at the far edge from reaching a column that does not exist.
                int column = std::min(data.maskColumns - 1, static_cast<int>(x / ppu / maskCell));
                int row = std::min(data.maskRows - 1, static_cast<int>(y / ppu / maskCell));
                std::size_t bit = static_cast<std::size_t>(row) * data.maskColumns + column;
                // Lowest bit first: cell 10 is bit 2 of byte 1. A reader of the mask has to count
                // in the same order.
                data.mask[bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8));
            }
        }
    }
    cairo_surface_destroy(surface);
    data.opaque = opaque;
    out.webp = encodeWebp(rgba, w, h);
    return out;
}

// The name under which a bake is stored: 32 hex digits from a 16-byte hash. The drawing's path and
// its painted rectangle are not part of the text, so whatever else comes to affect the pixels has
// to enter through identity, the scale, the crop or the number in the first line.
std::string BakeCache::key(const PreparedDrawing& drawing, double pixelsPerUnit, std::optional<Rect> crop) {
    // Raised whenever baking changes what it makes from the same source.
    std::string text = "bake 3\n" + formatNumber(pixelsPerUnit) + "\n";
    if (crop) {
        text += "crop " + formatNumber(crop->x) + " " + formatNumber(crop->y) + " " + formatNumber(crop->width) + " " +
                formatNumber(crop->height) + "\n";
    }
    text += drawing.identity;
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                       0);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

// Whatever is missing, cut short or inconsistent gives nullopt, as if the picture had not been
// stored. The fields are read in the order in which store writes them, so the two must change
// together.
std::optional<BakedPicture> BakeCache::load(const std::string& key) const {
    std::ifstream meta(fs::path(folder_) / (key + ".meta"), std::ios::binary);
    if (!meta) return std::nullopt;
    BakedPicture picture;
    PictureData& d = picture.data;
    std::string maskHex;
    if (!(meta >> d.area.x >> d.area.y >> d.area.width >> d.area.height >> d.pixelWidth >> d.pixelHeight >> d.opaque >>
          d.maskColumns >> d.maskRows >> maskHex) ||
        maskHex.size() % 2 || d.maskColumns < 0 || d.maskRows < 0 ||
        maskHex.size() / 2 != (static_cast<std::size_t>(d.maskColumns) * d.maskRows + 7) / 8 + 1)
        return std::nullopt;
    // The mask is written with one byte more, so that an empty one is still a word.
    for (std::size_t i = 2; i < maskHex.size(); i += 2) {
        d.mask.push_back(static_cast<std::uint8_t>(std::stoi(maskHex.substr(i, 2), nullptr, 16)));
    }
    try {
        picture.webp = readFile((fs::path(folder_) / (key + ".webp")).string());
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    // readFile returns an empty string for an empty file, and no picture encodes to nothing, so
    // this is treated as not stored.
    if (picture.webp.empty()) return std::nullopt;
    return picture;
}

void BakeCache::store(const std::string& key, const BakedPicture& picture) const {
    std::error_code error;
    fs::create_directories(folder_, error);
    const PictureData& d = picture.data;
    std::ostringstream meta;
    // Nine significant digits are enough for a float to be read back as exactly the same value.
    meta.precision(9);
    meta << d.area.x << ' ' << d.area.y << ' ' << d.area.width << ' ' << d.area.height << ' ' << d.pixelWidth << ' '
         << d.pixelHeight << ' ' << d.opaque << ' ' << d.maskColumns << ' ' << d.maskRows << " 00";
    static const char* hex = "0123456789abcdef";
    for (std::uint8_t byte : d.mask) meta << hex[byte >> 4] << hex[byte & 15];
    meta << '\n';
    // The picture first, then its description: a description is only there with its picture.
    for (const auto& [name, bytes] : {std::pair{key + ".webp", picture.webp}, std::pair{key + ".meta", meta.str()}}) {
        fs::path target = fs::path(folder_) / name;
        fs::path temporary = target;
        // The process and thread in the name keep builds that store the same key at once from
        // writing into each other's file. The temporary file lies in the same folder, so the
        // rename puts it in place in one step and a reader does not meet a half-written target.
        temporary += ".tmp" + std::to_string(getpid()) + "-" +
                     std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        {
            std::ofstream out(temporary, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) return;  // a cache that cannot be written only makes the next build slower
        }
        fs::rename(temporary, target, error);
    }
}

}  // namespace tamboril::artc
