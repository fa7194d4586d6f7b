// The new-game promotion: a remote file that names the maker's newest game, its icon for the news panel,
// and the pop-up after a quit with get now, remind later (close after four reminders) and don't show.
#include "outreach/outreach.h"

#include "levels/select/level_life.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "platform/xml.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Begins and ends with a slash, so the bucket's own trailing slashes are removed before joining
// and a file name can follow directly.
constexpr std::string_view folder = "/brasscove_assets/externaloffers/multipleoffers/";
// The pop-up's package, stored by an earlier run; the icon is the same package taken from the bucket.
constexpr std::string_view popupPackage = "newGamepromotionsize2new";
// The day label of the analytics texts, which nothing sets.
constexpr std::string_view day = "null";

// A missing element reads as empty text, which then fails the test for "YES" and counts as 0 in
// wholeNumber.
std::string idOf(const XmlElement& root, std::string_view element) {
    const XmlElement* child = root.child(element);
    return child ? child->attribute("id") : std::string();
}

// std::stoi reads the leading digits, so "12b" gives 12. Text without a number, empty text and a
// value too large for int throw, and all of these become 0.
int wholeNumber(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Gives an empty address when STORAGE_BUCKET is not set; the callers take that as a sign to ask
// for nothing.
std::string Outreach::newGameFileUrl() const {
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    if (bucket.empty()) return {};
    while (bucket.back() == '/') bucket.pop_back();
    // The time since the start keeps every cache from answering.
    return bucket + std::string(folder) + "newGamePromotion.xml?" +
           std::to_string(platform_.device.wallClock() - startedAt_);
}

// With NewgameNameId "Foo" and the text "promotionshow" this gives "Foo nullDAY promotionshow".
// The name comes from the file, so it is empty until a full reading has been made.
std::string Outreach::promotionText(std::string_view what) const {
    return NewgameNameId + " " + std::string(day) + "DAY " + std::string(what);
}

// The light reading: it can load the icon but never opens the pop-up. The handle is kept in
// newGameTransfer_, which the other readings also use, so a later request takes its place.
void Outreach::newGamePromotion1() {
    const std::string url = newGameFileUrl();
    if (url.empty()) return;
    newGameTransfer_ = platform_.http.get({.url = url, .done = [this](const HttpResponse& response) {
                                               if (response.ok()) readNewGameFile(response.body, false);
                                           }});
}

// The full reading, which applies the pop-up rules as well as loading the icon.
void Outreach::newGamePromotion() {
    const std::string url = newGameFileUrl();
    if (url.empty()) return;
    newGameTransfer_ = platform_.http.get({.url = url, .done = [this](const HttpResponse& response) {
                                               if (response.ok()) readNewGameFile(response.body, true);
                                           }});
}

void Outreach::readNewGameFields(const XmlElement& root, bool readsPromoId) {
    newGamelaunch = idOf(root, "NewGameLaunch");
    newGamelaunchLink = idOf(root, "NewGamelink");
    newGamelaunchLink1 = idOf(root, "NewGamelink1");
    ChangeIdNewgame = idOf(root, "ChangeId");
    NewgameNameId = idOf(root, "NewGameName");
    // When this is skipped, PromoAirIDFullProm keeps the value of an earlier reading, and
    // promotesAnotherGame judges by that.
    if (readsPromoId) PromoAirIDFullProm = idOf(root, "PromoID");
    MaxsessionIdNewgame = wholeNumber(idOf(root, "MaxsessionId"));
}

// Keeps the game from advertising itself. An empty PromoID also counts as another game, so the
// fields have to be read before this is asked.
bool Outreach::promotesAnotherGame() const {
    return "air." + platform_.settings.text("APP_ID") != PromoAirIDFullProm;
}

void Outreach::readNewGameFile(const std::string& body, bool afterQuit) {
    auto root = parseXml(body);
    // Malformed text leaves the fields of the previous reading in place.
    if (!root) return;
    // This branch leaves ChangeIdNewgame, NewgameNameId and MaxsessionIdNewgame as they were, as
    // it has no use for them.
    if (!afterQuit) {
        newGamelaunch = idOf(*root, "NewGameLaunch");
        newGamelaunchLink = idOf(*root, "NewGamelink");
        newGamelaunchLink1 = idOf(*root, "NewGamelink1");
        PromoAirIDFullProm = idOf(*root, "PromoID");
        if (promotesAnotherGame() && newGamelaunch == "YES") loadIcon();
        return;
    }
    readNewGameFields(*root, true);
    const auto session = static_cast<std::int64_t>(shell_.keys().shell.SessionNumber.get());
    // The pop-up is held back until the third session, while the icon below has no such limit.
    if (promotesAnotherGame() && session >= 3) applyNewGameRules(false);
    if (promotesAnotherGame() && newGamelaunch == "YES") loadIcon();
}

void Outreach::applyNewGameRules(bool fewReminders) {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    const auto session = static_cast<std::int64_t>(shell_.keys().shell.SessionNumber.get());
    const bool on = newGamelaunch == "YES";
    // A ChangeId that sorts above the recorded one announces a new offer, so the answers to the
    // former one are cleared. The new id is recorded in NewgameComplete, once the package has
    // loaded.
    if (on && keys.ChangeIdNewCheck.get() < ChangeIdNewgame) {
        keys.dont_showN.set(false);
        keys.remindLater.set(false);
        keys.remind_me.set(0);
        keys.get_now.set(false);
    }
    // After a quit the pop-up waits for five reminders; the dormant readings show it only before them.
    const bool reminders = fewReminders ? keys.remind_me.get() < 5 : keys.remind_me.get() >= 5;
    if (on && !keys.dont_showN.get() && !keys.remindLater.get() && reminders) {
        newGameSwfLoad();
    } else if (on && !keys.dont_showN.get() && keys.remindLater.get() && reminders &&
               session >= std::int64_t{keys.SessionCheckFull.get()} + MaxsessionIdNewgame + 1) {
        // The wait after a remind later is over. Put off in session 10 with a MaxsessionId of 2,
        // the pop-up is due from session 13, that is 10 + 2 + 1; the sum is made in 64 bits so
        // that it cannot overflow an int.
        newGameSwfLoad();
        keys.remindLater.set(false);
    }
}

// --- The readings that nothing starts ---

void Outreach::newGamePromotionNew() {
    dormantReading({.versionElement = "TamborilWood", .readsPromoId = true});
}

void Outreach::newgamepromotionday1() {
    // The version element comes from the settings, and PromoID is not read. Unlike
    // newgamepromotionday2, this reading can also show the pop-up once for a new app version.
    dormantReading({.versionElement = platform_.settings.text("NEW_GAME_DAY_ELEMENT"),
                    .readsPromoId = false,
                    .showsForNewAppVersion = true});
}

void Outreach::newgamepromotionday2() {
    dormantReading({.versionElement = platform_.settings.text("NEW_GAME_DAY_ELEMENT"), .readsPromoId = false});
}

void Outreach::dormantReading(DormantReading reading) {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    // A pop-up that is still unanswered counts as remind later.
    if (keys.promoshowed.get() == 1) {
        // NewgameComplete sets 1 when the pop-up goes up, and 2 marks it as dealt with. These are
        // the writes remindFun makes, and they come before the address is tested, so they stand
        // even when no file is asked for.
        keys.promoshowed.set(2);
        keys.SessionCheckFull.set(static_cast<int>(shell_.keys().shell.SessionNumber.get()));
        keys.remindLater.set(true);
        keys.remind_me.set(keys.remind_me.get() + 1);
    }
    const std::string url = newGameFileUrl();
    if (url.empty()) return;
    // The reading is moved into the handler because the parameter is gone by the time the answer
    // arrives.
    newGameTransfer_ =
        platform_.http.get({.url = url, .done = [this, reading = std::move(reading)](const HttpResponse& response) {
                                if (response.ok()) readDormantFile(response.body, reading);
                            }});
}

void Outreach::readDormantFile(const std::string& body, const DormantReading& reading) {
    auto root = parseXml(body);
    if (!root) return;
    readNewGameFields(*root, reading.readsPromoId);
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    FullPromotionVersion = reading.versionElement.empty() ? std::string() : idOf(*root, reading.versionElement);
    const int version = wholeNumber(FullPromotionVersion);
    // A stored 3 and an announced 4 start a download. A missing or unreadable version is 0 and
    // does not exceed a stored 0 or more.
    if (keys.FullPromotion.get() < version) {
        // Allows the fall back to the bucket once more for this download.
        promo_load_error = false;
        downloadFullPromotionString(version);
    }
    const auto session = static_cast<std::int64_t>(shell_.keys().shell.SessionNumber.get());
    const bool gate = promotesAnotherGame() && session >= 3;
    if (gate) {
        applyNewGameRules(true);
        const double appVersion = shell_.settingsPanel.CurrentVer;
        // Recording the version right after the call limits this to one attempt per app version;
        // equal or older versions do nothing.
        if (reading.showsForNewAppVersion && keys.lastVer.get() < appVersion) {
            newGameSwfLoad();
            keys.lastVer.set(appVersion);
        }
    }
    // The day readings load the icon only inside the gate of three starts.
    const bool iconGate = reading.readsPromoId ? promotesAnotherGame() : gate;
    if (iconGate && newGamelaunch == "YES") loadIcon();
}

// Tries the studio host first and goes straight to the bucket when no host is set. The version is
// passed along so that the answer can record it.
void Outreach::downloadFullPromotionString(int version) {
    std::string studio = platform_.settings.text("STUDIO_HOST");
    while (!studio.empty() && studio.back() == '/') studio.pop_back();
    if (studio.empty()) return fetchPopupPackage(bucketPackageUrl(), true, version);
    fetchPopupPackage(studio + "/korvexgames/ingamepromotion/" + std::string(popupPackage) + "?", false, version);
}

// Stores the package under popupPackage for newGameSwfLoad to open later. The request is capped at
// 32 << 20, which is 33554432 bytes.
void Outreach::fetchPopupPackage(const std::string& url, bool fromBucket, int version) {
    if (url.empty()) return;
    // The attempt at the bucket starts inside the first one's answer, so it needs a transfer of its own.
    (fromBucket ? popupFallback_ : popupDownload_) =
        platform_.http.get({.url = url,
                            .done =
                                [this, fromBucket, version](const HttpResponse& response) {
                                    // Just a 404 from the studio host leads to the bucket, and
                                    // promo_load_error limits that to one time. Other failures end
                                    // the attempt and leave the stored package alone.
                                    if (response.status == 404 && !fromBucket && !promo_load_error) {
                                        promo_load_error = true;
                                        return fetchPopupPackage(bucketPackageUrl(), true, version);
                                    }
                                    // Tested before it is stored, so that a bad download never replaces a good package,
                                    // and its version is recorded only once the package is on disk.
                                    if (!response.ok() || !platform_.packages.isAuthentic(popupPackage, response.body))
                                        return;
                                    // When the write fails FullPromotion keeps its old number, so
                                    // a later reading finds the announced version newer and
                                    // downloads again.
                                    if (!platform_.storage.write(popupPackage, response.body)) return;
                                    if (fromBucket) {
                                        shell_.analytics().logGameCLOUDserver("ingamepromotion");
                                    } else {
                                        shell_.analytics().logGamePLIMSAserver("ingamepromotion");
                                    }
                                    shell_.keys().newGame.FullPromotion.set(version);
                                },
                            .maxBytes = std::size_t{32} << 20});
}

// Empty when the bucket setting is missing or holds nothing but slashes; fetchPopupPackage and
// loadIcon both stop on that.
std::string Outreach::bucketPackageUrl() const {
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    while (!bucket.empty() && bucket.back() == '/') bucket.pop_back();
    if (bucket.empty()) return {};
    return bucket + std::string(folder) + std::string(popupPackage) + "?";
}

void Outreach::loadIcon() {
    const std::string url = bucketPackageUrl();
    if (url.empty()) return;
    // Fetched as bytes and verified like every package from outside; its classes stay its own.
    iconTransfer_ =
        platform_.http.get({.url = url,
                            .done =
                                [this](const HttpResponse& response) {
                                    if (!response.ok() || !platform_.packages.isAuthentic(popupPackage, response.body))
                                        return;
                                    platform_.packages.loadSigned(
                                        scope_, std::string(popupPackage), response.body, [this](PackageResult result) {
                                            if (!result.package) return;
                                            // Set as soon as the package opens, even if no icon
                                            // can be made from it. LevelSelection::showNewsMarker
                                            // reads it.
                                            newgameswf = true;
                                            Clip icon = platform_.stage.create(result.package->assets(), "newgame1");
                                            // The shell's own class of that name stands in when
                                            // the package has none.
                                            if (!icon) icon = shell_.getClass("newgame1");
                                            if (!icon) return;
                                            // The package is moved out after create has used its
                                            // assets, and iconPackage_ then keeps it owned along
                                            // with iconmc.
                                            iconPackage_ = std::move(result.package);
                                            iconmc = icon;
                                        });
                                },
                            .maxBytes = std::size_t{32} << 20});
}

// Opens the package from storage and does not download. Without a stored package it ends quietly
// and no key changes.
void Outreach::newGameSwfLoad() {
    auto bytes = platform_.storage.read(popupPackage);
    if (!bytes) return;
    platform_.packages.loadSigned(scope_, std::string(popupPackage), std::move(*bytes), [this](PackageResult result) {
        if (result.package) NewgameComplete(std::move(result.package));
    });
}

void Outreach::NewgameComplete(std::shared_ptr<Package> package) {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    // Recorded before the tests below, so the offer counts as known even when the pop-up cannot be
    // shown now, and applyNewGameRules stops clearing the answers for it.
    keys.ChangeIdNewCheck.set(ChangeIdNewgame);
    shell_.record().object().set("NewgameNameIdChange", Value(ChangeIdNewgame));
    // Over a level in play it waits; the answers above are kept for the next reading. At the level's
    // congratulation the play is over, so it may show.
    if (shell_.screen() == "game page" && shell_.levels().level.state() != "cong") return;
    Clip popup = platform_.stage.create(package->assets(), "NewGamePromotion");
    if (!popup) return;
    // Held in a member because package is a local owner that ends with this call, while the pop-up
    // stays on the stage.
    newGamePackage_ = std::move(package);
    popup.setName("NewGameMC");
    shell_.analytics().logMoreGameTitlePage(promotionText("promotionshow"));
    // Stays 1 until remindFun or dontmcFun writes 2; dormantReading looks for it.
    keys.promoshowed.set(1);
    // Clears a former pop-up first, so that one at most is on the layer.
    NG_.removeAddedChildren();
    NG_.addChild(popup);
    NG_.show();
    NG_.raise();
    popup["newReleaseButton_mc.newReleaseButton"].on(Event::Click, scope_, "newgamenavigate",
                                                     [this] { newgamenavigate(); });
    popup["remind_mc"].on(Event::Click, scope_, "remindFun", [this] { remindFun(); });
    popup["close_mc"].on(Event::Click, scope_, "remindFun", [this] { remindFun(); });
    popup["dont_mc"].on(Event::Click, scope_, "dontmcFun", [this] { dontmcFun(); });
    // Both ways out stay hidden until the button's animation reaches its last frame, where the
    // script below shows one of them. Both lead to remindFun, so closing also counts as a
    // reminder.
    popup["close_mc"].hide();
    popup["remind_mc"].hide();
    Clip button = popup["newReleaseButton_mc"];
    button.setFrameScript(scope_, button.totalFrames(), [this, popup, button] {
        button.stop();
        // After 3 reminders remind_mc is still shown; from the 4th on close_mc takes its place.
        const bool closes = shell_.keys().newGame.remind_me.get() >= 4;
        popup["close_mc"].setVisible(closes);
        popup["remind_mc"].setVisible(!closes);
    });
    button.gotoAndPlay(2);
    if (shell_.screen() == "Title") shell_.titleScreen.refreshNewsBadge();
}

void Outreach::newgamenavigate() {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    shell_.ClickSound();
    // applyNewGameRules shows nothing while this is set, so a taken offer stays away until a
    // higher ChangeId clears it.
    keys.dont_showN.set(true);
    keys.get_now.set(true);
    openRemote(newGamelaunchLink + "&Tamboril_Wood");
    NG_.removeAddedChildren();
    shell_.analytics().logMoreGameTitlePage(
        promotionText(" installed remindme" + std::to_string(keys.remind_me.get()) + " time"));
    // The offer is taken, so the badge no longer waits for it.
    if (shell_.screen() == "Title") shell_.titleScreen.refreshNewsBadge();
}

void Outreach::remindFun() {
    NewGamePromotionKeys& keys = shell_.keys().newGame;
    keys.promoshowed.set(2);
    // The session from which applyNewGameRules counts the wait.
    keys.SessionCheckFull.set(static_cast<int>(shell_.keys().shell.SessionNumber.get()));
    keys.remindLater.set(true);
    NG_.removeAddedChildren();
    glitterFun();
    // Raised before the analytics line, so that the number reported includes this reminder.
    keys.remind_me.set(keys.remind_me.get() + 1);
    shell_.analytics().logMoreGameTitlePage(promotionText("remind_later " + std::to_string(keys.remind_me.get())));
}

// Unlike newgamenavigate it leaves get_now unset, so the pop-up stops but the news mark can
// remain.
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
    // Kept out of sight until the sparks reach label a1, which shows the clip and plays on from
    // frame 2; label a2 stops it and takes it off the layer. The scripts hold copies of the clip
    // handles, because the locals are gone by then.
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
    // Started last, once both labels have their scripts.
    sparks.play();
}

}  // namespace tamboril
