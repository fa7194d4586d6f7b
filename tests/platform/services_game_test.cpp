/*
 * Runs LocalGameServices on one or two pretend devices and checks signing in, saved games, scores
 * and conflicts. Each install has a storage directory, while all of them share one account folder,
 * so what one device saves another can read. The helpers turn requests with callbacks into plain
 * return values through ask, which lets one tick pass for each. A device has to be initialised
 * before it can sign in, and signed in before it can use saves or submit scores; a write has to
 * carry the revision from the latest open or write.
 */
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/services/game_services.h"
#include "tests/platform/services_fixture.h"

namespace tamboril::testing {
namespace {

using Mode = LocalGameServices::Mode;

class GameServicesTest : public ServicesTest {
protected:
    // One device: its own storage directory, on the shared account folder.
    struct Install {
        // Declared before games, so it is destroyed after the services that were built with it.
        Storage storage;
        std::unique_ptr<LocalGameServices> games;
    };

    std::unique_ptr<Install> install(const std::string& storage, Mode mode = Mode::Present) {
        // The Install is put on the heap first, with no services yet, so that made->storage below
        // is the storage at its final address and not a temporary one.
        auto made = std::make_unique<Install>(Install{Storage(temp / storage), nullptr});
        made->games = std::make_unique<LocalGameServices>(stage, device, temp / "account", made->storage, mode, "Ana");
        return made;
    }

    bool initialise(GameServices& games) {
        return ask<bool>([&](auto done) { games.initialise(scope, done); });
    }
    bool signIn(GameServices& games) {
        // signIn is refused before initialise. The answer is ignored because it only tells whether
        // a player was signed in from an earlier run.
        initialise(games);
        return ask<bool>([&](auto done) { games.signIn(scope, done); });
    }
    SavedGamesAnswer list(GameServices& games) {
        return ask<SavedGamesAnswer>([&](auto done) { games.listSavedGames(scope, done); });
    }
    SavedGameAnswer open(GameServices& games, const std::string& name) {
        return ask<SavedGameAnswer>([&](auto done) { games.openSavedGame(scope, name, done); });
    }
    SavedGameAnswer create(GameServices& games, const std::string& name) {
        return ask<SavedGameAnswer>([&](auto done) { games.createSavedGame(scope, name, done); });
    }
    SaveAnswer write(GameServices& games, const SavedGame& game) {
        return ask<SaveAnswer>([&](auto done) { games.writeSavedGame(scope, game, done); });
    }
    bool submit(GameServices& games, std::int64_t score, std::string_view board = "levels") {
        return ask<bool>([&](auto done) { games.submitScore(scope, board, score, done); });
    }
};

TEST_F(GameServicesTest, ALocalPlayerSavesAndReadsBack) {
    auto phone = install("phone");
    GameServices& games = *phone->games;
    EXPECT_TRUE(games.available());
    EXPECT_FALSE(initialise(games)) << "nobody has signed in before";
    EXPECT_FALSE(games.signedIn());
    // Asks directly, because the signIn helper would initialise a second time.
    EXPECT_TRUE(ask<bool>([&](auto done) { games.signIn(scope, done); }));
    ASSERT_TRUE(games.player());
    EXPECT_EQ(games.player()->name, "Ana");
    EXPECT_TRUE(games.player()->id.starts_with("local-"));

    SavedGamesAnswer empty = list(games);
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.games.empty());

    SavedGameAnswer created = create(games, "mainSave");
    ASSERT_TRUE(created.ok) << created.error;
    EXPECT_EQ(created.game.data, "");
    // Written twice in a row: the second write carries the revision that the first reported.
    SavedGame game = created.game;
    game.data = R"({"tcoin":50})";
    SaveAnswer first = write(games, game);
    EXPECT_EQ(first.outcome, SaveOutcome::Saved);
    // Only the revision is taken over from the answer. With the old one, the next write would look
    // like a write over someone else's change.
    game.revision = first.revision;
    game.description = "Saved game of 1000";
    game.data = R"({"tcoin":50,"LearderValue":"3"})";
    EXPECT_EQ(write(games, game).outcome, SaveOutcome::Saved);

    SavedGamesAnswer listed = list(games);
    ASSERT_EQ(listed.games.size(), 1u);
    EXPECT_EQ(listed.games[0].name, "mainSave");
    EXPECT_EQ(listed.games[0].description, "Saved game of 1000");
    SavedGameAnswer opened = open(games, "mainSave");
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.game.data, game.data);

    // What would not read back the same is not written.
    SavedGame garbled = opened.game;
    // These two bytes are not valid UTF-8. The write fails as a whole, and the earlier data stays
    // in place.
    garbled.data = "\xff\xfe";
    EXPECT_EQ(write(games, garbled).outcome, SaveOutcome::Failed);
    EXPECT_EQ(open(games, "mainSave").game.data, game.data);

    EXPECT_FALSE(create(games, "mainSave").ok) << "one exists already";
    EXPECT_FALSE(open(games, "other").ok);
    // Empty names and names with a slash or a space are refused, both for creating and for
    // opening.
    for (const char* bad : {"", "../mainSave", "a/b", "a b"}) {
        EXPECT_FALSE(create(games, bad).ok) << bad;
        EXPECT_FALSE(open(games, bad).ok) << bad;
    }
}

TEST_F(GameServicesTest, TwoStorageDirectoriesShareOneAccount) {
    auto phone = install("phone");
    auto tablet = install("tablet");
    ASSERT_TRUE(signIn(*phone->games));
    SavedGame game = create(*phone->games, "mainSave").game;
    game.data = R"({"LearderValue":9})";
    EXPECT_EQ(write(*phone->games, game).outcome, SaveOutcome::Saved);
    EXPECT_TRUE(submit(*phone->games, 9));

    ASSERT_TRUE(signIn(*tablet->games));
    // The tablet never saw the phone's storage, so the player's id must come from the shared
    // account folder.
    EXPECT_EQ(tablet->games->player()->id, phone->games->player()->id);
    SavedGamesAnswer listed = list(*tablet->games);
    ASSERT_EQ(listed.games.size(), 1u);
    EXPECT_EQ(open(*tablet->games, listed.games[0].name).game.data, R"({"LearderValue":9})");
    ASSERT_EQ(tablet->games->scores("levels").size(), 1u);
    EXPECT_EQ(tablet->games->scores("levels")[0].second, 9);
}

TEST_F(GameServicesTest, AWriteOverACopyChangedSinceItWasOpenedIsAConflict) {
    auto phone = install("phone");
    auto tablet = install("tablet");
    signIn(*phone->games);
    signIn(*tablet->games);
    create(*phone->games, "mainSave");

    SavedGame onPhone = open(*phone->games, "mainSave").game;
    // Both devices now hold the same revision. The tablet's write moves the stored copy on, which
    // leaves the phone's revision behind and makes its write a conflict.
    SavedGame onTablet = open(*tablet->games, "mainSave").game;
    onTablet.data = "tablet";
    EXPECT_EQ(write(*tablet->games, onTablet).outcome, SaveOutcome::Saved);
    onPhone.data = "phone";
    EXPECT_EQ(write(*phone->games, onPhone).outcome, SaveOutcome::Conflict);
    EXPECT_EQ(open(*phone->games, "mainSave").game.data, "tablet") << "a conflict writes nothing";

    // Opened afresh, the phone's copy goes through.
    onPhone = open(*phone->games, "mainSave").game;
    onPhone.data = "phone";
    EXPECT_EQ(write(*phone->games, onPhone).outcome, SaveOutcome::Saved);
    EXPECT_EQ(open(*tablet->games, "mainSave").game.data, "phone");
}

TEST_F(GameServicesTest, ACopyAtTheLastRevisionIsNotWrittenOver) {
    auto phone = install("phone");
    signIn(*phone->games);
    // Another device left the folder's copy at the largest revision there is.
    Object stored;
    stored.set("name", Value("mainSave"));
    stored.set("data", Value("theirs"));
    stored.set("revision", Value(std::numeric_limits<std::int64_t>::max()));
    // Written straight into the account folder, so the file name and the fields must match what
    // the services themselves read.
    ASSERT_TRUE(Storage(temp / "account").writeObject("saved-mainSave.json", stored));

    SavedGame game = open(*phone->games, "mainSave").game;
    // Also proves that the number came back exactly: rounded through a double, it would no longer
    // be the largest 64-bit value.
    ASSERT_EQ(game.revision, std::numeric_limits<std::int64_t>::max());
    game.data = "mine";
    // No higher revision exists to mark the new copy with, so the write fails and leaves the
    // stored data alone.
    EXPECT_EQ(write(*phone->games, game).outcome, SaveOutcome::Failed);
    EXPECT_EQ(open(*phone->games, "mainSave").game.data, "theirs");
}

TEST_F(GameServicesTest, TheLeaderboardKeepsTheBestScore) {
    auto phone = install("phone");
    EXPECT_FALSE(submit(*phone->games, 3)) << "no player signed in";
    signIn(*phone->games);
    EXPECT_TRUE(submit(*phone->games, 5));
    // A lower score is still answered with true, although the board keeps 5.
    EXPECT_TRUE(submit(*phone->games, 2));
    ASSERT_EQ(phone->games->scores("levels").size(), 1u);
    EXPECT_EQ(phone->games->scores("levels")[0].second, 5);
    EXPECT_EQ(phone->games->scores("levels")[0].first.name, "Ana");
    // The score is fine here; the board's name is refused because it is a path.
    EXPECT_FALSE(submit(*phone->games, 5, "../levels"));
    // Without a callback too.
    phone->games->submitScore(scope, "levels", 8);
    stage.advance(0ms);
    EXPECT_EQ(phone->games->scores("levels")[0].second, 8);
}

TEST_F(GameServicesTest, APlayerStaysSignedInUntilSigningOut) {
    {
        auto phone = install("phone");
        signIn(*phone->games);
    }
    // The first install is gone, but its directory remains, so this one starts from what the
    // earlier run stored.
    auto again = install("phone");
    EXPECT_TRUE(initialise(*again->games)) << "signed in from the earlier run";
    EXPECT_TRUE(again->games->signedIn());
    // The temporary install lives until the end of the whole expression, so it is still there when
    // ask lets the tick pass.
    EXPECT_FALSE(initialise(*install("tablet")->games)) << "another storage directory has not signed in";

    EXPECT_TRUE(ask<bool>([&](auto done) { again->games->signOut(scope, done); }));
    EXPECT_FALSE(again->games->signedIn());
    EXPECT_FALSE(again->games->player());
    EXPECT_FALSE(list(*again->games).ok);
    EXPECT_FALSE(ask<bool>([&](auto done) { again->games->signOut(scope, done); })) << "nobody to sign out";
    // Signing out is stored too: a new install on the same directory finds nobody signed in.
    EXPECT_FALSE(initialise(*install("phone")->games));
}

TEST_F(GameServicesTest, AbsentOrFailingServicesSignNobodyIn) {
    auto absent = install("phone", Mode::Absent);
    EXPECT_FALSE(absent->games->available());
    EXPECT_FALSE(signIn(*absent->games));
    EXPECT_FALSE(list(*absent->games).ok);

    auto failing = install("tablet", Mode::SignInFails);
    // Unlike Absent, these services are there, and it is the sign-in that fails. Saves are refused
    // in both cases, with an error text.
    EXPECT_TRUE(failing->games->available());
    EXPECT_FALSE(signIn(*failing->games));
    EXPECT_FALSE(failing->games->player());
    SavedGamesAnswer refused = list(*failing->games);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error, "");
    EXPECT_FALSE(create(*failing->games, "mainSave").ok);

    // Nothing has called initialise on this install, so even the working mode refuses to sign in.
    auto uninitialised = install("other");
    EXPECT_FALSE(ask<bool>([&](auto done) { uninitialised->games->signIn(scope, done); }));
}

TEST_F(GameServicesTest, NoAnswerReachesAnEndedScope) {
    auto phone = install("phone");
    signIn(*phone->games);
    int answers = 0;
    {
        Scope screen(stage);
        phone->games->listSavedGames(screen, [&](const SavedGamesAnswer&) { ++answers; });
        phone->games->submitScore(screen, "levels", 4, [&](bool) { ++answers; });
    }
    // The scope above ended by being destroyed; this one is cleared and still exists. Answers must
    // be dropped either way.
    Scope cleared(stage);
    phone->games->signOut(cleared, [&](bool) { ++answers; });
    cleared.clear();
    stage.advance(100ms);
    EXPECT_EQ(answers, 0);
    // The work itself was done: only the answers were dropped.
    EXPECT_FALSE(phone->games->signedIn());
    // The score was submitted before the sign-out, so it counts, and the board can still be read
    // with nobody signed in.
    EXPECT_EQ(phone->games->scores("levels").size(), 1u);

    // Nor after the service itself is gone.
    phone->games->listSavedGames(scope, [&](const SavedGamesAnswer&) { ++answers; });
    // Here the scope lives on and the service goes away before the tick, so the pending answer has
    // to go with the service.
    phone.reset();
    stage.advance(100ms);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace tamboril::testing
