/*
 * Holds the player's coins and keys and runs each paid kind of help, from the request through the
 * charge to the answer. A request stores its callback, id and price in the panel of its Help kind;
 * it then pays at once, asks for confirmation, or turns to a way of earning coins. Pay steps
 * charge the wallet, save, and for hints, puzzle skips, videos, walkthroughs and glitter note the
 * purchase in a paid-once list that later requests look up. A watched advert enters at
 * doWatchVideoAction, which reads from flags and visible panels what it was for, grants the reward
 * and may resume the waiting request. That resume rests on shared state: selectedState_, LevelID_,
 * videoseen_ and the panels' stored fields.
 */
#include "economy/economy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/common_code.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// Levels up to this one give hints, puzzle skips and solution videos free.
constexpr int lastFreeLevel = 3;
constexpr int hintPriceLow = 5;
constexpr int hintPriceHigh = 10;
constexpr int hintPriceTurn = 10;  // at this balance or less the hint costs the low price
constexpr int sceneHintPrice = 10;
constexpr int levelSkipPrice = 25;
constexpr int videoPrice = 15;
constexpr int walkthroughPrice = 10;
// What a free help on the first levels counts in the level's spend count.
constexpr int freeHintCounts = 5;
constexpr int freeSkipCounts = 10;
constexpr int freeVideoCounts = 5;
// One grant may not cover a price: 3 coins become 8, still short of a 10-coin scene hint, so the
// balance is compared again after each grant that serves a request.
constexpr int videoGrantCoins = 5;
// The frames of the top bar's sparkle button.
constexpr int glowButtonOn = 1;
constexpr int glowButtonOff = 2;
constexpr Milliseconds fallTime{1000};
constexpr float fallDistance = 130;

}  // namespace

Economy::Economy(Shell& shell, const Platform& platform, std::unique_ptr<AdvertService> adverts)
    : shell_(shell),
      platform_(platform),
      keys_(shell.keys()),
      adverts_(adverts ? std::move(adverts) : makeStandInAdverts(platform.settings, platform.stage)),
      ExpertPlayer_(shell.record(),
                    {.key = "ExpertPlayer", .start = false, .meaning = "the player said they are an expert"}),
      BiginnerPlayer_(shell.record(),
                      {.key = "BiginnerPlayer", .start = false, .meaning = "the player said they are a beginner"}),
      playertype_(shell.record(),
                  {.key = "playertype", .start = false, .meaning = "the player-type question was answered"}),
      isGiftBoxAvaiable_(shell.record(),
                         {.key = "isGiftBoxAvaiable", .start = false, .meaning = "a gift box waits; nothing sets it"}),
      RewardStance_(shell.record(), {.key = "RewardStance", .start = 1, .meaning = "stage of the gift box, 1 to 7"}),
      rewardcount_(shell.record(), {.key = "rewardcount", .start = 0, .meaning = "gift cells opened at this stage"}),
      setNewArra_(shell.record(), {.key = "setNewArra", .start = List{}, .meaning = "gift cells opened, in order"}),
      GofferTimeFinish_(
          shell.record(),
          {.key = "GofferTimeFinish", .start = false, .meaning = "the gift box's waiting time has ended"}),
      panelScope_(platform.stage),
      scope_(platform.stage) {}

// Scopes are cleared before the clips go, so that a running tween, such as the falling amount,
// does not act on a clip already taken off its parent.
Economy::~Economy() {
    panelScope_.clear();
    scope_.clear();
    for (Panel& panel : panels_) panel.clip.removeFromParent();
    for (const Clip& clip : {mcEarnCoins_, rewardpop_, adspanel_, dailyreward_, daily_invit_popup_, newgame_popup_,
                             adendpop_, TaskReward_, playerpopup_, adload_, consentrtpopup_, BonusBox_}) {
        clip.removeFromParent();
    }
}

// --- The level's coming and going ---

void Economy::levelLoaded(LevelContainer& level) {
    // Only the address is kept, so levelLeft must run before the level is destroyed; the level_
    // tests in the other methods take a non-null pointer as a live level.
    level_ = &level;
    auto& paid = keys_.paidOnce;
    const int n = ssst();
    // Worked out afresh from the enabled list at each load, hence set unsaved: the list is what is
    // stored.
    keys_.spendPanels.glitter_on.setUnsaved(paid.arrGliterEnabled.get().contains(Value(n)));
    if (!keys_.levels.initialGliter_show.get()) {
        // The first level ever loaded has its sparkles free.
        keys_.levels.initialGliter_show.set(true);
        keys_.levels.freeGlow.set(n);
        // This marks the sparkles as paid for, not as switched on. The level still starts as the
        // enabled list says, and the glitter button then leads to the Paid panel instead of a
        // price.
        list("arrGlitercoindeducted", Value(n));
    }
    level.setGlitterOn(keys_.spendPanels.glitter_on.get());
}

// Drops the waiting callbacks without answering them, so a request made in one level can't be
// answered after that level has gone.
void Economy::panelfalse() {
    hideSpendPanels(true);
    for (Panel& panel : panels_) panel.paid = nullptr;
    panelScope_.clear();
}

void Economy::levelLeft() {
    panelfalse();
    // Without this reset a later advert would be taken for the end-of-level reward, the first case
    // doWatchVideoAction tests.
    levelend_reward = false;
    level_ = nullptr;
}

// Works by exclusion: a label outside these five counts as playing, so a scene such as "main4"
// does, and so would a newly added label.
bool Economy::levelLoadedAndPlaying() const {
    if (!level_) return false;
    const std::string_view label = level_->gameMc().currentLabel();
    return label != "add" && label != "inst" && label != "start" && label != "cong" && label != "empty";
}

// Free help, paid-once keys and spend counts go by this number; the level arguments that callers
// pass to the hint and skip methods are ignored.
int Economy::ssst() const {
    return keys_.levels.ssst.get();
}

// An event name that is not in analyticsEvents logs nothing and gives no sign of it, so a misspelt
// name goes unnoticed.
void Economy::log(std::string_view name, std::string_view text) {
    for (const AnalyticsEvent& event : analyticsEvents) {
        if (event.name == name) return shell_.analytics().log(event, {text});
    }
}

// --- Wallet ---

int Economy::coins() const {
    // The stored balance can hold a fraction; rounding down means 9.5 counts as 9 and does not pay
    // a price of 10.
    return static_cast<int>(std::floor(keys_.wallet.TotalHintCount.get()));
}

int Economy::keys() const {
    return static_cast<int>(std::floor(keys_.wallet.TotalKeyCount.get()));
}

// Takes negative amounts too, and stops at zero: -10 on a balance of 4 leaves 0. Nothing is
// written to file here; that is left to the caller's mainStorage or updateCoins.
void Economy::grant(int coinsDelta, int keysDelta) {
    auto& wallet = keys_.wallet;
    if (coinsDelta != 0) wallet.TotalHintCount.set(std::max(0.0, wallet.TotalHintCount.get() + coinsDelta));
    if (keysDelta != 0) wallet.TotalKeyCount.set(std::max(0.0, wallet.TotalKeyCount.get() + keysDelta));
}

// On false the wallet is untouched. A price of 0 passes and takes nothing, which lets the free
// levels run through the same pay steps as the paid ones.
bool Economy::charge(int price) {
    if (price > coins()) return false;
    grant(-price);
    return true;
}

// More than a redraw: it ends by writing storage, so calling it after a grant also saves the new
// balance.
void Economy::updateCoins() {
    auto& wallet = keys_.wallet;
    const std::string coinText = countText(wallet.TotalHintCount.get());
    const std::string keyText = countText(wallet.TotalKeyCount.get());
    const std::string_view screen = shell_.screen();
    Clip shell = shell_.clip();
    if (screen == "selectionLevel") {
        Clip levels = shell_.levels().selection.panel().find("levels");
        levels.find("coins_mc.txtCoins").setText(coinText);
        levels.find("keybtn.TtxtKey").setText(keyText);
    }
    if (mcEarnCoins_) {
        mcEarnCoins_.find("mcEarnCoins.TtxtCoins1").setText(coinText);
        mcEarnCoins_.find("mcEarnCoins.TtxtKey").setText(keyText);
    }
    // The level shows the balance in one of two places, its play view or the "cong" frame. On the
    // other excluded labels, such as "start", nothing is written to it.
    if (level_) {
        if (levelLoadedAndPlaying()) {
            level_->updateCoins();
        } else if (level_->gameMc().currentLabel() == "cong") {
            level_->mcGameCong().find("starText").setText(coinText);
        }
    }
    if (screen == "Title") {
        shell.find("keybtn.TtxtKey").setText(keyText);
        shell.find("coins_mc.Ttxthint").setText(coinText);
    }
    wallet.TotalKeyCount.set(wallet.TotalKeyCount.get());
    wallet.TotalHintCount.set(wallet.TotalHintCount.get());
    wallet.TotalEnergyCount.set(wallet.TotalEnergyCount.get());
    shell_.files().mainStorage();
}

// --- Paid-once lists ---

std::string Economy::paidKey(int level, int id) {
    // The level number followed by the id, with nothing between them: the stored lists hold these.
    return std::to_string(level) + std::to_string(id);
}

namespace {

// Compares with each field's stored key, not the member's name, and returns a pointer to the field
// itself so that list can change it. Null means the name is unknown, and a new paid-once list must
// be added to this loop to be found.
Saved<List>* listNamed(PaidOnceKeys& paid, std::string_view name) {
    for (Saved<List>* field : {&paid.SarrShownHint, &paid.ZSarrShownHint, &paid.ZnewSarrShownHint,
                               &paid.SSKarrShownHint, &paid.arrpuzzvideoEnabled, &paid.arrWalkthroughEnabled,
                               &paid.arrGliterEnabled, &paid.arrGlitercoindeducted}) {
        if (field->key() == name) return field;
    }
    return nullptr;
}

}  // namespace

// An unknown list name reads as not paid. Entries are looked up as text here; the glitter and
// walkthrough lists hold plain level numbers and are therefore tested directly with contains.
bool Economy::listed(std::string_view name, const std::string& key) const {
    const Saved<List>* field = listNamed(keys_.paidOnce, name);
    return field && field->get().contains(Value(key));
}

// Adding an entry twice keeps one, so a caller may list the same purchase on each visit. An
// unknown name is ignored.
void Economy::list(std::string_view name, const Value& entry) {
    Saved<List>* field = listNamed(keys_.paidOnce, name);
    if (!field) return;
    List entries = field->get();
    if (!entries.contains(entry)) entries.push(entry);
    field->set(entries);
}

// Looks only in the list that HintdeductCoins fills for kinds other than 0; a kind 0 hint goes
// into SarrShownHint and is not seen here.
bool Economy::hintPaid(int, int hintId) const {
    return listed("ZSarrShownHint", paidKey(ssst(), hintId));
}

bool Economy::sceneHintPaid(int, int scene) const {
    return listed("ZnewSarrShownHint", paidKey(ssst(), scene));
}

bool Economy::skipPaid(int, int puzzleId) const {
    return listed("SSKarrShownHint", paidKey(ssst(), puzzleId));
}

// SpentCount is indexed by the level number itself, and a number outside the list is passed over.
// An entry that is not a whole number counts as 0. With 10 stored for a level, a 20-coin skip
// makes it 30.
void Economy::countSpent(int amount) {
    Saved<List>& field = keys_.levels.SpentCount;
    // The change is made on a clone and handed back through set, so the field's own list is not
    // altered behind its back.
    List spent = field.get().clone();
    const int n = ssst();
    if (n < 0 || static_cast<std::size_t>(n) >= spent.size()) return;
    Value& entry = spent.items()[static_cast<std::size_t>(n)];
    entry = Value(fromValue<int>(entry).value_or(0) + amount);
    field.set(spent);
}

// --- Prices ---

int Economy::hintPrice() const {
    // Level 3 gives 0. On level 4 a balance of 10 gives 5 and a balance of 11 gives 10.
    if (ssst() <= lastFreeLevel) return 0;
    return coins() <= hintPriceTurn ? hintPriceLow : hintPriceHigh;
}

// Writes full prices even on a free level, so callers must run it before they set a price of 0;
// the other way round the free help would be charged.
int Economy::InitCoinValue() {
    const int hint = coins() <= hintPriceTurn ? hintPriceLow : hintPriceHigh;
    at(Help::Hint).price = hint;
    at(Help::Video).price = videoPrice;
    return hint;
}

// --- Hints ---

void Economy::deductHintPuzzleCoins(Paid paid, int, int hintId, HintKind kind) {
    Panel& panel = at(Help::Hint);
    InitCoinValue();
    panel.paid = std::move(paid);
    panel.id = hintId;
    panel.kind = static_cast<int>(kind);
    selectedState_ = earn::hint;
    // Free levels skip offer altogether, so they show no confirm panel and log no coins-used
    // event.
    if (ssst() <= lastFreeLevel) {
        panel.price = 0;
        return HintdeductCoins();
    }
    offer(Help::Hint, keys_.spendPanels.dontshow_hintvar2.get(), &Economy::HintdeductCoins, "video_hint");
}

void Economy::HintdeductCoins() {
    Panel& panel = at(Help::Hint);
    videoseen_ = false;
    const char* listName = panel.kind == 0 ? "SarrShownHint" : "ZSarrShownHint";
    const std::string key = paidKey(ssst(), panel.id);
    // A hint bought before is answered with true before any charge, so an empty wallet does not
    // matter.
    if (listed(listName, key)) {
        hideSpendPanels(false);
        return answer(Help::Hint, true);
    }
    if (!charge(panel.price)) {
        // The balance fell below the price since the panel opened: the short path, nothing taken.
        panel.enough = false;
        return showPanel(Help::Hint, PanelState::Short);
    }
    // Listed after the charge and before mainStorage, so a refused charge leaves no entry and the
    // file gets the payment and its proof together.
    list(listName, Value(key));
    TweencoinDecrese(panel.price);
    // Kind 0 hints add nothing to the count, while a free one of another kind adds 5 though no
    // coin was taken.
    if (panel.kind != 0) countSpent(panel.price == 0 ? freeHintCounts : panel.price);
    shell_.files().mainStorage();
    hideSpendPanels(false);
    if (level_) level_->updateCoins();
    answer(Help::Hint, true);
}

void Economy::deductnewHintPuzzleCoins(Paid paid, int, HintKind kind) {
    Panel& panel = at(Help::SceneHint);
    panel.paid = std::move(paid);
    panel.kind = static_cast<int>(kind);
    panel.price = sceneHintPrice;
    if (level_) {
        // The scene is the number of the main scene on screen: "main4" gives 4.
        const std::string_view label = level_->gameMc().currentLabel();
        // A bare "main", or a tail where atoi gives 0, leaves panel.id as it was before this
        // request.
        if (label.starts_with("main") && label.size() > 4) {
            const int scene = std::atoi(std::string(label.substr(4)).c_str());
            if (scene > 0) panel.id = scene;
        }
    }
    selectedState_ = earn::sceneHint;
    // Tested ahead of offer, so a scene already paid for needs no balance and shows no question.
    if (listed("ZnewSarrShownHint", paidKey(ssst(), panel.id))) {
        panel.enough = true;
        hidePanel(Help::SceneHint);
        if (level_) level_->updateCoins();
        return answer(Help::SceneHint, true);
    }
    offer(Help::SceneHint, keys_.spendPanels.dontshow_hintvar1.get(), &Economy::HintdeductCoins1, "special_hint");
}

void Economy::HintdeductCoins1() {
    Panel& panel = at(Help::SceneHint);
    videoseen_ = false;
    // Payment goes through for AllHotSpots alone; with another kind the panels close, nothing is
    // taken and the callback is not called.
    if (panel.kind != static_cast<int>(HintKind::AllHotSpots)) return hideSpendPanels(false);
    const std::string key = paidKey(ssst(), panel.id);
    if (!listed("ZnewSarrShownHint", key)) {
        if (!charge(panel.price)) {
            panel.enough = false;
            return showPanel(Help::SceneHint, PanelState::Short);
        }
        list("ZnewSarrShownHint", Value(key));
        TweencoinDecrese(panel.price);
        shell_.files().mainStorage();
        if (level_) level_->updateCoins();
    }
    hideSpendPanels(false);
    answer(Help::SceneHint, true);
}

// The common gate for hints and skips. Take a price of 10 and a balance of 7: the Short panel
// opens, an advert makes it 12, and the resumed request comes back here, finds videoseen_ set and
// closes the panel. The next request then asks or pays.
void Economy::offer(Help help, bool dontAsk, void (Economy::*pay)(), std::string_view cashItem) {
    Panel& panel = at(help);
    panel.enough = coins() >= panel.price;
    if (!panel.enough) return showPanel(help, PanelState::Short);
    // Coins that a video on this very panel brought end the request: the player asks again.
    if (videoseen_) {
        videoseen_ = false;
        return hidePanel(help);
    }
    if (!dontAsk) return showPanel(help, PanelState::Confirm);
    (this->*pay)();
    // Reached only when payment ran without a question; the Confirm panel has already returned
    // above.
    if (!cashItem.empty()) shell_.analytics().logHintcoinUsedEvent(cashItem);
}

void Economy::TweencoinDecrese(int amount) {
    if (!level_) return;
    hideSpendPanels(false);
    Clip amountClip = level_->mcGamePlayUI().find("num_text");
    if (!amountClip) return;
    // Put back to the start first, because a fall still running or cut short would leave the text
    // partway down and faded.
    amountClip.setY(0);
    amountClip.setAlpha(1);
    amountClip.show();
    amountClip.setText(std::to_string(amount));
    // The tween belongs to panelScope_, so panelfalse can end it when the level is left. The clip
    // is captured by value, as the local variable is gone by the time the fall finishes.
    panelScope_.tween(amountClip, fallTime, {.y = fallDistance, .alpha = 0.5F, .ease = Ease::QuadOut}, [amountClip] {
        // Back at its start, hidden until the next charge.
        amountClip.setY(0);
        amountClip.hide();
    });
}

// --- Skips ---

void Economy::deductSkipPuzzleCoins(Paid paid, int, int puzzleId) {
    Panel& panel = at(Help::PuzzleSkip);
    panel.paid = std::move(paid);
    panel.id = puzzleId;
    const int balance = coins();
    const bool puzzleScreen = level_ && !level_->mcGamePlayUI().visible();
    // A hidden play UI is taken as the puzzle screen, which has the dearer scale: a balance of 40
    // pays 20 and 41 pays 40. Otherwise 20 pays 10 and 21 pays 20. With no level loaded the
    // cheaper scale applies.
    if (puzzleScreen) {
        panel.price = balance <= 40 ? 20 : 40;
    } else {
        panel.price = balance <= 20 ? 10 : 20;
    }
    if (ssst() <= lastFreeLevel) {
        panel.price = 0;
        return deductCoins();
    }
    if (balance < panel.price) shell_.ClickSound();
    offer(Help::PuzzleSkip, keys_.spendPanels.dontshow_skipvar.get(), &Economy::deductCoins, "skip_puzzle");
}

// Answers the callback passed in straight away, with no charge, no list entry and no use of the
// panel; an empty callback is passed over.
void Economy::reduceSkip(Paid paid, int, int) {
    videoseen_ = false;
    if (level_) level_->setPausevar(false);
    shell_.files().mainStorage();
    if (paid) paid(true);
}

void Economy::deductCoins() {
    Panel& panel = at(Help::PuzzleSkip);
    // Done before the outcome is known, so the pause is lifted whether the skip is paid now, was
    // paid earlier or turns out too dear.
    if (level_) level_->setPausevar(false);
    videoseen_ = false;
    const std::string key = paidKey(ssst(), panel.id);
    if (listed("SSKarrShownHint", key)) {
        hidePanel(Help::PuzzleSkip);
        return answer(Help::PuzzleSkip, true);
    }
    if (!charge(panel.price)) {
        panel.enough = false;
        return showPanel(Help::PuzzleSkip, PanelState::Short);
    }
    list("SSKarrShownHint", Value(key));
    countSpent(panel.price == 0 ? freeSkipCounts : panel.price);
    shell_.files().mainStorage();
    hidePanel(Help::PuzzleSkip);
    if (level_) level_->updateCoins();
    answer(Help::PuzzleSkip, true);
}

void Economy::deductSkiplevelkeys(Paid paid) {
    Panel& panel = at(Help::LevelSkip);
    panel.paid = std::move(paid);
    panel.price = levelSkipPrice;
    selectedState_ = earn::levelSkipRequest;
    // With dontAsk false a level skip is confirmed each time, so offer does not call
    // LeveldeductCoins itself and the empty item name is not logged.
    offer(Help::LevelSkip, false, &Economy::LeveldeductCoins, {});
}

void Economy::LeveldeductCoins() {
    Panel& panel = at(Help::LevelSkip);
    videoseen_ = false;
    if (!charge(panel.price)) {
        panel.enough = false;
        return showPanel(Help::LevelSkip, PanelState::Short);
    }
    // There is no paid-once entry, so skipping the same level again costs another 25 coins. Flag
    // and count are set before mainStorage so that they are saved along with the charge.
    keys_.levels.levelComplete.set(true);
    keys_.wallet.levelSkipCount.set(keys_.wallet.levelSkipCount.get() + 1);
    shell_.files().mainStorage();
    hidePanel(Help::LevelSkip);
    answer(Help::LevelSkip, true);
}

// --- Solution videos and walkthroughs ---

std::string Economy::videoLink(int level, int video) const {
    const std::vector<std::string> rows = platform_.settings.list("SOLUTION_VIDEOS");
    // Rows are separated by semicolons inside the one setting; list() splits at commas, so split here.
    const std::string all = platform_.settings.text("SOLUTION_VIDEOS");
    std::vector<std::string> levels;
    std::size_t start = 0;
    // Empty rows are kept so that positions still match level numbers: "a;;c" gives three rows,
    // and level 3 finds "c" although level 2 has nothing. The <= lets a trailing semicolon, or an
    // empty setting, yield one last empty row.
    while (start <= all.size()) {
        const std::size_t end = all.find(';', start);
        levels.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Checked before the subtraction and the cast to an unsigned index. The empty string returned
    // here is what callers read as "no video".
    if (level < 1 || level > 30 || static_cast<std::size_t>(level) > levels.size()) return {};
    const std::string& row = levels[static_cast<std::size_t>(level - 1)];
    std::size_t from = 0;
    // Steps over video - 1 commas: in "a,b,c" video 2 passes one comma and starts at "b", which is
    // then cut at the next comma. Too few commas gives an empty result.
    for (int k = 1; k < video; ++k) {
        from = row.find(',', from);
        if (from == std::string::npos) return {};
        ++from;
    }
    // For 0 or a negative number the loop above does not run, and without this test the row's
    // first link would be returned.
    if (video < 1) return {};
    const std::size_t to = row.find(',', from);
    return row.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string Economy::walkthroughLink(int level) const {
    const std::vector<std::string> links = platform_.settings.list("WALKTHROUGHS");
    // Level 1 reads index 0, so the setting needs an entry for each level in order. A level beyond
    // its end has no walkthrough.
    if (level < 1 || level > 30 || static_cast<std::size_t>(level) > links.size()) return {};
    return links[static_cast<std::size_t>(level - 1)];
}

void Economy::noLinkFor(Help help) {
    hideSpendPanels(true);
    showNoVideoPanel(help == Help::Video ? "novideo.noSolution" : "novideo.noWalkthrough");
}

void Economy::PuzzleVideoFun() {
    if (!level_) return;
    // Kept in members because the payment may follow much later, from the panel or after earning
    // coins, and must still concern this puzzle.
    skippuzzleNum_ = level_->videoID1();
    gameIdNum_ = ssst();
    // A puzzle with no video is neither charged nor listed.
    if (videoLink(gameIdNum_, skippuzzleNum_).empty()) return noLinkFor(Help::Video);
    if (listed("arrpuzzvideoEnabled", paidKey(gameIdNum_, skippuzzleNum_))) return gotoskipvideoPage();
    deductvideoPuzzleCoins();
}

void Economy::deductvideoPuzzleCoins() {
    Panel& panel = at(Help::Video);
    selectedState_ = earn::video;
    InitCoinValue();
    // Tested again because checkYouHaveEnoughCoins enters here directly, without passing through
    // PuzzleVideoFun.
    if (videoLink(gameIdNum_, skippuzzleNum_).empty()) return noLinkFor(Help::Video);
    if (ssst() <= lastFreeLevel) {
        panel.price = 0;
        return deductCoins1();
    }
    if (listed("arrpuzzvideoEnabled", paidKey(gameIdNum_, skippuzzleNum_))) {
        panel.enough = true;
        return showPanel(Help::Video, PanelState::Paid);
    }
    if (coins() >= panel.price) {
        if (videoseen_) {
            videoseen_ = false;
            return hidePanel(Help::Video);
        }
        panel.enough = true;
        if (!keys_.spendPanels.dontshow_puzzlevideovar.get()) return showPanel(Help::Video, PanelState::Confirm);
        return deductCoins1();
    }
    // Too few coins leads to the earn-coins panel, not to a Short state as with hints. A LevelID_
    // of 0 tells checkYouHaveEnoughCoins to leave selectedState_ as it finds it.
    hidePanel(Help::Video);
    earnCoins(earn::justEarn, true);
    LevelID_ = 0;
}

void Economy::deductCoins1() {
    Panel& panel = at(Help::Video);
    if (!charge(panel.price)) {
        panel.enough = false;
        hidePanel(Help::Video);
        // Remembers the video as the purpose of the earning, so checkYouHaveEnoughCoins can take
        // the request up again once 15 coins are there.
        LevelID_ = earn::video;
        return earnCoins(earn::video);
    }
    countSpent(panel.price == 0 ? freeVideoCounts : panel.price);
    shell_.files().mainStorage();
    hidePanel(Help::Video);
    updateCoins();
    // The paid-once entry is made in there, after the charge has gone through, so a refused charge
    // leaves none.
    gotoskipvideoPage();
}

void Economy::gotoskipvideoPage() {
    list("arrpuzzvideoEnabled", Value(paidKey(gameIdNum_, skippuzzleNum_)));
    shell_.files().mainStorage();
    platform_.device.openLink(videoLink(gameIdNum_, skippuzzleNum_));
}

void Economy::walkthroughFun(int level) {
    walkthorughNum_ = level;
    if (walkthroughLink(ssst()).empty()) return noLinkFor(Help::Walkthrough);
    // A walkthrough is bought per level, so the list holds the bare level number and not a
    // paidKey.
    if (keys_.paidOnce.arrWalkthroughEnabled.get().contains(Value(level))) return gotoWalkthroughPage(ssst());
    deductWalkthroughCoins();
}

void Economy::deductWalkthroughCoins() {
    Panel& panel = at(Help::Walkthrough);
    selectedState_ = earn::walkthrough;
    InitCoinValue();
    // InitCoinValue prices only hints and solution videos. No free-level test follows, so a
    // walkthrough costs 10 on levels 1 to 3 as well.
    panel.price = walkthroughPrice;
    if (walkthroughLink(ssst()).empty()) return noLinkFor(Help::Walkthrough);
    if (keys_.paidOnce.arrWalkthroughEnabled.get().contains(Value(walkthorughNum_))) {
        panel.enough = true;
        return showPanel(Help::Walkthrough, PanelState::Paid);
    }
    if (coins() >= panel.price) {
        if (videoseen_) {
            videoseen_ = false;
            return hidePanel(Help::Walkthrough);
        }
        if (keys_.spendPanels.dontshow_videovar.get()) return deductCoinsWalkthrough();
        panel.enough = true;
        return showPanel(Help::Walkthrough, PanelState::Confirm);
    }
    hidePanel(Help::Walkthrough);
    panel.enough = false;
    LevelID_ = 0;
    earnCoins(earn::justEarn, true);
}

void Economy::deductCoinsWalkthrough() {
    Panel& panel = at(Help::Walkthrough);
    if (!charge(panel.price)) {
        panel.enough = false;
        hidePanel(Help::Walkthrough);
        LevelID_ = 0;
        return earnCoins(earn::justEarn);
    }
    // Unlike a solution video, a walkthrough is not added to the level's spend count.
    shell_.files().mainStorage();
    updateCoins();
    hidePanel(Help::Walkthrough);
    gotoWalkthroughPage(ssst());
}

void Economy::gotoWalkthroughPage(int level) {
    walkthorughNum_ = level;
    list("arrWalkthroughEnabled", Value(level));
    shell_.files().mainStorage();
    platform_.device.openLink(walkthroughLink(level));
}

// --- Glitter ---

void Economy::gliteronofffun(int level) {
    // Must be set before the panel opens: the pay, on and off steps take the level from this
    // member, not from an argument.
    gliter_levelNUM_ = level;
    deductGliterCoins();
}

void Economy::deductGliterCoins() {
    Panel& panel = at(Help::Glitter);
    selectedState_ = earn::glitterRequest;
    panel.price = glitterPrice;
    log("CLICK_GLITTER", std::to_string(ssst()));
    const int l = gliter_levelNUM_;
    const auto& paid = keys_.paidOnce;
    // Two lists work together: one holds levels with sparkles on now, the other levels already
    // paid for. A level bought and then switched off is only in the second, so it gets the Paid
    // panel and costs nothing to switch on again.
    if (paid.arrGliterEnabled.get().contains(Value(l))) return showPanel(Help::Glitter, PanelState::On);
    if (paid.arrGlitercoindeducted.get().contains(Value(l)) || ssst() == keys_.levels.freeGlow.get()) {
        panel.enough = true;
        return showPanel(Help::Glitter, PanelState::Paid);
    }
    if (coins() >= panel.price) {
        panel.enough = true;
        return showPanel(Help::Glitter, PanelState::Confirm);
    }
    hidePanel(Help::Glitter);
    earnCoins(earn::glitter);
}

void Economy::deductCoinsGliter() {
    Panel& panel = at(Help::Glitter);
    if (!charge(panel.price)) {
        panel.enough = false;
        hidePanel(Help::Glitter);
        return earnCoins(earn::glitter);
    }
    // Left unsaved at this point, since gotoGliterON writes storage right after with both list
    // entries in place.
    list("arrGlitercoindeducted", Value(gliter_levelNUM_));
    gotoGliterON();
    log("PURCHASE_YES_GLITTER", std::to_string(ssst()));
}

void Economy::gotoGliterON() {
    list("arrGliterEnabled", Value(gliter_levelNUM_));
    shell_.files().mainStorage();
    updateCoins();
    hidePanel(Help::Glitter);
    keys_.spendPanels.glitter_on.set(true);
    if (level_) {
        level_->setGlitterOn(true);
        level_->GlitterFun();
    }
    showGlowButton();
}

void Economy::gotoGliterOFF() {
    log("CLICK_GLITTER_OFF", std::to_string(ssst()));
    Saved<List>& enabled = keys_.paidOnce.arrGliterEnabled;
    List kept = enabled.get().clone();
    // Only the enabled entry goes. The entry in arrGlitercoindeducted stays, which keeps switching
    // on again free.
    kept.remove(Value(gliter_levelNUM_));
    enabled.set(kept);
    shell_.files().mainStorage();
    updateCoins();
    hidePanel(Help::Glitter);
    if (level_) {
        level_->setGlitterOn(false);
        level_->GlitterFun();
    }
    showGlowButton();
}

void Economy::showGlowButton() {
    if (!level_) return;
    const Clip hud = level_->mcGamePlayUI();
    Clip glow = hud.find("Glow_btn");
    if (!glow) return;
    // Read from the enabled list, so that list must be changed before this method is called, as
    // both switching steps do.
    const bool on = keys_.paidOnce.arrGliterEnabled.get().contains(Value(gliter_levelNUM_));
    glow.gotoAndStop(on ? glowButtonOn : glowButtonOff);
    if (CommonCode* common = shell_.commonObj()) common->GlowTxtChange(hud);
}

// --- Short of coins: the grant of a rewarded video and the resume ---

void Economy::videoGrant(Help) {
    // Set before the check below, whose resumed request reaches offer and must find the flag there
    // in order to stop instead of paying at once.
    videoseen_ = true;
    grant(videoGrantCoins);
    shell_.files().mainStorage();
    updateCoins();
    checkYouHaveEnoughCoins();
}

void Economy::doWatchVideoAction() {
    // The first case that fits wins, so the order is a ranking: with the earn-coins panel open
    // over a hint panel, the advert counts for the earn-coins panel.
    const bool earnShown = mcEarnCoins_ && mcEarnCoins_.visible();
    if (levelend_reward) {
        // Cleared before the callback, so one advert claims the level-end reward once.
        levelend_reward = false;
        if (calimreward) calimreward();
    } else if (TaskReward_ && TaskReward_.visible() && Taskreward_Advar_) {
        TaskRewardAvailable();
    } else if (dailyreward_ && dailyreward_.visible() && LevelReward2_) {
        dailyrewardedgiftfun();
    } else if (dailyreward_ && dailyreward_.visible() && dailyLadder_ != 0) {
        ladderGrant();
    } else if (earnShown) {
        rewardPopVis();
    } else if (panelShown(Help::Hint)) {
        videoGrant(Help::Hint);
    } else if (panelShown(Help::SceneHint)) {
        videoGrant(Help::SceneHint);
    } else if (panelShown(Help::PuzzleSkip)) {
        videoGrant(Help::PuzzleSkip);
    } else if (panelShown(Help::Video)) {
        videoseen_ = true;
        grant(videoGrantCoins);
        // The video is bought straight from the grant: 10 coins become 15 and are all spent, while
        // 9 become 14 and nothing is charged.
        if (coins() >= videoPrice) deductCoins1();
        shell_.files().mainStorage();
        updateCoins();
    } else if (panelShown(Help::Walkthrough)) {
        videoseen_ = true;
        grant(videoGrantCoins);
        // Likewise bought at once when the grant suffices: 5 coins become 10 and pay for the
        // walkthrough.
        if (coins() >= walkthroughPrice) deductCoinsWalkthrough();
        shell_.files().mainStorage();
        updateCoins();
    } else if (shell_.screen() == "selectionLevel") {
        Clip keyPanel = shell_.levels().selection.panel().find("RandomPanel");
        if (keyPanel.visible()) {
            // With RandomPanel open the reward is one key and no coins; keyCheck runs after the
            // save, so it sees the new key count.
            grant(0, 1);
            shell_.files().mainStorage();
            updateCoins();
            if (keyCheck) keyCheck();
        }
    } else if (panelShown(Help::LevelSkip)) {
        videoGrant(Help::LevelSkip);
    }
    shell_.files().mainStorage();
    updateCoins();
    CheckNetBeforeSave();
}

void Economy::checkYouHaveEnoughCoins() {
    // What to resume is settled in steps, the later ones winning: first a stored LevelID_, then a
    // spending panel on screen. A visible hint panel thus overrides a video request left in
    // LevelID_.
    if (LevelID_ != 0) selectedState_ = LevelID_;
    updateCoins();
    if (panelShown(Help::Hint)) selectedState_ = earn::hintPanel;
    if (panelShown(Help::SceneHint)) selectedState_ = earn::sceneHint;
    if (panelShown(Help::PuzzleSkip)) selectedState_ = earn::skipPanel;
    if (panelShown(Help::LevelSkip)) selectedState_ = earn::levelSkipPanel;
    const int balance = coins();
    if (selectedState_ == earn::sceneHint && balance >= sceneHintPrice) {
        selectedState_ = 0;
        hideSpendPanels(false);
        shell_.files().mainStorage();
        Panel& panel = at(Help::SceneHint);
        // The callback is moved out of the panel and the request puts it back into the same panel,
        // so it is still there for the next answer.
        deductnewHintPuzzleCoins(std::move(panel.paid), ssst(), static_cast<HintKind>(panel.kind));
        showCoinsPanel(false);
        return;
    }
    // The old panels are hidden first because the request may open one of its own, which hiding
    // afterwards would close. LevelID_ is cleared last so that later earnings don't resume the
    // same request again.
    auto reopen = [this](auto request) {
        hideSpendPanels(false);
        request();
        showCoinsPanel(false);
        LevelID_ = 0;
    };
    switch (selectedState_) {
        case earn::justEarn:
            updateCoins();
            if (level_) {
                level_->setPausevar(false);
                level_->updateCoins();
            }
            break;
        case earn::hintPanel:
            // A hint runs short only below 5 coins, where its price is 5; one advert brings the
            // balance to between 5 and 9, which is enough and keeps the low price.
            if (balance >= at(Help::Hint).price) {
                reopen([this] {
                    Panel& panel = at(Help::Hint);
                    deductHintPuzzleCoins(std::move(panel.paid), ssst(), panel.id, static_cast<HintKind>(panel.kind));
                });
            }
            break;
        case earn::skipPanel:
            // With a price of 20 and 12 coins, one advert gives 17 and the panel stays open; a
            // second gives 22 and the request is resumed.
            if (balance >= at(Help::PuzzleSkip).price) {
                reopen([this] {
                    Panel& panel = at(Help::PuzzleSkip);
                    deductSkipPuzzleCoins(std::move(panel.paid), ssst(), panel.id);
                });
            }
            break;
        case earn::levelSkipPanel:
            if (balance >= levelSkipPrice) {
                reopen([this] { deductSkiplevelkeys(std::move(at(Help::LevelSkip).paid)); });
            }
            break;
        case earn::walkthrough:
            // No callback to hand over here or for the solution video: both requests read what
            // they need from members set when they were first made.
            if (balance >= walkthroughPrice) reopen([this] { deductWalkthroughCoins(); });
            break;
        case earn::video:
            if (balance >= videoPrice) reopen([this] { deductvideoPuzzleCoins(); });
            break;
        default:
            // The level skip's own "get coins" (18) waits on the panel, which shows its price; the
            // balance is on the earn-coins panel and the top bar, not written into the skip panel.
            break;
    }
    shell_.files().mainStorage();
}

}  // namespace tamboril
