#include "shell/shell.h"

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/app_update.h"
#include "shell/device_id.h"
#include "shell/push.h"

namespace tamboril {

namespace {

// The design package has loaded: the shell waits this long before it moves on to "Maintitle".
constexpr Milliseconds afterDesignPanel{1000};
constexpr int logoLastFrame = 72;
constexpr std::string_view appVersion = TAMBORIL_VERSION;

// The version text: "v" and the installed version.
std::string ver_bit() {
    return "v" + std::string(appVersion);
}

}  // namespace

Shell::Shell(const Platform& platform) : Shell(platform, makeLocalServices(platform)) {}

Shell::Shell(const Platform& platform, Services services)
    : platform_(platform),
      files_(platform.storage, record_, keys_),
      services_(std::move(services)),
      sounds_(platform.audio, platform.stage, keys_.shell, files_),
      analytics_(services_.analytics.get()),
      languagePanel(*this, platform.stage),
      focus(*this, platform),
      exitPanel(*this, focus, platform),
      settingsPanel(*this, platform),
      titleScreen(*this, settingsPanel, platform),
      popups(*this, platform),
      cloud(*this, platform),
      levelPackages(*this, platform, std::string(appVersion)),
      economy(*this, platform),
      outreach(*this, platform),
      commonRoot_(*this, platform),
      common_(platform.stage),
      scope_(platform.stage) {
    levels_ = std::make_unique<LevelLife>(*this, platform);
    auto opened = platform.packages.openBuiltIn("Shell");
    if (!opened.package) {
        platform.stage.reportMissing("package Shell (" + opened.error + ")");
        return;
    }
    packages_.push_back(opened.package);
    platform.stage.addAssets(opened.package->assets());
    clip_ = platform.stage.create("Shell");
    clip_.setName("Shell");
    platform.stage.root().addChild(clip_);
    // A shell without the start-up chain is artwork alone, as the test driver's own tests use.
    if (clip_.frameOf("declaration") == 0) return;
    bindFrames();
}

Shell::~Shell() {
    levels_.reset();
    scope_.clear();
    clip_.removeFromParent();
    clip_ = {};
    for (const auto& package : packages_) platform_.stage.removeAssets(*package->assets());
}

void Shell::bindFrames() {
    clip_.setFrameScript(scope_, 1, [this] { startUpFrame1(); });
    clip_.setFrameScript(scope_, "declaration", [this] { declaration(); });
    clip_.setFrameScript(scope_, "common", [this] { commonPackage(); });
    clip_.setFrameScript(scope_, "ganalytics", [this] { ganalytics(); });
    clip_.setFrameScript(scope_, "admob", [this] { admob(); });
    clip_.setFrameScript(scope_, "promote", [this] { promote(); });
    clip_.setFrameScript(scope_, "coremob", [this] { coremob(); });
    clip_.setFrameScript(scope_, "preloader", [this] { preloader(); });
    clip_.setFrameScript(scope_, "Maintitle", [this] { maintitle(); });
    clip_.setFrameScript(scope_, "Title", [this] { title(); });
    clip_.setFrameScript(scope_, "LangBg", [this] {
        levelPackages.languagePanelShown();
        languagePanel.show();
    });
    clip_.setFrameScript(scope_, "selectionLevel", [this] { levels_->selection.arrive(); });
    clip_.setFrameScript(scope_, "gamepage", [this] { levels_->level.arrive(); });
}

Clip Shell::getClass(std::string_view className) {
    // Every package the shell loads goes into the one class space, so one look-up finds them all.
    if (!platform_.stage.hasClass(className)) return {};
    return platform_.stage.create(className);
}

void Shell::handOverCommon(LevelContainer& level) {
    ShellKeys& keys = keys_.shell;
    common_.handOver(commonRoot_, level, keys.Language.get(), keys.Langstr.get());
}

void Shell::gotoScreen(std::string_view label) {
    clip_.gotoAndStop(label);
}

void Shell::startRewardCheck() {
    if (reward_called_) return;
    reward_called_ = true;
    economy.gettime();
}

// --- The start-up chain ---

void Shell::startUpFrame1() {
    clip_["btn"].onPress(scope_, [this] { clip_["alertmsg1"].setText(""); });
    // Defaults, the saved record, the five bracket files, and the record written back whole.
    files_.readAtStartUp();
    restoreLangstr();
    platform_.stage.setLanguage(keys_.shell.Language.get());
    // The referral ids of the outreach are made from it.
    DeviceId = deviceIdOf(platform_.storage, platform_.device);
    // The pop-ups first, so that the pause pop-up lies over them.
    popups.startUp();
    outreach.startUp();
    cloud.startUp();
    focus.startUp();
    levelPackages.startUp();
    // The adverts and the consent request.
    economy.startUp();

    Clip logo = clip_["Korvex"];
    logo.setFrameScript(scope_, logoLastFrame, [this] {
        platform_.audio.stopAll();
        clip_.gotoAndStop("declaration");
    });
    logo.gotoAndPlay(2);
    // The logo's chime is an effect: a player who turned effects off does not hear it at the next start.
    if (sounds_.effectsOn()) platform_.audio.play("logosnd");
    // The window itself is the landscape full screen of the desktop.
}

void Shell::notifyGS(std::string_view text) {
    Clip field = clip_["alertmsg1"];
    field.setText(field.text() + std::string(text) + "\n");
}

void Shell::restoreLangstr() {
    // A choice stores the button's number under `Langstr`, and the field holds it as text again.
    Value saved = record_.object().get("Langstr");
    if (auto number = fromValue<int>(saved); number && saved.as<std::string>() == nullptr) {
        if (*number >= 1 && *number <= 25) keys_.shell.Langstr.setUnsaved(std::to_string(*number));
    }
}

void Shell::declaration() {
    clip_["vTxt"].setText(ver_bit());
    popups.hideAsk();
    if (services_.review) setUpRating(*services_.review, platform_.settings.text("APP_ID"));
    levelPackages.declaration();
    clip_.gotoAndStop("common");
}

void Shell::commonPackage() {
    platform_.packages.loadBuiltIn(scope_, "CUI", [this](const PackageResult& loaded) { sndgraphicsLoaded(loaded); });
    // The store page and the settings panel come here.
    if (services_.update) startInAppUpdate(*services_.update, scope_);
    sounds_.gamesound1();
    clip_.gotoAndStop("ganalytics");
}

void Shell::sndgraphicsLoaded(const PackageResult& loaded) {
    addPackage(loaded);
}

void Shell::ganalytics() {
    cloud.CheckPlayGamesServices();
    outreach.startPromotions();
    outreach.startReferral();
    clip_.gotoAndStop("admob");
}

void Shell::admob() {
    keys_.shell.SessionNumber.set(keys_.shell.SessionNumber.get() + 1);
    files_.mainStorage();
    economy.daliybonuscheck();
    outreach.dailyreward_checkRefferalurl();
    clip_.gotoAndStop("promote");
}

void Shell::promote() {
    if (services_.push) setUpPushNotifications(*services_.push, scope_, keys_.shell, files_);
    clip_.gotoAndStop("coremob");
}

void Shell::coremob() {
    outreach.prepareMail();
    clip_.gotoAndStop("preloader");
}

void Shell::preloader() {
    exitPanel.startUp();
    outreach.newGamePromotion1();
    // The no-video panel's consent button is wired with the economy's panels, in frame 9.
    EFFNO = -1;
    loadSwf();
    popups.hideUpdateReward();
    // The level selection's not-released panel is made hidden at each of its arrivals.
}

void Shell::loadSwf() {
    ++EFFNO;
    platform_.packages.loadBuiltIn(scope_, arrSwfUrl.at(static_cast<std::size_t>(EFFNO)),
                                   [this](const PackageResult& loaded) { graphicsLoaded(loaded); });
}

void Shell::graphicsLoaded(const PackageResult& loaded) {
    addPackage(loaded);
    if (EFFNO < static_cast<int>(arrSwfUrl.size()) - 1) {
        loadSwf();
        return;
    }
    scope_.after(afterDesignPanel, [this] { clip_.gotoAndStop("Maintitle"); });
}

void Shell::addPackage(const PackageResult& loaded) {
    // Both packages ship with the app; one that cannot be opened is a broken install.
    if (!loaded.package) {
        platform_.stage.reportMissing("built-in package (" + loaded.error + ")");
        return;
    }
    packages_.push_back(loaded.package);
    platform_.stage.addAssets(loaded.package->assets());
    if (loaded.package->name() == "CUI") {
        common_.defineCuiClasses();
        commonLoaded_ = true;
    }
    if (loaded.package->name() == "DesignPanel") {
        languagePanel.defineClass();
        common_.defineDesignPanelClasses();
    }
}

void Shell::maintitle() {
    analytics_.logPlayerEntryEvent();
    // The spend panels, the earn-coins panel and its pop-ups, and the daily reward panel.
    economy.buildPanels();
    popups.showUpdateReward(levelPackages.remoteConfig.updateRewardDue());
    // The new-game and daily-invite pop-ups and the rate panels come here with their parts.
    if (keys_.shell.LangPanelSaw.get()) startRewardCheck();
    setlangvar = false;
    setanimvar_ = false;
    clip_.gotoAndStop(keys_.shell.LangPanelSaw.get() ? "Title" : "LangBg");
}

// --- Screens ---

void Shell::title() {
    analytics_.logGameversion(appVersion);
    // The version text is made afresh whenever the title is entered from another screen.
    clip_["vTxt"].setText(ver_bit());
    files_.reachedTitle();
    levelPackages.titleShown();
    titleScreen.arrive();
}

}  // namespace tamboril
