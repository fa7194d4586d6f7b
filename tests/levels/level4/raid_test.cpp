// Level 4 on its real artwork and the common UI: the faults its design left, each played to show the
// mended behaviour, and the parts that no play reaches entered directly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "levels/level4/code/book.h"
#include "levels/level4/code/level4.h"
#include "platform/node.h"
#include "platform/value.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level4 {
namespace {

// A saved record's entries, in the order they are set: a later one wins.
using Saved = std::vector<std::pair<std::string, Value>>;

// A saved game on a screen, its first task acknowledged, with `more` to it.
Saved inRoom(const std::string& screen, const Saved& more) {
    Saved saved = {{"labelname", Value(screen)}, {"task1", Value(1)}};
    saved.insert(saved.end(), more.begin(), more.end());
    return saved;
}
Saved andThen(Saved saved, const Saved& more) {
    saved.insert(saved.end(), more.begin(), more.end());
    return saved;
}
// A game that has reached each room, with `more` to it.
Saved safeHouse(const Saved& more = {}) {
    return inRoom("main1", more);
}
Saved guardRoom(const Saved& more = {}) {
    return inRoom("main2", andThen({{"tasvar1", Value(2)}, {"panel1", Value(1)}}, more));
}
Saved workshop(const Saved& more = {}) {
    return inRoom("main3", andThen({{"tasvar1", Value(2)}, {"panel1", Value(1)}}, more));
}
// Through the steel door into the yard; with the belt taken off the sleeping guard dog.
Saved yard(const Saved& more = {}) {
    return inRoom("main4", andThen({{"tasvar3", Value(2)}, {"puzzle18", Value(3)}}, more));
}
Saved yardBeltTaken(const Saved& more = {}) {
    return yard(andThen({{"puzzle26", Value(2)}}, more));
}
// Through the gate into the lab.
Saved lab(const Saved& more = {}) {
    return inRoom(
        "main5",
        andThen({{"tasvar3", Value(2)}, {"tasvar4", Value(2)}, {"puzzle18", Value(3)}, {"puzzle25", Value(3)}}, more));
}
// The safe house with the monitor powered: what stands before its picture puzzle.
Saved poweredSafeHouse(const Saved& more = {}) {
    return safeHouse(andThen({{"puzzle1", Value(2)},
                              {"puzzle2", Value(1)},
                              {"puzzle3", Value(1)},
                              {"puzzle4a", Value(1)},
                              {"puzzle4b", Value(1)},
                              {"puzzle4", Value(1)},
                              {"puzzle5", Value(1)}},
                             more));
}
// In the yard (main4) or the lab (main5) with all done that opens their puzzle screens.
Saved beforeTheBoards(const std::string& room, const Saved& more = {}) {
    return inRoom(room, andThen({{"tasvar3", Value(2)},
                                 {"puzzle18", Value(3)},
                                 {"puzzle25", Value(room == "main5" ? 3 : 0)},
                                 {"tasvar4", Value(2)},
                                 {"puzzle26", Value(2)},
                                 {"puzzle20", Value(1)},
                                 {"puzzle22", Value(3)},
                                 {"puzzle24", Value(1)},
                                 {"puzzle5a", Value(1)},
                                 {"puzzle33", Value(1)}},
                                more));
}

class Raid : public leveltest::LevelPlay<Level4> {
protected:
    Raid() : LevelPlay(4, LEVEL4_PACKAGE) {}

    // Hands the level over with this saved record (none: a new game) and plays until the room shows.
    void start(const Saved& saved = {}) {
        if (!saved.empty()) {
            Object record;
            record.set("saved", Value("saved"));
            for (auto& [key, value] : saved) record.set(key, value);
            shell.games[4] = record;
        }
        handOver(saved.empty());
    }
    // The player leaves the level (the app stores what the level holds) and comes back to it.
    void leaveAndReturn() {
        storeAndLeave();
        handOver(!shell.games[4].has("saved"));
    }
    void handOver(bool newGame) {
        openLevel();
        if (newGame) {
            wait(500ms);
            ASSERT_EQ(label(), "inst");
            ASSERT_TRUE(tap(instructionsNext()));
        } else {
            ASSERT_TRUE(tap(continueButton()));
        }
        wait(4000ms);
    }
    // The item's slot in the strip, dragged onto a clip.
    void drag(int item, const Clip& to) {
        Clip from = slotHolding(item);
        ASSERT_TRUE(from) << "item " << item << " is not carried";
        LevelPlay::drag(from, to);
    }
    void open(int spot) {
        ASSERT_TRUE(tap(at("mov" + std::to_string(spot)))) << "hot spot " << spot;
        wait(2000ms);
    }
    // Each wheel of a code lock turned by its button until it shows its digit of the code; false when a
    // press missed a button.
    bool setWheels(const Clip& lock, const std::vector<int>& code) {
        bool reached = true;
        for (int w = 1; w <= static_cast<int>(code.size()); ++w) {
            for (int turn = 0; turn < 8 && lock.numbered("a", w).currentFrame() != code[w - 1]; ++turn) {
                reached = tap(lock.numbered("n", w)) && reached;
            }
        }
        return reached;
    }
    void askForHint() {
        ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
        wait(1500ms);
    }

    // Every prop drawn round an open close-up's own stands as the room shows it, down to its loose parts.
    void expectRoomBehindAsItStands() {
        const std::string view = level->openView();
        if (!view.starts_with("a") || !label().starts_with("main") || !level->inputOn()) return;
        Clip behind = at("panell.n" + view.substr(1)).find("room");
        ASSERT_TRUE(behind) << "close-up " << view << " draws no room round it";
        for (const Clip& prop : behind.children()) expectAsInRoom(prop, at(prop.name()), view);
    }
    void expectAsInRoom(const Clip& behind, const Clip& inRoom, const std::string& view) {
        ASSERT_TRUE(inRoom) << behind.path() << " in " << label();
        EXPECT_EQ(behind.visible(), inRoom.visible()) << behind.path() << " behind " << view;
        if (!behind.labels().empty()) {
            EXPECT_EQ(behind.currentLabel(), inRoom.currentLabel()) << behind.path() << " behind " << view;
        }
        for (const Clip& part : behind.children()) expectAsInRoom(part, inRoom.find(part.name()), view);
    }

    void followHints(int cutAt = -1, bool midAnimation = false);
};

TEST_F(Raid, ANewGameStartsInTheSafeHouseWithTheFirstTask) {
    start();
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(count("task1"), 1);
    EXPECT_EQ(count("labclose"), 1);
    EXPECT_FALSE(at("taskalpha").visible());
}

// A game left at any moment comes back where something is left to do: a task whose card came up is
// taken as acknowledged, the door and the gate left in mid-swing count as open, and a safe house with
// its dossier closed has nothing more, so play goes on in the guard room.
TEST_F(Raid, AGameLeftInMidStepResumesWhereThereIsSomethingToDo) {
    struct Case {
        const char* name;
        Saved saved;
        const char* resumesIn;
        std::vector<std::pair<const char*, int>> then;
    };
    const Case cases[] = {
        {"the briefing's card up",
         safeHouse({{"puzzle6", Value(3)}, {"tasvar1", Value(1)}}),
         "main1",
         {{"tasvar1", 2}, {"panel1", 0}}},
        {"just after the dossier's skip",
         safeHouse({{"puzzle6", Value(3)}, {"tasvar1", Value(2)}, {"panel1", Value(1)}}),
         "main2",
         {{"labclose", 2}}},
        {"the steel door in mid-swing",
         inRoom("main3", {{"tasvar1", Value(2)}, {"tasvar2", Value(2)}, {"puzzle18", Value(3)}}),
         "main4",
         {{"tasvar3", 2}, {"labclose", 3}}},
        {"the gate in mid-swing, left on the light puzzle",
         inRoom("zoom51", {{"tasvar3", Value(2)}, {"puzzle18", Value(3)}, {"puzzle25", Value(3)}}),
         "main5",
         {{"tasvar4", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.games.clear();
        start(c.saved);
        EXPECT_EQ(label(), c.resumesIn);
        for (auto [key, value] : c.then) EXPECT_EQ(count(key), value) << key;
        wait(3000ms);
        EXPECT_TRUE(level->inputOn());
    }
    // The briefing's dossier stands over the safe house once its task is acknowledged; its close on the
    // first page leads on to the guard room, as its skip does.
    shell.games.clear();
    start(cases[0].saved);
    EXPECT_TRUE(at("stxt").visible());
    ASSERT_TRUE(tap(at("stxt.closetextbtn")));
    wait(1000ms);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(count("panel1"), 1);
}

// Read to its last page, the dossier has no arrow on and no close: its plate is the way on, and it
// says so, then leads into the guard room.
TEST_F(Raid, TheDossiersLastPageGoesOnByItsPlate) {
    start(safeHouse({{"puzzle6", Value(3)}, {"tasvar1", Value(2)}}));
    ASSERT_TRUE(at("stxt").visible());
    ASSERT_TRUE(tap(at("stxt.nextbtn")));
    EXPECT_EQ(at("stxt").currentFrame(), at("stxt").totalFrames());
    EXPECT_FALSE(at("stxt.nextbtn").visible());
    EXPECT_FALSE(at("stxt.closetextbtn").visible());
    EXPECT_EQ(at("stxt.skipbtn.txt").text(), "Continue");
    ASSERT_TRUE(tap(at("stxt.skipbtn")));
    wait(1000ms);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(count("panel1"), 1);
}

// The tile row's goal is the order the computer shows, five swaps away; the winning swap holds input
// until the vault has opened.
TEST_F(Raid, TheVaultsTileRowOpensWithTheComputersOrder) {
    start(lab({{"puzzle33", Value(3)},
               {"puzzle1a", Value(1)},
               {"puzzle1b", Value(1)},
               {"puzzle1c", Value(1)},
               {"puzzle34", Value(1)}}));
    ASSERT_EQ(label(), "main5");
    open(34);
    Clip row = at("panell.n34.mc34.mc34a.XXX");
    const std::pair<int, int> swaps[] = {{1, 2}, {2, 3}, {1, 2}, {3, 4}, {2, 3}};
    for (auto [a, b] : swaps) {
        ASSERT_TRUE(tap(row.numbered("q", a)));
        ASSERT_TRUE(tap(row.numbered("q", b)));
        wait(900ms);
    }
    EXPECT_FALSE(level->inputOn()) << "a close in the pause would leave input off for good";
    wait(2000ms);
    EXPECT_EQ(count("puzzle34"), 2);
    EXPECT_TRUE(level->inputOn());
    const int goal[] = {3, 4, 2, 1};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(row.numbered("q", k).currentFrame(), goal[k - 1]);
}

// The clock runs through the last task's card and stops where the level ends: the time it hands over
// for the congratulation is the one the HUD shows, and the HUD stands still there.
TEST_F(Raid, TheEndsTimeIsTheHudsLastTime) {
    start(lab({{"puzzle33", Value(3)}, {"puzzle34", Value(2)}, {"timeCount", Value(158)}}));
    ASSERT_EQ(label(), "main5");
    open(34);
    ASSERT_TRUE(tap(at("panell.n34.mc34.mc34a.obj32")));
    wait(6000ms);
    ASSERT_EQ(label(), "cong");
    const int seconds = shell.timeValue;
    EXPECT_GT(seconds, 158) << "the card of the last task is play time";
    auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    EXPECT_EQ(hud("timeText").text(), twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60));
    wait(5000ms);
    EXPECT_EQ(hud("timeText").text(), twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60));
}

// Panel 25 and panel 31 close or play on after a short pause; input stays off through it.
TEST_F(Raid, SelfClosingStepsHoldInputThroughTheirPause) {
    start(yardBeltTaken({{"puzzle24", Value(2)},
                         {"puzzle25", Value(1)},
                         {"puzzle5a", Value(1)},
                         {"invFrameHint", Value(List::of(std::vector<int>{24}))}}));
    ASSERT_EQ(label(), "main4");
    open(25);
    drag(24, at("panell.n25.mc25.mc25a"));
    EXPECT_EQ(count("puzzle25"), 2);
    for (int t = 0; t < 25 && level->openView() == "a25"; ++t) {
        EXPECT_FALSE(level->inputOn());
        stage.advance(40ms);
    }
    wait(5000ms);
    EXPECT_EQ(count("puzzle25"), 3);
    EXPECT_EQ(count("tasvar4"), 2);
    EXPECT_EQ(label(), "main5");

    open(31);
    ASSERT_TRUE(tap(at("panell.n31.mc31.mc31a")));
    wait(2000ms);
    Clip buttons = at("panell.n31.mc31.mc31a.mc13");
    for (int n : {2, 4, 6}) ASSERT_TRUE(tap(buttons.numbered("q", n)));
    EXPECT_FALSE(level->inputOn());
    wait(2000ms);
    EXPECT_EQ(count("puzzle31"), 2);
    EXPECT_TRUE(level->inputOn());
}

// A wrong button blanks every mark; the right three in any order solve the box.
TEST_F(Raid, TheSixButtonsTakeTwoFourAndSixInAnyOrder) {
    start(lab({{"puzzle31", Value(1)}}));
    open(31);
    Clip box = at("panell.n31.mc31.mc31a.mc13");
    ASSERT_TRUE(tap(box["q4"]));
    EXPECT_EQ(box["a4"].currentFrame(), 3);
    ASSERT_TRUE(tap(box["q3"]));
    EXPECT_EQ(box["a3"].currentFrame(), 2);
    wait(400ms);
    EXPECT_EQ(box["a4"].currentFrame(), 1);
    for (int n : {6, 2, 6, 4}) ASSERT_TRUE(tap(box.numbered("q", n)));
    wait(2000ms);
    EXPECT_EQ(count("puzzle31"), 2);
}

// The map's pieces swap with a side neighbour only: a far tile flashes red and shakes, and nothing
// moves; a neighbour then swaps as before.
TEST_F(Raid, TheMapRefusesAFarSwapInView) {
    start(poweredSafeHouse({{"puzzle6", Value(2)}}));
    open(6);
    Clip map = at("panell.n6.mc6.mc6a.pic");
    auto pieces = [&map] {
        std::vector<int> frames;
        for (int k = 1; k <= 9; ++k) frames.push_back(map.numbered("q", k).currentFrame());
        return frames;
    };
    const std::vector<int> before = pieces();
    const Point home = map["q9"].position();
    ASSERT_TRUE(tap(map["q1"]));
    ASSERT_TRUE(tap(map["q9"]));
    stage.advance(40ms);
    EXPECT_FALSE(level->inputOn());
    ASSERT_TRUE(map["q9"].node()->glow.has_value());
    EXPECT_EQ(map["q9"].node()->glow->color, 0xe8405au);
    EXPECT_NE(map["q9"].position().x, home.x) << "the far tile shakes";
    wait(1000ms);
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(map["q9"].position().x, home.x);
    EXPECT_FALSE(map["q9"].node()->glow.has_value());
    ASSERT_TRUE(map["q1"].node()->glow.has_value()) << "the picked tile stays picked";
    EXPECT_NE(map["q1"].node()->glow->color, 0xe8405au);

    // Still picked, it swaps with the neighbour tapped next.
    ASSERT_TRUE(tap(map["q2"]));
    wait(1000ms);
    std::vector<int> swapped = before;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(pieces(), swapped);
}

// The scanner reads the QR paper only in its close-up. Let go over the steel door, it says so and the
// paper glints in the strip; in the close-up it reads the taped paper.
TEST_F(Raid, TheScannerTriedAwayFromThePaperSaysWhereItReads) {
    start(workshop({{"tasvar2", Value(2)},
                    {"ipuzzle3", Value(2)},
                    {"puzzle11", Value(2)},
                    {"puzzle11b", Value(1)},
                    {"puzzle18", Value(1)},
                    {"ipuzzle2", Value(4)},
                    {"invFrameHint", Value(List::of(std::vector<int>{9, 17}))}}));
    ASSERT_EQ(label(), "main3");
    open(18);
    drag(17, at("panell.n18.mc18.mc18a"));
    wait(200ms);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 12);
    Clip paper = slotHolding(9);
    ASSERT_TRUE(paper);
    EXPECT_TRUE(paper.node()->glow.has_value()) << "the QR paper glints where it lies";
    wait(2000ms);
    EXPECT_FALSE(paper.node()->glow.has_value());
    EXPECT_EQ(level->strip(), (std::vector<int>{9, 17}));

    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    ASSERT_TRUE(tap(paper));
    wait(1000ms);
    ASSERT_EQ(level->openView(), "iner2");
    drag(17, at("panell.mc"));
    wait(1000ms);
    EXPECT_EQ(count("ipuzzle2"), 5) << "on the taped paper the scanner reads it";
}

// Every place that waits for an item answers a press on it with what it needs.
TEST_F(Raid, PlacesThatWantAnItemSayWhatTheyNeed) {
    struct Case {
        const char* room;
        int spot;
        Saved saved;
        const char* area;
        int message;
    };
    const Case cases[] = {
        {"main1", 3, safeHouse(), "panell.n3.mc3.mc3a.objtext", 1},
        {"main1", 4, safeHouse(), "panell.n4.mc4.mc4a.objtext", 3},
        {"main2", 9, guardRoom(), "panell.n9.mc9.mc9a.objtext", 17},
        {"main2", 10, guardRoom(), "panell.n10.mc10.mc10a.objtext", 18},
        {"main2", 11, guardRoom(), "panell.n11.mc11.mc11a.objtext", 1},
        {"main2", 12, guardRoom(), "panell.n12.mc12.mc12a.objtext", 19},
        {"main2", 8, guardRoom({{"puzzle8", Value(1)}}), "panell.n8.mc8.mc8a.objtext", 2},
        {"main3", 16, workshop(), "panell.n16.mc16.mc16a.objtext", 19},
        {"main3", 17, workshop(), "panell.n17.mc17.mc17a.objtext", 18},
        {"main4", 22, yardBeltTaken({{"puzzle22", Value(1)}}), "panell.n22.mc22.mc22a.objtext", 3},
        {"main4", 23, yardBeltTaken(), "panell.n23.mc23.mc23a.objtext", 18},
        {"main4", 25, yardBeltTaken(), "panell.n25.mc25.mc25a.objtext", 3},
        {"main4", 25, yardBeltTaken({{"puzzle25", Value(1)}}), "panell.n25.mc25.mc25a.objtext", 13},
        {"main5", 29, lab(), "panell.n29.mc29.mc29a.objtext", 22},
        {"main5", 30, lab(), "panell.n30.mc30.mc30a.objtext", 20},
        {"main5", 33, lab(), "panell.n33.mc33.mc33a.objtext", 21},
        {"main5", 34, lab(), "panell.n34.mc34.mc34a.objtext", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " spot " + std::to_string(c.spot));
        shell.games.clear();
        start(c.saved);
        ASSERT_EQ(label(), c.room);
        open(c.spot);
        ASSERT_TRUE(tap(at(c.area)));
        wait(200ms);
        EXPECT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), c.message);
    }
}

// The yard's and the lab's scene hints are charged as scenes 4 and 5, each once.
TEST_F(Raid, TheLastTwoRoomsSceneHintsAreTheirOwn) {
    shell.wallet.scenes = {{4, 4}};
    start(yard());
    ASSERT_EQ(label(), "main4");
    ASSERT_TRUE(tap(level->mcGamePlayUI()["s_hint"]));
    wait(500ms);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
    EXPECT_EQ(at("BGHintpath_mc").currentFrame(), 43);
    EXPECT_TRUE(shell.wallet.asked.empty()) << "the yard's scene hint was paid before";
    level->goTo("main5");
    wait(500ms);
    ASSERT_TRUE(tap(level->mcGamePlayUI()["s_hint"]));
    wait(500ms);
    EXPECT_EQ(shell.wallet.asked, std::vector<std::string>{"scene hint 4"});
}

// The hint script names no item that is gone and no hot spot that is hidden.
TEST_F(Raid, HintsPointOnlyAtWhatIsThere) {
    // The gate's controller has its chip but the rope is not up: the rope is shown over the yard, not
    // the light box's hidden hot spot.
    start(yardBeltTaken({{"puzzle19", Value(1)},
                         {"puzzle20", Value(1)},
                         {"puzzle21", Value(2)},
                         {"puzzle22", Value(3)},
                         {"puzzle24", Value(1)},
                         {"puzzle23", Value(2)},
                         {"puzzle25", Value(1)},
                         {"invFrameHint", Value(List::of(std::vector<int>{21}))}}));
    open(25);
    askForHint();
    EXPECT_EQ(level->openView(), "");
    EXPECT_EQ(label(), "main4");
    EXPECT_EQ(at("InvenHintpath_mc").currentFrame(), 15);
    EXPECT_EQ(shell.wallet.asked, std::vector<std::string>{"hint 41421"});

    // The steel door's code is in, so the QR paper is spent: the guard room's hint goes on to the gun.
    shell.games.clear();
    shell.wallet.asked.clear();
    start(guardRoom({{"puzzle7", Value(1)},
                     {"puzzle8", Value(3)},
                     {"ipuzzle1", Value(2)},
                     {"puzzle9", Value(2)},
                     {"puzzle10", Value(2)},
                     {"puzzle11", Value(2)},
                     {"puzzle12", Value(1)},
                     {"ipuzzle2", Value(4)},
                     {"puzzle18", Value(2)},
                     {"invFrameHint", Value(List::of(std::vector<int>{8}))}}));
    ASSERT_EQ(label(), "main2");
    askForHint();
    EXPECT_EQ(shell.wallet.asked, std::vector<std::string>{"hint 41408"});
}

// The screwdriver comes back after each of its first five uses and is spent by the sixth.
TEST_F(Raid, TheScrewdriverIsSpentByItsSixthUse) {
    start(yardBeltTaken({{"puzzle10", Value(1)},
                         {"puzzle12", Value(1)},
                         {"puzzle16", Value(1)},
                         {"invFrameHint", Value(List::of(std::vector<int>{6, 19}))}}));
    open(23);
    drag(6, at("panell.n23.mc23.mc23a"));
    wait(2000ms);
    EXPECT_EQ(count("puzzle23"), 1);
    EXPECT_EQ(level->strip(), (std::vector<int>{6, 19})) << "back in its slot after its fifth use";
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    Point box = onPicture(at("mcContent.mcContainer.i2"));
    stage.press(box);
    stage.release(box);
    wait(1000ms);
    ASSERT_EQ(level->openView(), "iner5");
    drag(6, at("panell.mc"));
    wait(2000ms);
    EXPECT_EQ(count("ipuzzle5"), 1);
    EXPECT_EQ(count("puzzle17"), 0);
    EXPECT_EQ(level->strip(), (std::vector<int>{6, 19})) << "the wall cabinet's screws are still to come";
}

// Every skip lands where solving lands, takes no progress step, and is paid once: the light board's,
// the colour board's, the slide puzzle's (which leads to the light box, as solving it does) and the
// monitor's picture inside its panel.
TEST_F(Raid, SkipsLandWhereSolvingLands) {
    struct Case {
        const char* screen;
        const char* room;
        const char* view;
        const char* counter;
        const char* charge;
    };
    const Case cases[] = {
        // The light box lights up and puts itself away; the slide puzzle lights nothing.
        {"zoom51", "main4", "", "puzzle51", "skip 41"},
        {"zoom52", "main5", "a33", "puzzle52", "skip 42"},
        {"zoom53", "main4", "a24", nullptr, "skip 43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        shell.games.clear();
        shell.wallet.asked.clear();
        start(beforeTheBoards(c.room, {{"procount", Value(40)}}));
        level->goTo(c.screen);
        wait(500ms);
        ASSERT_EQ(label(), c.screen);
        ASSERT_TRUE(tap(shell.cache.at("Tamboril_puzzle_design")["skipbtn"]));
        wait(3000ms);
        EXPECT_EQ(label(), c.room);
        EXPECT_EQ(level->openView(), c.view);
        if (c.counter) {
            EXPECT_EQ(count(c.counter), 1);
        }
        EXPECT_EQ(count("procount"), 40);
        EXPECT_EQ(shell.wallet.asked, std::vector<std::string>{c.charge});
        EXPECT_TRUE(level->inputOn());
        if (std::string(c.screen) == "zoom51") {
            EXPECT_EQ(count("puzzle24"), 2);
        }
    }

    shell.games.clear();
    shell.wallet.asked.clear();
    start(safeHouse({{"puzzle4", Value(1)}, {"puzzle5", Value(1)}, {"puzzle6", Value(2)}}));
    open(6);
    ASSERT_EQ(level->openView(), "a6");
    ASSERT_TRUE(tap(at("panell.n6.mc6.mc6a.skipbtn")));
    wait(500ms);
    EXPECT_EQ(count("puzzle6"), 3);
    EXPECT_EQ(shell.wallet.asked, std::vector<std::string>{"skip 45"});
    wait(5000ms);
    EXPECT_EQ(count("tasvar1"), 2);
    EXPECT_TRUE(at("stxt").visible()) << "the dossier follows the briefing";
}

// The light box's last light and the colour board's last tile leave the board in view a moment, solved,
// under the bar's plate, before the screen closes where its skip would land.
TEST_F(Raid, TheLightsAndTheColourBoardShowTheirSolveBeforeTheyClose) {
    const std::pair<const char*, const char*> cases[] = {{"zoom51", "main4"}, {"zoom52", "main5"}};
    for (auto [screen, room] : cases) {
        SCOPED_TRACE(screen);
        start(beforeTheBoards(room));
        level->goTo(screen);
        wait(500ms);
        ASSERT_EQ(label(), screen);
        EXPECT_GT(solveSeeingTheMoment(), 0);
        EXPECT_EQ(label(), room);
        wait(3000ms);
        EXPECT_TRUE(level->inputOn());
    }
}

// From a new game to the end doing only what the hints show: a glowing hot spot is tapped, a pointer's
// place is tapped, a shown item is dragged along its path or opened, a back pointer closes the view, and
// a puzzle's picture is answered by the puzzle's solution, which the walker knows as `finish` does.
TEST_F(Raid, FollowingTheHintsAloneFinishesTheLevel) {
    start();
    followHints();
}

// Left after any of those steps, settled or in mid-animation, the level comes back in a state from
// which its hints still lead to the end.
TEST_F(Raid, FollowingTheHintsFinishesAfterLeavingAtAnyStep) {
    for (bool midAnimation : {false, true}) {
        for (int cut = 2; cut < 160; cut += 3) {
            SCOPED_TRACE((midAnimation ? "mid-animation cut at " : "settled cut at ") + std::to_string(cut));
            shell.games.clear();
            start();
            followHints(cut, midAnimation);
            if (HasFatalFailure()) return;
        }
    }
}

// Random presses and drags all over the screen leave no dead end: the hints still lead to the end.
TEST_F(Raid, RandomPlayLeavesTheHintsAWayToTheEnd) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        shell.games.clear();
        start();
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(0, 1280), y(0, 720);
        for (int action = 0; action < 600 && label() != "cong"; ++action) {
            Point at{x(random), y(random)};
            if (random() % 5 == 0) {
                // A drag from one of the first slots of the strip.
                Point from{121.f + 62.f * static_cast<float>(random() % 4), 655.f};
                stage.press(from);
                stage.movePointer(at);
                stage.advance(40ms);
                stage.release(at);
            } else {
                stage.press(at);
                stage.release(at);
            }
            wait(random() % 3 == 0 ? 1500ms : 120ms);
            if (random() % 97 == 0) leaveAndReturn();
        }
        wait(5000ms);
        followHints();
        if (HasFatalFailure()) return;
    }
}

void Raid::followHints(int cutAt, bool midAnimation) {
    auto shown = [this](const char* layer) { return at(layer).visible(); };
    auto hintedItem = [this]() -> int {
        if (shell.wallet.asked.empty()) return 0;
        std::string last = shell.wallet.asked.back();
        int number = std::stoi(last.substr(last.find(' ') + 2));    // "hint 4" then the hint number
        return number > 1400 && number < 1435 ? number - 1400 : 6;  // the screwdriver's own numbers
    };
    auto stateClip = [this]() {
        std::string view = level->openView();
        if (view.starts_with("iner")) return at("panell.mc");
        std::string n = view.substr(1);
        return at("panell.n" + n + ".mc" + n + ".mc" + n + "a");
    };
    auto turnWheels = [this, &stateClip](int panel) {
        setWheels(stateClip(), lockAnswer(panel));
        tap(at("panell.n" + std::to_string(panel) + ".lock1"));
    };
    auto swapAll = [this](const Clip& board, const std::vector<std::pair<int, int>>& swaps) {
        for (auto [a, b] : swaps) {
            tap(board.numbered("q", a));
            tap(board.numbered("q", b));
            wait(900ms);
        }
    };
    std::string before;
    int still = 0;
    for (int request = 0; request < 400 && label() != "cong"; ++request) {
        if (request == cutAt) {
            wait(midAnimation ? 120ms : 3000ms);
            leaveAndReturn();
            before.clear();
        }
        for (int t = 0; t < 150 && !level->inputOn(); ++t) wait(200ms);
        expectRoomBehindAsItStands();
        // The menus that random play may have left open are put away first.
        if (level->settingMc().visible()) tap(level->settingMc()["cbtn"]);
        if (level->pauseMc().visible()) level->repausefun();
        if (at("stxt").visible()) {
            tap(at("stxt.skipbtn"));
            wait(1000ms);
            continue;
        }
        std::string now = std::string(label()) + level->openView() + std::to_string(count("procount"));
        for (int k : level->strip()) now += "," + std::to_string(k);
        still = now == before ? still + 1 : 0;
        ASSERT_LT(still, 6) << "the hints lead nowhere in " << label() << " " << level->openView() << " after "
                            << (shell.wallet.asked.empty() ? "" : shell.wallet.asked.back()) << ", carrying" << now;
        before = now;

        shell.wallet.hints.clear();
        bool screen = shell.cache.at("Tamboril_puzzle_design").visible();
        tap(screen ? shell.cache.at("Tamboril_puzzle_design")["hint_btn"] : level->mcGamePlayUI()["hint_btn"]);
        wait(1500ms);
        if (shown("mcHintContainer")) {
            int picture = at("mcHintContainer").currentFrame();
            tap(at("mcHintContainer.but"));
            std::string view = level->openView();
            if (picture >= 14 && picture <= 18) {
                if (picture == 15) {
                    swapAll(stateClip()["pic"],
                            {{1, 2}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {7, 8}, {6, 9}});
                } else {
                    turnWheels(std::stoi(view.substr(1)));
                }
            } else if (picture == 20) {
                for (int n : {2, 4, 6}) tap(stateClip()["mc13"].numbered("q", n));
            } else if (picture == 21) {
                swapAll(stateClip()["XXX"], {{1, 2}, {2, 3}, {1, 2}, {3, 4}, {2, 3}});
            } else if (picture == 12) {
                for (int n = 1; n <= 27; ++n) {
                    if (n % 9 != 7) tap(at("puz42").numbered("l", n));
                }
            } else if (picture == 9) {
                for (int k : {1, 7, 2, 9, 4, 11, 6, 14, 3, 16, 5, 18, 8, 13, 10, 15, 12, 17, 19}) {
                    tap(at("puz41").numbered("a", k));
                    wait(700ms);
                }
            }
        } else if (shown("BGHintpath_mc")) {
            tap(at("mov" + std::to_string(at("BGHintpath_mc").currentFrame())));
        } else if (shown("FreeZoomHintpath_mc")) {
            Clip layer = at("FreeZoomHintpath_mc");
            if (layer.currentFrame() == 55) {
                turnWheels(std::stoi(level->openView().substr(1)));
            } else {
                Point place = layer["mcHintVis"].bounds().center();
                level->GlowVisFalseFun();
                stage.press(place);
                stage.release(place);
            }
        } else if (shown("InvenHintpath_mc")) {
            int path = at("InvenHintpath_mc").currentFrame();
            int item = hintedItem();
            level->GlowVisFalseFun();
            if (path == 14 || path == 15) {
                drag(item, at(path == 14 ? "mc26" : "robe"));
            } else if (path == 13) {
                drag(item, level->openView().empty() ? at("robe") : stateClip());
            } else {
                Clip slot = slotHolding(item);
                Point box = onPicture(slot ? slot : at("mcContent.mcContainer.i1"));
                stage.press(box);
                stage.release(box);
            }
        } else if (!level->openView().empty()) {
            // The way back, or nothing more to do here.
            tap(at(level->openView().starts_with("iner") ? "panell.closeBtn" : "panell.but"));
        }
        wait(request + 1 == cutAt && midAnimation ? 0ms : 2500ms);
    }
    EXPECT_EQ(label(), "cong");
}

// A lock refuses its right code until its clue was seen and says to find the clue; a wrong code says
// it is wrong. The shelf's lock is played to its opening; the monitor's, whose clue reads plainly from
// the room, takes its code once the room has been seen.
TEST_F(Raid, ALockOpensOnlyOnceItsClueWasSeen) {
    auto enter = [this](const char* lockName, const char* wheels, const std::vector<int>& code) {
        ASSERT_TRUE(setWheels(at(wheels), code));
        ASSERT_TRUE(tap(at(lockName)));
        wait(1500ms);
    };
    auto says = [this](int message) { return at("Mtxt").visible() && at("Mtxt").currentFrame() == message; };

    start(guardRoom({{"puzzle8", Value(1)}}));
    open(8);
    enter("panell.n8.lock1", "panell.n8.mc8.mc8a", {3, 4, 5});
    EXPECT_TRUE(says(5)) << "a wrong code";
    enter("panell.n8.lock1", "panell.n8.mc8.mc8a", {3, 4, 6});
    EXPECT_EQ(count("puzzle8"), 1) << "the card on the shelf was never seen";
    EXPECT_TRUE(says(2)) << "the right code before its clue asks for the clue";
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    open(7);
    EXPECT_EQ(count("puzzle7a"), 1);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    open(8);
    enter("panell.n8.lock1", "panell.n8.mc8.mc8a", {3, 4, 6});
    EXPECT_EQ(count("puzzle8"), 2);

    shell.games.clear();
    start(safeHouse({{"puzzle4", Value(1)}, {"puzzle5", Value(1)}, {"puzzle6", Value(1)}}));
    open(6);
    ASSERT_EQ(level->openView(), "a6");
    enter("panell.n6.lock1", "panell.n6.mc6.mc6a", {2, 3, 3, 1});
    EXPECT_EQ(count("puzzle6"), 2) << "the corkboard's shapes read from the room";
    EXPECT_FALSE(says(2));
}

// The folded knife says to be opened first; in its close-up the part to tap glints, the one tap that
// unfolds the blade makes it the open knife in the strip, and the open knife cuts the taped box.
TEST_F(Raid, TheKnifeIsOpenedInItsCloseUpBeforeItCuts) {
    start(guardRoom({{"invFrameHint", Value(List::of(std::vector<int>{4}))}}));
    open(9);
    drag(4, at("panell.n9.mc9.mc9a"));
    wait(200ms);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 26) << "the folded knife says to open it";
    EXPECT_EQ(count("puzzle9"), 0);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);

    ASSERT_TRUE(tap(slotHolding(4)));
    wait(1000ms);
    ASSERT_EQ(level->openView(), "iner1");
    Clip view = at("panell.mc");
    EXPECT_EQ(view["tapspark"].node()->children.size(), 1u) << "the shut knife glints";
    ASSERT_TRUE(tap(view));
    wait(1500ms);
    EXPECT_EQ(count("ipuzzle1"), 2);
    EXPECT_FALSE(view["obj7"].visible()) << "nothing is left to take";
    EXPECT_TRUE(view["tapspark"].node()->children.empty());
    EXPECT_EQ(level->strip(), (std::vector<int>{7}));
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    wait(1000ms);

    open(9);
    drag(7, at("panell.n9.mc9.mc9a"));
    wait(1500ms);
    EXPECT_GE(count("puzzle9"), 1);
}

// A part taken from a close-up that has no steps of its own is gone from the room round it at once.
TEST_F(Raid, APartTakenLeavesTheRoomRoundItsCloseUp) {
    start(workshop());
    open(13);
    ASSERT_TRUE(at("panell.n13.room.mc13").visible());
    ASSERT_TRUE(tap(at("panell.n13.obj10")));
    wait(2000ms);
    EXPECT_EQ(count("puzzle13"), 1);
    EXPECT_FALSE(at("panell.n13.room.mc13").visible()) << "the tape roll is taken";
}

// The folded knife's hint opens its close-up, where the glint marks the tap that unfolds it.
TEST_F(Raid, TheFoldedKnifesHintOpensItsCloseUp) {
    start(guardRoom(
        {{"puzzle7", Value(1)}, {"puzzle8", Value(3)}, {"invFrameHint", Value(List::of(std::vector<int>{4, 5}))}}));
    askForHint();
    ASSERT_EQ(level->openView(), "iner1");
    EXPECT_EQ(at("panell.mc")["tapspark"].node()->children.size(), 1u) << "the shut knife glints";
}

// The tap that wakes the steel door's lock turns the wheel it lands on, as every later tap does; a tap
// beside the wheels only wakes it.
TEST_F(Raid, TheTapThatWakesTheDoorsLockTurnsItsWheel) {
    for (const char* where : {"n2", ""}) {
        SCOPED_TRACE(*where ? where : "the door");
        shell.games.clear();
        start(workshop({{"tasvar2", Value(2)}, {"ipuzzle3", Value(2)}, {"puzzle11", Value(2)}}));
        open(18);
        Clip door = at("panell.n18.mc18.mc18a");
        ASSERT_EQ(count("puzzle18"), 0);
        ASSERT_TRUE(tap(*where ? door[where] : door));
        wait(1000ms);
        EXPECT_EQ(count("puzzle18"), 1);
        EXPECT_EQ(door["a2"].currentFrame(), *where ? 2 : 1);
        for (const char* other : {"a1", "a3", "a4"}) EXPECT_EQ(door[other].currentFrame(), 1) << other;
        ASSERT_TRUE(tap(door["n2"]));
        EXPECT_EQ(door["a2"].currentFrame(), *where ? 3 : 2);
    }
}

// The steel door's clue is the QR paper: carried and unread, a right code says to read it.
TEST_F(Raid, TheDoorsRightCodeBeforeTheQrPaperIsReadPointsToTheBag) {
    start(workshop({{"tasvar2", Value(2)},
                    {"ipuzzle3", Value(2)},
                    {"puzzle11", Value(2)},
                    {"puzzle18", Value(1)},
                    {"invFrameHint", Value(List::of(std::vector<int>{9}))}}));
    open(18);
    ASSERT_TRUE(setWheels(at("panell.n18.mc18.mc18a"), lockAnswer(18)));
    ASSERT_TRUE(tap(at("panell.n18.lock1")));
    wait(500ms);
    EXPECT_EQ(count("puzzle18"), 1);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 25);
}

// The hand of a drag hint ends where every drop target lies: path 13 at the centre of any panel or
// close-up, 14 on the dog, 15 on the rope's hook.
TEST_F(Raid, DragHintsEndOnTheirTargets) {
    start();
    auto contains = [](Rect box, Point p) {
        return p.x >= box.x && p.x <= box.right() && p.y >= box.y && p.y <= box.bottom();
    };
    at("InvenHintpath_mc").gotoAndStop(13);
    Point centre = at("InvenHintpath_mc")["mcHintVis1"].localToStage({0, 0});
    for (const engine::DropRow& row : level->book().drops) {
        if (row.view.empty()) continue;
        Clip layer = at("panell");
        layer.show();
        layer.gotoAndStop(row.view);
        Clip target =
            row.view.starts_with("iner") ? layer["mc"] : layer[engine::stateClip(std::stoi(row.view.substr(1)))];
        EXPECT_TRUE(contains(target.bounds(), centre)) << row.view;
    }
    at("panell").hide();
    level->goTo("main4");
    wait(500ms);
    for (auto [path, target] : {std::pair{14, "mc26"}, std::pair{15, "robe"}}) {
        at("InvenHintpath_mc").gotoAndStop(path);
        Point end = at("InvenHintpath_mc")["mcHintVis1"].localToStage({0, 0});
        EXPECT_TRUE(contains(at(target).bounds(), end)) << target;
    }
}

// The slide puzzle that no clip opens: entered directly it plays, and solved it leads to the light box.
TEST_F(Raid, TheUnreachedSlidePuzzleSolvesToTheLightBox) {
    start(yardBeltTaken());
    level->goTo("zoom53");
    wait(500ms);
    ASSERT_EQ(label(), "zoom53");
    Clip board = at("puz43");
    const std::pair<int, int> moves[] = {{1, 3}, {2, 1}, {5, 7}, {8, 5}, {5, 4}, {4, 6}, {3, 4}, {1, 3}, {4, 5},
                                         {3, 4}, {5, 8}, {4, 5}, {6, 4}, {4, 3}, {3, 1}, {5, 4}, {8, 5}};
    for (auto [from, to] : moves) {
        ASSERT_TRUE(tap(board.numbered("q", from))) << from;
        ASSERT_TRUE(tap(board.numbered("q", to))) << to;
        wait(800ms);
    }
    EXPECT_EQ(label(), "zoom53");
    EXPECT_TRUE(bar("solved").visible());
    EXPECT_FALSE(level->inputOn());
    wait(engine::Level::kSolvedHold);
    EXPECT_EQ(label(), "main4");
    EXPECT_EQ(level->openView(), "a24");
}

// The close-ups that no item opens: the lock of close-up 8 opens with its answer once its clue is seen.
TEST_F(Raid, TheUnreachedCloseUpLockOpensWithItsClue) {
    start(yard({{"ipuzzle7", Value(1)}}));
    level->openDormantView(8);
    wait(500ms);
    ASSERT_EQ(level->openView(), "iner8");
    Clip view = at("panell.mc");
    const int answer[] = {5, 2, 3, 4};
    for (int w = 1; w <= 4; ++w) {
        for (int turn = 1; turn < answer[w - 1]; ++turn) ASSERT_TRUE(tap(view.numbered("n", w)));
    }
    ASSERT_TRUE(tap(view["lock1"]));
    wait(2000ms);
    EXPECT_EQ(count("ipuzzle8"), 1);
}

// The yard answers where a player reaches: the collar's tag takes the belt as its strap does, the light
// box opens at the first tap once the rope hangs from it, and the remote let go over the gate says where
// it goes.
TEST_F(Raid, TheYardAnswersAtTheCollarTheLightBoxAndTheGate) {
    start(yard({{"puzzle26", Value(1)},
                {"puzzle23", Value(2)},
                {"ipuzzle5", Value(2)},
                {"invFrameHint", Value(List::of(std::vector<int>{21, 24}))}}));
    ASSERT_EQ(label(), "main4");
    open(26);
    ASSERT_EQ(level->openView(), "a26");
    // The buckle and the tag at the throat are both the collar.
    EXPECT_TRUE(at("panell.n26.obj22").contains(stage.targetAt({796, 481})));
    const Point tag{790, 360};
    stage.press(tag);
    stage.release(tag);
    wait(2000ms);
    EXPECT_EQ(count("puzzle26"), 2) << "the tag is part of the collar";
    EXPECT_FALSE(at("panell.n26.room.mc26.dog.chain").visible()) << "the chain came off with the belt";
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);

    drag(21, at("robe"));
    wait(2000ms);
    ASSERT_EQ(count("puzzle5a"), 1);
    ASSERT_TRUE(tapAt(at("mov24"), {465, 205}));
    wait(2000ms);
    EXPECT_EQ(level->openView(), "a24") << "the first tap on the light box opens it";
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);

    drag(24, at("mc25"));
    wait(200ms);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 13) << "the controller has no power before the lights";
    EXPECT_EQ(level->strip(), (std::vector<int>{22, 24}));

    // Once the lights are on the light box has nothing more to give: its hot spot stays away.
    shell.games.clear();
    start(yardBeltTaken({{"puzzle5a", Value(1)}, {"puzzle24", Value(2)}}));
    wait(1000ms);
    EXPECT_FALSE(at("mov24").visible());
    EXPECT_FALSE(at("yes").visible());
}

// The computer's tick, once the colour board is solved, is the press that starts the system: it glints
// there until it is tapped.
TEST_F(Raid, TheSolvedComputersTickGlintsUntilTapped) {
    start(lab({{"puzzle52", Value(1)}, {"puzzle33", Value(2)}}));
    open(33);
    Clip screen = at("panell.n33.mc33.mc33a");
    ASSERT_EQ(screen.currentLabel(), "a3");
    Clip sparkle = screen["spark"];
    EXPECT_TRUE(sparkle.shown());
    EXPECT_FALSE(sparkle.children().empty()) << "the glint stands on the tick";
    EXPECT_TRUE(screen.bounds().contains(sparkle.localToStage({0, 0})));
    ASSERT_TRUE(tap(screen));
    wait(2000ms);
    EXPECT_EQ(count("puzzle33"), 3);
    EXPECT_TRUE(sparkle.children().empty());
}

// A syringe goes into the vault's slot it is let go over; a taken slot sends it to the free one nearest.
// Each stays where it went when the vault is opened again, and the room shows them there too.
TEST_F(Raid, ASyringeGoesIntoTheVaultSlotItIsLetGoOver) {
    start(lab(
        {{"puzzle30", Value(2)}, {"puzzle32", Value(2)}, {"invFrameHint", Value(List::of(std::vector<int>{28, 30}))}}));
    ASSERT_EQ(label(), "main5");
    open(34);
    Clip vault = at("panell.n34.mc34.mc34a");
    drag(30, vault["q1"]);
    wait(1000ms);
    drag(28, vault["q1"]);
    wait(1000ms);
    auto expectSlots = [this](const char* when) {
        SCOPED_TRACE(when);
        Clip vault = at("panell.n34.mc34.mc34a");
        EXPECT_TRUE(vault["q1"].visible() && vault["q1.yellow"].visible() && !vault["q1.red"].visible());
        EXPECT_TRUE(vault["q2"].visible() && vault["q2.red"].visible() && !vault["q2.yellow"].visible());
        EXPECT_FALSE(vault["q3"].visible());
    };
    expectSlots("as they went in");
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    EXPECT_EQ(at("mc34.q1").currentLabel(), "yellow");
    EXPECT_EQ(at("mc34.q2").currentLabel(), "red");
    EXPECT_FALSE(at("mc34.q3").visible());
    leaveAndReturn();
    open(34);
    expectSlots("opened again");
}

// An item let go on a hot spot of the safe house says that it does not fit there, and so it does on the
// need spot of a close-up that wants another item. Both times it goes back to the strip.
TEST_F(Raid, AWrongItemSaysItDoesNotFit) {
    start(safeHouse({{"invFrameHint", Value(List::of(std::vector<int>{21}))}}));
    ASSERT_EQ(label(), "main1");
    drag(21, at("mov4"));
    wait(200ms);
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 29);
    EXPECT_EQ(level->openView(), "");
    wait(4000ms);
    open(3);
    drag(21, at("panell.n3.mc3.mc3a.objtext"));
    wait(200ms);
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 29);
    EXPECT_EQ(level->strip(), (std::vector<int>{21}));
}

// The right item let go on the room's view of the place that takes it opens that place's close-up, where
// it is then used; it says nothing of not fitting and stays in the strip.
TEST_F(Raid, TheRightItemOnTheRoomOpensItsCloseUp) {
    start(safeHouse({{"puzzle1", Value(2)}, {"invFrameHint", Value(List::of(std::vector<int>{1}))}}));
    ASSERT_EQ(label(), "main1");
    drag(1, at("mov3"));
    wait(1000ms);
    EXPECT_EQ(level->openView(), "a3");
    EXPECT_FALSE(at("Mtxt").visible());
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    drag(1, at("panell.n3.mc3.mc3a"));
    wait(2000ms);
    EXPECT_EQ(count("puzzle3"), 1);
}

// An item that is right for a place, brought before a step that place still waits for, says which step:
// the QR paper's own taps between its pieces, its tape and its scan, and the gate's controller before
// the yard has light. The item stays in the strip and the place's counter where it was.
TEST_F(Raid, AnItemBroughtBeforeItsStepSaysWhatIsMissing) {
    auto paper = [](int ipuzzle2) {
        return workshop({{"puzzle11", Value(2)},
                         {"ipuzzle2", Value(ipuzzle2)},
                         {"invFrameHint", Value(List::of(std::vector<int>{9, 10, 17}))}});
    };
    struct Case {
        Saved saved;
        int item;
        int message;
        const char* counter;
    };
    const Case cases[] = {
        {paper(0), 10, 23, "ipuzzle2"},  // pieces still to find
        {paper(1), 10, 30, "ipuzzle2"},  // the pieces laid, still to be tapped straight
        {paper(1), 17, 30, "ipuzzle2"},
        {paper(2), 17, 32, "ipuzzle2"},  // lined up, still to be taped
        {paper(3), 17, 31, "ipuzzle2"},  // taped, the tape still to be pressed down
        {yardBeltTaken({{"puzzle25", Value(1)}, {"invFrameHint", Value(List::of(std::vector<int>{24}))}}), 24, 13,
         "puzzle25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " message " + std::to_string(c.message));
        shell.games.clear();
        start(c.saved);
        const int before = count(c.counter);
        const std::vector<int> strip = level->strip();
        Clip place;
        if (c.item == 24) {
            open(25);
            place = at("panell.n25.mc25.mc25a");
        } else {
            ASSERT_TRUE(tap(slotHolding(9)));
            wait(1000ms);
            ASSERT_EQ(level->openView(), "iner2");
            place = at("panell.mc");
        }
        drag(c.item, place);
        wait(200ms);
        ASSERT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), c.message);
        EXPECT_EQ(count(c.counter), before);
        EXPECT_EQ(level->strip(), strip);
    }
}

// The room shows what was done in its close-ups: the carton stands cut open, and the sleeping dog wears
// its collar until the belt is taken.
TEST_F(Raid, TheRoomShowsWhatItsCloseUpsDid) {
    start(guardRoom({{"puzzle9", Value(1)}}));
    EXPECT_EQ(at("mc9").currentLabel(), "a2");
    shell.games.clear();
    start(yard({{"puzzle26", Value(1)}}));
    EXPECT_TRUE(at("mc26.collar").visible());
    shell.games.clear();
    start(yardBeltTaken());
    EXPECT_FALSE(at("mc26.collar").visible());
    EXPECT_FALSE(at("mc26.dog.chain").visible());
}

// The task button in the guard room, tasks 1 and 2 done: the card slides up with task 3 in a second,
// stands a second, the level's own time, and slides away in a second; the room stays.
TEST_F(Raid, TheTaskCardStandsASecondWithItsTask) {
    start(guardRoom({{"tasvar2", Value(2)}}));
    ASSERT_TRUE(tap(level->mcGamePlayUI()["taskl"]));
    Clip card = at("taskcompl");
    wait(1900ms);
    ASSERT_TRUE(card.visible());
    EXPECT_NEAR(card.y(), 430, 1);
    EXPECT_EQ(card["txt"].currentFrame(), 3);
    EXPECT_FALSE(level->inputOn());
    wait(1200ms);
    EXPECT_FALSE(card.visible()) << "the card has slid away three seconds after the press";
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(label(), "main2");
}

// The last task's card says it is done and promises no new task, from its tick until it has gone.
TEST_F(Raid, TheLastTaskCardPromisesNoNewTask) {
    start(lab({{"tasvar1", Value(2)}, {"tasvar2", Value(2)}, {"puzzle34", Value(2)}, {"puzzle33", Value(3)}}));
    open(34);
    ASSERT_TRUE(tap(at("panell.n34.mc34.mc34a.obj32")));
    ASSERT_FALSE(at("taskcompl.mpan").children().empty());
    Clip panel = at("taskcompl.mpan").children().front();
    Clip note = panel.find("txt"), heading = panel.find("tpan");
    ASSERT_TRUE(note && heading);
    wait(1600ms);
    ASSERT_EQ(count("tasvar5"), 1);
    EXPECT_FALSE(note.visible()) << "no task waits after the last";
    EXPECT_EQ(heading.currentFrame(), 2);
    for (int t = 0; t < 40 && count("tasvar5") < 2; ++t) wait(100ms);
    ASSERT_EQ(count("tasvar5"), 2);
    wait(500ms);
    EXPECT_EQ(heading.currentFrame(), 2) << "the card keeps its done heading over its tick";
}

// The lamps' glare lies over the monitor while it is dead or asks for its code, and goes while the
// picture is on its screen, so that the pieces' edges read where they join.
TEST_F(Raid, TheLampsGlareLeavesTheMonitorsPicture) {
    start(poweredSafeHouse({{"puzzle6", Value(1)}}));
    open(6);
    EXPECT_TRUE(at("panell.n6.lamp").visible()) << "asking for its code";
    shell.games.clear();
    start(poweredSafeHouse({{"puzzle6", Value(2)}}));
    open(6);
    ASSERT_TRUE(at("panell.n6.mc6.mc6a.pic").shown());
    EXPECT_FALSE(at("panell.n6.lamp").visible()) << "the picture on the screen";
}

// Two tasks reached at once are acknowledged one at a time, the first first.
TEST_F(Raid, TasksReachedTogetherAreAcknowledgedOneByOne) {
    start(guardRoom());
    level->setCounter("tasvar2", 1);
    level->setCounter("tasvar3", 1);
    level->funActionTaskCompleted();
    EXPECT_EQ(count("tasvar2"), 2);
    EXPECT_EQ(count("tasvar3"), 1);
    wait(4000ms);
    level->funActionTaskCompleted();
    EXPECT_EQ(count("tasvar3"), 2);
}

}  // namespace
}  // namespace tamboril::level4
