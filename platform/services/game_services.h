#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/scope.h"
#include "platform/storage.h"

namespace tamboril {

class Device;

struct GamePlayer {
    std::string id;
    std::string name;
};

// A saved game as the service lists it.
struct SavedGameEntry {
    std::string name;
    std::string description;
};

// An opened saved game: what the service held when it was opened or made. Change `description` and `data`
// and hand it back to write it. Writing it succeeds only while the stored copy is still the one it came from.
struct SavedGame {
    std::string name;
    std::string description;
    std::string data;  // the bytes, here UTF-8 text
    std::int64_t revision = 0;
};

struct SavedGamesAnswer {
    bool ok = false;
    std::vector<SavedGameEntry> games;  // oldest first
    std::string error;                  // for the log
};

struct SavedGameAnswer {
    bool ok = false;
    SavedGame game;
    std::string error;
};

enum class SaveOutcome {
    Saved,
    Failed,
    // The stored copy changed since this one was opened; nothing was written.
    Conflict,
};

struct SaveAnswer {
    SaveOutcome outcome = SaveOutcome::Failed;
    // Of the copy now stored: a further write of the same game sets it first.
    std::int64_t revision = 0;
};

// Sign-in, one leaderboard and saved games of the platform's game services. Every answer comes on a later
// tick of the stage, never inside the call, and not at all once the caller's scope has ended.
class GameServices {
public:
    virtual ~GameServices() = default;

    // Whether the platform has game services at all. Without them every request fails.
    virtual bool available() const = 0;
    // Prepares the service with saved games. The answer says whether a player is signed in already,
    // from an earlier run.
    virtual void initialise(Scope& scope, std::function<void(bool signedIn)> done) = 0;
    // The platform's own account dialog, then true for a signed-in player.
    virtual void signIn(Scope& scope, std::function<void(bool signedIn)> done) = 0;
    virtual void signOut(Scope& scope, std::function<void(bool signedOut)> done) = 0;
    virtual bool signedIn() const = 0;
    // Nothing while no player is signed in.
    virtual std::optional<GamePlayer> player() const = 0;

    // A leaderboard keeps each player's best score. The answer is optional: callers may ignore errors.
    virtual void submitScore(Scope& scope, std::string_view leaderboard, std::int64_t score,
                             std::function<void(bool submitted)> done = {}) = 0;
    // The platform's own leaderboard screen; closing it reports nothing.
    virtual void showLeaderboard(std::string_view leaderboard) = 0;

    // The list is read fresh from the service, never from a cache.
    virtual void listSavedGames(Scope& scope, std::function<void(const SavedGamesAnswer&)> done) = 0;
    virtual void openSavedGame(Scope& scope, std::string_view name,
                               std::function<void(const SavedGameAnswer&)> done) = 0;
    // Makes an empty saved game of that name; fails when one exists.
    virtual void createSavedGame(Scope& scope, std::string_view name,
                                 std::function<void(const SavedGameAnswer&)> done) = 0;
    virtual void writeSavedGame(Scope& scope, const SavedGame& game, std::function<void(const SaveAnswer&)> done) = 0;
};

// A local player whose leaderboards and saved games are JSON files in one folder, so that two storage
// directories that name the same folder share one account. The folder holds "player.json" (the
// account), "leaderboard-<id>.json" and "saved-<name>.json". Whether a player stays signed in between runs
// is remembered in the app's own storage.
class LocalGameServices : public GameServices {
public:
    enum class Mode { Present, Absent, SignInFails };

    LocalGameServices(Stage& stage, Device& device, std::string folder, Storage& appStorage, Mode mode,
                      std::string playerName);
    ~LocalGameServices() override { board_.removeFromParent(); }
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool available() const override { return mode_ != Mode::Absent; }
    void initialise(Scope& scope, std::function<void(bool signedIn)> done) override;
    void signIn(Scope& scope, std::function<void(bool signedIn)> done) override;
    void signOut(Scope& scope, std::function<void(bool signedOut)> done) override;
    bool signedIn() const override { return player_.has_value(); }
    std::optional<GamePlayer> player() const override { return player_; }
    void submitScore(Scope& scope, std::string_view leaderboard, std::int64_t score,
                     std::function<void(bool submitted)> done = {}) override;
    void showLeaderboard(std::string_view leaderboard) override;
    void listSavedGames(Scope& scope, std::function<void(const SavedGamesAnswer&)> done) override;
    void openSavedGame(Scope& scope, std::string_view name, std::function<void(const SavedGameAnswer&)> done) override;
    void createSavedGame(Scope& scope, std::string_view name,
                         std::function<void(const SavedGameAnswer&)> done) override;
    void writeSavedGame(Scope& scope, const SavedGame& game, std::function<void(const SaveAnswer&)> done) override;

    // The leaderboard as stored, best first: for the leaderboard screen and for tests.
    std::vector<std::pair<GamePlayer, std::int64_t>> scores(std::string_view leaderboard) const;
    // The class of the app's artwork that shows the board, its first `boardRows` places, with a close
    // button. Shown on the stage as "leaderboard".
    static constexpr std::string_view boardClass = "StandInLeaderboard";
    static constexpr int boardRows = 5;

private:
    // Runs `work` on a later tick; its result goes to `done`, unless the caller's scope has ended.
    template <typename Work, typename Done>
    void later(Scope& scope, Work work, Done done);
    GamePlayer account();
    std::optional<std::string> signInProblem() const;

    Device& device_;
    Storage folder_;
    Storage& appStorage_;
    Mode mode_;
    std::string playerName_;
    bool initialised_ = false;
    std::optional<GamePlayer> player_;
    Clip board_;
    Scope scope_;
};

}  // namespace tamboril
