#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamboril {

// The service's standard parameter keys; what is left out is not sent.
struct AnalyticsParameters {
    std::optional<std::string> itemId;       // item_id
    std::optional<std::string> levelName;    // level_name
    std::optional<std::string> contentType;  // content_type
    std::optional<std::string> value;        // value
};

// Events go out at once, in the order of the calls. Nothing is reported back: an event that cannot be
// taken is lost.
class Analytics {
public:
    static constexpr std::string_view appOpenEvent = "app_open";

    virtual ~Analytics() = default;

    virtual void logEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    // The service's standard app-open event.
    void logAppOpen(const AnalyticsParameters& parameters) { logEvent(appOpenEvent, parameters); }
};

// Appends each event as one line of JSON, {"event": name, "item_id": ..., ...}, to a file; with no file
// named, events go nowhere.
class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::string path) : path_(std::move(path)) {}

    void logEvent(std::string_view name, const AnalyticsParameters& parameters) override;

private:
    std::string path_;
};

}  // namespace tamboril
