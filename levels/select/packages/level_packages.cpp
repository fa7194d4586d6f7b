/*
 * Builds the parts that fetch, store, version and load level packages around one shared
 * `LevelServer`, and passes events on to them. `startUp` must get the artwork into the stage
 * before the pop-ups are started. From then on the network monitor's reports go through
 * `networkReport` to the economy, the download queue and the bulk pop-up.
 */
#include "levels/select/packages/level_packages.h"

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

// Members are initialised in the order the class declares them: `store` and `versions` must stay
// before `server`, which refers to both, and `server` before the loader and the downloads that
// take it.
LevelPackages::LevelPackages(Shell& shell, const Platform& platform, std::string appVersion)
    : store(platform.storage),
      versions(platform.http, store, shell.keys().downloads),
      server{.http = platform.http,
             .packages = platform.packages,
             .store = store,
             .versions = versions,
             .srcUrl = LevelServer::folder(platform.settings.text("LEVEL_SERVER")),
             .new_srcUrl = LevelServer::folder(platform.settings.text("LEVEL_MIRROR"))},
      loader(shell, platform, server),
      downloads(shell, platform, server),
      bulk(shell, platform, server, downloads),
      remoteConfig(shell, platform, std::move(appVersion)),
      shell_(shell),
      platform_(platform),
      scope_(platform.stage) {}

LevelPackages::~LevelPackages() {
    // The monitor's callback captures `this`, so the scope is cleared and the monitor stopped
    // here, while the members that `networkReport` uses still exist.
    scope_.clear();
    if (monitor_) monitor_->stop();
    monitor_.reset();
    if (artwork_) platform_.stage.removeAssets(*artwork_->assets());
}

void LevelPackages::startUp() {
    if (!artwork_) {
        auto opened = platform_.packages.openBuiltIn("LevelPackages");
        if (!opened.package) {
            platform_.stage.reportMissing("package LevelPackages (" + opened.error + ")");
            // Without the artwork nothing below starts. `artwork_` stays null, so a later call
            // tries to open it again and `titleShown` makes no update panel.
            return;
        }
        artwork_ = opened.package;
        platform_.stage.addAssets(artwork_->assets());
    }
    downloads.startUp();
    bulk.startUp();
    // The factory may be unset; `monitor_` then stays null and no reports come.
    if (!monitor_ && shell_.services().newNetworkMonitor) monitor_ = shell_.services().newNetworkMonitor();
    if (monitor_) monitor_->start(scope_, [this](bool reachable) { networkReport(reachable); });
}

void LevelPackages::declaration() {
    versions.levelVersionCheckFun(server.srcUrl);
}

void LevelPackages::networkReport(bool reachable) {
    shell_.economy.onConnection(reachable);
    downloads.networkReport(reachable);
    bulk.networkReport(reachable);
}

void LevelPackages::titleShown() {
    downloads.hidePopups();
    bulk.titleShown();
    // The update panel belongs to the title screen: it is made, and reads the remote configuration, at
    // the first arrival of a run, over the title and never over the language panel.
    if (artwork_ && !remoteConfig.updatePanel()) remoteConfig.startUp();
}

void LevelPackages::languagePanelShown() {
    downloads.hidePopups();
    bulk.languagePanelShown();
}

}  // namespace tamboril
