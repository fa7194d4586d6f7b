// The hand-over, the title, the record and completion.
#include <gtest/gtest.h>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

// A saved record as a player leaves it, with these counters.
Object savedRecord(std::string labelName, const std::map<std::string, Value>& keys = {}) {
    Object saved;
    saved.set("saved", Value("saved"));
    saved.set("labelname", Value(std::move(labelName)));
    for (auto& [key, value] : keys) saved.set(key, value);
    return saved;
}

TEST_F(Play, SavedGameAsksToRestartOrContinue) {
    shell.games[1] = savedRecord("main2", {{"desk", Value(1)}, {"invFrameHint", Value(List::of({1, 3}))}});
    handOver();
    EXPECT_EQ(label(), "start");
    Clip popUp = at("sharebtn").children().at(0);
    EXPECT_TRUE(popUp.visible());
    ASSERT_TRUE(tap(popUp["btnContinue"]));
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(level->strip(), (std::vector<int>{1, 3}));
    EXPECT_EQ(level->counter("desk"), 1);
}

TEST_F(Play, RestartFromThePopUpEmptiesTheRecord) {
    shell.games[1] = savedRecord("main2", {{"desk", Value(1)}});
    handOver();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnPlay"]));
    EXPECT_EQ(label(), "inst");
    EXPECT_TRUE(shell.games[1].empty());
    EXPECT_EQ(level->counter("desk"), 0);
}

TEST_F(Play, ARecordWithoutSavedIsANewGame) {
    Object half;
    half.set("desk", Value(1));
    shell.games[1] = half;
    handOver();
    EXPECT_EQ(label(), "inst");
    EXPECT_EQ(level->counter("desk"), 0);
    EXPECT_TRUE(shell.games[1].empty());
}

TEST_F(Play, AnUnknownOrMissingSavedLabelResumesInTheFirstRoom) {
    for (const char* saved : {"", "nowhere", "cong"}) {
        shell.games[1] = savedRecord(saved);
        handOver();
        ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
        EXPECT_EQ(label(), "main1") << saved;
    }
}

TEST_F(Play, EveryStepLandsInTheShellsRecordAtOnce) {
    startNewGame();
    takeKey();
    // The very object the shell holds, not a copy.
    EXPECT_TRUE(level->recordData()->isSame(shell.games[1]));
    EXPECT_EQ(record().get("desk").toInt(), 1);
    EXPECT_EQ(record().get("invFrameHint").toList().ints(), (std::vector<int>{1}));
    EXPECT_EQ(record().get("inven1").toList().size(), 4u);
    EXPECT_GE(record().get("procount").toInt(), 1);
}

TEST_F(Play, LeavingAndContinuingResumesWhereThePlayerWas) {
    startNewGame();
    takeKey();
    ASSERT_TRUE(tap(at("main2")));
    wait(3000ms);
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    EXPECT_GE(level->timeCount(), 3);
}

// Stars and score from the play time: 5 up to the par of 600 s, 4 to 900, 3 to 1200, then none; the score
// falls by a point a second and may go below 0. A task reached but not acknowledged when the player
// left comes up again at the start of play, so a saved game one step from the end still ends.
TEST_F(Play, CompletionScoresThePlayTime) {
    struct Case {
        int saved, stars;
    };
    for (Case c : {Case{0, 5}, Case{590, 5}, Case{620, 4}, Case{1190, 3}, Case{1250, 0}, Case{4700, 0}}) {
        shell.games[1] = savedRecord("main2", {{"tasvar1", Value(2)},
                                               {"tasvar2", Value(2)},
                                               {"task1", Value(1)},
                                               {"task2", Value(1)},
                                               {"lights", Value(1)},
                                               {"safe", Value(1)},
                                               {"timeCount", Value(c.saved)}});
        handOver();
        ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
        wait(6000ms);
        ASSERT_EQ(label(), "cong") << c.saved;
        EXPECT_EQ(shell.stars, c.stars) << c.saved;
        EXPECT_GE(shell.timeValue, c.saved);
        EXPECT_EQ(shell.score, 4000 - (shell.timeValue - 600));
        EXPECT_EQ(at("congUI").children().at(0)["scorepan.score1"].text(), std::to_string(shell.score));
        EXPECT_TRUE(shell.games[1].empty());
    }
    EXPECT_LT(shell.score, 0);
}

TEST_F(Play, ASecondRunReusesTheCachedPiecesAndOnlyTheNewLevelAnswers) {
    startNewGame();
    Clip hudBefore = level->mcGamePlayUI();
    std::size_t pieces = shell.cache.size();
    EXPECT_EQ(pieces, 17u);
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_EQ(level->mcGamePlayUI(), hudBefore);
    EXPECT_EQ(shell.cache.size(), pieces);
    // One press of the reused menu button opens the new level's settings panel once.
    shell.sounds.clear();
    ASSERT_TRUE(tap(hud("Menu")));
    EXPECT_TRUE(level->settingMc().visible());
    EXPECT_EQ(std::count(shell.sounds.begin(), shell.sounds.end(), "Marrowsnd"), 1);
}

}  // namespace
}  // namespace tamboril::enginetest
