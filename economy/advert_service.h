#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tamboril {

class Settings;
class Stage;

// One full-screen advert unit of the advert service. Every event comes later, from the main loop, never
// from inside the call that caused it.
class AdvertUnit {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(int code)> error;  // the load failed
        std::function<void()> shown;
        std::function<void()> failedToShow;
        std::function<void()> reward;  // rewarded kinds only, between shown and dismissed
        std::function<void()> dismissed;
    };

    virtual ~AdvertUnit() = default;
    virtual void setEvents(Events events) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // Does nothing unless loaded; after it the unit is unloaded until the next load.
    virtual void show() = 0;
};

enum class AdvertKind { Rewarded, Interstitial, AppOpen };

// The player's consent status as the consent service reports it.
enum class ConsentStatus { Obtained, Required, NotRequired, NotDetermined };

// The consent service: a status request, and a form that loads and is dismissed.
class ConsentService {
public:
    virtual ~ConsentService() = default;
    // Answers later with a status, or with nothing when the request failed.
    virtual void requestStatus(std::function<void(std::optional<ConsentStatus>)> answer) = 0;
    virtual bool formAvailable() const = 0;
    // Answers later: true with the form ready to show, false when it failed to load.
    virtual void loadForm(std::function<void(bool loaded)> answer) = 0;
    // The form over everything; `dismissed` runs when the player has answered it.
    virtual void showForm(std::function<void()> dismissed) = 0;
};

// The advert service: initialised once, then makes the units of the kinds it offers.
class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual void initialise() = 0;
    // Nothing for a kind that the service does not offer.
    virtual std::unique_ptr<AdvertUnit> makeUnit(AdvertKind kind, std::string_view identifier) = 0;
    virtual ConsentService& consent() = 0;
};

// The stand-ins that the settings ask for (docs/settings.md, "Economy"): by default a rewarded video is a
// short card of our own that says it stands in for an advert and then pays; interstitial and app-open
// adverts have no fill, and consent is not required. Their cards are drawn on `stage`.
std::unique_ptr<AdvertService> makeStandInAdverts(const Settings& settings, Stage& stage);

}  // namespace tamboril
