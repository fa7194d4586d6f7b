// The gift box and the title's gift timer. The box is never available, so nothing opens it; its steps are
// kept as the game has them.
#include <string>

#include "economy/economy.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int cellsPerStage = 3;
constexpr int stageCount = 7;
// By stage, 1 to 7: what each cell holds (0 empty, 1 coins, 2 an offer to double), and its coins.
constexpr int cellKinds[stageCount][cellsPerStage] = {{1, 2, 2}, {1, 1, 2}, {1, 2, 0}, {1, 1, 2},
                                                      {1, 2, 0}, {1, 1, 0}, {1, 2, 2}};
// Indexed by cell alone, whatever the stage: the first cell is worth 10 coins, the second and
// third 20 each.
constexpr int cellCoins[cellsPerStage] = {10, 20, 20};
// Indexed by the stage itself, so slot 0 only fills the gap below stage 1. Stages 4 to 7 carry no
// bonus.
constexpr int bonusRewards[stageCount + 1] = {0, 15, 20, 25, 0, 0, 0, 0};
constexpr int coinAEnd = 22;
constexpr int coinBEnd = 18;
constexpr Milliseconds boxCloses{300};

}  // namespace

// The clip is built hidden on the first call, even when no box is available. The availability flag
// is tested only afterwards, so an early return still leaves a built clip behind.
void Economy::openGiftBox() {
    if (!BonusBox_) {
        BonusBox_ = platform_.stage.create("GiftBox");
        BonusBox_.setName("BonusBox");
        BonusBox_.hide();
        platform_.stage.root().addChild(BonusBox_);
        // The payment hangs on the flight's last frame: the script rewinds the clip to rest on
        // frame 1 and then pays `RandomBonus_`. That amount must therefore be set before the coin
        // starts to play.
        BonusBox_["coinA"].setFrameScript(scope_, coinAEnd, [this] {
            BonusBox_["coinA"].gotoAndStop(1);
            newcoingetfun2();
        });
        BonusBox_["coinB"].setFrameScript(scope_, coinBEnd, [this] {
            BonusBox_["coinB"].gotoAndStop(1);
            newcoingetfun2();
        });
    }
    if (!isGiftBoxAvaiable_.get()) return;
    BonusBox_.show();
    BonusBox_.raise();
    bindGiftCells(true);
    FinboxFun();
}

// A stage outside 1 to 7 gives a bonus of 0 instead of reading past the table. At stage 2
// `RandomBonus_` becomes 20, and the two texts read 20 and 30.
void Economy::FinboxFun() {
    const int stage = static_cast<int>(RewardStance_.get());
    RandomBonus_ = stage >= 1 && stage <= stageCount ? bonusRewards[stage] : 0;
    BonusBox_["tx1"].setText(std::to_string(RandomBonus_));
    BonusBox_["tx2"].setText(std::to_string(RandomBonus_ + 10));
    BonusBox_["TtxtCoins1"].setText(std::to_string(coins()));
}

void Economy::bindGiftCells(bool bound) {
    for (int n = 1; n <= cellsPerStage; ++n) {
        Clip cell = BonusBox_.numbered("a", n);
        if (bound) {
            cell.onPress(scope_, [this, n] { claimyourgiftnew(n); });
        } else {
            cell.offPress(scope_);
        }
    }
}

// Only an untouched cell reacts: one at rest on frame 1 and fully opaque. All three cells are
// unbound at once, so a second press cannot open another cell while this one plays.
void Economy::claimyourgiftnew(int cell) {
    Clip pressed = BonusBox_.numbered("a", cell);
    if (pressed.currentFrame() != 1 || pressed.alpha() < 1) return;
    pressed.gotoAndPlay(2);
    bindGiftCells(false);
}

void Economy::claimYourGiftnewFinal(int cell) {
    bindGiftCells(true);
    Clip round = BonusBox_.numbered("a", cell)["round"];
    round.gotoAndStop(1);
    // Clamped so that the table lookup stays in range; a stored stage of 0 reads the first row. At
    // stage 3, cell 2 reads `cellKinds[2][1]`, which is 2, the offer to double.
    const int stage = std::clamp(static_cast<int>(RewardStance_.get()), 1, stageCount);
    const int kind = cellKinds[stage - 1][cell - 1];
    if (kind == 1) {
        round.gotoAndStop(3);
    } else if (kind == 0) {
        round.gotoAndStop(4);
        rewardcount_.set(rewardcount_.get() + 1);
        List opened = setNewArra_.get().clone();
        opened.push(Value(cell));
        setNewArra_.set(opened);
        BonusBox_.hide();
        rewardcount_.set(0);
        // An empty cell ends here, so it never reaches the step that sets an amount and starts a
        // coin.
        return AddBonusCoins();
    } else {
        round.gotoAndStop(2);
        round["watchad"].onPress(scope_, [this, cell] { watchadclaimDoubleUp(cell); });
        round["nothanks"].onPress(scope_, [this, cell] { noThanksfun(cell); });
    }
    claimYourGiftNewtheas(cell);
}

void Economy::claimYourGiftNewtheas(int cell) {
    Clip round = BonusBox_.numbered("a", cell)["round"];
    RandomBonus_ = cellCoins[cell - 1];
    round.find("txt").setText(std::to_string(RandomBonus_));
    // The frame chosen in `claimYourGiftnewFinal` tells the kinds apart. Frame 3 means plain
    // coins, which fly at once with the cells unbound until they land; an offer waits for the
    // player's choice.
    if (round.currentFrame() == 3) {
        BonusBox_[cell == 1 ? "coinA" : "coinB"].gotoAndPlay(2);
        shell_.sounds().Playsound("candyattach");
        bindGiftCells(false);
    } else {
        bindGiftCells(true);
    }
}

void Economy::watchadclaimDoubleUp(int cell) {
    Clip round = BonusBox_.numbered("a", cell)["round"];
    if (BonusBox_.numbered("a", cell).alpha() < 1) return;
    Addon_ADS_ = true;
    round.find("pros1").gotoAndPlay(2);
    // The amount is read back from the cell's own text, and a text that does not start with a
    // number gives 0.
    RandomBonus_ = std::atoi(round.find("txt").text().c_str());
    displayIncentivizedAd();
}

void Economy::noThanksfun(int cell) {
    Addon_ADS_ = false;
    Clip pressed = BonusBox_.numbered("a", cell);
    // Declining fades the cell to half, so a cell below full opacity has been answered already and
    // is left alone.
    if (pressed.alpha() < 1) return;
    scope_.tween(pressed, Milliseconds{300}, {.alpha = 0.5F});
    pressed.offPress(scope_);
    List opened = setNewArra_.get().clone();
    opened.push(Value(cell));
    setNewArra_.set(opened);
    rewardcount_.set(0);
    BonusBox_.hide();
    AddBonusCoins();
    Clip round = pressed["round"];
    round.gotoAndStop(5);
    round.find("txt").setText(std::to_string(RandomBonus_));
    round["watchad"].offPress(scope_);
    round["nothanks"].offPress(scope_);
}

// Pays as the coin lands, then leaves the box open for 300 ms so that the new balance can be seen
// before it closes.
void Economy::newcoingetfun2() {
    getCoinFromGiftBox(RandomBonus_);
    rewardcount_.set(3);
    BonusBox_["TtxtCoins1"].setText(std::to_string(coins()));
    scope_.after(boxCloses, [this] {
        BonusBox_.hide();
        BonusBox_.gotoAndStop(1);
        rewardcount_.set(0);
        AddBonusCoins();
        isGiftBoxAvaiable_.set(false);
    });
}

// The wallet changes first and the box is marked as used before the storing calls, so a box that
// has paid is not offered again.
void Economy::getCoinFromGiftBox(int amount) {
    grant(amount);
    isGiftBoxAvaiable_.set(false);
    shell_.files().mainStorage();
    updateCoins();
    CheckNetBeforeSave();
}

// Grants nothing in spite of its name: it brings the gift timers back and marks the waiting time
// as finished. Coins are paid in `getCoinFromGiftBox`.
void Economy::AddBonusCoins() {
    if (shell_.screen() == "Title") shell_.clip().find("bonus.GiftTimer").show();
    mcEarnCoins_.find("mcEarnCoins.GiftTimer").show();
    GofferTimeFinish_.set(true);
    RewardStance_.set(RewardStance_.get());
}

void Economy::CheckGiftAvailability() {
    Clip title = shell_.clip();
    const bool onTitle = shell_.screen() == "Title";
    if (onTitle) title.find("bonus.GiftTimer").hide();
    if (mcEarnCoins_ && mcEarnCoins_.visible()) mcEarnCoins_.find("mcEarnCoins.GiftTimer").hide();
    // With no box available the title's timer, hidden just above, comes straight back together
    // with its parent `bonus`. The earn-coins panel's timer stays hidden.
    if (!isGiftBoxAvaiable_.get() && onTitle) {
        title.find("bonus.GiftTimer").show();
        title.find("bonus").show();
    }
}

}  // namespace tamboril
