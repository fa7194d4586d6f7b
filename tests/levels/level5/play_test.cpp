// Level 5 played through its real artwork and the common UI, as a player would: its letter, hints and
// drops never leave the player stuck, its puzzles skip onto their panels, and the rooms that no arrow
// reaches still open from a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "levels/level5/code/boards.h"
#include "levels/level5/code/book.h"
#include "levels/level5/code/level5.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level5 {
namespace {

struct Pointer;
struct Screen;

class House : public leveltest::LevelPlay<Level5> {
protected:
    House() : LevelPlay(5, LEVEL5_PACKAGE) { handOver(); }

    void handOver() {
        openLevel();
        if (!savedGame()) {
            startAfresh();
            ASSERT_EQ(label(), "inst");
            ASSERT_TRUE(tap(instructionsNext()));
            wait(6000ms);  // the first task card comes and goes
            return;
        }
        ASSERT_TRUE(tap(continueButton()));
        wait(3000ms);
    }
    // From the middle of one clip to the middle of another; the step it starts then runs out.
    void drag(const Clip& from, const Clip& to) {
        movePointer(from.bounds().center(), to.bounds().center());
        wait(3000ms);
    }

    // Play stands where these steps were taken, with these items carried; then the player walks in.
    void given(std::initializer_list<std::pair<const char*, int>> counters, std::initializer_list<int> items = {}) {
        for (auto [name, value] : counters) level->setCounter(name, value);
        for (int item : items) level->visibletrue(item);
    }
    void enter(const char* room) {
        level->goTo(room);
        wait(3000ms);
        ASSERT_EQ(label(), room);
    }
    void open(int spot) {
        ASSERT_TRUE(tap(at("mov" + std::to_string(spot)))) << "hot spot " << spot;
        wait(3000ms);
        ASSERT_EQ(view(), "a" + std::to_string(spot));
    }
    void look(int item) {
        Clip slot = slotOf(item);
        Point centre = slot.bounds().center();
        stage.press(centre);
        stage.release(centre);
        wait(2000ms);
    }
    void askHint() {
        ASSERT_TRUE(tap(hintButton()));
        wait(1500ms);
    }
    // Every room that plays, with all that comes before the study's last steps done.
    void houseDoneUpToTheStudy() {
        given({{"task1", 1},
               {"puzzle31", 1},
               {"puzzle34", 1},
               {"puzzle32", 1},
               {"puzzle35", 1},
               {"puzzle9", 2},
               {"puzzle13", 2},
               {"puzzle13a", 1},
               {"puzzle16", 1},
               {"ipuzzle4", 2}});
    }

    bool openForHint(const Pointer& p);
    Clip hintLayerAt(const Pointer& p, const char* layer);
    void openScreen(const Screen& s);
    void expectOnItsPanel(const Screen& s);
};

// The task button, as the player taps it: the card stands up in full, its text clear of the task panel
// that heads it.
TEST_F(House, TheTaskCardHoldsItsTextClearOfItsPanel) {
    ASSERT_TRUE(tap(level->mcGamePlayUI()["taskl"]));
    wait(1040ms);
    Clip card = at("taskcompl");
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card["txt"].currentFrame(), 1);
    Rect words = card["txt"].bounds(), panel = card["mpan"].bounds(), whole = card.bounds();
    EXPECT_EQ(whole.intersected(stageRect), whole) << "the card runs off the screen";
    EXPECT_FALSE(words.overlaps(panel)) << "the task panel covers the task's text";
    wait(3200ms);
    EXPECT_TRUE(level->inputOn());
}

// The letter that ends the level closes with its tick or its skip plate alike, and either leads on to
// the congratulation; it never leaves the player with a letter that cannot come back.
TEST_F(House, GrandadsLetterEndsTheLevelFromItsTickOrItsSkip) {
    for (const char* button : {"closetextbtn", "skipbtn"}) {
        SCOPED_TRACE(button);
        if (label() == "cong") handOver();
        given({{"task1", 1}, {"tasvar1", 2}, {"tasvar2", 2}, {"tasvar3", 2}, {"puzzle22", 5}, {"puzzle30", 4}});
        enter("main1");
        EXPECT_FALSE(at("stxt").visible()) << "the yard shows no letter";
        enter("main4");
        ASSERT_TRUE(at("stxt").visible());
        ASSERT_TRUE(tap(at("stxt")[button]));
        wait(1000ms);
        EXPECT_EQ(label(), "cong");
        EXPECT_EQ(shell.completedLevel, 5);
    }
}

// The handle put on the head in its close-up makes the head in the strip the shovel, in the same slot,
// which a press then drags like any tool; a game left while the handle slid on comes back joined.
TEST_F(House, TheHandleOnTheHeadPutsTheShovelInTheHeadsSlot) {
    given({{"puzzle5", 1}, {"puzzle3", 1}, {"puzzle31g", 1}, {"puzzle4", 1}}, {3, 22, 4});
    enter("main1");
    Clip head = slotOf(3);
    look(3);
    ASSERT_EQ(view(), "iner1");
    drag(slotOf(4), at("panell.mc"));
    EXPECT_EQ(count("ipuzzle1"), 2);
    EXPECT_EQ(head.currentFrame(), 7);
    EXPECT_EQ(level->strip(), (std::vector<int>{7, 22}));
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    wait(1000ms);
    ASSERT_TRUE(tap(at("mov6")));
    wait(2000ms);
    drag(slotOf(7), at("panell.n6.mc6.mc6a"));
    EXPECT_EQ(count("puzzle6"), 1);
}

TEST_F(House, AHandleLeftSlidingOnComesBackAsTheShovel) {
    given({{"ipuzzle1", 1}}, {22, 3});
    enter("main2");
    EXPECT_EQ(count("ipuzzle1"), 2);
    EXPECT_EQ(level->strip(), (std::vector<int>{22, 7}));
}

// The lamp's cord waiting for the tape says what it wants when tapped; an item it never takes, let go
// on it, does not fit; the tape still mends it.
TEST_F(House, TheLampCordAnswersAWrongItemAndItsLastSpot) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle14", 3}, {"puzzle13a", 1}}, {14, 22});
    enter("main2");
    open(14);
    Clip cord = at("panell.n14.mc14.mc14a");
    ASSERT_EQ(cord.currentLabel(), "a4");
    ASSERT_TRUE(tap(cord["objtext"]));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 4);
    wait(5000ms);
    drag(slotOf(22), cord["objtext"]);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 19);
    EXPECT_EQ(count("puzzle14"), 3);
    EXPECT_TRUE(level->holds(22));
    int progress = count("procount");
    drag(slotOf(14), cord["objtext"]);
    EXPECT_GE(count("puzzle14"), 4);
    EXPECT_GT(count("procount"), progress);  // the lamp lit is a step done
}

// Before the screwdriver has the cover off, each other part of the lamp says to undo the screws first.
TEST_F(House, TheLampsOtherPartsWaitForTheScrews) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}}, {8, 11, 12, 14});
    enter("main2");
    open(14);
    Clip cord = at("panell.n14.mc14.mc14a");
    for (int part : {8, 12, 14}) {
        SCOPED_TRACE(part);
        drag(slotOf(part), cord["objtext"]);
        EXPECT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), 22);
        EXPECT_EQ(count("puzzle14"), 0);
        wait(5000ms);
    }
    drag(slotOf(11), cord["objtext"]);
    EXPECT_EQ(count("puzzle14"), 1);
}

// The lounge's furniture that opens by hand answers a key let go on it, shut or open, as every other
// place in the house does: the sideboard before its tap and once it is open on the money, the tall
// cupboard open.
TEST_F(House, TheFurnitureThatOpensByHandSaysAKeyDoesNotFit) {
    auto answered = [this](const char* stateClip) {
        SCOPED_TRACE(stateClip);
        drag(slotOf(9), at(stateClip));
        EXPECT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), 19);
        EXPECT_TRUE(level->holds(9));
        wait(5000ms);
        ASSERT_TRUE(tap(at("panell.but")));
        wait(1000ms);
    };
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle14", 5}, {"puzzle9", 1}}, {9});
    enter("main2");
    open(10);
    answered("panell.n10.mc10.mc10a");
    open(9);
    answered("panell.n9.mc9.mc9a");
    given({{"puzzle10", 2}, {"puzzle52", 1}});
    open(10);
    ASSERT_EQ(at("panell.n10.mc10.mc10a").currentLabel(), "a3");
    answered("panell.n10.mc10.mc10a");
    EXPECT_EQ(count("puzzle10"), 2);
}

// The ladder let go on the shovel head that it is wanted for, up on the porch roof, goes up against the
// porch as it does let go beside the door.
TEST_F(House, TheLadderLetGoOnTheShovelHeadGoesUpAgainstThePorch) {
    given({{"task1", 1}, {"puzzle3", 1}}, {2});
    enter("main1");
    drag(slotOf(2), at("oc4"));
    EXPECT_EQ(count("puzzle31g"), 1);
    EXPECT_FALSE(level->holds(2));
    EXPECT_EQ(at("mc2").currentLabel(), "a2");
}

// The study's board shows its disc only once its pieces are in: opened for sorting, it still shows its
// plain grid in the room.
TEST_F(House, TheStudysBoardShowsItsDiscOnceSolved) {
    houseDoneUpToTheStudy();
    given({{"puzzle25", 1}});
    enter("main4");
    EXPECT_NE(at("mc25").currentLabel(), "a1");
    given({{"puzzle25", 2}});
    enter("main3");
    enter("main4");
    EXPECT_EQ(at("mc25").currentLabel(), "a1");
}

// In the yard itself a wrong item let go on the front door says it does not fit, and the house key
// let go anywhere on the door opens it, as in the lock's close-up.
TEST_F(House, TheFrontDoorTakesItsKeyInTheYard) {
    given({{"task1", 1}, {"tasvar1", 2}, {"puzzle7", 1}, {"puzzle10a", 1}, {"puzzle10b", 1}}, {6, 40});
    enter("main1");
    Clip door = at("door");
    drag(slotOf(6), door);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 19);
    EXPECT_EQ(count("puzzle31"), 0);
    wait(5000ms);
    drag(slotOf(40), door);
    wait(3000ms);
    EXPECT_EQ(count("puzzle31"), 1);
    EXPECT_EQ(count("puzzle34"), 1);
    EXPECT_EQ(label(), "main2");
}

// Nothing leads back to the yard: while Lia's toy is still in the boot, the front door's key says to take
// it first, on the door and in the lock's close-up alike, and the door opens once the toy is taken.
TEST_F(House, TheFrontDoorWaitsForTheToyInTheBoot) {
    given({{"task1", 1}, {"puzzle7", 1}, {"puzzle10b", 1}}, {40});
    enter("main1");
    drag(slotOf(40), at("door"));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 23);
    EXPECT_EQ(count("puzzle31"), 0);
    wait(5000ms);
    open(31);
    drag(slotOf(40), at("panell.n31.mc31.mc31a"));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 23);
    EXPECT_EQ(count("puzzle31"), 0);
    EXPECT_TRUE(level->holds(40));
    wait(5000ms);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    open(7);
    ASSERT_TRUE(tap(at("panell.n7.mc7.mc7a.oc7")));
    wait(8000ms);
    EXPECT_EQ(count("puzzle10a"), 1);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    drag(slotOf(40), at("door"));
    wait(3000ms);
    EXPECT_EQ(count("puzzle31"), 1);
    EXPECT_EQ(label(), "main2");
}

// The stool goes down under the vent when it is let go on the vent or on the wardrobe too.
TEST_F(House, TheStoolIsTakenOnTheVentAndTheWardrobe) {
    for (const char* place : {"objtext1", "mov22"}) {
        SCOPED_TRACE(place);
        handOver();
        given({{"task1", 1},
               {"puzzle31", 1},
               {"puzzle34", 1},
               {"puzzle32", 1},
               {"puzzle35", 1},
               {"puzzle19", 1},
               {"puzzle36", 0}},
              {20});
        enter("main2");
        enter("main3");
        drag(slotOf(20), at(place));
        wait(2000ms);
        EXPECT_GE(count("puzzle36"), 1);
        EXPECT_FALSE(level->holds(20));
    }
}

// With the handle, the key and the piece in the wardrobe, a tap on any of them, or on the wardrobe
// beside them, opens the token board.
TEST_F(House, AnyTapOnTheReadyWardrobeOpensItsBoard) {
    for (Point press : {Point{643, 359}, Point{643, 410}, Point{643, 578}, Point{450, 200}}) {
        SCOPED_TRACE(testing::Message() << press.x << ", " << press.y);
        handOver();
        houseDoneUpToTheStudy();
        given({{"puzzle22", 3}, {"puzzle53", 0}});
        enter("main2");
        enter("main3");
        open(22);
        ASSERT_EQ(at("panell.n22.mc22.mc22a").currentLabel(), "a4");
        stage.press(press);
        stage.release(press);
        wait(1500ms);
        EXPECT_EQ(label(), "zoom53");
    }
}

// The wardrobe and the study's cabinet take their things in order, the case its buttons once its covers
// are open, the crate the knife out of its paper. One let go there before its turn is kept and answered
// with what the place still waits for, not with "does not fit"; the one in turn fits.
TEST_F(House, AThingLetGoBeforeItsTurnSaysWhatIsStillToDo) {
    struct Case {
        const char* room;
        int spot;
        int early;
        int message;
        int inTurn;
        const char* counter;
        bool pressFirst = false;  // the place is pressed before the one in turn is let go
        int cabinet = 0;          // the cabinet's stage: at 1 its halves are in and its star panel waits
    };
    const Case cases[] = {{"main3", 22, 21, 16, 19, "puzzle22"},         // the key before the handle
                          {"main3", 22, 24, 16, 19, "puzzle22"},         // the piece before the handle
                          {"main4", 30, 37, 17, 29, "puzzle30a"},        // the key before the halves of the piece
                          {"main4", 29, 23, 24, 23, "puzzle29a", true},  // a button before the covers are open
                          {"main4", 30, 37, 26, 0, "", false, 1},        // the key before the star panel
                          {"main4", 28, 32, 25, 35, "puzzle28"},         // the knife still in its paper
                          {"main4", 28, 43, 25, 35, "puzzle28"}};        // the paper undone, the knife not taken
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.spot << ", item " << c.early);
        handOver();
        houseDoneUpToTheStudy();
        given({{"puzzle22", 0},
               {"puzzle30", c.cabinet},
               {"puzzle30a", c.cabinet},
               {"puzzle30b", c.cabinet},
               {"puzzle28", 0},
               {"puzzle29", 0},
               {"puzzle29a", 0}},
              {c.early, c.inTurn ? c.inTurn : c.early});
        enter("main2");
        enter("main3");
        if (std::string(c.room) == "main4") enter("main4");
        open(c.spot);
        Clip place = at("panell.n" + std::to_string(c.spot) + ".mc" + std::to_string(c.spot) + ".mc" +
                        std::to_string(c.spot) + "a");
        drag(slotOf(c.early), place);
        EXPECT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), c.message);
        EXPECT_TRUE(level->holds(c.early));
        if (!c.inTurn) continue;
        wait(5000ms);
        if (c.pressFirst) {
            ASSERT_TRUE(tap(place));
            wait(1000ms);
        }
        drag(slotOf(c.inTurn), place);
        EXPECT_EQ(count(c.counter), 1);
        EXPECT_FALSE(level->holds(c.inTurn));
    }
}

// A close-up shows what else it takes in as the room shows it: the top drawer's the bottom drawer's box,
// the bottom drawer's the top drawer pulled out (with its handle, then without), and the lounge's
// close-ups by the desk the lamp's glow once it is mended.
TEST_F(House, EachCloseUpShowsItsNeighboursAsTheRoomDoes) {
    struct Case {
        const char* room;
        int spot;
        const char* counter;
        int value;
        const char* clip;
        int frame;
    };
    const Case cases[] = {{"main3", 18, "puzzle21", 0, "box", 1},    {"main3", 18, "puzzle21", 2, "box", 2},
                          {"main3", 21, "puzzle18", 0, "drawer", 1}, {"main3", 21, "puzzle18", 2, "drawer", 2},
                          {"main3", 21, "puzzle18", 3, "drawer", 3}, {"main2", 9, "puzzle14", 3, "lamp", 1},
                          {"main2", 9, "puzzle14", 4, "lamp", 2},    {"main2", 13, "puzzle14", 5, "lamp", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.spot << ", " << c.counter << " " << c.value);
        handOver();
        houseDoneUpToTheStudy();
        given({{"puzzle9", 0}, {"puzzle13", 0}, {"puzzle13a", 0}, {c.counter, c.value}});
        enter(c.room);
        open(c.spot);
        EXPECT_EQ(at("panell.n" + std::to_string(c.spot) + "." + c.clip).currentFrame(), c.frame);
    }
}

// The knife's paper undone and the note's halves laid together show so in the strip, until the knife is
// taken out and the case is opened.
TEST_F(House, TheUnwrappedKnifeAndTheJoinedNoteShowSoInTheStrip) {
    houseDoneUpToTheStudy();
    given({{"puzzle24", 2}, {"puzzle24a", 1}, {"ipuzzle7", 0}}, {26, 27, 32});
    enter("main2");
    enter("main3");
    enter("main4");
    look(32);
    ASSERT_EQ(view(), "iner7");
    ASSERT_TRUE(tap(at("panell.mc")));
    wait(1000ms);
    EXPECT_EQ(count("ipuzzle7"), 1);
    EXPECT_TRUE(level->holds(unwrappedKnifeItem));
    EXPECT_FALSE(level->holds(wrappedKnifeItem));
    ASSERT_TRUE(tap(at("panell.mc.ioc7")));
    wait(2000ms);
    EXPECT_FALSE(level->holds(unwrappedKnifeItem));
    EXPECT_TRUE(level->holds(35));
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    wait(1000ms);
    look(27);
    ASSERT_EQ(view(), "iner8");
    drag(slotOf(26), at("panell.mc"));
    wait(1000ms);
    EXPECT_EQ(count("ipuzzle8"), 2);
    EXPECT_TRUE(level->holds(joinedNoteItem));
    EXPECT_FALSE(level->holds(halfNoteItem));
}

// The small box opened by its key shows open in the strip, with the button inside, until the button is
// taken.
TEST_F(House, TheOpenedBoxShowsOpenInTheStrip) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle9", 2}, {"puzzle13", 2}}, {shutBoxItem, 9});
    enter("main2");
    look(shutBoxItem);
    ASSERT_EQ(view(), "iner4");
    drag(slotOf(9), at("panell.mc"));
    EXPECT_EQ(count("ipuzzle4"), 1);
    EXPECT_TRUE(level->holds(openBoxItem));
    EXPECT_FALSE(level->holds(shutBoxItem));
    ASSERT_TRUE(tap(at("panell.mc.ioc4")));
    wait(2000ms);
    EXPECT_FALSE(level->holds(openBoxItem));
    EXPECT_TRUE(level->holds(23));
}

// The box's lock, with Grandad's scroll carried but not yet read, says to read it rather than to find
// the clue.
TEST_F(House, ALockWhoseClueIsCarriedUnreadSaysToReadIt) {
    given({{"puzzle2", 1}, {"ipuzzle3", 1}}, {22, 5});
    look(5);
    ASSERT_EQ(view(), "iner3");
    ASSERT_TRUE(tap(at("panell.mc.objtext")));
    EXPECT_EQ(at("Mtxt").currentFrame(), 20);
}

// The scene hint of the study is the study's own: one paid for room 4 shows at once, unasked.
TEST_F(House, TheSceneHintIsKeyedByTheRoomsNumber) {
    shell.wallet.scenes.insert({5, 4});
    given({{"task1", 1}});
    enter("main4");
    shell.wallet.asked.clear();
    ASSERT_TRUE(tap(level->mcGamePlayUI()["s_hint"]));
    wait(500ms);
    EXPECT_TRUE(shell.wallet.asked.empty());
    EXPECT_TRUE(at("BGHintpath_mc").visible());
    EXPECT_EQ(at("BGHintpath_mc").currentFrame(), 24);
}

// The key and the box left behind in the lounge are shown in the lounge, from the study and its panels
// alike, instead of sending the player between the bedroom and the study for ever.
TEST_F(House, HintsForTheLoungesKeyLeadBackToTheLounge) {
    houseDoneUpToTheStudy();
    given({{"puzzle9", 1}, {"puzzle23", 1}, {"puzzle26", 1}, {"puzzle25", 3}, {"puzzle24", 2}, {"puzzle24a", 1}});
    enter("main4");
    askHint();
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(at("BGHintpath_mc").currentFrame(), 9);
    EXPECT_EQ(shell.wallet.asked.back(), "hint 56009");
}

// The second half of the note is laid on the first wherever the player opens it in the house.
TEST_F(House, TheNoteJoinsInTheLoungeAndTheBedroomToo) {
    for (const char* room : {"main2", "main3"}) {
        SCOPED_TRACE(room);
        handOver();
        houseDoneUpToTheStudy();
        given({{"puzzle24", 2}, {"puzzle24a", 1}, {"ipuzzle8", 0}}, {26, 27});
        enter(room);
        look(27);
        ASSERT_EQ(view(), "iner8");
        drag(slotOf(26), at("panell.mc"));
        EXPECT_EQ(count("ipuzzle8"), 2);
    }
}

// The cloth's wipe or the note's joining cut short by leaving still moves the hints on: the next one is
// the box's lid, not the picture again.
TEST_F(House, AStepLeftInMidAnimationDoesNotHoldTheHintsBack) {
    houseDoneUpToTheStudy();
    given({{"puzzle23", 1},
           {"puzzle26", 1},
           {"puzzle25", 3},
           {"puzzle24", 2},
           {"puzzle24a", 1},
           {"ipuzzle8", 2},
           {"puzzle29", 4},
           {"puzzle29c", 1},
           {"ipuzzle7", 2},
           {"puzzle28", 2},
           {"puzzle27", 1}},
          {36});
    enter("main4");
    askHint();
    EXPECT_EQ(shell.wallet.asked.back(), "hint 5136");  // the box of item 36, not hot spot 35 again
}

// A solved screen lands once on its panel, which plays on by itself.
TEST_F(House, TheArmsAroundTheSelectorOpenTheCabinetOnce) {
    houseDoneUpToTheStudy();
    given({{"puzzle30", 1}, {"puzzle30a", 1}, {"puzzle30b", 1}});
    enter("main4");
    level->goTo("zoom54");
    wait(500ms);
    Clip board = at("puz44");
    for (const char* t : {"r1", "rot", "i17", "rot", "i18", "rot", "r1", "rot", "i14", "rot", "i15", "rot",
                          "r1", "rot", "i11", "rot", "i12", "rot", "r1", "rot", "i8",  "rot", "r2",  "rot",
                          "r2", "rot", "r2",  "rot", "r2",  "rot", "r2", "rot", "i9",  "r2",  "rot"}) {
        ASSERT_TRUE(tap(board[t])) << t;
        wait(900ms);
    }
    wait(3000ms);
    EXPECT_EQ(count("puzzle54"), 1);
    EXPECT_EQ(label(), "main4");
    EXPECT_EQ(view(), "a30");
    EXPECT_EQ(count("puzzle30"), 2);
    EXPECT_EQ(std::count(speaker.started.begin(), speaker.started.end(), "woodslide_5"), 1);
}

// The bar's hint price is the screen's own picture: paid once, the tag stays off.
TEST_F(House, APaidScreenHintShowsNoPriceOnReturn) {
    given({{"task1", 1}, {"puzzle14", 5}, {"puzzle10", 1}});
    enter("main2");
    level->goTo("zoom52");
    wait(500ms);
    EXPECT_TRUE(bar("hint_btn.txt").visible());
    askHint();
    EXPECT_EQ(shell.wallet.asked.back(), "hint 5708");
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    ASSERT_TRUE(tap(at("butt")));
    wait(1000ms);
    level->goTo("zoom52");
    wait(500ms);
    EXPECT_FALSE(bar("hint_btn.txt").visible());
}

// The bar's hint tag names what the wallet will charge, which follows the balance.
TEST_F(House, TheBarsHintTagNamesWhatAHintCostsNow) {
    given({{"task1", 1}, {"puzzle14", 5}, {"puzzle10", 1}});
    enter("main2");
    shell.wallet.price = 10;
    level->goTo("zoom52");
    wait(500ms);
    EXPECT_EQ(bar("hint_btn.txt.txt1").text(), "-10");
    shell.wallet.price = 5;
    level->updateCoins();
    EXPECT_EQ(bar("hint_btn.txt.txt1").text(), "-5");
}

// No arrow of the house leads to the shed or the loft, whose panels would use up what the house needs.
TEST_F(House, NoArrowLeadsToTheShedOrTheLoft) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle32", 1}, {"puzzle35", 1}});
    for (const char* room : {"main2", "main3", "main4"}) {
        enter(room);
        for (const char* far : {"main5", "main6"}) EXPECT_FALSE(level->gameMc().find(far)) << far << " in " << room;
    }
}

// The music plays at full volume in the yard, the lounge and the bedroom while no close-up is open, and
// softly under a close-up, in the study, and in the shed beyond it, which keeps the study's track.
TEST_F(House, TheMusicPlaysSoftlyFromTheStudyOnAndUnderACloseUp) {
    auto musicVolume = [&](const char* track) -> std::optional<float> {
        for (const auto& [channel, sound] : speaker.playing) {
            if (sound != track) continue;
            auto set = speaker.volumes.find(channel);
            return set == speaker.volumes.end() ? 1.f : set->second;
        }
        return std::nullopt;
    };
    wait(1500ms);
    EXPECT_EQ(musicVolume("MsoundBg5"), std::optional(1.f)) << "the yard";
    open(1);
    wait(1500ms);
    EXPECT_EQ(musicVolume("MsoundBg5"), std::optional(0.3f)) << "under a close-up";

    given({{"puzzle31", 1}, {"puzzle34", 1}, {"puzzle32", 1}, {"puzzle35", 1}});
    const std::tuple<const char*, const char*, float> rooms[] = {{"main2", "MsoundBg5a", 1.f},
                                                                 {"main3", "MsoundBg5b", 1.f},
                                                                 {"main4", "MsoundBg5c", 0.3f},
                                                                 {"main5", "MsoundBg5c", 0.3f}};
    for (auto [room, track, volume] : rooms) {
        enter(room);
        wait(1500ms);
        EXPECT_EQ(musicVolume(track), std::optional(volume)) << room;
    }
}

// The house's three screens: the room each stands in, the counters that lead up to it, the counter its
// solve sets, the panel that solve opens and what that panel's own counter then reads; and the presses
// that move its board off the start, for the driver's answer to begin from.
struct Screen {
    const char* screen;
    const char* room;
    std::initializer_list<std::pair<const char*, int>> before;
    const char* solved;
    const char* panel;
    const char* after;
    int afterValue;
    std::initializer_list<const char*> firstMoves;
};

// clang-format off
constexpr Screen screens[] = {
    {"zoom52", "main2", {{"puzzle14", 5}, {"puzzle10", 1}}, "puzzle52", "a10", "puzzle10", 2,
     {"puz42.n5", "puz42.n2", "puz42.n9"}},
    {"zoom53", "main3", {{"puzzle22", 3}}, "puzzle53", "a22", "puzzle22", 4,
     {"puz43.i5", "puz43.i2"}},
    {"zoom54", "main4", {{"puzzle30", 1}, {"puzzle30a", 1}, {"puzzle30b", 1}}, "puzzle54", "a30", "puzzle30", 2,
     {"puz44.rot", "puz44.r2", "puz44.rot"}},
};
// clang-format on

// The house done up to the study, the counters that lead to the screen, and the screen open in its room.
void House::openScreen(const Screen& s) {
    handOver();
    houseDoneUpToTheStudy();
    given(s.before);
    enter(s.room);
    level->goTo(s.screen);
    wait(500ms);
}

// The screen solved, play is back in its room on the panel the solve opens, and that panel has played on.
void House::expectOnItsPanel(const Screen& s) {
    EXPECT_EQ(count(s.solved), 1);
    EXPECT_EQ(label(), s.room);
    EXPECT_EQ(view(), s.panel);
    EXPECT_EQ(count(s.after), s.afterValue);
}

// Every screen's skip, paid, lands on the panel that solving it opens, and the panel plays on; it
// counts no progress.
TEST_F(House, EachScreenSkipsOntoItsPanel) {
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.screen);
        ASSERT_NO_FATAL_FAILURE(openScreen(s));
        int progress = count("procount");
        ASSERT_TRUE(tap(bar("skipbtn")));
        wait(3000ms);
        expectOnItsPanel(s);
        EXPECT_EQ(count("procount"), progress);
    }
}

// The test driver's answer to each screen: from a position moved off the start, the presses it names
// solve the board as a player's would; the winning move leaves the board in view a moment, solved, under
// the bar's plate, and the screen lands on its panel.
TEST_F(House, EachScreenIsSolvedByTheDriversPresses) {
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.screen);
        ASSERT_NO_FATAL_FAILURE(openScreen(s));
        int progress = count("procount");
        for (const char* move : s.firstMoves) {
            ASSERT_TRUE(tap(at(move))) << move;
            wait(900ms);
        }
        int presses = solveSeeingTheMoment();
        wait(1000ms);
        EXPECT_GT(presses, 0);
        EXPECT_LT(presses, 240);
        expectOnItsPanel(s);
        EXPECT_GT(count("procount"), progress);  // the panel opening on the solve is a step done
    }
}

// The lid's own skip is offered once the wiped picture shows where the tiles go; before, its cover says
// that a clue is missing.
TEST_F(House, TheLidSkipsOnceItsClueIsSeen) {
    houseDoneUpToTheStudy();
    given({{"puzzle25", 3}}, {36});
    enter("main4");
    look(36);
    ASSERT_EQ(view(), "iner9");
    EXPECT_FALSE(level->mcGamePlayUI()["txtobject_mc"].visible()) << "the box's name lies over its board";
    EXPECT_FALSE(at("panell.mc.skipbtn").visible());
    ASSERT_TRUE(tap(at("panell.mc.objtext")));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 2);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    wait(1000ms);

    given({{"puzzle27", 2}});
    look(36);
    ASSERT_TRUE(tap(at("panell.mc.skipbtn")));
    wait(3000ms);
    EXPECT_EQ(count("ipuzzle9"), 1);
    EXPECT_EQ(shell.wallet.asked.back(), "skip 55");
    EXPECT_TRUE(at("panell.mc.ioc9").visible());
}

// Before the plaque was read close up the safe's wheels lie under a note that names it, and every press
// on them says so again, each for its full time; after, a wrong code says so, and with the wheels at the
// answer the hint points at the lock button, from the same table the lock reads.
TEST_F(House, TheSafeOpensWithThePlaquesCode) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle12", 1}});
    enter("main2");
    open(12);
    Clip message = at("Mtxt");
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(tap(at("panell.n12.mc12.mc12a.objtext")));
        EXPECT_TRUE(message.visible());
        EXPECT_EQ(message.currentFrame(), 21);
        wait(3000ms);
    }
    EXPECT_TRUE(message.visible());  // four seconds from the last press, not from the first
    EXPECT_EQ(at("panell.n12.mc12.mc12a.a1").currentFrame(), 1);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);

    given({{"puzzle11a", 1}});
    open(12);
    Clip lock = at("panell.n12.mc12.mc12a");
    ASSERT_TRUE(tap(at("panell.n12.lock1")));
    EXPECT_EQ(at("Mtxt").currentFrame(), 5);
    EXPECT_EQ(count("puzzle12"), 1);
    const std::vector<int> answer = boards::level5::panel12Lock().answer;
    for (int w = 1; w <= 4; ++w) {
        while (lock.numbered("a", w).currentFrame() != answer[static_cast<std::size_t>(w - 1)]) {
            ASSERT_TRUE(tap(lock.numbered("n", w)));
        }
    }
    askHint();
    EXPECT_EQ(shell.wallet.asked.back(), "hint 52755");
    ASSERT_TRUE(tap(at("panell.n12.lock1")));
    wait(2000ms);
    EXPECT_EQ(count("puzzle12"), 2);
    EXPECT_EQ(lock.currentLabel(), "a3");
}

// A wrong code on a lock says so and leaves the hint on show beside it; the lock's opening clears it.
TEST_F(House, AWrongCodeLeavesTheHintOnShowAndTheOpeningClearsIt) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle17", 1}, {"puzzle18", 1}}, {18});
    enter("main3");
    open(18);
    askHint();  // the book, still unread in the strip, holds the code
    ASSERT_TRUE(at("InvenHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.n18.lock1")));
    EXPECT_EQ(at("Mtxt").currentFrame(), 5);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_TRUE(at("InvenHintpath_mc").visible()) << "a wrong code took the hint away";

    given({{"ipuzzle5", 1}});  // the book read
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    open(18);
    Clip lock = at("panell.n18.mc18.mc18a");
    const std::vector<int> answer = boards::level5::panel18Lock().answer;
    for (int w = 1; w <= 4; ++w) {
        while (lock.numbered("n", w).currentFrame() != answer[static_cast<std::size_t>(w - 1)]) {
            ASSERT_TRUE(tap(lock.numbered("a", w)));
        }
    }
    askHint();
    ASSERT_TRUE(at("FreeZoomHintpath_mc").visible());
    ASSERT_TRUE(tap(at("panell.n18.lock1")));
    EXPECT_FALSE(at("FreeZoomHintpath_mc").visible());
    wait(2000ms);
    EXPECT_EQ(count("puzzle18"), 2);
}

// No arrow leads to the shed, but a game saved there opens there, and its panels play as far as their
// steps go: a piece taken, and the two goblets set on the shelf one after the other from one slot.
TEST_F(House, TheShedOpensFromAGameSavedThere) {
    Object saved = shell.game(5);
    saved.set("saved", Value("saved"));
    saved.set("labelname", Value("main5"));
    handOver();
    ASSERT_EQ(label(), "main5");
    ASSERT_TRUE(at("stxt").visible());
    ASSERT_TRUE(tap(at("stxt.skipbtn")));
    wait(500ms);
    EXPECT_FALSE(at("stxt").visible());
    EXPECT_EQ(count("panel1"), 0) << "only the end letter marks the level's end";

    open(37);
    ASSERT_TRUE(tap(at("panell.n37.oc29")));
    wait(3000ms);
    EXPECT_EQ(count("puzzle37"), 1);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);

    given({{"Gobj1", 2}}, {30});
    open(39);
    ASSERT_TRUE(tap(at("panell.n39.mc39.mc39a")));
    wait(2000ms);
    ASSERT_EQ(count("puzzle39"), 1);
    drag(slotOf(30), at("panell.n39.mc39.mc39a"));
    EXPECT_EQ(count("puzzle39"), 2);
    EXPECT_EQ(count("Gobj1"), 1);
    EXPECT_EQ(count("panel9"), 1);
    drag(slotOf(30), at("panell.n39.mc39.mc39a"));
    EXPECT_EQ(count("puzzle39"), 3);
    EXPECT_EQ(count("Gobj1"), 0);
    EXPECT_FALSE(level->holds(30));
    ASSERT_TRUE(tap(at("panell.n39.mc39.mc39a.oc31")));
    wait(3000ms);
    EXPECT_EQ(count("puzzle39"), 4);
}

// The loft with its tiles solved shows the task card's backdrop without holding the player: the loft's
// close-ups still open, and the task button brings the card in and takes it away again.
TEST_F(House, TheSolvedLoftShowsTheCardAndLeavesThePlayerFree) {
    given({{"task1", 1}, {"panel8", 1}, {"puzzle47", 3}});
    enter("main6");
    wait(3000ms);
    EXPECT_EQ(count("tasvar4"), 1);
    EXPECT_TRUE(level->inputOn());
    open(41);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    ASSERT_TRUE(tap(level->mcGamePlayUI()["taskl"]));
    wait(1100ms);
    EXPECT_TRUE(at("taskcompl").visible());
    wait(4000ms);
    EXPECT_FALSE(at("taskalpha").visible());
    EXPECT_TRUE(level->inputOn());
}

// The loft's tile ring clicks at every press; a tile picked up trades only with a neighbour on the ring,
// and a press on the tile across from it puts it down instead of picking that one up.
TEST_F(House, TheLoftsTilesTradeWithNeighboursAndAFarTileDropsTheChoice) {
    given({{"task1", 1}, {"panel8", 1}, {"puzzle47", 2}});
    enter("main6");
    open(47);
    Clip ring = at("panell.n47.mc47.mc47a.puzz47");
    auto frames = [&] {
        std::vector<int> f;
        for (int k = 1; k <= 4; ++k) f.push_back(ring.numbered("t", k).currentFrame());
        return f;
    };
    auto played = [&](const char* sound) { return std::count(speaker.started.begin(), speaker.started.end(), sound); };
    ASSERT_EQ(frames(), (std::vector<int>{1, 2, 3, 4}));
    speaker.started.clear();
    for (const char* tile : {"t1", "t3", "t2"}) ASSERT_TRUE(tap(ring[tile]));
    wait(1000ms);
    EXPECT_EQ(frames(), (std::vector<int>{1, 2, 3, 4})) << "tile 3 put tile 1 down; tile 2 is up";
    EXPECT_EQ(played("metalclick12_5"), 3);
    EXPECT_EQ(played("metalswap_5"), 0);
    ASSERT_TRUE(tap(ring["t3"]));
    wait(1000ms);
    EXPECT_EQ(frames(), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(played("metalswap_5"), 1);
}

// The two rings, which no arrow reaches: a pointer trades angles only with one of its own ring, and
// with every pointer facing out the screen lands on panel 16 over the lounge.
TEST_F(House, TheRingsTurnHomeAndLandOnTheButtonsPanel) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}});
    enter("main2");
    level->goTo("zoom51");
    wait(500ms);
    Clip board = at("puzz3");
    const float homes[8] = {0, 45, 90, 135, 180, -135, -90, -45};
    auto angle = [](const Clip& c) { return (static_cast<int>(std::lround(c.rotation())) % 360 + 360) % 360; };
    auto home = [&](int k) { return (static_cast<int>(homes[k - 1]) + 360) % 360; };
    EXPECT_EQ(angle(board["i2"]), 315) << "pointers start turned";

    // A pointer of the other ring drops the choice: nothing turns.
    ASSERT_TRUE(tap(board["i2"]));
    ASSERT_TRUE(tap(board["n5"]));
    wait(1500ms);
    EXPECT_EQ(angle(board["i2"]), 315);

    for (const char* ring : {"i", "n"}) {
        for (int k = 1; k <= 8; ++k) {
            if (angle(board.numbered(ring, k)) == home(k)) continue;
            int j = k + 1;
            while (angle(board.numbered(ring, j)) != home(k)) ++j;
            ASSERT_TRUE(tap(board.numbered(ring, k)));
            ASSERT_TRUE(tap(board.numbered(ring, j)));
            wait(1500ms);
        }
    }
    EXPECT_EQ(label(), "zoom51");
    EXPECT_TRUE(bar("solved").visible());
    wait(engine::Level::kSolvedHold);
    EXPECT_EQ(count("puzzle51"), 1);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "a16");
    EXPECT_TRUE(at("panell.n16.oc16").visible());
}

// The tin robot may be left in the boot for good. The money found first is acknowledged on its own card,
// which turns to the third task; the task button then names the first task still open, the robot.
TEST_F(House, TheTaskCardNamesTheFirstTaskStillOpen) {
    given({{"task1", 1}, {"puzzle31", 1}, {"puzzle34", 1}, {"puzzle14", 5}, {"puzzle10", 2}});
    enter("main2");
    open(10);
    ASSERT_TRUE(tap(at("panell.n10.mc10.mc10a.oc10")));
    wait(8000ms);
    EXPECT_EQ(count("tasvar2"), 2);
    EXPECT_EQ(count("tasvar1"), 0);
    EXPECT_EQ(at("taskcompl.txt").currentFrame(), 3);
    ASSERT_TRUE(tap(at("panell.but")));
    wait(1000ms);
    ASSERT_TRUE(tap(level->mcGamePlayUI()["taskl"]));
    wait(200ms);
    EXPECT_EQ(at("taskcompl.txt").currentFrame(), 1);
    wait(4000ms);
}

using Steps = std::vector<std::pair<const char*, int>>;

// Where a hint points inside a panel or an inner view: at that state, the pointer's frame is the one the
// hint script names, and a press on the pointer reaches what it marks. `marks` lists what the pointer
// may stand on; where two pickables share one frame, either one still there will do.
struct Pointer {
    const char* room;
    int spot;  // the hot spot that opens the panel, or 0 for an inner view or the room itself
    int item;  // the item that opens the inner view, or 0 for the room
    Steps done;
    int frame;
    std::vector<const char*> marks;
    std::vector<int> carried = {};
};

// These steps, then those.
Steps plus(Steps steps, const Steps& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}
// What the rows of one panel share: the steps of their room done before that panel's state.
const Steps bedroomBefore22 = {{"puzzle17", 1}, {"ipuzzle5", 1},  {"puzzle18", 3}, {"puzzle19", 1}, {"puzzle36", 1},
                               {"puzzle15", 2}, {"puzzle20a", 1}, {"puzzle20", 2}, {"ipuzzle6", 1}, {"puzzle21", 3}};
const Steps studyBefore29 = {{"puzzle23", 1}, {"puzzle24", 2}, {"puzzle24a", 1}, {"ipuzzle8", 1}};
const Steps studyBefore30 = plus(studyBefore29, {{"puzzle29", 4}, {"puzzle29c", 1}, {"ipuzzle7", 2}, {"puzzle28", 2}});
// Panel 30 from its third step on has these done too.
const Steps studyBefore30Step3 =
    plus(studyBefore30, {{"puzzle25", 3}, {"puzzle26", 1}, {"puzzle27", 1}, {"ipuzzle9", 2}});

const std::vector<Pointer>& pointers() {
    // What every room past the yard needs behind it: the yard's door, the lounge's lamp and hall door.
    static const std::vector<Pointer> table = {
        {"main1", 1, 0, {}, 1, {"panell.n1.oc1"}},
        {"main1", 2, 0, {{"puzzle1", 1}, {"puzzle31f", 1}}, 2, {"panell.n2.oc2"}},
        {"main1", 3, 0, {}, 3, {"panell.n3.oc3"}},
        {"main1", 4, 0, {{"puzzle31g", 1}}, 4, {"panell.n4.oc4"}},
        {"main1", 5, 0, {}, 5, {"panell.n5.oc5"}},
        {"main1", 6, 0, {{"puzzle6", 1}}, 6, {"panell.n6.mc6.mc6a.oc1"}},
        {"main1", 7, 0, {{"puzzle7", 1}}, 60, {"panell.n7.mc7.mc7a.oc7"}},
        {"main1", 7, 0, {{"puzzle7", 1}, {"puzzle10a", 1}}, 61, {"panell.n7.mc7.mc7a.oc40"}},
        {"main1", 0, 22, {}, 9, {"panell.mc"}},
        {"main1", 0, 5, {}, 10, {"panell.mc"}},
        {"main1",
         0,
         5,
         {{"ipuzzle3", 2}, {"puzzle1", 1}, {"puzzle31f", 1}, {"puzzle2", 1}, {"ipuzzle2", 1}},
         11,
         {"panell.mc.ioc1"}},
        {"main2", 8, 0, {}, 12, {"panell.n8.oc8"}},
        {"main2", 9, 0, {}, 13, {"panell.n9.mc9.mc9a"}},
        {"main2", 9, 0, {{"puzzle9", 1}}, 14, {"panell.n9.mc9.mc9a.oc9"}},
        {"main2", 10, 0, {{"puzzle14", 5}}, 15, {"panell.n10.mc10.mc10a"}},
        {"main2", 10, 0, {{"puzzle14", 5}, {"puzzle10", 1}}, 16, {"panell.n10.mc10.mc10a.zoom52"}},
        {"main2",
         10,
         0,
         {{"puzzle14", 5}, {"puzzle10", 2}},
         62,
         {"panell.n10.mc10.mc10a.oc10", "panell.n10.mc10.mc10a.oc41"}},
        {"main2", 10, 0, {{"puzzle14", 5}, {"puzzle10", 2}, {"puzzle4a", 1}}, 62, {"panell.n10.mc10.mc10a.oc41"}},
        {"main2", 10, 0, {{"puzzle14", 5}, {"puzzle10", 2}, {"puzzle4b", 1}}, 62, {"panell.n10.mc10.mc10a.oc10"}},
        {"main2", 12, 0, {}, 18, {"panell.n12.mc12.mc12a"}},
        {"main2",
         12,
         0,
         {{"puzzle12", 2}, {"puzzle11a", 1}},
         19,
         {"panell.n12.mc12.mc12a.oc11", "panell.n12.mc12.mc12a.oc12"}},
        {"main2", 12, 0, {{"puzzle12", 3}, {"puzzle11a", 1}}, 19, {"panell.n12.mc12.mc12a.oc11"}},
        {"main2", 12, 0, {{"puzzle12", 2}, {"puzzle11a", 1}, {"puzzle12a", 1}}, 19, {"panell.n12.mc12.mc12a.oc12"}},
        {"main2", 13, 0, {}, 20, {"panell.n13.mc13.mc13a"}},
        {"main2", 13, 0, {{"puzzle13", 1}}, 21, {"panell.n13.mc13.mc13a.oc13"}},
        {"main2", 13, 0, {{"puzzle13", 2}}, 22, {"panell.n13.mc13.mc13a.oc14"}},
        {"main2", 0, openBoxItem, {{"puzzle9", 2}, {"ipuzzle4", 1}}, 23, {"panell.mc.ioc4"}},
        {"main3", 15, 0, {}, 24, {"panell.n15.mc15.mc15a"}},
        {"main3", 15, 0, {{"puzzle15", 1}}, 25, {"panell.n15.mc15.mc15a.oc15"}},
        {"main3", 16, 0, {}, 26, {"panell.n16.oc16"}},
        {"main3", 17, 0, {}, 27, {"panell.n17.oc17"}},
        {"main3", 18, 0, {}, 28, {"panell.n18.mc18.mc18a"}},
        {"main3", 18, 0, {{"puzzle17", 1}, {"ipuzzle5", 1}, {"puzzle18", 2}}, 29, {"panell.n18.mc18.mc18a.oc18"}},
        {"main3", 19, 0, {}, 30, {"panell.n19.oc19"}},
        {"main3", 20, 0, {{"puzzle36", 1}, {"puzzle15", 2}, {"puzzle20", 1}}, 31, {"panell.n20.mc20.mc20a.oc20"}},
        {"main3", 20, 0, {{"puzzle36", 1}, {"puzzle15", 2}, {"puzzle20", 2}}, 32, {"panell.n20.mc20.mc20a.oc20a"}},
        {"main3", 21, 0, {}, 33, {"panell.n21.mc21.mc21a"}},
        {"main3",
         21,
         0,
         {{"puzzle21", 2}, {"puzzle19", 1}, {"puzzle36", 1}, {"puzzle15", 2}, {"puzzle20", 2}, {"ipuzzle6", 1}},
         34,
         {"panell.n21.mc21.mc21a.oc21"}},
        {"main3", 22, 0, plus({{"puzzle22", 3}}, bedroomBefore22), 36, {"panell.n22.mc22.mc22a.zoom53"}},
        {"main3", 22, 0, plus({{"puzzle22", 4}}, bedroomBefore22), 35, {"panell.n22.mc22.mc22a.oc22"}},
        {"main3", 0, 18, {}, 37, {"panell.mc"}},
        {"main3", 0, 33, {}, 38, {"panell.mc"}},
        {"main4", 23, 0, {}, 45, {"panell.n23.oc23"}},
        {"main4", 24, 0, {{"puzzle23", 1}, {"puzzle24", 1}}, 46, {"panell.n24.mc24.mc24a.oc24"}},
        {"main4", 24, 0, {{"puzzle23", 1}, {"puzzle24", 2}}, 47, {"panell.n24.mc24.mc24a.oc24a"}},
        {"main4", 25, 0, {}, 48, {"panell.n25.mc25.mc25a"}},
        {"main4", 25, 0, {{"puzzle25", 2}}, 49, {"panell.n25.mc25.mc25a.oc25"}},
        {"main4", 26, 0, {}, 50, {"panell.n26.oc26"}},
        {"main4",
         28,
         0,
         {{"puzzle23", 1},
          {"puzzle24", 2},
          {"puzzle24a", 1},
          {"puzzle9", 2},
          {"puzzle13", 2},
          {"puzzle16", 1},
          {"ipuzzle4", 2},
          {"ipuzzle8", 1},
          {"puzzle29", 4},
          {"ipuzzle7", 2},
          {"puzzle28", 1}},
         51,
         {"panell.n28.mc28.mc28a.oc28"}},
        {"main4", 29, 0, {}, 52, {"panell.n29.mc29.mc29a"}},
        {"main4", 29, 0, plus({{"puzzle29", 3}}, studyBefore29), 53, {"panell.n29.mc29.mc29a.oc29"}},
        {"main4", 29, 0, plus({{"puzzle29", 4}}, studyBefore29), 54, {"panell.n29.mc29.mc29a.oc29a"}},
        {"main4", 30, 0, plus({{"puzzle30", 1}}, studyBefore30), 56, {"panell.n30.mc30.mc30a.zoom54"}},
        {"main4", 30, 0, plus({{"puzzle30", 3}}, studyBefore30Step3), 57, {"panell.n30.mc30.mc30a.oc30"}},
        {"main4", 0, 32, {}, 58, {"panell.mc"}},
        {"main4", 0, unwrappedKnifeItem, {{"ipuzzle7", 1}}, 58, {"panell.mc.ioc7"}},
        {"main4", 0, 36, {{"puzzle26", 1}, {"puzzle27", 1}, {"ipuzzle9", 1}}, 59, {"panell.mc.ioc9"}},
    };
    return table;
}

// The hand of an item hint ends on the need-area that takes the item, in every panel and view that
// shares its path.
const std::vector<Pointer>& dragEnds() {
    static const std::vector<Pointer> table = {
        {"main1", 2, 0, {{"puzzle1", 1}}, 9, {"panell.n2.mc2.mc2a.objtext"}, {1}},
        {"main1",
         6,
         0,
         {{"puzzle5", 1}, {"puzzle3", 1}, {"puzzle31g", 1}, {"puzzle4", 1}, {"ipuzzle1", 2}},
         11,
         {"panell.n6.mc6.mc6a.objtext"},
         {7}},
        {"main1",
         7,
         0,
         {{"puzzle1", 1},
          {"puzzle3", 1},
          {"puzzle5", 1},
          {"puzzle31f", 1},
          {"puzzle2", 1},
          {"puzzle31g", 1},
          {"puzzle4", 1},
          {"ipuzzle1", 2},
          {"puzzle6", 2},
          {"ipuzzle2", 1},
          {"ipuzzle3", 3}},
         11,
         {"panell.n7.mc7.mc7a.objtext"},
         {39}},
        {"main1", 0, 3, {{"puzzle5", 1}}, 11, {"panell.mc.objtext"}, {4}},
        // The ladder and the stool go onto spots of the rooms themselves.
        {"main1",
         0,
         0,
         {{"puzzle1", 1}, {"puzzle3", 1}, {"puzzle5", 1}, {"puzzle31f", 1}, {"puzzle2", 1}},
         11,
         {"mc2"},
         {2}},
        {"main2",
         14,
         0,
         {{"puzzle14", 0}, {"puzzle11a", 1}, {"puzzle12", 3}},
         16,
         {"panell.n14.mc14.mc14a.objtext"},
         {11}},
        {"main2", 0, 13, {{"puzzle9", 2}}, 13, {"panell.mc.objtext"}, {9}},
        {"main3",
         0,
         0,
         {{"puzzle16", 1}, {"puzzle17", 1}, {"puzzle19", 1}, {"puzzle15", 2}, {"ipuzzle5", 1}, {"puzzle18", 3}},
         10,
         {"stool"},
         {20}},
        {"main3", 20, 0, {{"puzzle36", 1}, {"puzzle15", 2}}, 24, {"panell.n20.mc20.mc20a.objtext"}, {16}},
        {"main4", 24, 0, {{"puzzle23", 1}}, 24, {"panell.n24.mc24.mc24a.objtext"}, {25}},
        {"main4", 27, 0, {{"puzzle26", 1}}, 24, {"panell.n27.mc27.mc27a.objtext"}, {28}},
        {"main4", 29, 0, {{"puzzle29", 1}}, 12, {"panell.n29.mc29.mc29a.objtext"}, {23}},
        {"main4", 30, 0, {}, 12, {"panell.n30.mc30.mc30a.objtext"}, {29}},
        {"main4", 30, 0, plus({{"puzzle30", 2}}, studyBefore30Step3), 21, {"panell.n30.mc30.mc30a.objtext"}, {37}},
        {"main4", 0, 27, {{"puzzle24", 2}}, 32, {"panell.mc.objtext"}, {26}},
    };
    return table;
}

// Opens the panel or view of the row at its state and asks for a hint; false when it cannot be opened.
bool House::openForHint(const Pointer& p) {
    shell.games[5] = Object();
    handOver();
    given({{"task1", 1}});
    if (std::string_view(p.room) != "main1")
        given({{"puzzle31", 1}, {"puzzle34", 1}, {"puzzle32", 1}, {"puzzle35", 1}});
    if (std::string_view(p.room) == "main4") houseDoneUpToTheStudy();
    for (auto [name, value] : p.done) level->setCounter(name, value);
    if (p.item) level->visibletrue(p.item);
    for (int item : p.carried) level->visibletrue(item);
    // The play starts in the yard: walked into from elsewhere, it shows what the counters say.
    if (std::string_view(p.room) == "main1") enter("main2");
    enter(p.room);
    if (!view().empty()) {
        tap(at(view().starts_with("iner") ? "panell.closeBtn" : "panell.but"));
        wait(1000ms);
    }
    if (p.spot) {
        // A hot spot partly under another is pressed where it shows.
        Clip spot = at("mov" + std::to_string(p.spot));
        Rect box = spot.bounds();
        for (float fy : {0.5f, 0.25f, 0.75f}) {
            for (float fx : {0.5f, 0.25f, 0.75f}) {
                Point place{box.x + box.width * fx, box.y + box.height * fy};
                if (!view().empty() || !spot.contains(stage.targetAt(place))) continue;
                stage.press(place);
                stage.release(place);
                wait(3000ms);
            }
        }
        if (view() != "a" + std::to_string(p.spot)) return false;
    } else if (p.item) {
        look(p.item);
    }
    askHint();
    return true;
}

// The hint layer of that name after the row's hint, standing at the row's frame; none, with the failure
// said, when the panel does not open or the layer shows another frame.
Clip House::hintLayerAt(const Pointer& p, const char* name) {
    if (!openForHint(p)) {
        ADD_FAILURE() << "the panel does not open";
        return {};
    }
    Clip layer = at(name);
    if (!layer.visible() || layer.currentFrame() != p.frame) {
        ADD_FAILURE() << name << " at " << (layer.visible() ? layer.currentFrame() : 0) << " in " << view();
        return {};
    }
    return layer;
}

TEST_F(House, EveryPointerInAPanelStandsOnWhatItMarks) {
    for (const Pointer& p : pointers()) {
        SCOPED_TRACE(testing::Message() << p.room << (p.spot ? " panel " : " item ") << (p.spot ? p.spot : p.item)
                                        << " pointer " << p.frame);
        Clip layer = hintLayerAt(p, "FreeZoomHintpath_mc");
        if (!layer) continue;
        Point place = layer["mcHintVis"].bounds().center();
        Clip hit = stage.targetAt(place);
        bool onMark = false;
        std::string boxes;
        for (const char* mark : p.marks) {
            Clip marked = at(mark);
            onMark = onMark || (hit && marked && marked.visible() && marked.contains(hit));
            Rect box = marked.bounds();
            boxes += std::string(" ") + mark + " " + std::to_string(int(box.x)) + "," + std::to_string(int(box.y)) +
                     "," + std::to_string(int(box.width)) + "," + std::to_string(int(box.height));
        }
        EXPECT_TRUE(onMark) << "the pointer at " << place.x << "," << place.y << " reaches "
                            << (hit ? hit.path() : std::string("nothing")) << "; marks:" << boxes;
    }
}

TEST_F(House, EveryItemHintsHandEndsOnTheAreaThatTakesIt) {
    for (const Pointer& p : dragEnds()) {
        SCOPED_TRACE(testing::Message() << p.room << (p.spot ? " panel " : " item ") << (p.spot ? p.spot : p.item)
                                        << " path " << p.frame);
        Clip layer = hintLayerAt(p, "InvenHintpath_mc");
        if (!layer) continue;
        Point end = layer["mcHintVis1"].bounds().center();
        Clip area = at(p.marks.front());
        Rect box = area.bounds();
        EXPECT_TRUE(area.visible() && box.contains(end))
            << "the hand ends at " << end.x << "," << end.y << "; " << p.marks.front() << " " << box.x << "," << box.y
            << "," << box.width << "," << box.height;
    }
}

}  // namespace
}  // namespace tamboril::level5
