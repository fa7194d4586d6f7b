#include "shell/device_id.h"

#include <algorithm>
#include <cctype>

#include "platform/device.h"
#include "platform/storage.h"

namespace tamboril {

namespace {

constexpr std::string_view idFile = "device.id";
constexpr std::size_t idLength = 32;

bool wellFormed(const std::string& id) {
    return id.size() == idLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string deviceIdOf(Storage& storage, Device& device) {
    if (auto kept = storage.read(idFile); kept && wellFormed(*kept)) return *kept;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < idLength; ++i) id += digits[device.random(0, 15)];
    // An id that cannot be kept would change at every start, and a changing id is worse than none.
    if (!storage.write(idFile, id)) return {};
    return id;
}

}  // namespace tamboril
