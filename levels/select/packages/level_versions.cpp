/*
 * Fetches the version list, deletes stored packages that are older than it says, and raises a
 * level's installed version after a download. The parsed list is the shared state: until it has
 * arrived, `newest` gives nothing, so neither deletion nor recording takes place.
 */
#include "levels/select/packages/level_versions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "levels/select/packages/package_store.h"
#include "shell/record/keys.h"

namespace tamboril {

namespace {

// A decimal number, as the whole text spells it.
std::optional<double> decimal(std::string_view text) {
    double number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up, so "12" is read but "12a" is not. The finite check is needed
    // because `from_chars` also accepts "inf" and "nan".
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

void LevelVersions::levelVersionCheckFun(const std::string& srcUrl) {
    LevelVersionCheck.reset();
    if (srcUrl.empty()) return;
    request_ = http_.get({.url = srcUrl + std::string(fileName), .done = [this](const HttpResponse& response) {
                              // `ErrorInLevelCkeck`: an error leaves the list unread and deletes nothing.
                              if (response.ok()) LevelUpdatecheck(response.body);
                              request_.reset();
                          }});
}

void LevelVersions::LevelUpdatecheck(std::string_view text) {
    LevelVersionCheck = parseXml(text);
    if (!LevelVersionCheck) return;
    for (int level = 1; level <= levelCount; ++level) {
        auto version = newest(level);
        // The loop can include the levels inside the app because `DeleteFile` ignores them.
        if (version && keys_.L[level].get() < *version) store_.DeleteFile(level);
    }
}

std::optional<double> LevelVersions::newest(int level) const {
    if (!LevelVersionCheck) return std::nullopt;
    const XmlElement* element = LevelVersionCheck->child("L" + std::to_string(level));
    if (!element) return std::nullopt;
    return decimal(element->text);
}

void LevelVersions::recordDownload(int level) {
    if (!keys_.L.holds(level)) return;
    auto version = newest(level);
    if (!version || keys_.L[level].get() >= *version) return;
    // The cap comes before the cast because converting a double beyond the range of int is
    // undefined.
    keys_.L[level].set(static_cast<int>(std::floor(std::min(*version, 1e9))));
}

}  // namespace tamboril
