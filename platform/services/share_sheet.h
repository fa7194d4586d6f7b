#pragma once

#include <functional>
#include <string_view>

#include "platform/scope.h"

namespace tamboril {

class Device;

// The platform's share sheet, for a text with a link.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual bool supported() const = 0;
    // `done` says whether the share was completed, on a later tick of the stage, and not at all once the
    // caller's scope has ended.
    virtual void share(Scope& scope, std::string_view text, std::string_view link,
                       std::function<void(bool completed)> done = {}) = 0;
};

// Copies the text, a blank and the link to the clipboard, and counts that as a completed share.
class ClipboardShareSheet : public ShareSheet {
public:
    ClipboardShareSheet(Stage& stage, Device& device) : device_(device), scope_(stage) {}

    bool supported() const override { return true; }
    void share(Scope& scope, std::string_view text, std::string_view link,
               std::function<void(bool completed)> done = {}) override;

private:
    Device& device_;
    Scope scope_;
};

}  // namespace tamboril
