// bench-floor: the least a game of this kind must do, with the game's own window and renderer: one
// full-stage picture, 40 sprites and a line of text, every frame. The benchmark sets the game's figures
// beside this program's.
//
//   bench-floor --start       presents one picture, writes a line to standard output and quits
//   bench-floor --still       presents one picture, writes a line, then waits for input, painting
//                             again only when the window lost its picture, until it is closed
//   bench-floor --frames N    paints N frames, then prints "frame-us <each frame's cost>..." and
//                             "peak-kb <peak resident memory>"
#include <SDL.h>
#include <pango/pangocairo.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int stageWidth = 1280;
constexpr int stageHeight = 720;
constexpr int spriteCount = 40;
constexpr int spriteSize = 96;

int fail(const char* what) {
    std::fprintf(stderr, "bench-floor: %s: %s\n", what, SDL_GetError());
    return 2;
}

SDL_Texture* textureOf(SDL_Renderer* renderer, int width, int height, const std::vector<std::uint32_t>& argb) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// A room-sized picture with some grain, so that nothing about it is cheaper than a painted room.
std::vector<std::uint32_t> backdrop() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stageWidth) * stageHeight);
    std::uint32_t grain = 12345;
    for (int y = 0; y < stageHeight; ++y) {
        for (int x = 0; x < stageWidth; ++x) {
            grain = grain * 1103515245u + 12345u;
            auto noise = static_cast<int>((grain >> 16) & 15);
            auto r = static_cast<std::uint32_t>(40 + x * 120 / stageWidth + noise);
            auto g = static_cast<std::uint32_t>(60 + y * 100 / stageHeight + noise);
            auto b = static_cast<std::uint32_t>(50 + noise);
            pixels[static_cast<std::size_t>(y) * stageWidth + x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

// A soft disc with straight alpha, as an item picture with its shadow would be.
std::vector<std::uint32_t> sprite() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(spriteSize) * spriteSize);
    const float middle = spriteSize / 2.0f;
    for (int y = 0; y < spriteSize; ++y) {
        for (int x = 0; x < spriteSize; ++x) {
            float distance = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle) / middle;
            float alpha = std::clamp(1.0f - distance, 0.0f, 1.0f);
            auto a = static_cast<std::uint32_t>(alpha * 255.0f);
            pixels[static_cast<std::size_t>(y) * spriteSize + x] = (a << 24) | 0x00e0b050u;
        }
    }
    return pixels;
}

// One line of text, laid out and rasterised as the game's texts are.
SDL_Texture* textLine(SDL_Renderer* renderer, const char* text, int& width, int& height) {
    width = 900;
    height = 64;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans Bold 30");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text, -1);
    cairo_set_source_rgb(cr, 1, 0.95, 0.8);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    // Cairo's pixels are premultiplied; the texture takes them straight.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width], data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * width + x];
            std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto unmultiply = [&](int shift) { return std::min(255u, ((p >> shift) & 255u) * 255u / a) << shift; };
            p = (a << 24) | unmultiply(16) | unmultiply(8) | unmultiply(0);
        }
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return textureOf(renderer, width, height, pixels);
}

}  // namespace

int main(int argc, char** argv) {
    bool still = argc == 2 && std::strcmp(argv[1], "--still") == 0;
    bool startOnly = still || (argc == 2 && std::strcmp(argv[1], "--start") == 0);
    int frames = argc == 3 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 0;
    if (!startOnly && frames <= 0) {
        std::fprintf(stderr, "usage: bench-floor --start | --still | --frames N\n");
        return 2;
    }
    // The same window and renderer as the game's.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !(SDL_getenv("WAYLAND_DISPLAY") && *SDL_getenv("WAYLAND_DISPLAY"))) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no display");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, stageWidth,
                                          stageHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("no window");
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return fail("no renderer");

    SDL_Texture* room = textureOf(renderer, stageWidth, stageHeight, backdrop());
    SDL_Texture* item = textureOf(renderer, spriteSize, spriteSize, sprite());
    int textWidth = 0;
    int textHeight = 0;
    SDL_Texture* text = textLine(renderer, "The lantern is lit: find the key", textWidth, textHeight);
    if (!room || !item || !text) return fail("no texture");

    auto paint = [&](int frame) {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, room, nullptr, nullptr);
        for (int i = 0; i < spriteCount; ++i) {
            float angle = static_cast<float>(frame) * 0.05f + static_cast<float>(i) * 0.157f;
            SDL_Rect at{static_cast<int>(600 + 460 * std::cos(angle)) - spriteSize / 2,
                        static_cast<int>(360 + 260 * std::sin(angle * 1.3f)) - spriteSize / 2, spriteSize, spriteSize};
            SDL_RenderCopy(renderer, item, nullptr, &at);
        }
        SDL_Rect line{190, 620, textWidth, textHeight};
        SDL_RenderCopy(renderer, text, nullptr, &line);
        SDL_RenderPresent(renderer);
    };
    std::vector<long> costs;
    for (int frame = 0; startOnly ? frame < 1 : frame < frames; ++frame) {
        auto begun = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        paint(frame);
        costs.push_back(static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun).count()));
    }
    if (startOnly) {
        std::printf("shown\n");
        std::fflush(stdout);
    }
    for (SDL_Event event; still && SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) paint(0);
    }
    if (!startOnly) {
        std::printf("renderer %s\n", [&] {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            return info.name ? info.name : "?";
        }());
        std::printf("frame-us");
        for (long cost : costs) std::printf(" %ld", cost);
        std::printf("\n");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak-kb %ld\n", usage.ru_maxrss);
    }
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(item);
    SDL_DestroyTexture(room);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
