// The shell's analytics events: the table and its loggers, and the lines that a run of the game leaves in
// the stand-in's file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/package.h"
#include "platform/services/analytics.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/analytics.h"
#include "shell/game.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

struct Logged {
    std::string name;
    AnalyticsParameters parameters;
};

// Stands in for the service and keeps what it is sent, so that tests can compare events field by
// field.
class Recorder : public Analytics {
public:
    void logEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        // The name is copied into a string, because a view is valid only as long as the caller's
        // text.
        events.push_back({std::string(name), parameters});
    }
    std::vector<Logged> events;
};

TEST(AnalyticsTable, NamesAndLoggersAreUniqueAndEveryEventHasItsText) {
    std::set<std::string_view> names;
    std::set<std::string_view> loggers;
    for (const AnalyticsEvent& event : analyticsEvents) {
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(event.name).second) << event.name;
        EXPECT_TRUE(loggers.insert(event.logger).second) << event.logger;
        EXPECT_FALSE(event.text.empty()) << event.name;
        EXPECT_FALSE(event.when.empty()) << event.name;
    }
    // Equals the number of events in the table as long as the names are unique, so adding or
    // removing an event means changing this number too.
    EXPECT_EQ(names.size(), 51u);
}

// Each row: a logger called as the game will call it, and what the service must get.
struct Case {
    // Takes the analytics object as an argument, so one list of rows can be run against a new
    // object each time.
    std::function<void(ShellAnalytics&)> call;
    std::string event;
    // Empty means that the parameter must not be sent at all, which differs from sending an empty
    // text. The same goes for the two below.
    std::optional<std::string> itemId;
    std::optional<std::string> levelName;
    std::optional<std::string> contentType;
};

TEST(AnalyticsTable, LoggersSendTheirFixedNamesAndTexts) {
    // The texts are compared letter by letter, unusual spellings, spaces and hyphens included.
    // Arguments are built into them: "15" and "12" give "15_in_L12", and "12" gives
    // "level_download :12". Event name and content type can differ, as in INTERSTITIAL_AD-FAIL and
    // INTERSTITIAL_AD_FAILED.
    const std::vector<Case> cases{
        {[](ShellAnalytics& a) { a.logLevelStartEvent("7"); }, "LEVEL_START", {}, "7", "LEVEL_STARTED"},
        {[](ShellAnalytics& a) { a.logSpendCoinsEvent("0", "7"); }, "COINS_SPENT", "0_in_L7", {}, {}},
        {[](ShellAnalytics& a) { a.logSpendCoinsEvent("15", "12"); }, "COINS_SPENT", "15_in_L12", {}, {}},
        {[](ShellAnalytics& a) { a.logLevel_end_watchAd("4"); },
         "LEVEL_END_WATCHAD",
         {},
         "LEVEL_END_WATCHAD_LEVEL: 4",
         "LEVEL_END_WATCHAD"},
        {[](ShellAnalytics& a) { a.logLeveldownload("12"); },
         "LEVEL_DOWNLOAD",
         "level_download :12",
         {},
         "LEVEL_DOWNLOAD"},
        {[](ShellAnalytics& a) { a.logGameCLOUDserver("Level9"); }, "CLOUD_SERVER", {}, "Level9", "CLOUD_SERVER"},
        {[](ShellAnalytics& a) { a.logFullVideoRequestFailed(); },
         "INTERSTITIAL_AD-FAIL",
         "INTERSTITIAL_AD",
         {},
         "INTERSTITIAL_AD_FAILED"},
        {[](ShellAnalytics& a) { a.logRewardVideoOpenedEvent("NoCoinPop_Skip"); },
         "REWARDED_AD_OPEN",
         "NoCoinPop_Skip",
         {},
         "REWARD_AD_OPEN"},
        {[](ShellAnalytics& a) { a.logAPPOPENADfaildEvent(); },
         "APPOPEN_AD-FAILD",
         "APPOPEN_AD_FAILD",
         {},
         "APPOPEN_FAILD"},
        {[](ShellAnalytics& a) { a.logGliterGlowOFF("3"); },
         "CLICK_GLITTER_OFF",
         {},
         "Gliter OFF 3",
         "CLICK_GLITTER_OFF"},
        {[](ShellAnalytics& a) { a.logMoreGameTitlePage("Wood news"); }, "TITLE_MOREGAMES", "Wood news", {}, {}},
        {[](ShellAnalytics& a) { a.logFull_socialmedia_tweeter(); },
         "TWEETER_CLICKED",
         "TWEETER_CLICKED",
         {},
         "TWEETER_CLICKED"},
        {[](ShellAnalytics& a) { a.loginvitefrends(); }, "INVITE_FRENDS", "INVITE_FRENDS", {}, "INVITE_FRENDS"},
        {[](ShellAnalytics& a) { a.logGameversion("1.0"); }, "GAME_VERSION", "1.0:Tamboril Wood", {}, "GAME_VERSION"},
        {[](ShellAnalytics& a) { a.logRatingYesEvent("5"); }, "RATE_YES", "RATEUS_YES 5", {}, "RATING_EVENT_YES"},
    };
    for (const Case& c : cases) {
        // A new recorder for each row, so that a count of one speaks for this call alone.
        Recorder service;
        ShellAnalytics analytics(&service);
        c.call(analytics);
        // Stops here if nothing came, since front on an empty vector is undefined.
        ASSERT_EQ(service.events.size(), 1u) << c.event;
        const Logged& got = service.events.front();
        EXPECT_EQ(got.name, c.event);
        EXPECT_EQ(got.parameters.itemId, c.itemId) << c.event;
        EXPECT_EQ(got.parameters.levelName, c.levelName) << c.event;
        EXPECT_EQ(got.parameters.contentType, c.contentType) << c.event;
        // None of these loggers fills value; the entry event in the next test does.
        EXPECT_EQ(got.parameters.value, std::nullopt) << c.event;
    }
}

TEST(AnalyticsTable, EntryIsTheStandardAppOpenAndNoServiceTakesNothing) {
    Recorder service;
    ShellAnalytics analytics(&service);
    analytics.logPlayerEntryEvent();
    ASSERT_EQ(service.events.size(), 1u);
    EXPECT_EQ(service.events[0].name, Analytics::appOpenEvent);
    EXPECT_EQ(service.events[0].parameters.value, "Player Entry");
    EXPECT_EQ(service.events[0].parameters.itemId, std::nullopt);
    EXPECT_EQ(service.events[0].parameters.contentType, std::nullopt);

    // With no service the loggers must return quietly. There is nothing to compare: the test
    // passes if the calls come back without a crash.
    ShellAnalytics nowhere(nullptr);
    nowhere.logPlayerEntryEvent();
    nowhere.logSpendCoinsEvent("1", "2");
}

// An audio device that plays nothing, so the game can run without sound hardware. start answers
// with a default channel, and the other calls ignore whatever channel they get.
class Silence : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view, bool, float) override { return {}; }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override {}
};

// Runs the real game with its analytics written to a file in the test's own directory, then reads
// that file back.
class AnalyticsFile : public shelltest::ShellTest<Silence> {
protected:
    AnalyticsFile() : ShellTest("analytics", "storage") {
        // set gives back nothing on success. The settings are made in the constructor because they
        // must be in place before run builds a Game.
        EXPECT_EQ(settings.set("ANALYTICS_FILE", file.string()), std::nullopt);
        // Without interstitial and app-open units the adverts log nothing, and the events counted are the shell's.
        EXPECT_EQ(settings.set("ADVERT_INTERSTITIAL", "absent"), std::nullopt);
        EXPECT_EQ(settings.set("ADVERT_APP_OPEN", "absent"), std::nullopt);
    }

    // One run of the game until it rests on a screen.
    std::string run() {
        // A new Game on the same platform stands for a new start: it is destroyed on return, while
        // storage and the events file stay for the next run.
        Game game(platform);
        // Goes on while the stage is busy or the screen is neither of the two resting ones. The
        // bound of 2000 steps, 84 simulated seconds, ends a run that never rests; the screen name
        // returned then shows where it got stuck.
        for (int i = 0; i < 2000 && (stage.busy() || (game.screen() != "Title" && game.screen() != "LangBg")); ++i) {
            stage.advance(Milliseconds{42});
        }
        // Copied into a string, as game is gone once this method returns.
        return std::string(game.screen());
    }
    // Reads the file anew at each call, one JSON object to a line. A line that is no object fails
    // the test and is left out of the result.
    std::vector<Object> lines() const {
        std::vector<Object> read;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::optional<Value> parsed = parseJson(line);
            // Points into parsed, so it is good only within this turn of the loop; push_back below
            // keeps its own handle.
            const Object* object = parsed ? parsed->as<Object>() : nullptr;
            EXPECT_NE(object, nullptr) << line;
            if (object) read.push_back(*object);
        }
        return read;
    }

    // Built from the base class's directory, and ready before the constructor body uses it, since
    // member initialisers run first.
    fs::path file = directory / "events.jsonl";
};

TEST_F(AnalyticsFile, EachStartLogsTheEntryAndEachArrivalAtTheTitleTheVersion) {
    fs::create_directories(directory / "storage");
    // A first start rests on the language panel: only the entry.
    EXPECT_EQ(run(), "LangBg");
    std::vector<Object> first = lines();
    // Also guards the index below, which would be undefined on an empty vector.
    ASSERT_EQ(first.size(), 1u);
    // Compares the whole line, so an extra parameter would fail as well as a missing one.
    EXPECT_EQ(toJson(Value(first[0])), R"({"event":"app_open","value":"Player Entry"})");

    // Once the panel has been passed, the next start reaches the title.
    Object saved = storage.readObject("tamborilwood.conf").object;
    // Changes one key of the record that the first run saved and writes all of it back, so the
    // rest stays as the game left it.
    saved.set("LangPanelSaw", Value(true));
    ASSERT_TRUE(storage.writeObject("tamborilwood.conf", saved));
    EXPECT_EQ(run(), "Title");
    std::vector<Object> all = lines();
    // The file grows from run to run: the entry of the first start, then the entry and the version
    // of the second.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].get("event"), Value("app_open"));
    EXPECT_EQ(all[2].get("event"), Value("GAME_VERSION"));
    EXPECT_EQ(all[2].get("item_id"), Value("1.0:Tamboril Wood"));
    EXPECT_EQ(all[2].get("content_type"), Value("GAME_VERSION"));
    // A parameter that was not set leaves no key in the line, not even an empty one.
    EXPECT_FALSE(all[2].has("level_name"));
}

}  // namespace
}  // namespace tamboril
