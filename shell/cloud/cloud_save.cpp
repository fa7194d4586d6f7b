/*
 * Keeps one saved game in the cloud in step with the local record. A change passes a network gate
 * into a cycle that lists, opens or creates the saved game, compares completed levels and then
 * uploads, adopts the cloud copy or asks the player. The flags isAutoCheck and LoadAndSave tell
 * the later steps which kind of cycle is under way, so they are set before the load starts.
 * Answers arrive through callbacks tied to scope_, and savedGame_ carries the opened copy between
 * them. startUp has to run first, since the other steps use the clips it makes.
 */
#include "shell/cloud/cloud_save.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/json.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int firstPopupFrame = 9;

// Beyond this no count is real, and it is still a whole number to show.
constexpr double largestCount = 9007199254740992.0;  // 2^53

// A count as the cloud copy may hold it: a number, or its decimal text once the leaderboard has stored it.
std::optional<double> countOf(const Value& value) {
    // Text has to be a number from its first character to its last: "12" gives 12, while "12a"
    // stops before the end and "1e999" is out of range, so both give nothing.
    double number = 0;
    if (value.isNumber()) {
        number = value.toReal();
    } else {
        const std::string* text = value.as<std::string>();
        if (!text || text->empty()) return std::nullopt;
        const char* end = text->data() + text->size();
        auto [stop, error] = std::from_chars(text->data(), end, number);
        if (error != std::errc{} || stop != end) return std::nullopt;
    }
    // from_chars also reads "inf" and "nan", which would upset the comparison of counts. The limit
    // itself still passes.
    if (!std::isfinite(number) || std::fabs(number) > largestCount) return std::nullopt;
    return number;
}

}  // namespace

// games_ is borrowed and null without game services, hence the tests through supported() and
// signedIn(). scope_ is declared last in the class and so destroyed first, while the clips and
// monitors its callbacks use still exist.
CloudSave::CloudSave(Shell& shell, const Platform& platform)
    : shell_(shell), platform_(platform), games_(shell.services().games.get()), scope_(platform.stage) {
    // Each gate has its own monitor, so stopping one wait leaves the other running. Without a
    // factory both stay null and waitForNetwork does nothing.
    if (shell.services().newNetworkMonitor) {
        CloudMonitor_.monitor = shell.services().newNetworkMonitor();
        CloudMonitor2_.monitor = shell.services().newNetworkMonitor();
    }
}

bool CloudSave::signedIn() const {
    return games_ && games_->signedIn();
}

// --- Start-up ---

void CloudSave::startUp() {
    Stage& stage = platform_.stage;
    if (!SYNC_POP_) {
        // Each lies over every screen; the save indicator and the toast wait off the stage's edges.
        SYNC_POP_ = layOver(stage, "SyncPopup", "SYNC_POP");
        RT_POP_ = layOver(stage, "RetrievePopup", "RT_POP");
        saveMc_ = layOver(stage, "SaveIndicator", "saveMc");
        RS_POP_ = layOver(stage, "NoticeToast", "RS_POP");
        saveMc_.setPosition({indicatorOut, 180});
        saveMc_.setInteractive(false);
        RS_POP_.setPosition({640, toastOut});
        RS_POP_.setInteractive(false);
        closesWith(shell_, scope_, SYNC_POP_, "btnClose");
        closesWith(shell_, scope_, RT_POP_, "btnClose");
    }
    SYNC_POP_.hide();
    SYNC_POP_["alert"].hide();
    RT_POP_.hide();
    RT_POP_["pros"].gotoAndStop(1);
    sync_var = false;
}

// Resets the state of the cycle before the services are asked, so isSignInFailed holds saves back
// until a sign-in succeeds. logcheck is left alone, so a score already sent at sign-in is not sent
// again.
void CloudSave::CheckPlayGamesServices() {
    isSignInFailed = true;
    isConnectedToGames = false;
    isAutoCheck = false;
    LoadAndSave = false;
    CloudLevelCount = 0;
    CloudCoinCount = 0;
    CloudkeyCount = 0;
    CloudOrLocal = 0;
    SYNC_POP_["alert"].hide();
    SYNC_POP_["alert.sure_txt"].gotoAndStop(1);
    saveMc_["mc"].gotoAndStop(1);

    // Without the services, or with services that are not available, nothing of the cloud runs this run.
    if (!supported()) return;
    games_->initialise(scope_, [this](bool signedInAlready) { initialisedHandler(signedInAlready); });
}

void CloudSave::initialisedHandler(bool signedInAlready) {
    if (shell_.keys().shell.SessionNumber.get() >= 1 && signedInAlready) signInSuccessHandler(true);
}

// --- Signing in and out ---

void CloudSave::login() {
    signIn();
}

void CloudSave::signIn() {
    if (!supported()) return;
    games_->signIn(scope_, [this](bool success) {
        if (success) {
            signInSuccessHandler(false);
        } else {
            signInFailedHandler();
        }
    });
}

void CloudSave::signInSuccessHandler(bool fromInitialisation) {
    ShowNotiPop("toast.signedIn");
    // Both flags come before the network check below: waitForNetwork turns back while
    // isConnectedToGames is false.
    isSignInFailed = false;
    isConnectedToGames = true;
    if (!logcheck) {
        logcheck = true;
        if (signedIn()) submitScore();
    }
    settingsButtons();
    if (!fromInitialisation && shell_.clip().currentFrame() >= firstPopupFrame) shell_.popups.loginpopup().hide();

    Saved<bool>& checked = shell_.keys().cloud.CloudCheck1;
    // CloudCheck1 is stored before the network is asked, so a later sign-in that finds it set
    // skips the automatic comparison, whatever became of the first one.
    if (!checked.get()) {
        checked.set(true);
        shell_.files().storeData1();
        isAutoCheck = true;
        CheckNetBeforeAutoSave();
    } else {
        isAutoCheck = false;
    }
}

void CloudSave::signInFailedHandler() {
    isSignInFailed = true;
}

void CloudSave::settingsButtons() {
    // The settings panel exists on the title only; elsewhere its next opening sets the buttons.
    Clip settings = shell_.clip().find("settingPanels");
    const bool in = signedIn();
    settings.find("switchAcc").setVisible(in);
    settings.find("gplayLogin").setVisible(!in);
}

void CloudSave::signout() {
    if (!supported()) return;
    // isSignInFailed goes back to true so that AutoSave refuses to run between the two accounts.
    // An unconfirmed sign-out changes nothing.
    games_->signOut(scope_, [this](bool signedOut) {
        if (!signedOut) return;
        ShowNotiPop("toast.signedOut");
        isSignInFailed = true;
        settingsButtons();
        // The player picks an account again.
        scope_.after(signInAgain, [this] { signIn(); });
    });
}

// --- The leaderboard ---

void CloudSave::submitScore() {
    // A count of 12 is stored as "12" and uploaded in that form, which is why countOf reads text
    // too. The record is written even when the services are not supported.
    const int completed = shell_.keys().levels.LearderValue.get();
    // As the leaderboard has always stored it: the count's decimal text.
    shell_.record().object().set("LearderValue", Value(std::to_string(completed)));
    shell_.files().storeData1();
    if (supported()) games_->submitScore(scope_, platform_.settings.text("LEADERBOARD_ID"), completed);
}

void CloudSave::showLeaderBoard() {
    if (!signedIn()) {
        shell_.sounds().panelSoundFun();
        shell_.popups.showLoginPopup();
        return;
    }
    games_->showLeaderboard(platform_.settings.text("LEADERBOARD_ID"));
}

// --- Waiting for the network ---

void CloudSave::CheckNetBeforeSave() {
    waitForNetwork(CloudMonitor_, &CloudSave::AutoSave);
}

void CloudSave::CheckNetBeforeAutoSave() {
    waitForNetwork(CloudMonitor2_, &CloudSave::AutoCheckSnapShot);
}

// Calls `then` on the first reachable answer. Unreachable answers are ignored and the probe goes
// on until 3000 ms are over; the wait then ends without a call. The callbacks hold `gate` by
// reference, so it has to live as long as this object.
void CloudSave::waitForNetwork(NetworkGate& gate, void (CloudSave::*then)()) {
    if (!isConnectedToGames || !gate.monitor) return;
    // A second call while the probe runs joins it: the probe still ends when it started to wait, plus
    // the patience.
    if (gate.waiting) return;
    gate.waiting = true;
    gate.monitor->start(scope_, [this, &gate, then](bool reachable) {
        if (!reachable) return;
        // The gate is closed before `then` runs, so the old timer cannot cut short a later wait.
        scope_.cancel(gate.limit);
        gate.monitor->stop();
        gate.waiting = false;
        (this->*then)();
    });
    gate.limit = scope_.after(networkPatience, [&gate] {
        gate.monitor->stop();
        gate.waiting = false;
    });
}

// --- The save cycle ---

void CloudSave::AutoSave() {
    // LoadAndSave doubles as the busy mark: a change that comes while a cycle is loading starts no
    // second one. The record is turned into text only at the upload, so a change made before that
    // is still included.
    if (!supported() || isSignInFailed || LoadAndSave) return;
    isAutoCheck = false;
    LoadAndSave = true;
    AutoCheckSnapShot();
}

void CloudSave::AutoCheckSnapShot() {
    if (LoadAndSave && !isAutoCheck) CheckTimeToSave();
    LoadSavedGames();
}

void CloudSave::LoadSavedGames() {
    if (!supported()) {
        cycleFailed();
        return;
    }
    // The first listed game is the one used. savedGame_ holds just its name until OpenSaveGame
    // brings the data.
    games_->listSavedGames(scope_, [this](const SavedGamesAnswer& answer) {
        if (!answer.ok) {
            cycleFailed();
        } else if (answer.games.empty()) {
            CreateSaveGame();
        } else {
            savedGame_ = SavedGame{.name = answer.games.front().name};
            OpenSaveGame();
        }
    });
}

void CloudSave::OpenSaveGame() {
    games_->openSavedGame(scope_, savedGame_->name, [this](const SavedGameAnswer& answer) {
        if (!answer.ok) {
            cycleFailed();
            return;
        }
        savedGamesOpenSuccessHandler(answer.game);
    });
}

void CloudSave::CreateSaveGame() {
    games_->createSavedGame(scope_, saveName, [this](const SavedGameAnswer& answer) {
        if (!answer.ok) {
            cycleFailed();
            return;
        }
        savedGame_ = answer.game;
        // The player asked for a cloud copy and there was none: this device's becomes it, with nothing to
        // choose.
        if (playerLoad_) {
            playerLoad_ = false;
            scope_.cancel(retrieveTimer_);
            RT_POP_.hide();
        }
        // A new saved game is written here and again 200 ms later by UpdateSavedGames, which adds
        // the description. This write's answer only updates the revision; the flags and the
        // indicator are settled by the second.
        savedGame_->data = toJson(Value(shell_.record().object()));
        games_->writeSavedGame(scope_, *savedGame_, [this](const SaveAnswer& saved) {
            if (saved.outcome == SaveOutcome::Saved && savedGame_) savedGame_->revision = saved.revision;
        });
        scope_.after(secondWrite, [this] { UpdateSavedGames(); });
    });
}

// The common way out when a service step fails. A LoadAndSave left true would keep turning
// AutoSave away. The failure is told to the player only for a load the player asked for.
void CloudSave::cycleFailed() {
    isAutoCheck = false;
    LoadAndSave = false;
    CheckTimeToSaveEnd();
    if (playerLoad_) retrieveFailed();
    playerLoad_ = false;
}

void CloudSave::savedGamesOpenSuccessHandler(const SavedGame& game) {
    savedGame_ = game;
    playerLoad_ = false;
    // Data that is no object of ours compares as a copy without counts, and is never adopted.
    std::optional<Value> parsed = parseJson(game.data);
    const Object* copy = parsed ? parsed->as<Object>() : nullptr;
    sharedobj4 = copy ? *copy : Object();

    if (auto levels = countOf(sharedobj4->get("LearderValue"))) CloudLevelCount = *levels;
    if (auto coins = countOf(sharedobj4->get("TotalHintCount"))) CloudCoinCount = *coins;
    if (auto keys = countOf(sharedobj4->get("TotalKeyCount"))) CloudkeyCount = *keys;

    const SavedKeys& keys = shell_.keys();
    const double local = keys.levels.LearderValue.get();
    // Ahead means strictly more completed levels: 13 against 12 is ahead, 12 against 12 is not and
    // leads to an upload in a save cycle. Coins and keys are shown but do not decide.
    const bool cloudAhead = CloudLevelCount > local;

    auto fillNumbers = [&] {
        SYNC_POP_["lvl_count"].setText(countText(CloudLevelCount));
        SYNC_POP_["lvl_count_local"].setText(countText(local));
        SYNC_POP_["coin_count"].setText(countText(CloudCoinCount));
        SYNC_POP_["coin_count_local"].setText(countText(keys.wallet.TotalHintCount.get()));
        SYNC_POP_["key_count"].setText(countText(CloudkeyCount));
        SYNC_POP_["key_count_local"].setText(countText(keys.wallet.TotalKeyCount.get()));
    };

    // Three kinds of cycle end here. After a sign-in a copy that is ahead is adopted unasked; in a
    // save cycle it is put to the player; in the player's own load both flags are false and the
    // question comes whichever copy is ahead.
    if (isAutoCheck) {
        if (cloudAhead) {
            adoptCloud(*sharedobj4, true);
        } else {
            UpdateSavedGames();
        }
    } else if (LoadAndSave) {
        LoadAndSave = false;
        if (cloudAhead) {
            CheckTimeToSaveEnd();
            fillNumbers();
            ShowSyncPop(Mode::CloudAhead);
        } else {
            UpdateSavedGames();
        }
    } else {
        CheckTimeToSaveEnd();
        fillNumbers();
        ShowSyncPop(Mode::PlayerAsked);
    }
    isAutoCheck = false;
}

void CloudSave::UpdateSavedGames() {
    CheckTimeToSave();
    if (!supported() || !savedGame_) {
        cycleFailed();
        return;
    }
    // The upload works on a copy. savedGame_ takes the new data and revision only once the service
    // reports Saved, so a failed write leaves the held state as it was.
    SavedGame game = *savedGame_;
    game.description = std::string(saveDescription);
    game.data = toJson(Value(shell_.record().object()));
    games_->writeSavedGame(scope_, game, [this, game](const SaveAnswer& answer) {
        LoadAndSave = false;
        switch (answer.outcome) {
            case SaveOutcome::Saved:
                savedGame_ = game;
                savedGame_->revision = answer.revision;
                break;
            case SaveOutcome::Failed:
                isAutoCheck = false;
                break;
            case SaveOutcome::Conflict:
                // Another device wrote since this copy was opened; the next cycle opens the new one.
                break;
        }
        CheckTimeToSaveEnd();
    });
}

void CloudSave::adoptCloud(const Object& copy, bool automatic) {
    // On the game page the open level stays the current one, so leaving it stores its own progress.
    const bool levelOpen = shell_.clip().currentFrame() == shell_.clip().frameOf("gamepage");
    const SaveFiles::Adoption adopted = shell_.files().adopt(copy, levelOpen);
    if (adopted == SaveFiles::Adoption::Adopted) {
        if (!levelOpen) platform_.stage.setLanguage(shell_.keys().shell.Language.get());
        shell_.titleScreen.refresh();
        // Every wallet on screen shows the adopted coins and keys: the title's, the level selection's,
        // a level's top bar, an open earn-coins panel.
        shell_.economy.updateCoins();
    }
    // The automatic check that leads here brought out no indicator, so there is none to put away.
    if (automatic) return;
    if (adopted == SaveFiles::Adoption::Adopted) {
        RestoreSuccess();
    } else {
        CheckTimeToSaveEnd();
    }
}

// --- The choice pop-up ---

void CloudSave::ShowSyncPop(Mode mode) {
    // The question is not repeated until sync_var is cleared, as startUp and CheckSnapShots do;
    // save cycles in between that find the cloud ahead end without the pop-up.
    if (sync_var) return;
    sync_var = true;
    SYNC_POP_["alert"].hide();
    scope_.cancel(retrieveTimer_);
    RT_POP_.hide();
    SYNC_POP_.show();
    SYNC_POP_.raise();
    // The mode's value is the frame number: 1 for PlayerAsked, 2 for CloudAhead.
    SYNC_POP_["cloud_alert"].gotoAndStop(static_cast<int>(mode));
    SYNC_POP_["LoadcloudSave"].onPress(scope_, [this] { loadMyProgressFromCloud(); });
    SYNC_POP_["LoadlocalSave"].onPress(scope_, [this] { loadMyProgressFromLocal(); });
    SYNC_POP_["alert.yes"].onPress(scope_, [this] { proceed(); });
    SYNC_POP_["alert.no"].onPress(scope_, [this] { abort(); });
}

// Choosing only notes the side, 2 for cloud and 1 for local, and opens the confirmation; no data
// moves until proceed.
void CloudSave::loadMyProgressFromCloud() {
    shell_.ClickSound();
    SYNC_POP_["alert"].show();
    CloudOrLocal = 2;
    SYNC_POP_["alert.sure_txt"].gotoAndStop("cloud");
}

void CloudSave::loadMyProgressFromLocal() {
    shell_.ClickSound();
    SYNC_POP_["alert"].show();
    CloudOrLocal = 1;
    SYNC_POP_["alert.sure_txt"].gotoAndStop("local");
}

void CloudSave::abort() {
    shell_.ClickSound();
    CloudOrLocal = 0;
    SYNC_POP_["alert"].hide();
}

void CloudSave::proceed() {
    shell_.ClickSound();
    SYNC_POP_["alert"].hide();
    SYNC_POP_.hide();
    // sharedobj4 is the copy parsed at the last successful opening, so adopting it needs no new
    // download.
    if (CloudOrLocal == 2 && sharedobj4) adoptCloud(*sharedobj4, false);
    if (CloudOrLocal == 1) UpdateSavedGames();
    CloudOrLocal = 0;
    unwireChoice();
}

void CloudSave::unwireChoice() {
    SYNC_POP_["LoadcloudSave"].offPress(scope_);
    SYNC_POP_["LoadlocalSave"].offPress(scope_);
    SYNC_POP_["alert.yes"].offPress(scope_);
    SYNC_POP_["alert.no"].offPress(scope_);
}

// --- The player's cloud load ---

void CloudSave::CheckSnapShots() {
    // Clearing sync_var lets the choice appear again. With both cycle flags false,
    // savedGamesOpenSuccessHandler takes its last branch and asks the player.
    sync_var = false;
    if (!supported()) return;
    if (!signedIn()) {
        shell_.popups.showLoginPopup();
        return;
    }
    isAutoCheck = false;
    LoadAndSave = false;
    playerLoad_ = true;
    LoadSavedGames();
    ShowRetrievePop();
}

// --- Indicators ---

void CloudSave::CheckTimeToSave() {
    if (signedIn()) {
        saveMc_.raise();
        scope_.tween(saveMc_, slide, {.x = indicatorIn}, [this] { saveMc_["mc"].gotoAndPlay(2); });
    }
    // Each call restarts the fallback. If no end comes within 9000 ms, the indicator is put back
    // off the edge at once, its slide cancelled so that it cannot be moved again.
    scope_.cancel(indicatorTimer_);
    indicatorTimer_ = scope_.after(indicatorFallback, [this] {
        saveMc_["mc"].gotoAndStop(1);
        scope_.cancelTweens(saveMc_);
        saveMc_.setX(indicatorOut);
    });
}

void CloudSave::CheckTimeToSaveEnd() {
    if (signedIn()) {
        saveMc_["mc"].gotoAndStop(1);
        scope_.tween(saveMc_, slide, {.x = indicatorOut});
    }
    scope_.cancel(indicatorTimer_);
}

void CloudSave::ShowNotiPop(std::string_view textKey) {
    RS_POP_["txt"].setTextKey(std::string(textKey));
    RS_POP_.raise();
    // An earlier toast's timer would slide the new one away too soon. The stay counts from the end
    // of the slide in: 500 ms in, 1800 ms still, 500 ms out.
    scope_.cancel(toastTimer_);
    scope_.tween(RS_POP_, slide, {.y = toastIn}, [this] {
        toastTimer_ = scope_.after(toastStays, [this] { scope_.tween(RS_POP_, slide, {.y = toastOut}); });
    });
}

void CloudSave::RestoreSuccess() {
    CheckTimeToSaveEnd();
    ShowNotiPop("toast.restored");
}

void CloudSave::ShowRetrievePop() {
    scope_.cancel(retrieveTimer_);
    RT_POP_["btnClose"].hide();
    RT_POP_["txt1"].show();
    RT_POP_["txt2"].hide();
    RT_POP_["pros"].show();
    RT_POP_["pros"].gotoAndPlay(2);
    RT_POP_.show();
    RT_POP_.raise();
    // After 20000 ms the pop-up goes, but the request does not: a later success still opens the
    // choice, while a later failure is passed over because retrieveFailed finds the pop-up hidden.
    retrieveTimer_ = scope_.after(retrieveShown, [this] {
        RT_POP_.hide();
        RT_POP_["pros"].gotoAndStop(1);
    });
}

void CloudSave::retrieveFailed() {
    // The player asked and nothing came: say so, and let the player close the pop-up.
    if (!RT_POP_.visible()) return;
    // The timer of ShowRetrievePop keeps running, so the failure text also disappears by itself.
    RT_POP_["pros"].gotoAndStop(1);
    RT_POP_["pros"].hide();
    RT_POP_["txt1"].hide();
    RT_POP_["txt2"].show();
    RT_POP_["btnClose"].show();
}

}  // namespace tamboril
