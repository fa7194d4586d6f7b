// Level packages against a real level server on loopback: the game page's roads, the mirror after a 404,
// every way a download can go wrong, the version list, the download queue, the packs and auto-delete.
// The game runs on the real packages with a simulated clock; the served level is built from source in
// this folder and signed here with a key made for the run.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the heap, which its allocator keeps in place of the C library's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "levels/contract/level_container.h"
#include "levels/select/level_life.h"
#include "levels/select/packages/level_packages.h"
#include "platform/audio.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/package.h"
#include "platform/package_file.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/common/files.h"
#include "tests/platform/loopback_server.h"
#include "tests/shell/test_platform.h"

namespace tamboril {
namespace {

using loopback::Answer;

namespace fs = std::filesystem;

class SilentAudio : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view, bool, float) override {
        return SoundChannel{1};
    }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override {}
};

constexpr Milliseconds step{10};

// The level loader as the game page asks it, noting each package that it hands over.
class WatchedLoader : public LevelSource {
public:
    WatchedLoader(std::unique_ptr<Shell>& shell, std::shared_ptr<Package>& got) : shell_(shell), got_(got) {}
    void open(int level, Loaded loaded) override {
        shell_->levelPackages.loader.open(level, [this, loaded = std::move(loaded)](std::shared_ptr<Package> package) {
            got_ = package;
            loaded(std::move(package));
        });
    }

private:
    std::unique_ptr<Shell>& shell_;
    std::shared_ptr<Package>& got_;
};

class LevelPackagesTest : public testing::Test {
protected:
    LevelPackagesTest() {
        fs::create_directories(directory);
        saved.set("tcoin", Value(50));
        // Today's daily reward was taken, so its panel does not cover the title.
        saved.set("gift_opened_server_Time", Value(1'800'000'000));
        saved.set("LangPanelSaw", Value(true));
        settings.set("LEVEL_SERVER", server.url("/levels"));
        settings.set("LEVEL_MIRROR", server.url("/mirror/"));
        settings.set("ANALYTICS_FILE", (directory / "events").string());
        settings.set("NETWORK_PROBE", server.url("/probe"));
        settings.set("NETWORK_PROBE_INTERVAL_MS", "0");
        server.set("/probe", {.body = "up"});
    }
    ~LevelPackagesTest() override {
        shell.reset();
        fs::remove_all(directory);
    }

    // The level built in this folder, under another level's name when asked, signed with the run's key.
    std::string level(int n, const std::string& key = {}) {
        auto contents = readPackage(readFile(TAMBORIL_TEST_LEVEL));
        EXPECT_TRUE(contents);
        contents->name = packageName(n);
        return signPackage(writePackage(*contents), key.empty() ? keys.secretKey : key).value();
    }
    void serve(int n, const std::string& folder = "/levels/") {
        server.set(folder + packageName(n), {.body = level(n)});
    }

    void start() {
        storage.writeObject("tamborilwood.conf", saved);
        shell = std::make_unique<Shell>(platform);
        shell->levels().setSource(&watching);
        runUntil([this] { return shell->screen() == "Title"; });
        ASSERT_EQ(shell->screen(), "Title");
    }
    LevelPackages& packages() { return shell->levelPackages; }

    void run(Milliseconds time) {
        for (Milliseconds passed{0}; passed < time; passed += step) {
            http->poll(Milliseconds{2});
            stage.advance(step);
        }
    }
    bool runUntil(const std::function<bool()>& done, Milliseconds limit = Milliseconds{20000}) {
        for (Milliseconds passed{0}; passed < limit && !done(); passed += step) {
            http->poll(Milliseconds{2});
            stage.advance(step);
        }
        return done();
    }
    // Enters the game page for level n as a level button does: the page asks the level source for it.
    void enter(int n) {
        got.reset();
        if (shell->screen() == "gamepage") shell->gotoScreen("selectionLevel");
        shell->keys().levels.ssst.set(n);
        shell->gotoScreen("gamepage");
    }
    // The same, waiting until the package is handed over or the page shows a failure.
    void open(int n) {
        enter(n);
        runUntil([this] { return got || page()["txtInfo1"].visible(); });
    }
    Clip page() { return packages().loader.page(); }
    // A player's tap on the clip, and the time that passes after it.
    void tap(const Clip& clip, Milliseconds after = Milliseconds{50}) {
        ASSERT_TRUE(clip.shown()) << clip.path();
        Point at = clip.bounds().center();
        ASSERT_TRUE(clip.contains(stage.targetAt(at))) << clip.path() << " is covered";
        stage.press(at);
        stage.release(at);
        run(after);
    }
    std::vector<std::string> events(std::string_view name) {
        std::vector<std::string> found;
        std::istringstream lines(readFile(directory / "events"));
        for (std::string line; std::getline(lines, line);) {
            auto event = parseJson(line);
            if (!event) continue;
            const Object* object = event->as<Object>();
            if (!object) continue;
            const Value kind = object->get("event");
            if (!kind.as<std::string>() || *kind.as<std::string>() != name) continue;
            for (auto key : {"item_id", "level_name"}) {
                const Value text = object->get(key);
                if (text.as<std::string>()) found.push_back(*text.as<std::string>());
            }
        }
        return found;
    }
    Value stored(std::string_view key) { return storage.readObject("tamborilwood.conf").object.get(key); }
    bool storedFlag(std::string_view key) {
        Value value = stored(key);
        return value.as<bool>() && *value.as<bool>();
    }

    fs::path directory = fs::temp_directory_path() / ("tamboril-downloads-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
    // The level server's folder is /levels/, the mirror's /mirror/.
    loopback::LoopbackServer server;
    SigningKeys keys = makeSigningKeys();
    Object saved;
    Settings settings;
    Stage stage;
    SilentAudio speaker;
    Audio audio{stage, speaker};
    Storage storage{directory.string()};
    std::unique_ptr<Http> http = makeHttp(Milliseconds{1500});
    PackageLoader loader{TAMBORIL_BUILT_IN_PACKAGES, keys.publicKey};
    shelltest::TestDevice device;
    Platform platform{settings, stage, audio, storage, *http, loader, device};
    std::unique_ptr<Shell> shell;
    std::shared_ptr<Package> got;
    WatchedLoader watching{shell, got};
};

TEST_F(LevelPackagesTest, AnAbsentLevelIsDownloadedVerifiedStoredLoadedAndItsNextLevelFetched) {
    server.set("/levels/LevelVersionCheck.xml", {.body = "<levels><L6>3</L6><L7>2</L7></levels>"});
    serve(6);
    serve(7);
    start();
    open(6);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name(), "Tamboril_6");
    EXPECT_NE(got->symbol("tamboril_make_level"), nullptr);
    EXPECT_EQ(storage.read("Tamboril_6"), level(6));
    EXPECT_EQ(shell->keys().downloads.L[6].get(), 3);
    EXPECT_EQ(events("PLIMSA_GAME_SERVER"), std::vector<std::string>{"Level6"});
    EXPECT_FALSE(page().shown());

    // The next level comes in the background, silently.
    EXPECT_TRUE(runUntil([this] { return storage.exists("Tamboril_7"); }));
    EXPECT_EQ(shell->keys().downloads.L[7].get(), 2);
    EXPECT_TRUE(events("CLOUD_SERVER").empty());
}

// Level 6 from the level server to its end and back, by a player's taps on the real screens: its download
// icon fetches it through the queue (from the mirror, as the level server answers 404), the level button
// opens the stored package, the woodshed is played to the congratulation panel, a newer version list at
// the next start deletes it, and the next opening fetches the new one.
TEST_F(LevelPackagesTest, Level6IsDownloadedPlayedToItsEndReplacedByANewerVersionAndFetchedAgain) {
    server.set("/levels/LevelVersionCheck.xml", {.body = "<levels><L6>1</L6></levels>"});
    serve(6, "/mirror/");
    serve(7);
    start();
    Clip root = stage.root()["Shell"];
    tap(root["start_mc"]);
    ASSERT_EQ(shell->screen(), "selectionLevel");
    Clip levels = root["mMc2.level_mc.levels"];
    EXPECT_EQ(levels["d6"].currentFrame(), DownloadManager::Absent);

    // The download icon asks first, then the queue fetches the package.
    tap(levels["d6"]);
    DownloadManager& downloads = packages().downloads;
    ASSERT_TRUE(downloads.loadPopup().shown());
    tap(downloads.loadPopup()["yes_btn"]);
    ASSERT_TRUE(runUntil([&] { return downloads.queue().empty(); }));
    EXPECT_EQ(server.count("/levels/Tamboril_6"), 1);
    EXPECT_EQ(server.count("/mirror/Tamboril_6"), 1);
    EXPECT_EQ(storage.read("Tamboril_6"), level(6));
    EXPECT_EQ(levels["d6"].currentFrame(), DownloadManager::Stored);
    EXPECT_EQ(shell->keys().downloads.download_completedArr.get().ints(), std::vector<int>{6});

    // The level button opens the stored package, which is checked again and handed over.
    tap(levels["lpan.L6"]);
    ASSERT_TRUE(runUntil([this] { return got != nullptr; }));
    EXPECT_EQ(got->name(), "Tamboril_6");
    EXPECT_EQ(server.count("/levels/Tamboril_6"), 1);
    Clip scene = root.find("MC1.gameMc");
    auto settle = [&] { run(Milliseconds{3000}); };
    // A new game opens at the instructions.
    ASSERT_TRUE(runUntil([&] { return scene.currentLabel() == "inst"; }));
    run(Milliseconds{500});
    tap(scene["imc"].children().at(0)["nxtbtn"]);
    ASSERT_TRUE(runUntil([&] { return scene.currentLabel() == "main1"; }));
    settle();

    // The woodshed: the crate's lid lifts, the key comes out and opens the door.
    tap(scene["mov1"]);
    tap(scene["panell.n1.mc1.mc1a"]);
    settle();
    tap(scene["panell.n1.mc1.mc1a.obj1"]);
    settle();
    tap(scene["panell.but"]);
    tap(scene["mov2"]);
    Point from = scene["mcContent.mcContainer.i1"].bounds().center();
    Point to = scene["panell.n2.mc2.mc2a"].bounds().center();
    stage.press(from);
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        stage.movePointer({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        run(Milliseconds{40});
    }
    stage.release(to);
    ASSERT_TRUE(runUntil([&] { return scene.currentLabel() == "cong"; }, Milliseconds{30000}));
    settle();
    EXPECT_TRUE(scene["congUI.MfgameCong"].shown());
    EXPECT_TRUE(shell->keys().levels.completion().completed(6));

    // The next start reads a newer version list: the stored package goes, and the next opening fetches it.
    shell.reset();
    server.remove("/mirror/Tamboril_6");
    serve(6);
    server.set("/levels/LevelVersionCheck.xml", {.body = "<levels><L6>2</L6></levels>"});
    saved = storage.readObject("tamborilwood.conf").object;
    start();
    ASSERT_TRUE(runUntil([this] { return packages().versions.read(); }));
    EXPECT_FALSE(storage.exists("Tamboril_6"));
    EXPECT_EQ(shell->keys().downloads.L[6].get(), 1);
    root = stage.root()["Shell"];
    tap(root["start_mc"]);
    got.reset();
    tap(root["mMc2.level_mc.levels.lpan.L6"]);
    ASSERT_TRUE(runUntil([this] { return got != nullptr; }));
    EXPECT_EQ(server.count("/levels/Tamboril_6"), 2);
    EXPECT_TRUE(storage.exists("Tamboril_6"));
    EXPECT_EQ(shell->keys().downloads.L[6].get(), 2);
    // The level was finished, so it begins anew.
    scene = root.find("MC1.gameMc");
    EXPECT_TRUE(runUntil([&] { return scene.currentLabel() == "inst"; }));
}

TEST_F(LevelPackagesTest, ThePageBindsTheLevelsRecordFromItsBracketItself) {
    Object progress;
    progress.set("saved", Value("saved"));
    Object bracket;
    bracket.set("Game11", Value(progress));
    storage.writeObject("File11to20.conf", bracket);
    start();
    storage.write("Tamboril_11", level(11));
    open(11);
    ASSERT_TRUE(got);
    auto record = shell->files().game(11);
    ASSERT_TRUE(record);
    const Value entry = shell->keys().progress.Object11to20.get().get("Game11");
    ASSERT_TRUE(entry.as<Object>());
    EXPECT_TRUE(record->isSame(*entry.as<Object>()));
    EXPECT_EQ(shell->keys().levels.lastEntryNo.get(), 11);

    storage.write("Tamboril_12", level(12));
    open(12);
    ASSERT_TRUE(shell->files().game(12));
    EXPECT_TRUE(shell->files().game(12)->empty());
    EXPECT_FALSE(shell->keys().progress.Object11to20.get().has("Game12"));
}

TEST_F(LevelPackagesTest, ALevelInsideTheAppLoadsWithoutTheNetworkOrTheNextLevelsFetch) {
    start();
    enter(1);
    EXPECT_FALSE(page()["LHomebtn"].visible());
    EXPECT_FALSE(page()["loadTxt"].visible());
    EXPECT_FALSE(got);
    EXPECT_TRUE(runUntil([this] { return got != nullptr; }));
    EXPECT_EQ(got->name(), "Tamboril_1");
    run(Milliseconds{300});
    // The package holds its level: the game page hands it over.
    EXPECT_EQ(shell->screen(), "gamepage");
    for (const std::string& path : server.asked()) EXPECT_EQ(path.find("Tamboril_"), std::string::npos) << path;
}

TEST_F(LevelPackagesTest, A404MovesTheDownloadToTheMirrorOnce) {
    serve(12, "/mirror/");
    start();
    open(12);
    ASSERT_TRUE(got);
    EXPECT_EQ(server.count("/levels/Tamboril_12"), 1);
    EXPECT_EQ(server.count("/mirror/Tamboril_12"), 1);
    EXPECT_EQ(events("CLOUD_SERVER"), std::vector<std::string>{"Level12"});
    EXPECT_TRUE(storage.exists("Tamboril_12"));
}

TEST_F(LevelPackagesTest, EveryFailedDownloadShowsWhatWentWrongStoresNothingAndCanBeRetried) {
    const std::string good = level(9);
    std::string tampered = good;
    tampered[tampered.size() / 2] ^= 0x20;
    struct Case {
        std::string what;
        Answer levels;
        std::string text;
    };
    std::vector<Case> cases;
    auto add = [&cases](std::string what, int status, std::string body, Answer::Kind kind, std::string text) {
        Answer answer;
        answer.status = status;
        answer.body = std::move(body);
        answer.kind = kind;
        cases.push_back({std::move(what), std::move(answer), std::move(text)});
    };
    add("an error status", 500, good, Answer::Whole, "load.failed");
    add("a stalled connection", 200, good, Answer::Stall, "load.failed");
    add("a dropped connection", 200, good, Answer::Drop, "load.failed");
    add("a body larger than any package", 200, "", Answer::Endless, "load.failed");
    add("a tampered package", 200, tampered, Answer::Whole, "load.damaged");
    add("a cut package", 200, good.substr(0, good.size() / 2), Answer::Whole, "load.damaged");
    add("another level's package", 200, level(10), Answer::Whole, "load.damaged");
    add("a package signed with another key", 200, level(9, makeSigningKeys().secretKey), Answer::Whole, "load.damaged");
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.set("/levels/Tamboril_9", c.levels);
        open(9);
        EXPECT_FALSE(got);
        EXPECT_TRUE(page()["txtInfo1"].shown());
        EXPECT_EQ(page()["txtInfo1"].text(), stage.translate(c.text));
        EXPECT_TRUE(page()["refresBtn"].shown());
        EXPECT_TRUE(page()["LHomebtn"].shown());
        EXPECT_FALSE(storage.exists("Tamboril_9"));
    }
    // The level server mends its file: the retry downloads it afresh and the level is handed over.
    server.set("/levels/Tamboril_9", {.body = good});
    tap(page()["refresBtn"]);
    EXPECT_TRUE(runUntil([this] { return got != nullptr; }));
    EXPECT_TRUE(storage.exists("Tamboril_9"));
}

TEST_F(LevelPackagesTest, AFailureOnTheMirrorShowsTheFailurePageToo) {
    start();
    open(20);
    EXPECT_FALSE(got);
    EXPECT_EQ(server.count("/mirror/Tamboril_20"), 1);
    EXPECT_EQ(page()["txtInfo1"].text(), stage.translate("load.failed"));
    serve(20, "/mirror/");
    tap(page()["refresBtn"]);
    EXPECT_TRUE(runUntil([this] { return got != nullptr; }));
    EXPECT_EQ(server.count("/levels/Tamboril_20"), 2);
}

TEST_F(LevelPackagesTest, APackageThatCannotBeWrittenIsNeitherStoredNorCountedAsStored) {
    saved.set("level_download_conform", Value(true));
    serve(17);
    serve(18);
    start();
    storage.injectFaults([] { return true; });
    open(17);
    EXPECT_FALSE(got);
    EXPECT_EQ(page()["txtInfo1"].text(), stage.translate("load.noSpace"));

    shell->gotoScreen("selectionLevel");
    DownloadManager& downloads = packages().downloads;
    downloads.Downloadlevelclicked1(18, 18);
    EXPECT_TRUE(runUntil([&] { return !downloads.busy(); }));
    run(Milliseconds{100});
    EXPECT_EQ(downloads.queue(), std::vector<int>{18});
    EXPECT_TRUE(shell->keys().downloads.download_completedArr.get().empty());
    storage.injectFaults({});
    for (int n : {17, 18}) EXPECT_FALSE(storage.exists(packageName(n))) << n;
    for (const std::string& name : storage.list()) EXPECT_EQ(name.find("Tamboril_"), std::string::npos) << name;
}

TEST_F(LevelPackagesTest, WithoutALevelServerThePageSaysSoAndHomeLeadsBack) {
    settings.set("LEVEL_SERVER", "");
    settings.set("LEVEL_MIRROR", "");
    start();
    open(8);
    EXPECT_FALSE(got);
    EXPECT_EQ(page()["txtInfo1"].text(), stage.translate("load.noServer"));
    EXPECT_TRUE(server.asked().size() <= 1);  // the network probe at most
    tap(page()["LHomebtn"]);
    run(Milliseconds{200});
    EXPECT_EQ(shell->screen(), "gamepage");
    run(Milliseconds{200});
    EXPECT_EQ(shell->screen(), "selectionLevel");
    EXPECT_FALSE(page().shown());
}

TEST_F(LevelPackagesTest, AStoredPackageLoadsWithoutTheNetworkAndATamperedOneIsNotTrusted) {
    start();
    storage.write("Tamboril_15", level(15));
    open(15);
    ASSERT_TRUE(got);
    EXPECT_EQ(server.count("/levels/Tamboril_15"), 0);

    std::string tampered = level(25);
    tampered[tampered.size() - 80] ^= 1;
    storage.write("Tamboril_25", tampered);
    open(25);
    EXPECT_FALSE(got);
    EXPECT_EQ(page()["txtInfo1"].text(), stage.translate("load.damaged"));
    // Home takes the stored file away, so the next opening downloads it.
    tap(page()["LHomebtn"]);
    run(Milliseconds{400});
    EXPECT_FALSE(storage.exists("Tamboril_25"));
    serve(25);
    open(25);
    EXPECT_TRUE(got);
}

// Bytes that the program has taken from the heap and not given back.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A player opens the stored level 6 from its button, plays into the room and leaves through the settings
// panel's levels button, a hundred times: each time the level, its package and its code are let go, and
// after the first openings have filled the caches the heap stays where it was.
TEST_F(LevelPackagesTest, OpeningAndLeavingALevelAHundredTimesKeepsNothingOfTheLastOpening) {
    start();
    storage.write("Tamboril_6", level(6));
    storage.write("Tamboril_7", level(7));
    Clip root = stage.root()["Shell"];
    tap(root["start_mc"]);
    constexpr int openings = 100;
    constexpr int warm = 10;
    std::size_t heapWarm = 0;
    long residentWarm = 0;
    for (int i = 1; i <= openings; ++i) {
        tap(root["mMc2.level_mc.levels.lpan.L6"]);
        ASSERT_TRUE(runUntil([this] { return got != nullptr; })) << i;
        std::weak_ptr<Package> last = got;
        got.reset();
        {
            // The handles to the level's clips go before it is left, so that only the game holds them.
            Clip scene = root.find("MC1.gameMc");
            ASSERT_TRUE(runUntil([&] { return scene.currentLabel() == "inst" || scene.currentLabel() == "main1"; }))
                << i;
            run(Milliseconds{300});
            if (scene.currentLabel() == "inst") tap(scene["imc"].children().at(0)["nxtbtn"]);
            ASSERT_TRUE(runUntil([&] { return scene.currentLabel() == "main1"; })) << i;
            run(Milliseconds{1500});
            LevelContainer* level = shell->levels().level.container();
            ASSERT_NE(level, nullptr);
            tap(level->mcGamePlayUI()["Menu"]);
            run(Milliseconds{1000});
            tap(level->settingMc()["gLevel_btn"]);
        }
        ASSERT_TRUE(runUntil([this] { return shell->screen() == "selectionLevel"; })) << i;
        run(Milliseconds{100});
        ASSERT_FALSE(shell->levels().level.loaded()) << i;
        ASSERT_TRUE(last.expired()) << i;
        if (i == warm) {
            heapWarm = heapInUse();
            residentWarm = peakResidentKilobytes();
        }
    }
    const std::size_t heapEnd = heapInUse();
    const long residentEnd = peakResidentKilobytes();
    const long long grown = static_cast<long long>(heapEnd) - static_cast<long long>(heapWarm);
    std::printf("heap in use after %d openings: %zu bytes, after %d: %zu bytes (%+lld); peak resident %ld kB, %ld kB\n",
                warm, heapWarm, openings, heapEnd, grown, residentWarm, residentEnd);
    RecordProperty("heap_after_warm_openings", std::to_string(heapWarm));
    RecordProperty("heap_after_all_openings", std::to_string(heapEnd));
    // Ninety openings may leave no more than a few kilobytes each: what a leak of the level would hold
    // (its scene, its art, its code) is far more than that.
    EXPECT_LT(grown, (openings - warm) * 4 * 1024);
}

TEST_F(LevelPackagesTest, ADownloadOfAPageLeftOtherwiseStoresAndLoadsNothing) {
    serve(33);
    start();
    enter(33);
    // The exit panel leads to the level selection while the package is on its way.
    shell->gotoScreen("selectionLevel");
    EXPECT_TRUE(runUntil([this] { return storage.exists("Tamboril_33"); }));
    run(Milliseconds{200});
    EXPECT_FALSE(got);
    EXPECT_FALSE(page().shown());
}

TEST_F(LevelPackagesTest, HomeWhileDownloadingAbandonsTheDownload) {
    server.set("/levels/Tamboril_30", {.body = level(30), .kind = Answer::Stall});
    start();
    enter(30);
    run(Milliseconds{100});
    tap(page()["LHomebtn"]);
    serve(30);
    run(Milliseconds{2000});
    EXPECT_FALSE(got);
    EXPECT_FALSE(storage.exists("Tamboril_30"));
    EXPECT_EQ(shell->screen(), "selectionLevel");
}

TEST_F(LevelPackagesTest, TheVersionListDeletesOutdatedPackagesAndMalformedListsNothing) {
    server.set("/levels/LevelVersionCheck.xml", {.body = "<v><L7>2</L7><L8>1</L8><L9>x</L9><L3>9</L3></v>"});
    for (int n : {7, 8, 9}) storage.write(packageName(n), level(n));
    start();
    run(Milliseconds{500});
    EXPECT_FALSE(storage.exists("Tamboril_7"));
    EXPECT_TRUE(storage.exists("Tamboril_8"));
    EXPECT_TRUE(storage.exists("Tamboril_9"));
    EXPECT_EQ(shell->keys().downloads.L[7].get(), 1);

    // Opening level 7 fetches the new package and records its version.
    serve(7);
    open(7);
    ASSERT_TRUE(got);
    EXPECT_EQ(shell->keys().downloads.L[7].get(), 2);

    packages().versions.LevelUpdatecheck("<v><L8>5</L8><L9>7");
    EXPECT_TRUE(storage.exists("Tamboril_8"));
    EXPECT_FALSE(packages().versions.read());
}

// The level panel of the selection screen as far as the downloads see it: eighteen icons.
Clip iconPanel(Stage& stage) {
    Clip levels = stage.createEmpty("levels");
    stage.root().addChild(levels);
    for (int k = 1; k <= DownloadManager::iconsPerPage; ++k) {
        Clip icon = stage.create("DownloadMark");
        icon.setName("d" + std::to_string(k));
        const int row = (k - 1) / 9, column = (k - 1) % 9;
        icon.setPosition({static_cast<float>(60 + 66 * column), static_cast<float>(200 + 120 * row)});
        levels.addChild(icon);
    }
    return levels;
}

TEST_F(LevelPackagesTest, TheQueueFetchesOneLevelAtATimeInTheOrderOfTheTaps) {
    saved.set("level_download_conform", Value(true));
    for (int n : {12, 7, 30}) serve(n);
    start();
    shell->gotoScreen("selectionLevel");
    DownloadManager& downloads = packages().downloads;
    Clip levels = iconPanel(stage);
    downloads.levelinitialState(levels, 1);
    EXPECT_EQ(levels["d3"].currentFrame(), DownloadManager::InsideApp);
    EXPECT_EQ(levels["d12"].currentFrame(), DownloadManager::Absent);

    downloads.Downloadlevelclicked1(12, 12);
    downloads.Downloadlevelclicked1(12, 12);
    downloads.Downloadlevelclicked1(7, 7);
    downloads.Downloadlevelclicked1(12, 30);
    EXPECT_EQ(downloads.queue(), (std::vector<int>{12, 7, 30}));
    EXPECT_EQ(levels["d12"].currentFrame(), DownloadManager::Queued);
    EXPECT_TRUE(runUntil([&] { return downloads.queue().empty(); }));
    EXPECT_EQ(events("LEVEL_DOWNLOAD"),
              (std::vector<std::string>{"level_download :12", "level_download :7", "level_download :30"}));
    EXPECT_EQ(levels["d12"].currentFrame(), DownloadManager::Stored);
    EXPECT_EQ(levels["d7"].currentFrame(), DownloadManager::Stored);
    Value list = stored("download_completedArr");
    ASSERT_TRUE(list.as<List>());
    EXPECT_EQ(list.as<List>()->ints(), (std::vector<int>{12, 7, 30}));
    EXPECT_EQ(server.count("/levels/Tamboril_12"), 1);
    levels.removeFromParent();
}

TEST_F(LevelPackagesTest, AFailedLevelWaitsFirstInTheQueueUntilTheNetworkComesBack) {
    server.set("/levels/Tamboril_8", {.status = 500});
    serve(9, "/mirror/");
    start();
    shell->gotoScreen("selectionLevel");
    DownloadManager& downloads = packages().downloads;
    Clip levels = iconPanel(stage);
    downloads.levelinitialState(levels, 1);

    // The confirmation first; its box is kept even when the player then says no.
    downloads.Downloadlevelclicked1(8, 8);
    ASSERT_TRUE(downloads.loadPopup().shown());
    tap(downloads.loadPopup()["chk_box"]);
    tap(downloads.loadPopup()["yes_btn"]);
    EXPECT_TRUE(storedFlag("level_download_conform"));
    run(Milliseconds{500});
    downloads.Downloadlevelclicked1(9, 9);
    run(Milliseconds{500});
    EXPECT_EQ(downloads.queue(), (std::vector<int>{8, 9}));
    EXPECT_FALSE(storage.exists("Tamboril_8"));
    EXPECT_EQ(levels["d8"].currentFrame(), DownloadManager::Queued);

    // The network monitor reports it lost and back: the queue moves again.
    server.set("/levels/Tamboril_8", {.body = level(8)});
    downloads.networkReport(false);
    EXPECT_TRUE(downloads.noInternetPopup().shown());
    EXPECT_EQ(downloads.noInternetPopup()["txtInfo1"].text(), stage.translate("download.noInternet.body"));
    tap(downloads.noInternetPopup()["close_btn"]);
    downloads.networkReport(true);
    EXPECT_TRUE(runUntil([&] { return downloads.queue().empty(); }));
    EXPECT_TRUE(storage.exists("Tamboril_8"));
    EXPECT_TRUE(storage.exists("Tamboril_9"));

    // A stored icon deletes, offline too, and the list forgets the level by value.
    downloads.networkReport(false);
    downloads.Downloadlevelclicked1(8, 8);
    tap(downloads.deletePopup()["yes_btn"]);
    EXPECT_FALSE(storage.exists("Tamboril_8"));
    EXPECT_EQ(levels["d8"].currentFrame(), DownloadManager::Absent);
    EXPECT_EQ(shell->keys().downloads.download_completedArr.get().ints(), std::vector<int>{9});
    // An absent one offline only says why.
    downloads.Downloadlevelclicked1(8, 8);
    EXPECT_TRUE(downloads.noInternetPopup().shown());
    EXPECT_TRUE(downloads.queue().empty());
    levels.removeFromParent();
}

TEST_F(LevelPackagesTest, AStaleListEntryDoesNotShowADeletedPackageAsStored) {
    saved.set("download_completedArr", Value(List::of({13})));
    start();
    shell->gotoScreen("selectionLevel");
    Clip levels = iconPanel(stage);
    packages().downloads.levelinitialState(levels, 1);
    EXPECT_EQ(levels["d13"].currentFrame(), DownloadManager::Absent);
    levels.removeFromParent();
}

TEST_F(LevelPackagesTest, PacksAreFetchedInTurnAndAFailureStopsOnlyItsPack) {
    for (int n = 6; n <= 10; ++n) serve(n);
    for (int n = 11; n <= 13; ++n) serve(n);
    server.set("/levels/Tamboril_14", {.status = 500});
    server.set("/levels/LevelVersionCheck.xml", {.body = "<v><L6>4</L6></v>"});
    start();
    BulkDownloads& bulk = packages().bulk;
    tap(shell->clip()["downlolad_btn1"]);
    ASSERT_TRUE(bulk.popup().shown());
    // Pack 1 is tapped while pack 2 is under way: both taps come before any answer can.
    tap(bulk.popup()["down_btn2"], Milliseconds{0});
    tap(bulk.popup()["down_btn1"], Milliseconds{0});
    EXPECT_EQ(bulk.queue(), (std::vector<int>{2, 1}));
    EXPECT_EQ(bulk.popup()["down_text1"].currentFrame(), BulkDownloads::InProcess);
    EXPECT_TRUE(runUntil([&] { return !bulk.downloadproceesing; }));

    // Pack 2 stopped at level 14 and left the queue; pack 1 waits behind it for a tap.
    for (int n = 11; n <= 13; ++n) EXPECT_TRUE(storage.exists(packageName(n))) << n;
    EXPECT_FALSE(storage.exists("Tamboril_14"));
    EXPECT_EQ(bulk.queue(), std::vector<int>{1});
    EXPECT_EQ(bulk.popup()["down_text2"].currentFrame(), BulkDownloads::Ready);
    EXPECT_EQ(bulk.popup()["loader2"].currentFrame(), 3);
    EXPECT_TRUE(bulk.popup()["loader2.fill"].visible());
    // An empty pack's bar waits at its first frame with nothing filled.
    EXPECT_EQ(bulk.popup()["loader3"].currentFrame(), 1);
    EXPECT_FALSE(bulk.popup()["loader3.fill"].visible());
    EXPECT_EQ(bulk.popup()["txt2"].text(), "3");
    tap(bulk.popup()["down_btn1"]);
    EXPECT_TRUE(runUntil([&] { return bulk.queue().empty(); }));
    EXPECT_EQ(events("LEVEL_BULK_DOWNLOAD"),
              (std::vector<std::string>{"level_bulk_download :2", "level_bulk_download :1", "level_bulk_download :1"}));
    EXPECT_EQ(bulk.popup()["down_text1"].currentFrame(), BulkDownloads::Full);
    EXPECT_EQ(bulk.popup()["loader1"].currentFrame(), 5);
    EXPECT_TRUE(bulk.popup()["delete_btn1"].shown());
    EXPECT_EQ(shell->keys().downloads.L[6].get(), 4);
    EXPECT_TRUE(shell->keys().downloads.download_completedArr.get().empty());

    // Deleting pack 1 asks first, about the pack.
    tap(bulk.popup()["delete_btn1"]);
    Clip confirm = packages().downloads.deletePopup();
    ASSERT_TRUE(confirm.shown());
    EXPECT_TRUE(confirm["txt5"].shown());
    EXPECT_FALSE(confirm["txt1"].shown());
    tap(confirm["yes_btn"]);
    for (int n = 6; n <= 10; ++n) EXPECT_FALSE(storage.exists(packageName(n))) << n;
    EXPECT_EQ(bulk.popup()["txt1"].text(), "0");
    EXPECT_FALSE(bulk.popup()["loader1.fill"].visible());
    EXPECT_FALSE(bulk.popup()["delete_btn1"].shown());

    // The auto-delete box is saved when the pop-up closes.
    tap(bulk.popup()["chk_box"]);
    tap(bulk.popup()["closeBtn"]);
    EXPECT_FALSE(bulk.popup().shown());
    EXPECT_FALSE(storedFlag("completed_levels_delete"));
    EXPECT_EQ(fromValue<int>(stored("loader_count2")), 3);
}

TEST_F(LevelPackagesTest, OfflineThePacksShowTheNoteAndTapsFetchNothing) {
    settings.set("LEVEL_SERVER", "");
    start();
    BulkDownloads& bulk = packages().bulk;
    tap(shell->clip()["downlolad_btn1"]);
    EXPECT_TRUE(bulk.popup()["txtInfo1"].shown());
    EXPECT_EQ(bulk.popup()["txtInfo1"].text(), stage.translate("download.noServer"));
    EXPECT_FALSE(bulk.popup()["down_btn1"].shown());
    EXPECT_TRUE(bulk.queue().empty());
}

TEST_F(LevelPackagesTest, AutoDeleteTakesTheCompletedLevelsButTheOneJustCompleted) {
    saved.set("DeleteCheckArray", Value(List::of({6, 9, 12})));
    saved.set("download_completedArr", Value(List::of({12, 6, 30})));
    start();
    for (int n : {6, 9, 12, 30}) storage.write(packageName(n), level(n));
    packages().downloads.DeleteFileCheck(9);
    EXPECT_FALSE(storage.exists("Tamboril_6"));
    EXPECT_TRUE(storage.exists("Tamboril_9"));
    EXPECT_FALSE(storage.exists("Tamboril_12"));
    EXPECT_TRUE(storage.exists("Tamboril_30"));
    EXPECT_EQ(shell->keys().downloads.download_completedArr.get().ints(), std::vector<int>{30});
}

TEST_F(LevelPackagesTest, TheRemoteConfigurationKeepsTheReleasedCountWhenItLacksOne) {
    settings.set("CONFIG_HOST", server.url(""));
    saved.set("swftotal", Value(30));
    server.set("/tamborilwood/tamborilwood.xml",
               {.body = "<c><Quillamoorv7 id=\"1.5\"/><UpdatePanel id=\"YES\"/><Categorycount id1=\"12\"/></c>"});
    start();
    run(Milliseconds{500});
    const RemoteConfig& config = packages().remoteConfig;
    EXPECT_EQ(config.version1, "1.5");
    EXPECT_EQ(shell->keys().remoteConfig.swftotal.get(), 30);
    EXPECT_EQ(shell->keys().remoteConfig.upcoming2.get(), 13);
    EXPECT_TRUE(config.updatePanel().shown());
    EXPECT_TRUE(storedFlag("IsUpdateClicked"));
    auto asked = server.asked();
    EXPECT_TRUE(
        std::ranges::any_of(asked, [](const std::string& path) { return path == "/tamborilwood/tamborilwood.xml"; }));

    // A malformed file changes nothing.
    packages().remoteConfig.processXML("<c><swfcount id=\"9\"></c>");
    EXPECT_EQ(shell->keys().remoteConfig.swftotal.get(), 30);
    EXPECT_EQ(config.version1, "1.5");
    packages().remoteConfig.processXML("<c><swfcount id=\"20\"/></c>");
    EXPECT_EQ(shell->keys().remoteConfig.swftotal.get(), 20);
    packages().remoteConfig.processXML("<c><swfcount id=\"many\"/></c>");
    EXPECT_EQ(shell->keys().remoteConfig.swftotal.get(), 20);
    // The category after the largest count the game keeps is still one above it.
    packages().remoteConfig.processXML("<c><Categorycount id1=\"2147483647\"/></c>");
    EXPECT_GT(shell->keys().remoteConfig.upcoming2.get(), shell->keys().remoteConfig.upcoming1.get());

    EXPECT_EQ(versionNumber("2.10"), 2.1);
    EXPECT_FALSE(versionNumber("2.1.3"));
}

// The configuration is read once the title shows, after start-up looked for the update reward; when it
// names the installed version as the newest after an announced update, the reward waits on the title.
TEST_F(LevelPackagesTest, TheConfigurationArrivingOnTheTitleOffersTheUpdateReward) {
    saved.set("IsUpdateClicked", Value(true));
    saved.set("TotalHintCount", Value(30));
    start();
    Clip reward = shell->popups.rewardPanel();
    EXPECT_FALSE(reward.shown());
    RemoteConfig& config = packages().remoteConfig;

    // A newer version is still announced: no reward yet.
    config.processXML("<c><Quillamoorv7 id=\"999\"/><UpdatePanel id=\"NO\"/></c>");
    EXPECT_FALSE(reward.shown());
    config.processXML("<c><Quillamoorv7 id=\"" + config.CurrentVer + "\"/></c>");
    ASSERT_TRUE(reward.shown());
    // The level selection and the game page do not keep it over them.
    for (const char* screen : {"selectionLevel", "gamepage"}) {
        shell->gotoScreen("Title");
        config.processXML("<c><Quillamoorv7 id=\"" + config.CurrentVer + "\"/></c>");
        ASSERT_TRUE(reward.shown());
        shell->gotoScreen(screen);
        EXPECT_FALSE(reward.shown()) << screen;
    }
    shell->gotoScreen("Title");
    config.processXML("<c><Quillamoorv7 id=\"" + config.CurrentVer + "\"/></c>");
    ASSERT_TRUE(reward.shown());
    tap(reward["claim"]);
    EXPECT_FALSE(reward.shown());
    EXPECT_EQ(stored("TotalHintCount"), Value(40));
    EXPECT_FALSE(storedFlag("IsUpdateClicked"));

    // Paid once: the same file again offers nothing.
    config.processXML("<c><Quillamoorv7 id=\"" + config.CurrentVer + "\"/></c>");
    EXPECT_FALSE(reward.shown());
}

}  // namespace
}  // namespace tamboril
