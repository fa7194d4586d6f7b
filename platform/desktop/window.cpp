#include "platform/desktop/window.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop/painter.h"
#include "platform/desktop/stage_view.h"

namespace tamboril {

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    DrawList shown;
    bool painted = false;
    bool damaged = true;  // the window lost what it showed: resized, uncovered
    bool focused = false;
    bool closed = false;
    std::optional<SDL_FingerID> finger;  // the touch that acts as the pointer

    ~Impl() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last one out lets SDL free what it keeps for all.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    Point fromWindow(int x, int y) const {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return StageView{static_cast<float>(width), static_cast<float>(height)}.toStage(
            {static_cast<float>(x), static_cast<float>(y)});
    }

    void translate(const SDL_Event& event, std::vector<WindowEvent>& out) {
        using Kind = WindowEvent::Kind;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                out.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                               fromWindow(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                out.push_back({Kind::Move, fromWindow(event.motion.x, event.motion.y)});
                break;
            case SDL_FINGERDOWN:
                if (finger) break;  // one finger is the pointer; the others are ignored
                finger = event.tfinger.fingerId;
                out.push_back({Kind::Press, StageView::fromTouch(event.tfinger.x, event.tfinger.y)});
                break;
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (finger != event.tfinger.fingerId) break;
                if (event.type == SDL_FINGERUP) finger.reset();
                out.push_back({event.type == SDL_FINGERUP ? Kind::Release : Kind::Move,
                               StageView::fromTouch(event.tfinger.x, event.tfinger.y)});
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    out.push_back({Kind::Back, {}});
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!focused && !closed) out.push_back({Kind::FocusGained, {}});
                        focused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (focused && !closed) out.push_back({Kind::FocusLost, {}});
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        out.push_back({Kind::Leave, {}});
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        close(out);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                        damaged = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_QUIT:
                close(out);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                painter->forgetPicture();
                damaged = true;
                break;
            default:
                break;
        }
    }

    // Closing counts as going to the background first, so that the game saves as it would on a phone.
    void close(std::vector<WindowEvent>& out) {
        if (closed) return;
        if (focused) out.push_back({WindowEvent::Kind::FocusLost, {}});
        focused = false;
        closed = true;
        out.push_back({WindowEvent::Kind::Close, {}});
    }
};

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, std::string& error) {
    // Touch and mouse are told apart here, so SDL need not turn one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11;
        const bool hasWayland = wayland && *wayland;
        if (!hasX11 && !hasWayland) {
            error = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
            return nullptr;
        }
        // Probing for the other kind would only print its own complaints.
        if (!hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a player would see no window at all.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display: only the ") + driver + " video driver is available";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(stageWidth),
                         static_cast<int>(stageHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    // The GPU where there is one; glows need pictures drawn into textures, which every renderer here can.
    impl->renderer = SDL_CreateRenderer(
        impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->renderer) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!impl->renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    // What the window showed is not kept after a present: the painter keeps its own copy, and repaints
    // only what changed on it. The software renderer shifts what it stretches when it cuts it to a part
    // of its output, so it paints the whole picture every time.
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(impl->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->painter = std::make_unique<Painter>(impl->renderer, !software);
    impl->focused = (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl)));
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DesktopWindow::~DesktopWindow() = default;

std::vector<WindowEvent> DesktopWindow::waitEvents(Milliseconds timeout) {
    std::vector<WindowEvent> out;
    SDL_Event event;
    const auto wait = static_cast<int>(std::clamp<Milliseconds::rep>(timeout.count(), 0, 60'000));
    bool got = wait > 0 ? SDL_WaitEventTimeout(&event, wait) == 1 : SDL_PollEvent(&event) == 1;
    while (got) {
        impl_->translate(event, out);
        got = SDL_PollEvent(&event) == 1;
    }
    return out;
}

PainterStats DesktopWindow::painterStats() const {
    return impl_->painter->stats();
}

void DesktopWindow::expect(const std::vector<SoonPicture>& soon) {
    impl_->painter->expect(soon);
}

bool DesktopWindow::show(const DrawList& list) {
    if (impl_->painted && !impl_->damaged && list == impl_->shown) return false;
    impl_->painter->paint(list);
    SDL_RenderPresent(impl_->renderer);
    impl_->shown = list;
    impl_->painted = true;
    impl_->damaged = false;
    return true;
}

void DesktopWindow::copyToClipboard(std::string_view text) {
    SDL_SetClipboardText(std::string(text).c_str());
}

std::string DesktopWindow::takeErrors() {
    return impl_->painter->takeErrors();
}

}  // namespace tamboril
