/*
 * Drives the local implementations of the platform services, first one by one and then as the
 * bundle that makeLocalServices builds from Settings. Requests go through the `ask` helper or take
 * a callback; a callback stays uncalled until the stage advances, so tests step the stage by hand.
 * The scope passed with a request decides whether its answer may still arrive. The analytics tests
 * use neither stage nor scope: they write events to a file in a temporary folder and parse it
 * back.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json.h"
#include "platform/services/analytics.h"
#include "platform/services/app_update.h"
#include "platform/services/install_referrer.h"
#include "platform/services/push_notifications.h"
#include "platform/services/review.h"
#include "platform/services/services.h"
#include "platform/services/share_sheet.h"
#include "platform/settings.h"
#include "tests/platform/services_fixture.h"

namespace tamboril::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, EachEventIsOneLineOfJsonWithOnlyItsParameters) {
    TempFolder temp;
    const std::string path = temp / "events.jsonl";
    {
        // The block destroys this object before another opens the same path, so the fourth line
        // shows that a new instance appends and does not truncate.
        FileAnalytics analytics(path);
        analytics.logAppOpen({.value = "Player Entry"});
        analytics.logEvent("LEVEL_END", {.itemId = "LEVEL_END", .levelName = "Level 3", .contentType = "LEVEL_END"});
        // The text holds a raw newline and quotes. Written unescaped, the newline would split this
        // event over two lines, giving five lines where four are expected.
        analytics.logEvent("NOTE", {.itemId = "two\nlines \"quoted\" ünï"});
    }
    // A later run appends.
    FileAnalytics(path).logEvent("GAME_VERSION", {.itemId = "1.0:Tamboril Wood"});

    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> events;
    for (const std::string& line : lines) {
        std::optional<Value> parsed = parseJson(line);
        ASSERT_TRUE(parsed) << line;
        events.push_back(parsed->toObject().get("event").toText());
    }
    EXPECT_THAT(events, ElementsAre("app_open", "LEVEL_END", "NOTE", "GAME_VERSION"));

    Object open = parseJson(lines[0])->toObject();
    // The two entries are the event name and `value`: parameters left unset are absent from the
    // line, not written as empty or null.
    EXPECT_EQ(open.entries().size(), 2u);
    EXPECT_EQ(open.get("value"), Value("Player Entry"));
    Object end = parseJson(lines[1])->toObject();
    EXPECT_EQ(end.get("item_id"), Value("LEVEL_END"));
    EXPECT_EQ(end.get("level_name"), Value("Level 3"));
    EXPECT_EQ(end.get("content_type"), Value("LEVEL_END"));
    EXPECT_FALSE(end.has("value"));
    EXPECT_EQ(parseJson(lines[2])->toObject().get("item_id"), Value("two\nlines \"quoted\" ünï"));
}

TEST(Analytics, WithNoFileOrAnUnwritableOneEventsGoNowhere) {
    TempFolder temp;
    // An empty path and a path in a folder that does not exist must both be tolerated: logEvent
    // returns normally, and the check below shows that no file was made.
    FileAnalytics(std::string()).logEvent("LEVEL_END", {.itemId = "x"});
    FileAnalytics(temp / "missing-folder/events.jsonl").logEvent("LEVEL_END", {.itemId = "x"});
    EXPECT_FALSE(std::ifstream(temp / "missing-folder/events.jsonl").good());
}

class LocalServices : public ServicesTest {};

const PushSetup inviteSetup{.channelId = "test_channel",
                            .channelName = "Test Channel",
                            .categoryId = "INVITE_CATEGORY",
                            .actions = {{"ACCEPT_IDENTIFIER", "Accept", false}, {"DELETE_IDENTIFIER", "Delete", true}}};

TEST_F(LocalServices, PushRegistersOnlyWhenSupportedSetUpAndGranted) {
    LocalPushNotifications granted(stage, true, PushAuthorisation::Granted);
    // Registration needs three things together: support, a setup and granted authorisation. Here
    // just the setup is lacking, and the request is still answered, with ok false, where silence
    // would leave the caller waiting.
    EXPECT_FALSE(ask<PushRegistration>([&](auto done) { granted.registerDevice(scope, done); }).ok) << "not set up yet";
    granted.setUp(inviteSetup);
    ASSERT_TRUE(granted.setup());
    EXPECT_EQ(granted.setup()->actions.size(), 2u);
    PushRegistration registration = ask<PushRegistration>([&](auto done) { granted.registerDevice(scope, done); });
    EXPECT_TRUE(registration.ok);
    EXPECT_NE(registration.token, "");

    LocalPushNotifications denied(stage, true, PushAuthorisation::Denied);
    denied.setUp(inviteSetup);
    EXPECT_EQ(denied.authorisation(), PushAuthorisation::Denied);
    EXPECT_EQ(ask<PushAuthorisation>([&](auto done) { denied.requestAuthorisation(scope, done); }),
              PushAuthorisation::Denied);
    EXPECT_FALSE(ask<PushRegistration>([&](auto done) { denied.registerDevice(scope, done); }).ok);

    LocalPushNotifications undecided(stage, true, PushAuthorisation::Undecided);
    undecided.setUp(inviteSetup);
    // A request settles the undecided state as Granted, and the object keeps that: authorisation()
    // reports it afterwards without another request.
    EXPECT_EQ(ask<PushAuthorisation>([&](auto done) { undecided.requestAuthorisation(scope, done); }),
              PushAuthorisation::Granted);
    EXPECT_EQ(undecided.authorisation(), PushAuthorisation::Granted);

    LocalPushNotifications unsupported(stage, false, PushAuthorisation::Granted);
    EXPECT_FALSE(unsupported.supported());
    unsupported.setUp(inviteSetup);
    // setUp has no effect on an unsupported service, so setup() stays empty even though a setup
    // was just given.
    EXPECT_FALSE(unsupported.setup());
    EXPECT_FALSE(ask<PushRegistration>([&](auto done) { unsupported.registerDevice(scope, done); }).ok);
}

TEST_F(LocalServices, AnUpdateFlowStartsAndIsCancelledOrFails) {
    // Runs one update flow and returns its events in order. The callback writes to the local
    // `seen`, so the whole flow has to finish within the advance below; an event arriving after
    // the return would touch a destroyed vector.
    auto events = [&](AppUpdate& update) {
        std::vector<AppUpdateEvent> seen;
        update.startImmediateUpdate(scope, [&](AppUpdateEvent event) { seen.push_back(event); });
        EXPECT_TRUE(seen.empty()) << "reported inside the call";
        stage.advance(0ms);
        return seen;
    };

    LocalAppUpdate available(stage, LocalAppUpdate::Mode::Available);
    AppUpdateInfo info = ask<AppUpdateInfo>([&](auto done) { available.updateInfo(scope, done); });
    EXPECT_TRUE(info.ok);
    EXPECT_TRUE(info.updateAvailable);
    EXPECT_THAT(events(available), ElementsAre(AppUpdateEvent::Started, AppUpdateEvent::Cancelled));

    LocalAppUpdate none(stage, LocalAppUpdate::Mode::NoUpdate);
    EXPECT_FALSE(ask<AppUpdateInfo>([&](auto done) { none.updateInfo(scope, done); }).updateAvailable);
    // With no update to install the flow reports Failed alone, without a Started before it.
    EXPECT_THAT(events(none), ElementsAre(AppUpdateEvent::Failed));

    LocalAppUpdate unsupported(stage, LocalAppUpdate::Mode::Unsupported);
    EXPECT_FALSE(unsupported.supported());
    EXPECT_FALSE(ask<AppUpdateInfo>([&](auto done) { unsupported.updateInfo(scope, done); }).ok);
}

TEST_F(LocalServices, TheReferrerIsTheSettingsText) {
    LocalInstallReferrer referrer(stage, "utm_source=friend&referrer=abcd");
    // The text comes back whole, with its `=` and `&` untouched; it is not split into parameters
    // here.
    EXPECT_EQ(ask<std::string>([&](auto done) { referrer.fetch(scope, done); }), "utm_source=friend&referrer=abcd");
    LocalInstallReferrer empty(stage, "");
    EXPECT_EQ(ask<std::string>([&](auto done) { empty.fetch(scope, done); }), "");
}

TEST_F(LocalServices, AReviewRequestIsCountedOnceSetUp) {
    LocalReview review(stage);
    EXPECT_FALSE(review.supported());
    int ended = 0;
    // Three requests are made in all. This one comes before setUp, so it is answered but not
    // counted; the second is answered and counted; the third has no callback and is just counted.
    // That gives 2 answers and 2 counted requests.
    review.requestReview(scope, [&] { ++ended; });
    review.setUp("org.example.tamborilwood");
    EXPECT_TRUE(review.supported());
    review.requestReview(scope, [&] { ++ended; });
    review.requestReview(scope);
    EXPECT_EQ(ended, 0);
    stage.advance(0ms);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(review.requests(), 2);
}

TEST_F(LocalServices, SharingCopiesTheTextAndLinkToTheClipboard) {
    ClipboardShareSheet share(stage, device);
    EXPECT_TRUE(ask<bool>([&](auto done) {
        share.share(scope, "Download now", "https://store.example.org/app?id=org.example.tamborilwood", done);
    }));
    // An empty text must not leave a leading space before the link. The clipboard is read next
    // without advancing the stage, so the copy has to happen inside the call.
    share.share(scope, "", "https://store.example.org/x");
    EXPECT_THAT(device.clipboard, ElementsAre("Download now https://store.example.org/app?id=org.example.tamborilwood",
                                              "https://store.example.org/x"));
}

TEST_F(LocalServices, NoAnswerReachesAnEndedScope) {
    LocalPushNotifications push(stage, true, PushAuthorisation::Granted);
    LocalAppUpdate update(stage, LocalAppUpdate::Mode::Available);
    LocalInstallReferrer referrer(stage, "x");
    LocalReview review(stage);
    ClipboardShareSheet share(stage, device);
    int answers = 0;
    {
        // Ends before the stage advances, so the answers to the requests below are still pending
        // when their scope goes.
        Scope screen(stage);
        push.requestAuthorisation(screen, [&](PushAuthorisation) { ++answers; });
        push.registerDevice(screen, [&](const PushRegistration&) { ++answers; });
        update.updateInfo(screen, [&](const AppUpdateInfo&) { ++answers; });
        update.startImmediateUpdate(screen, [&](AppUpdateEvent) { ++answers; });
        referrer.fetch(screen, [&](const std::string&) { ++answers; });
        review.requestReview(screen, [&] { ++answers; });
        share.share(screen, "a", "b", [&](bool) { ++answers; });
    }
    stage.advance(100ms);
    EXPECT_EQ(answers, 0);
}

TEST_F(LocalServices, TheDefaultsAreALocalPlayerAndNothingElse) {
    Settings settings;
    Storage storage(temp / "storage");
    auto http = makeHttp(1000ms);
    Services services = makeLocalServices(settings, stage, storage, *http, device);

    // False in a fresh storage folder. signIn then succeeds and leaves player.json below that
    // folder, which the exists check looks for.
    EXPECT_FALSE(ask<bool>([&](auto done) { services.games->initialise(scope, done); }));
    EXPECT_TRUE(ask<bool>([&](auto done) { services.games->signIn(scope, done); }));
    EXPECT_EQ(services.games->player()->name, "Player");
    EXPECT_TRUE(std::filesystem::exists(temp / "storage/game-services/player.json"));
    EXPECT_FALSE(services.push->supported());
    EXPECT_FALSE(services.update->supported());
    EXPECT_EQ(ask<std::string>([&](auto done) { services.referrer->fetch(scope, done); }), "");
    auto monitor = services.newNetworkMonitor();
    EXPECT_EQ(ask<bool>([&](auto done) { monitor->start(scope, done); }), false) << "no address to probe";
    EXPECT_TRUE(services.share->supported());
}

TEST_F(LocalServices, TheSettingsScriptTheStandIns) {
    Settings settings;
    for (auto [name, value] : {std::pair{"GAME_SERVICES", "sign-in-fails"}, std::pair{"PUSH", "denied"},
                               std::pair{"APP_UPDATE", "available"}, std::pair{"INSTALL_REFERRER", "ref=abc"}}) {
        // set returns a description of the problem, so nullopt means the value was accepted.
        ASSERT_EQ(settings.set(name, value), std::nullopt) << name;
    }
    ASSERT_EQ(settings.set("ANALYTICS_FILE", temp / "events.jsonl"), std::nullopt);
    ASSERT_EQ(settings.set("GAME_SERVICES_FOLDER", temp / "shared"), std::nullopt);
    Storage storage(temp / "storage");
    auto http = makeHttp(1000ms);
    Services services = makeLocalServices(settings, stage, storage, *http, device);

    ask<bool>([&](auto done) { services.games->initialise(scope, done); });
    EXPECT_FALSE(ask<bool>([&](auto done) { services.games->signIn(scope, done); }));
    EXPECT_TRUE(services.push->supported());
    EXPECT_EQ(services.push->authorisation(), PushAuthorisation::Denied);
    EXPECT_TRUE(ask<AppUpdateInfo>([&](auto done) { services.update->updateInfo(scope, done); }).updateAvailable);
    EXPECT_EQ(ask<std::string>([&](auto done) { services.referrer->fetch(scope, done); }), "ref=abc");
    services.analytics->logEvent("GAME_VERSION", {.itemId = "1.0:Tamboril Wood"});
    // The services are still alive here, so the event must have reached the file by the time
    // logEvent returned, not when the analytics object is destroyed.
    EXPECT_EQ(linesOf(temp / "events.jsonl").size(), 1u);

    ASSERT_EQ(settings.set("GAME_SERVICES", "absent"), std::nullopt);
    // Changed settings are tested on a newly built bundle, which reads them as it is made.
    EXPECT_FALSE(makeLocalServices(settings, stage, storage, *http, device).games->available());
    ASSERT_EQ(settings.set("PUSH", "granted"), std::nullopt);
    EXPECT_EQ(makeLocalServices(settings, stage, storage, *http, device).push->authorisation(),
              PushAuthorisation::Granted);
}

}  // namespace
}  // namespace tamboril::testing
