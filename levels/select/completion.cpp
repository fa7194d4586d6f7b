/*
 * Closes a level that has ended: books it as completed, settles its coins and stars, opens the
 * next level, empties its saved progress and brings on the congratulation panel. The level is the
 * one in `ssst`, not the number passed in. Coins spent gather per level in `SpentCount` until the
 * closing reports the sum and zeroes it. Whether the level was skipped and whether the hand-over
 * stands at "cong" decide which records are written.
 */
#include "levels/select/completion.h"

#include <string>

#include "levels/select/level_life.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "shell/pending_calls.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int fullStars = 5;

// A copy of the list with entry `index` set, grown with zeros as far as needed.
List withEntry(const List& from, int index, Value value) {
    // The clone keeps the change out of `from`, which may be the saved list itself. With 2 entries
    // and index 4, three zeros are pushed and the last of them is then replaced. The index must be
    // 0 or more.
    List list = from.clone();
    while (list.size() <= static_cast<std::size_t>(index)) list.push(Value(0));
    list.items()[static_cast<std::size_t>(index)] = std::move(value);
    return list;
}

}  // namespace

LevelCompletion::LevelCompletion(Shell& shell, LevelLife& life, const Platform& platform)
    : shell_(shell), life_(life), platform_(platform) {}

void LevelCompletion::CalculateCoinsSpent(int coins) {
    LevelSelectionKeys& keys = shell_.keys().levels;
    const int level = keys.ssst.get();
    const List& spent = keys.SpentCount.get();
    // A level beyond the list's end has spent 0 so far. Spending 30 and then 20 leaves 50 in its
    // entry.
    const int before =
        static_cast<std::size_t>(level) < spent.size() ? spent.items()[static_cast<std::size_t>(level)].toInt() : 0;
    keys.SpentCount.set(withEntry(spent, level, Value(before + coins)));
}

void LevelCompletion::shared_object(int /*level*/, int score) {
    SavedKeys& keys = shell_.keys();
    LevelSelectionKeys& levels = keys.levels;
    LevelHandOver& handOver = life_.level;
    // The level number comes back as `walkNO`, which is `ssst`; the shell goes by `ssst`.
    const int n = levels.ssst.get();
    // Both conditions are read once here, so the calls below can't switch the path halfway.
    const bool skipped = levels.levelComplete.get();
    const bool atCong = handOver.state() == "cong";
    CongratulationPanel& cong = life_.cong;

    if (levels.initial_level_loaded.get()) pending::ShowInterstitials();
    cong.congPromotion();

    List completedLevels = levels.DeleteCheckArray.get();
    completedLevels.push(Value(n));
    levels.DeleteCheckArray.set(completedLevels);
    if (keys.downloads.completed_levels_delete.get()) shell_.levelPackages.downloads.DeleteFileCheck(n);

    CompletionMap completion = levels.completion();
    completion.markCompleted(n);
    levels.completed.set(completion.data());

    if (!skipped) nextstop = true;

    int completedCount = 0;
    // Counted afresh after the mark, so completing the same level again doesn't raise the number.
    for (int k = 1; k <= totalLevels; ++k) completedCount += completion.completed(k) ? 1 : 0;
    levels.LearderValue.set(completedCount);

    const List& spent = levels.SpentCount.get();
    // Taken as a plain number before the entry is zeroed, so the analytics get the whole sum.
    const int tally =
        static_cast<std::size_t>(n) < spent.size() ? spent.items()[static_cast<std::size_t>(n)].toInt() : 0;
    shell_.analytics().logSpendCoinsEvent(std::to_string(tally), std::to_string(n));
    levels.SpentCount.set(withEntry(spent, n, Value(0)));

    // The star record, and the score text.
    if (atCong && !skipped) {
        const List& stars = levels.StarArray1.get();
        const int stored =
            static_cast<std::size_t>(n) < stars.size() ? stars.items()[static_cast<std::size_t>(n)].toInt() : 0;
        // A stored 5 stays whatever a replay earns; any other entry takes the new count.
        if (stored != fullStars) levels.StarArray1.set(withEntry(stars, n, Value(handOver.starCount())));
    }
    cong.promouter(score);

    if (atCong) {
        levels.PROGRESS_COUNT.set(withEntry(levels.PROGRESS_COUNT.get(), n, Value(100)));
        cong.fillTexts();
    }
    if (LevelContainer* level = handOver.container()) level->stopClock();
    if (n != totalLevels) levels.lastEntryNo.set(n);

    List opened = levels.LevelOpenedArr.get();
    // The check keeps a replayed level from adding its successor twice.
    if (!opened.contains(Value(n + 1))) {
        opened.push(Value(n + 1));
        levels.LevelOpenedArr.set(opened);
    }
    shell_.files().mainStorage();

    cong.hideRewardBox();
    // Must come before `congsound`, or it would cut that sound off too.
    platform_.audio.stopAll();
    if (atCong) shell_.sounds().congsound();
    shell_.analytics().logLevelEndEvent(std::to_string(n));

    // The level's progress starts again from its beginning: the shell's "Game<n>" and the record's
    // copy become one new empty object, and the level lets go of its own.
    Object empty;
    shell_.files().setGame(n, empty);
    // A level without a bracket has only the shell's copy to reset.
    if (auto group = SaveFiles::bracketOf(n)) {
        Saved<Object>& bracket = keys.progress.bracket(*group);
        Object entries = bracket.get();
        entries.set("Game" + std::to_string(n), empty);
        bracket.set(entries);
    }
    if (LevelContainer* level = handOver.container()) level->releaseRecord(empty);
    shell_.files().mainStorage();

    if (shell_.cloud.signedIn()) shell_.cloud.submitScore();
    cong.starsToStart();
    shell_.cloud.CheckNetBeforeSave();
    cong.congpanstop();
    if (skipped) {
        cong.hideRewardBox();
        cong.congpanelvisible();
        cong.Nxtadd();
    }
    cong.showExtras();
}

}  // namespace tamboril
