// Level 1 played through its real artwork and the common UI, by presses and drags as a player would,
// from a new game to its congratulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/level1/code/boards.h"
#include "levels/level1/code/book.h"
#include "levels/level1/code/level1.h"
#include "platform/node.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level1 {
namespace {

class Ward : public leveltest::StepPlay<Level1> {
protected:
    Ward() : StepPlay(1, LEVEL1_PACKAGE) { handOver(); }

    // The hint button, wherever play stands, shows something: a place, an item, a pointer, a picture
    // or the way back. A picture is closed again, as a player would.
    void askForHint() override {
        if (label() == "cong" || !level->inputOn() || level->playing() == false) return;
        if (label() == "inst" || label() == "start") return;
        Clip button = hintButton();
        if (!button.visible() || at("stxt").visible() || at("taskalpha").visible() || at("tutorial").visible()) return;
        const std::string before = view();
        ASSERT_TRUE(tap(button)) << "hint button at step " << steps_;
        wait(1500ms);
        bool shown = seeHint();
        EXPECT_TRUE(shown) << "no hint at step " << steps_ << " in " << label() << " " << view();
        ++hintsShown_;
        // A hand into a carried item's view opened that view: the player closes it and goes on.
        if (view() != before && view().starts_with("iner")) {
            ++handsIntoViews_;
            wait(3000ms);
            ASSERT_TRUE(tap(at("panell.closeBtn")));
            wait(1000ms);
            if (!before.empty()) reopen(before.starts_with("a") ? "n" + before.substr(1) : "mc");
        }
    }
    // The strip's cell that holds an item: it takes the presses over the slot's picture.
    Clip slotOf(int item, bool picked = false) const {
        if (picked) return StepPlay::slotOf(item);
        int k = slotNumberOf(item);
        if (k == 0) ADD_FAILURE() << "item " << item << " is not in the strip";
        return at("mcContent.mcContainer.inventoryUI").children().at(0).numbered("cell", k == 0 ? 1 : k);
    }

    void goToRoom(const char* room) {
        if (label() == room) return;
        ASSERT_TRUE(tap(at(room))) << room;
        settle();
        ASSERT_EQ(label(), room);
    }
    void typeCode(const std::string& keypadPath, const boards::KeypadTable& table, const std::string& code) {
        reopen(keypadPath);
        Clip keypad = at("panell." + keypadPath);
        boards::Keypad keys = table.make();
        for (int key : keys.keysFor(code)) ASSERT_TRUE(tap(keypad.numbered("a", key))) << key;
        ASSERT_TRUE(tap(keypad.numbered("a", table.layout.checkKey)));
        settle();
    }
    void turnWheels(const std::string& lockPath, const std::vector<int>& answer, const std::string& buttonPath) {
        reopen(lockPath);
        Clip lock = at("panell." + lockPath);
        for (std::size_t w = 1; w <= answer.size(); ++w) {
            for (int turns = 0; turns < 12 && lock.numbered("a", static_cast<int>(w)).currentFrame() != answer[w - 1];
                 ++turns) {
                ASSERT_TRUE(tap(lock.numbered("n", static_cast<int>(w))));
            }
        }
        ASSERT_TRUE(tap(at("panell." + buttonPath)));
        settle();
    }

    // Opens the office's archive box and, through the picture tin on it, the doctor's bag. `tin` is the
    // label the tin stands at before: "a1" dark, "a2" lit once the bag is done.
    Clip openTheBag(const char* tin = "a1") {
        open(11);
        EXPECT_EQ(at("panell.n11.zoom52").currentLabel(), tin);
        if (!tap(at("panell.n11.zoom52"))) ADD_FAILURE() << "the picture tin takes no press";
        settle();
        EXPECT_EQ(label(), "zoom52");
        return at("puz42");
    }
    // A new game played through the ward to the office, and the bag opened there.
    Clip newGameAtTheBag() {
        startNewGame();
        playWard();
        return openTheBag();
    }

    void startNewGame() {
        StepPlay::startNewGame();
        if (HasFatalFailure()) return;
        // The tutorial's question: this player finds the way alone.
        Clip tutorial = at("tutorial");
        if (tutorial.visible()) {
            ASSERT_TRUE(tap(tutorial.find("nobtn")));
            settle();
        }
    }

    // The whole walkthrough, from a new game to the congratulation.
    void playAll() {
        startNewGame();
        playWard();
        playOffice();
        playLab();
        finishInWard();
    }
    void playWard();
    void playOffice();
    void openSteelDoor();
    void playOfficeDesk();
    // The office's desk, file, scanner and pouch, up to the scanned page on the pendrive; the television
    // still dark and the notepad shut.
    void copyThePageOntoThePendrive();
    // From the office with the ward done: the drawer's key, the pouch's pendrive and the remote, which
    // switches the television on; the pendrive is still without its page.
    void switchOnTheTelevisionWithThePendriveAtHand();
    // Nurse Ada takes the lab's mask and gloves and puts them on.
    void dressTheNurse();
    // The lab from the nurse to the mixed tube, stoppered and risen in its rack in its open view.
    void mixTheSample();
    void playLab();
    void finishInWard();

    int handsIntoViews_ = 0;
};

void Ward::playWard() {
    open(1);
    take("n1.obj1");
    take("n1.obj2");
    close();
    EXPECT_EQ(count("puzzle4a"), 1);
    EXPECT_EQ(count("puzzle4b"), 1);
    open(2);
    use(1, "n2.mc2.mc2a");
    EXPECT_EQ(count("puzzle2"), 1);
    take("n2.mc2.mc2a.obj4");
    EXPECT_EQ(count("puzzle2"), 2);
    close();
    open(3);
    press("n3.mc3.mc3a");
    press("n3.mc3.mc3a");
    EXPECT_EQ(count("puzzle3"), 2);
    close();
    look(2);
    ASSERT_EQ(view(), "iner1");
    press("mc");
    EXPECT_EQ(count("ipuzzle1"), 1);
    close();
    open(4);
    typeCode("n4.mc4.mc4a.keypad", boards::level1::panel4Keypad(), "6260");
    EXPECT_EQ(count("puzzle4"), 1);
    settle();
    EXPECT_EQ(view(), "");
    settle();
    EXPECT_EQ(count("puzzle5"), 1);
    open(6);
    take("n6.obj3");
    close();
    open(7);
    use(3, "n7.mc7.mc7a");
    EXPECT_EQ(count("puzzle7"), 1);
    take("n7.mc7.mc7a.obj5");
    EXPECT_EQ(count("puzzle7"), 2);
    settle();
    EXPECT_EQ(count("tasvar1"), 2);
    close();
    open(8);
    use(5, "n8.mc8.mc8a");
    settle();
    EXPECT_EQ(count("puzzle8"), 1);
    EXPECT_EQ(label(), "main2");
}

void Ward::playOffice() {
    playOfficeDesk();
    openSteelDoor();
}

void Ward::switchOnTheTelevisionWithThePendriveAtHand() {
    open(10);
    take("n10.obj7");
    close();
    open(12);
    use(7, "n12.mc12.mc12a");
    take("n12.mc12.mc12a.obj10");
    take("n12.mc12.mc12a.obj12");
    close();
    look(10);
    press("mc");
    take("mc.obj16");
    close();
    open(14);
    use(12, "n14.mc14.mc14a");
}

void Ward::copyThePageOntoThePendrive() {
    open(9);
    take("n9.obj6");
    close();
    open(10);
    take("n10.obj7");
    close();
    open(11);
    press("n11.mc11.mc11a");
    take("n11.mc11.mc11a.obj8");
    take("n11.mc11.mc11a.obj9");
    close();
    EXPECT_EQ(count("puzzle10a") + count("puzzle10b"), 2);
    open(12);
    use(7, "n12.mc12.mc12a");
    EXPECT_EQ(count("puzzle12"), 1);
    take("n12.mc12.mc12a.obj10");
    take("n12.mc12.mc12a.obj12");
    close();
    // The torn file, mended with its corner and read by the scanner.
    look(6);
    ASSERT_EQ(view(), "iner2");
    press("mc");
    use(8, "mc");
    EXPECT_EQ(count("ipuzzle2"), 2);
    close();
    look(9);
    ASSERT_EQ(view(), "iner4");
    press("mc");
    close();
    open(13);
    press("n13.mc13.mc13a");
    turnWheels("n13.mc13.mc13a", boards::level1::panel13Lock().answer, "n13.lock1");
    take("n13.mc13.mc13a.obj13");
    // The open box keeps its wheels at the code, with no tabs to turn them.
    reopen("n13");
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(at("panell.n13.mc13.mc13a").numbered("a", w).currentFrame(),
                  boards::level1::panel13Lock().answer[static_cast<std::size_t>(w - 1)]);
        EXPECT_FALSE(at("panell.n13.mc13.mc13a").find("n" + std::to_string(w)));
    }
    take("n13.mc13.mc13a.obj14");
    EXPECT_EQ(count("puzzle13"), 3);
    close();
    look(9);
    use(13, "mc");
    take("mc.obj17");
    EXPECT_EQ(count("ipuzzle4"), 3);
    close();
    look(6);
    use(17, "mc");
    take("mc.obj15");
    EXPECT_EQ(count("ipuzzle2"), 4);
    close();
    look(10);
    press("mc");
    take("mc.obj16");
    close();
    look(15);
    use(16, "mc");
    press("mc");
    take("mc.obj18");
    EXPECT_EQ(count("ipuzzle5"), 3);
    close();
}

void Ward::playOfficeDesk() {
    copyThePageOntoThePendrive();
    open(14);
    use(12, "n14.mc14.mc14a");
    use(18, "n14.mc14.mc14a");
    press("n14.mc14.mc14a");
    EXPECT_EQ(count("puzzle14"), 3);
    close();
    open(15);
    press("n15.mc15.mc15a");
    use(14, "n15.mc15.mc15a");
    EXPECT_EQ(count("puzzle15"), 2);
    close();
}

void Ward::openSteelDoor() {
    open(16);
    typeCode("n16.mc16.mc16a.SPS", boards::level1::panel16FirstKeypad(), "5397");
    EXPECT_EQ(count("puzzle16"), 1);
    typeCode("n16.mc16.mc16a.SP", boards::level1::panel16SecondKeypad(), "06/12");
    settle();
    EXPECT_EQ(count("puzzle16"), 3);
    EXPECT_EQ(count("tasvar2"), 2);
    settle();
    EXPECT_EQ(label(), "main3");
}

void Ward::dressTheNurse() {
    open(17);
    take("n17.obj19");
    close();
    open(18);
    take("n18.obj20");
    close();
    drag(slotOf(19, true), at("nurse"));
    settle();
    drag(slotOf(20, true), at("nurse"));
    settle();
}

void Ward::mixTheSample() {
    dressTheNurse();
    EXPECT_EQ(count("puzzle8c"), 1);
    open(19);
    take("n19.obj22");
    take("n19.obj21");
    close();
    EXPECT_EQ(at("nurse").currentLabel(), "a2");
    open(20);
    take("n20.obj23");
    close();
    open(21);
    take("n21.obj24");
    close();
    open(22);
    take("n22.obj25");
    close();
    look(22);
    ASSERT_EQ(view(), "iner12");
    press("mc");
    close();
    open(23);
    press("n23.mc23.mc23a");
    turnWheels("n23.mc23.mc23a", boards::level1::panel23Lock().answer, "n23.lock1");
    EXPECT_EQ(count("puzzle23"), 2);
    take("n23.mc23.mc23a.obj26");
    close();
    look(24);
    use(23, "mc");
    take("mc.obj27");
    close();
    look(21);
    press("mc");
    use(4, "mc");
    use(27, "mc");
    press("mc");
    EXPECT_EQ(count("ipuzzle7"), 4);
}

void Ward::playLab() {
    mixTheSample();
    take("mc.obj28");
    EXPECT_EQ(count("ipuzzle7"), 5);
    close();
    look(26);
    press("mc");
    use(28, "mc");
    press("mc");
    take("mc.obj29");
    EXPECT_EQ(count("ipuzzle8"), 4);
    close();
    look(29);
    EXPECT_EQ(count("ipuzzle9"), 1);
    close();
    // The safe's tile door, slid open tile by tile.
    open(24);
    ASSERT_TRUE(tap(at("panell.n24.mc24.mc24a.zoom51")));
    settle();
    ASSERT_EQ(label(), "zoom51");
    Clip board = at("puz42");
    for (int cell : {4, 10, 14, 6, 9, 5, 16, 14, 4, 2, 5, 13, 10, 4, 6, 7, 5, 3, 4, 14, 17, 5, 12, 10, 6, 14, 5}) {
        ASSERT_TRUE(tap(board.numbered("q", cell))) << "cell " << cell;
        wait(700ms);
    }
    settle();
    ASSERT_EQ(label(), "main3");
    if (!cutting()) {
        ASSERT_EQ(view(), "a24");
    }
    EXPECT_EQ(count("puzzle51"), 1);
    take("n24.mc24.mc24a.obj31");
    close();
    look(31);
    press("mc");
    turnWheels("mc", boards::level1::view10Lock().answer, "mc.lock1");
    take("mc.obj32");
    EXPECT_EQ(count("ipuzzle10"), 3);
    close();
    look(32);
    use(25, "mc");
    press("mc");
    take("mc.obj33");
    EXPECT_EQ(count("ipuzzle11"), 3);
    close();
}

void Ward::finishInWard() {
    goToRoom("main1");
    open(2);
    use(33, "n2.mc2.mc2a");
    EXPECT_EQ(count("puzzle2"), 3);
    settle();
    EXPECT_EQ(count("tasvar3"), 2);
    settle();
    Clip story = at("stxt");
    ASSERT_TRUE(story.visible());
    ASSERT_TRUE(tap(story["nextbtn"]));
    EXPECT_EQ(story.currentFrame(), 2);
    ASSERT_TRUE(tap(story["closetextbtn"]));
    settle();
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(shell.completedLevel, 1);
}

TEST_F(Ward, TheWholeLevelByPressesAndDrags) {
    playAll();
}

// The doctor's bag behind the picture tin of the office's archive box: each tray's right tool lights one
// lamp more; the last one leaves its tool in the tray under the bar's plate, and then the office comes
// back with the box open, the picture tin's four lamps lit green there and in the room. Opened again,
// the bag shows itself done under its own plate, not its last tray waiting.
TEST_F(Ward, TheBagIsSolvedAndLandsOnTheArchiveBox) {
    startNewGame();
    playWard();
    EXPECT_EQ(at("tin").currentLabel(), "a1");
    Clip bag = openTheBag();
    ASSERT_EQ(label(), "zoom52");
    auto litLamps = [&bag] {
        int lit = 0;
        for (int s = 1; s <= 4; ++s) lit += bag.numbered("s", s).currentFrame() == 3;
        return lit;
    };
    EXPECT_EQ(litLamps(), 0);
    EXPECT_EQ(bag["s1"].currentFrame(), 2);  // the tray on show
    for (int tray = 1; tray <= 4; ++tray) {
        ASSERT_TRUE(tap(bag.numbered("q", tray).numbered("a", tray))) << "tray " << tray;
        wait(tray < 4 ? 1400ms : 900ms);
        EXPECT_EQ(litLamps(), tray);
    }
    EXPECT_TRUE(bar("solved").visible());
    EXPECT_TRUE(bag["q4"].visible());
    EXPECT_FALSE(bag["won"].visible());
    EXPECT_EQ(label(), "zoom52");
    EXPECT_FALSE(level->inputOn());
    settle();
    EXPECT_EQ(count("puzzle52"), 1);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "a11");
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(at("panell.n11.zoom52").currentLabel(), "a2");
    close();
    EXPECT_EQ(at("tin").currentLabel(), "a2");

    bag = openTheBag("a2");
    ASSERT_EQ(label(), "zoom52");
    EXPECT_EQ(litLamps(), 4);
    EXPECT_TRUE(bag["won"].visible());
    EXPECT_TRUE(bag["q4"].visible());
    EXPECT_EQ(bag["q4.a4"].currentFrame(), 2);
}

// The bag closed in the moment between its last tool and its solve: the office stays as the player left
// it, with no panel opened behind the player's back, and takes presses.
TEST_F(Ward, TheBagClosedJustAfterItsLastToolLandsNowhere) {
    Clip bag = newGameAtTheBag();
    for (int tray = 1; tray <= 4; ++tray) {
        ASSERT_TRUE(tap(bag.numbered("q", tray).numbered("a", tray))) << "tray " << tray;
        if (tray < 4) wait(1400ms);
    }
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "");
    EXPECT_FALSE(bar().visible());
    EXPECT_TRUE(level->inputOn());
}

// The bag's reset and close forget the trays already done; the tile door's reset starts it over.
TEST_F(Ward, TheBagAndTheTileDoorStartOverOnResetAndClose) {
    Clip bag = newGameAtTheBag();
    ASSERT_TRUE(tap(bag["q1.a1"]));
    wait(1400ms);
    EXPECT_TRUE(level->flag("qq1"));
    EXPECT_TRUE(bag["q2"].visible());
    Clip bar = shell.cache.at("Tamboril_puzzle_design");
    ASSERT_TRUE(tap(bar["resetbtn"]));
    wait(500ms);
    EXPECT_FALSE(level->flag("qq1"));
    EXPECT_TRUE(bag["q1"].visible());
    ASSERT_TRUE(tap(bag["q1.a1"]));
    wait(1400ms);
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main2");
    EXPECT_FALSE(level->flag("qq1"));
    EXPECT_EQ(count("puzzle52"), 0);

    playOffice();
    open(24);
    ASSERT_TRUE(tap(at("panell.n24.mc24.mc24a.zoom51")));
    settle();
    Clip door = at("puz42");
    ASSERT_EQ(door["q5"].currentFrame(), 5);
    ASSERT_TRUE(tap(door["q4"]));
    wait(700ms);
    EXPECT_EQ(door["q4"].currentFrame(), 5);
    ASSERT_TRUE(tap(bar["resetbtn"]));
    settle();
    EXPECT_EQ(label(), "zoom51");
    EXPECT_EQ(at("puz42.q5").currentFrame(), 5);
    EXPECT_EQ(at("puz42.q4").currentFrame(), 2);
    ASSERT_TRUE(tap(bar["identy"]));
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 6);
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(count("puzzle51"), 0);
}

// The sample board of the lab: its reset puts the tokens back, its rules show the picture, its close goes
// back to the lab, and its skip lands on the shelf of panel 21 with a step of progress.
TEST_F(Ward, TheSampleBoardResetsShowsItsRulesClosesAndSkips) {
    startNewGame();
    playWard();
    playOffice();
    open(21);
    ASSERT_TRUE(tap(at("panell.n21.zoom53")));
    settle();
    ASSERT_EQ(label(), "zoom53");
    Clip bench = at("puz43");
    auto pieces = [&] {
        std::vector<int> frames;
        for (int n = 1; n <= 8; ++n) frames.push_back(bench.numbered("q", n).currentFrame());
        return frames;
    };
    const std::vector<int> start = pieces();
    ASSERT_TRUE(tap(bench["q1"]));
    ASSERT_TRUE(tap(bench["q3"]));
    wait(1000ms);
    EXPECT_NE(pieces(), start);
    Clip bar = shell.cache.at("Tamboril_puzzle_design");
    ASSERT_TRUE(tap(bar["resetbtn"]));
    EXPECT_EQ(pieces(), start);
    ASSERT_TRUE(tap(bar["identy"]));
    EXPECT_TRUE(at("mcHintContainer").visible());
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 10);
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    EXPECT_FALSE(at("mcHintContainer").visible());
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main3");
    EXPECT_TRUE(level->inputOn());

    open(21);
    ASSERT_TRUE(tap(at("panell.n21.zoom53")));
    settle();
    int progress = level->procount();
    ASSERT_TRUE(tap(shell.cache.at("Tamboril_puzzle_design")["skipbtn"]));
    settle();
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(view(), "a21");
    EXPECT_GT(level->procount(), progress);
    EXPECT_TRUE(level->inputOn());
}

// Skipping the tile door sets what solving it sets and opens the safe in panel 24.
TEST_F(Ward, SkippingTheTileDoorOpensTheSafe) {
    startNewGame();
    playWard();
    playOffice();
    open(24);
    ASSERT_TRUE(tap(at("panell.n24.mc24.mc24a.zoom51")));
    settle();
    ASSERT_EQ(label(), "zoom51");
    ASSERT_TRUE(tap(shell.cache.at("Tamboril_puzzle_design")["skipbtn"]));
    settle();
    EXPECT_EQ(count("puzzle51"), 1);
    EXPECT_EQ(view(), "a24");
    EXPECT_EQ(at("panell.n24.mc24.mc24a").currentLabel(), "a2");
    EXPECT_EQ(count("puzzle24"), 1);
    take("n24.mc24.mc24a.obj31");
    EXPECT_EQ(count("puzzle24"), 2);
}

// Wrong codes and combinations are refused and leave the panels as they were.
TEST_F(Ward, WrongCodesAreRefused) {
    startNewGame();
    open(1);
    take("n1.obj1");
    take("n1.obj2");
    close();
    open(3);
    press("n3.mc3.mc3a");
    press("n3.mc3.mc3a");
    close();
    open(4);
    typeCode("n4.mc4.mc4a.keypad", boards::level1::panel4Keypad(), "1234");
    EXPECT_EQ(count("puzzle4"), 0);
    EXPECT_EQ(at("panell.n4.mc4.mc4a.keypad.txt").text(), "");
    // Known without the note, the code is taken and the note counts as read (the cash box needs it).
    typeCode("n4.mc4.mc4a.keypad", boards::level1::panel4Keypad(), "6260");
    EXPECT_EQ(count("puzzle4"), 1);
    EXPECT_EQ(count("ipuzzle1"), 1);
}

// Left in the moment after the lower keypad took its date, the level comes back with task 2 reached.
TEST_F(Ward, LeavingWhileTheSteelDoorOpensKeepsTask2) {
    startNewGame();
    playWard();
    playOfficeDesk();
    open(16);
    typeCode("n16.mc16.mc16a.SPS", boards::level1::panel16FirstKeypad(), "5397");
    Clip keypad = at("panell.n16.mc16.mc16a.SP");
    auto table = boards::level1::panel16SecondKeypad();
    for (int key : table.make().keysFor("06/12")) ASSERT_TRUE(tap(keypad.numbered("a", key)));
    ASSERT_TRUE(tap(keypad.numbered("a", table.layout.checkKey)));
    EXPECT_FALSE(level->inputOn());  // nothing can close the panel in the pause
    leaveAndReturn();
    settle();
    settle();
    EXPECT_EQ(count("puzzle16"), 3);
    EXPECT_GE(count("tasvar2"), 1);
}
// A pick-up flies the very item taken into the strip, large first and then shrunk to its slot.
TEST_F(Ward, APickUpFliesTheItemTaken) {
    startNewGame();
    open(1);
    ASSERT_TRUE(tap(at("panell.n1.obj2")));
    wait(400ms);
    Clip flyer = at("_tween12");
    ASSERT_TRUE(flyer.visible());
    EXPECT_EQ(flyer["oc"].currentFrame(), 2);
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{2}));
}

// The hint for a drag shows the drag: the hand carries the item's picture from its slot to the place
// it goes, pressed and not tapping, and a faint picture of the item stays there in the glow.
TEST_F(Ward, TheDragHintCarriesTheItemToWhereItGoes) {
    startNewGame();
    open(1);
    take("n1.obj1");
    close();
    open(2);
    ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
    Clip layer = at("InvenHintpath_mc");
    ASSERT_TRUE(layer.visible());
    Clip anchor = layer.numbered("ImcHintVis", 1), carried;
    for (const Clip& child : anchor.children()) {
        if (child.currentFrame() == 1 && child.find("oc")) carried = child;
    }
    ASSERT_TRUE(carried) << "the hand carries no item";
    EXPECT_TRUE(carried.visible());
    wait(1200ms);
    Clip target = layer["mcHintVis1"];
    EXPECT_TRUE(target.contains(carried));
    EXPECT_TRUE(carried.shown());
    // Dragging the syringe there takes the hint away with the step.
    drag(slotOf(1, true), at("panell.n2.mc2.mc2a"));
    EXPECT_FALSE(carried.shown());
}

// The task button, as the player taps it: the card stands up in full with the task still open, its
// text clear of the task panel that heads it, long enough to read; then it goes and input comes back.
// Once the key is found, the task still open is the way out of the ward to the lab.
TEST_F(Ward, TheTaskButtonShowsTheOpenTaskInFullThenGivesInputBack) {
    auto showCard = [this](int text) {
        ASSERT_TRUE(level->inputOn());
        ASSERT_TRUE(tap(level->mcGamePlayUI()["taskl"]));
        wait(1040ms);
        Clip card = at("taskcompl");
        ASSERT_TRUE(card.visible());
        EXPECT_EQ(card["txt"].currentFrame(), text);
        Rect words = card["txt"].bounds(), panel = card["mpan"].bounds();
        EXPECT_EQ(words.intersected(stageRect), words) << "the task's text runs off the screen";
        EXPECT_EQ(panel.intersected(stageRect), panel) << "the task panel runs off the screen";
        EXPECT_FALSE(words.overlaps(panel)) << "the task panel covers the task's text";
        EXPECT_FALSE(level->inputOn());
        wait(1900ms);
        EXPECT_NEAR(card.y(), 430, 1);
        wait(1200ms);
        EXPECT_NEAR(card.y(), 800, 1);
        EXPECT_TRUE(level->inputOn());
    };
    startNewGame();
    showCard(1);
    open(1);
    showCard(1);  // also over a close-up
    close();
    playWard();
    showCard(2);
}

// The glass case's code typed before the power is back: the case and its keypad stay dark, and the
// keypad and the case's close-up say that the power is off; the power on, the case opens.
TEST_F(Ward, TheCaseWaitsForThePowerAndSaysSo) {
    startNewGame();
    open(4);
    typeCode("n4.mc4.mc4a.keypad", boards::level1::panel4Keypad(), "6260");
    EXPECT_EQ(count("puzzle4"), 1);
    EXPECT_EQ(count("ipuzzle1"), 1);
    // The keypad stays in view with its code while it says why the case stays shut.
    EXPECT_EQ(view(), "a4");
    EXPECT_EQ(at("panell.n4.mc4.mc4a.keypad.txt").text(), "6260");
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 8);  // no power
    EXPECT_TRUE(level->inputOn());
    // Nothing is left to do there: the hint points the way out.
    ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    close();
    EXPECT_EQ(at("mc4").currentLabel(), "a1");
    open(5);
    EXPECT_EQ(at("panell.n5.mc5.mc5a").currentFrame(), 1);  // shut, as the room shows it
    ASSERT_TRUE(tap(at("panell.n5.mc5.mc5a.objtext")));
    EXPECT_EQ(at("Mtxt").currentFrame(), 8);
    close();
    EXPECT_EQ(count("puzzle5"), 0);
    open(3);
    press("n3.mc3.mc3a");
    press("n3.mc3.mc3a");
    close();
    settle();
    EXPECT_EQ(count("puzzle5"), 1);
    EXPECT_EQ(at("mc4").currentLabel(), "a2");
}

// The room hint belongs to the room: over a close-up or an item's own view the dimmed magnifier costs
// nothing and points at the way out; back in the room it is charged and marks the room's places.
TEST_F(Ward, TheRoomHintOverACloseUpPointsTheWayOut) {
    startNewGame();
    Clip magnifier = level->mcGamePlayUI()["s_hint"];
    open(1);
    take("n1.obj2");
    const std::size_t asked = shell.wallet.asked.size();
    for (bool innerView : {false, true}) {
        if (innerView) look(2);
        SCOPED_TRACE(view());
        EXPECT_FLOAT_EQ(magnifier.alpha(), 0.5f);
        ASSERT_TRUE(tap(magnifier));
        wait(500ms);
        EXPECT_TRUE(at("DownHintpath_mc").visible());
        EXPECT_FALSE(at("BGHintpath_mc").visible());
        EXPECT_EQ(shell.wallet.asked.size(), asked);
        close();
    }
    EXPECT_FLOAT_EQ(magnifier.alpha(), 1.f);
    ASSERT_TRUE(tap(magnifier));
    wait(500ms);
    EXPECT_EQ(shell.wallet.asked.size(), asked + 1);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
}

// Once the lab has been found, its swing doors in the ward lead there, as their arrow says.
TEST_F(Ward, TheLabsDoorsInTheWardLeadToTheLabOnceItIsFound) {
    startNewGame();
    playWard();
    playOffice();
    ASSERT_EQ(count("puzzle101"), 1);
    goToRoom("main1");
    ASSERT_TRUE(at("arr").visible());
    ASSERT_TRUE(tap(at("main3")));
    settle();
    EXPECT_EQ(label(), "main3");
}

// The ward's room hint keeps its last slot, the door to the office, lit until Anselm has his cure, also
// once the door stands open and its hot spot is gone.
TEST_F(Ward, TheWardsRoomHintShowsTheDoorUntilTheCure) {
    startNewGame();
    playWard();
    goToRoom("main1");
    ASSERT_FALSE(at("mov8").visible());
    ASSERT_LT(level->counter("ipuzzle11"), 3);
    ASSERT_TRUE(tap(level->mcGamePlayUI()["s_hint"]));
    wait(500ms);
    Clip layer = at("BGHintpath_mc");
    ASSERT_TRUE(layer.visible());
    EXPECT_TRUE(layer["mcHintVis8"].visible());
    EXPECT_FALSE(layer["mcHintVis1"].visible());
}

// A glint says that something is to be done here: Anselm's arm, his blood taken, glints neither in the
// close-up nor in the room until the cure is in the strip, and again on a resumed game.
TEST_F(Ward, AUsedPlaceGlintsOnlyForWhatItWantsNext) {
    startNewGame();
    level->setGlitterOn(true);
    open(1);
    take("n1.obj1");
    close();
    open(2);
    Clip bed = at("panell.n2.mc2.mc2a");
    EXPECT_EQ(bed["spark"].children().size(), 1u);  // the syringe goes to the arm
    use(1, "n2.mc2.mc2a");
    take("n2.mc2.mc2a.obj4");
    ASSERT_EQ(bed.currentLabel(), "a3");
    EXPECT_TRUE(bed["spark"].children().empty());
    close();
    EXPECT_FALSE(at("mov2.gl").visible());
    EXPECT_TRUE(at("mov3.gl").visible());
    leaveAndReturn();
    level->setGlitterOn(true);
    level->GlitterFun();
    EXPECT_FALSE(at("mov2.gl").visible());
    open(2);
    EXPECT_TRUE(at("panell.n2.mc2.mc2a.spark").children().empty());
    close();
    // The cure drawn up: the arm calls for it.
    level->visibletrue(33);
    open(2);
    EXPECT_EQ(at("panell.n2.mc2.mc2a.spark").children().size(), 1u);
    close();
    EXPECT_TRUE(at("mov2.gl").visible());
}

// Tapped in the strip, an item that has no view of its own keeps its name and its ring up for a moment,
// whichever item it is; a drag does not leave them behind.
TEST_F(Ward, ATappedItemShowsItsNameAndRing) {
    startNewGame();
    Clip slot = at("mcContent.mcContainer").numbered("i", 1);
    Clip name = level->mcGamePlayUI()["txtobject_mc"];
    const auto& views = level->book().innerViews;
    for (int frame = 1; frame <= 33; ++frame) {
        if (frame == level->book().stackItem || frame == 30) continue;  // no such item
        bool ownView = false;
        for (const auto& v : views) ownView = ownView || v.item == frame;
        if (ownView) continue;
        SCOPED_TRACE("item " + std::to_string(frame));
        slot.gotoAndStop(frame);
        slot.show();
        stage.advance(40ms);
        Point middle = onPicture(slot);
        stage.press(middle);
        stage.release(middle);
        wait(1000ms);
        EXPECT_TRUE(name.visible());
        EXPECT_FALSE(name["txtObject"].text().empty());
        EXPECT_EQ(slot["oc"].currentFrame(), 2);
        wait(2000ms);
        EXPECT_FALSE(name.visible());
        EXPECT_EQ(slot["oc"].currentFrame(), 1);
    }
    slot.gotoAndStop(1);
    drag(slot, at("mov3"));
    EXPECT_FALSE(name.visible());
    EXPECT_EQ(slot["oc"].currentFrame(), 1);
    // A message that comes up takes the name's place rather than lying over it.
    open(2);
    Point middle = onPicture(slot);
    stage.press(middle);
    stage.release(middle);
    stage.advance(40ms);
    ASSERT_TRUE(name.visible());
    ASSERT_TRUE(tap(at("panell.n2.mc2.mc2a.objtext")));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_FALSE(name.visible());
}

// Panels 25 to 27 lie in no room's range and nothing in play opens them; shown on the panel layer and
// armed directly, each works by presses: the fourth lock refuses its code until its slip was unfolded.
TEST_F(Ward, ThePanelsThatNoPlayOpensWorkWhenArmedDirectly) {
    startNewGame();
    auto show = [&](int number) {
        Clip layer = at("panell");
        layer.show();
        layer.gotoAndStop("a" + std::to_string(number));
        if (number == 25) level->panelln25fun2();
        if (number == 26) level->panelln26fun2();
        if (number == 27) level->panelln27fun2();
        wait(1000ms);
    };
    const std::vector<int> answer = boards::level1::panel25Lock().answer;
    show(25);
    EXPECT_FALSE(at("panell.n25.lock1").visible());
    press("n25.mc25.mc25a");  // the cover slides off the wheels
    EXPECT_EQ(count("puzzle25"), 1);
    ASSERT_TRUE(at("panell.n25.lock1").visible());
    ASSERT_TRUE(tap(at("panell.n25.lock1")));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 5);  // wrong combination
    turnWheels("n25.mc25.mc25a", answer, "n25.lock1");
    EXPECT_EQ(count("puzzle25"), 1);  // right, but the clue is not yet found

    show(26);
    press("n26.mc26.mc26a");
    EXPECT_EQ(count("puzzle26"), 1);
    EXPECT_EQ(at("panell.n26.mc26.mc26a").currentLabel(), "a2");

    show(25);
    EXPECT_EQ(at("panell.n25.mc25.mc25a").currentLabel(), "a2");
    turnWheels("n25.mc25.mc25a", answer, "n25.lock1");
    EXPECT_EQ(count("puzzle25"), 3);
    EXPECT_EQ(at("panell.n25.mc25.mc25a").currentLabel(), "a3");
    EXPECT_EQ(at("panell.n25.lock1").currentFrame(), 2);
    EXPECT_TRUE(level->inputOn());

    show(27);
    press("n27.mc27.mc27a");
    EXPECT_EQ(count("puzzle27"), 1);
    EXPECT_EQ(at("panell.n27.mc27.mc27a").currentLabel(), "a2");
    EXPECT_TRUE(level->inputOn());
}

// Asked after every step of the walkthrough, the hint always points somewhere, and asking changes
// nothing that the walkthrough relies on.
TEST_F(Ward, AfterEveryStepTheHintShowsTheWayOn) {
    askHints_ = true;
    playAll();
    EXPECT_GT(hintsShown_, 80);
    EXPECT_GT(handsIntoViews_, 0);
}

// The walkthrough cut after every step, settled and in mid-animation: the level is left and taken up
// again, and the rest of the walkthrough still leads to the congratulation.
TEST_F(Ward, EveryStepSurvivesLeavingAndComingBack) {
    playCutAfterEveryStep([this] { playAll(); }, 100);
}

// A finger on the middle of a strip cell holds the item in it, however thin its drawing: a key is held
// as surely as a box. Every item frame is put in the first slot in turn.
TEST_F(Ward, APressOnACellsMiddleHoldsItsItemWhateverItsShape) {
    startNewGame();
    Clip strip = at("mcContent.mcContainer");
    Clip slot = strip.numbered("i", 1);
    Clip cell = at("mcContent.mcContainer.inventoryUI").children().at(0).numbered("cell", 1);
    for (int frame = 1; frame <= 34; ++frame) {
        slot.gotoAndStop(frame);
        slot.show();
        stage.advance(40ms);
        Rect box = cell.bounds();
        Point middle{box.x + box.width / 2, box.y + box.height / 2};
        Clip target = stage.targetAt(middle);
        EXPECT_TRUE(target && slot.contains(target)) << "item " << frame << " is not held at its cell's middle";
    }
}

// A lock set to its right code before its clue was seen stays shut, and says to look for the clue: the
// lab's cupboard before its file was read, the cure box before the report was. A wrong code has the
// lock's own reply, and once the clue is read the same code opens it.
TEST_F(Ward, ARightCodeBeforeItsClueSaysToLookForTheClueFirst) {
    startNewGame();
    playWard();
    playOffice();
    auto dial = [&](const std::string& lockPath, const std::vector<int>& answer, const std::string& buttonPath) {
        Clip lock = at("panell." + lockPath);
        for (std::size_t w = 1; w <= answer.size(); ++w) {
            for (int turns = 0; turns < 12 && lock.numbered("a", static_cast<int>(w)).currentFrame() != answer[w - 1];
                 ++turns) {
                ASSERT_TRUE(tap(lock.numbered("n", static_cast<int>(w))));
            }
        }
        ASSERT_TRUE(tap(at("panell." + buttonPath)));
    };
    const std::vector<int> cupboard = boards::level1::panel23Lock().answer;
    open(23);
    press("n23.mc23.mc23a");
    dial("n23.mc23.mc23a", cupboard, "n23.lock1");
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 2);  // look for a clue first
    EXPECT_EQ(count("puzzle23"), 1);
    std::vector<int> wrong = cupboard;
    wrong[0] = wrong[0] % 10 + 1;
    wait(4000ms);
    dial("n23.mc23.mc23a", wrong, "n23.lock1");
    EXPECT_EQ(at("Mtxt").currentFrame(), 5);  // not the right combination
    close();
    open(19);
    take("n19.obj22");
    close();
    look(22);
    press("mc");
    close();
    open(23);
    dial("n23.mc23.mc23a", cupboard, "n23.lock1");
    settle();
    EXPECT_EQ(count("puzzle23"), 2);
    close();

    const std::vector<int> box = boards::level1::view10Lock().answer;
    open(24);
    ASSERT_TRUE(tap(at("panell.n24.mc24.mc24a.zoom51")));
    settle();
    ASSERT_TRUE(tap(shell.cache.at("Tamboril_puzzle_design")["skipbtn"]));
    settle();
    take("n24.mc24.mc24a.obj31");
    close();
    look(31);
    press("mc");
    dial("mc", box, "mc.lock1");
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 2);
    EXPECT_EQ(count("ipuzzle10"), 1);
}

// The test tube's cap comes off first, and then it takes the blood sample first: the sample or the
// lab's syringe let go over it before then is refused, and the tube says what it wants. The tube in the
// strip shows what the view has put in it.
TEST_F(Ward, TheTubeSaysWhatItWantsFirst) {
    startNewGame();
    playWard();
    playOffice();
    dressTheNurse();
    open(19);
    take("n19.obj21");
    close();
    open(22);
    take("n22.obj25");
    close();
    look(21);
    for (int item : {4, 25}) {
        drag(slotOf(item, true), at("panell.mc"));
        ASSERT_TRUE(at("Mtxt").visible()) << item;
        EXPECT_EQ(at("Mtxt").currentFrame(), 26) << item;  // the cap first
        wait(4000ms);
    }
    EXPECT_EQ(count("ipuzzle7"), 0);
    press("mc");
    ASSERT_EQ(count("ipuzzle7"), 1);
    drag(slotOf(25, true), at("panell.mc"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 22);
    EXPECT_EQ(count("ipuzzle7"), 1);
    slotOf(25);  // still carried
    wait(4000ms);
    EXPECT_EQ(slotOf(21, true).find("tube").currentFrame(), 1);
    use(4, "mc");
    EXPECT_EQ(count("ipuzzle7"), 2);
    EXPECT_EQ(slotOf(21, true).find("tube").currentFrame(), 2);  // the blood in
    close();
    leaveAndReturn();
    EXPECT_EQ(slotOf(21, true).find("tube").currentFrame(), 2);
}

// Nurse Ada's callout names only what she still lacks, given in either order, and goes once she has both.
TEST_F(Ward, TheNursesCalloutFollowsWhatSheWears) {
    startNewGame();
    playWard();
    playOffice();
    open(17);
    take("n17.obj19");
    close();
    open(18);
    take("n18.obj20");
    close();
    Clip callout = at("cl");
    ASSERT_TRUE(tap(at("nurse")));
    settle();
    ASSERT_TRUE(callout.visible());
    EXPECT_TRUE(callout["mask2"].visible());
    EXPECT_TRUE(callout["hand2"].visible());
    drag(slotOf(20, true), at("nurse"));
    settle();
    ASSERT_EQ(count("puzzle8b"), 1);
    EXPECT_TRUE(callout.visible());
    EXPECT_TRUE(callout["mask2"].visible());
    EXPECT_FALSE(callout["hand2"].visible());
    drag(slotOf(19, true), at("nurse"));
    settle();
    ASSERT_EQ(count("puzzle8c"), 1);
    EXPECT_FALSE(callout.visible());
    ASSERT_TRUE(tap(at("nurse")));
    settle();
    EXPECT_FALSE(callout.visible());
}

// Ada, masked and gloved, answers a press with what the test needs next, stage by stage, and takes
// nothing more: what she thinks of follows the lab's counters.
TEST_F(Ward, TheNurseAtWorkThinksOfTheNextStage) {
    startNewGame();
    playWard();
    playOffice();
    mixTheSample();
    close();
    Clip wants = at("wants");
    EXPECT_FALSE(wants.visible());
    ASSERT_TRUE(tap(at("nurse")));
    settle();
    EXPECT_FALSE(at("cl").visible());
    ASSERT_TRUE(wants.visible());
    EXPECT_EQ(wants.currentFrame(), 1);  // the sample and the reagent, the tube not lifted out yet
    look(21);
    take("mc.obj28");
    close();
    EXPECT_FALSE(wants.visible());
    ASSERT_TRUE(tap(at("nurse")));
    settle();
    EXPECT_EQ(wants.currentFrame(), 2);  // the tube to the centrifuge
    open(24);
    close();
    ASSERT_FALSE(wants.visible());
    // Let go on her, the tube does not fit, and she thinks of where it goes.
    drag(slotOf(28, true), at("nurse"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), level->book().wrongDropMessage);
    EXPECT_TRUE(wants.visible());
    EXPECT_EQ(wants.currentFrame(), 2);
    slotOf(28);  // she takes nothing
    EXPECT_EQ(count("ipuzzle8"), 0);
}

// The mixed tube still stands in its rack: let go on the centrifuge it says to lift it out first, and
// its view shows the tube glinting, to be lifted out, which the centrifuge then takes.
TEST_F(Ward, TheTubeInItsStandSaysToLiftItOutFirst) {
    startNewGame();
    playWard();
    playOffice();
    mixTheSample();
    close();
    look(26);
    press("mc");
    ASSERT_EQ(count("ipuzzle8"), 1);
    for (const char* place : {"panell.mc", "panell.mc.objtext"}) {
        wait(4000ms);
        drag(slotOf(21, true), at(place));
        ASSERT_TRUE(at("Mtxt").visible()) << place;
        EXPECT_EQ(at("Mtxt").currentFrame(), message::tubeInStand) << place;
    }
    EXPECT_EQ(count("ipuzzle8"), 1);
    // The tube tapped in the strip over the centrifuge's view: only the item now studied keeps its ring.
    look(21);
    ASSERT_EQ(view(), "iner7");
    EXPECT_EQ(slotOf(21, true)["oc"].currentFrame(), 2);
    EXPECT_EQ(slotOf(26, true)["oc"].currentFrame(), 1);
    EXPECT_TRUE(at("panell.mc.obj28.liftGlint").visible());
    take("mc.obj28");
    close();
    look(26);
    use(28, "mc");
    EXPECT_EQ(count("ipuzzle8"), 2);
}

// The page's pendrive let go on the television while it is still dark, on its screen or its side port,
// says to turn it on first; once the remote has, the pendrive goes in.
TEST_F(Ward, ThePendriveOnTheDarkTelevisionSaysToTurnItOnFirst) {
    startNewGame();
    playWard();
    copyThePageOntoThePendrive();
    open(14);
    drag(slotOf(18, true), at("panell.n14.mc14.mc14a.objtext"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), message::televisionFirst);
    wait(4000ms);
    finger.drag(onPicture(slotOf(18, true)), {977, 349});
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), message::televisionFirst);
    EXPECT_EQ(count("puzzle14"), 0);
    slotOf(18);  // still carried
    wait(4000ms);
    use(12, "n14.mc14.mc14a");
    use(18, "n14.mc14.mc14a");
    EXPECT_EQ(count("puzzle14"), 2);
}

// An item let go on a hot spot of the ward says that it does not fit there and goes back; on Anselm's
// arm, which waits for the syringe, it does not fit either, where a tap says what is missing. The
// syringe then still draws the blood.
TEST_F(Ward, AWrongItemSaysItDoesNotFit) {
    startNewGame();
    open(1);
    take("n1.obj1");
    take("n1.obj2");
    close();
    drag(slotOf(2), at("mov3"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 23);
    EXPECT_EQ(view(), "");
    wait(4000ms);
    open(2);
    drag(slotOf(2), at("panell.n2.mc2.mc2a.objtext"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 23);
    EXPECT_EQ(count("puzzle2"), 0);
    slotOf(2);  // still carried
    wait(4000ms);
    use(1, "n2.mc2.mc2a");
    EXPECT_EQ(count("puzzle2"), 1);
}

// A drag and a tap are one rule: an item let go where a tap says what is missing says the same. The
// pendrive still without its page, let go on the television that waits for it, says which one it wants.
TEST_F(Ward, AnItemLetGoWhereATapSaysWhatIsMissingSaysTheSame) {
    startNewGame();
    playWard();
    switchOnTheTelevisionWithThePendriveAtHand();
    ASSERT_EQ(count("puzzle14"), 1);
    Clip screen = at("panell.n14.mc14.mc14a.objtext");
    ASSERT_TRUE(tap(screen));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 21);
    wait(4000ms);
    drag(slotOf(16, true), screen);
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 21);
    EXPECT_EQ(count("puzzle14"), 1);
    slotOf(16);  // still carried
}

// The mended page, the scanner and the television say what each still lacks, in the order it comes: the
// scanner without its battery, then switched off (its front button), then the page to be copied onto the
// pendrive in the scanner, and once it is, the television's side port.
TEST_F(Ward, TheOfficeSaysWhatTheScannerAndTheTelevisionStillLack) {
    startNewGame();
    playWard();
    auto answers = [this](int item, const char* place) {
        wait(4000ms);
        drag(slotOf(item, true), at(place));
        return at("Mtxt").visible() ? at("Mtxt").currentFrame() : 0;
    };
    open(9);
    take("n9.obj6");
    close();
    open(11);
    press("n11.mc11.mc11a");
    take("n11.mc11.mc11a.obj8");
    take("n11.mc11.mc11a.obj9");
    close();
    look(6);
    press("mc");
    use(8, "mc");
    ASSERT_EQ(count("ipuzzle2"), 2);
    EXPECT_EQ(answers(9, "panell.mc.objtext"), 19);
    close();
    open(13);
    press("n13.mc13.mc13a");
    turnWheels("n13.mc13.mc13a", boards::level1::panel13Lock().answer, "n13.lock1");
    take("n13.mc13.mc13a.obj13");
    close();
    look(9);
    press("mc");
    use(13, "mc");
    ASSERT_EQ(count("ipuzzle4"), 2);
    EXPECT_TRUE(at("panell.mc.obj17.powerGlint").visible());
    close();
    look(6);
    EXPECT_EQ(answers(9, "panell.mc.objtext"), 24);
    EXPECT_EQ(count("ipuzzle2"), 2);
    close();
    look(9);
    take("mc.obj17");
    close();
    look(6);
    use(17, "mc");
    take("mc.obj15");
    close();
    switchOnTheTelevisionWithThePendriveAtHand();
    EXPECT_EQ(answers(16, "panell.n14.mc14.mc14a.objtext"), 21);
    // Let go on the side port in the television's right edge (977, 349 on the stage, as the close-up draws
    // it), the pendrive has the same answer.
    wait(4000ms);
    finger.drag(onPicture(slotOf(16, true)), {977, 349});
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 21);
    close();
    look(15);
    use(16, "mc");
    press("mc");
    take("mc.obj18");
    close();
    open(14);
    wait(4000ms);
    ASSERT_TRUE(tap(at("panell.n14.mc14.mc14a.objtext")));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 25);
    wait(4000ms);
    use(18, "n14.mc14.mc14a");
    EXPECT_EQ(count("puzzle14"), 2);
}

// A guided player who unfolds the porter's note keeps it open to read the code: the hint that comes by
// itself points at the way out of the note, which closes only when the player taps it.
TEST_F(Ward, TheGuidedPlayerReadsTheNoteUntilClosingIt) {
    StepPlay::startNewGame();
    Clip tutorial = at("tutorial");
    ASSERT_TRUE(tap(tutorial.find("yesbtn")));
    for (int page = 2; page <= 6; ++page) ASSERT_TRUE(tap(tutorial.find("btnclose"))) << "page " << page;
    ASSERT_EQ(tutorial.currentFrame(), 7);
    settle();
    ASSERT_TRUE(level->flag("tutostart1"));
    open(1);
    take("n1.obj1");
    take("n1.obj2");
    ASSERT_TRUE(at("DownHintpath_mc").visible());
    close();
    look(2);
    ASSERT_EQ(view(), "iner1");
    press("mc");
    EXPECT_EQ(count("ipuzzle1"), 1);
    wait(10000ms);
    EXPECT_EQ(view(), "iner1");
    EXPECT_TRUE(at("DownHintpath_mc").visible());
    close();
    // Back in the ward the guide goes on to the next place.
    wait(1500ms);
    EXPECT_TRUE(at("BGHintpath_mc").visible());
}

// The tutorial's first use: the syringe let go on Anselm in the ward is not refused, as his close-up is
// where it goes: the close-up opens, and there, on the glint over his arm, it draws the blood.
TEST_F(Ward, TheSyringeOnAnselmInTheWardOpensHisCloseUp) {
    startNewGame();
    open(1);
    take("n1.obj1");
    take("n1.obj2");
    close();
    drag(slotOf(1), at("mov2"));
    settle();
    EXPECT_FALSE(at("Mtxt").visible());
    EXPECT_EQ(count("puzzle2"), 0);
    EXPECT_EQ(view(), "a2");
    slotOf(1);  // still carried
    drag(slotOf(1, true), at("panell.n2.mc2.mc2a.spark"));
    settle();
    EXPECT_EQ(count("puzzle2"), 1);
}

// What was taken from the office is gone from the close-ups that see its place too: the file from the
// desk top above the drawer, the key from its hook above the cash box.
TEST_F(Ward, TheOfficesCloseUpsNoLongerShowWhatWasTaken) {
    startNewGame();
    playWard();
    open(12);
    EXPECT_TRUE(at("panell.n12.fileOnDesk").visible());
    close();
    open(13);
    EXPECT_TRUE(at("panell.n13.keyOnHook").visible());
    close();
    open(9);
    take("n9.obj6");
    close();
    open(10);
    take("n10.obj7");
    close();
    open(12);
    EXPECT_FALSE(at("panell.n12.fileOnDesk").visible());
    close();
    open(13);
    EXPECT_FALSE(at("panell.n13.keyOnHook").visible());
}

// The room's props at a close-up's edges stand as the room shows them: the breaker box beside the
// case's keypad opens with the power; the drawer below the file on the desk is drawn out, first with
// the pouch and the remote in it and then without what was taken.
TEST_F(Ward, TheKeypadsCloseUpSeesTheBreakerBoxAsTheRoomShowsIt) {
    startNewGame();
    open(4);
    EXPECT_EQ(at("panell.n4.roomProps.mc3").currentLabel(), "a1");
    close();
    open(3);
    press("n3.mc3.mc3a");
    press("n3.mc3.mc3a");
    close();
    open(4);
    EXPECT_EQ(at("panell.n4.roomProps.mc3").currentLabel(), "a3");
}

TEST_F(Ward, TheFilesCloseUpSeesTheDrawerAsTheRoomShowsIt) {
    startNewGame();
    playWard();
    open(9);
    EXPECT_EQ(at("panell.n9.roomProps.mc12").currentLabel(), "a1");
    close();
    open(10);
    take("n10.obj7");
    close();
    open(12);
    use(7, "n12.mc12.mc12a");
    close();
    open(9);
    EXPECT_EQ(at("panell.n9.roomProps.mc12").currentLabel(), "a2");
    EXPECT_TRUE(at("panell.n9.roomProps.mc12.pur").visible());
    close();
    open(12);
    take("n12.mc12.mc12a.obj10");
    close();
    open(9);
    EXPECT_FALSE(at("panell.n9.roomProps.mc12.pur").visible());
    EXPECT_TRUE(at("panell.n9.roomProps.mc12.re").visible());
}

// Each of the three screens, solved by presses: the winning move leaves the board in view a moment,
// solved, under the bar's plate (the bench's caps lit and clicked home, the bag's plate up), and then the
// screen closes on the panel behind it.
TEST_F(Ward, EachScreenShowsItsSolveBeforeItCloses) {
    newGameAtTheBag();
    ASSERT_EQ(label(), "zoom52");
    speaker.started.clear();
    EXPECT_GT(solveSeeingTheMoment(1500ms), 0);
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(view(), "a11");
    settle();
    close();

    playOffice();
    open(24);
    ASSERT_TRUE(tap(at("panell.n24.mc24.mc24a.zoom51")));
    settle();
    ASSERT_EQ(label(), "zoom51");
    EXPECT_GT(solveSeeingTheMoment(), 0);
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(view(), "a24");
    settle();
    close();

    open(21);
    ASSERT_TRUE(tap(at("panell.n21.zoom53")));
    settle();
    ASSERT_EQ(label(), "zoom53");
    speaker.started.clear();
    Clip bench = at("puz43");
    EXPECT_GT(solveSeeingTheMoment(900ms,
                                   [&] {
                                       for (int node : {1, 4, 5, 7}) {
                                           EXPECT_TRUE(bench.numbered("q", node).node()->glow)
                                               << "cap on node " << node;
                                       }
                                   }),
              0);
    EXPECT_NE(std::find(speaker.started.begin(), speaker.started.end(), "fix_1"), speaker.started.end());
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(view(), "a21");
    EXPECT_TRUE(level->inputOn());
}

}  // namespace
}  // namespace tamboril::level1
