#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/select/level_source.h"
#include "levels/select/packages/package_fetch.h"
#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct Platform;

// Finding and loading a level's package on the game page: inside the app, stored by an earlier download,
// or downloaded now. The page shows the progress, a notice when a stored package is slow to load, and on
// failure what went wrong with a retry and a home button. Whatever comes from outside the app is
// verified by the package loader before it is stored and again before it loads. Once a level is handed
// over, the next level's package is fetched in the background when it is missing.
class LevelLoader : public LevelSource {
public:
    LevelLoader(Shell& shell, const Platform& platform, LevelServer& server);
    ~LevelLoader() override;

    // The entry of the game page for level `level`: the page shows how its package comes.
    void open(int level, Loaded loaded) override;

    // The slow-loading notice comes after this long on the road of a stored package.
    static constexpr Milliseconds slowAfter{30000};
    // The home button leads to the level selection after this long.
    static constexpr Milliseconds homeDelay{300};

    const Clip& page() const { return page_; }
    // The level whose package the background fetch is after; 0 when none.
    int nssst() const { return next_ && next_->busy() ? next_->level() : 0; }

private:
    enum class Road { InsideApp, Stored, Download };

    bool pageShown() const;
    void CheckFileValidate();
    void Llod();
    void jusDisplay(std::string bytes);
    void DownloadFile();
    void progress(std::int64_t received, std::int64_t total);
    void loadComplete(PackageResult result);
    void showFailure(std::string_view textKey);
    static std::string_view failureText(FetchFailure failure);
    // Keeps a fetch that is under way going, without its handlers, so that it still stores.
    void retire(std::unique_ptr<PackageFetch>& fetch);
    void retry();
    void LHomebtn_fun();
    void CheckNextlevelValidate(int level);

    Shell& shell_;
    const Platform& platform_;
    LevelServer& server_;
    Clip page_;
    int level_ = 0;
    Road road_ = Road::InsideApp;
    Loaded loaded_;
    bool handedOver_ = false;
    std::unique_ptr<PackageFetch> download_;
    // Downloads of earlier entries of the page that were left other than by home: they still store.
    std::vector<std::unique_ptr<PackageFetch>> leftBehind_;
    std::unique_ptr<PackageFetch> next_;
    TimerId drive_{};
    TimerId goingHome_{};
    // What this entry of the page started; cleared by the next entry and by home.
    Scope pageScope_;
    Scope scope_;
};

}  // namespace tamboril
