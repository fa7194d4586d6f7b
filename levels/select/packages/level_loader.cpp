#include "levels/select/packages/level_loader.h"

#include <algorithm>
#include <utility>

#include "levels/select/packages/package_store.h"
#include "platform/audio.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr std::string_view gamePage = "gamepage";
constexpr int barFrames = 100;

int percent(std::int64_t received, std::int64_t total) {
    if (total <= 0) total = 1;
    return static_cast<int>(std::clamp<std::int64_t>(received * barFrames / total, 0, barFrames));
}

}  // namespace

LevelLoader::LevelLoader(Shell& shell, const Platform& platform, LevelServer& server)
    : shell_(shell), platform_(platform), server_(server), pageScope_(platform.stage), scope_(platform.stage) {}

LevelLoader::~LevelLoader() {
    page_.removeFromParent();
}

bool LevelLoader::pageShown() const {
    return shell_.screen() == gamePage;
}

void LevelLoader::retire(std::unique_ptr<PackageFetch>& fetch) {
    std::erase_if(leftBehind_, [](const auto& old) { return !old->busy(); });
    if (!fetch || !fetch->busy()) return;
    fetch->forget();
    leftBehind_.push_back(std::move(fetch));
}

void LevelLoader::open(int level, Loaded loaded) {
    // The entry of the game page, whose arrival asks for the package of level `ssst`; the level's record
    // is already bound from its bracket. Everything of the last entry is let go, but a download that it
    // left running still stores its package.
    pageScope_.clear();
    retire(download_);
    level_ = level;
    loaded_ = std::move(loaded);
    handedOver_ = false;
    scope_.cancel(goingHome_);
    if (!page_) {
        page_ = platform_.stage.create("GamePage");
        page_.setName("loadingPage");
        // Leaving the game page by another way than home (the exit panel) takes the page away with it.
        page_.on(Event::EnterFrame, scope_, "leftGamePage", [this] {
            if (page_.visible() && !pageShown()) page_.hide();
        });
    }
    // Under the level holder `MC1`, whose level covers it, and under the pop-ups of the stage such as
    // the exit panel.
    shell_.clip()["loadMc"].addChild(page_);
    page_.show();
    page_["LoaderBar3"].gotoAndStop(1);
    page_["board"].gotoAndStop(1);
    page_["LoaderBar3"].show();
    page_["board"].show();
    page_["weak"].hide();
    page_["refresBtn"].hide();
    page_["loadTxt"].show();
    page_["txtInfo1"].hide();
    page_["LHomebtn"].show();
    page_["LHomebtn"].onPress(pageScope_, [this] { LHomebtn_fun(); });
    CheckFileValidate();
}

void LevelLoader::CheckFileValidate() {
    if (comesInsideApp(level_)) {
        road_ = Road::InsideApp;
        for (auto name : {"LoaderBar3", "board", "LHomebtn", "LoaderBarpercentage", "loadTxt"}) page_[name].hide();
        page_["spinner"].show();
        Llod();
        return;
    }
    page_["spinner"].hide();
    if (auto bytes = server_.store.read(level_)) {
        road_ = Road::Stored;
        jusDisplay(std::move(*bytes));
        return;
    }
    road_ = Road::Download;
    DownloadFile();
}

void LevelLoader::Llod() {
    platform_.packages.loadBuiltIn(pageScope_, packageName(level_),
                                   [this](PackageResult result) { loadComplete(std::move(result)); });
}

void LevelLoader::jusDisplay(std::string bytes) {
    // The loader verifies the bytes before anything of them is used: a stored file may have been changed.
    platform_.packages.loadSigned(pageScope_, packageName(level_), std::move(bytes),
                                  [this](PackageResult result) { loadComplete(std::move(result)); });
    pageScope_.cancel(drive_);
    drive_ = pageScope_.after(slowAfter, [this] {
        // `myDelayedFunction`.
        if (pageShown()) page_["weak"].show();
    });
}

void LevelLoader::DownloadFile() {
    page_["board"].gotoAndStop(1);
    page_["LoaderBar3"].hide();
    page_["LoaderBarpercentage"].hide();
    if (!download_) download_ = std::make_unique<PackageFetch>(server_);
    download_->start(level_,
                     {
                         .progress = [this](std::int64_t received, std::int64_t total) { progress(received, total); },
                         .stored =
                             [this](int level, bool fromMirror) {
                                 const std::string text = "Level" + std::to_string(level);
                                 if (fromMirror) {
                                     shell_.analytics().logGameCLOUDserver(text);
                                 } else {
                                     shell_.analytics().logGamePLIMSAserver(text);
                                 }
                                 // A completion after the page was left stores and loads nothing more.
                                 if (!pageShown()) return;
                                 auto bytes = server_.store.read(level);
                                 if (!bytes) return showFailure("load.failed");
                                 jusDisplay(std::move(*bytes));
                             },
                         .failed = [this](int, FetchFailure failure) { showFailure(failureText(failure)); },
                     });
}

void LevelLoader::progress(std::int64_t received, std::int64_t total) {
    const int frame = std::max(1, percent(received, total));
    page_["LoaderBar3"].gotoAndStop(frame);
    page_["board"].gotoAndStop(frame);
}

std::string_view LevelLoader::failureText(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::NoServer:
            return "load.noServer";
        case FetchFailure::NotAuthentic:
            return "load.damaged";
        case FetchFailure::NotWritten:
            return "load.noSpace";
        case FetchFailure::Unreachable:
        case FetchFailure::ServerError:
            break;
    }
    return "load.failed";
}

void LevelLoader::loadComplete(PackageResult result) {
    pageScope_.cancel(drive_);
    if (!pageShown() || handedOver_) return;
    if (!result.package) {
        // A stored file that fails its check is not trusted again: the retry downloads it afresh.
        return showFailure(road_ == Road::InsideApp ? "load.broken" : "load.damaged");
    }
    handedOver_ = true;
    page_["LoaderBar3"].gotoAndStop(1);
    page_["board"].gotoAndStop(1);
    page_.hide();
    page_.removeFromParent();
    CheckNextlevelValidate(level_);
    Loaded loaded = std::move(loaded_);
    loaded_ = {};
    if (loaded) loaded(std::move(result.package));
}

void LevelLoader::showFailure(std::string_view textKey) {
    pageScope_.cancel(drive_);
    if (!pageShown()) return;
    page_["spinner"].hide();
    page_["txtInfo1"].setTextKey(std::string(textKey));
    page_["txtInfo1"].show();
    page_["refresBtn"].show();
    page_["LHomebtn"].show();
    page_["loadTxt"].hide();
    page_["refresBtn"].onPress(pageScope_, [this] { retry(); });
}

void LevelLoader::retry() {
    // `refFun1`, `refFun` and `refDownloadFun`: a package inside the app is loaded again; any other is
    // downloaded afresh from the level server, whatever was stored.
    shell_.ClickSound();
    page_["refresBtn"].offPress(pageScope_);
    page_["txtInfo1"].hide();
    page_["refresBtn"].hide();
    page_["weak"].hide();
    if (road_ == Road::InsideApp) {
        page_["LHomebtn"].hide();
        page_["spinner"].show();
        Llod();
        return;
    }
    page_["LHomebtn"].show();
    page_["loadTxt"].show();
    road_ = Road::Download;
    DownloadFile();
}

void LevelLoader::LHomebtn_fun() {
    platform_.audio.stopAll();
    shell_.sounds().gamesound1();
    shell_.ClickSound();
    // The page's load and download are abandoned: nothing of them has any effect from now on.
    pageScope_.clear();
    if (download_) download_->cancel();
    loaded_ = {};
    if (isDownloadable(level_)) server_.store.DeleteFile(level_);
    page_["LoaderBar3"].gotoAndStop(1);
    page_["board"].gotoAndStop(1);
    goingHome_ = scope_.after(homeDelay, [this] {
        page_.hide();
        page_.removeFromParent();
        shell_.gotoScreen("selectionLevel");
    });
}

void LevelLoader::CheckNextlevelValidate(int level) {
    const int next = level + 1;
    if (!isDownloadable(next) || server_.store.stored(next)) return;
    if (next_ && next_->busy() && next_->level() == next) return;
    retire(next_);
    next_ = std::make_unique<PackageFetch>(server_);
    // Nothing is shown, loaded or logged; a failure takes away what another download stored meanwhile.
    next_->start(next, {.failed = [this](int failed, FetchFailure) { server_.store.DeleteFile(failed); }});
}

}  // namespace tamboril
