/*
 * Fetches packs of levels in turn and shows in a pop-up how much of each is stored. A tap queues a
 * pack, and `startPack` sets its range when no other pack is under way. From there two methods
 * call each other level by level, passing over stored packages, until `endPack` takes the pack off
 * the queue and starts the next. Rows are drawn from a fresh count of the store. Deleting a pack
 * goes through the confirmation of `single_`, which holds the pending deletion in `packDelete`.
 * `startUp` makes the clip that the rest draws on.
 */
#include "levels/select/packages/bulk_downloads.h"

#include <algorithm>
#include <string>

#include "levels/select/packages/download_manager.h"
#include "levels/select/packages/package_store.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int boxClear = 1;
constexpr int boxTicked = 2;
constexpr int levelsPerPack = 10;

}  // namespace

// Pack 1 starts after the levels that come inside the app, so it is shorter than the others. For
// pack 3 the result is (3 - 1) * 10 + 1 = 21.
int BulkDownloads::firstLevel(int pack) {
    return pack == 1 ? levelsInApp + 1 : (pack - 1) * levelsPerPack + 1;
}

int BulkDownloads::lastLevel(int pack) {
    return pack * levelsPerPack;
}

BulkDownloads::BulkDownloads(Shell& shell, const Platform& platform, LevelServer& server, DownloadManager& single)
    : shell_(shell), platform_(platform), server_(server), single_(single), fetch_(server), scope_(platform.stage) {}

BulkDownloads::~BulkDownloads() {
    download_popup.removeFromParent();
}

void BulkDownloads::startUp() {
    // A second call leaves at once, so the pop-up is made and its buttons are wired a single time.
    if (download_popup) return;
    download_popup = platform_.stage.create("BulkDownloadPopup");
    download_popup.setName("download_popup");
    platform_.stage.root().addChild(download_popup);
    download_popup.hide();
    download_popup["closeBtn"].onPress(scope_, [this] { Downloadlevelpopup_close(); });
    download_popup["nextBtn"].onPress(scope_, [this] { Downloadlevel_next(); });
    download_popup["prevBtn"].onPress(scope_, [this] { Downloadlevel_prev(); });
    download_popup["chk_box"].onPress(scope_, [this] { chk_box_clicked(); });
    for (int pack = 1; pack <= packCount; ++pack) {
        const std::string k = std::to_string(pack);
        download_popup["delete_btn" + k].onPress(scope_, [this, pack] { Bulk_deleteinit(pack); });
        download_popup["p_txt" + k].setTextKey("bulk.pack",
                                               {std::to_string(firstLevel(pack)), std::to_string(lastLevel(pack))});
    }
}

// Asks the store about each level at every call, so packages that the single queue stored or
// deleted are counted correctly too.
int BulkDownloads::storedCount(int pack) const {
    int count = 0;
    for (int level = firstLevel(pack); level <= lastLevel(pack); ++level) count += server_.store.stored(level);
    return count;
}

// The size comes from the pack's range: pack 1 is full at 10 - 6 + 1 = 5 packages, pack 2 at 20 -
// 11 + 1 = 10.
bool BulkDownloads::full(int pack) const {
    return storedCount(pack) == lastLevel(pack) - firstLevel(pack) + 1;
}

bool BulkDownloads::queued(int pack) const {
    return std::ranges::find(downloadQueArray, pack) != downloadQueArray.end();
}

void BulkDownloads::Downloadlevelpopup() {
    shell_.ClickSound();
    // Drops a pack deletion that was never answered; otherwise the next yes in the delete
    // confirmation would delete that pack.
    single_.packDelete = {};
    download_popup.raise();
    download_popup.show();
    Downloadpop_visible();
}

void BulkDownloads::Downloadpop_visible() {
    const bool autoDelete = shell_.keys().downloads.completed_levels_delete.get();
    download_popup["chk_box"].gotoAndStop(autoDelete ? boxTicked : boxClear);
    const bool offline = single_.offline();
    // `offline()` is also true without a server address, so the text tells the two causes apart.
    download_popup["txtInfo1"].setTextKey(server_.srcUrl.empty() ? "download.noServer" : "bulk.offline");
    download_popup["txtInfo1"].setVisible(offline);
    for (int pack = 1; pack <= packCount; ++pack) {
        const std::string k = std::to_string(pack);
        Clip button = download_popup["down_btn" + k];
        // While offline the note stands where the download buttons are.
        button.setVisible(!offline);
        if (!offline) button.onPress(scope_, [this, pack] { Bulk_Downloadinit(pack); });
    }
    recount();
}

void BulkDownloads::recount() {
    DownloadKeys& keys = shell_.keys().downloads;
    for (int pack = 1; pack <= packCount; ++pack) {
        // The count is set in the keys here; `mainStorage` follows when the pop-up closes.
        keys.loader_count[pack].set(storedCount(pack));
        drawRow(pack);
    }
}

void BulkDownloads::drawRow(int pack) {
    if (!download_popup) return;
    const std::string k = std::to_string(pack);
    const int count = storedCount(pack);
    const bool isFull = full(pack);
    Clip caption = download_popup["down_text" + k];
    // Full comes before queued: when the last package arrives, `recount` draws the row while the
    // pack is still in the queue, and the caption must already say Full.
    caption.gotoAndStop(isFull ? Full : queued(pack) ? InProcess : Ready);
    // Offline only a full pack keeps its caption; the note says why the others cannot be fetched.
    caption.setVisible(isFull || !single_.offline());
    // The bar has no frame for none: it waits at its first, one level's fill, with the fill taken away.
    Clip bar = download_popup["loader" + k];
    bar.gotoAndStop(std::max(1, count));
    bar["fill"].setVisible(count > 0);
    download_popup["txt" + k].setText(std::to_string(count));
    download_popup["delete_btn" + k].setVisible(isFull);
}

void BulkDownloads::Downloadlevel_next() {
    shell_.ClickSound();
    if (download_popup.currentFrame() < download_popup.totalFrames()) download_popup.nextFrame();
    Downloadpop_visible();
}

void BulkDownloads::Downloadlevel_prev() {
    shell_.ClickSound();
    if (download_popup.currentFrame() > 1) download_popup.prevFrame();
    Downloadpop_visible();
}

void BulkDownloads::chk_box_clicked() {
    shell_.ClickSound();
    Saved<bool>& autoDelete = shell_.keys().downloads.completed_levels_delete;
    // The frame on show decides, not the saved value: a box at frame 2 goes to 1 and saves false.
    const bool ticked = download_popup["chk_box"].currentFrame() != boxTicked;
    download_popup["chk_box"].gotoAndStop(ticked ? boxTicked : boxClear);
    autoDelete.set(ticked);
}

void BulkDownloads::Downloadlevelpopup_close() {
    single_.packDelete = {};
    shell_.ClickSound();
    download_popup.hide();
    shell_.files().mainStorage();
    // Packs may have been stored or deleted while the pop-up was open, and `deletePack` leaves the
    // level icons alone, so they are drawn again here.
    single_.redraw();
}

// While a pack is under way, a tap just queues its pack, and at most once. After a failure the
// tapped pack starts first, even from further back: with 3 and 4 waiting, a tap on 4 runs 4, and
// `endPack` then goes on with 3.
void BulkDownloads::Bulk_Downloadinit(int pack) {
    shell_.ClickSound();
    if (single_.offline()) return;
    shell_.analytics().logLevelbulkdownload(std::to_string(pack));
    if (!queued(pack)) downloadQueArray.push_back(pack);
    drawRow(pack);
    if (!downloadproceesing) startPack(pack);
}

void BulkDownloads::startPack(int pack) {
    downloadproceesing = true;
    download_limit = pack;
    download_count = firstLevel(pack);
    end_limit = lastLevel(pack);
    Bulk_level_download_init();
}

// Handles the level in `download_count`. A stored level moves straight on without a request; for
// any other, the `stored` callback takes the next step, so one request runs at a time.
void BulkDownloads::Bulk_level_download_init() {
    drawRow(download_limit);
    if (download_count > end_limit) return endPack();
    if (server_.store.stored(download_count)) return bulk_levelDownload_Direction();
    fetch_.start(download_count, {.stored =
                                      [this](int, bool) {
                                          recount();
                                          bulk_levelDownload_Direction();
                                      },
                                  .failed = [this](int level, FetchFailure) { packFailed(level); }});
}

// Steps up to and including `end_limit`: in pack 1, level 9 leads to 10, and after 10 the pack
// ends.
void BulkDownloads::bulk_levelDownload_Direction() {
    if (download_count < end_limit) {
        ++download_count;
        Bulk_level_download_init();
        return;
    }
    endPack();
}

void BulkDownloads::endPack() {
    const int ended = download_limit;
    downloadproceesing = false;
    // The pack leaves the queue before its row is drawn; a pack that is not full would otherwise
    // keep the InProcess caption.
    std::erase(downloadQueArray, ended);
    drawRow(ended);
    if (!downloadQueArray.empty()) startPack(downloadQueArray.front());
}

void BulkDownloads::packFailed(int level) {
    // The pack stops at the level that failed; what it stored stays, the packs behind it wait for a tap.
    const int ended = download_limit;
    downloadproceesing = false;
    server_.store.DeleteFile(level);
    std::erase(downloadQueArray, ended);
    drawRow(ended);
}

void BulkDownloads::Bulk_deleteinit(int pack) {
    // Set before the pop-up is shown, because `level_delete_popupshow` reads it to choose the text
    // for a pack. When the player has chosen not to be asked, it is cleared again and the pack is
    // deleted at once.
    single_.packDelete = [this, pack] { deletePack(pack); };
    if (!shell_.keys().downloads.level_delete_conform.get()) {
        single_.level_delete_popupshow(firstLevel(pack), lastLevel(pack));
        return;
    }
    single_.packDelete = {};
    deletePack(pack);
}

void BulkDownloads::deletePack(int pack) {
    for (int level = firstLevel(pack); level <= lastLevel(pack); ++level) single_.Deleteleve2(level);
    recount();
}

// After a failure no pack is under way, so the whole queue is emptied. With 2, 3 and 4 queued and
// 2 running, just 2 is left.
void BulkDownloads::titleShown() {
    download_popup.hide();
    download_popup.gotoAndStop(1);
    single_.packDelete = {};
    // The pack under way stays first in the queue and runs to its end; the others are dropped.
    std::erase_if(downloadQueArray, [this](int pack) { return !(downloadproceesing && pack == download_limit); });
}

void BulkDownloads::languagePanelShown() {
    download_popup.hide();
    download_popup.gotoAndStop(1);
}

// The redraw asks `single_.offline()` instead of using `reachable`, so the download manager must
// have had the same report first.
void BulkDownloads::networkReport(bool reachable) {
    if (!download_popup.visible()) return;
    Downloadpop_visible();
    (void)reachable;
}

}  // namespace tamboril
