#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "levels/select/packages/package_fetch.h"
#include "platform/clip.h"
#include "platform/scope.h"
#include "shell/record/saved.h"

namespace tamboril {

class Shell;
struct Platform;

// The download icons beside the level buttons: one queue that fetches a level's package at a time, the
// deletion of stored packages, the download and delete confirmations with their boxes for not asking
// again, and the no-internet pop-up. Icons show what the storage directory holds, never an old list.
class DownloadManager {
public:
    DownloadManager(Shell& shell, const Platform& platform, LevelServer& server);
    ~DownloadManager();

    // The icon frames.
    enum IconFrame { Absent = 1, Queued = 2, Stored = 3, InsideApp = 4 };
    static constexpr int iconsPerPage = 18;

    // Makes the three pop-ups, hidden, on top of the stage.
    void startUp();
    // `levelinitialState`: the level panel `levels` shows page 1 to 4; its icons `d1` to `d18` are drawn
    // from the stored files. The panel is kept for later redraws until the next call.
    void levelinitialState(const Clip& levels, int page);
    // The same for the panel and page of the last call.
    void redraw() { levelinitialState(levels_, pageNumber_); }
    // `Downloadlevelclicked1`: icon k of the page was tapped, standing for `level`.
    void Downloadlevelclicked1(int k, int level);
    // The level an icon of a page stands for, 0 for none.
    static int levelOfIcon(int k, int page);

    // `Deletelevel` redraws the level's icon, `Deleteleve2` leaves the icons alone.
    void Deletelevel(int level);
    void Deleteleve2(int level);
    // `DeleteFileCheck`: the auto-delete at the completion of `level`: every other completed level's
    // package goes, and leaves the list of stored levels.
    void DeleteFileCheck(int level);

    // The network monitor's reports.
    void networkReport(bool reachable);
    bool isNetworkFailed() const { return isNetworkFailed_; }
    // No level can be fetched now: the network is down or no level server is set.
    bool offline() const;

    // The delete confirmation asks about a pack of the bulk pop-up while this is set; its yes button then
    // calls it instead of deleting one level.
    std::function<void()> packDelete;
    void level_delete_popupshow(int firstLevel = 0, int lastLevel = 0);
    // Showing the title screen or the language panel hides the three pop-ups.
    void hidePopups();

    const std::vector<int>& queue() const { return download_progressArr; }
    bool busy() const { return fetch_.busy(); }
    const Clip& loadPopup() const { return level_load_popup; }
    const Clip& deletePopup() const { return level_delete_popup; }
    const Clip& noInternetPopup() const { return nointernet_popup; }

private:
    bool selectionShown() const;
    void stateChange();
    int iconFrame(int level) const;
    Clip icon(int level) const;
    void level_download_check(int level);
    void level_download_init();
    void stored(int level);
    void failed(int level);
    void level_load_popupshow();
    void nointernet_popup_show();
    void armTickBox(const Clip& popup, Saved<bool>& dontAsk);

    Shell& shell_;
    const Platform& platform_;
    LevelServer& server_;
    std::vector<int> download_progressArr;
    PackageFetch fetch_;
    bool isNetworkFailed_ = false;
    int d_level_num = 0;
    int str_num = 0;
    Clip levels_;
    int pageNumber_ = 0;
    Clip level_load_popup;
    Clip level_delete_popup;
    Clip nointernet_popup;
    Scope scope_;
};

}  // namespace tamboril
