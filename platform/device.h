#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamboril {

// What the game asks of the machine it runs on.
class Device {
public:
    virtual ~Device() = default;

    // Milliseconds since 1970.
    virtual std::int64_t wallClock() const = 0;
    // From `low` to `high`, both included.
    virtual int random(int low, int high) = 0;
    virtual void copyToClipboard(std::string_view text) = 0;
    // Ends the app after the running handler.
    virtual void quit() = 0;

    // Opens an https, store ("market:") or mail address in another app. Anything else, the empty text
    // too, opens nothing and gives false.
    bool openLink(std::string_view link);

private:
    virtual bool launch(const std::string& link) = 0;
};

// Encodes UTF-8 text for a link's query.
std::string percentEncode(std::string_view text);

}  // namespace tamboril
