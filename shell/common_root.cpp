#include "shell/common_root.h"

#include <array>
#include <string>
#include <string_view>

#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "shell/pending_calls.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int pausedFrame = 2;

bool holds(const List& levels, int level) {
    return levels.contains(Value(level));
}

}  // namespace

ShellCommonRoot::ShellCommonRoot(Shell& shell, const Platform& platform)
    : shell_(shell), platform_(platform), scope_(platform.stage) {}

int ShellCommonRoot::ssst() const {
    return shell_.keys().levels.ssst.get();
}

int ShellCommonRoot::walkNO() const {
    // The level being played is the current one from the hand-over on.
    return shell_.keys().levels.ssst.get();
}

int ShellCommonRoot::LearderValue() const {
    return shell_.keys().levels.LearderValue.get();
}

bool ShellCommonRoot::bgsoundon() const {
    return shell_.keys().shell.bgsoundon.get();
}

bool ShellCommonRoot::effctsound() const {
    return shell_.keys().shell.effctsound.get();
}

std::string ShellCommonRoot::Language() const {
    return shell_.keys().shell.Language.get();
}

bool ShellCommonRoot::gliterEnabled(int level) const {
    return holds(shell_.keys().paidOnce.arrGliterEnabled.get(), level);
}

bool ShellCommonRoot::gliterPaid(int level) const {
    return holds(shell_.keys().paidOnce.arrGlitercoindeducted.get(), level);
}

void ShellCommonRoot::btnSoundFun() {
    shell_.btnSoundFun();
}

void ShellCommonRoot::stopAllSounds() {
    platform_.audio.stopAll();
}

void ShellCommonRoot::bgsoundvarcheck() {
    // Only the switch and the record: inside a level the level's own music follows it, never the
    // title's.
    ShellKeys& keys = shell_.keys().shell;
    keys.bgsoundon.set(!keys.bgsoundon.get());
    shell_.files().mainStorage();
}

void ShellCommonRoot::effectsoundvarcheck() {
    shell_.settingsPanel.effectsoundvarcheck();
}

void ShellCommonRoot::setLeaveFlags(bool LevelVar, bool MenuVar) {
    shell_.LevelVar = LevelVar;
    shell_.MenuVar = MenuVar;
}

void ShellCommonRoot::setResetClicked() {
    shell_.levels().selection.ResetClicked = true;
}

void ShellCommonRoot::MainMenu() {
    shell_.levels().level.MainMenu();
}

void ShellCommonRoot::pauseGame(LevelContainer& level) {
    shell_.btnSoundFun();
    level.setPausevar(true);
    Clip pause = level.pauseMc();
    pause.show();
    platform_.audio.stopAll();
    pause.gotoAndStop(pausedFrame);
    // The pause panel is kept for later levels, so its press asks for the level that is loaded then.
    pause["MC"].onPress(scope_, [this] {
        if (CommonCode* common = shell_.commonObj(); common && common->level()) common->level()->repausefun();
    });
}

void ShellCommonRoot::gamenext(LevelContainer& level) {
    level.gameMc().nextFrame();
}

void ShellCommonRoot::gameprev(LevelContainer& level) {
    level.gameMc().prevFrame();
}

void ShellCommonRoot::eneryadded() {
    shell_.levels().level.eneryadded();
}

void ShellCommonRoot::share_btnFun() {
    shell_.titleScreen.share_btnFun();
}

void ShellCommonRoot::rateusFun() {
    pending::rFun();
}

void ShellCommonRoot::EarnPanelFun() {
    shell_.levels().selection.EarnPanelFun();
}

void ShellCommonRoot::contact(int which) {
    // The feedback mail is the contact pop-up's; the others open the maker's pages and chat.
    static constexpr std::array<std::string_view, 4> pages{"FACEBOOK_PAGE", "INSTAGRAM_PAGE", "TWITTER_PAGE",
                                                           "CHAT_LINK"};
    if (which == 0) {
        shell_.popups.showMailPopup();
        return;
    }
    if (which < 1 || which > static_cast<int>(pages.size())) return;
    const std::string link = platform_.settings.text(pages[static_cast<std::size_t>(which - 1)]);
    if (!link.empty()) platform_.device.openLink(link);
}

void ShellCommonRoot::deductSkiplevelkeys(int keys, std::function<void(bool)> skipped) {
    shell_.levels().charges.deductSkiplevelkeys(keys, skipped);
}

void ShellCommonRoot::walkthroughFun(int level) {
    pending::walkthroughFun(level);
}

void ShellCommonRoot::gliteronofffun(int level) {
    pending::gliteronofffun(level);
}

void ShellCommonRoot::PuzzleVideoFun() {
    pending::PuzzleVideoFun();
}

void ShellCommonRoot::newcoingetfun() {
    pending::newcoingetfun();
}

Clip ShellCommonRoot::promotionContent(PromoSlot slot) {
    return pending::promotionContent(slot);
}

int ShellCommonRoot::promocategory() const {
    return pending::promocategory();
}

void ShellCommonRoot::promotionShown(PromoSlot slot) {
    pending::promotionShown(slot);
}

void ShellCommonRoot::promotionOffline(PromoSlot slot) {
    pending::promotionOffline(slot);
}

}  // namespace tamboril
