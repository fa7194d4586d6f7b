#include "platform/desktop/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/picture_decoder.h"
#include "platform/desktop/text_raster.h"

namespace tamboril {

namespace {

// Texts unused for this many paints are let go; a scene that comes back soon finds them still there.
constexpr std::uint64_t textLifetime = 600;
constexpr std::size_t mostTexts = 800;
// Decoded pictures are kept up to this many bytes: a room and its close-ups come back without decoding
// again, while a whole level's pictures, several hundred megabytes of pixels, never sit in memory at
// once. Past it, the pictures longest unpainted go first; what the current frame paints always stays.
constexpr std::size_t pictureBudget = std::size_t{48} << 20;
// A picture drawn at least this share of its own size is kept whole: reducing it would save little
// and soften it.
constexpr float reduceBelow = 0.9f;
// A glow is rendered at a resolution at which its blur spans at most this many pixels, then enlarged:
// a blur hides the difference and a large one would cost a great deal.
constexpr float sharpestGlowBlur = 48;
// A blurred silhouette keeps little of its opacity; this brings the halo back to the strength of the
// glow's alpha at the shape's edge.
constexpr float glowStrength = 2;

struct TextureFreer {
    void operator()(SDL_Texture* texture) const {
        if (texture) SDL_DestroyTexture(texture);
    }
};
using Texture = std::unique_ptr<SDL_Texture, TextureFreer>;

// Medium quality: enlarged and reduced pictures are filtered linearly.
void smooth(SDL_Texture* texture) {
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

SDL_Color colorOf(Color color, float alpha) {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return {static_cast<Uint8>((color >> 16) & 0xff), static_cast<Uint8>((color >> 8) & 0xff),
            static_cast<Uint8>(color & 0xff), static_cast<Uint8>(std::lround(a * 255))};
}

// The size a picture of `ownWidth` x `ownHeight` pixels is decoded at when drawn `wantedWidth` x
// `wantedHeight` pixels large (0 x 0 for whole): reduced where that is well below its own.
struct DecodeSize {
    int width = 0;
    int height = 0;
    bool reduced = false;
};
DecodeSize decodeSize(int ownWidth, int ownHeight, float wantedWidth, float wantedHeight) {
    const float share =
        std::max(wantedWidth / static_cast<float>(ownWidth), wantedHeight / static_cast<float>(ownHeight));
    if (share > 0 && share < reduceBelow) {
        return {std::max(1, static_cast<int>(std::ceil(static_cast<float>(ownWidth) * share))),
                std::max(1, static_cast<int>(std::ceil(static_cast<float>(ownHeight) * share))), true};
    }
    return {ownWidth, ownHeight, false};
}

// Workers for the pictures a frame needs: a frame that needs several new pictures waits for about the
// largest rather than the sum. Few, since the machine has other work, and since each decodes into memory
// of its own until its picture is made a texture; one more decodes ahead.
int decodingThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 2, 1, 2);
}

Matrix scaling(float sx, float sy, float tx = 0, float ty = 0) {
    return {sx, 0, 0, sy, tx, ty};
}

// Pixels a stage unit along the item's two axes.
float axisScale(float a, float b) {
    return std::sqrt(a * a + b * b);
}

// The key of a rasterised text: everything that changes its pixels.
std::string textKey(const DrawItem& item, float scaleX, float scaleY) {
    const TextData& s = *item.style;
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%g|%x|%x|%d|%d|%d|%d|%d|%d|%g|%g|%.3f|%.3f", s.size, s.color,
                  s.outline.value_or(0), s.outline.has_value(), static_cast<int>(s.align), static_cast<int>(s.anchor),
                  static_cast<int>(s.face), s.bold, item.language, item.box.width, item.box.height, scaleX, scaleY);
    return std::string(numbers) + '\n' + item.text;
}

// Box-blurs an alpha plane in place, rows then columns, twice: close enough to a Gaussian for a halo.
void blurAlpha(std::vector<float>& plane, int width, int height, int radius) {
    if (radius < 1) return;
    std::vector<float> line(static_cast<std::size_t>(std::max(width, height)));
    const auto pass = [&](int count, int length, auto at) {
        for (int n = 0; n < count; ++n) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(n, i) : 0;
            for (int i = 0; i < length; ++i) {
                line[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * radius + 1);
                const int out = i - radius;
                const int in = i + radius + 1;
                if (out >= 0) sum -= at(n, out);
                if (in < length) sum += at(n, in);
            }
            for (int i = 0; i < length; ++i) at(n, i) = line[static_cast<std::size_t>(i)];
        }
    };
    const auto w = static_cast<std::size_t>(width);
    for (int round = 0; round < 2; ++round) {
        pass(height, width, [&](int y, int x) -> float& {
            return plane[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
        });
        pass(width, height, [&](int x, int y) -> float& {
            return plane[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
        });
    }
}

}  // namespace

struct Painter::Impl {
    struct PictureEntry {
        std::weak_ptr<const Assets> owner;
        Texture texture;  // null for one that would not decode
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        // Decoded smaller than its own size, as it was drawn: drawn larger, it is decoded again whole.
        bool reduced = false;
        // Decoded ahead of its first frame, at the size that was foreseen; that frame takes it only if a
        // decode then would have made the same, so that what is shown never depends on foresight.
        bool ahead = false;
        int width = 0;
        int height = 0;
        int ownWidth = 0;
        int ownHeight = 0;
    };
    using PictureKey = std::pair<const Assets*, std::string>;
    // A picture being decoded by the workers.
    struct Pending {
        PictureKey key;
        std::weak_ptr<const Assets> owner;
        bool ahead = false;
        DecodeSize size;
        int ownWidth = 0;
        int ownHeight = 0;
        std::size_t bytes() const {
            return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
        }
    };
    // A picture that may be shown soon, as last foreseen.
    struct Foreseen {
        const Assets* assets = nullptr;
        const PictureData* picture = nullptr;
        float scaleX = 0;
        float scaleY = 0;
        friend bool operator==(const Foreseen&, const Foreseen&) = default;
    };
    struct TextEntry {
        Texture texture;
        Rect area;
        std::uint64_t lastUsed = 0;
    };
    struct GlowEntry {
        DrawList items;  // the glow and its span
        int outputWidth = 0;
        int outputHeight = 0;
        Texture texture;
        SDL_FRect at{};
        bool used = false;
    };

    SDL_Renderer* renderer;
    // The picture is painted on `kept`, which holds it from frame to frame, so that a frame that changes
    // little repaints only where it changed; the renderer's own output is not to be trusted after a
    // present. Without it the painter paints straight onto the output, whole every time.
    bool keepsPicture;
    Texture kept;
    int keptWidth = 0;
    int keptHeight = 0;
    // What `kept` shows, when it shows a painted list.
    DrawList shown;
    bool shownValid = false;
    // Where this paint may change the output, in its pixels; none when it repaints all of it.
    std::optional<SDL_Rect> repaint;
    // Items that cannot show, beneath opaque pictures painted over them; by index into the list.
    std::vector<bool> hidden;
    std::vector<SDL_Rect> covers;
    // Fills are painted as this one white pixel stretched, since not every renderer blends plain
    // geometry additively.
    Texture white;
    std::map<PictureKey, PictureEntry> pictures;
    std::map<std::uint64_t, Pending> pending;  // by job
    std::vector<Foreseen> foreseen;
    std::map<std::string, TextEntry, std::less<>> texts;
    std::vector<GlowEntry> glows;
    Texture glowCanvasTexture;
    int glowCanvasWidth = 0;
    int glowCanvasHeight = 0;
    std::uint64_t paints = 0;
    std::size_t pictureBytes = 0;
    // The list being painted, and whether its pictures have been marked as in use.
    const DrawList* painting = nullptr;
    bool paintingMarked = false;
    PainterStats counts;
    std::set<std::string> reported;
    std::string errors;
    // Last, so that its workers have stopped before anything else goes.
    PictureDecoder decoder{decodingThreads(), 1};

    Impl(SDL_Renderer* r, bool keeps) : renderer(r), keepsPicture(keeps) {
        white.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
        const std::uint32_t pixel = 0xffffffff;
        if (white) SDL_UpdateTexture(white.get(), nullptr, &pixel, 4);
    }

    void report(const std::string& error) {
        if (reported.insert(error).second) errors += error + '\n';
    }

    // The picture's texture, decoded at the size it is drawn (`drawnWidth` x `drawnHeight` pixels of the
    // output) where that is well below its own, so that a picture baked for a larger screen holds no more
    // memory than it shows on this one. The frame's new pictures have mostly been decoded together before
    // it paints (`prepare`); what is left is decoded here.
    SDL_Texture* picture(const DrawItem& item, float drawnWidth, float drawnHeight) {
        const PictureKey key{item.assets.get(), item.picture->entry};
        auto found = pictures.find(key);
        const auto drop = [this, &found] {
            pictureBytes -= found->second.bytes;
            pictures.erase(found);
            found = pictures.end();
        };
        if (found != pictures.end() && found->second.owner.expired()) drop();
        // A reduced picture now drawn larger than it was decoded (a clip zoomed in, a larger window) is
        // decoded again whole, once: a picture that grows in a tween is not decoded at every size.
        if (found != pictures.end() && found->second.reduced &&
            (drawnWidth > static_cast<float>(found->second.width) + 1 ||
             drawnHeight > static_cast<float>(found->second.height) + 1)) {
            drop();
            return decode(item, key, 0, 0);
        }
        if (found == pictures.end()) return decode(item, key, drawnWidth, drawnHeight);
        found->second.lastUsed = paints;
        found->second.ahead = false;
        return found->second.texture.get();
    }

    // A texture of decoded pixels.
    Texture upload(const DecodedPicture& decoded) {
        Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, decoded.width,
                                          decoded.height));
        if (texture) SDL_UpdateTexture(texture.get(), nullptr, decoded.pixels.data(), decoded.width * 4);
        smooth(texture.get());
        return texture;
    }

    // Keeps a decoded picture, in place of any kept before under its key.
    PictureEntry& keep(const PictureKey& key, PictureEntry entry) {
        if (const auto old = pictures.find(key); old != pictures.end()) {
            pictureBytes -= old->second.bytes;
            pictures.erase(old);
        }
        pictureBytes += entry.bytes;
        return pictures.insert_or_assign(key, std::move(entry)).first->second;
    }

    // Decodes a picture here and now and keeps it; reduced to the given size where that is well below its
    // own.
    SDL_Texture* decode(const DrawItem& item, const PictureKey& key, float wantedWidth, float wantedHeight) {
        forget(key);
        PictureEntry entry{item.assets, nullptr};
        ++counts.picturesDecoded;
        const std::optional<std::string> bytes = item.assets->read(item.picture->entry);
        if (!bytes) {
            report("the package " + item.assets->name() + " lacks the picture " + item.picture->entry);
        } else {
            int ownWidth = 0;
            int ownHeight = 0;
            const bool webp = WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(),
                                          &ownWidth, &ownHeight) != 0;
            const DecodeSize size = webp ? decodeSize(ownWidth, ownHeight, wantedWidth, wantedHeight) : DecodeSize{};
            if (size.reduced) {
                trimPictures(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
                const DecodedPicture decoded = decodeWebp(*bytes, size.width, size.height);
                if (!decoded.pixels.empty()) entry.texture = upload(decoded);
                entry.reduced = entry.texture != nullptr;
                entry.ownWidth = ownWidth;
                entry.ownHeight = ownHeight;
            }
            if (!entry.texture) {
                if (webp) trimPictures(static_cast<std::size_t>(ownWidth) * static_cast<std::size_t>(ownHeight) * 4);
                SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
                entry.texture.reset(IMG_LoadTexture_RW(renderer, stream, 0));
                SDL_RWclose(stream);
                smooth(entry.texture.get());
            }
            int width = 0;
            int height = 0;
            if (entry.texture && SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &width, &height) == 0) {
                entry.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
                // A picture of another kind, whose size was not known before, makes its room now.
                trimPictures(entry.bytes);
                entry.width = width;
                entry.height = height;
            }
            if (!entry.texture) {
                report("the picture " + item.picture->entry + " of " + item.assets->name() +
                       " does not decode: " + IMG_GetError());
            }
        }
        PictureEntry& kept = keep(key, std::move(entry));
        kept.lastUsed = paints;
        return kept.texture.get();
    }

    // The job decoding that picture, if any.
    std::map<std::uint64_t, Pending>::iterator pendingFor(const PictureKey& key) {
        return std::find_if(pending.begin(), pending.end(), [&key](const auto& job) { return job.second.key == key; });
    }

    // A picture decoded elsewhere is no longer wanted.
    void forget(const PictureKey& key) {
        if (const auto job = pendingFor(key); job != pending.end()) {
            decoder.cancel(job->first);
            pending.erase(job);
        }
    }

    // Takes a picture from the workers: a texture now, on the renderer's thread. One decoded ahead is kept
    // only within the budget, letting none of what is on the screen go.
    void accept(const DecodedPicture& decoded) {
        const auto job = pending.find(decoded.job);
        if (job == pending.end()) return;
        const Pending done = std::move(job->second);
        pending.erase(job);
        if (done.owner.expired() || decoded.pixels.empty()) return;  // one that fails is decoded again when shown
        if (done.ahead) {
            if (pictures.contains(done.key)) return;
            trimPictures(done.bytes());
            if (pictureBytes + done.bytes() > pictureBudget) return;
        }
        PictureEntry entry{done.owner, upload(decoded)};
        if (!entry.texture) return;
        ++(done.ahead ? counts.picturesDecodedAhead : counts.picturesDecoded);
        entry.bytes = done.bytes();
        entry.reduced = done.size.reduced;
        entry.ahead = done.ahead;
        entry.width = done.size.width;
        entry.height = done.size.height;
        entry.ownWidth = done.ownWidth;
        entry.ownHeight = done.ownHeight;
        // Painted now, or, decoded ahead, the first to go after what the screen shows.
        entry.lastUsed = done.ahead && paints > 0 ? paints - 1 : paints;
        keep(done.key, std::move(entry));
    }

    // Hands the picture's decoding to the workers, unless they have it at that size already; its job.
    std::optional<std::uint64_t> send(const std::shared_ptr<const Assets>& assets, const PictureData& picture,
                                      float wantedWidth, float wantedHeight, bool ahead) {
        PictureKey key{assets.get(), picture.entry};
        std::optional<std::string> bytes = assets->read(picture.entry);
        if (!bytes) return std::nullopt;
        int ownWidth = 0;
        int ownHeight = 0;
        if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), &ownWidth, &ownHeight)) {
            return std::nullopt;
        }
        const DecodeSize size = decodeSize(ownWidth, ownHeight, wantedWidth, wantedHeight);
        // One kept whole is read by SDL_image, as it is painted, whose pixels the game's pictures have always
        // been; the workers reduce.
        if (!size.reduced) return std::nullopt;
        if (const auto job = pendingFor(key); job != pending.end()) {
            if (job->second.size.width == size.width && job->second.size.height == size.height) {
                if (!ahead) {
                    decoder.hurry(job->first);
                    job->second.ahead = false;
                }
                return job->first;
            }
            decoder.cancel(job->first);
            pending.erase(job);
        }
        const std::uint64_t id =
            decoder.submit(std::move(*bytes), size.width, size.height,
                           ahead ? PictureDecoder::Priority::Ahead : PictureDecoder::Priority::Now);
        pending.emplace(id, Pending{std::move(key), assets, ahead, size, ownWidth, ownHeight});
        return id;
    }

    // Whether anything of an item with that mask shows, as `clip` decides it.
    static bool shows(const std::optional<Rect>& mask, const Matrix& toOutput) {
        if (!mask) return true;
        const Rect r = toOutput.apply(*mask);
        return std::lround(r.right()) > std::lround(r.x) && std::lround(r.bottom()) > std::lround(r.y);
    }

    // Decodes together, on the workers, the pictures that the list paints and that are not kept yet, at the
    // sizes that painting them one by one would decode them at, and waits for them all.
    void prepare(const DrawList& list, const Matrix& toOutput) {
        std::vector<std::uint64_t> needed;
        // What each picture is painted from where it is first painted.
        std::map<PictureKey, DecodeSize> planned;
        std::size_t room = 0;
        for (const DrawItem& item : list) {
            if (item.kind != DrawItem::Kind::Picture || item.alpha <= 0 || !item.picture || !item.assets) continue;
            if (!shows(item.mask, toOutput)) continue;
            PictureKey key{item.assets.get(), item.picture->entry};
            const Matrix m = toOutput * item.toStage;
            const float drawnWidth = axisScale(m.a, m.b) * item.box.width;
            const float drawnHeight = axisScale(m.c, m.d) * item.box.height;
            // Only where the picture is first painted: a later, larger place decodes it whole as it is painted.
            if (planned.contains(key)) continue;
            const auto found = pictures.find(key);
            float wantedWidth = drawnWidth;
            float wantedHeight = drawnHeight;
            if (found != pictures.end()) {
                const PictureEntry& kept = found->second;
                const DecodeSize keptSize{kept.width, kept.height, kept.reduced};
                if (kept.owner.expired()) {
                    // decoded again below, as `picture` would
                } else if (kept.ahead) {
                    // Unpainted yet: it stands for a picture decoded now, at the size drawn.
                    const DecodeSize size = decodeSize(kept.ownWidth, kept.ownHeight, drawnWidth, drawnHeight);
                    if (size.width == kept.width && size.height == kept.height) {
                        planned.emplace(key, keptSize);
                        continue;
                    }
                } else if (kept.reduced && (drawnWidth > static_cast<float>(kept.width) + 1 ||
                                            drawnHeight > static_cast<float>(kept.height) + 1)) {
                    wantedWidth = 0;
                    wantedHeight = 0;
                } else {
                    planned.emplace(key, keptSize);
                    continue;
                }
                pictureBytes -= kept.bytes;
                pictures.erase(found);
            }
            if (const std::optional<std::uint64_t> job =
                    send(item.assets, *item.picture, wantedWidth, wantedHeight, false)) {
                needed.push_back(*job);
                room += pending.at(*job).bytes();
                planned.emplace(key, pending.at(*job).size);
            } else {
                planned.emplace(key, DecodeSize{});  // decoded as it is painted, or missing
            }
        }
        if (needed.empty() && pending.empty()) return;
        trimPictures(room);
        // Each is made a texture as it comes, its pixels let go at once, while the rest are decoded.
        while (true) {
            std::vector<DecodedPicture> got = decoder.collect(needed, true);
            for (DecodedPicture& decoded : got) {
                std::erase(needed, decoded.job);
                accept(decoded);
                decoded.pixels = {};
            }
            if (got.empty() || needed.empty()) break;
        }
    }

    // Decodes ahead, on idle workers, what may be shown soon, within the budget: in the order given, as far
    // as the budget goes beside what is on the screen and what is decoding.
    void expect(const std::vector<SoonPicture>& soon) {
        for (const DecodedPicture& decoded : decoder.collect()) accept(decoded);
        struct Wanted {
            std::shared_ptr<const Assets> assets;
            const SoonPicture* soon;
        };
        std::vector<Wanted> wanted;
        std::vector<Foreseen> now;
        for (const SoonPicture& p : soon) {
            std::shared_ptr<const Assets> assets = p.assets.lock();
            if (!assets || !p.picture) continue;
            now.push_back({assets.get(), p.picture, p.scaleX, p.scaleY});
            wanted.push_back({std::move(assets), &p});
        }
        if (now == foreseen) return;
        foreseen = std::move(now);
        // What is kept of it goes after everything else unpainted when room is made, and counts as committed.
        std::size_t committed = 0;
        for (const Wanted& w : wanted) {
            const auto kept = pictures.find(PictureKey{w.assets.get(), w.soon->picture->entry});
            if (kept == pictures.end() || kept->second.lastUsed == paints) continue;
            if (paints > 0) kept->second.lastUsed = paints - 1;
            committed += kept->second.bytes;
        }
        // What is no longer foreseen stops.
        for (auto job = pending.begin(); job != pending.end();) {
            const bool still = std::any_of(wanted.begin(), wanted.end(), [&job](const Wanted& w) {
                return w.assets.get() == job->second.key.first && w.soon->picture->entry == job->second.key.second;
            });
            if (job->second.ahead && (!still || job->second.owner.expired())) {
                decoder.cancel(job->first);
                job = pending.erase(job);
            } else {
                ++job;
            }
        }
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const float outputX = static_cast<float>(width) / stageWidth;
        const float outputY = static_cast<float>(height) / stageHeight;
        for (const auto& [key, entry] : pictures) {
            if (entry.lastUsed == paints) committed += entry.bytes;
        }
        for (const auto& [id, job] : pending) committed += job.bytes();
        for (const Wanted& w : wanted) {
            const PictureData& picture = *w.soon->picture;
            const PictureKey key{w.assets.get(), picture.entry};
            if (pictures.contains(key) || pendingFor(key) != pending.end()) continue;
            const float wantedWidth = std::abs(w.soon->scaleX) * outputX * picture.area.width;
            const float wantedHeight = std::abs(w.soon->scaleY) * outputY * picture.area.height;
            // Its size as it will be decoded, as near as the artwork says before reading it.
            const DecodeSize size = decodeSize(std::max(picture.pixelWidth, 1), std::max(picture.pixelHeight, 1),
                                               wantedWidth, wantedHeight);
            const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
            if (committed + bytes > pictureBudget) break;
            if (send(w.assets, picture, wantedWidth, wantedHeight, true)) committed += bytes;
        }
    }

    // Frees the pictures of packages that are gone.
    void dropOrphans() {
        std::erase_if(pictures, [this](const auto& entry) {
            if (!entry.second.owner.expired()) return false;
            pictureBytes -= entry.second.bytes;
            return true;
        });
    }

    // Marks what the list being painted shows as in use, so that making room lets none of it go.
    void keepWhatIsPainted() {
        if (painting == nullptr || paintingMarked) return;
        paintingMarked = true;
        for (const DrawItem& item : *painting) {
            if (item.kind != DrawItem::Kind::Picture || !item.picture || !item.assets) continue;
            const auto found = pictures.find(std::pair{item.assets.get(), item.picture->entry});
            if (found != pictures.end()) found->second.lastUsed = paints;
        }
    }

    // Keeps the decoded pictures within their budget, with `room` bytes to spare for one about to be
    // decoded, letting the longest unpainted go first: a room's pictures make way for the next room's
    // before those are decoded, rather than both being held until the frame ends.
    void trimPictures(std::size_t room = 0) {
        if (pictureBytes + room <= pictureBudget) return;
        keepWhatIsPainted();
        while (pictureBytes + room > pictureBudget) {
            auto oldest = pictures.end();
            for (auto entry = pictures.begin(); entry != pictures.end(); ++entry) {
                if (entry->second.lastUsed == paints || entry->second.bytes == 0) continue;
                if (oldest == pictures.end() || entry->second.lastUsed < oldest->second.lastUsed) oldest = entry;
            }
            if (oldest == pictures.end()) return;
            pictureBytes -= oldest->second.bytes;
            pictures.erase(oldest);
        }
    }

    TextEntry* text(const DrawItem& item, float scaleX, float scaleY) {
        std::string key = textKey(item, scaleX, scaleY);
        auto found = texts.find(key);
        if (found == texts.end()) {
            const TextImage image =
                rasteriseText(item.text, *item.style, item.language, item.box.width, item.box.height, scaleX, scaleY);
            ++counts.textsRasterised;
            if (image.pixels.empty()) return nullptr;
            TextEntry entry;
            entry.area = image.area;
            entry.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                  image.width, image.height));
            if (!entry.texture) {
                report(std::string("a text texture could not be made: ") + SDL_GetError());
                return nullptr;
            }
            smooth(entry.texture.get());
            SDL_UpdateTexture(entry.texture.get(), nullptr, image.pixels.data(), image.width * 4);
            found = texts.emplace(std::move(key), std::move(entry)).first;
        }
        found->second.lastUsed = paints;
        return &found->second;
    }

    void dropOldTexts() {
        std::erase_if(texts, [this](const auto& entry) { return paints - entry.second.lastUsed > textLifetime; });
        while (texts.size() > mostTexts) {
            auto oldest = std::min_element(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            texts.erase(oldest);
        }
    }

    void quad(SDL_Texture* texture, const Matrix& m, const Rect& r, SDL_Color color) {
        // Most items are only moved and scaled: a plain copy is much cheaper than triangles in software.
        if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
            const SDL_FRect to{m.a * r.x + m.tx, m.d * r.y + m.ty, m.a * r.width, m.d * r.height};
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopyF(renderer, texture, nullptr, &to);
            return;
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const Point corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            const Point p = m.apply(corners[i]);
            vertices[i] = {{p.x, p.y}, color, uv[i]};
        }
        static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    }

    // Sets the clip rectangle for a mask given on the stage; false when nothing of the item can show.
    bool clip(const std::optional<Rect>& mask, const Matrix& toOutput) {
        if (!mask && !repaint) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return true;
        }
        SDL_Rect box = mask ? maskBox(*mask, toOutput) : *repaint;
        if (mask && repaint && !SDL_IntersectRect(&box, &*repaint, &box)) return false;
        // An empty clip rectangle would turn clipping off, showing everything.
        if (box.w <= 0 || box.h <= 0) return false;
        SDL_RenderSetClipRect(renderer, &box);
        return true;
    }

    // The pixels a mask given on the stage lets through.
    static SDL_Rect maskBox(const Rect& mask, const Matrix& toOutput) {
        const Rect r = toOutput.apply(mask);
        const int left = static_cast<int>(std::lround(r.x));
        const int top = static_cast<int>(std::lround(r.y));
        return {left, top, static_cast<int>(std::lround(r.right())) - left,
                static_cast<int>(std::lround(r.bottom())) - top};
    }

    // Where painting the item may change pixels of the output, give or take a pixel of filtering; empty
    // when it paints nothing. A text's is known once it is rasterised: one that is not yet is `unknown`.
    Rect drawnArea(const DrawList& list, std::size_t index, const Matrix& toOutput, bool& unknown,
                   bool rasterise = false) {
        const DrawItem& item = list[index];
        if (item.alpha <= 0) return {};
        const Matrix m = toOutput * item.toStage;
        Rect area;
        switch (item.kind) {
            case DrawItem::Kind::Fill:
                area = m.apply(item.box);
                break;
            case DrawItem::Kind::Picture:
                if (!item.picture || !item.assets) return {};
                area = m.apply(item.box);
                break;
            case DrawItem::Kind::Text: {
                if (!item.style || item.text.empty()) return {};
                const float sx = axisScale(m.a, m.b);
                const float sy = axisScale(m.c, m.d);
                const TextEntry* entry = nullptr;
                if (rasterise) {
                    entry = text(item, sx, sy);
                    if (!entry) return {};
                } else if (const auto found = texts.find(textKey(item, sx, sy)); found != texts.end()) {
                    entry = &found->second;
                } else {
                    unknown = true;
                    return {};
                }
                const Rect& own = entry->area;
                area = m.apply(Rect{item.box.x + own.x, item.box.y + own.y, own.width, own.height});
                break;
            }
            case DrawItem::Kind::Glow:
                if (item.glowSpan <= 0) return {};
                area = haloArea(list, index, toOutput);
                break;
        }
        if (item.mask) area = area.intersected(toOutput.apply(*item.mask));
        return area;
    }

    // The halo of a glow: its span's silhouette and as far again as the blur reaches.
    static Rect haloArea(const DrawList& list, std::size_t index, const Matrix& toOutput) {
        const Rect bounds = silhouetteArea(list, index, toOutput);
        if (bounds.empty()) return {};
        // The halo's texture is a whole number of its reduced pixels wide, so it may reach a few further.
        const float blur = glowBlurPixels(list[index], toOutput);
        const float pad = std::ceil(blur) + std::ceil(blur / sharpestGlowBlur);
        return {bounds.x - pad, bounds.y - pad, bounds.width + 2 * pad, bounds.height + 2 * pad};
    }

    static float glowBlurPixels(const DrawItem& glow, const Matrix& toOutput) {
        return std::clamp(glow.glowBlur, 5.0f, 110.0f) * (toOutput.a + toOutput.d) / 2;
    }

    // Where the items of a glow's span are drawn.
    static Rect silhouetteArea(const DrawList& list, std::size_t index, const Matrix& toOutput) {
        const std::size_t end = glowEnd(list, index);
        Rect bounds;
        for (std::size_t i = index + 1; i < end; ++i) {
            const DrawItem& member = list[i];
            if (member.kind == DrawItem::Kind::Glow || member.alpha <= 0) continue;
            Rect box = (toOutput * member.toStage).apply(member.box);
            if (member.mask) box = box.intersected(toOutput.apply(*member.mask));
            bounds = bounds.united(box);
        }
        return bounds;
    }

    static std::size_t glowEnd(const DrawList& list, std::size_t index) {
        return std::min(list.size(), index + 1 + static_cast<std::size_t>(std::max(list[index].glowSpan, 0)));
    }

    // Whole pixels around an area, with one to spare for filtering, within the output.
    static SDL_Rect pixelsAround(const Rect& area, int width, int height) {
        const int left = std::max(0, static_cast<int>(std::floor(area.x)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(area.y)) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil(area.right())) + 1);
        const int bottom = std::min(height, static_cast<int>(std::ceil(area.bottom())) + 1);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    // What differs between the picture shown and the list, in pixels of the output: empty when nothing
    // does, none when it cannot be told (the lists do not match item for item) and all is repainted.
    std::optional<SDL_Rect> changedPixels(const DrawList& list, const Matrix& toOutput, int width, int height) {
        if (list.size() != shown.size()) return std::nullopt;
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!(list[i] == shown[i])) changed.push_back(i);
        }
        if (changed.empty()) return SDL_Rect{0, 0, 0, 0};
        bool unknown = false;
        Rect area;
        const auto add = [&](std::size_t i) {
            area = area.united(drawnArea(shown, i, toOutput, unknown));
            area = area.united(drawnArea(list, i, toOutput, unknown, true));
        };
        for (const std::size_t i : changed) add(i);
        // A glow's halo is the shape of its span: it changes with any of them.
        for (std::size_t g = 0; g < list.size(); ++g) {
            if (list[g].kind != DrawItem::Kind::Glow) continue;
            const std::size_t end = glowEnd(list, g);
            const auto first = std::upper_bound(changed.begin(), changed.end(), g);
            if (first != changed.end() && *first < end) add(g);
        }
        if (unknown) return std::nullopt;
        return pixelsAround(area, width, height);
    }

    // Marks the items that lie wholly beneath an opaque picture painted over them: they cannot show.
    void findHidden(const DrawList& list, const Matrix& toOutput, int width, int height) {
        hidden.assign(list.size(), false);
        covers.clear();
        // Below this a picture hides too little to be worth the looking.
        const int smallestCover = width * height / 64;
        for (std::size_t i = list.size(); i-- > 0;) {
            const DrawItem& item = list[i];
            if (item.kind == DrawItem::Kind::Text) continue;
            bool unknown = false;
            const Rect area = drawnArea(list, i, toOutput, unknown);
            if (area.empty()) continue;
            const SDL_Rect pixels = pixelsAround(area, width, height);
            const bool beneath = std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) {
                return pixels.x >= c.x && pixels.y >= c.y && pixels.x + pixels.w <= c.x + c.w &&
                       pixels.y + pixels.h <= c.y + c.h;
            });
            if (beneath) {
                hidden[i] = true;
                continue;
            }
            // An opaque picture, only moved and scaled, replaces every pixel whose centre it covers.
            const Matrix m = toOutput * item.toStage;
            if (item.kind != DrawItem::Kind::Picture || !item.picture->opaque || item.additive || item.alpha < 1 ||
                m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) {
                continue;
            }
            const Rect r = m.apply(item.box);
            SDL_Rect cover{static_cast<int>(std::ceil(r.x)) + 1, static_cast<int>(std::ceil(r.y)) + 1, 0, 0};
            cover.w = static_cast<int>(std::floor(r.right())) - 1 - cover.x;
            cover.h = static_cast<int>(std::floor(r.bottom())) - 1 - cover.y;
            if (item.mask) {
                const SDL_Rect box = maskBox(*item.mask, toOutput);
                if (!SDL_IntersectRect(&cover, &box, &cover)) continue;
            }
            if (cover.w > 0 && cover.h > 0 && cover.w * cover.h >= smallestCover) covers.push_back(cover);
        }
    }

    // Paints one item; `toOutput` maps the stage to the pixels of the current target.
    void paintItem(const DrawItem& item, const Matrix& toOutput) {
        if (item.alpha <= 0 || item.kind == DrawItem::Kind::Glow) return;
        if (!clip(item.mask, toOutput)) {
            if (repaint) pictureOf(item, toOutput);
            return;
        }
        const Matrix m = toOutput * item.toStage;
        const SDL_BlendMode blend = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const SDL_Color color = colorOf(item.color, item.alpha);

        switch (item.kind) {
            case DrawItem::Kind::Fill:
                SDL_SetTextureBlendMode(white.get(), blend);
                quad(white.get(), m, item.box, color);
                break;
            case DrawItem::Kind::Picture:
                if (!item.picture || !item.assets) break;
                if (SDL_Texture* texture =
                        picture(item, axisScale(m.a, m.b) * item.box.width, axisScale(m.c, m.d) * item.box.height)) {
                    // An opaque picture shown whole needs no blending, which is most of a room's cost.
                    const bool covers = item.picture->opaque && !item.additive && item.alpha >= 1;
                    SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : blend);
                    quad(texture, m, item.box, color);
                }
                break;
            case DrawItem::Kind::Text: {
                if (!item.style || item.text.empty()) break;
                const float sx = axisScale(m.a, m.b);
                const float sy = axisScale(m.c, m.d);
                if (TextEntry* entry = text(item, sx, sy)) {
                    SDL_SetTextureBlendMode(entry->texture.get(), blend);
                    const Rect area{item.box.x + entry->area.x, item.box.y + entry->area.y, entry->area.width,
                                    entry->area.height};
                    quad(entry->texture.get(), m, area, color);
                }
                break;
            }
            case DrawItem::Kind::Glow:
                break;
        }
    }

    // Looks up, or decodes, the picture of an item that is not painted, as painting it would: which
    // pictures a frame shows, and at what size they were first decoded, stay as they were with every
    // item painted.
    void pictureOf(const DrawItem& item, const Matrix& toOutput) {
        if (item.kind != DrawItem::Kind::Picture || !item.picture || !item.assets || item.alpha <= 0) return;
        if (item.mask) {
            const SDL_Rect box = maskBox(*item.mask, toOutput);
            if (box.w <= 0 || box.h <= 0) return;
        }
        const Matrix m = toOutput * item.toStage;
        picture(item, axisScale(m.a, m.b) * item.box.width, axisScale(m.c, m.d) * item.box.height);
    }

    // The glow as its cache knows it: its colour and alpha are applied when it is drawn, so that a glow
    // that fades or changes colour is not rendered again.
    static DrawItem neutral(DrawItem glow) {
        glow.color = 0;
        glow.alpha = 1;
        glow.additive = false;
        return glow;
    }

    // The texture that glows' silhouettes are drawn on, at least `width` x `height`. It is kept: the
    // renderer keeps a framebuffer for each size of texture ever drawn on, and that framebuffer holds the
    // last texture of its size, freed or not. One texture for every glow keeps that to one.
    SDL_Texture* glowCanvas(int width, int height) {
        if (glowCanvasTexture && glowCanvasWidth >= width && glowCanvasHeight >= height) return glowCanvasTexture.get();
        width = std::max(width, glowCanvasWidth);
        height = std::max(height, glowCanvasHeight);
        glowCanvasTexture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        glowCanvasWidth = glowCanvasTexture ? width : 0;
        glowCanvasHeight = glowCanvasTexture ? height : 0;
        return glowCanvasTexture.get();
    }

    // The halo already rendered for the glow, marked as in use; null if there is none.
    GlowEntry* keptGlow(const DrawList& list, std::size_t index, int width, int height) {
        const std::size_t end = glowEnd(list, index);
        const auto first = list.begin() + static_cast<std::ptrdiff_t>(index);
        const DrawItem key = neutral(list[index]);
        for (GlowEntry& entry : glows) {
            if (entry.outputWidth == width && entry.outputHeight == height && entry.items.size() == end - index &&
                entry.items.front() == key && std::equal(entry.items.begin() + 1, entry.items.end(), first + 1)) {
                entry.used = true;
                return &entry;
            }
        }
        return nullptr;
    }

    // Renders the silhouette of the glow's span, blurs it and keeps it as a white halo.
    GlowEntry* glow(const DrawList& list, std::size_t index, const Matrix& toOutput, int width, int height) {
        const DrawItem& item = list[index];
        const std::size_t end = glowEnd(list, index);
        const auto first = list.begin() + static_cast<std::ptrdiff_t>(index);
        if (GlowEntry* found = keptGlow(list, index, width, height)) return found;
        const DrawItem key = neutral(item);

        const Rect bounds = silhouetteArea(list, index, toOutput);
        if (bounds.empty()) return nullptr;
        const float blurPixels = glowBlurPixels(item, toOutput);
        const float pad = std::ceil(blurPixels);
        const int left = std::max(0, static_cast<int>(std::floor(bounds.x - pad)));
        const int top = std::max(0, static_cast<int>(std::floor(bounds.y - pad)));
        const int right = std::min(width, static_cast<int>(std::ceil(bounds.right() + pad)));
        const int bottom = std::min(height, static_cast<int>(std::ceil(bounds.bottom() + pad)));
        if (right <= left || bottom <= top) return nullptr;
        // The silhouette is drawn sharp, then averaged down by a whole factor for the blur: a blur hides
        // the coarser grid, and a large one would cost a great deal at full size.
        const int factor = std::max(1, static_cast<int>(blurPixels / sharpestGlowBlur));
        const int w = (right - left + factor - 1) / factor;
        const int h = (bottom - top + factor - 1) / factor;
        const int fullWidth = w * factor;
        const int fullHeight = h * factor;

        SDL_Texture* target = glowCanvas(std::max(fullWidth, width), std::max(fullHeight, height));
        if (!target) {
            report(std::string("a glow could not be rendered: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetRenderTarget(renderer, target);
        // The silhouette is drawn whole, whatever part of the output is being repainted.
        const std::optional<SDL_Rect> repainting = std::exchange(repaint, std::nullopt);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer);
        const Matrix toTarget = scaling(1, 1, -static_cast<float>(left), -static_cast<float>(top)) * toOutput;
        for (std::size_t i = index + 1; i < end; ++i) paintItem(list[i], toTarget);
        repaint = repainting;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(fullWidth) * static_cast<std::size_t>(fullHeight));
        SDL_RenderSetClipRect(renderer, nullptr);
        const SDL_Rect silhouette{0, 0, fullWidth, fullHeight};
        const int read =
            SDL_RenderReadPixels(renderer, &silhouette, SDL_PIXELFORMAT_ARGB8888, pixels.data(), fullWidth * 4);
        SDL_SetRenderTarget(renderer, kept.get());
        if (read != 0) {
            report(std::string("a glow could not be read back: ") + SDL_GetError());
            return nullptr;
        }

        std::vector<float> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
        const float share = 1.0f / (255.0f * static_cast<float>(factor * factor));
        for (int y = 0; y < fullHeight; ++y) {
            for (int x = 0; x < fullWidth; ++x) {
                const std::uint32_t a = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fullWidth) +
                                               static_cast<std::size_t>(x)] >>
                                        24;
                plane[static_cast<std::size_t>(y / factor) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x / factor)] += static_cast<float>(a) * share;
            }
        }
        blurAlpha(plane, w, h, static_cast<int>(std::lround(blurPixels / static_cast<float>(factor) / 2)));
        // Enlarged back here rather than by the renderer, whose stretching of faint edges is not to be
        // trusted everywhere.
        std::vector<std::uint32_t> halo(pixels.size());
        for (int y = 0; y < fullHeight; ++y) {
            const float sy = std::clamp((static_cast<float>(y) + 0.5f) / static_cast<float>(factor) - 0.5f, 0.0f,
                                        static_cast<float>(h - 1));
            const int y0 = static_cast<int>(sy);
            const int y1 = std::min(y0 + 1, h - 1);
            const float fy = sy - static_cast<float>(y0);
            for (int x = 0; x < fullWidth; ++x) {
                const float sx = std::clamp((static_cast<float>(x) + 0.5f) / static_cast<float>(factor) - 0.5f, 0.0f,
                                            static_cast<float>(w - 1));
                const int x0 = static_cast<int>(sx);
                const int x1 = std::min(x0 + 1, w - 1);
                const float fx = sx - static_cast<float>(x0);
                const auto at = [&](int px, int py) {
                    return plane[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(px)];
                };
                const float value = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                    (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                const float a = std::clamp(value * glowStrength, 0.0f, 1.0f);
                halo[static_cast<std::size_t>(y) * static_cast<std::size_t>(fullWidth) + static_cast<std::size_t>(x)] =
                    (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | 0xffffff;
            }
        }

        ++counts.glowsRendered;
        GlowEntry entry;
        entry.items.assign(first, list.begin() + static_cast<std::ptrdiff_t>(end));
        entry.items.front() = key;
        entry.outputWidth = width;
        entry.outputHeight = height;
        entry.texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, fullWidth, fullHeight));
        if (!entry.texture) return nullptr;
        SDL_UpdateTexture(entry.texture.get(), nullptr, halo.data(), fullWidth * 4);
        entry.at = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(fullWidth),
                    static_cast<float>(fullHeight)};
        entry.used = true;
        glows.push_back(std::move(entry));
        return &glows.back();
    }

    // The texture the picture is kept on, at the output's size; a new one shows nothing yet.
    SDL_Texture* keptPicture(int width, int height) {
        if (kept && keptWidth == width && keptHeight == height) return kept.get();
        kept.reset();
        shownValid = false;
        kept.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        keptWidth = kept ? width : 0;
        keptHeight = kept ? height : 0;
        if (!kept) report(std::string("the picture cannot be kept between frames: ") + SDL_GetError());
        return kept.get();
    }

    void paint(const DrawList& list) {
        ++paints;
        painting = &list;
        paintingMarked = false;
        dropOrphans();
        int width = 0;
        int height = 0;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const Matrix toOutput =
            scaling(static_cast<float>(width) / stageWidth, static_cast<float>(height) / stageHeight);
        SDL_Texture* target = keepsPicture ? keptPicture(width, height) : nullptr;
        SDL_SetRenderTarget(renderer, target);

        prepare(list, toOutput);

        repaint.reset();
        if (target && shownValid) repaint = changedPixels(list, toOutput, width, height);
        // Past half of the output, painting the rest too costs little more than telling what to skip.
        if (repaint && repaint->w * repaint->h * 2 > width * height) repaint.reset();
        if (!repaint || repaint->w > 0) paintAll(list, toOutput, width, height);
        ++counts.paints;
        if (repaint) ++(repaint->w > 0 ? counts.partialPaints : counts.unchangedPaints);

        if (target) {
            shown = list;
            shownValid = true;
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(target, 255, 255, 255);
            SDL_SetTextureAlphaMod(target, 255);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
            counts.pixelsFilled += static_cast<double>(width) * static_cast<double>(height);
        }
        // A glow that left the picture holds its package; let both go.
        std::erase_if(glows, [](const GlowEntry& entry) { return !entry.used; });
        dropOldTexts();
        trimPictures();
        painting = nullptr;
        repaint.reset();
        SDL_RenderFlush(renderer);
    }

    // Paints the list onto the current target, all of it or within `repaint`.
    void paintAll(const DrawList& list, const Matrix& toOutput, int width, int height) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (repaint) {
            SDL_RenderSetClipRect(renderer, &*repaint);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, &*repaint);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderClear(renderer);
        }
        findHidden(list, toOutput, width, height);
        for (GlowEntry& entry : glows) entry.used = false;
        const Rect output{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const Rect within = repaint ? Rect{static_cast<float>(repaint->x), static_cast<float>(repaint->y),
                                           static_cast<float>(repaint->w), static_cast<float>(repaint->h)}
                                    : output;

        for (std::size_t i = 0; i < list.size(); ++i) {
            const DrawItem& item = list[i];
            // A glow not painted now keeps its halo for when it shows again.
            const auto skip = [&] {
                if (item.kind == DrawItem::Kind::Glow && item.glowSpan > 0) keptGlow(list, i, width, height);
                pictureOf(item, toOutput);
            };
            if (hidden[i]) {
                ++counts.itemsHidden;
                skip();
                continue;
            }
            // What lies wholly outside the output, or the part being repainted, cannot show.
            bool unknown = false;
            Rect area = drawnArea(list, i, toOutput, unknown, true);
            area = Rect{area.x - 1, area.y - 1, area.width + 2, area.height + 2}.intersected(within);
            if (area.empty()) {
                ++counts.itemsOutside;
                skip();
                continue;
            }
            ++counts.itemsPainted;
            counts.pixelsFilled += static_cast<double>(area.width * area.height);
            if (item.kind != DrawItem::Kind::Glow) {
                paintItem(item, toOutput);
                continue;
            }
            if (item.alpha <= 0 || item.glowSpan <= 0) continue;
            if (GlowEntry* entry = glow(list, i, toOutput, width, height)) {
                // The halo is cut by the masks above the glowing clip, as its content is.
                if (!clip(item.mask, toOutput)) continue;
                SDL_Texture* halo = entry->texture.get();
                const SDL_Color color = colorOf(item.color, item.alpha);
                SDL_SetTextureColorMod(halo, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(halo, color.a);
                SDL_SetTextureBlendMode(halo, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer, halo, nullptr, &entry->at);
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }
};

Painter::Painter(SDL_Renderer* renderer, bool keepsPicture) : impl_(std::make_unique<Impl>(renderer, keepsPicture)) {}

Painter::~Painter() = default;

void Painter::paint(const DrawList& list) {
    impl_->paint(list);
}

void Painter::forgetPicture() {
    impl_->shownValid = false;
}

void Painter::expect(const std::vector<SoonPicture>& soon) {
    impl_->expect(soon);
}

std::string Painter::takeErrors() {
    return std::exchange(impl_->errors, {});
}

PainterStats Painter::stats() const {
    PainterStats stats = impl_->counts;
    stats.picturesKept = static_cast<int>(impl_->pictures.size());
    stats.textsKept = static_cast<int>(impl_->texts.size());
    stats.pictureBytesKept = impl_->pictureBytes;
    stats.picturesDecoding = static_cast<int>(impl_->pending.size());
    return stats;
}

struct Offscreen::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;

    Impl(int width, int height) {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) painter = std::make_unique<Painter>(renderer);
    }
    ~Impl() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

Offscreen::Offscreen(int width, int height) : impl_(std::make_unique<Impl>(width, height)) {}

Offscreen::~Offscreen() = default;

int Offscreen::width() const {
    return impl_->surface ? impl_->surface->w : 0;
}

int Offscreen::height() const {
    return impl_->surface ? impl_->surface->h : 0;
}

void Offscreen::paint(const DrawList& list) {
    if (impl_->painter) impl_->painter->paint(list);
}

void Offscreen::expect(const std::vector<SoonPicture>& soon) {
    if (impl_->painter) impl_->painter->expect(soon);
}

Color Offscreen::pixel(int x, int y) const {
    const SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
}

std::optional<std::string> Offscreen::writePng(const std::string& path) const {
    if (!impl_->surface) return "no picture to write";
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) return "cannot write " + path + ": " + IMG_GetError();
    return std::nullopt;
}

PainterStats Offscreen::stats() const {
    return impl_->painter ? impl_->painter->stats() : PainterStats{};
}

std::string Offscreen::takeErrors() {
    if (!impl_->painter) return "no software renderer: " + std::string(SDL_GetError()) + '\n';
    return impl_->painter->takeErrors();
}

}  // namespace tamboril
