/*
 * Declares the fields of the saved record as groups of typed members, with the record key, the
 * value a fresh record starts from and a note on its meaning. A group takes a `Record&` and hands
 * it to its fields; SavedKeys builds the groups over one shared record. SaveFiles then works
 * through that set: it resets the record, replaces it with what the file holds, restores the
 * fields from it and writes it back whole. The key strings are the saved format, so renaming one
 * cuts the field off from values already stored.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "shell/record/completion.h"
#include "shell/record/saved.h"

namespace tamboril {

// Every key of the shell's saved record, declared by the part of the game that owns its field. A part
// that takes over its fields moves their declarations into itself; nothing else lists them.
//
// The member is named as the field, and the key string as the record key; the two differ only where
// `.field` says so.

// Is this a language that the game speaks, by its saved id?
bool isLanguageId(const Value& value);

// Level numbers run from 1 to this.
inline constexpr int levelCount = 50;

// Progress in percent by level number: an empty text at 0, then a zero for each level.
List startingProgress();
// Coins spent in each level since its last completion: an empty text at 0, then 101 zeros.
List startingSpent();

// Language, sound and the first start.
struct ShellKeys {
    // Binds the group to a record that the caller owns. Just a reference is kept, so the record
    // has to outlive the group; the other groups are built the same way.
    explicit ShellKeys(Record& record) : record(record) {}
    // Declared ahead of the fields because their initializers use it and members are initialised
    // in order of declaration. Moved below them, it would be used before it refers to anything.
    Record& record;

    // `isLanguageId` gets the raw value, so a number is turned down as well as a text that
    // `languageIndex` does not know.
    Saved<std::string> Language{record,
                                {.key = "Language",
                                 .start = "english",
                                 .meaning = "the chosen language; every localized clip shows its frame",
                                 .accepts = isLanguageId}};
    Saved<std::string> Langstr{record,
                               {.key = "Langstr",
                                .start = "",
                                .meaning = "place of the chosen language's button, as text; empty until chosen"}};
    // `Language`, `Langstr` and this number describe one choice, yet nothing in this group keeps
    // them in step: code that changes the language has to set them together.
    Saved<int> str3{record,
                    {.key = "str3",
                     .start = 1,
                     .meaning = "number of the chosen language, 1 to 25; levels pick their item names by it",
                     .range = Range{1, 25}}};
    Saved<bool> LangPanelSaw{
        record, {.key = "LangPanelSaw", .start = false, .meaning = "the language panel has been passed once"}};
    Saved<bool> effctsound{record, {.key = "effctsound", .start = true, .meaning = "sound effects on"}};
    Saved<bool> bgsoundon{record, {.key = "bgsoundon", .start = true, .meaning = "music on"}};
    // The running start is counted in, so the 0 of a fresh record becomes 1 during the first
    // start. `SessionCheckFull` keeps a past value of it.
    Saved<std::uint32_t> SessionNumber{
        record, {.key = "SessionNumber", .start = 0, .meaning = "number of app starts, counting this one"}};
    // Set by the announcement, not by the update itself. It has to be saved, because the version
    // that gives the reward runs later than the one that saw the announcement.
    Saved<bool> IsUpdateClicked{
        record,
        {.key = "IsUpdateClicked",
         .start = false,
         .meaning = "a newer version was announced; its reward is given once that version runs"}};
    Saved<bool> isNotificationDenied{
        record, {.key = "isNotificationDenied", .start = false, .meaning = "the player refused push notifications"}};
    // Nothing but restoring changes it: it is there to mark a record as valid.
    Saved<int> totalCoins{record,
                          {.key = std::string(Record::validityKey),
                           .start = 50,
                           .meaning = "coin count stored at every write; its presence makes a record valid",
                           .field = "totalCoins"}};
};

// The cloud save.
struct CloudKeys {
    explicit CloudKeys(Record& record) : record(record) {}
    Record& record;

    // Saved like the rest, so without the title's clearing a comparison made in one run would
    // still count as made in the next.
    Saved<bool> CloudCheck1{record,
                            {.key = "CloudCheck1",
                             .start = false,
                             .meaning = "the automatic cloud comparison after a sign-in has run; the title clears it"}};
};

// The wallet.
struct WalletKeys {
    explicit WalletKeys(Record& record) : record(record) {}
    Record& record;

    // The coins the player can spend, whatever the name says. `totalCoins` also starts at 50 but
    // does not follow this balance. After restoring, SaveFiles sets this field to its own value,
    // which puts the balance back into the record.
    Saved<double> TotalHintCount{record, {.key = "TotalHintCount", .start = 50.0, .meaning = "coin balance"}};
    // Written back into the record after restoring, together with the coin balance; the energy
    // balance below is not.
    Saved<double> TotalKeyCount{record, {.key = "TotalKeyCount", .start = 0.0, .meaning = "key balance"}};
    Saved<double> TotalEnergyCount{
        record,
        {.key = "TotalEnergyCount", .start = 125.0, .meaning = "energy balance; saved with the wallet, no other use"}};
    Saved<int> levelSkipCount{
        record, {.key = "levelSkipCount", .start = 0, .meaning = "number of levels ended by a paid level skip"}};
};

// A balance or count as the screens show it: its whole part, in digits.
inline std::string countText(double count) {
    // Floor rounds down where a bare cast would cut towards zero: 12.7 gives "12" either way, but
    // -0.5 gives "-1" instead of "0". The count must be finite and fit a long long, since
    // converting any other double is undefined.
    return std::to_string(static_cast<long long>(std::floor(count)));
}

// What has been paid for once and is free from then on. A text key is the level number followed by the
// number of the hint, scene, screen, puzzle or video.
struct PaidOnceKeys {
    explicit PaidOnceKeys(Record& record) : record(record) {}
    Record& record;

    Saved<List> SarrShownHint{
        record, {.key = "SarrShownHint", .start = List{}, .meaning = "hints bought in a scene (level, hint)"}};
    // Kept apart from `SarrShownHint` because the second number is a screen here and a hint there;
    // in one list the same text could stand for two different purchases.
    Saved<List> ZSarrShownHint{
        record,
        {.key = "ZSarrShownHint", .start = List{}, .meaning = "hints bought in a close-up or puzzle (level, screen)"}};
    Saved<List> ZnewSarrShownHint{record,
                                  {.key = "ZnewSarrShownHint", .start = List{}, .meaning = "special hints bought"}};
    Saved<List> SSKarrShownHint{record, {.key = "SSKarrShownHint", .start = List{}, .meaning = "puzzles skipped"}};
    Saved<List> arrpuzzvideoEnabled{
        record, {.key = "arrpuzzvideoEnabled", .start = List{}, .meaning = "puzzle solution videos bought"}};
    Saved<List> arrWalkthroughEnabled{
        record, {.key = "arrWalkthroughEnabled", .start = List{}, .meaning = "levels whose walkthrough is paid"}};
    // Switched on is not the same as paid: payment is kept in `arrGlitercoindeducted`, so a change
    // to one list does not stand in for the other.
    Saved<List> arrGliterEnabled{
        record, {.key = "arrGliterEnabled", .start = List{}, .meaning = "levels where the sparkles were switched on"}};
    // The level that joins without payment is the one named by `freeGlow`, so an entry here means
    // no further charge rather than coins spent.
    Saved<List> arrGlitercoindeducted{
        record,
        {.key = "arrGlitercoindeducted",
         .start = List{},
         .meaning = "levels whose sparkles are paid; the free level joins at its first load"}};
};

// The spend panels' ticks for not asking again, and the sparkles switch.
struct SpendPanelKeys {
    explicit SpendPanelKeys(Record& record) : record(record) {}
    Record& record;

    // These five are cleared by a record that lacks them.
    Saved<bool> dontshow_hintvar{record,
                                 {.key = "dontshow_hintvar",
                                  .start = false,
                                  .meaning = "hint panel, first text: do not ask again",
                                  .whenMissing = WhenMissing::False}};
    Saved<bool> dontshow_hintvar2{record,
                                  {.key = "dontshow_hintvar2",
                                   .start = false,
                                   .meaning = "hint panel, second text: do not ask again",
                                   .whenMissing = WhenMissing::False}};
    // A panel of its own despite the number: the two texts of the hint panel use
    // `dontshow_hintvar` and `dontshow_hintvar2`.
    Saved<bool> dontshow_hintvar1{record,
                                  {.key = "dontshow_hintvar1",
                                   .start = false,
                                   .meaning = "special-hint panel: do not ask again",
                                   .whenMissing = WhenMissing::False}};
    Saved<bool> dontshow_videovar{record,
                                  {.key = "dontshow_videovar",
                                   .start = false,
                                   .meaning = "walkthrough panel: do not ask again",
                                   .whenMissing = WhenMissing::False}};
    Saved<bool> dontshow_skipvar{record,
                                 {.key = "dontshow_skipvar",
                                  .start = false,
                                  .meaning = "puzzle-skip panel: do not ask again",
                                  .whenMissing = WhenMissing::False}};
    // Does not ask for `WhenMissing::False` as the five above do, so a record without this key
    // falls under the default rule of `Saved`.
    Saved<bool> dontshow_puzzlevideovar{
        record, {.key = "dontshow_puzzlevideovar", .start = false, .meaning = "puzzle-video panel: do not ask again"}};
    // A level works from the copy it got at hand-over, so setting this field alone does not reach
    // a level that is already running.
    Saved<bool> glitter_on{
        record, {.key = "glitter_on", .start = true, .meaning = "sparkles on; each level copies it at hand-over"}};
};

// Adverts.
struct AdvertKeys {
    explicit AdvertKeys(Record& record) : record(record) {}
    Record& record;

    // Tells that an answer was given, not which one; the choice itself cannot be read from here.
    Saved<bool> consent_showed{
        record, {.key = "consent_showed", .start = false, .meaning = "the advert consent question was answered"}};
};

// The daily reward. Its cells and video counts are cleared when a new daily period starts.
struct DailyRewardKeys {
    explicit DailyRewardKeys(Record& record) : record(record) {}
    Record& record;

    // A claim at second 1,000,000 puts the start of the next period at 1,086,400. The period is
    // counted from the claim, so it does not begin at midnight.
    Saved<double> gift_opened_server_Time{
        record,
        {.key = "gift_opened_server_Time",
         .start = 0.0,
         .meaning = "server time in seconds of the last coin claim; a new period starts 86400 s later"}};
    // Starts true, so a fresh record lets the reward open before anything has been claimed.
    Saved<bool> gift_Timer_checked{
        record, {.key = "gift_Timer_checked", .start = true, .meaning = "the daily reward may open on the title"}};
    Saved<bool> isDailyRewardShow{
        record,
        {.key = "isDailyRewardShow", .start = false, .meaning = "the daily reward was shown in the current period"}};
    // Tells whether the three date fields below mean anything: their starting zeros are no date,
    // so look at this flag before using them.
    Saved<bool> Dayvalue4{
        record, {.key = "Dayvalue4", .start = false, .meaning = "the date of the first showing has been stamped"}};
    Saved<int> rewarddays{record, {.key = "rewarddays", .start = 0, .meaning = "day of the first showing"}};
    // Counts from 1, whereas `tm_mon` of the C library counts from 0: March is 2 there and 3 here,
    // so a month taken from it needs one added.
    Saved<int> rewardmonth{record,
                           {.key = "rewardmonth", .start = 0, .meaning = "month (1 to 12) of the first showing"}};
    Saved<int> rewardyear{record, {.key = "rewardyear", .start = 0, .meaning = "year of the first showing"}};
    // Declared apart from the series that follows, because this cell is free while the further
    // ones have their own flags.
    Saved<bool> hintsuccess1{
        record, {.key = "hintsuccess1", .start = false, .meaning = "the free coin cell of this period is claimed"}};
    // Covers the numbers 2 to 5. Beginning at 1 would declare the key of `hintsuccess1` a second
    // time.
    SavedSeries<bool> hintsuccess{
        record,
        {.prefix = "hintsuccess", .first = 2, .last = 5, .start = false, .meaning = "a further coin cell is claimed"}};
    Saved<bool> keysuccess1{
        record, {.key = "keysuccess1", .start = false, .meaning = "the key cell of this period is claimed"}};
    // Begins at 2 for the same reason as the coin cells: number 1 is the single field above.
    SavedSeries<bool> keysuccess{
        record,
        {.prefix = "keysuccess", .first = 2, .last = 5, .start = false, .meaning = "a further key cell is claimed"}};
    // Counts videos, not claims: a claim is noted in the flags above, so a count that has reached
    // its goal does not yet mean that the cell was taken.
    SavedSeries<int> HintAdCount{
        record,
        {.prefix = "HintAdCount", .first = 1, .last = 2, .start = 0, .meaning = "videos watched towards coin cells"}};
    SavedSeries<int> KeyAdCount{
        record,
        {.prefix = "KeyAdCount", .first = 1, .last = 2, .start = 0, .meaning = "videos watched towards key cells"}};
    SavedSeries<int> SkipAdCount{
        record,
        {.prefix = "SkipAdCount", .first = 1, .last = 2, .start = 0, .meaning = "videos watched towards skip cells"}};
    // The coin cell earned by video, separate from the free one in `hintsuccess1`; claiming one
    // leaves the other open.
    Saved<bool> FreeCoin11{
        record, {.key = "FreeCoin11", .start = false, .meaning = "the video coin cell of this period is claimed"}};
    // Neither a cell nor a video count, so it is not among the things a new daily period clears.
    Saved<bool> autoopen_daily_invit{record,
                                     {.key = "autoopen_daily_invit",
                                      .start = false,
                                      .meaning = "the invite pop-up has opened by itself once, after a coin claim"}};
};

// Level selection, completion and hand-over.
struct LevelSelectionKeys {
    explicit LevelSelectionKeys(Record& record) : record(record) {}
    Record& record;

    // SaveFiles derives the place of stored progress from this number: level 37 gives (37 - 1) /
    // 10 = 3, the bracket of levels 31 to 40. Setting it before the open level has been stored
    // would send that level's progress to another level's entry. For the same reason, adopting a
    // record while a level is open puts the old number back.
    Saved<int> ssst{record,
                    {.key = "ssst", .start = 1, .meaning = "current level number", .range = Range{1, levelCount}}};
    // Follows entering, while `LastEntryLevel` follows leaving: a player who left level 6 and is
    // now in level 7 has 7 here and 6 there.
    Saved<int> lastEntryNo{record,
                           {.key = "lastEntryNo", .start = 1, .meaning = "last level entered; the title shows it"}};
    Saved<double> LastEntryLevel{
        record, {.key = "LastEntryLevel", .start = 1.0, .meaning = "the level left last, at completion or on leaving"}};
    // Ask whether it contains a level; because of the repeats its length is not the number of open
    // levels.
    Saved<List> LevelOpenedArr{
        record, {.key = "LevelOpenedArr", .start = List{}, .meaning = "levels open for play; repeats occur"}};
    // Decides whether progress travels with the record: `SaveFiles::writeGameData` looks up the
    // current level here as a number and leaves its bracket out when it is absent.
    Saved<List> RarrWaitingRemove{record,
                                  {.key = "RarrWaitingRemove",
                                   .start = List{},
                                   .meaning = "levels loaded at least once, and all after a visit of the selection"}};
    Saved<List> PlayingLevel{record,
                             {.key = "PlayingLevel", .start = List{}, .meaning = "levels opened from the selection"}};
    // The starting list has 51 entries, so a level number is its own index and level 50 is the
    // last. Entry 0 holds text, so a loop that adds up percentages has to begin at 1.
    Saved<List> PROGRESS_COUNT{record,
                               {.key = "PROGRESS_COUNT",
                                .start = startingProgress(),
                                .meaning = "progress of each level in percent, 100 once completed",
                                .recordHoldsCopy = true}};
    // Starts with 102 entries, indexes 0 to 101, which is more than there are levels. Bound a loop
    // by `levelCount`, not by the size of this list.
    Saved<List> SpentCount{record,
                           {.key = "SpentCount",
                            .start = startingSpent(),
                            .meaning = "coins spent in each level since its last completion"}};
    // Empty at first, where the two lists above already have an entry for each level. Reading a
    // level's stars therefore depends on the title having filled it.
    Saved<List> StarArray1{record,
                           {.key = "StarArray1",
                            .start = List{},
                            .meaning = "stars of each level; the title fills a fresh one",
                            .recordHoldsCopy = true}};
    Saved<int> LearderValue{
        record, {.key = "LearderValue", .start = 0, .meaning = "number of completed levels; may be stored as text"}};
    // Belongs to the level in `ssst` and tells of a paid skip, not of completion in general.
    // `SaveFiles::adopt` keeps the two together when a level is open; otherwise the flag from the
    // adopted record would be applied to the wrong level.
    Saved<bool> levelComplete{
        record, {.key = "levelComplete", .start = false, .meaning = "the current level was ended by a level skip"}};
    Saved<bool> initial_level_loaded{
        record, {.key = "initial_level_loaded", .start = false, .meaning = "a level has been loaded once"}};
    // The starting 0 matches no level, since level numbers begin at 1: until a level has been
    // loaded, none is free.
    Saved<int> freeGlow{
        record,
        {.key = "freeGlow", .start = 0, .meaning = "the level whose sparkles cost nothing: the first ever loaded"}};
    // Keeps the choice in `freeGlow` from being made again. Clearing it would let the next load
    // hand the free sparkles to another level.
    Saved<bool> initialGliter_show{
        record,
        {.key = "initialGliter_show", .start = false, .meaning = "the first level load has fixed the free level"}};
    // Grows with repeated play: completing level 3 twice leaves two entries here but adds one
    // level to `LearderValue`. The length is therefore no count of completed levels.
    Saved<List> DeleteCheckArray{
        record, {.key = "DeleteCheckArray", .start = List{}, .meaning = "completed levels, one entry per completion"}};
    // Starts one frame before `fpromo2`, so the two slots of a fresh record differ.
    Saved<std::uint32_t> fpromo1{
        record,
        {.key = "fpromo1", .start = 1, .meaning = "frame of the congratulation panel's first promotion slot, 1 to 9"}};
    Saved<std::uint32_t> fpromo2{
        record, {.key = "fpromo2", .start = 2, .meaning = "frame of the congratulation panel's second promotion slot"}};
    // The source for `completion()`. SaveFiles asks it whether the current level is completed and,
    // if so, no longer puts that level's bracket into the record.
    Saved<Object> completed{record,
                            {.key = "completed",
                             .start = Object{},
                             .meaning = "which levels are completed, their rewards taken, their endings seen",
                             .field = "sharedobj.data"}};

    // Builds the map from what `completed` holds at the moment of the call. Ask again after a
    // record has been restored or adopted instead of keeping an earlier result.
    CompletionMap completion() const { return CompletionMap(completed.get()); }
};

// What the remote configuration said.
struct RemoteConfigKeys {
    explicit RemoteConfigKeys(Record& record) : record(record) {}
    Record& record;

    // The starting value counts all levels as released. With 45 here, levels 46 to 50 are not,
    // although `ssst` would still accept their numbers.
    Saved<int> swftotal{
        record, {.key = "swftotal", .start = levelCount, .meaning = "number of released levels; a higher one is not"}};
    Saved<int> upcoming1{record, {.key = "upcoming1", .start = 40, .meaning = "count of upcoming levels; unread"}};
    Saved<int> upcoming2{record, {.key = "upcoming2", .start = 0, .meaning = "upcoming1 + 1; unread"}};
    Saved<std::string> cate2{record, {.key = "cate2", .start = "YES", .meaning = "a category switch; unread"}};
    Saved<std::string> cate3{record, {.key = "cate3", .start = "YES", .meaning = "a category switch; unread"}};
};

// Stored level packages.
struct DownloadKeys {
    explicit DownloadKeys(Record& record) : record(record) {}
    Record& record;

    SavedSeries<int> L{record,
                       {.prefix = "L",
                        .first = 1,
                        .last = levelCount,
                        .start = 1,
                        .meaning = "version of the level's stored package"}};
    // One counter for each of five packs, numbered from 1, unlike the level brackets, whose groups
    // count from 0.
    SavedSeries<int> loader_count{
        record,
        {.prefix = "loader_count", .first = 1, .last = 5, .start = 0, .meaning = "stored packages of a bulk pack"}};
    // Completed refers to the download, not to play: a level can be listed here without ever
    // having been finished.
    Saved<List> download_completedArr{
        record, {.key = "download_completedArr", .start = List{}, .meaning = "levels whose packages are stored"}};
    // A switch, not a list. It starts on, so unless it is turned off, finishing a level removes
    // packages that would have to be fetched again for a replay.
    Saved<bool> completed_levels_delete{
        record,
        {.key = "completed_levels_delete",
         .start = true,
         .meaning = "completing a level deletes the stored packages of earlier completed levels"}};
    // True means silence: the starting false has the question asked, and setting the field ends
    // it.
    Saved<bool> level_download_conform{
        record,
        {.key = "level_download_conform", .start = false, .meaning = "the download confirmation is no longer asked"}};
    // Works the same way round as the download flag, but is separate, so silencing one question
    // leaves the other in place.
    Saved<bool> level_delete_conform{
        record,
        {.key = "level_delete_conform", .start = false, .meaning = "the delete confirmation is no longer asked"}};
};

// The record's copies of the five level bracket files, so that progress travels with the cloud save.
struct LevelProgressKeys {
    // SaveFiles sizes its list of file names and bounds its loops by this. Level 50 gives group
    // (50 - 1) / 10 = 4, the last one. A further bracket needs a field, a case in `bracket()`, a
    // file name and a higher `levelCount` as well.
    static constexpr int bracketCount = 5;

    explicit LevelProgressKeys(Record& record) : record(record) {}
    Record& record;

    // At start-up the bracket file's content replaces what the record restored here, and it is set
    // without saving. The way into the record is `SaveFiles::writeGameData`. When a cloud copy is
    // adopted the direction turns: a bracket file is rewritten if this field now holds the very
    // object the copy brought.
    Saved<Object> Object1to10{record, {.key = "Object1to10", .start = Object{}, .meaning = "progress of levels 1-10"}};
    Saved<Object> Object11to20{record,
                               {.key = "Object11to20", .start = Object{}, .meaning = "progress of levels 11-20"}};
    Saved<Object> Object21to30{record,
                               {.key = "Object21to30", .start = Object{}, .meaning = "progress of levels 21-30"}};
    Saved<Object> Object31to40{record,
                               {.key = "Object31to40", .start = Object{}, .meaning = "progress of levels 31-40"}};
    // Also what `bracket()` returns for a group it does not know, so a wrong group shows up as
    // changes to these levels.
    Saved<Object> Object41to50{record,
                               {.key = "Object41to50", .start = Object{}, .meaning = "progress of levels 41-50"}};

    // From 0 for levels 1 to 10.
    Saved<Object>& bracket(int group);
    // Does not check the group: 4 and anything outside 0 to 3, even a negative number, gives the
    // last bracket. Take the group from `SaveFiles::bracketOf`, which yields nothing for a level
    // outside 1 to 50, or from a loop below `bracketCount`.
    const Saved<Object>& bracket(int group) const;
};

// Promotion packages and the news panel.
struct PromotionKeys {
    explicit PromotionKeys(Record& record) : record(record) {}
    Record& record;

    Saved<int> dailyRewardPromotion_version{
        record,
        {.key = "dailyRewardPromotion_version", .start = 1, .meaning = "version of the daily-reward promotion"}};
    Saved<int> RewardPromotion_version{
        record, {.key = "RewardPromotion_version", .start = 1, .meaning = "version of the reward promotion"}};
    Saved<int> ExitPromotion_version{
        record, {.key = "ExitPromotion_version", .start = 1, .meaning = "version of the exit promotion"}};
    // Turns independently of the version above: the version tells which package is meant, the
    // counter which of its entries comes next.
    Saved<int> dailyRewardnewrelease_promo_count{record,
                                                 {.key = "dailyRewardnewrelease_promo_count",
                                                  .start = 1,
                                                  .meaning = "rotation counter of the daily-reward promotion"}};
    Saved<int> Rewardnewrelease_promo_count{
        record,
        {.key = "Rewardnewrelease_promo_count", .start = 1, .meaning = "rotation counter of the reward promotion"}};
    Saved<int> promocategory{record,
                             {.key = "promocategory", .start = 1, .meaning = "promotion category shown in the slots"}};
    // The categories have counters of their own, so showing one does not move the place reached in
    // another.
    Saved<int> Recomanded_promo_count{
        record, {.key = "Recomanded_promo_count", .start = 1, .meaning = "rotation counter, recommended"}};
    Saved<int> Trending_promo_count{
        record, {.key = "Trending_promo_count", .start = 1, .meaning = "rotation counter, trending"}};
    // Easily mistaken for the two longer names above that end alike; those turn the reward
    // promotions, this one the new-release category.
    Saved<int> newrelease_promo_count{
        record, {.key = "newrelease_promo_count", .start = 1, .meaning = "rotation counter, new releases"}};
    Saved<int> Latest_promo_count{record,
                                  {.key = "Latest_promo_count", .start = 1, .meaning = "rotation counter, latest"}};
    Saved<int> fpromonews1{record,
                           {.key = "fpromonews1", .start = 1, .meaning = "frame of the news panel's first bar"}};
    Saved<int> fpromonews2{record,
                           {.key = "fpromonews2", .start = 1, .meaning = "frame of the news panel's second bar"}};
};

// The new-game promotion.
struct NewGamePromotionKeys {
    explicit NewGamePromotionKeys(Record& record) : record(record) {}
    Record& record;

    // A version number, not a flag, and it starts at 0 where the promotion packages above start at
    // 1.
    Saved<int> FullPromotion{record, {.key = "FullPromotion", .start = 0, .meaning = "version of its stored package"}};
    // Has three states, so testing for non-zero lumps shown and answered together; compare with 2
    // to learn whether the player has answered.
    Saved<int> promoshowed{
        record, {.key = "promoshowed", .start = 0, .meaning = "0 never shown, 1 shown and unanswered, 2 answered"}};
    Saved<double> lastVer{
        record, {.key = "lastVer", .start = 0.0, .meaning = "app version for which its package was last loaded"}};
    // Ties the answers below to one round of the promotion. A new answer field has to be cleared
    // along with them, or it would carry over into the next round.
    Saved<std::string> ChangeIdNewCheck{
        record,
        {.key = "ChangeIdNewCheck",
         .start = "",
         .meaning = "change id at the last load; a later one clears the answers below"}};
    Saved<bool> dont_showN{record,
                           {.key = "dont_showN", .start = false, .meaning = "the player chose not to see it again"}};
    // Compared with `SessionNumber` it gives the starts since the answer: 12 here and 15 there
    // means three.
    Saved<int> SessionCheckFull{
        record, {.key = "SessionCheckFull", .start = 0, .meaning = "session number at the last remind-later answer"}};
    Saved<bool> remindLater{record,
                            {.key = "remindLater", .start = false, .meaning = "the player chose to be reminded"}};
    // Counts where `remindLater` just flags: after two such answers the flag is true and this is
    // 2.
    Saved<int> remind_me{record, {.key = "remind_me", .start = 0, .meaning = "number of remind-later answers"}};
    Saved<bool> get_now{record, {.key = "get_now", .start = false, .meaning = "the player took the new game's offer"}};
};

// Invitations.
struct ReferralKeys {
    explicit ReferralKeys(Record& record) : record(record) {}
    Record& record;

    // The side of the player who invites; `callOnlyOnce` is the side of the one who was invited,
    // so both can be true in one record.
    Saved<bool> isShareRefferal{record,
                                {.key = "isShareRefferal",
                                 .start = false,
                                 .meaning = "the player shared an invite link; every start asks for coins owed"}};
    // Set once the referrer has been examined, whether or not an invitation was found, so it does
    // not prove that there was one.
    Saved<bool> callOnlyOnce{
        record,
        {.key = "callOnlyOnce", .start = false, .meaning = "the install referrer was examined for an invitation"}};
    Saved<bool> daily_isShareRefferal{
        record, {.key = "daily_isShareRefferal", .start = false, .meaning = "the player shared a daily-reward invite"}};
    // Separate from `callOnlyOnce`, because the same referrer is examined for two kinds of
    // invitation and one check must not suppress the other.
    Saved<bool> daily_callOnlyOnce{record,
                                   {.key = "daily_callOnlyOnce",
                                    .start = false,
                                    .meaning = "the install referrer was examined for a daily-reward invitation"}};
    Saved<bool> dailyreward_invited{record,
                                    {.key = "dailyreward_invited",
                                     .start = false,
                                     .meaning = "a daily-reward invitation was accepted: the invite cell is open"}};
};

// The rating prompt.
struct RatingKeys {
    explicit RatingKeys(Record& record) : record(record) {}
    Record& record;

    // Notes acceptance alone: a player who declined and one who was never asked both have false
    // here.
    Saved<bool> ratemeshowyes{
        record, {.key = "ratemeshowyes", .start = false, .meaning = "the player accepted the rating prompt"}};
};

// Until each part holds its own, the shell holds them all here.
struct SavedKeys {
    // Passes the same record to each group, so a change through one is seen in the record the
    // others use. The groups have no default constructor: a new one needs a member below and an
    // entry here, or this does not compile. The groups are built in the order of the members, not
    // of this list.
    explicit SavedKeys(Record& record)
        : shell(record),
          cloud(record),
          wallet(record),
          paidOnce(record),
          spendPanels(record),
          adverts(record),
          dailyReward(record),
          levels(record),
          remoteConfig(record),
          downloads(record),
          progress(record),
          promotions(record),
          newGame(record),
          referral(record),
          rating(record) {}

    ShellKeys shell;
    CloudKeys cloud;
    WalletKeys wallet;
    PaidOnceKeys paidOnce;
    SpendPanelKeys spendPanels;
    AdvertKeys adverts;
    DailyRewardKeys dailyReward;
    // The group SaveFiles leans on most: the current level, the loaded levels and the completion
    // map together decide what is stored and where.
    LevelSelectionKeys levels;
    RemoteConfigKeys remoteConfig;
    DownloadKeys downloads;
    // SaveFiles fills these brackets from their files after the other fields have been restored,
    // so the files win over the copies in the record.
    LevelProgressKeys progress;
    PromotionKeys promotions;
    NewGamePromotionKeys newGame;
    ReferralKeys referral;
    RatingKeys rating;
};

}  // namespace tamboril
