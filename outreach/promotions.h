#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/scope.h"
#include "shell/record/saved.h"

namespace tamboril {

class Shell;
struct Platform;

// What a promotion package holds besides its pictures: the class "Promotion", its display, whose buttons
// `newRelease`, `recommended`, `trending` and `latest` open one of the maker's other games, and the entry
// "promotion.json" with the games' names and store links:
//
//   {"newGameName": "...", "newReleaseLink": "https://...",
//    "RecomondedGame_Name": [...], "recommendedLinks": [...], "TrendingGameGame_Name": [...],
//    "trendingLinks": [...], "LatestGameGame_Name": [...], "latestLinks": [...]}
//
// A package is data only: its code, if it has any, is never looked up, so it reaches the shell only
// through the callbacks below.
struct PromotionData {
    std::string newGameName;
    std::string newReleaseLink;
    std::vector<std::string> RecomondedGame_Name, recommendedLinks;
    std::vector<std::string> TrendingGameGame_Name, trendingLinks;
    std::vector<std::string> LatestGameGame_Name, latestLinks;

    static PromotionData read(const Package& package);
};

// One of the three promotions: the version file that announces its newest package, the package's
// download from the more-games host (or the studio host after a 404), its verified copy in storage, and
// its display once loaded.
class Promotion {
public:
    struct Kind {
        std::string_view name;  // the package, and its file in storage
        std::string_view versionHost;
        std::string_view versionPath;
        std::string_view versionElement;
        std::string_view firstPath;   // on the more-games host
        std::string_view secondPath;  // on the studio host
    };

    Promotion(Shell& shell, const Platform& platform, Kind kind, Saved<int>& storedVersion);

    // Start-up frame 4: the version check; the daily-reward promotion also downloads at once.
    void start(bool downloadAtOnce);

    // The steps, in the order of a check.
    void versionCheck();
    void download();
    void load();

    bool loaded() const { return loaded_; }
    // The package's display; it lives as long as some slot shows it.
    Clip display() const { return display_; }
    const PromotionData& data() const { return data_; }
    const std::string& lastVersionText() const { return lastVersionText_; }
    bool secondHostMark() const { return loadError_; }

private:
    std::string address(std::string_view host, std::string_view path) const;
    void downloaded(const HttpResponse& response);

    Shell& shell_;
    const Platform& platform_;
    Kind kind_;
    Saved<int>& storedVersion_;
    std::string lastVersionText_;
    bool loadError_ = false;
    bool loaded_ = false;
    std::shared_ptr<Package> package_;
    Clip display_;
    PromotionData data_;
    std::unique_ptr<HttpTransfer> versionTransfer_;
    std::vector<std::unique_ptr<HttpTransfer>> downloads_;
    Scope scope_;
};

// The promotion version's text as a whole number: any fraction cut, and 0 for one that is empty or no
// number.
int promotionVersion(std::string_view text);

}  // namespace tamboril
