#include "levels/select/hand_over.h"

#include <utility>

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// The level's own play and continue buttons go below the stage; the title page's buttons stand in.
constexpr float offStage = 950;

// Sets entry `level` of a saved list and stores it.
void setEntry(Saved<List>& saved, int level, Value value) {
    List list = saved.get().clone();
    while (list.size() <= static_cast<std::size_t>(level)) list.push(Value(0));
    list.items()[static_cast<std::size_t>(level)] = std::move(value);
    saved.set(list);
}

void append(Saved<List>& saved, int level) {
    List list = saved.get();
    list.push(Value(level));
    saved.set(list);
}

}  // namespace

LevelHandOver::LevelHandOver(Shell& shell, LevelLife& life, const Platform& platform)
    : shell_(shell), life_(life), platform_(platform), pageScope_(platform.stage), scope_(platform.stage) {}

LevelHandOver::~LevelHandOver() {
    scope_.clear();
    pageScope_.clear();
    if (CommonCode* common = shell_.commonObj(); common && level_) common->levelGone();
    if (level_) shell_.economy.levelLeft();
    if (root_) root_.removeFromParent();
    // A level's code goes with its package: the container first.
    level_.reset();
    leavingLevel_.reset();
    if (package_) platform_.stage.removeAssets(*package_->assets());
    if (leavingPackage_) platform_.stage.removeAssets(*leavingPackage_->assets());
}

Clip LevelHandOver::holder() const {
    return shell_.clip().find("MC1");
}

std::string_view LevelHandOver::state() const {
    return level_ ? level_->gameMc().currentLabel() : std::string_view{};
}

bool LevelHandOver::playing() const {
    if (!level_) return false;
    const std::string_view label = state();
    return label != "add" && label != "start" && label != "inst" && label != "cong" && label != "empty";
}

// --- The game page ---

void LevelHandOver::arrive() {
    ++entry_;
    pageScope_.clear();
    LevelSelectionKeys& keys = shell_.keys().levels;
    const int level = keys.ssst.get();
    CreateStoreFun(level);
    shell_.economy.InitCoinValue();
    obj_ = Object{};
    keys.lastEntryNo.set(level);
    armSteppingControls();
    shell_.popups.hideUpdateReward();
    life_.source().open(level, pageScope_.guard([this, entry = entry_](std::shared_ptr<Package> package) {
        // Only the load of this very entry, and only while its page is still shown, hands a level over.
        if (entry != entry_ || shell_.screen() != "gamepage" || loaded()) return;
        FileAfterloaded(std::move(package));
    }));
}

void LevelHandOver::CreateStoreFun(int level) {
    auto group = SaveFiles::bracketOf(level);
    if (!group) return;
    const Object bracket = shell_.keys().progress.bracket(*group).get();
    const std::string key = "Game" + std::to_string(level);
    const Value entry = bracket.get(key);
    if (const Object* record = entry.as<Object>()) {
        shell_.files().setGame(level, *record);
    } else {
        shell_.files().setGame(level, Object{});
    }
}

void LevelHandOver::armSteppingControls() {
    Clip page = shell_.clip();
    page["nextbtn"].onPress(pageScope_, [this] { gamenext(); });
    page["prevbtn"].onPress(pageScope_, [this] { gameprev(); });
    page["prevbtn1"].onPress(pageScope_, [this] { gameprev1(); });
}

void LevelHandOver::gamenext() {
    if (level_) level_->gameMc().nextFrame();
}
void LevelHandOver::gameprev() {
    if (level_) level_->gameMc().prevFrame();
}
void LevelHandOver::gameprev1() {
    if (level_) level_->gameMc().gotoAndStop("zoom51");
}

// --- Hand-over ---

void LevelHandOver::FileAfterloaded(std::shared_ptr<Package> package) {
    auto make = reinterpret_cast<MakeLevel>(package->symbol(makeLevelSymbol));
    // A package that holds no level leaves the player nothing to do here: back to the level selection.
    if (!make) return shell_.gotoScreen("selectionLevel");
    SavedKeys& keys = shell_.keys();
    const int level = keys.levels.ssst.get();

    glitter_on_ = keys.paidOnce.arrGliterEnabled.get().contains(Value(level));
    if (!keys.levels.initialGliter_show.get()) {
        keys.levels.initialGliter_show.set(true);
        keys.levels.freeGlow.set(level);
        append(keys.paidOnce.arrGlitercoindeducted, level);
    }
    keys.levels.initial_level_loaded.set(true);
    append(keys.levels.RarrWaitingRemove, level);
    append(keys.levels.LevelOpenedArr, level);
    keys.levels.lastEntryNo.set(level);

    platform_.stage.addAssets(package->assets());
    package_ = std::move(package);
    level_.reset(make(LevelPlatform{platform_.stage, platform_.audio, package_->assets()}));
    if (!level_) {
        platform_.stage.removeAssets(*package_->assets());
        package_.reset();
        shell_.gotoScreen("selectionLevel");
        return;
    }
    root_ = level_->root();
    holder().addChild(root_);

    if (!obj_.has("ycon")) obj_.set("ycon", true);
    // The common UI reaches the shell and this level from now on, in the player's language.
    shell_.handOverCommon(*level_);
    // The spend panels talk to this level from now on, with its glitter state.
    shell_.economy.levelLoaded(*level_);
    walkNO_ = level;
    level_->getAccess(*this, obj_, Language(), walkNO_);
    level_->setSoundFlags(effctsound(), bgsoundon());
    levelplaycontxy();
    life_.updateCoins();
    shell_.analytics().logLevelStartEvent(std::to_string(level));
    platform_.audio.stopAll();
    level_->btnPlayclickfun();
    if (auto record = level_->recordData(); !record || !record->has("saved")) {
        level_->resets();
        level_->clearRecord();
    }
    hideGame();
}

void LevelHandOver::hideGame() {
    if (!shell_.economy.adloading()) {
        displayToStartGame();
        return;
    }
    Clip scene = level_->gameMc();
    scene.setAlpha(0);
    scene.gotoAndStop("start");
    scene.onPress(scope_, [this] { displayToStartGame(); });
}

void LevelHandOver::displayToStartGame() {
    if (!level_) return;
    Clip scene = level_->gameMc();
    auto record = level_->recordData();
    if (!record || !record->has("saved")) {
        level_->resets();
        level_->clearRecord();
        scene.offPress(scope_);
        scene.setAlpha(1);
        scene.gotoAndStop("inst");
    } else {
        scene.offPress(scope_);
        scene.setAlpha(1);
        scene.gotoAndStop("game");
    }
}

void LevelHandOver::eneryadded() {
    if (!level_) return;
    Clip title = level_->titilepage();
    auto record = level_->recordData();
    if (!record || !record->has("saved")) {
        level_->resets();
        title["btncontinue"].setAlpha(0.4F);
        title["btncontinue"].offPress(scope_);
    } else {
        title["btncontinue"].onPress(scope_, [this] {
            if (level_) level_->btnContinueclickfun();
        });
    }
    title["btnplay"].onPress(scope_, [this] {
        if (level_) level_->btnPlayclickfun();
    });
    life_.updateCoins();
}

void LevelHandOver::levelplaycontxy() {
    if (!level_) return;
    Clip scene = level_->gameMc();
    scene.find("playbt").setY(offStage);
    scene.find("btnCon").setY(offStage);
}

// --- Leaving ---

void LevelHandOver::MainMenu() {
    SavedKeys& keys = shell_.keys();
    platform_.audio.stopAll();
    // The earn-coins panel's texts are catalogue keys, so they already follow the player's language.
    const int level = keys.levels.ssst.get();
    keys.levels.LastEntryLevel.set(level);
    // A star animation that was cut short must not keep the panel's and the contact links' taps off.
    life_.completion.nextstop = false;

    if (level_) {
        const bool wasPlaying = playing();
        const bool atCong = state() == "cong";
        if (atCong) {
            nextBtnClick = false;
            setEntry(keys.levels.PROGRESS_COUNT, level, Value(100));
        } else if (wasPlaying) {
            setEntry(keys.levels.PROGRESS_COUNT, level, Value(level_->pcount()));
            level_->stopClock();
            level_->removel();
        }
        storeData1(level_->recordData());
        level_->setRemovegame(true);
        shell_.files().mainStorage();
        root_.removeFromParent();
        // The common UI's buttons reach this level no more.
        if (CommonCode* common = shell_.commonObj()) common->levelGone();
        // The spend panels and the level-end reward's pending video go with the level.
        shell_.economy.levelLeft();
        if (wasPlaying) shell_.cloud.CheckNetBeforeSave();

        // The level is no longer loaded, but lives on until the destination's entry and the handler
        // that left it have run: a replay resets it from there.
        release();
        leavingLevel_ = std::move(level_);
        leavingPackage_ = std::move(package_);
        root_ = {};
        scope_.clear();
        scope_.soon([this] { release(); });
    }
    keys.shell.effctsound.set(keys.shell.effctsound.get());
    keys.shell.bgsoundon.set(keys.shell.bgsoundon.get());
    if (keys.shell.bgsoundon.get()) shell_.sounds().gamesound1();
    shell_.files().mainStorage();

    if (shell_.LevelVar || !shell_.MenuVar) {
        shell_.gotoScreen("selectionLevel");
    } else {
        shell_.gotoScreen("Title");
    }
}

void LevelHandOver::release() {
    leavingLevel_.reset();
    if (leavingPackage_) platform_.stage.removeAssets(*leavingPackage_->assets());
    leavingPackage_.reset();
}

LevelContainer* LevelHandOver::lastLevel() const {
    return level_ ? level_.get() : leavingLevel_.get();
}

// --- What the level asks of the shell ---

Clip LevelHandOver::getClass(std::string_view className) {
    return shell_.getClass(className);
}
std::string_view LevelHandOver::Language() const {
    return shell_.keys().shell.Language.get();
}
int LevelHandOver::str3() const {
    return shell_.keys().shell.str3.get();
}
bool LevelHandOver::effctsound() const {
    return shell_.keys().shell.effctsound.get();
}
bool LevelHandOver::bgsoundon() const {
    return shell_.keys().shell.bgsoundon.get();
}
int LevelHandOver::LearderValue() const {
    return shell_.keys().levels.LearderValue.get();
}

Object LevelHandOver::game(int level) {
    if (auto record = shell_.files().game(level)) return *record;
    Object fresh;
    shell_.files().setGame(level, fresh);
    return fresh;
}

void LevelHandOver::storeData1(std::optional<Object> levelRecord) {
    shell_.files().storeData1(std::move(levelRecord));
}

void LevelHandOver::TaskcompletedFun() {
    if (level_) level_->funActionTaskCompleted();
}

void LevelHandOver::EarnPanelFun() {
    life_.selection.EarnPanelFun();
}

void LevelHandOver::shared_object(int level, int score) {
    life_.completion.shared_object(level, score);
}

void LevelHandOver::Playsound(std::string_view sound) {
    shell_.sounds().Playsound(sound);
}

LevelCharges& LevelHandOver::charges() {
    return shell_.economy;
}

}  // namespace tamboril
