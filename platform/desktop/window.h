#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/painter.h"
#include "platform/draw_list.h"
#include "platform/geometry.h"
#include "platform/scope.h"

namespace tamboril {

// What the window reports, in stage coordinates.
struct WindowEvent {
    enum class Kind {
        Press,
        Move,
        Release,
        Leave,  // the pointer left the window
        Back,   // Escape, or a device's back key
        FocusLost,
        FocusGained,
        Close,  // the player closed the window; a FocusLost comes first if it had the focus
    };

    Kind kind = Kind::Move;
    Point at;
};

// The game's window: resizable, with the stage stretched over it. Mouse and touch become one pointer.
class DesktopWindow {
public:
    // Nothing, and the reason in `error`, when no window can be opened.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Waits at most `timeout` for input, then takes everything that has come.
    std::vector<WindowEvent> waitEvents(Milliseconds timeout);
    // Paints and presents the list, unless it is the picture already shown and the window kept it.
    // True when it painted.
    bool show(const DrawList& list);
    // The pictures that may be shown soon, to be decoded ahead by the painter's idle workers.
    void expect(const std::vector<SoonPicture>& soon);
    void copyToClipboard(std::string_view text);
    // Problems with pictures and texts since the last call, one a line.
    std::string takeErrors();
    // What its painter has done and keeps.
    PainterStats painterStats() const;

private:
    struct Impl;
    explicit DesktopWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tamboril
