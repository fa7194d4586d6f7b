#pragma once

#include <memory>
#include <string>

#include "levels/select/packages/bulk_downloads.h"
#include "levels/select/packages/download_manager.h"
#include "levels/select/packages/level_loader.h"
#include "levels/select/packages/level_versions.h"
#include "levels/select/packages/package_fetch.h"
#include "levels/select/packages/package_store.h"
#include "levels/select/packages/remote_config.h"
#include "platform/package.h"
#include "platform/scope.h"

namespace tamboril {

class NetworkMonitor;
class Shell;
struct Platform;

// Everything about level packages that the shell holds: where they come from (the level loader), the
// version list and the remote configuration, the single download queue and the bulk pop-up, and the
// network monitor that the downloads and the adverts follow. Its artwork is the package "LevelPackages", put into the
// class space from start-up frame 1 on.
//
// What the level selection uses of it:
// - `source().open(n, loaded)` from a level button; `loaded` gets the verified package for the hand-over.
// - The icons `d1` to `d18` of the level panel (the selection's class "DownloadMark", four frames):
//   `downloads.levelinitialState(levels, page)` after each page is drawn, and
//   `downloads.Downloadlevelclicked1(k, level)` for a tap on icon k.
// - `bulk.Downloadlevelpopup()` for the level panel's download button.
// - `store.DeleteFile(n)` and, at a completion with auto-delete on, `downloads.DeleteFileCheck(n)`.
class LevelPackages {
public:
    LevelPackages(Shell& shell, const Platform& platform, std::string appVersion);
    ~LevelPackages();
    LevelPackages(const LevelPackages&) = delete;
    LevelPackages& operator=(const LevelPackages&) = delete;

    // Start-up frame 1: the pop-ups are made and the network monitor starts.
    void startUp();
    // Start-up frame 2: the level version check.
    void declaration();
    // Showing the title screen and the language panel hides the pop-ups of the downloads. The first
    // title of a run makes the update panel, which asks for the remote configuration.
    void titleShown();
    void languagePanelShown();

    LevelSource& source() { return loader; }

    PackageStore store;
    LevelVersions versions;
    LevelServer server;
    LevelLoader loader;
    DownloadManager downloads;
    BulkDownloads bulk;
    RemoteConfig remoteConfig;

private:
    void networkReport(bool reachable);

    Shell& shell_;
    const Platform& platform_;
    std::shared_ptr<Package> artwork_;
    std::unique_ptr<NetworkMonitor> monitor_;
    Scope scope_;
};

}  // namespace tamboril
