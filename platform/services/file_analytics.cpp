/*
 * Builds one JSON object per event and appends it to the file, opening and closing the file within
 * each call, so no state is kept between events.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/json.h"
#include "platform/services/analytics.h"
#include "platform/value.h"

namespace tamboril {

void FileAnalytics::logEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (path_.empty()) return;
    Object event;
    event.set("event", name);
    for (const auto& [key, value] :
         {std::pair{"item_id", &parameters.itemId}, std::pair{"level_name", &parameters.levelName},
          std::pair{"content_type", &parameters.contentType}, std::pair{"value", &parameters.value}}) {
        // A parameter set to an empty string is still written; only an unset one is left out.
        if (*value) event.set(key, **value);
    }
    // One write of a whole line to a file opened for appending, so lines of two runs never interleave.
    const std::string line = toJson(event) + "\n";
    const int file = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return;
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(file, line.data() + written, line.size() - written);
        // An interrupted write is tried again, and a short one goes on where it stopped: after 50
        // of 80 bytes, the next asks for 30.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(file);
}

}  // namespace tamboril
