/*
 * Holds the table of events and a thin method for each, so that callers supply only the changing
 * part of a report. A logger looks up its entry by name while compiling, then passes it with its
 * arguments to log(), which fills the text and calls the service. Names, texts and content types
 * therefore live in the table alone, and changing a report means changing its entry, not its
 * logger. The one state is the service pointer, which log() tests on each call.
 */
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tamboril {

// A declaration is enough here, since only a pointer is held; the code that calls the service
// needs the full type.
class Analytics;

// Which of the service's standard keys carries an event's text.
enum class AnalyticsKey { ItemId, LevelName, Value };

// One event that the shell reports. The readers of the reports go by these names and texts letter for
// letter, misspellings included, so none of them may change.
struct AnalyticsEvent {
    // Sent as the event's name and also the key for analyticsEvent(), so a changed name must
    // change in its logger too or the build stops. Like the other views here it owns nothing; the
    // table's entries point at string literals.
    std::string_view name;
    // The method of ShellAnalytics that sends this event. log() does not read it, so the compiler
    // will not notice when the two drift apart.
    std::string_view logger;
    // log() fills only the parameter chosen here. A new enumerator needs its own case there, or
    // the text is built and then not sent.
    AnalyticsKey key;
    // The text under `key`; each "{}" is filled, in order, from the logger's arguments.
    std::string_view text;
    // Sent as `content_type`; some events have none.
    std::optional<std::string_view> contentType;
    // When the game logs it, and what the logger's arguments are.
    std::string_view when;
};

// clang-format off
inline constexpr AnalyticsEvent analyticsEvents[] = {
    {"LEVEL_START", "logLevelStartEvent", AnalyticsKey::LevelName, "{}", "LEVEL_STARTED", "a loaded level has been handed over; the argument is its number"},
    {"LEVEL_END", "logLevelEndEvent", AnalyticsKey::LevelName, "{}", "LEVEL_ENDED", "a level is completed; the argument is its number"},
    {"COINS_SPENT", "logSpendCoinsEvent", AnalyticsKey::ItemId, "{}_in_L{}", std::nullopt, "a level is completed, just before its spent count goes back to 0; the coins spent and the level number"},
    {"LEVEL_END_WATCHAD", "logLevel_end_watchAd", AnalyticsKey::LevelName, "LEVEL_END_WATCHAD_LEVEL: {}", "LEVEL_END_WATCHAD", "the level-end reward's video has been watched and is paid"},
    {"LEVEL_END_FREECLAIM", "logLevel_end_freeclaim", AnalyticsKey::LevelName, "LEVEL_END_FREECLAIM_LEVEL: {}", "LEVEL_END_FREECLAIM", "the level-end reward's free claim"},
    {"HINT_CASH", "logHintcoinUsedEvent", AnalyticsKey::ItemId, "{}", "HINT_CASH", "a help is charged without its confirm panel (ticked not to ask again): video_hint, special_hint or skip_puzzle"},
    {"LEVEL_DOWNLOAD", "logLeveldownload", AnalyticsKey::ItemId, "level_download :{}", "LEVEL_DOWNLOAD", "a single download of the download manager has been stored; the level number"},
    {"LEVEL_BULK_DOWNLOAD", "logLevelbulkdownload", AnalyticsKey::ItemId, "level_bulk_download :{}", "LEVEL_BULK_DOWNLOAD", "the player starts a pack of the bulk download pop-up while the network is up; the pack, 1 to 5"},
    {"PLIMSA_GAME_SERVER", "logGamePLIMSAserver", AnalyticsKey::LevelName, "{}", "PLIMSA_GAME_SERVER", "a level package (\"Level<n>\") or the new-game promotion package (\"ingamepromotion\") came from the main server"},
    {"CLOUD_SERVER", "logGameCLOUDserver", AnalyticsKey::LevelName, "{}", "CLOUD_SERVER", "the same download came from the mirror after the main server answered 404"},
    {"INTERSTITIAL_AD-REQUEST", "logFullVideoRequestEvent", AnalyticsKey::ItemId, "INTERSTITIAL_AD", "INTERSTITIAL_AD_REQUEST", "an interstitial advert is requested"},
    {"INTERSTITIAL_AD-SUCCESS", "logFullVideoSuccessEvent", AnalyticsKey::ItemId, "INTERSTITIAL_AD", "INTERSTITIAL_AD_SUCCESS", "an interstitial advert is shown"},
    {"INTERSTITIAL_AD-FAIL", "logFullVideoRequestFailed", AnalyticsKey::ItemId, "INTERSTITIAL_AD", "INTERSTITIAL_AD_FAILED", "an interstitial advert fails to load"},
    {"REWARDED_AD_OPEN", "logRewardVideoOpenedEvent", AnalyticsKey::ItemId, "{}", "REWARD_AD_OPEN", "a rewarded video of the main unit is shown; the context label"},
    {"REWARDED_AD-SUCCESS", "logRewardVideoSuccessEvent", AnalyticsKey::ItemId, "REWARD_AD", "REWARD_AD_SUCCESS", "right after the REWARDED_AD_OPEN events of the same video"},
    {"REWARDED_AD_KEY", "logRewardKeyOpenedEvent", AnalyticsKey::ItemId, "NoKey_Shop", "REWARDED_AD_KEY", "a rewarded video of the keys unit is shown"},
    {"REWARDED_AD_KEY-SUCCESS", "logRewardKeySuccessEvent", AnalyticsKey::ItemId, "REWARD_AD", "REWARDED_AD_KEY-SUCCESS", "right after REWARDED_AD_KEY"},
    {"APPOPEN_AD-SUCCESS", "logAPPOPENADSuccessEvent", AnalyticsKey::ItemId, "APPOPEN_AD_SUCCESS", "APPOPEN_SUCCESS", "an app-open advert is shown"},
    {"APPOPEN_AD-FAILD", "logAPPOPENADfaildEvent", AnalyticsKey::ItemId, "APPOPEN_AD_FAILD", "APPOPEN_FAILD", "an app-open advert fails to load"},
    {"Daily_RewardAd", "logDailyRewardAdEvent", AnalyticsKey::ItemId, "{}", "Daily_RewardAd", "the daily-reward panel pays its free coin cell (DAILYREWARD_COIN_FREE) or free key cell (DAILYREWARD_KEY_FREE)"},
    {"DAILY_REWARDED_WATCHAD", "logFull_Daily_RewardedVideoSuccess", AnalyticsKey::ItemId, "DAILY_REWARDED_WATCHAD", "DAILY_REWARDED_WATCHAD", "the daily-reward panel's video coin cell pays after its video"},
    {"CLICK_GLITTER", "logGliterGlowClicked", AnalyticsKey::LevelName, "Gliter Button Clicked {}", "CLICK_GLITTER", "the sparkle button opens its panel"},
    {"PURCHASE_YES_GLITTER", "logGliterGlowYes", AnalyticsKey::LevelName, "Gliter On Level {}", "PURCHASE_YES_GLITTER", "sparkles are bought with coins and switched on"},
    {"PURCHASE_NO_GLITTER", "logGliterGlowNo", AnalyticsKey::LevelName, "Gliter Pop Closed {}", "PURCHASE_NO_GLITTER", "the sparkle panel is closed with its close button"},
    {"CLICK_GLITTER_OFF", "logGliterGlowOFF", AnalyticsKey::LevelName, "Gliter OFF {}", "CLICK_GLITTER_OFF", "sparkles are switched off"},
    {"CONG_PROMO", "logGamecongrate_promo", AnalyticsKey::LevelName, "{}", "CONG_PROMO", "a promotion store button is tapped after the congratulation, reward box or daily panel showed a promotion; the game's name"},
    {"PAUSE_PROMO", "logGamepause_promo", AnalyticsKey::LevelName, "{}", "PAUSE_PROMO", "the same after the in-level pause panel showed one"},
    {"DEACTIVATE_PROMO", "logGamedeactivate_promo", AnalyticsKey::LevelName, "{}", "DEACTIVATE_PROMO", "the same after the return pop-up showed one"},
    {"EXIT_PROMO", "logGameExit_promo", AnalyticsKey::LevelName, "{}", "EXIT_PROMO", "the same after the exit panel showed one"},
    {"DAILY_REWARD_NEW_GAME", "logDailyrewardnew_promo", AnalyticsKey::LevelName, "{}", "DAILY_REWARD_NEW_GAME", "the daily-reward promotion's store button is tapped; the game's name"},
    {"OFFLINE_PROMO", "logGameoffline_promo", AnalyticsKey::LevelName, "{}", "OFFLINE_PROMO", "a fixed store button of a slot without its promotion package is tapped; the button's label"},
    {"MOREGAME_NEWS", "logMoreGameNewsEvent", AnalyticsKey::ItemId, "{}", "MOREGAME_NEWS_EVENT", "a game bar of the news panel is tapped; the game's name"},
    {"MORE_GAMES", "logMoreGamesEvent", AnalyticsKey::ItemId, "more_newspage", "MORE_GAMES", "the new-game entry of the news panel or of the settings' third tab is tapped"},
    {"TITLE_MOREGAMES", "logMoreGameTitlePage", AnalyticsKey::ItemId, "{}", std::nullopt, "the new-game entry, and the new-game promotion's own buttons; the text built from the game's name"},
    {"FACEBOOK_CLICKED", "logFull_socialmedia_Facebook", AnalyticsKey::ItemId, "FACEBOOK_CLICKED", "FACEBOOK_CLICKED", "the congratulation panel's matching social button"},
    {"INSTA_CLICKED", "logFull_socialmedia_insta", AnalyticsKey::ItemId, "INSTA_CLICKED", "INSTA_CLICKED", "the congratulation panel's matching social button"},
    {"TWEETER_CLICKED", "logFull_socialmedia_tweeter", AnalyticsKey::ItemId, "TWEETER_CLICKED", "TWEETER_CLICKED", "the congratulation panel's matching social button"},
    {"WHATSUP_CLICKED", "logFull_socialmedia_whatsup", AnalyticsKey::ItemId, "WHATSUP_CLICKED", "WHATSUP_CLICKED", "the congratulation panel's matching social button"},
    {"YOUTUBE_CLICKED", "logFull_socialmedia_youtube", AnalyticsKey::ItemId, "YOUTUBE_CLICKED", "YOUTUBE_CLICKED", "the congratulation panel's matching social button"},
    {"INVITE_FRENDS", "loginvitefrends", AnalyticsKey::ItemId, "INVITE_FRENDS", "INVITE_FRENDS", "the invite pop-up's invite button starts sharing the invite link"},
    {"SHARE_COMPLETE", "logsharecomplete", AnalyticsKey::ItemId, "SHARE_COMPLETE", "SHARE_COMPLETE", "the share sheet reports that this share is complete"},
    {"REFERRAL_REWARD_CLAIMED", "logreferalrewardclaim", AnalyticsKey::ItemId, "REFERRAL_REWARD_CLAIMED", "REFERRAL_REWARD_CLAIMED", "invite coins are credited after the claim animation"},
    {"DAILYREWARD_INVITE_FRENDS", "logdailyinvitefrends", AnalyticsKey::ItemId, "DAILYREWARD_INVITE_FRENDS", "DAILYREWARD_INVITE_FRENDS", "the daily-reward invite pop-up opens"},
    {"DAILYREWARD_SHARE_COMPLETE", "logdailysharecomplete", AnalyticsKey::ItemId, "DAILYREWARD_SHARE_COMPLETE", "DAILYREWARD_SHARE_COMPLETE", "that pop-up's invite button is tapped, before the share sheet opens"},
    {"DAILYREWARD_CLAIMED", "logdailyreferalrewardclaim", AnalyticsKey::ItemId, "DAILYREWARD_CLAIMED", "DAILYREWARD_CLAIMED", "at start-up a daily invite reward is found for this player"},
    {"app_open", "logPlayerEntryEvent", AnalyticsKey::Value, "Player Entry", std::nullopt, "once a run, at start-up frame 9"},
    {"GAME_VERSION", "logGameversion", AnalyticsKey::ItemId, "{}:Tamboril Wood", "GAME_VERSION", "every arrival at the title; the app's version"},
    {"PLAYER_TYPE", "logPlayerType", AnalyticsKey::ItemId, "{}", "PLAYER_TYPE", "the player-type pop-up is answered: EXPERT_PLAYER or BIGINNER_PLAYER"},
    {"RATE", "logRatingEvent", AnalyticsKey::ItemId, "RateLevel", "RATING_EVENT", "the game opens its own store page for a rating"},
    {"RATE_YES", "logRatingYesEvent", AnalyticsKey::ItemId, "RATEUS_YES {}", "RATING_EVENT_YES", "the rate-me pop-up at the end of a level is answered yes; the level number"},
    {"RATE_NO", "logRatingNoEvent", AnalyticsKey::ItemId, "RATEUS_NO {}", "RATING_EVENT_NO", "it is answered no; the level number"},
};
// clang-format on

// The event of that name; a name that the table lacks does not compile.
consteval const AnalyticsEvent& analyticsEvent(std::string_view name) {
    // A plain scan is enough, as it runs in the compiler and costs nothing in the game. The
    // reference it returns stays valid because the table has static storage.
    for (const AnalyticsEvent& event : analyticsEvents) {
        // The whole name must match, case included, and the first match wins, so a second entry of
        // the same name would never be found.
        if (event.name == name) return event;
    }
    // Never thrown at run time: reaching a throw means that the call is no constant expression,
    // which a consteval function must be, so the compiler rejects it.
    throw "no such analytics event";
}

// Fills an event's text from the arguments. Missing arguments leave their "{}" empty; extra ones are
// dropped.
std::string analyticsText(const AnalyticsEvent& event, std::initializer_list<std::string_view> arguments);

// One logger for each event of the table. Each call hands one event to the service at once; the result
// is never looked at, and with no service the events go nowhere.
class ShellAnalytics {
public:
    // The service may be null, which turns logging off. Otherwise it must outlive this object,
    // which keeps the bare pointer.
    explicit ShellAnalytics(Analytics* service) : service_(service) {}

    // The default suits events whose text is fixed. The arguments need to last only for the call,
    // as their characters are copied into the text.
    void log(const AnalyticsEvent& event, std::initializer_list<std::string_view> arguments = {});

    // The text is the argument alone, so "12" is sent as level name "12". The content type is
    // LEVEL_STARTED, not the event's own name.
    void logLevelStartEvent(std::string_view text) { log(analyticsEvent("LEVEL_START"), {text}); }
    // Sent in the same shape as the start event, with LEVEL_ENDED as its content type.
    void logLevelEndEvent(std::string_view text) { log(analyticsEvent("LEVEL_END"), {text}); }
    // The order of the arguments is the order of the holes: "30" and "7" give "30_in_L7". Both are
    // plain text, so the compiler will not catch them swapped. This event has no content type.
    void logSpendCoinsEvent(std::string_view spent, std::string_view level) {
        log(analyticsEvent("COINS_SPENT"), {spent, level});
    }
    // The table supplies the prefix, so pass the bare number: "12" gives "LEVEL_END_WATCHAD_LEVEL:
    // 12".
    void logLevel_end_watchAd(std::string_view text) { log(analyticsEvent("LEVEL_END_WATCHAD"), {text}); }
    // Likewise "12" gives "LEVEL_END_FREECLAIM_LEVEL: 12".
    void logLevel_end_freeclaim(std::string_view text) { log(analyticsEvent("LEVEL_END_FREECLAIM"), {text}); }
    // The argument is the whole item id, and nothing checks it against the labels that the table
    // names.
    void logHintcoinUsedEvent(std::string_view text) { log(analyticsEvent("HINT_CASH"), {text}); }
    // "12" gives "level_download :12", with the space before the colon.
    void logLeveldownload(std::string_view text) { log(analyticsEvent("LEVEL_DOWNLOAD"), {text}); }
    // Takes the pack and not a level, so the third pack gives "level_bulk_download :3".
    void logLevelbulkdownload(std::string_view text) { log(analyticsEvent("LEVEL_BULK_DOWNLOAD"), {text}); }
    // No prefix is added here: the caller passes the whole package name, such as "Level12".
    void logGamePLIMSAserver(std::string_view text) { log(analyticsEvent("PLIMSA_GAME_SERVER"), {text}); }
    // Takes the same package name as logGamePLIMSAserver; only the event's name and content type
    // tell which server delivered it.
    void logGameCLOUDserver(std::string_view text) { log(analyticsEvent("CLOUD_SERVER"), {text}); }
    // The three interstitial events share the text INTERSTITIAL_AD and differ in name and content
    // type. The name has a hyphen where the content type has an underscore.
    void logFullVideoRequestEvent() { log(analyticsEvent("INTERSTITIAL_AD-REQUEST")); }
    void logFullVideoSuccessEvent() { log(analyticsEvent("INTERSTITIAL_AD-SUCCESS")); }
    // The name ends in FAIL but the content type in FAILED, so a search for one in the reports may
    // miss the other.
    void logFullVideoRequestFailed() { log(analyticsEvent("INTERSTITIAL_AD-FAIL")); }
    // The name begins with REWARDED, the content type with REWARD; the lookup needs the first
    // spelling.
    void logRewardVideoOpenedEvent(std::string_view text) { log(analyticsEvent("REWARDED_AD_OPEN"), {text}); }
    // Its text is fixed, so the context label travels only with logRewardVideoOpenedEvent.
    void logRewardVideoSuccessEvent() { log(analyticsEvent("REWARDED_AD-SUCCESS")); }
    // Takes no label, unlike the main unit's event: the item id is the fixed "NoKey_Shop".
    void logRewardKeyOpenedEvent() { log(analyticsEvent("REWARDED_AD_KEY")); }
    // Shares the text REWARD_AD with logRewardVideoSuccessEvent, so reports must tell the two
    // units apart by event name or content type.
    void logRewardKeySuccessEvent() { log(analyticsEvent("REWARDED_AD_KEY-SUCCESS")); }
    // Name, text and content type are three spellings: APPOPEN_AD-SUCCESS, APPOPEN_AD_SUCCESS and
    // APPOPEN_SUCCESS.
    void logAPPOPENADSuccessEvent() { log(analyticsEvent("APPOPEN_AD-SUCCESS")); }
    void logAPPOPENADfaildEvent() { log(analyticsEvent("APPOPEN_AD-FAILD")); }
    // The cell's full label is the item id, so one event serves both the coin and the key cell.
    void logDailyRewardAdEvent(std::string_view text) { log(analyticsEvent("Daily_RewardAd"), {text}); }
    void logFull_Daily_RewardedVideoSuccess() { log(analyticsEvent("DAILY_REWARDED_WATCHAD")); }
    // The name has GLITTER but the text has "Gliter": "12" gives "Gliter Button Clicked 12".
    void logGliterGlowClicked(std::string_view text) { log(analyticsEvent("CLICK_GLITTER"), {text}); }
    // "12" gives "Gliter On Level 12".
    void logGliterGlowYes(std::string_view text) { log(analyticsEvent("PURCHASE_YES_GLITTER"), {text}); }
    // "12" gives "Gliter Pop Closed 12".
    void logGliterGlowNo(std::string_view text) { log(analyticsEvent("PURCHASE_NO_GLITTER"), {text}); }
    // "12" gives "Gliter OFF 12".
    void logGliterGlowOFF(std::string_view text) { log(analyticsEvent("CLICK_GLITTER_OFF"), {text}); }
    // This and the next three send the game's name unchanged as the level name; the event's name
    // alone says which panel had shown the promotion.
    void logGamecongrate_promo(std::string_view text) { log(analyticsEvent("CONG_PROMO"), {text}); }
    void logGamepause_promo(std::string_view text) { log(analyticsEvent("PAUSE_PROMO"), {text}); }
    void logGamedeactivate_promo(std::string_view text) { log(analyticsEvent("DEACTIVATE_PROMO"), {text}); }
    void logGameExit_promo(std::string_view text) { log(analyticsEvent("EXIT_PROMO"), {text}); }
    void logDailyrewardnew_promo(std::string_view text) { log(analyticsEvent("DAILY_REWARD_NEW_GAME"), {text}); }
    // Here the level name carries a button's label and not a game's name, so its values do not
    // compare with those of the other promotion events.
    void logGameoffline_promo(std::string_view text) { log(analyticsEvent("OFFLINE_PROMO"), {text}); }
    // The game's name goes under the item id here, while the promotion events put it under the
    // level name.
    void logMoreGameNewsEvent(std::string_view text) { log(analyticsEvent("MOREGAME_NEWS"), {text}); }
    // Both entries that lead here send the same "more_newspage", so the report cannot tell which
    // was tapped.
    void logMoreGamesEvent() { log(analyticsEvent("MORE_GAMES")); }
    // The caller builds the whole text. The entry has no content type, so log() leaves that
    // parameter unset.
    void logMoreGameTitlePage(std::string_view text) { log(analyticsEvent("TITLE_MOREGAMES"), {text}); }
    // The five social events send one word as name, text and content type, so each needs its own
    // entry and no argument.
    void logFull_socialmedia_Facebook() { log(analyticsEvent("FACEBOOK_CLICKED")); }
    void logFull_socialmedia_insta() { log(analyticsEvent("INSTA_CLICKED")); }
    void logFull_socialmedia_tweeter() { log(analyticsEvent("TWEETER_CLICKED")); }
    void logFull_socialmedia_whatsup() { log(analyticsEvent("WHATSUP_CLICKED")); }
    void logFull_socialmedia_youtube() { log(analyticsEvent("YOUTUBE_CLICKED")); }
    // The lookup needs the table's spelling, FRENDS; a corrected one would not compile.
    void loginvitefrends() { log(analyticsEvent("INVITE_FRENDS")); }
    void logsharecomplete() { log(analyticsEvent("SHARE_COMPLETE")); }
    // The method has "referal" where the event has REFERRAL; only the event's spelling reaches the
    // service.
    void logreferalrewardclaim() { log(analyticsEvent("REFERRAL_REWARD_CLAIMED")); }
    // The daily pop-up has its own events, so its invitations are not counted under INVITE_FRENDS.
    void logdailyinvitefrends() { log(analyticsEvent("DAILYREWARD_INVITE_FRENDS")); }
    // Despite its name it marks the tap, so it also counts shares that the player then abandons.
    void logdailysharecomplete() { log(analyticsEvent("DAILYREWARD_SHARE_COMPLETE")); }
    void logdailyreferalrewardclaim() { log(analyticsEvent("DAILYREWARD_CLAIMED")); }
    // The one entry sent under the Value key. log() compares its name with Analytics::appOpenEvent
    // to pick the service call.
    void logPlayerEntryEvent() { log(analyticsEvent("app_open")); }
    // The version goes in front of the table's fixed ending, so pass it without a colon.
    void logGameversion(std::string_view text) { log(analyticsEvent("GAME_VERSION"), {text}); }
    // The answer is sent unchecked, so the caller must spell it as the table's note does,
    // BIGINNER_PLAYER included.
    void logPlayerType(std::string_view text) { log(analyticsEvent("PLAYER_TYPE"), {text}); }
    // Sends "RateLevel" as fixed text, so no level number goes with it.
    void logRatingEvent() { log(analyticsEvent("RATE")); }
    // "12" gives "RATEUS_YES 12", and the content type is RATING_EVENT_YES.
    void logRatingYesEvent(std::string_view text) { log(analyticsEvent("RATE_YES"), {text}); }
    // "12" gives "RATEUS_NO 12"; the answer is in both the name and the text.
    void logRatingNoEvent(std::string_view text) { log(analyticsEvent("RATE_NO"), {text}); }

private:
    // Not owned, and null when events are to go nowhere.
    Analytics* service_;
};

}  // namespace tamboril
