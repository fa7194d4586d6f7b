// The new-game promotion: a remote file that names the maker's newest game, its icon for the news panel,
// and the pop-up after a quit with get now, remind later (close after four reminders) and don't show.
#include "outreach/outreach.h"

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "platform/xml.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr std::string_view folder = "/brasscove_assets/externaloffers/multipleoffers/";
// The pop-up's package, stored by an earlier run; the icon is the same package taken from the bucket.
constexpr std::string_view popupPackage = "newGamepromotionsize2new";
// The day label of the analytics texts, which nothing sets.
constexpr std::string_view day = "null";

std::string idOf(const XmlElement& root, std::string_view element) {
    const XmlElement* child = root.child(element);
    return child ? child->attribute("id") : std::string();
}

int wholeNumber(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::string Outreach::newGameFileUrl() const {
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    if (bucket.empty()) return {};
    while (bucket.back() == '/') bucket.pop_back();
    // The time since the start keeps every cache from answering.
    return bucket + std::string(folder) + "newGamePromotion.xml?" +
           std::to_string(platform_.device.wallClock() - startedAt_);
}

std::string Outreach::promotionText(std::string_view what) const {
    return NewgameNameId + " " + std::string(day) + "DAY " + std::string(what);
}

void Outreach::newGamePromotion1() {
    const std::string url = newGameFileUrl();
    if (url.empty()) return;
    newGameTransfer_ = platform_.http.get({.url = url, .done = [this](const HttpResponse& response) {
                                               if (response.ok()) readNewGameFile(response.body, false);
                                           }});
}

void Outreach::newGamePromotion() {
    const std::string url = newGameFileUrl();
    if (url.empty()) return;
    newGameTransfer_ = platform_.http.get({.url = url, .done = [this](const HttpResponse& response) {
                                               if (response.ok()) readNewGameFile(response.body, true);
                                           }});
}

void Outreach::readNewGameFile(const std::string& body, bool afterQuit) {
    auto root = parseXml(body);
    if (!root) return;
    newGamelaunch = idOf(*root, "NewGameLaunch");
    newGamelaunchLink = idOf(*root, "NewGamelink");
    newGamelaunchLink1 = idOf(*root, "NewGamelink1");
    PromoAirIDFullProm = idOf(*root, "PromoID");
    const std::string myAirId = "air." + platform_.settings.text("APP_ID");
    const bool anotherGame = myAirId != PromoAirIDFullProm;
    if (!afterQuit) {
        if (anotherGame && newGamelaunch == "YES") loadIcon();
        return;
    }
    ChangeIdNewgame = idOf(*root, "ChangeId");
    NewgameNameId = idOf(*root, "NewGameName");
    MaxsessionIdNewgame = wholeNumber(idOf(*root, "MaxsessionId"));

    NewGamePromotionKeys& keys = shell_.keys().newGame;
    const auto session = static_cast<std::int64_t>(shell_.keys().shell.SessionNumber.get());
    if (anotherGame && session >= 3) {
        const bool on = newGamelaunch == "YES";
        if (on && keys.ChangeIdNewCheck.get() < ChangeIdNewgame) {
            keys.dont_showN.set(false);
            keys.remindLater.set(false);
            keys.remind_me.set(0);
            keys.get_now.set(false);
        }
        if (on && !keys.dont_showN.get() && !keys.remindLater.get() && keys.remind_me.get() >= 5) {
            newGameSwfLoad();
        } else if (on && !keys.dont_showN.get() && keys.remindLater.get() && keys.remind_me.get() >= 5 &&
                   session >= keys.SessionCheckFull.get() + MaxsessionIdNewgame + 1) {
            newGameSwfLoad();
            keys.remindLater.set(false);
        }
    }
    if (anotherGame && newGamelaunch == "YES") loadIcon();
}

void Outreach::loadIcon() {
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    if (bucket.empty()) return;
    while (bucket.back() == '/') bucket.pop_back();
    // Fetched as bytes and verified like every package from outside; its classes stay its own.
    iconTransfer_ =
        platform_.http.get({.url = bucket + std::string(folder) + std::string(popupPackage) + "?",
                            .done =
                                [this](const HttpResponse& response) {
                                    if (!response.ok() || !platform_.packages.isAuthentic(popupPackage, response.body))
                                        return;
                                    platform_.packages.loadSigned(
                                        scope_, std::string(popupPackage), response.body, [this](PackageResult result) {
                                            if (!result.package) return;
                                            newgameswf = true;
                                            Clip icon = platform_.stage.create(result.package->assets(), "newgame1");
                                            if (!icon) icon = shell_.getClass("newgame1");
                                            if (!icon) return;
                                            iconPackage_ = std::move(result.package);
                                            iconmc = icon;
                                        });
                                },
                            .maxBytes = std::size_t{32} << 20});
}

void Outreach::newGameSwfLoad() {
    auto bytes = platform_.storage.read(popupPackage);
    if (!bytes) return;
    platform_.packages.loadSigned(scope_, std::string(popupPackage), std::move(*bytes), [this](PackageResult result) {
        if (result.package) NewgameComplete(std::move(result.package));
    });
}

void Outreach::NewgameComplete(std::shared_ptr<Package> package) {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    keys.ChangeIdNewCheck.set(ChangeIdNewgame);
    shell_.record().object().set("NewgameNameIdChange", Value(ChangeIdNewgame));
    // Over a level in play it waits; the answers above are kept for the next reading.
    if (shell_.screen() == "game page") return;
    Clip popup = platform_.stage.create(package->assets(), "NewGamePromotion");
    if (!popup) return;
    newGamePackage_ = std::move(package);
    popup.setName("NewGameMC");
    shell_.analytics().logMoreGameTitlePage(promotionText("promotionshow"));
    keys.promoshowed.set(1);
    NG_.removeAddedChildren();
    NG_.addChild(popup);
    NG_.show();
    NG_.raise();
    popup["newReleaseButton_mc.newReleaseButton"].on(Event::Click, scope_, "newgamenavigate",
                                                     [this] { newgamenavigate(); });
    popup["remind_mc"].on(Event::Click, scope_, "remindFun", [this] { remindFun(); });
    popup["close_mc"].on(Event::Click, scope_, "remindFun", [this] { remindFun(); });
    popup["dont_mc"].on(Event::Click, scope_, "dontmcFun", [this] { dontmcFun(); });
    popup["close_mc"].hide();
    popup["remind_mc"].hide();
    Clip button = popup["newReleaseButton_mc"];
    button.setFrameScript(scope_, button.totalFrames(), [this, popup, button] {
        button.stop();
        const bool closes = shell_.keys().newGame.remind_me.get() >= 4;
        popup["close_mc"].setVisible(closes);
        popup["remind_mc"].setVisible(!closes);
    });
    button.gotoAndPlay(2);
}

void Outreach::newgamenavigate() {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    shell_.ClickSound();
    keys.dont_showN.set(true);
    keys.get_now.set(true);
    openRemote(newGamelaunchLink + "&Tamboril_Wood");
    NG_.removeAddedChildren();
    shell_.analytics().logMoreGameTitlePage(
        promotionText(" installed remindme" + std::to_string(keys.remind_me.get()) + " time"));
}

void Outreach::remindFun() {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    keys.promoshowed.set(2);
    keys.SessionCheckFull.set(static_cast<int>(shell_.keys().shell.SessionNumber.get()));
    keys.remindLater.set(true);
    NG_.removeAddedChildren();
    glitterFun();
    keys.remind_me.set(keys.remind_me.get() + 1);
    shell_.analytics().logMoreGameTitlePage(promotionText("remind_later " + std::to_string(keys.remind_me.get())));
}

void Outreach::dontmcFun() {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    keys.promoshowed.set(2);
    keys.dont_showN.set(true);
    NG_.removeAddedChildren();
    glitterFun();
    shell_.analytics().logMoreGameTitlePage(promotionText("dont_show"));
}

void Outreach::glitterFun() {
    Clip glitter = shell_.getClass("glitter");
    if (!glitter) return;
    glitter.setName("glitter");
    GL_.addChild(glitter);
    GL_.show();
    GL_.raise();
    glitter.hide();
    Clip sparks = glitter["mc"];
    sparks.setFrameScript(scope_, "a1", [glitter, sparks] {
        glitter.show();
        sparks.gotoAndPlay(2);
    });
    sparks.setFrameScript(scope_, "a2", [glitter, sparks] {
        sparks.stop();
        glitter.hide();
        glitter.removeFromParent();
    });
    sparks.play();
}

}  // namespace tamboril
