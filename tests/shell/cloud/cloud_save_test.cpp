// The cloud save through the whole game: two storage directories, two devices, share one game-services
// folder. Each run starts the real game on its real packages with a simulated clock, and the player taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/game.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

constexpr Milliseconds frame{42};

// A network that answers every request on the next poll, or not at all while it is down.
class AnsweringNetwork : public Http {
public:
    struct Pending : HttpTransfer {
        explicit Pending(AnsweringNetwork& network, std::function<void(const HttpResponse&)> done)
            : network(network), done(std::move(done)) {
            network.pending.push_back(this);
        }
        ~Pending() override { std::erase(network.pending, this); }
        AnsweringNetwork& network;
        std::function<void(const HttpResponse&)> done;
    };

    std::unique_ptr<HttpTransfer> get(HttpRequest request) override {
        ++requests;
        return std::make_unique<Pending>(*this, std::move(request.done));
    }
    void poll(Milliseconds) override {
        if (down) return;
        while (!pending.empty()) {
            Pending* first = pending.front();
            std::erase(pending, first);
            auto done = std::move(first->done);
            if (done) done(HttpResponse{.status = 200});
        }
    }
    bool busy() const override { return false; }

    std::vector<Pending*> pending;
    bool down = false;
    int requests = 0;
};

// One start of the game on one device, until it is quit.
struct GameRun {
    GameRun(const Settings& settings, const fs::path& directory, AnsweringNetwork& network)
        : storage(directory.string()), platform{settings, stage, audio, storage, network, packages, device} {
        game = std::make_unique<Game>(platform);
        settle();
    }
    ~GameRun() {
        game->close();
        game.reset();
    }

    void advance(Milliseconds time) {
        for (Milliseconds passed{0}; passed < time; passed += frame) {
            platform.http.poll(Milliseconds{0});
            stage.advance(frame);
        }
    }
    // Until the game rests on a screen with nothing one-off under way.
    void settle() {
        for (int i = 0; i < 4000; ++i) {
            platform.http.poll(Milliseconds{0});
            const bool chain = game->screen() != "Title" && game->screen() != "LangBg";
            if (!stage.busy() && !chain) return;
            stage.advance(frame);
        }
        FAIL() << "the game never came to rest";
    }
    // A clip by its path from the stage's root, or the first shown clip of that name anywhere.
    Clip find(std::string_view path) const {
        if (Clip direct = stage.root().find(path)) return direct;
        return anywhere(stage.root(), path);
    }
    static Clip anywhere(const Clip& under, std::string_view name) {
        for (const Clip& child : under.children()) {
            if (child.name() == name && child.shown()) return child;
            if (Clip found = anywhere(child, name)) return found;
        }
        return {};
    }
    // Press and release, then one frame: what follows is left to the caller.
    void press(std::string_view path) {
        Clip clip = find(path);
        ASSERT_TRUE(clip.shown()) << path << " is not shown";
        Point at = clip.bounds().intersected({0, 0, 1280, 720}).center();
        ASSERT_TRUE(clip.contains(stage.targetAt(at))) << path << " is covered";
        stage.press(at);
        stage.release(at);
        advance(frame);
    }
    void tap(std::string_view path) {
        press(path);
        settle();
    }
    // The daily reward opens over the title on a new device: take the free coins and close it, as a
    // player would.
    void takeDailyReward() {
        advance(Milliseconds{500});
        for (const char* path : {"dailyreward.w1", "dailyreward.btnclose"}) {
            if (!find(path).shown()) return;
            tap(path);
            advance(Milliseconds{1500});
        }
    }
    void signIn() {
        tap("Shell.setting_mc1");
        tap("Shell.settingPanels.gplayLogin");
    }
    Object onDisk() const { return storage.readObject("tamborilwood.conf").object; }

    Stage stage;
    shelltest::CountingAudio speaker;
    Audio audio{stage, speaker};
    Storage storage;
    PackageLoader packages{TAMBORIL_BUILT_IN_PACKAGES, ""};
    shelltest::TestDevice device;
    Platform platform;
    std::unique_ptr<Game> game;
};

double count(const Value& value) {
    if (const std::string* text = value.as<std::string>()) return std::stod(*text);
    return value.toReal(-1);
}

class CloudSaving : public testing::Test {
protected:
    CloudSaving() {
        for (const fs::path& folder : {deviceA, deviceB, cloud}) fs::create_directories(folder);
        EXPECT_FALSE(settings.set("GAME_SERVICES_FOLDER", cloud.string()));
        EXPECT_FALSE(settings.set("NETWORK_PROBE", "http://probe.test/"));
    }
    ~CloudSaving() override { fs::remove_all(root); }

    // A device on which the player had got far: seven levels, 120 coins and 3 keys, level 8 begun.
    void playedFar(const fs::path& directory) {
        Storage storage(directory.string());
        Object progress;
        progress.set("saved", Value("saved"));
        progress.set("pcount", Value(4));
        Object bracket;
        bracket.set("Game8", progress);
        Object completed;
        for (int level = 1; level <= 7; ++level) completed.set("Game" + std::to_string(level), Value(true));
        Object record;
        record.set("tcoin", Value(50));
        // Today's daily reward was taken, so its panel does not cover the title.
        record.set("gift_opened_server_Time", Value(1'800'000'000));
        record.set("SessionNumber", Value(4));
        record.set("LangPanelSaw", Value(true));
        record.set("Language", Value("german"));
        record.set("Langstr", Value(4));
        record.set("str3", Value(4));
        record.set("LearderValue", Value(7));
        record.set("TotalHintCount", Value(120.0));
        record.set("TotalKeyCount", Value(3.0));
        record.set("completed", completed);
        record.set("Object1to10", bracket);
        ASSERT_TRUE(storage.writeObject("tamborilwood.conf", record));
        ASSERT_TRUE(storage.writeObject("File1to10.conf", bracket));
    }
    // A device that played a little: three levels and 80 coins, in English.
    void playedLittle(const fs::path& directory) {
        Storage storage(directory.string());
        Object record;
        record.set("tcoin", Value(50));
        // Today's daily reward was taken, so its panel does not cover the title.
        record.set("gift_opened_server_Time", Value(1'800'000'000));
        record.set("SessionNumber", Value(2));
        record.set("LangPanelSaw", Value(true));
        record.set("LearderValue", Value(3));
        record.set("TotalHintCount", Value(80.0));
        record.set("TotalKeyCount", Value(1.0));
        ASSERT_TRUE(storage.writeObject("tamborilwood.conf", record));
    }
    // What the cloud holds: the first saved game's record.
    Object cloudRecord() const {
        Storage folder(cloud.string());
        Object saved = folder.readObject("saved-fernwickhallSaveFile.json").object;
        std::optional<Value> record = parseJson(saved.get("data").toText());
        return record ? record->toObject() : Object();
    }
    // Device A signs in and its record becomes the cloud copy.
    void uploadFromFarDevice() {
        playedFar(deviceA);
        GameRun a(settings, deviceA, network);
        a.signIn();
        ASSERT_EQ(count(cloudRecord().get("LearderValue")), 7);
    }

    fs::path root = shelltest::testFolder("cloud");
    fs::path deviceA = root / "a";
    fs::path deviceB = root / "b";
    fs::path cloud = root / "cloud";
    Settings settings;
    AnsweringNetwork network;
};

TEST_F(CloudSaving, ProgressMadeOnOneDeviceReachesAnotherAndSurvivesARestartThere) {
    playedFar(deviceA);
    {
        GameRun a(settings, deviceA, network);
        ASSERT_EQ(a.game->screen(), "Title");
        a.signIn();
        // The first sign-in finds no saved game: this device's record becomes it, described as every upload.
        Storage folder(cloud.string());
        Object saved = folder.readObject("saved-fernwickhallSaveFile.json").object;
        EXPECT_EQ(saved.get("description"), Value("Saved game of 1000"));
        Object uploaded = cloudRecord();
        EXPECT_EQ(count(uploaded.get("TotalHintCount")), 120);
        EXPECT_EQ(uploaded.get("completed").toObject().get("Game7"), Value(true));
        // The sign-in also stores the count as text and submits it to the leaderboard.
        EXPECT_EQ(a.onDisk().get("LearderValue"), Value("7"));
        EXPECT_EQ(folder.readObject("leaderboard-completed_levels.json").object.entries().size(), 1U);
        EXPECT_TRUE(a.find("Shell.settingPanels.switchAcc").shown());
        EXPECT_FALSE(a.find("Shell.settingPanels.gplayLogin").shown());
    }
    {
        // A new device: first start, language panel, title, then sign in. The cloud copy is ahead and is
        // taken without asking.
        GameRun b(settings, deviceB, network);
        ASSERT_EQ(b.game->screen(), "LangBg");
        b.tap("Titlecontinue");
        ASSERT_EQ(b.game->screen(), "Title");
        b.takeDailyReward();
        EXPECT_EQ(b.find("Shell.coins_mc.Ttxthint").text(), "55");
        b.signIn();
        EXPECT_FALSE(b.find("SYNC_POP").shown());
        Object record = b.onDisk();
        EXPECT_EQ(count(record.get("TotalHintCount")), 120);
        EXPECT_EQ(count(record.get("TotalKeyCount")), 3);
        EXPECT_EQ(count(record.get("LearderValue")), 7);
        EXPECT_EQ(b.find("Shell.coins_mc.Ttxthint").text(), "120");
        EXPECT_EQ(b.stage.language(), "german");
        // The level begun on the other device is in its bracket file at once.
        EXPECT_EQ(b.storage.readObject("File1to10.conf").object.get("Game8").toObject().get("pcount"), Value(4));
    }
    GameRun again(settings, deviceB, network);
    EXPECT_EQ(again.game->screen(), "Title");
    EXPECT_EQ(again.find("Shell.coins_mc.Ttxthint").text(), "120");
    EXPECT_EQ(again.find("Shell.keybtn.TtxtKey").text(), "3");
    EXPECT_EQ(again.stage.language(), "german");
    EXPECT_EQ(again.onDisk().get("completed").toObject().get("Game7"), Value(true));
    EXPECT_EQ(again.storage.readObject("File1to10.conf").object.get("Game8").toObject().get("pcount"), Value(4));
    EXPECT_TRUE(again.stage.takeMissing().empty());
}

TEST_F(CloudSaving, AnAdoptionShowsItsCoinsOnTheScreenThatIsUp) {
    uploadFromFarDevice();
    playedLittle(deviceB);
    GameRun b(settings, deviceB, network);
    // The sign-in waits for the network while the player goes on to the level selection; the cloud copy
    // is taken there.
    network.down = true;
    b.tap("Shell.setting_mc1");
    b.press("Shell.settingPanels.gplayLogin");
    b.press("Shell.settingPanels.close_btn");
    b.advance(Milliseconds{500});
    b.press("Shell.start_mc");
    b.advance(Milliseconds{500});
    ASSERT_EQ(b.game->screen(), "selectionLevel");
    const std::string counters = "Shell.mMc2.level_mc.levels.";
    EXPECT_EQ(b.find(counters + "coins_mc.txtCoins").text(), "80");
    network.down = false;
    b.advance(Milliseconds{2000});
    ASSERT_EQ(count(b.onDisk().get("TotalHintCount")), 120);
    EXPECT_EQ(b.find(counters + "coins_mc.txtCoins").text(), "120");
    EXPECT_EQ(b.find(counters + "keybtn.TtxtKey").text(), "3");
}

TEST_F(CloudSaving, TheCloudLoadButtonAsksAndTheConfirmedChoiceWinsEitherWay) {
    struct Case {
        const char* choice;
        double coinsHere;   // on device B afterwards, and after a restart there
        double cloudCoins;  // in the cloud afterwards
    };
    for (const Case& c : {Case{"LoadcloudSave", 120, 120}, Case{"LoadlocalSave", 80, 80}}) {
        SCOPED_TRACE(c.choice);
        fs::remove_all(root);
        for (const fs::path& folder : {deviceA, deviceB, cloud}) fs::create_directories(folder);
        // B signs in first, so its record goes up; then A, further on, uploads over it.
        playedLittle(deviceB);
        {
            GameRun b(settings, deviceB, network);
            b.signIn();
            ASSERT_EQ(count(cloudRecord().get("TotalHintCount")), 80);
        }
        uploadFromFarDevice();

        // B starts signed in, and its first comparison is long done: nothing is taken unasked.
        GameRun b(settings, deviceB, network);
        EXPECT_EQ(count(b.onDisk().get("TotalHintCount")), 80);
        b.tap("Shell.setting_mc1");
        b.tap("Shell.settingPanels.LoadcloudSave");
        Clip choice = b.find("SYNC_POP");
        ASSERT_TRUE(choice.shown());
        EXPECT_FALSE(b.find("RT_POP").shown());
        EXPECT_EQ(choice["cloud_alert"].currentLabel(), "ask");
        EXPECT_EQ(choice["lvl_count"].text(), "7");
        EXPECT_EQ(choice["lvl_count_local"].text(), "3");
        EXPECT_EQ(choice["coin_count"].text(), "120");
        EXPECT_EQ(choice["coin_count_local"].text(), "80");
        EXPECT_EQ(choice["key_count"].text(), "3");
        EXPECT_EQ(choice["key_count_local"].text(), "1");

        // The confirmation's no closes only the box; the choice stays open.
        b.tap(std::string("SYNC_POP.") + c.choice);
        ASSERT_TRUE(b.find("SYNC_POP.alert").shown());
        b.tap("SYNC_POP.alert.no");
        EXPECT_FALSE(b.find("SYNC_POP.alert").shown());
        ASSERT_TRUE(choice.shown());
        b.tap(std::string("SYNC_POP.") + c.choice);
        EXPECT_EQ(b.find("SYNC_POP.alert.sure_txt").currentLabel(),
                  std::string(c.choice) == "LoadcloudSave" ? "cloud" : "local");
        b.tap("SYNC_POP.alert.yes");
        EXPECT_FALSE(choice.shown());
        EXPECT_EQ(count(b.onDisk().get("TotalHintCount")), c.coinsHere);
        EXPECT_EQ(count(cloudRecord().get("TotalHintCount")), c.cloudCoins);
        EXPECT_EQ(b.find("Shell.coins_mc.Ttxthint").text(), std::to_string(static_cast<int>(c.coinsHere)));

        GameRun again(settings, deviceB, network);
        EXPECT_EQ(again.find("Shell.coins_mc.Ttxthint").text(), std::to_string(static_cast<int>(c.coinsHere)));
    }
}

TEST_F(CloudSaving, ASaveThatFindsTheCloudAheadAsksOnceUntilThePlayerLoads) {
    playedLittle(deviceB);
    {
        GameRun b(settings, deviceB, network);
        b.signIn();
    }
    uploadFromFarDevice();
    GameRun b(settings, deviceB, network);
    // The language panel's continue saves: the cloud copy is ahead, so the player is asked.
    auto continueFromLanguages = [&] {
        b.tap("Shell.setting_mc1");
        b.tap("Shell.settingPanels.LangBtn");
        ASSERT_EQ(b.game->screen(), "LangBg");
        b.tap("Titlecontinue");
        ASSERT_EQ(b.game->screen(), "Title");
    };
    continueFromLanguages();
    ASSERT_TRUE(b.find("SYNC_POP").shown());
    EXPECT_EQ(b.find("SYNC_POP.cloud_alert").currentLabel(), "ahead");
    b.tap("SYNC_POP.btnClose");
    EXPECT_FALSE(b.find("SYNC_POP").shown());

    // Closed, it stays closed at later saves, and nothing is uploaded over the cloud copy.
    b.tap("Shell.settingPanels.close_btn");
    continueFromLanguages();
    EXPECT_FALSE(b.find("SYNC_POP").shown());
    EXPECT_EQ(count(cloudRecord().get("LearderValue")), 7);
    // The player's own cloud load asks again.
    b.tap("Shell.settingPanels.LoadcloudSave");
    EXPECT_TRUE(b.find("SYNC_POP").shown());
    EXPECT_EQ(b.find("SYNC_POP.cloud_alert").currentLabel(), "ask");
}

TEST_F(CloudSaving, WithoutANetworkOrASignInNothingGoesUp) {
    playedFar(deviceA);
    network.down = true;
    {
        GameRun a(settings, deviceA, network);
        a.signIn();
        // Signed in, but the network never answered within its three seconds: no saved game was made.
        EXPECT_TRUE(a.find("Shell.settingPanels.switchAcc").shown());
        a.advance(Milliseconds{4000});
        EXPECT_FALSE(fs::exists(cloud / "saved-fernwickhallSaveFile.json"));
    }
    network.down = false;
    playedLittle(deviceB);
    GameRun b(settings, deviceB, network);
    // Not signed in on this device: the cloud load and the leaderboard ask the player to sign in.
    b.tap("Shell.showlead");
    ASSERT_TRUE(b.find("loginpopup").shown());
    b.tap("loginpopup.clbtn");
    EXPECT_FALSE(b.find("loginpopup").shown());
    b.tap("Shell.setting_mc1");
    b.tap("Shell.settingPanels.LoadcloudSave");
    ASSERT_TRUE(b.find("loginpopup").shown());
    EXPECT_FALSE(fs::exists(cloud / "saved-fernwickhallSaveFile.json"));
    // Signing in from the prompt closes it and saves, the network answering now.
    b.tap("loginpopup.loginBtn");
    EXPECT_FALSE(b.find("loginpopup").shown());
    EXPECT_EQ(count(cloudRecord().get("LearderValue")), 3);
}

TEST_F(CloudSaving, TheAccountSwitchSignsOutAndInAgainAndKeepsTheRecord) {
    playedLittle(deviceB);
    GameRun b(settings, deviceB, network);
    b.signIn();
    const std::string before = toJson(Value(b.onDisk()));
    b.press("Shell.settingPanels.switchAcc");
    b.advance(Milliseconds{100});
    EXPECT_TRUE(b.find("Shell.settingPanels.gplayLogin").shown());
    EXPECT_EQ(b.find("RS_POP.txt").text(), "Signed out");
    b.settle();
    EXPECT_TRUE(b.find("Shell.settingPanels.switchAcc").shown());
    EXPECT_EQ(toJson(Value(b.onDisk())), before);
}

TEST_F(CloudSaving, ACloudCopyThatIsNoRecordOfOursIsNeverTaken) {
    struct Case {
        const char* data;
        double cloudLevels;  // afterwards
    };
    // Garbled data counts no levels, and nor does a count beyond any real one, so this device's record
    // goes up over it; a copy without a coin count is ahead but no record, so nothing changes on either side.
    for (const Case& c : {Case{"{\"tcoin\": 50, \"Learder", 3},
                          Case{"{\"tcoin\": 50, \"LearderValue\": 1e300, \"TotalHintCount\": 900.0}", 3},
                          Case{"{\"LearderValue\": 9, \"TotalHintCount\": 900}", 9}}) {
        SCOPED_TRACE(c.data);
        fs::remove_all(root);
        for (const fs::path& folder : {deviceA, deviceB, cloud}) fs::create_directories(folder);
        Object saved;
        saved.set("name", Value("fernwickhallSaveFile"));
        saved.set("description", Value("Saved game of 1000"));
        saved.set("data", Value(c.data));
        saved.set("revision", Value(3));
        saved.set("created", Value(1));
        ASSERT_TRUE(Storage(cloud.string()).writeObject("saved-fernwickhallSaveFile.json", saved));
        playedLittle(deviceB);

        GameRun b(settings, deviceB, network);
        b.signIn();
        EXPECT_EQ(count(b.onDisk().get("TotalHintCount")), 80);
        EXPECT_EQ(b.find("Shell.coins_mc.Ttxthint").text(), "80");
        EXPECT_FALSE(b.find("SYNC_POP").shown());
        Object cloudNow = cloudRecord();
        EXPECT_EQ(count(cloudNow.get("LearderValue")), c.cloudLevels);
    }
}

TEST_F(CloudSaving, WhenTheCloudCopyCannotBeReachedTheRetrievingPopupSaysSoAndCloses) {
    playedLittle(deviceB);
    GameRun b(settings, deviceB, network);
    b.signIn();
    // The saved game is there but cannot be read: it is neither listed nor made again.
    ASSERT_TRUE(Storage(cloud.string()).write("saved-fernwickhallSaveFile.json", "{garbled"));
    b.press("Shell.settingPanels.LoadcloudSave");
    Clip retrieving = b.find("RT_POP");
    ASSERT_TRUE(retrieving.shown());
    b.advance(Milliseconds{500});
    EXPECT_FALSE(retrieving["pros"].visible());
    EXPECT_TRUE(retrieving["txt2"].shown());
    EXPECT_FALSE(retrieving["txt1"].visible());
    EXPECT_FALSE(b.find("SYNC_POP").shown());
    b.tap("RT_POP.btnClose");
    EXPECT_FALSE(retrieving.visible());
    EXPECT_EQ(count(b.onDisk().get("TotalHintCount")), 80);
}

}  // namespace
}  // namespace tamboril
