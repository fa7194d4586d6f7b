// The news panel: the maker's newest game, an update of this game, two bars that walk through the maker's
// other games one tap at a time, and the ways to reach the maker.
#include <algorithm>
#include <array>

#include "levels/select/level_life.h"
#include "outreach/outreach.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// A game of the maker in a game bar: its name as logged, and its id on the store, which follows the
// news panel's store address.
struct NewsGame {
    std::string_view name;
    std::string_view storeId;
};

constexpr std::array<NewsGame, 8> gameBar1{{
    {"Lantern Cove", "lantern-cove"},
    {"Brass Harbour", "brass-harbour"},
    {"Mossy Keep", "mossy-keep"},
    {"Owl Tower", "owl-tower"},
    {"Salt Mill", "salt-mill"},
    {"Clockwork Garden", "clockwork-garden"},
    {"Amber Caves", "amber-caves"},
    {"Frost Manor", "frost-manor"},
}};
constexpr std::array<NewsGame, 5> gameBar2{{
    {"Tide Lighthouse", "tide-lighthouse"},
    {"Copper Train", "copper-train"},
    {"Willow Mill", "willow-mill"},
    {"Starlit Station", "starlit-station"},
    {"Orchid Vault", "orchid-vault"},
}};

constexpr int updateNone = 1;
constexpr int updateAvailable = 2;
constexpr float dimmed = 0.3f;

// The bar's game at the frame its pictures show.
template <std::size_t N>
const NewsGame& gameAt(const std::array<NewsGame, N>& table, const Clip& bar) {
    const int frame = std::clamp(bar["m1"].currentFrame(), 1, static_cast<int>(N));
    return table[static_cast<std::size_t>(frame - 1)];
}

// A remote text may name a flag of the completion map, but never one of a level.
bool levelFlag(std::string_view name) {
    for (std::string_view prefix : {"Game", "Rew", "SGame"}) {
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        if (!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Outreach::openSetting(std::string_view setting) {
    platform_.device.openLink(platform_.settings.text(setting));
}

void Outreach::resetNews() {
    Clip panel = Newspanel_;
    panel.gotoAndStop(1);
    panel.hide();
    // Nothing else hides the contact row or lights the update button again, so the panel starts over.
    panel["reach"].hide();
    panel["gamebar"].hide();
    panel["newupdate"].hide();
    panel["newupdate.updatemc"].setAlpha(1);
    panel["newupdate.updatemc"].offPress(scope_);
    panel["close_btn"].onPress(scope_, [this] {
        shell_.btnSoundFun();
        Newspanel_.hide();
    });
}

void Outreach::NewsFun() {
    PromotionKeys& keys = shell_.keys().promotions;
    // A restored position beyond its table stands at its last game.
    keys.fpromonews1.setUnsaved(std::clamp(keys.fpromonews1.get(), 1, static_cast<int>(gameBar1.size())));
    keys.fpromonews2.setUnsaved(std::clamp(keys.fpromonews2.get(), 1, static_cast<int>(gameBar2.size())));

    Clip panel = Newspanel_;
    resetNews();
    panel.show();
    panel.raise();

    // Its settings button opens the title's settings panel on its third page; the level selection has
    // no settings panel, so there it is not offered.
    panel["S3"].setVisible(static_cast<bool>(shell_.clip().find("settingPanels")));
    panel["S3"].onPress(scope_, [this] { shell_.settingsPanel.settframefun(3); });

    Clip gamebar = panel["gamebar"];
    if (newgameswf && newgameavailable == "YES") {
        gamebar.show();
        if (iconmc) panel["gamebar.ic"].addChild(iconmc);
        gamebar["N1"].onPress(scope_, [this] { gotonewgame(); });
    }

    if (keys.fpromonews2.get() >= static_cast<int>(gameBar2.size())) panel.gotoAndStop(2);

    Clip bar1 = panel["gamebar1"];
    Clip bar2 = panel["gamebar2"];
    bar1["m1"].gotoAndStop(keys.fpromonews1.get());
    bar2["m1"].gotoAndStop(keys.fpromonews2.get());
    bar1["gname"].setText(std::string(gameAt(gameBar1, bar1).name));
    bar2["gname"].setText(std::string(gameAt(gameBar2, bar2).name));
    bar1["N1"].onPress(scope_, [this] { gamebar1Fun(); });
    bar2["N1"].onPress(scope_, [this] { gamebar2Fun(); });

    Clip notice = panel["newupdate"];
    if (shell_.settingsPanel.version1 && shell_.settingsPanel.CurrentVer < *shell_.settingsPanel.version1) {
        showUpdateNotice();
    } else {
        notice.setVisible(keys.fpromonews1.get() >= static_cast<int>(gameBar1.size()));
        notice["updatemc"].setAlpha(dimmed);
        notice["updtxt"].gotoAndStop(updateNone);
    }

    if (gamebar.visible()) return;
    Clip reach = panel["reach"];
    reach.show();
    reach["mailkorvex"].show();
    reach["mailkorvex"].on(Event::Click, scope_, "EmailKorvex", [this] {
        shell_.popups.EmailKorvex();
        shell_.ClickSound();
    });
    static constexpr std::pair<std::string_view, std::string_view> pages[] = {
        {"fbkorvex", "FACEBOOK_PAGE"},
        {"instakorvex", "INSTAGRAM_PAGE"},
        {"tweetkorvex", "TWITTER_PAGE"},
        {"watsappkorvex", "CHAT_LINK"},
    };
    for (const auto& [button, setting] : pages) {
        reach[button].on(Event::Click, scope_, "page", [this, setting = setting] {
            openSetting(setting);
            shell_.ClickSound();
        });
    }
}

void Outreach::showUpdateNotice() {
    Clip notice = Newspanel_["newupdate"];
    notice.show();
    if (shell_.settingsPanel.version1 && shell_.settingsPanel.CurrentVer < *shell_.settingsPanel.version1) {
        notice["updtxt"].gotoAndStop(updateAvailable);
        notice["updatemc"].setAlpha(1);
        notice["updatemc"].onPress(scope_, [this] {
            Ratingfun1();
            shell_.ClickSound();
        });
    } else {
        notice["updtxt"].gotoAndStop(updateNone);
        notice["updatemc"].setAlpha(dimmed);
        notice["updatemc"].offPress(scope_);
    }
}

void Outreach::gamebar1Fun() {
    shell_.btnSoundFun();
    const NewsGame& game = gameAt(gameBar1, Newspanel_["gamebar1"]);
    const std::string page = platform_.settings.text("NEWS_GAMES_PAGE");
    if (!page.empty()) platform_.device.openLink(page + std::string(game.storeId));
    shell_.analytics().logMoreGameNewsEvent(game.name);
    auto& position = shell_.keys().promotions.fpromonews1;
    if (position.get() >= static_cast<int>(gameBar1.size())) {
        showUpdateNotice();
    } else {
        position.setUnsaved(position.get() + 1);
    }
    position.set(position.get());
    Newspanel_.gotoAndStop(3);
    NewsFun();
}

void Outreach::gamebar2Fun() {
    shell_.btnSoundFun();
    const NewsGame& game = gameAt(gameBar2, Newspanel_["gamebar2"]);
    const std::string page = platform_.settings.text("NEWS_GAMES_PAGE");
    if (!page.empty()) platform_.device.openLink(page + std::string(game.storeId));
    shell_.analytics().logMoreGameNewsEvent(game.name);
    auto& position = shell_.keys().promotions.fpromonews2;
    if (position.get() < static_cast<int>(gameBar2.size())) position.set(position.get() + 1);
    Newspanel_.gotoAndStop(3);
    NewsFun();
}

void Outreach::gotonewgame() {
    openRemote(newGamelaunchLink);
    if (!newvar.empty() && !levelFlag(newvar)) shell_.keys().levels.completion().setFlag(newvar, true);
    shell_.ClickSound();
    shell_.analytics().logMoreGamesEvent();
    // The badge of the screen under the panel goes at once; the other screen redraws its own on arrival.
    if (shell_.screen() == "selectionLevel") {
        Clip marker = shell_.levels().selection.panel().find("levels.newsbtn.exm");
        marker.hide();
        marker.gotoAndStop(1);
    }
    Newspanel_.hide();
    shell_.analytics().logMoreGameTitlePage(NewgameNameId + " news");
    if (shell_.screen() == "Title") {
        shell_.clip().find("newsbtn.exm").hide();
        Clip settings = shell_.clip().find("settingPanels");
        if (settings.currentFrame() == 3) settings.find("gamebar").hide();
    }
}

}  // namespace tamboril
