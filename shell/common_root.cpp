/*
 * Serves the common UI's requests by passing them on to the part of the shell that owns each one.
 * State is read from the shell's keys at the moment of the call and no copy is kept here, so the
 * pieces see a change as soon as it is set. Commands go on to the settings panel, level hand-over,
 * economy, pop-ups and outreach, while pausing and stepping frames act directly on the level
 * passed in. The promotion methods share the outreach's packages and flags: content is fetched by
 * slot, and showing it sets the flags before the package is handed over.
 */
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
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int pausedFrame = 2;

// An empty list answers false, as does a list without the level: with levels 3 and 7 listed, 7
// gives true and 4 gives false.
bool holds(const List& levels, int level) {
    return levels.contains(Value(level));
}

}  // namespace

// The shell and the platform are held by reference, so both must outlive this object.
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

// Payment has a list of its own, apart from the enabled one, so a level can be in either without
// being in the other.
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
    // The switch is flipped before the record is written, so that the record carries the new
    // value.
    keys.bgsoundon.set(!keys.bgsoundon.get());
    shell_.files().mainStorage();
}

void ShellCommonRoot::effectsoundvarcheck() {
    shell_.settingsPanel.effectsoundvarcheck();
}

// Both flags are overwritten at each call, so a caller that means to change one must pass the
// other's present value too.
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
        // The common code object or its level may be gone by the time of the press, and the press
        // then does nothing.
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
    shell_.outreach.rFun();
}

void ShellCommonRoot::EarnPanelFun() {
    shell_.levels().selection.EarnPanelFun();
}

void ShellCommonRoot::contact(int which) {
    using Link = ShellPopups::ContactLink;
    // The order is the numbering callers use: 0 picks the mail and 4 the chat, so reordering the
    // entries would redirect the buttons.
    static constexpr std::array<Link, 5> links{Link::Mail, Link::Facebook, Link::Instagram, Link::Twitter, Link::Chat};
    // Checked before the cast, since -1 would turn into a huge index; 5 is refused as well.
    if (which < 0 || which >= static_cast<int>(links.size())) return;
    shell_.popups.openContact(links[static_cast<std::size_t>(which)]);
}

// The key count is ignored here, and the callback is moved on to the economy, which decides when
// it runs.
void ShellCommonRoot::deductSkiplevelkeys(int /*keys*/, std::function<void(bool)> skipped) {
    // The skip is the economy's charge: its panel asks, takes the coins and then skips.
    shell_.economy.deductSkiplevelkeys(std::move(skipped));
}

void ShellCommonRoot::walkthroughFun(int level) {
    shell_.economy.walkthroughFun(level);
}

void ShellCommonRoot::gliteronofffun(int level) {
    shell_.economy.gliteronofffun(level);
}

void ShellCommonRoot::PuzzleVideoFun() {
    shell_.economy.PuzzleVideoFun();
}

int ShellCommonRoot::REQUIRED_GLITER_COINS() const {
    return Economy::glitterPrice;
}

void ShellCommonRoot::newcoingetfun() {
    // The landing coin only ends the animation: whatever it shows was credited by the claim that played it.
}

// --- Promotion slots: the outreach's exit package, and its reward package in the reward box's second slot ---

Clip ShellCommonRoot::promotionContent(PromoSlot slot) {
    // Three slots share the exit package; only the daily reward slot has a package of its own.
    Promotion& promotion =
        slot == PromoSlot::DailyReward ? shell_.outreach.rewardPromotion() : shell_.outreach.exitPromotion();
    // Until the package has loaded the result is an empty clip, which callers must be ready for.
    return promotion.loaded() ? promotion.display() : Clip{};
}

int ShellCommonRoot::promocategory() const {
    return shell_.keys().promotions.promocategory.get();
}

void ShellCommonRoot::promotionShown(PromoSlot slot) {
    Outreach& outreach = shell_.outreach;
    // The reward package leaves by its own hand-over, so the exit package's flags below stay as
    // they were.
    if (slot == PromoSlot::DailyReward) {
        outreach.TonewRewardPromotion();
        return;
    }
    // The daily exit slot counts as a congratulation here: it sets congrate_promo to true,
    // pause_promo to false and reward_open to true, and leaves LevelEndPromo alone.
    outreach.congrate_promo = slot != PromoSlot::Pause;
    outreach.pause_promo = slot == PromoSlot::Pause;
    outreach.deactivate_promo = false;
    outreach.Exit_promo = false;
    if (slot == PromoSlot::Congratulation) outreach.LevelEndPromo = false;
    if (slot == PromoSlot::DailyExit) outreach.reward_open = true;
    outreach.TonewPromotion();
}

// There is no default case, so a slot added to the enum does nothing here until it gets its own
// case.
void ShellCommonRoot::promotionOffline(PromoSlot slot) {
    Outreach& outreach = shell_.outreach;
    switch (slot) {
        case PromoSlot::Pause:
            return outreach.offlineGplay_btn_clicked();
        case PromoSlot::Congratulation:
            return outreach.congratspromo();
        case PromoSlot::DailyExit:
            return outreach.levelendpromo_clicked();
        case PromoSlot::DailyReward:
            return outreach.RewardofflineGplay_btn_clicked();
    }
}

}  // namespace tamboril
