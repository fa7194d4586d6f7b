// The wait for the network before a wallet change goes to the cloud.
#include "platform/services/services.h"
#include "tests/economy/economy_fixture.h"

namespace tamboril::economytest {
namespace {

// A player signed in to game services that do nothing else.
class SignedIn : public GameServices {
public:
    bool available() const override { return true; }
    void initialise(Scope&, std::function<void(bool)>) override {}
    void signIn(Scope&, std::function<void(bool)>) override {}
    void signOut(Scope&, std::function<void(bool)>) override {}
    bool signedIn() const override { return signedInNow; }
    std::optional<GamePlayer> player() const override { return std::nullopt; }
    void submitScore(Scope&, std::string_view, std::int64_t, std::function<void(bool)>) override {}
    void showLeaderboard(std::string_view) override {}
    void listSavedGames(Scope&, std::function<void(const SavedGamesAnswer&)>) override {}
    void openSavedGame(Scope&, std::string_view, std::function<void(const SavedGameAnswer&)>) override {}
    void createSavedGame(Scope&, std::string_view, std::function<void(const SavedGameAnswer&)>) override {}
    void writeSavedGame(Scope&, const SavedGame&, std::function<void(const SaveAnswer&)>) override {}
    bool signedInNow = true;
};

// A monitor that reports what the test says, when it says.
class HeldMonitor : public NetworkMonitor {
public:
    // Takes the test's own pointer by reference, so that the test can reach the callback of a
    // monitor that is made inside the shell.
    explicit HeldMonitor(std::function<void(bool)>*& report) : report_(report) {}
    void start(Scope&, std::function<void(bool)> changed) override {
        changed_ = std::move(changed);
        report_ = &changed_;
        ++starts;
    }
    // Leaves changed_ whole, since the monitor is stopped from inside that very callback. A null
    // report means that nothing is listening.
    void stop() override { report_ = nullptr; }
    void probe() override {}
    std::optional<bool> reachable() const override { return std::nullopt; }
    int starts = 0;

private:
    std::function<void(bool)>*& report_;
    std::function<void(bool)> changed_;
};

class CloudCheckTest : public EconomyTest {
protected:
    void startSignedIn(bool signedIn) {
        storage.writeObject("tamborilwood.conf", saved);
        Services services;
        auto games = std::make_unique<SignedIn>();
        games->signedInNow = signedIn;
        services.games = std::move(games);
        services.newNetworkMonitor = [this] { return std::make_unique<HeldMonitor>(report); };
        shell = std::make_unique<Shell>(platform, std::move(services));
        // Up to 3000 steps of 5 ms, so 15 seconds of stage time, for the title to come; a start
        // that never gets there ends the loop instead of hanging the test.
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) stage.advance(Milliseconds{5});
        run(Milliseconds{600});
        // Put in only once the title has settled, so that a save made by the start itself is not
        // counted.
        economy().AutoSave = [this] { ++saves; };
    }
    std::function<void(bool)>* report = nullptr;
    int saves = 0;
};

TEST_F(CloudCheckTest, AReachableNetworkWithinThreeSecondsStartsOneCloudSave) {
    startSignedIn(true);
    economy().CheckNetBeforeSave();
    ASSERT_NE(report, nullptr);
    (*report)(false);
    // The unreachable report leaves the monitor listening: one second on, still inside the three,
    // a reachable one can start the save.
    run(Milliseconds{1000});
    EXPECT_EQ(saves, 0);
    (*report)(true);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(report, nullptr);
}

TEST_F(CloudCheckTest, NoNetworkWithinThreeSecondsOrNoPlayerStartsNothing) {
    startSignedIn(true);
    economy().CheckNetBeforeSave();
    // 100 ms past the limit, with no report made at all: the wait must have stopped its monitor by
    // itself.
    run(Milliseconds{3100});
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(saves, 0);
    shell.reset();
    startSignedIn(false);
    economy().CheckNetBeforeSave();
    // CheckNetBeforeSave starts its monitor before it returns, as the test above relies on, so a
    // null here means that none was started.
    EXPECT_EQ(report, nullptr);
}

}  // namespace
}  // namespace tamboril::economytest
