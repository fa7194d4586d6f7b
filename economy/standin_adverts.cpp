#include <memory>
#include <string>

#include "economy/advert_service.h"
#include "platform/scope.h"
#include "platform/settings.h"
#include "platform/stage.h"

namespace tamboril {

namespace {

// How a stand-in unit behaves, from its setting.
enum class Fill { Pays, NoFill, LoadError, FailsToShow };

Fill fillOf(const Settings& settings, std::string_view name) {
    const std::string value = settings.text(name);
    if (value == "pays" || value == "fills") return Fill::Pays;
    if (value == "load-error") return Fill::LoadError;
    if (value == "fails-to-show") return Fill::FailsToShow;
    return Fill::NoFill;
}

// The error code of a load with no advert to give.
constexpr int noFillCode = 3;
constexpr int internalErrorCode = 0;
constexpr Milliseconds consentAnswerTime{200};

// A unit whose advert is our own card: it loads after a short while, shows the card for the set time
// (a rewarded one pays at its end) and is dismissed when the card goes, or by the card's close button.
class StandInUnit : public AdvertUnit {
public:
    StandInUnit(Stage& stage, AdvertKind kind, Fill fill, Milliseconds loadTime, Milliseconds cardTime)
        : stage_(stage), kind_(kind), fill_(fill), loadTime_(loadTime), cardTime_(cardTime), scope_(stage) {}
    ~StandInUnit() override { closeCard(); }

    void setEvents(Events events) override { events_ = std::move(events); }

    void load() override {
        if (loading_ || loaded_) return;
        loading_ = true;
        scope_.after(loadTime_, [this] {
            loading_ = false;
            if (fill_ == Fill::Pays || fill_ == Fill::FailsToShow) {
                loaded_ = true;
                if (events_.loaded) events_.loaded();
            } else if (events_.error) {
                events_.error(fill_ == Fill::NoFill ? noFillCode : internalErrorCode);
            }
        });
    }

    bool isLoaded() const override { return loaded_; }

    void show() override {
        if (!loaded_ || card_) return;
        loaded_ = false;
        if (fill_ == Fill::FailsToShow) {
            scope_.soon([this] {
                if (events_.failedToShow) events_.failedToShow();
            });
            return;
        }
        card_ = stage_.create("StandInAdvert");
        if (!card_) {
            scope_.soon([this] {
                if (events_.failedToShow) events_.failedToShow();
            });
            return;
        }
        card_.setName("standInAdvert");
        card_.gotoAndStop(kind_ == AdvertKind::Rewarded ? "rewarded" : "fullscreen");
        stage_.root().addChild(card_);
        card_.onPress(scope_, [] {});  // the card takes every press while it shows
        if (kind_ != AdvertKind::Rewarded) card_["btnClose"].onPress(scope_, [this] { dismiss(); });
        scope_.soon([this] {
            if (events_.shown) events_.shown();
            if (card_) card_.raise();
        });
        ends_ = scope_.after(cardTime_, [this] {
            if (kind_ == AdvertKind::Rewarded && events_.reward) events_.reward();
            dismiss();
        });
    }

private:
    void dismiss() {
        if (!card_) return;
        scope_.cancel(ends_);
        closeCard();
        if (events_.dismissed) events_.dismissed();
    }
    void closeCard() {
        if (!card_) return;
        card_.removeFromParent();
        card_ = {};
    }

    Stage& stage_;
    AdvertKind kind_;
    Fill fill_;
    Milliseconds loadTime_;
    Milliseconds cardTime_;
    Events events_;
    bool loading_ = false;
    bool loaded_ = false;
    Clip card_;
    TimerId ends_{};
    Scope scope_;
};

// Consent as the setting says: a status, or a failed request; where it is required, a form card of our
// own that the player dismisses.
class StandInConsent : public ConsentService {
public:
    StandInConsent(Stage& stage, std::string mode, Milliseconds answerTime)
        : stage_(stage), mode_(std::move(mode)), answerTime_(answerTime), scope_(stage) {}
    ~StandInConsent() override {
        if (form_) form_.removeFromParent();
    }

    void requestStatus(std::function<void(std::optional<ConsentStatus>)> answer) override {
        scope_.after(answerTime_, [this, answer = std::move(answer)] {
            if (mode_ == "fails") return answer(std::nullopt);
            if (mode_ == "obtained") return answer(ConsentStatus::Obtained);
            if (mode_ == "unknown") return answer(ConsentStatus::NotDetermined);
            if (mode_ == "form" || mode_ == "no-form" || mode_ == "form-fails") return answer(ConsentStatus::Required);
            answer(ConsentStatus::NotRequired);
        });
    }
    bool formAvailable() const override { return mode_ != "no-form"; }
    void loadForm(std::function<void(bool)> answer) override {
        scope_.after(answerTime_, [this, answer = std::move(answer)] { answer(mode_ != "form-fails"); });
    }
    void showForm(std::function<void()> dismissed) override {
        if (form_) return;
        form_ = stage_.create("StandInAdvert");
        if (!form_) return;
        form_.setName("standInConsent");
        form_.gotoAndStop("consent");
        stage_.root().addChild(form_);
        form_.onPress(scope_, [] {});
        form_["btnClose"].onPress(scope_, [this, dismissed = std::move(dismissed)] {
            form_.removeFromParent();
            form_ = {};
            scope_.soon(dismissed);
        });
    }

private:
    Stage& stage_;
    std::string mode_;
    Milliseconds answerTime_;
    Clip form_;
    Scope scope_;
};

class StandInAdverts : public AdvertService {
public:
    StandInAdverts(const Settings& settings, Stage& stage)
        : settings_(settings), stage_(stage), consent_(stage, settings.text("CONSENT"), consentAnswerTime) {}

    void initialise() override {}
    std::unique_ptr<AdvertUnit> makeUnit(AdvertKind kind, std::string_view identifier) override {
        const char* setting = kind == AdvertKind::Rewarded       ? "ADVERT_REWARDED"
                              : kind == AdvertKind::Interstitial ? "ADVERT_INTERSTITIAL"
                                                                 : "ADVERT_APP_OPEN";
        if (identifier == "rewarded-keys" && !settings_.is("ADVERT_REWARDED_SECOND", "as-first")) {
            setting = "ADVERT_REWARDED_SECOND";
        }
        if (settings_.is(setting, "absent")) return nullptr;
        return std::make_unique<StandInUnit>(stage_, kind, fillOf(settings_, setting),
                                             Milliseconds{settings_.number("ADVERT_LOAD_MS")},
                                             Milliseconds{settings_.number("ADVERT_CARD_MS")});
    }
    ConsentService& consent() override { return consent_; }

private:
    const Settings& settings_;
    Stage& stage_;
    StandInConsent consent_;
};

}  // namespace

std::unique_ptr<AdvertService> makeStandInAdverts(const Settings& settings, Stage& stage) {
    return std::make_unique<StandInAdverts>(settings, stage);
}

}  // namespace tamboril
