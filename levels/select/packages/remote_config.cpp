#include "levels/select/packages/remote_config.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Text read into a whole-number field: the number it starts with, or nothing.
std::optional<int> wholeNumber(std::string_view text) {
    int number = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{}) return std::nullopt;
    return number;
}

std::string attributeOf(const XmlElement& root, std::string_view element, std::string_view attribute) {
    const XmlElement* child = root.child(element);
    return child ? child->attribute(attribute) : std::string();
}

}  // namespace

std::optional<double> versionNumber(std::string_view text) {
    double number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

RemoteConfig::RemoteConfig(Shell& shell, const Platform& platform, std::string appVersion)
    : architecture(platform.settings.text("ARCHITECTURE")),
      CurrentVer(std::move(appVersion)),
      shell_(shell),
      platform_(platform),
      scope_(platform.stage) {}

RemoteConfig::~RemoteConfig() {
    panel_.removeFromParent();
}

void RemoteConfig::startUp() {
    if (!panel_) {
        panel_ = platform_.stage.create("UpdatePanel");
        panel_.setName("updatePanel");
        platform_.stage.root().addChild(panel_);
        panel_["closeBtn"].onPress(scope_, [this] { closeBtnFun(); });
        panel_["txt1"].setInteractive(false);
    }
    panel_.hide();
    shell_.settingsPanel.CurrentVer = versionNumber(CurrentVer).value_or(0);
    const std::string host = platform_.settings.text("CONFIG_HOST");
    if (host.empty()) return;
    const auto sinceStart = std::chrono::duration_cast<Milliseconds>(platform_.stage.now()).count();
    const std::string folder = host.back() == '/' ? host : host + "/";
    request_ = platform_.http.get({.url = folder + std::string(path) + "?" + std::to_string(sinceStart),
                                   .done = [this](const HttpResponse& response) {
                                       // There is no error handler: a failed request changes nothing.
                                       if (response.ok()) processXML(response.body);
                                       request_.reset();
                                   }});
}

void RemoteConfig::processXML(std::string_view text) {
    parsed_ = parseXml(text);
    if (!parsed_) return;
    const XmlElement& root = *parsed_;
    version1 = attributeOf(root, architecture == "armv7" ? "Quillamoorv7" : "Quillamoorv8", "id");
    newvar = attributeOf(root, "NewGame", "var1");
    newgameavailable = attributeOf(root, "NewGame", "available");
    newgameicon = attributeOf(root, "NewGame", "icon");
    newgamelink = attributeOf(root, "NewGame", "link");
    urlLocal = attributeOf(root, "NewLocalServer", "link");

    RemoteConfigKeys& keys = shell_.keys().remoteConfig;
    // The next category counts one more, so the count stops one short of the largest whole number.
    const int upcoming = std::min(wholeNumber(attributeOf(root, "Categorycount", "id1")).value_or(0),
                                  std::numeric_limits<int>::max() - 1);
    keys.upcoming1.set(upcoming);
    keys.upcoming2.set(upcoming + 1);
    keys.cate2.set(attributeOf(root, "cate2", "id"));
    keys.cate3.set(attributeOf(root, "cate3", "id"));
    // An absent or garbled count would bar every level; the count of the last good file stays.
    if (auto released = wholeNumber(attributeOf(root, "swfcount", "id")); released && *released >= 0) {
        keys.swftotal.set(*released);
    }

    SettingsPanel& settings = shell_.settingsPanel;
    settings.version1 = versionNumber(version1);
    settings.newgameavailable = newgameavailable == "YES";
    settings.newvar = newvar;
    // The news panel's new-game bar reads the same announcement.
    shell_.outreach.newgameavailable = newgameavailable;
    shell_.outreach.newvar = newvar;

    const auto installed = versionNumber(CurrentVer);
    const auto newest = versionNumber(version1);
    if (installed && newest && *installed < *newest && attributeOf(root, "UpdatePanel", "id") == "YES") {
        panel_.show();
        panel_["goStoreBtn"].onPress(scope_, [this] { Func(); });
        shell_.keys().shell.IsUpdateClicked.set(true);
        shell_.files().storeData1();
    }
    // The file is asked for at the first showing of the title, after start-up frame 9 looked for the
    // update reward: an announced update that now runs is rewarded here.
    if (shell_.screen() == "Title") shell_.popups.showUpdateReward(updateRewardDue());
}

bool RemoteConfig::updateRewardDue() const {
    return shell_.keys().shell.IsUpdateClicked.get() && !version1.empty() && version1 == CurrentVer;
}

void RemoteConfig::Func() {
    shell_.ClickSound();
    parsed_.reset();
    const std::string store = platform_.settings.text("STORE_PAGE");
    if (!store.empty()) platform_.device.openLink(store);
}

void RemoteConfig::closeBtnFun() {
    shell_.ClickSound();
    parsed_.reset();
    panel_.hide();
}

}  // namespace tamboril
