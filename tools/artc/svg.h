#pragma once

// The package's drawings: SVG files read with pugixml for their ids, and rendered with librsvg.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clip_data.h"
#include "tools/artc/clips.h"

namespace tamboril::artc {

// One drawing made ready to render: its document with whatever it needs and nothing it leaves out.
struct PreparedDrawing {
    std::string document;         // SVG text
    std::string path;             // of the file it came from, for relative links
    std::string renderId;         // the element to render, as librsvg names it ("#id")
    Rect viewport;                // maps the document's user units one to one
    bool ownCoordinates = false;  // an element of <defs>, which may lie anywhere
    Rect painted;                 // SvgLibrary::bounds(), which bakePicture needs
    std::string identity;         // everything the picture depends on, for the cache of baked pictures
};

struct BakedPicture {
    PictureData data;  // all but the entry's name
    std::string webp;
};

class SvgLibrary : public Drawings {
public:
    // Reads the files; one that cannot be read is an error on the list, and its ids are unknown.
    SvgLibrary(const std::vector<std::string>& paths, Diagnostics& diagnostics);
    ~SvgLibrary() override;

    std::string resolve(const std::string& clipsFile, const std::string& id) const override;
    std::string sibling(const std::string& drawing, const std::string& id) const override;
    Rect bounds(const std::string& drawing, const std::vector<std::string>& without) const override;

    // Throws std::runtime_error.
    PreparedDrawing prepare(const std::string& drawing, const std::vector<std::string>& without) const;

private:
    struct File;
    std::map<std::string, std::unique_ptr<File>, std::less<>> files_;      // by stem
    std::map<std::string, std::vector<std::string>, std::less<>> owners_;  // id to the stems that have it
    mutable std::mutex boundsMutex_;
    mutable std::map<std::pair<std::string, std::vector<std::string>>, Rect> boundsCache_;
};

// Renders at `pixelsPerUnit`, trims to what is painted, measures the hit mask and encodes as WebP.
// Throws std::runtime_error.
BakedPicture bakePicture(const PreparedDrawing& drawing, double pixelsPerUnit, std::optional<Rect> crop = {});

// Baked pictures kept in a folder by what they were made from, so that a build bakes only what changed.
class BakeCache {
public:
    explicit BakeCache(std::string folder) : folder_(std::move(folder)) {}
    static std::string key(const PreparedDrawing& drawing, double pixelsPerUnit, std::optional<Rect> crop);
    std::optional<BakedPicture> load(const std::string& key) const;
    void store(const std::string& key, const BakedPicture& picture) const;

private:
    std::string folder_;
};

}  // namespace tamboril::artc
