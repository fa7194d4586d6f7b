#pragma once

#include <vector>

#include "levels/select/packages/package_fetch.h"
#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class DownloadManager;
class Shell;
struct Platform;

// The bulk download pop-up: the packages of five packs of levels fetched in turn, counted and deleted
// together, and the switch that deletes completed levels' packages. Its queue of packs runs beside the
// single download queue, one request at a time.
class BulkDownloads {
public:
    BulkDownloads(Shell& shell, const Platform& platform, LevelServer& server, DownloadManager& single);
    ~BulkDownloads();

    static constexpr int packCount = 5;
    // The first and last level of pack k, 1 to 5: 6-10, 11-20 ... 41-50.
    static int firstLevel(int pack);
    static int lastLevel(int pack);
    // Caption frames.
    enum Caption { Ready = 1, Full = 2, InProcess = 3 };

    // Makes the pop-up, hidden, on top of the stage.
    void startUp();
    // `Downloadlevelpopup`: the title's and the level panel's buttons.
    void Downloadlevelpopup();
    void Downloadlevelpopup_close();
    // Showing the title screen: the pop-up hides on its first page and the packs waiting are dropped; a
    // pack under way runs on. The language panel only hides it.
    void titleShown();
    void languagePanelShown();
    // The network monitor's reports, while the pop-up is shown.
    void networkReport(bool reachable);

    const Clip& popup() const { return download_popup; }
    const std::vector<int>& queue() const { return downloadQueArray; }
    bool downloadproceesing = false;

private:
    int storedCount(int pack) const;
    bool full(int pack) const;
    bool queued(int pack) const;
    void Downloadpop_visible();
    void recount();
    void drawRow(int pack);
    void Downloadlevel_next();
    void Downloadlevel_prev();
    void chk_box_clicked();
    void Bulk_Downloadinit(int pack);
    void startPack(int pack);
    void Bulk_level_download_init();
    void bulk_levelDownload_Direction();
    void packFailed(int level);
    void endPack();
    void Bulk_deleteinit(int pack);
    void deletePack(int pack);

    Shell& shell_;
    const Platform& platform_;
    LevelServer& server_;
    DownloadManager& single_;
    Clip download_popup;
    std::vector<int> downloadQueArray;
    PackageFetch fetch_;
    int download_limit = 0;
    int download_count = 0;
    int end_limit = 0;
    Scope scope_;
};

}  // namespace tamboril
