/*
 * Gathers the sources under each folder, expands the clips into an artwork and a list of picture
 * requests, merges the catalogues by language, bakes the pictures on several threads and puts the
 * results together as named package entries. Faults found in the sources go to the diagnostics, so
 * that one run can report many of them. The run gives up at three points, before baking, after
 * baking and at the end, if an error is on the list by then. A request's index ties together its
 * prepared drawing, its cache key, its baked picture and its place in the artwork.
 */
#include "tools/artc/compiler.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/language.h"
#include "tools/artc/catalogue.h"
#include "tools/artc/clips.h"
#include "tools/artc/script.h"
#include "tools/artc/svg.h"

namespace tamboril::artc {

namespace fs = std::filesystem;

namespace {

// Sorted, because a directory is listed in no fixed order and the order of the files carries on
// into the order of the statements. A source folder without art/ or text/ gives an empty list, not
// an error.
std::vector<std::string> filesIn(const fs::path& folder, const std::string& extension) {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<PackageContents> compilePackage(const CompileOptions& options, Diagnostics& diagnostics,
                                              CompileStatistics* statistics) {
    PackageContents package;
    package.name = options.name;
    package.version = options.version;

    std::vector<std::string> svgs, clips, catalogues;
    for (const std::string& folder : options.folders) {
        if (!fs::is_directory(folder)) {
            diagnostics.error(folder, 0, "no such source folder");
            continue;
        }
        for (auto& file : filesIn(fs::path(folder) / "art", ".svg")) svgs.push_back(file);
        for (auto& file : filesIn(fs::path(folder) / "art", ".clips")) clips.push_back(file);
        for (auto& file : filesIn(fs::path(folder) / "text", ".po")) catalogues.push_back(file);
    }

    // Drawings and clips.
    SvgLibrary drawings(svgs, diagnostics);
    std::vector<ClipsFile> clipsFiles;
    for (const auto& path : clips) {
        auto content = readFile(path);
        if (!content) {
            diagnostics.error(path, 0, "cannot read the file");
            continue;
        }
        clipsFiles.push_back({path, *content});
    }
    std::vector<Statement> statements = expandPackage(clipsFiles, diagnostics);
    ClipsResult result = buildClips(statements, drawings, diagnostics);

    // Texts: one catalogue a language, merged over the folders.
    std::map<std::string, Catalogue> languages;
    // The first catalogue read for each language; warnings about texts the language lacks are
    // placed there.
    std::map<std::string, std::string> firstFile;
    for (const auto& path : catalogues) {
        std::string id = fs::path(path).stem().string();
        if (!languageIndex(id)) {
            std::string list;
            for (const auto& language : tamboril::languages)
                list += (list.empty() ? "" : ", ") + std::string(language.id);
            std::string message = "'" + id;
            message += "' is not a language; a catalogue is named by one of: ";
            message += list;
            diagnostics.error(path, 1, message);
            continue;
        }
        auto content = readFile(path);
        if (!content) {
            diagnostics.error(path, 0, "cannot read the file");
            continue;
        }
        firstFile.emplace(id, path);
        for (auto& [key, text] : parseCatalogue(path, *content, diagnostics)) {
            // A key may stand once in a language, over all folders: the first text stays and the
            // second is an error.
            if (!languages[id].emplace(key, text).second) {
                std::string message = "'" + key;
                message += "' is also in another ";
                message += id;
                diagnostics.error(path, 1, message + " catalogue");
            }
        }
    }
    if (auto english = languages.find("english"); english != languages.end()) {
        for (const auto& [id, texts] : languages) {
            for (const auto& [key, text] : english->second) {
                // English is the measure. A key that another language lacks is only a warning, so
                // the package is still made.
                if (!texts.count(key)) diagnostics.warning(firstFile[id], 1, "no text for '" + key + "'");
            }
        }
    }
    for (const auto& [id, texts] : languages) package.entries["text/" + id] = encodeCatalogue(texts);

    // Pictures: the same drawing at the same scale is baked once, and found in the cache if it was baked before.
    std::vector<PreparedDrawing> prepared(result.requests.size());
    std::vector<std::string> keys(result.requests.size());
    std::vector<std::optional<BakedPicture>> baked(result.requests.size());
    std::optional<BakeCache> cache;
    if (!options.cacheFolder.empty()) cache.emplace(options.cacheFolder);
    std::vector<std::size_t> toBake;
    for (std::size_t i = 0; i < result.requests.size(); ++i) {
        const PictureRequest& request = result.requests[i];
        try {
            prepared[i] = drawings.prepare(request.drawing, request.without);
            // Filled in before the key is made, since the key and the baking both take the whole
            // prepared drawing.
            prepared[i].painted = drawings.bounds(request.drawing, request.without);
        } catch (const std::runtime_error& e) {
            diagnostics.error(request.file, request.line, e.what());
            continue;
        }
        keys[i] = BakeCache::key(prepared[i], request.pixelsPerUnit, request.crop);
        if (cache) baked[i] = cache->load(keys[i]);
        if (!baked[i]) toBake.push_back(i);
    }
    // A request that failed above has no picture and is not on the list to bake, so going on would
    // read an empty slot below.
    if (diagnostics.failed()) return std::nullopt;

    std::vector<std::string> bakeErrors(result.requests.size());
    std::atomic<std::size_t> next = 0;
    // Each thread draws the next position until the list is used up. With three pictures and two
    // threads the counter ends at 5: three draws that give work, and one past the end for each
    // thread.
    auto worker = [&] {
        for (std::size_t k; (k = next++) < toBake.size();) {
            std::size_t i = toBake[k];
            try {
                baked[i] = bakePicture(prepared[i], result.requests[i].pixelsPerUnit, result.requests[i].crop);
                if (cache) cache->store(keys[i], *baked[i]);
            } catch (const std::exception& e) {
                // An exception that left a thread would end the program. The text waits in the
                // request's slot, as the diagnostics have no lock, and is reported after the join
                // in the order of the requests.
                bakeErrors[i] = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when it cannot tell, hence the least of 1.
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than pictures: 8 jobs for 3 pictures give 3, and an empty list gives 1.
    jobs = std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(1, toBake.size())));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too.
    for (int i = 1; i < jobs; ++i) threads.emplace_back(worker);
    worker();
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < result.requests.size(); ++i) {
        if (!bakeErrors[i].empty()) diagnostics.error(result.requests[i].file, result.requests[i].line, bakeErrors[i]);
    }
    if (diagnostics.failed()) return std::nullopt;

    // Added in the order of the requests, so picture i of the artwork is request i and lies in
    // pictures/i.webp.
    for (std::size_t i = 0; i < result.requests.size(); ++i) {
        PictureData data = baked[i]->data;
        data.entry = "pictures/" + std::to_string(i) + ".webp";
        package.entries[data.entry] = std::move(baked[i]->webp);
        result.artwork.pictures.push_back(std::move(data));
    }
    package.entries["artwork"] = encodeArtwork(result.artwork);
    if (statistics) {
        statistics->pictures = static_cast<int>(result.requests.size());
        statistics->baked = static_cast<int>(toBake.size());
    }

    for (const auto& path : options.sounds) {
        auto content = readFile(path);
        if (!content) {
            diagnostics.error(path, 0, "cannot read the sound");
            continue;
        }
        std::string entry = "sound/" + fs::path(path).stem().string() + ".ogg";
        // Only the stem counts: a/drum.ogg and b/drum.ogg would both be sound/drum.ogg. The entry
        // is overwritten below, but the error keeps the package from being returned.
        if (package.entries.count(entry)) diagnostics.error(path, 0, "another sound is also called '" + entry + "'");
        package.entries[entry] = std::move(*content);
    }
    if (!options.code.empty()) {
        auto content = readFile(options.code);
        if (!content) {
            diagnostics.error(options.code, 0, "cannot read the code");
        } else {
            package.entries["code.so"] = std::move(*content);
        }
    }
    if (diagnostics.failed()) return std::nullopt;
    return package;
}

}  // namespace tamboril::artc
