#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clip.h"
#include "platform/scope.h"
#include "platform/services/game_services.h"
#include "platform/services/network_monitor.h"
#include "platform/value.h"

namespace tamboril {

class Shell;
struct Platform;

// Signing in to the game services, the leaderboard of completed levels and the one cloud saved game that
// holds the whole saved record as JSON text. After the moments that change coins, keys or progress the
// record is uploaded when the cloud copy holds no more completed levels than this device; when it holds
// more, the player chooses which copy to keep. Right after a sign-in a cloud copy that is ahead is taken
// without asking.
//
// Its clips lie over every screen: the choice pop-up `SYNC_POP`, the retrieving pop-up `RT_POP`, the save
// indicator `saveMc` and the notice toast `RS_POP`. The sign-in prompt belongs to the shell's pop-ups.
class CloudSave {
public:
    // The saved game made when the service holds none, and the description of every upload.
    static constexpr std::string_view saveName = "fernwickhallSaveFile";
    static constexpr std::string_view saveDescription = "Saved game of 1000";
    // How long a save waits for the network to answer before it gives up until the next moment.
    static constexpr Milliseconds networkPatience{3000};
    static constexpr Milliseconds secondWrite{200};
    static constexpr Milliseconds signInAgain{250};
    static constexpr Milliseconds retrieveShown{20000};
    static constexpr Milliseconds indicatorFallback{9000};
    static constexpr Milliseconds slide{500};
    static constexpr Milliseconds toastStays{1800};
    static constexpr float indicatorIn = 40;
    static constexpr float indicatorOut = -100;
    static constexpr float toastIn = 80;
    static constexpr float toastOut = -120;

    // Which question the choice pop-up asks.
    enum class Mode { PlayerAsked = 1, CloudAhead = 2 };

    CloudSave(Shell& shell, const Platform& platform);

    // Start-up frame 1: the pop-ups made and hidden, the choice pop-up armed.
    void startUp();
    // Start-up frame 4: the run's state, then the services checked and initialised.
    void CheckPlayGamesServices();

    // The settings panel's and the sign-in prompt's sign-in.
    void login();
    void signIn();
    // The account switch: signs out, then in again.
    void signout();
    // Stores the number of completed levels and sends it to the leaderboard.
    void submitScore();
    // The title's leaderboard button: the service's board, or the sign-in prompt.
    void showLeaderBoard();

    // The moments after coins, keys or progress changed: when signed in in this run and the network
    // answers in time, a save cycle.
    void CheckNetBeforeSave();
    // After a sign-in: the same, leading to the first comparison.
    void CheckNetBeforeAutoSave();
    // A save cycle: loads the cloud copy and uploads this device's record, or asks.
    void AutoSave();
    // Loads the cloud copy and decides on it, as the flags of the cycle under way say.
    void AutoCheckSnapShot();
    // The settings panel's cloud-load button.
    void CheckSnapShots();

    bool signedIn() const;
    bool supported() const { return games_ && games_->available(); }

    // The run's state, for the shell's other parts and for tests.
    bool isSignInFailed = true;
    bool isConnectedToGames = false;
    bool logcheck = false;
    bool isAutoCheck = false;
    bool LoadAndSave = false;
    bool sync_var = false;
    unsigned CloudOrLocal = 0;
    double CloudLevelCount = 0;
    double CloudCoinCount = 0;
    double CloudkeyCount = 0;
    std::optional<Object> sharedobj4;

    Clip syncPop() const { return SYNC_POP_; }
    Clip retrievePop() const { return RT_POP_; }
    Clip saveIndicator() const { return saveMc_; }
    Clip toast() const { return RS_POP_; }

private:
    void initialisedHandler(bool signedInAlready);
    void signInSuccessHandler(bool fromInitialisation);
    void signInFailedHandler();
    void settingsButtons();

    void LoadSavedGames();
    void OpenSaveGame();
    void CreateSaveGame();
    void savedGamesOpenSuccessHandler(const SavedGame& game);
    void UpdateSavedGames();
    void cycleFailed();
    void adoptCloud(const Object& copy, bool automatic);

    void ShowSyncPop(Mode mode);
    void loadMyProgressFromCloud();
    void loadMyProgressFromLocal();
    void proceed();
    void abort();
    void unwireChoice();

    void CheckTimeToSave();
    void CheckTimeToSaveEnd();
    void ShowNotiPop(std::string_view textKey);
    void RestoreSuccess();
    void ShowRetrievePop();
    void retrieveFailed();

    // Waits for a probe's first "reachable", for at most `networkPatience`.
    struct NetworkGate {
        std::unique_ptr<NetworkMonitor> monitor;
        bool waiting = false;
        TimerId limit{};
    };
    void waitForNetwork(NetworkGate& gate, void (CloudSave::*then)());

    Shell& shell_;
    const Platform& platform_;
    GameServices* games_ = nullptr;
    std::optional<SavedGame> savedGame_;
    NetworkGate CloudMonitor_;
    NetworkGate CloudMonitor2_;
    Clip SYNC_POP_;
    Clip RT_POP_;
    Clip saveMc_;
    Clip RS_POP_;
    TimerId retrieveTimer_{};
    TimerId indicatorTimer_{};
    TimerId toastTimer_{};
    // Waiting for the player's own cloud load, whose failure the retrieving pop-up tells.
    bool playerLoad_ = false;
    Scope scope_;
};

}  // namespace tamboril
