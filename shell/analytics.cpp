/*
 * Builds an event's text, puts it under the one parameter its key selects, and passes the event to
 * the service.
 */
#include "shell/analytics.h"

#include "platform/services/analytics.h"

namespace tamboril {

std::string analyticsText(const AnalyticsEvent& event, std::initializer_list<std::string_view> arguments) {
    std::string text;
    auto next = arguments.begin();
    std::string_view rest = event.text;
    // The search goes on only in what remains of the template, so a "{}" inside an argument is
    // sent as it stands.
    for (std::size_t hole = rest.find("{}"); hole != std::string_view::npos; hole = rest.find("{}")) {
        text += rest.substr(0, hole);
        if (next != arguments.end()) text += *next++;
        rest.remove_prefix(hole + 2);
    }
    text += rest;
    return text;
}

void ShellAnalytics::log(const AnalyticsEvent& event, std::initializer_list<std::string_view> arguments) {
    // Checked before any text is built, so a shell without a service does no work here.
    if (service_ == nullptr) return;
    AnalyticsParameters parameters;
    std::string text = analyticsText(event, arguments);
    switch (event.key) {
        case AnalyticsKey::ItemId:
            parameters.itemId = std::move(text);
            break;
        case AnalyticsKey::LevelName:
            parameters.levelName = std::move(text);
            break;
        case AnalyticsKey::Value:
            parameters.value = std::move(text);
            break;
    }
    if (event.contentType) parameters.contentType = std::string(*event.contentType);
    // The app-open event has its own service call, which takes the parameters but no name.
    if (event.name == Analytics::appOpenEvent) {
        service_->logAppOpen(parameters);
    } else {
        service_->logEvent(event.name, parameters);
    }
}

}  // namespace tamboril
