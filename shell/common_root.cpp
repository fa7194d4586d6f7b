#include "shell/common_root.h"

#include "levels/contract/level_container.h"
#include "platform/audio.h"
#include "platform/platform.h"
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
    ResetClicked = true;
}

void ShellCommonRoot::MainMenu() {
    // Leaving the level for the title or the level selection belongs to the level selection.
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
    // Wiring the title page for the loaded level belongs to the level hand-over.
}

void ShellCommonRoot::share_btnFun() {
    shell_.titleScreen.share_btnFun();
}

void ShellCommonRoot::rateusFun() {
    // The rating page belongs to the outreach.
}

void ShellCommonRoot::EarnPanelFun() {
    // The earn-coins panel belongs to the economy.
}

void ShellCommonRoot::contact(int) {
    // The feedback mail and the maker's pages belong to the level-end panel's links.
}

void ShellCommonRoot::deductSkiplevelkeys(int, std::function<void(bool)>) {
    // The level-skip charge belongs to the economy.
}

void ShellCommonRoot::walkthroughFun(int) {
    // The walkthrough charge belongs to the economy.
}

void ShellCommonRoot::gliteronofffun(int) {
    // The glitter switch and its charge belong to the economy.
}

void ShellCommonRoot::PuzzleVideoFun() {
    // The puzzle video charge belongs to the economy.
}

void ShellCommonRoot::newcoingetfun() {
    // The coin credit of the coin animation belongs to the economy.
}

Clip ShellCommonRoot::promotionContent(PromoSlot) {
    // The promotion packages belong to the outreach; until they load, every slot shows its offline offer.
    return {};
}

int ShellCommonRoot::promocategory() const {
    return 1;
}

void ShellCommonRoot::promotionShown(PromoSlot) {
    // The promotion flags and the package's hand-over belong to the outreach.
}

void ShellCommonRoot::promotionOffline(PromoSlot) {
    // The offline offers' store links belong to the outreach.
}

}  // namespace tamboril
