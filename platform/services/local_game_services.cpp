/*
 * Plays sign-in, leaderboards and saved games from JSON files in one folder, with no network
 * behind them. Requests with a callback pass through `later`, which does the file work on a later
 * tick and then answers, so they act on the state found at that tick and not at the call. The
 * shared state is `player_`: `initialise` and `signIn` fill it, `signOut` empties it, and scores
 * are taken and saved games handled only while it is set. `initialise` has to come before
 * `signIn`, which otherwise fails. `showLeaderboard` and `scores` work at once, inside the call.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "platform/device.h"
#include "platform/json.h"
#include "platform/services/game_services.h"
#include "platform/stage.h"

namespace tamboril {

namespace {

// In the app's own storage: the id of the player who stays signed in.
constexpr std::string_view sessionFile = "game-services-session";
// Kept in the services folder beside the boards and saved games, so the account goes with that
// folder and not with the app's storage.
constexpr std::string_view accountFile = "player.json";

// `listSavedGames` finds saved games by this same prefix and ending, so the two must change
// together.
std::string savedFile(std::string_view name) {
    return "saved-" + std::string(name) + ".json";
}

// Checks nothing itself: callers must test the name with `plainName` before they touch the file.
std::string leaderboardFile(std::string_view leaderboard) {
    return "leaderboard-" + std::string(leaderboard) + ".json";
}

// Names become parts of file names: plain ones only.
bool plainName(std::string_view name) {
    // No slash passes, so a name cannot lead into another folder. Dots do pass, but the prefix and
    // ending keep them harmless to the path: ".." becomes "saved-...json".
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// Why a saved game cannot be opened or made under this name; empty where it can.
std::string refusal(bool signedIn, std::string_view name) {
    // Callers take an empty text as leave to go on. Sign-in is tested first, so a signed-out
    // player with a bad name hears about the sign-in.
    if (!signedIn) return "no player is signed in";
    if (!plainName(name)) return "no saved game may be called that";
    return {};
}

// Anything that does not hold a 64-bit integer counts as 0, so a file with a damaged revision or
// creation time still reads.
std::int64_t whole(const Value& value) {
    const std::int64_t* number = value.as<std::int64_t>();
    return number ? *number : 0;
}

// Gives nothing for any state but `Read`, so callers cannot tell a missing file from an unreadable
// one. The name in the result is the one stored inside the file.
std::optional<SavedGame> readSaved(const Storage& folder, std::string_view name) {
    Storage::ObjectFile file = folder.readObject(savedFile(name));
    if (file.state != Storage::ObjectFile::State::Read) return std::nullopt;
    const Object& o = file.object;
    return SavedGame{.name = o.get("name").toText(),
                     .description = o.get("description").toText(),
                     .data = o.get("data").toText(),
                     .revision = whole(o.get("revision"))};
}

// `SavedGame` has no creation time, so the caller must pass it in. A rewrite has to hand back the
// stored time, or the game would move in the list.
bool writeSaved(Storage& folder, const SavedGame& game, std::int64_t created) {
    Object o;
    o.set("name", game.name);
    o.set("description", game.description);
    o.set("data", game.data);
    o.set("revision", game.revision);
    o.set("created", created);
    return folder.writeObject(savedFile(game.name), o);
}

}  // namespace

LocalGameServices::LocalGameServices(Stage& stage, Device& device, std::string folder, Storage& appStorage, Mode mode,
                                     std::string playerName)
    : device_(device),
      folder_(std::move(folder)),
      appStorage_(appStorage),
      mode_(mode),
      playerName_(std::move(playerName)),
      scope_(stage) {}

// The work holds `this`, so it is queued on this object's own scope, while the reply is guarded by
// the caller's. When the caller's scope has ended, the work still runs and its files are still
// written; only the answer is dropped.
template <typename Work, typename Done>
void LocalGameServices::later(Scope& scope, Work work, Done done) {
    scope_.soon([work = std::move(work), reply = scope.guard(std::move(done))]() mutable { reply(work()); });
}

// Nothing means that sign-in may go on. The order decides the message: before `initialise`, even
// the failing mode reports that the services are not initialised.
std::optional<std::string> LocalGameServices::signInProblem() const {
    if (mode_ == Mode::Absent) return "game services are absent";
    if (!initialised_) return "game services are not initialised";
    if (mode_ == Mode::SignInFails) return "sign-in fails, as the settings ask";
    return std::nullopt;
}

// The one local account of the folder, made at the first sign-in.
GamePlayer LocalGameServices::account() {
    Storage::ObjectFile file = folder_.readObject(accountFile);
    // An empty id is the only sign that an account has yet to be made; an id once stored is used
    // again at each sign-in.
    std::string id = file.object.get("id").toText();
    if (id.empty()) {
        static constexpr char digits[] = "0123456789abcdef";
        id = "local-";
        for (int i = 0; i < 16; ++i) id += digits[device_.random(0, 15)];
        Object o;
        o.set("id", id);
        folder_.writeObject(accountFile, o);
    }
    // The name comes from the constructor and is not stored with the account, so a new name keeps
    // the old id and its scores.
    return {id, playerName_};
}

void LocalGameServices::initialise(Scope& scope, std::function<void(bool signedIn)> done) {
    if (mode_ == Mode::Absent) {
        later(
            scope, [] { return false; }, std::move(done));
        return;
    }
    // Set during the call, not in the queued work. The absent mode returns before this and stays
    // uninitialised.
    initialised_ = true;
    later(
        scope,
        [this] {
            const std::optional<std::string> remembered = appStorage_.read(sessionFile);
            // The session is restored only if its id matches the account in this folder. After a
            // move to another folder the ids differ, and the player has to sign in again.
            if (remembered && !remembered->empty() && mode_ == Mode::Present) {
                GamePlayer player = account();
                if (player.id == *remembered) player_ = player;
            }
            return player_.has_value();
        },
        std::move(done));
}

void LocalGameServices::signIn(Scope& scope, std::function<void(bool signedIn)> done) {
    later(
        scope,
        [this] {
            if (const std::optional<std::string> problem = signInProblem()) {
                std::fprintf(stderr, "game services: no sign-in: %s\n", problem->c_str());
                // A failed attempt also drops a player who was signed in until now.
                player_.reset();
                return false;
            }
            player_ = account();
            // `initialise` compares this id with the account to restore the session at a later
            // start.
            appStorage_.write(sessionFile, player_->id);
            return true;
        },
        std::move(done));
}

void LocalGameServices::signOut(Scope& scope, std::function<void(bool signedOut)> done) {
    later(
        scope,
        [this] {
            if (!player_) return false;
            player_.reset();
            // Without this, the next `initialise` would sign the player in again. The account file
            // stays, so a later sign-in gets the same id.
            appStorage_.remove(sessionFile);
            return true;
        },
        std::move(done));
}

void LocalGameServices::submitScore(Scope& scope, std::string_view leaderboard, std::int64_t score,
                                    std::function<void(bool submitted)> done) {
    // `later` calls the reply without testing it, and calling an empty `std::function` throws.
    if (!done) done = [](bool) {};
    // The file name and the check are worked out now, because the view of the name may be gone
    // when the work runs.
    later(
        scope,
        [this, file = leaderboardFile(leaderboard), plain = plainName(leaderboard), score] {
            if (!player_ || !plain) return false;
            Storage::ObjectFile board = folder_.readObject(file);
            // This comes before the write below, which puts a new board under the same file name.
            if (board.state == Storage::ObjectFile::State::Unreadable) folder_.setAside(file);
            Object entry = board.object.get(player_->id).toObject();
            const Value best = entry.get("score");
            // Only a better score is written, yet a lower or equal one still counts as submitted.
            // With a best of 500, a score of 500 returns true here and 501 goes on to be stored.
            if (best.as<std::int64_t>() && *best.as<std::int64_t>() >= score) return true;
            entry.set("name", player_->name);
            entry.set("score", score);
            board.object.set(player_->id, entry);
            return folder_.writeObject(file, board.object);
        },
        std::move(done));
}

std::vector<std::pair<GamePlayer, std::int64_t>> LocalGameServices::scores(std::string_view leaderboard) const {
    std::vector<std::pair<GamePlayer, std::int64_t>> rows;
    if (!plainName(leaderboard)) return rows;
    const Object board = folder_.readObject(leaderboardFile(leaderboard)).object;
    for (const auto& [id, value] : board.entries()) {
        const Object entry = value.toObject();
        const Value score = entry.get("score");
        // Entries without an integer score are left out, not shown as 0.
        if (score.as<std::int64_t>()) rows.push_back({{id, entry.get("name").toText()}, *score.as<std::int64_t>()});
    }
    // Highest first; being stable, the sort leaves equal scores in the order in which the board's
    // entries came.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

void LocalGameServices::showLeaderboard(std::string_view leaderboard) {
    if (!player_) return;
    const std::vector<std::pair<GamePlayer, std::int64_t>> rows = scores(leaderboard);
    // The app's artwork draws the board when it has one; otherwise it goes to the error stream.
    Stage& stage = scope_.stage();
    if (!stage.hasClass(boardClass)) {
        // A string view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "game services: leaderboard %.*s\n", static_cast<int>(leaderboard.size()),
                     leaderboard.data());
        for (const auto& [player, score] : rows) {
            std::fprintf(stderr, "  %8lld  %s\n", static_cast<long long>(score), player.name.c_str());
        }
        return;
    }
    // Takes away a board still open from an earlier call, so that two never lie on top of each
    // other.
    board_.removeFromParent();
    board_ = stage.create(boardClass);
    board_.setName("leaderboard");
    stage.root().addChild(board_);
    // Rows count from 1 and scores from 0. With three scores, row 3 shows `rows[2]` and later rows
    // are hidden; scores beyond `boardRows` are not drawn.
    for (int row = 1; row <= boardRows; ++row) {
        Clip line = board_.numbered("row", row);
        const auto index = static_cast<std::size_t>(row - 1);
        line.setVisible(index < rows.size());
        if (index >= rows.size()) continue;
        line["name"].setText(std::to_string(row) + ". " + rows[index].first.name);
        line["score"].setText(std::to_string(rows[index].second));
    }
    // The whole board takes presses, so that nothing under it is pressed through it.
    board_.onPress(scope_, [] {});
    board_["btnClose"].onPress(scope_, [this] {
        board_.removeFromParent();
        board_ = {};
    });
}

void LocalGameServices::listSavedGames(Scope& scope, std::function<void(const SavedGamesAnswer&)> done) {
    later(
        scope,
        [this] {
            SavedGamesAnswer answer;
            if (!player_) {
                answer.error = "no player is signed in";
                return answer;
            }
            std::vector<std::pair<std::int64_t, SavedGameEntry>> found;
            for (const std::string& file : folder_.list()) {
                // The account and the leaderboards share this folder, so they are passed over by
                // name.
                if (!file.starts_with("saved-") || !file.ends_with(".json")) continue;
                Storage::ObjectFile game = folder_.readObject(file);
                // One unreadable game is skipped and does not fail the whole list.
                if (game.state != Storage::ObjectFile::State::Read) continue;
                found.push_back({whole(game.object.get("created")),
                                 {game.object.get("name").toText(), game.object.get("description").toText()}});
            }
            // Oldest first. The creation time serves only this sort and is not part of the answer.
            std::stable_sort(found.begin(), found.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [created, entry] : found) answer.games.push_back(std::move(entry));
            answer.ok = true;
            return answer;
        },
        std::move(done));
}

void LocalGameServices::openSavedGame(Scope& scope, std::string_view name,
                                      std::function<void(const SavedGameAnswer&)> done) {
    later(
        scope,
        [this, name = std::string(name)] {
            SavedGameAnswer answer;
            answer.error = refusal(signedIn(), name);
            if (!answer.error.empty()) return answer;
            if (std::optional<SavedGame> game = readSaved(folder_, name)) {
                answer.ok = true;
                answer.game = std::move(*game);
            } else {
                answer.error = "no saved game " + name;
            }
            return answer;
        },
        std::move(done));
}

void LocalGameServices::createSavedGame(Scope& scope, std::string_view name,
                                        std::function<void(const SavedGameAnswer&)> done) {
    later(
        scope,
        [this, name = std::string(name)] {
            SavedGameAnswer answer;
            answer.error = refusal(signedIn(), name);
            if (!answer.error.empty()) return answer;
            // Tests for the file, not for readable content, so creating never writes over a
            // damaged saved game.
            if (folder_.exists(savedFile(name))) {
                answer.error = "there is a saved game " + name + " already";
            } else {
                // A new game has no description or data. Its first `writeSavedGame` must carry
                // revision 1, and stores 2.
                SavedGame game{.name = name, .revision = 1};
                if (writeSaved(folder_, game, device_.wallClock())) {
                    answer.ok = true;
                    answer.game = std::move(game);
                } else {
                    answer.error = "the saved game could not be written";
                }
            }
            return answer;
        },
        std::move(done));
}

// Saves only over the revision that the caller holds, so a copy that has fallen behind cannot
// replace a newer one. With revision 4 stored, a game at 4 is written as 5, while a game at 3 gets
// `Conflict` with revision 4 and nothing is written. The game must exist already: this never
// creates one.
void LocalGameServices::writeSavedGame(Scope& scope, const SavedGame& game,
                                       std::function<void(const SaveAnswer&)> done) {
    later(
        scope,
        [this, game] {
            SaveAnswer answer;
            if (!player_ || !plainName(game.name)) return answer;
            Storage::ObjectFile stored = folder_.readObject(savedFile(game.name));
            if (stored.state != Storage::ObjectFile::State::Read) return answer;
            answer.revision = whole(stored.object.get("revision"));
            if (answer.revision != game.revision) {
                answer.outcome = SaveOutcome::Conflict;
                return answer;
            }
            // A copy at the last revision there is has no next one: it is kept, and the write fails.
            if (answer.revision == std::numeric_limits<std::int64_t>::max()) return answer;
            SavedGame next = game;
            ++next.revision;
            // Passes on the stored creation time, so the game keeps its place in the list. If the
            // write fails, the answer still carries the old revision.
            if (writeSaved(folder_, next, whole(stored.object.get("created")))) {
                answer.outcome = SaveOutcome::Saved;
                answer.revision = next.revision;
            }
            return answer;
        },
        std::move(done));
}

}  // namespace tamboril
