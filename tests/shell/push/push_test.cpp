// Push notifications, in-app updates and the rating service: each on its own
// against scripted services, and then in the start-up chain of the real shell across restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/scope.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/app_update.h"
#include "shell/push.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

// Answers on the next tick, as the platform's services do; its dialog grants.
class ScriptedPush : public PushNotifications {
public:
    // A test sets isSupported and status before the call under test. The other three fields record
    // what that call did: given stays empty until setUp runs, and the two counters rise at the
    // request, not at its answer.
    bool isSupported = true;
    PushAuthorisation status = PushAuthorisation::Undecided;
    std::optional<PushSetup> given;
    int asked = 0;
    int registered = 0;

    bool supported() const override { return isSupported; }
    void setUp(const PushSetup& setup) override { given = setup; }
    PushAuthorisation authorisation() const override { return status; }
    void requestAuthorisation(Scope& scope, std::function<void(PushAuthorisation)> done) override {
        ++asked;
        scope.soon([this, done] {
            // The status changes before done runs, so a callback that asks authorisation() again
            // already sees the grant. It also stays readable afterwards, which lets a test carry
            // it over to the next start.
            status = PushAuthorisation::Granted;
            done(status);
        });
    }
    void registerDevice(Scope& scope, std::function<void(const PushRegistration&)> done) override {
        ++registered;
        scope.soon([done] { done({.ok = true, .token = "token", .error = {}}); });
    }
};

// Counts the information request and the update flow separately, so a test can tell a service that
// was left alone from one that was only queried. The information is read when the answer is
// delivered, not when it is asked for.
class ScriptedUpdate : public AppUpdate {
public:
    bool isSupported = true;
    AppUpdateInfo info;
    int infoAsked = 0;
    int flowsStarted = 0;

    bool supported() const override { return isSupported; }
    void updateInfo(Scope& scope, std::function<void(const AppUpdateInfo&)> done) override {
        ++infoAsked;
        scope.soon([this, done] { done(info); });
    }
    void startImmediateUpdate(Scope& scope, std::function<void(AppUpdateEvent)> events) override {
        ++flowsStarted;
        // Both events arrive in the same tick, as when the player declines at once. The caller
        // therefore has to cope with a flow that starts and then does not complete.
        scope.soon([events] {
            events(AppUpdateEvent::Started);
            events(AppUpdateEvent::Cancelled);
        });
    }
};

// Answers with `text`, or never while `silent`.
class ScriptedReferrer : public InstallReferrer {
public:
    std::string text;
    bool silent = false;
    int fetched = 0;

    void fetch(Scope& scope, std::function<void(const std::string&)> done) override {
        ++fetched;
        if (!silent) scope.soon([this, done] { done(text); });
    }
};

// Each UTF-16 unit of an id combined with the key, as an inviter's link carries it. Only for ids whose
// units and scrambled units lie outside the surrogates.
std::string scramble(const std::u16string& id, int key) {
    std::string out;
    for (char16_t unit : id) {
        // The XOR is done in int, and the cast keeps its low 16 bits. For example 'T' (0x54) with
        // key 5147 (0x141B) gives 0x144F.
        char32_t point = static_cast<char16_t>(unit ^ key);
        // The result is written as UTF-8: one byte below 0x80, two below 0x800, otherwise three.
        // Four are not needed, because a 16-bit unit stays below 0x10000.
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            // 0x144F takes this branch and becomes E1 91 8F. With key 5147 every ASCII unit lands
            // here, since the result lies between 0x1400 and 0x147F.
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

constexpr int key = 5147;

// One start of the game over a storage directory, without the shell: its record, fields and files.
struct Start {
    explicit Start(const std::string& directory) : storage(directory), keys(record), files(storage, record, keys) {
        files.readAtStartUp();
    }
    // Members are built in the order of declaration, and this order matters: keys is built from
    // record, and files from storage, record and keys. Moving files further up would hand it
    // members that do not exist yet.
    Storage storage;
    Record record;
    SavedKeys keys;
    SaveFiles files;
};

class ServiceSetUp : public testing::Test {
protected:
    ServiceSetUp() { fs::create_directories(directory); }
    ~ServiceSetUp() override { fs::remove_all(directory); }

    std::unique_ptr<Start> start() { return std::make_unique<Start>(directory.string()); }
    // Opens its own Storage over the directory, so the result is what was really written and not
    // what a Start still holds in memory.
    Object onDisk() const { return Storage(directory.string()).readObject("tamborilwood.conf").object; }

    fs::path directory = shelltest::testFolder("push");
    Stage stage;
    // Built from stage, so it has to stay declared after it. Callbacks queued with scope.soon run
    // when a test advances the stage.
    Scope scope{stage};
};

TEST_F(ServiceSetUp, PushGoesByTheAuthorisation) {
    struct Case {
        bool supported;
        PushAuthorisation status;
        bool setUp;
        int asked;
        int registered;
        bool deniedOnDisk;
    };
    const std::vector<Case> cases{
        {false, PushAuthorisation::Granted, false, 0, 0, false},
        {true, PushAuthorisation::Granted, true, 0, 1, false},
        // The dialog grants, but registration waits for the next start.
        {true, PushAuthorisation::Undecided, true, 1, 0, false},
        {true, PushAuthorisation::Denied, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty directory, so a refusal saved by one row cannot be read
        // by another.
        fs::remove_all(directory);
        auto game = start();
        ScriptedPush push;
        push.isSupported = c.supported;
        push.status = c.status;
        setUpPushNotifications(push, scope, game->keys.shell, game->files);
        // No simulated time passes, but queued callbacks get their turn. The first step delivers
        // the answer to a request and the second leaves room for a follow-up, so a count of 0 in
        // the Undecided row does not merely mean that a registration is still waiting.
        stage.advance(0ms);
        stage.advance(0ms);
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(push.given.has_value(), c.setUp);
        EXPECT_EQ(push.asked, c.asked);
        EXPECT_EQ(push.registered, c.registered);
        EXPECT_EQ(game->keys.shell.isNotificationDenied.get(), c.deniedOnDisk);
        // The refusal is checked in the field and on disk, since setting the one does not prove
        // the other. Comparing with Value(true) lets a key that was not written count as not
        // denied.
        EXPECT_EQ(onDisk().get("isNotificationDenied") == Value(true), c.deniedOnDisk);
    }
}

TEST(PushSetup, OneChannelAndTheInviteCategoryWithAcceptThenDelete) {
    PushSetup setup = invitePushSetup();
    EXPECT_EQ(setup.channelId, "test_channel");
    EXPECT_EQ(setup.channelName, "Test Channel");
    EXPECT_EQ(setup.categoryId, "INVITE_CATEGORY");
    EXPECT_TRUE(setup.showInForeground);
    // Stops the test here on a wrong size, because the lines below index both actions.
    ASSERT_EQ(setup.actions.size(), 2u);
    EXPECT_EQ(setup.actions[0].id, "ACCEPT_IDENTIFIER");
    EXPECT_EQ(setup.actions[0].title, "Accept");
    EXPECT_FALSE(setup.actions[0].destructive);
    EXPECT_EQ(setup.actions[1].id, "DELETE_IDENTIFIER");
    EXPECT_EQ(setup.actions[1].title, "Delete");
    EXPECT_TRUE(setup.actions[1].destructive);
}

TEST_F(ServiceSetUp, TheImmediateUpdateStartsWhateverTheInformationSays) {
    struct Case {
        bool supported;
        AppUpdateInfo info;
        int infoAsked;
        int flows;
    };
    // The first row offers an available update on an unsupported service and expects not even a
    // query. The other three differ only in the information, including a failed request, and
    // expect the same single flow.
    const std::vector<Case> cases{
        {false, {.ok = true, .updateAvailable = true, .error = {}}, 0, 0},
        {true, {.ok = true, .updateAvailable = true, .error = {}}, 1, 1},
        {true, {.ok = true, .updateAvailable = false, .error = {}}, 1, 1},
        {true, {.ok = false, .updateAvailable = false, .error = "no store"}, 1, 1},
    };
    for (const Case& c : cases) {
        ScriptedUpdate update;
        update.isSupported = c.supported;
        update.info = c.info;
        startInAppUpdate(update, scope);
        // The request has been made, and the flow waits for its answer.
        EXPECT_EQ(update.infoAsked, c.infoAsked);
        EXPECT_EQ(update.flowsStarted, 0);
        stage.advance(0ms);
        stage.advance(0ms);
        EXPECT_EQ(update.flowsStarted, c.flows);
        // The queued callbacks point to this iteration's update, while the scope outlives it, so
        // the scope is emptied before update is destroyed.
        scope.clear();
    }
}

// --- In the shell's start-up chain ---

class ShellStart : public shelltest::ShellTest<> {
protected:
    ShellStart() : ShellTest("push-shell") {}

    // A start with the scripted services in place of the stand-ins; it runs until the shell rests on a
    // screen.
    void start() {
        // The old shell goes first, and with it the services it owned. The three raw pointers from
        // the previous start dangle from here until they are set again below.
        shell.reset();
        push = new ScriptedPush;
        push->status = authorisation;
        update = new ScriptedUpdate;
        update->isSupported = updates;
        referrer = new ScriptedReferrer;
        referrer->text = referrerText;
        Services services = makeLocalServices(platform);
        services.push.reset(push);
        services.update.reset(update);
        services.referrer.reset(referrer);
        shell = std::make_unique<Shell>(platform, std::move(services));
        ASSERT_TRUE(shell->clip());
        // Runs until nothing is busy and a resting screen is reached, for at most 2000 steps of 42
        // ms, which is 84 seconds of simulated time. Reaching the limit is not reported here; it
        // shows in a later check of resting().
        for (int i = 0; i < 2000 && (stage.busy() || resting().empty()); ++i) stage.advance(Milliseconds{42});
    }
    // An empty result means that the shell is still on its way through other screens, and the
    // start-up loops use it as their sign to go on.
    std::string resting() const {
        std::string_view screen = shell->screen();
        return screen == "Title" || screen == "LangBg" ? std::string(screen) : std::string();
    }
    Object onDisk() const { return storage.readObject("tamborilwood.conf").object; }

    // This and the next two fields are copied into the scripted services by start(), so a change
    // takes effect at the next start and not in a running shell.
    PushAuthorisation authorisation = PushAuthorisation::Undecided;
    bool updates = false;
    std::string referrerText;
    // These three only observe. The shell owns the objects, so the pointers are good until the
    // next start() or the end of the shell.
    ScriptedPush* push = nullptr;
    ScriptedUpdate* update = nullptr;
    ScriptedReferrer* referrer = nullptr;

    std::unique_ptr<Shell> shell;
};

TEST_F(ShellStart, ARefusalIsKeptAndThePlayerIsNeverAskedAgain) {
    authorisation = PushAuthorisation::Denied;
    start();
    EXPECT_EQ(resting(), "LangBg");
    EXPECT_TRUE(push->given);
    EXPECT_EQ(onDisk().get("isNotificationDenied"), Value(true));
    // The platform forgets, as after a reinstall of its settings: the record still holds the refusal.
    for (int run = 0; run < 2; ++run) {
        authorisation = PushAuthorisation::Undecided;
        start();
        EXPECT_EQ(push->asked, 0);
        EXPECT_EQ(push->registered, 0);
        // The second run starts from the record that the first one left, so a start that respected
        // the refusal but dropped it when saving would be caught.
        EXPECT_EQ(onDisk().get("isNotificationDenied"), Value(true));
    }
}

TEST_F(ShellStart, APermissionGrantedInTheDialogRegistersAtTheNextStart) {
    start();
    EXPECT_EQ(push->asked, 1);
    EXPECT_EQ(push->registered, 0);
    EXPECT_NE(onDisk().get("isNotificationDenied"), Value(true));
    // The grant has to be copied out now, because the next start() destroys this ScriptedPush and
    // makes a new one from the fixture's field.
    authorisation = push->status;
    ASSERT_EQ(authorisation, PushAuthorisation::Granted);
    start();
    EXPECT_EQ(push->asked, 0);
    EXPECT_EQ(push->registered, 1);
}

TEST_F(ShellStart, ByDefaultNothingIsAskedOfPushOrUpdates) {
    // The stand-ins of the settings' defaults: both unsupported.
    Services services = makeLocalServices(platform);
    EXPECT_FALSE(services.push->supported());
    EXPECT_FALSE(services.update->supported());
    // Built without start(), so the local services stay in place and the fixture's raw pointers
    // remain null. The checks below go through services() instead.
    shell = std::make_unique<Shell>(platform, std::move(services));
    for (int i = 0; i < 2000 && (stage.busy() || resting().empty()); ++i) stage.advance(Milliseconds{42});
    EXPECT_EQ(resting(), "LangBg");
    EXPECT_NE(onDisk().get("isNotificationDenied"), Value(true));
    auto* local = dynamic_cast<LocalPushNotifications*>(shell->services().push.get());
    ASSERT_NE(local, nullptr);
    // An empty setup shows that the unsupported service was not even given its channel and
    // category.
    EXPECT_FALSE(local->setup());
}

TEST_F(ShellStart, TheUpdateFlowStartsWhenSupportedAndTheGameGoesOn) {
    start();
    EXPECT_EQ(update->infoAsked, 0);
    EXPECT_EQ(update->flowsStarted, 0);
    updates = true;
    start();
    // The counters belong to a new ScriptedUpdate, so 1 is the count of this start alone.
    EXPECT_EQ(update->infoAsked, 1);
    EXPECT_EQ(update->flowsStarted, 1);
    // The flow was declined: the chain went on to its screen all the same.
    EXPECT_EQ(resting(), "LangBg");
}

TEST_F(ShellStart, TheRatingServiceHasTheAppIdFromTheDeclarationFrameOn) {
    // Set before start(), which creates both the services and the shell.
    ASSERT_EQ(settings.set("APP_ID", "org.example.other"), std::nullopt);
    start();
    EXPECT_TRUE(shell->services().review->supported());
}

TEST_F(ShellStart, TheInstallReferrerIsHandledAtTheFirstStartOnly) {
    referrerText = scramble(u"TWDIfriend", key);
    start();
    // The invite and the daily invite each ask once, and each takes its own answer.
    EXPECT_EQ(referrer->fetched, 2);
    EXPECT_EQ(onDisk().get("callOnlyOnce"), Value(true));
    EXPECT_EQ(onDisk().get("daily_callOnlyOnce"), Value(true));
    start();
    // The second start offers the same referrer text to a fresh counter, so 0 means that nobody
    // asked, not that there was nothing to fetch.
    EXPECT_EQ(referrer->fetched, 0);
}

}  // namespace
}  // namespace tamboril
