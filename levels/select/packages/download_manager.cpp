/*
 * Keeps the download icons in step with the stored packages and works through a queue of levels,
 * fetching the front one. A tap on an icon leads to a download or a deletion, with a confirmation
 * in between unless the player has ticked its box; `d_level_num` carries the tapped level over to
 * the yes buttons. A level stays in the queue while it is fetched. `stored` removes it and starts
 * the next, while `failed` leaves it in front for `networkReport` to take up again. `startUp` has
 * to run before a pop-up can be shown.
 */
#include "levels/select/packages/download_manager.h"

#include <algorithm>
#include <string>

#include "levels/select/packages/package_store.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int boxClear = 1;
constexpr int boxTicked = 2;

void removeLevel(DownloadKeys& keys, int level) {
    List list = keys.download_completedArr.get();
    list.remove(Value(level));
    keys.download_completedArr.set(list);
}

Clip makePopup(Stage& stage, std::string_view className, std::string name) {
    Clip popup = stage.create(className);
    popup.setName(std::move(name));
    stage.root().addChild(popup);
    popup.hide();
    return popup;
}

}  // namespace

DownloadManager::DownloadManager(Shell& shell, const Platform& platform, LevelServer& server)
    : shell_(shell), platform_(platform), server_(server), fetch_(server), scope_(platform.stage) {}

DownloadManager::~DownloadManager() {
    // The pop-ups hang on the stage's root, not on a clip of this object, so they are taken off
    // here.
    for (const Clip& popup : {level_load_popup, level_delete_popup, nointernet_popup}) popup.removeFromParent();
}

void DownloadManager::startUp() {
    if (level_load_popup) return;
    Stage& stage = platform_.stage;
    DownloadKeys& keys = shell_.keys().downloads;

    level_load_popup = makePopup(stage, "LevelLoadPopup", "level_load_popup");
    level_load_popup["yes_btn"].onPress(scope_, [this] {
        // `conformdownload`: a confirmed tap on the icon.
        shell_.ClickSound();
        level_load_popup.hide();
        // Checked again at the yes button, since the network may have gone down while the question
        // was open.
        if (offline()) return nointernet_popup_show();
        level_download_check(d_level_num);
    });
    level_load_popup["no_btn"].onPress(scope_, [this] {
        shell_.ClickSound();
        level_load_popup.hide();
    });
    armTickBox(level_load_popup, keys.level_download_conform);

    level_delete_popup = makePopup(stage, "LevelDeletePopup", "level_delete_popup");
    level_delete_popup["yes_btn"].onPress(scope_, [this] {
        shell_.ClickSound();
        level_delete_popup.hide();
        if (packDelete) {
            // Emptied before the call, so that the next yes means a single level again; the local
            // copy keeps the function alive while it runs.
            auto deletePack = std::exchange(packDelete, {});
            deletePack();
            return;
        }
        Deletelevel(d_level_num);
    });
    level_delete_popup["no_btn"].onPress(scope_, [this] {
        shell_.ClickSound();
        // Without this, a refused pack deletion would still be pending and would run at the next
        // yes given for a single level.
        packDelete = {};
        level_delete_popup.hide();
    });
    armTickBox(level_delete_popup, keys.level_delete_conform);

    nointernet_popup = makePopup(stage, "NoInternetPopup", "nointernet_popup");
    nointernet_popup["close_btn"].onPress(scope_, [this] {
        // `nointernet_popup_close`.
        nointernet_popup.hide();
        shell_.ClickSound();
    });
}

// The handler keeps `dontAsk` by reference, so the value must live as long as the handler does;
// both callers pass a key of the shell's record.
void DownloadManager::armTickBox(const Clip& popup, Saved<bool>& dontAsk) {
    // `chk_box_checked`, `deletechk_box_checked`: the choice is written at once, whichever button follows.
    popup["chk_box"].onPress(scope_, [this, popup, &dontAsk] {
        shell_.ClickSound();
        const bool ticked = popup["chk_box"].currentFrame() != boxTicked;
        popup["chk_box"].gotoAndStop(ticked ? boxTicked : boxClear);
        dontAsk.set(ticked);
        shell_.files().mainStorage();
    });
}

bool DownloadManager::offline() const {
    return isNetworkFailed_ || server_.srcUrl.empty();
}

bool DownloadManager::selectionShown() const {
    return shell_.screen() == "selectionLevel";
}

// Icon 5 of page 2 stands for 5 + 18 * 1 = 23. Page 4 and places beyond `levelCount` give 0, which
// callers take as no level.
int DownloadManager::levelOfIcon(int k, int page) {
    if (k < 1 || k > iconsPerPage || page < 1 || page > 3) return 0;
    const int level = k + iconsPerPage * (page - 1);
    return level <= levelCount ? level : 0;
}

// The reverse of `levelOfIcon` for the page last drawn: level 23 on page 2 gives 23 - 18 = 5, the
// clip `d5`. A level of another page gives an empty clip.
Clip DownloadManager::icon(int level) const {
    if (!levels_ || pageNumber_ < 1 || pageNumber_ > 3) return {};
    const int k = level - iconsPerPage * (pageNumber_ - 1);
    if (k < 1 || k > iconsPerPage) return {};
    return levels_.find("d" + std::to_string(k));
}

// The order matters: a queued level whose package the bulk download has meanwhile stored is shown
// as Stored, not Queued.
int DownloadManager::iconFrame(int level) const {
    if (comesInsideApp(level)) return InsideApp;
    if (server_.store.stored(level)) return Stored;
    if (std::ranges::find(download_progressArr, level) != download_progressArr.end()) return Queued;
    return Absent;
}

void DownloadManager::levelinitialState(const Clip& levels, int page) {
    // Panel and page are kept even when nothing is drawn, because `redraw` and `icon` work from
    // them later.
    levels_ = levels;
    pageNumber_ = page;
    if (!selectionShown() || page < 1 || page > 3) return;
    for (int k = 1; k <= iconsPerPage; ++k) {
        if (const int level = levelOfIcon(k, page)) levels_.find("d" + std::to_string(k)).gotoAndStop(iconFrame(level));
    }
}

// Writes the record on any screen, but touches icons just on the selection screen. Levels inside
// the app are passed over, as their frame never changes.
void DownloadManager::stateChange() {
    shell_.files().mainStorage();
    if (!selectionShown()) return;
    for (int k = 1; k <= iconsPerPage; ++k) {
        const int level = levelOfIcon(k, pageNumber_);
        if (level && !comesInsideApp(level)) icon(level).gotoAndStop(iconFrame(level));
    }
}

void DownloadManager::Downloadlevelclicked1(int k, int level) {
    shell_.ClickSound();
    str_num = k;
    d_level_num = level;
    const DownloadKeys& keys = shell_.keys().downloads;
    // The state is worked out afresh from the store and the queue, not read from the icon's clip.
    // A tap on a queued level or one inside the app does no more than click.
    switch (iconFrame(level)) {
        case Stored:
            if (keys.level_delete_conform.get()) return Deletelevel(level);
            return level_delete_popupshow();
        case Absent:
            if (offline()) return nointernet_popup_show();
            if (keys.level_download_conform.get()) return level_download_check(level);
            return level_load_popupshow();
        default:
            return;
    }
}

void DownloadManager::level_download_check(int level) {
    if (!isDownloadable(level) || server_.store.stored(level)) return;
    if (std::ranges::find(download_progressArr, level) != download_progressArr.end()) return;
    download_progressArr.push_back(level);
    stateChange();
    // One entry means the queue was empty before, so the fetch starts here. A level added behind
    // others is reached through `stored`.
    if (download_progressArr.size() == 1) level_download_init();
}

void DownloadManager::level_download_init() {
    if (download_progressArr.empty() || fetch_.busy()) return;
    fetch_.start(download_progressArr.front(), {.stored = [this](int level, bool) { stored(level); },
                                                .failed = [this](int level, FetchFailure) { failed(level); }});
}

void DownloadManager::stored(int level) {
    // `levelDownloadComplete_handler3`: the package is whole, verified and written; its version recorded.
    DownloadKeys& keys = shell_.keys().downloads;
    List list = keys.download_completedArr.get();
    // A level fetched again after its file was lost may still be listed; the test keeps it from
    // being entered twice.
    if (!list.contains(Value(level))) {
        list.push(Value(level));
        keys.download_completedArr.set(list);
    }
    shell_.analytics().logLeveldownload(std::to_string(level));
    // Must come before `level_download_init`, which fetches whatever is in front and would
    // otherwise ask for this level again.
    std::erase(download_progressArr, level);
    stateChange();
    level_download_init();
}

void DownloadManager::failed(int level) {
    // `leveljusDownloadDisplayError3`: the level stays first in the queue, shown as queued, until the
    // network comes back.
    server_.store.DeleteFile(level);
    if (selectionShown()) stateChange();
}

void DownloadManager::networkReport(bool reachable) {
    const bool wasFailed = isNetworkFailed_;
    // Set before anything else, because `nointernet_popup_show` goes by `offline()` and would hide
    // the pop-up if the old value still stood.
    isNetworkFailed_ = !reachable;
    if (reachable) {
        // Just the change from failed to reachable takes the queue up again; a repeated good
        // report starts nothing.
        if (wasFailed && selectionShown() && !download_progressArr.empty() && !fetch_.busy()) level_download_init();
        return;
    }
    if (selectionShown() && !download_progressArr.empty()) nointernet_popup_show();
}

void DownloadManager::Deletelevel(int level) {
    if (!isDownloadable(level)) return;
    Deleteleve2(level);
    icon(level).gotoAndStop(Absent);
}

void DownloadManager::Deleteleve2(int level) {
    if (!isDownloadable(level)) return;
    removeLevel(shell_.keys().downloads, level);
    server_.store.DeleteFile(level);
}

// Goes by the list of completed levels, `DeleteCheckArray`, while `removeLevel` changes the list
// of stored ones, so the list being tested stays the same throughout the loop.
void DownloadManager::DeleteFileCheck(int level) {
    DownloadKeys& keys = shell_.keys().downloads;
    const List completed = shell_.keys().levels.DeleteCheckArray.get();
    for (int other = 1; other <= levelCount; ++other) {
        if (other == level || !completed.contains(Value(other))) continue;
        server_.store.DeleteFile(other);
        removeLevel(keys, other);
    }
}

// The tap handler comes here just while `level_download_conform` is false, so the box starts
// clear.
void DownloadManager::level_load_popupshow() {
    level_load_popup["chk_box"].gotoAndStop(shell_.keys().downloads.level_download_conform.get() ? boxTicked
                                                                                                 : boxClear);
    level_load_popup.raise();
    level_load_popup.show();
}

// `packDelete` decides between the two texts, so a caller asking about a pack sets it first. The
// level numbers are used for a pack alone; a single level leaves them at 0.
void DownloadManager::level_delete_popupshow(int firstLevel, int lastLevel) {
    level_delete_popup["chk_box"].gotoAndStop(shell_.keys().downloads.level_delete_conform.get() ? boxTicked
                                                                                                 : boxClear);
    const bool pack = packDelete != nullptr;
    level_delete_popup["txt1"].setVisible(!pack);
    level_delete_popup["txt5"].setVisible(pack);
    if (pack) {
        level_delete_popup["txt5"].setTextKey("download.delete.pack",
                                              {std::to_string(firstLevel), std::to_string(lastLevel)});
    }
    level_delete_popup.raise();
    level_delete_popup.show();
}

void DownloadManager::nointernet_popup_show() {
    // With the network up and a server set there is nothing to report, so a pop-up still open is
    // taken down instead.
    if (!offline()) {
        nointernet_popup.hide();
        return;
    }
    nointernet_popup["txtInfo1"].setTextKey(server_.srcUrl.empty() ? "download.noServer" : "download.noInternet.body");
    nointernet_popup.raise();
    nointernet_popup.show();
}

void DownloadManager::hidePopups() {
    // The pending pack deletion goes together with its question, so a later confirmation cannot
    // set it off.
    packDelete = {};
    for (const Clip& popup : {level_load_popup, level_delete_popup, nointernet_popup}) popup.hide();
}

}  // namespace tamboril
