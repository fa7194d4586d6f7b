/*
 * Turns a loss of focus into a pause that the player ends with a tap. Going away stamps the wall
 * clock, silences the audio, shows the pop-up and stores the records; coming back restores the
 * frame rate and may show an advert, but leaves the level paused. A press on the pop-up then hides
 * it, restarts the level's sound and gives a level in play its input and clock. The shell's
 * current frame decides how much of this runs: saving starts at frame 3, the pop-up at frame 9,
 * and the advert needs a frame above 6.
 */
#include "shell/focus.h"

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int firstSavingFrame = 3;
constexpr int firstPopupFrame = 9;
// The shell's current frame must be above this for the time away to count.
constexpr int lastFrameWithoutAdvert = 6;
constexpr std::int64_t minutesForAppOpenAdvert = 3;
constexpr std::int64_t millisecondsPerMinute = 60000;
constexpr double backgroundFrameRate = 0.01;

}  // namespace

Focus::Focus(Shell& shell, const Platform& platform) : shell_(shell), platform_(platform), scope_(platform.stage) {}

void Focus::startUp() {
    // The pop-up and its press handler are made once; a repeated start-up only hides the pop-up
    // and clears the flag again.
    if (!popupMc_) {
        popupMc_ = platform_.stage.create("PausePopup");
        popupMc_.setName("popupMc");
        // Above every screen of the shell, so that it covers whatever the app was showing.
        platform_.stage.root().addChild(popupMc_);
        popupMc_.onPress(scope_, [this] { continueFun(); });
    }
    popupMc_.hide();
    isAppInBackground_ = false;
}

bool Focus::levelLoaded() const {
    return shell_.levels().level.loaded();
}

void Focus::deActivate() {
    deActivatedate_ = platform_.device.wallClock();
    const int frame = shell_.clip().currentFrame();
    if (frame >= firstPopupFrame) {
        platform_.audio.stopAll();
        popupMc_.show();
    }
    isAppInBackground_ = true;
    if (frame >= firstSavingFrame) saveAll();
    platform_.audio.stopAll();
}

// Besides writing records, this leaves a loaded level halted: frame rate lowered, pause flag set
// and, if it is in play, its clock stopped. continueFun lifts the pause; Activate restores only
// the frame rate.
void Focus::saveAll() {
    if (LevelContainer* level = shell_.levels().level.container()) {
        platform_.stage.setFrameRate(backgroundFrameRate);
        level->setPausevar(true);
        if (shell_.levels().level.playing()) {
            level->stopClock();
            level->pauseMc().gotoAndStop(1);
            level->removel();
            LevelSelectionKeys& keys = shell_.keys().levels;
            List progress = keys.PROGRESS_COUNT.get().clone();
            const auto entry = static_cast<std::size_t>(keys.ssst.get());
            // An index past the end, or a negative one, which the cast turns into a huge number,
            // leaves the list as it was.
            if (entry < progress.size()) progress.items()[entry] = Value(level->pcount());
            keys.PROGRESS_COUNT.set(progress);
        }
        shell_.files().storeData1(level->recordData());
    }
    ShellKeys& keys = shell_.keys().shell;
    keys.bgsoundon.set(keys.bgsoundon.get());
    keys.effctsound.set(keys.effctsound.get());
    shell_.files().mainStorage();
}

void Focus::closing() {
    if (shell_.clip().currentFrame() >= firstSavingFrame) saveAll();
}

std::int64_t Focus::minutesAway() const {
    if (!deActivatedate_) return 0;
    const std::int64_t away = platform_.device.wallClock() - *deActivatedate_;
    // Whole minutes, rounded down; a clock set back counts as no time away.
    return away <= 0 ? 0 : away / millisecondsPerMinute;
}

void Focus::Activate() {
    // With 179999 ms away the count is 2 and no advert comes; 180000 ms gives 3, which is enough.
    if (shell_.clip().currentFrame() > lastFrameWithoutAdvert && minutesAway() >= minutesForAppOpenAdvert) {
        shell_.economy.showappOpenAd();
    }
    platform_.stage.setFrameRate(Stage::defaultFrameRate);
    isAppInBackground_ = false;
}

void Focus::continueFun() {
    platform_.stage.setFrameRate(Stage::defaultFrameRate);
    if (shell_.clip().currentFrame() < firstSavingFrame) return;
    popupMc_.hide();
    platform_.audio.stopAll();
    shell_.btnSoundFun();
    if (levelLoaded()) {
        // The pause flag is cleared here, before UrateusFun starts the clock.
        soundreset();
        UrateusFun();
    } else if (shell_.keys().shell.bgsoundon.get()) {
        // The shell's background music restarts here once the shell has its music.
    }
}

void Focus::soundreset() {
    LevelHandOver& handOver = shell_.levels().level;
    if (LevelContainer* level = handOver.container()) {
        if (handOver.playing()) level->setPausevar(false);
        const std::string_view label = handOver.state();
        // The label picks the sound: "cong" has its own, "start" and "inst" stay silent, and any
        // other label gets the level's game sound.
        if (label == "cong") {
            shell_.sounds().congsound();
        } else if (label != "start" && label != "inst") {
            level->gamesound();
        }
    }
    shell_.files().mainStorage();
}

void Focus::UrateusFun() {
    LevelHandOver& handOver = shell_.levels().level;
    LevelContainer* level = handOver.container();
    if (!level || !handOver.playing()) return;
    level->attachInput();
    level->startClock();
}

}  // namespace tamboril
