#include "shell/exit_panel.h"

#include <charconv>
#include <string>

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/focus.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int pageMenu = 1;
constexpr int pageLevel = 2;
constexpr int pageAlmost = 3;
constexpr int largestShownShare = 70;
// Until frame 9 builds the spend panels there is nothing to leave for.
constexpr int firstFrameWithMenus = 9;

}  // namespace

ExitPanel::ExitPanel(Shell& shell, Focus& focus, const Platform& platform)
    : shell_(shell), focus_(focus), platform_(platform), scope_(platform.stage) {}

void ExitPanel::startUp() {
    if (!exit_panel_) {
        exit_panel_ = platform_.stage.create("ExitPanel");
        exit_panel_.setName("exit_panel");
        platform_.stage.root().addChild(exit_panel_);
        exit_panel_["mv2.exit_btn"].onPress(scope_, [this] { quitFun(); });
        exit_panel_["mv2.enter_inside"].onPress(scope_, [this] { Enter_in(); });
        exit_panel_["mv1.contBtn"].onPress(scope_, [this] { Continue_in(); });
    }
    exit_panel_.hide();
    exit_panel_["mv2.mc"].gotoAndStop(pageMenu);
}

bool ExitPanel::levelLoaded() const {
    return shell_.levels().level.loaded();
}

int ExitPanel::pageFor(std::string_view progressText, std::optional<int>& missing) {
    missing.reset();
    int shown = 0;
    const char* end = progressText.data() + progressText.size();
    auto [stop, error] = std::from_chars(progressText.data(), end, shown);
    if (error != std::errc{} || stop != end || shown < 0 || shown > 100) return pageLevel;
    const int share = 100 - shown;
    if (share < 1 || share > largestShownShare) return pageLevel;
    missing = share;
    return pageAlmost;
}

bool ExitPanel::buttonPressed() {
    if (!exit_panel_) return false;
    shell_.popups.hideAsk();
    shell_.btnSoundFun();
    if (exit_panel_.visible()) {
        exit_panel_.hide();
        return true;
    }
    int page = pageMenu;
    std::optional<int> missing;
    LevelHandOver& level = shell_.levels().level;
    if (levelLoaded()) {
        page = pageLevel;
        // In play, the share still to do is what the top bar's progress text leaves of 100.
        LevelContainer* container = level.container();
        if (level.playing() && container) {
            page = pageFor(container->mcGamePlayUI().find("progressbar.Txt").text(), missing);
        }
    }
    Clip message = exit_panel_["mv2.mc"];
    message.gotoAndStop(page);
    if (missing) message["progress_text"].setTextKey("exit.message.almost", {std::to_string(*missing)});
    exit_panel_.show();
    shell_.popups.hideAsk();
    exit_promo_init();
    return true;
}

void ExitPanel::exit_promo_init() {
    shell_.outreach.exit_promo_init(exit_panel_, exitPackageHeldBelow());
}

bool ExitPanel::exitPackageHeldBelow() const {
    // The exit package can stand in one slot at a time: it stays where a panel under this one shows it
    // (the pause pop-up, the congratulation panel, a paused level's panels, the daily reward).
    if (focus_.popupMc().visible()) return true;
    const Clip& shell = shell_.clip();
    LevelHandOver& level = shell_.levels().level;
    if (shell.currentFrame() == shell.frameOf("gamepage") && level.loaded()) {
        if (level.state() == "cong") return true;
        if (level.container()->pausevar()) return true;
    }
    return shell.currentFrame() >= shell.frameOf("Title") && shell_.economy.dailyPanel().visible();
}

void ExitPanel::quitFun() {
    if (levelLoaded()) {
        exit_panel_.hide();
        if (LevelContainer* level = shell_.levels().level.container()) level->setPausevar(true);
        shell_.levels().level.MainMenu();
        panelfalse();
        shell_.outreach.newGamePromotion();
        shell_.gotoScreen("Title");
        return;
    }
    // The records are written before the app ends, as when it goes to the background.
    focus_.closing();
    platform_.device.quit();
}

void ExitPanel::Enter_in() {
    shell_.btnSoundFun();
    exit_panel_.hide();
}

void ExitPanel::Continue_in() {
    shell_.btnSoundFun();
    exit_panel_.hide();
    if (shell_.clip().currentFrame() < firstFrameWithMenus) return;
    panelfalse();
    if (levelLoaded()) {
        shell_.MenuVar = true;
        shell_.levels().level.MainMenu();
        return;
    }
    shell_.MenuVar = true;
    shell_.gotoScreen("selectionLevel");
}

void ExitPanel::panelfalse() {
    shell_.economy.panelfalse();
    // The not-released panel is hidden here with the level selection.
    shell_.popups.loginpopup().hide();
    shell_.popups.mailpop().hide();
    shell_.cloud.syncPop().hide();
    if (shell_.cloud.retrievePop().visible()) shell_.cloud.retrievePop().hide();
}

}  // namespace tamboril
