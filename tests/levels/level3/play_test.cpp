// Level 3 played through its real artwork and the common UI, by presses and drags as a player would,
// from a new game to its congratulation; and the steps that once led to a dead end, each on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/level3/code/book.h"
#include "levels/level3/code/level3.h"
#include "tests/levels/play/level_play.h"

namespace tamboril::level3 {
namespace {

// The level, with the panels that no way of play opens within a test's reach.
class OpenLevel3 : public Level3 {
public:
    using Level3::armInnerView;
    using Level3::armPanel;
    using Level3::Level3;
};

// The ring buttons, one click each, that turn the pictures from their start to their places.
const char ringClicks[] = "21213211323321232111121113211213233332312";

class Station : public leveltest::StepPlay<OpenLevel3> {
protected:
    Station() : StepPlay(3, LEVEL3_PACKAGE) { handOver(); }
    ~Station() override {
        // Whatever the level asked of its artwork, sounds and texts is there.
        for (const std::string& what : stage.takeMissing()) ADD_FAILURE() << "missing " << what;
    }

    // The hint button, wherever play stands, shows something. A picture is closed again, and a player
    // sent to another room walks back to go on with the walkthrough.
    void askForHint() override {
        if (label() == "cong" || !level->inputOn() || !level->playing() || label() == "zoom5") return;
        Clip button = hintButton();
        if (!button.visible() || at("stxt").visible() || at("midtxt").visible() || at("taskalpha").visible()) return;
        if (label() == "main3" && count("ipuzzle3") >= 4) return;
        std::string room(label());
        ASSERT_TRUE(tap(button)) << "hint button at step " << steps_;
        wait(1500ms);
        bool shown = seeHint();
        EXPECT_TRUE(shown) << "no hint at step " << steps_ << " in " << label() << " " << view();
        ++hintsShown_;
        if (label() != room && room.starts_with("main")) goToRoom(room);
    }
    // After a cut or a hint the panel or view that the walkthrough had open is closed: it is opened again.
    void reopen(const std::string& path) override {
        if (!view().empty()) return;
        if (path.starts_with("mc")) {
            look(lastLook_);
        } else if (path.starts_with("n")) {
            int spot = std::stoi(path.substr(1));
            goToRoom(roomOf(spot));
            // A panel whose hot spot has gone has nothing left to show.
            if (at("mov" + std::to_string(spot)).visible()) open(spot);
        }
    }
    bool holds(int item) const { return level->holds(item); }

    // The player's moves.
    static const char* roomOf(int spot) { return spot <= 8 ? "main1" : spot <= 16 ? "main2" : "main3"; }
    void goToRoom(const std::string& room) {
        // The dispensary and the records room lie on either side of the sterilising room.
        for (int hops = 0; hops < 2 && label() != room; ++hops) {
            std::string next = label() == "main2" ? room : "main2";
            ASSERT_TRUE(tap(at(next))) << next;
            wait(1000ms);
        }
        ASSERT_EQ(label(), room);
    }
    void open(int spot) {
        if (!view().empty()) close();
        goToRoom(roomOf(spot));
        ASSERT_TRUE(tap(at("mov" + std::to_string(spot)))) << "hot spot " << spot;
        ASSERT_EQ(view(), "a" + std::to_string(spot));
        wait(4000ms);
        expectRoomBehindAsItStands(spot);
    }
    // Every prop drawn round a close-up's own stands at the state the room shows it in.
    void expectRoomBehindAsItStands(int spot) {
        // The gate and the clock close their own panels.
        Clip panelClip = level->gameMc().find("panell.n" + std::to_string(spot));
        if (!panelClip || view() != "a" + std::to_string(spot)) return;
        for (int prop = 1; prop <= 24; ++prop) {
            Clip behind = panelClip.find("bg" + std::to_string(prop));
            if (!behind) continue;
            Clip inRoom = at("mc" + std::to_string(prop));
            ASSERT_TRUE(inRoom) << "mc" << prop;
            EXPECT_EQ(behind.currentLabel(), inRoom.currentLabel()) << "prop " << prop << " behind panel " << spot;
        }
    }
    // After a cut the player opens again what they were looking at, which shows the step done.
    void use(int item, const std::string& path) {
        reopen(path);
        drag(slotOf(item), at("panell." + path));
        justCut_ = false;
        settle();
        if (justCut_) reopen(path);
    }
    void press(const std::string& path) {
        reopen(path);
        ASSERT_TRUE(tap(at("panell." + path))) << path;
        justCut_ = false;
        settle();
        if (justCut_) reopen(path);
    }
    // A lock's button: the lock opens, and after a cut the panel is opened again on its next step.
    void openLock(const std::string& button, const std::string& panelPath) {
        ASSERT_TRUE(tap(at("panell." + button))) << button;
        justCut_ = false;
        settle();
        if (justCut_) reopen(panelPath);
        wait(4000ms);
    }
    void look(int item, const char* room = nullptr) {
        lastLook_ = item;
        if (room) goToRoom(room);
        Point spot = onPicture(slotOf(item));
        stage.press(spot);
        stage.release(spot);
        wait(4000ms);
    }
    // Turns each dial `<dials><k>` with its button `<buttons><k>` until it shows its answer.
    void turn(const std::string& holder, const char* dials, const char* buttons, const std::vector<int>& answer) {
        reopen(holder);
        Clip h = at("panell." + holder);
        for (std::size_t k = 1; k <= answer.size(); ++k) {
            int n = static_cast<int>(k);
            for (int turns = 0; turns < 10 && h.numbered(dials, n).currentFrame() != answer[k - 1]; ++turns) {
                ASSERT_TRUE(tap(h.numbered(buttons, n))) << holder << " " << buttons << n;
            }
        }
    }
    void readIfShown(const char* text) {
        if (at(text).visible()) {
            ASSERT_TRUE(tap(at(std::string(text) + ".closetextbtn")));
            settle();
        }
    }

    // The right item let go on its place too early is answered by `message` and stays carried; once the
    // place is pressed ready the same item, used there, brings `counter` to `done`.
    void expectTooEarlyThenFits(int item, const std::string& place, int message, const char* counter, int done) {
        drag(slotOf(item), at("panell." + place));
        ASSERT_TRUE(at("Mtxt").visible());
        EXPECT_EQ(at("Mtxt").currentFrame(), message);
        EXPECT_EQ(count(counter), 0);
        EXPECT_TRUE(holds(item));
        wait(4000ms);
        press(place);
        use(item, place);
        EXPECT_EQ(count(counter), done);
        EXPECT_FALSE(holds(item));
    }

    // Presses what the level tells the test driver to press next, until it names nothing; returns how
    // many presses that took.
    int followAnswer(int most) {
        int presses = 0;
        for (Clip press = level->nextAnswerPress(); press && presses < most; press = level->nextAnswerPress()) {
            EXPECT_TRUE(tap(press)) << press.path();
            wait(700ms);
            ++presses;
        }
        return presses;
    }

    // The whole walkthrough, from a new game to the congratulation.
    void playAll() {
        startNewGame();
        playDispensary();
        playSterilisingRoom();
        playRecordsRoom();
    }
    void playDispensary();
    void solveTiles();
    void playSterilisingRoom();
    void openGate();
    void playRecordsRoom();
    void solveRingsAndTakeFiles();
};

void Station::playDispensary() {
    open(6);
    take("n6.oc6");
    // The shelf round the open close-up no longer shows the book taken from it.
    EXPECT_FALSE(at("oc6").visible());
    close();
    look(6);
    ASSERT_EQ(view(), "iner2");
    press("mc");
    EXPECT_EQ(count("ipuzzle2"), 2);
    close();
    open(1);
    press("n1.mc1.mc1a");
    take("n1.mc1.mc1a.oc1");
    EXPECT_EQ(count("puzzle1"), 2);
    close();
    open(2);
    use(1, "n2.mc2.mc2a");
    take("n2.mc2.mc2a.oc2");
    EXPECT_EQ(count("puzzle2"), 2);
    close();
    open(3);
    press("n3.mc3.mc3a");
    take("n3.mc3.mc3a.oc3");
    EXPECT_EQ(count("puzzle3"), 2);
    close();
    open(7);
    use(3, "n7.mc7.mc7a");
    turn("n7.mc7.mc7a", "n", "n", Answers::buttonLock());
    openLock("n7.lock1", "n7.mc7.mc7a");
    EXPECT_EQ(count("puzzle7"), 3);
    EXPECT_FALSE(holds(6));
    close();
    solveTiles();
}

void Station::solveTiles() {
    open(8);
    EXPECT_EQ(count("puzzle8"), 1);
    ASSERT_TRUE(tap(at("panell.n8.mc8.mc8a.zoom51")));
    settle();
    if (label() != "zoom51") {
        open(8);
        ASSERT_TRUE(tap(at("panell.n8.mc8.mc8a.zoom51")));
        wait(1000ms);
    }
    ASSERT_EQ(label(), "zoom51");
    Clip board = at("puz41");
    for (int tile = 2; tile <= 18; ++tile) {
        ASSERT_TRUE(tap(board.numbered("r", tile))) << "tile " << tile;
        wait(500ms);
    }
    settle();
    ASSERT_EQ(label(), "main1");
    EXPECT_EQ(count("puzzle41"), 1);
    if (!cutting() && !askHints_) {
        EXPECT_EQ(view(), "a8");
    }
    // Left while the solved trail was still in view, the game comes back in the room: the player opens
    // the chest again.
    if (view().empty()) open(8);
    EXPECT_GE(count("puzzle8"), 2);
    close();
}

void Station::playSterilisingRoom() {
    open(9);
    take("n9.oc9");
    close();
    open(5);
    use(7, "n5.mc5.mc5a");
    take("n5.mc5.mc5a.oc5");
    EXPECT_EQ(count("puzzle5"), 2);
    close();
    open(10);
    press("n10.mc10.mc10a");
    turn("n10.mc10.mc10a", "a", "n", Answers::drumLock());
    openLock("n10.lock1", "n10.mc10.mc10a");
    EXPECT_EQ(count("puzzle10"), 2);
    take("n10.mc10.mc10a.oc10");
    take("n10.mc10.mc10a.oc10a");
    EXPECT_EQ(count("puzzle10"), 3);
    EXPECT_EQ(count("puzzle10a"), 1);
    close();
    open(11);
    press("n11.mc11.mc11a");
    use(8, "n11.mc11.mc11a");
    take("n11.mc11.mc11a.oc11");
    EXPECT_EQ(count("puzzle11"), 3);
    close();
    auto says = [this](int message) { return at("Mtxt").visible() && at("Mtxt").currentFrame() == message; };
    for (int surface = 12; surface <= 14; ++surface) {
        std::string clip =
            "n" + std::to_string(surface) + ".mc" + std::to_string(surface) + ".mc" + std::to_string(surface) + "a";
        open(surface);
        // The spray serves all three surfaces and leaves with the third, the cloth likewise; each says so
        // as it goes.
        for (int item : {10, 9}) {
            reopen(clip);
            drag(slotOf(item), at("panell." + clip));
            EXPECT_EQ(says(item == 10 ? message::sprayUsedUp : message::clothUsedUp), surface == 14) << surface;
            justCut_ = false;
            settle();
            if (justCut_) reopen(clip);
            EXPECT_EQ(holds(item), surface < 14);
        }
        close();
    }
    look(2, "main2");
    ASSERT_EQ(view(), "iner1");
    press("mc");
    use(5, "mc");
    EXPECT_EQ(count("ipuzzle1"), 3);
    EXPECT_EQ(count("puzzle26"), 1);
    close();
    open(15);
    turn("n15.mc15.mc15a.puzz", "a", "n", Answers::dotDials());
    turn("n15.mc15.mc15a.puzz", "s", "q", Answers::barDials());
    justCut_ = false;
    settle();
    if (justCut_) reopen("n15.mc15.mc15a");
    EXPECT_EQ(count("puzzle15"), 1);
    EXPECT_FALSE(holds(2));
    take("n15.mc15.mc15a.oc15");
    EXPECT_EQ(count("puzzle15"), 2);
    close();
    openGate();
}

void Station::openGate() {
    open(16);
    use(11, "n16.mc16.mc16a");
    // Left while the gate rolled open: its panel shown again runs its last step.
    if (count("puzzle16") < 2) {
        open(16);
        settle();
    }
    settle();
    EXPECT_EQ(count("puzzle16"), 2);
    EXPECT_EQ(count("tasvar1"), 2);
    EXPECT_EQ(view(), "");
    goToRoom("main3");
}

void Station::playRecordsRoom() {
    readIfShown("stxt");
    EXPECT_EQ(count("panel1"), 1);
    open(17);
    press("n17.mc17.mc17a");
    EXPECT_EQ(count("puzzle17"), 2);
    close();
    open(18);
    turn("n18.mc18.mc18a.puz", "n", "n", Answers::tideDials());
    settle();
    // The clock chimes: task 2, the film and the pendant.
    for (int i = 0; i < 3 && count("puzzle28") < 2; ++i) settle();
    EXPECT_EQ(count("puzzle18"), 3);
    EXPECT_EQ(count("tasvar2"), 2);
    EXPECT_EQ(count("puzzle28"), 2);
    ASSERT_EQ(label(), "main3");
    EXPECT_TRUE(holds(18));
    readIfShown("midtxt");
    open(19);
    take("n19.oc19");
    close();
    open(22);
    press("n22.mc22.mc22a");
    take("n22.mc22.mc22a.oc22");
    close();
    open(23);
    use(12, "n23.mc23.mc23a");
    use(14, "n23.mc23.mc23a");
    take("n23.mc23.mc23a.oc23");
    EXPECT_EQ(count("puzzle23"), 3);
    close();
    open(24);
    use(15, "n24.mc24.mc24a");
    take("n24.mc24.mc24a.oc24");
    EXPECT_EQ(count("puzzle24"), 2);
    close();
    solveRingsAndTakeFiles();
}

void Station::solveRingsAndTakeFiles() {
    look(16, "main3");
    press("mc");
    use(18, "mc");
    EXPECT_EQ(count("ipuzzle3"), 2);
    reopen("mc");
    ASSERT_TRUE(tap(at("panell.mc.zoom53")));
    settle();
    // Once the rings have been seen, the box leads straight back to them.
    if (label() != "zoom53") look(16, "main3");
    ASSERT_EQ(label(), "zoom53");
    Clip board = at("puz43");
    for (const char* c = ringClicks; *c; ++c) {
        ASSERT_TRUE(tap(board.numbered("n", *c - '0')));
        wait(600ms);
    }
    settle();
    EXPECT_EQ(count("ipuzzle3"), 3);
    // Every step but the last has counted once, the second pickable (the cloth) among them: the bar
    // stands at 97 of its 100 frames, and the files fill it.
    if (!cutting()) {
        EXPECT_EQ(level->procount(), 97);
    }
    take("mc.ioc3");
    for (int i = 0; i < 3 && label() != "cong"; ++i) settle();
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(shell.completedLevel, 3);
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

TEST_F(Station, TheWholeLevelByPressesAndDrags) {
    playAll();
    EXPECT_EQ(shell.stars, 5);
}

// The button lock keeps shut on the right code until the red book has been read, and says where its
// signs are.
TEST_F(Station, ARightCodeBeforeTheBookIsOpenedIsAnsweredWithWhereItsSignsAre) {
    startNewGame();
    open(6);
    take("n6.oc6");
    open(3);
    press("n3.mc3.mc3a");
    take("n3.mc3.mc3a.oc3");
    open(7);
    use(3, "n7.mc7.mc7a");
    Clip message = at("Mtxt");
    // A wrong code has its own reply.
    ASSERT_TRUE(tap(at("panell.n7.lock1")));
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), 5);
    wait(4500ms);
    ASSERT_FALSE(message.visible());
    // The right one, with the book held but never opened, stays shut and says where its signs are.
    turn("n7.mc7.mc7a", "n", "n", Answers::buttonLock());
    ASSERT_TRUE(tap(at("panell.n7.lock1")));
    wait(1000ms);
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), message::signsInBook);
    EXPECT_EQ(count("puzzle7"), 1);
    // Read, the book lets the same code open the lock.
    close();
    look(6);
    press("mc");
    close();
    open(7);
    turn("n7.mc7.mc7a", "n", "n", Answers::buttonLock());
    openLock("n7.lock1", "n7.mc7.mc7a");
    EXPECT_EQ(count("puzzle7"), 3);
}

// The lock's push button stands out once the player starts to turn its wheels, before any code is right.
TEST_F(Station, TheLockButtonGlintsFromTheFirstTurnOfAWheel) {
    startNewGame();
    open(3);
    press("n3.mc3.mc3a");
    take("n3.mc3.mc3a.oc3");
    open(7);
    use(3, "n7.mc7.mc7a");
    Clip glint = at("panell.n7.lock1.gl");
    ASSERT_TRUE(glint);
    EXPECT_FALSE(glint.visible());
    ASSERT_TRUE(tap(at("panell.n7.mc7.mc7a.n4")));
    EXPECT_TRUE(glint.visible());
    // Shown again, the lock starts at rest.
    close();
    open(7);
    EXPECT_FALSE(at("panell.n7.lock1.gl").visible());
}

// The drum cupboard's first close-up shows where it is pressed: its drum window glints until the drums
// come up.
TEST_F(Station, TheDrumCupboardsWindowGlintsUntilItsDrumsComeUp) {
    startNewGame();
    open(10);
    Clip glint = at("panell.n10.mc10.mc10a.gl");
    ASSERT_TRUE(glint);
    EXPECT_TRUE(glint.visible());
    press("n10.mc10.mc10a");
    EXPECT_EQ(count("puzzle10"), 1);
    EXPECT_FALSE(at("panell.n10.mc10.mc10a.gl").visible());
}

// The tide clock's words make way for its dials at the first turn, and a full setting that is not the
// chart's is told once the player stops turning.
TEST_F(Station, TheTideClockSaysWhenItsDialsAreSetWrong) {
    startNewGame();
    playDispensary();
    playSterilisingRoom();
    readIfShown("stxt");
    open(17);
    press("n17.mc17.mc17a");
    close();
    ASSERT_TRUE(tap(at("mov18")));
    wait(1000ms);
    Clip message = at("Mtxt");
    Clip dials = at("panell.n18.mc18.mc18a.puz");
    ASSERT_TRUE(dials.visible());
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), 11);
    ASSERT_TRUE(tap(dials.numbered("n", 1)));
    EXPECT_FALSE(message.visible());
    // Four dials of five set: nothing is said.
    for (int k = 2; k <= 4; ++k) ASSERT_TRUE(tap(dials.numbered("n", k)));
    wait(3500ms);
    EXPECT_FALSE(message.visible());
    // The fifth set, each dial one mark on: not the chart. A pause of two seconds, as a player counting
    // the marks makes, is not taken for a setting left wrong.
    ASSERT_TRUE(tap(dials.numbered("n", 5)));
    wait(2000ms);
    EXPECT_FALSE(message.visible());
    wait(1500ms);
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), message::clockStill);
    EXPECT_EQ(count("puzzle18"), 1);
    turn("n18.mc18.mc18a.puz", "n", "n", Answers::tideDials());
    settle();
    EXPECT_GE(count("puzzle18"), 2);
}

// A sparkle lies on the place that waits for an item (the bag's zip, the empty sockets of the button
// lock, the gate's card reader); a tap on it says what that place needs, before the item is held.
TEST_F(Station, ASparkleSitsOnThePlaceThatAnswers) {
    struct Place {
        int panel;
        int message;
    };
    startNewGame();
    for (Place place : {Place{5, 14}, Place{7, 12}, Place{16, 16}}) {
        open(place.panel);
        std::string sparkPath = "panell." + engine::stateClip(place.panel);
        sparkPath += ".spark";
        Clip spark = at(sparkPath);
        ASSERT_TRUE(spark.visible()) << "panel " << place.panel;
        Point sparkle = spark.bounds().center();
        stage.press(sparkle);
        stage.release(sparkle);
        stage.advance(40ms);
        EXPECT_TRUE(at("Mtxt").visible()) << "panel " << place.panel;
        EXPECT_EQ(at("Mtxt").currentFrame(), place.message) << "panel " << place.panel;
        wait(4500ms);
        close();
    }
    // The spray bottle, its head off, says what it lacks.
    open(11);
    press("n11.mc11.mc11a");
    Point bottle = at("panell.n11.mc11.mc11a.spark").bounds().center();
    stage.press(bottle);
    stage.release(bottle);
    stage.advance(40ms);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), message::bottleEmpty);
}

// The stars: five within the par of ten minutes, and none for a play of more than twenty, as on every level.
TEST_F(Station, APlayOfMoreThanTwiceTheParEarnsNoStars) {
    startNewGame();
    wait(1250s);
    playDispensary();
    playSterilisingRoom();
    playRecordsRoom();
    EXPECT_GT(shell.timeValue, 1200);
    EXPECT_EQ(shell.stars, 0);
}

// Asked after every step of the walkthrough, the hint always points somewhere.
TEST_F(Station, AfterEveryStepTheHintShowsTheWayOn) {
    askHints_ = true;
    playAll();
    EXPECT_GT(hintsShown_, 60);
}

// The walkthrough cut after every step, settled and in mid-animation: the level is left and taken up
// again, and the rest of the walkthrough still leads to the congratulation.
TEST_F(Station, EveryStepSurvivesLeavingAndComingBack) {
    playCutAfterEveryStep([this] { playAll(); }, 60);
}

// Left while task 1's card waited for its acknowledgement, the level acknowledges it on return, and
// the tide clock then reaches task 2 and the film as it should.
TEST_F(Station, ATaskLeftUnacknowledgedIsAcknowledgedOnReturn) {
    startNewGame();
    playDispensary();
    open(16);
    steps_ = -1000;  // no cut, no hint: this test leaves by itself
    cutAt_ = 0;
    // The sterilising room without the gate.
    open(9);
    take("n9.oc9");
    close();
    open(5);
    use(7, "n5.mc5.mc5a");
    take("n5.mc5.mc5a.oc5");
    close();
    open(10);
    press("n10.mc10.mc10a");
    turn("n10.mc10.mc10a", "a", "n", Answers::drumLock());
    openLock("n10.lock1", "n10.mc10.mc10a");
    take("n10.mc10.mc10a.oc10");
    take("n10.mc10.mc10a.oc10a");
    close();
    open(11);
    press("n11.mc11.mc11a");
    use(8, "n11.mc11.mc11a");
    take("n11.mc11.mc11a.oc11");
    close();
    for (int surface : {12, 13, 14}) {
        open(surface);
        use(10, engine::stateClip(surface));
        use(9, engine::stateClip(surface));
        close();
    }
    look(2, "main2");
    press("mc");
    use(5, "mc");
    close();
    open(15);
    turn("n15.mc15.mc15a.puzz", "a", "n", Answers::dotDials());
    turn("n15.mc15.mc15a.puzz", "s", "q", Answers::barDials());
    settle();
    take("n15.mc15.mc15a.oc15");
    close();
    open(16);
    drag(slotOf(11), at("panell.n16.mc16.mc16a"));
    for (int i = 0; i < 100 && count("tasvar1") < 1; ++i) wait(40ms);
    ASSERT_EQ(count("tasvar1"), 1);
    leaveAndReturn();
    settle();
    EXPECT_EQ(count("tasvar1"), 2);
    EXPECT_TRUE(level->inputOn());
    goToRoom("main3");
    readIfShown("stxt");
    open(17);
    press("n17.mc17.mc17a");
    close();
    open(18);
    turn("n18.mc18.mc18a.puz", "n", "n", Answers::tideDials());
    // The gate and the clock close their own panels, rewound to the layer's first frame.
    wait(300ms);
    EXPECT_EQ(view(), "");
    EXPECT_EQ(at("panell").currentFrame(), 1);
    EXPECT_EQ(count("tasvar2"), 1);
    // The film hands over the pendant; while it plays nothing takes input, the card's slide-out included.
    bool pressableInFilm = false;
    for (int i = 0; i < 400 && count("puzzle28") < 2; ++i) {
        wait(40ms);
        if (label() == "zoom5" && level->inputOn()) pressableInFilm = true;
    }
    EXPECT_FALSE(pressableInFilm);
    EXPECT_EQ(count("puzzle28"), 2);
    EXPECT_TRUE(holds(18));
    settle();
    EXPECT_EQ(label(), "main3");
    EXPECT_TRUE(at("midtxt").visible());
    EXPECT_TRUE(level->inputOn());
}

// The tiles' skip opens the chest in panel 8, whose close button works, also after a game left on
// the tile screen.
TEST_F(Station, SkippingTheTilesOpensTheChestWithALiveCloseButton) {
    startNewGame();
    playDispensary();  // solves the tiles; a second game skips them
    shell.games.clear();
    handOver();
    startNewGame();
    open(6);
    take("n6.oc6");
    close();
    look(6);
    press("mc");
    close();
    open(3);
    press("n3.mc3.mc3a");
    take("n3.mc3.mc3a.oc3");
    close();
    open(7);
    use(3, "n7.mc7.mc7a");
    turn("n7.mc7.mc7a", "n", "n", Answers::buttonLock());
    openLock("n7.lock1", "n7.mc7.mc7a");
    close();
    open(8);
    ASSERT_TRUE(tap(at("panell.n8.mc8.mc8a.zoom51")));
    settle();
    leaveAndReturn();
    settle();
    ASSERT_EQ(label(), "zoom51");
    ASSERT_TRUE(tap(bar("skipbtn")));
    settle();
    EXPECT_EQ(count("puzzle41"), 1);
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(view(), "a8");
    EXPECT_EQ(count("puzzle8"), 3);
    ASSERT_TRUE(tap(at("panell.but")));
    settle();
    EXPECT_EQ(view(), "");
    EXPECT_TRUE(level->inputOn());
}

// The rings' reset puts every picture back, and their close returns to the records room with its scene
// hint live; the box then leads straight back to the rings.
TEST_F(Station, TheRingsResetCloseAndAreEnteredAgainFromTheBox) {
    startNewGame();
    playDispensary();
    playSterilisingRoom();
    readIfShown("stxt");
    level->setCounter("puzzle28", 2);  // no film: the pendant is given here
    level->visibletrue(18);
    open(19);
    take("n19.oc19");
    close();
    open(22);
    press("n22.mc22.mc22a");
    take("n22.mc22.mc22a.oc22");
    close();
    open(23);
    use(12, "n23.mc23.mc23a");
    use(14, "n23.mc23.mc23a");
    take("n23.mc23.mc23a.oc23");
    close();
    open(24);
    use(15, "n24.mc24.mc24a");
    take("n24.mc24.mc24a.oc24");
    close();
    look(16, "main3");
    press("mc");
    use(18, "mc");
    ASSERT_TRUE(tap(at("panell.mc.zoom53")));
    settle();
    ASSERT_EQ(label(), "zoom53");
    Clip board = at("puz43");
    auto pictures = [&] {
        std::vector<int> frames;
        for (int q = 1; q <= 16; ++q) frames.push_back(board.numbered("q", q).currentFrame());
        return frames;
    };
    EXPECT_EQ(pictures(), Answers::ringStart());
    ASSERT_TRUE(tap(board["n1"]));
    wait(600ms);
    EXPECT_EQ(board["q1"].currentFrame(), 9);
    EXPECT_EQ(board["q3"].currentFrame(), 15);
    ASSERT_TRUE(tap(board["n2"]));
    wait(600ms);
    EXPECT_EQ(board["q3"].currentFrame(), 2);
    EXPECT_EQ(board["q15"].currentFrame(), 15);
    ASSERT_TRUE(tap(bar("resetbtn")));
    EXPECT_EQ(pictures(), Answers::ringStart());
    ASSERT_TRUE(tap(bar("identy")));
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 11);
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main3");
    Clip sceneHint = level->mcGamePlayUI()["s_hint"];
    EXPECT_EQ(sceneHint.alpha(), 1.f);
    EXPECT_TRUE(sceneHint.listens(Event::Press));
    EXPECT_EQ(count("puzzle43"), 1);
    look(16);
    EXPECT_EQ(label(), "zoom53");
    ASSERT_TRUE(tap(bar("skipbtn")));
    settle();
    EXPECT_EQ(count("ipuzzle3"), 3);
    EXPECT_EQ(view(), "iner3");
    EXPECT_EQ(at("panell.mc").currentLabel(), "a4");
}

// The winning move of either screen leaves its board in view a moment, solved, under the bar's plate:
// the trail's last tile, then the chest; the rings' last turn, then the box on its files.
TEST_F(Station, BothScreensShowTheirSolveBeforeTheyClose) {
    startNewGame();
    level->setCounter("puzzle7", 3);
    level->goTo("zoom51");
    settle();
    ASSERT_EQ(label(), "zoom51");
    Clip trail = at("puz41");
    EXPECT_EQ(solveSeeingTheMoment(900ms,
                                   [&] {
                                       for (int k = 1; k <= 18; ++k) {
                                           EXPECT_EQ(trail.numbered("r", k).currentFrame(), 3) << "tile " << k;
                                       }
                                   }),
              17);
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(view(), "a8");
    settle();

    level->setCounter("tasvar1", 2);
    level->goTo("zoom53");
    settle();
    ASSERT_EQ(label(), "zoom53");
    EXPECT_EQ(solveSeeingTheMoment(), static_cast<int>(Answers::ringWay().size()));
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(view(), "iner3");
    EXPECT_TRUE(level->inputOn());
}

// A wrong tile starts the trail over; the same wrong tile twice does not.
TEST_F(Station, AWrongTileStartsTheTrailOver) {
    startNewGame();
    level->setCounter("puzzle7", 3);
    level->goTo("zoom51");
    settle();
    Clip board = at("puz41");
    ASSERT_TRUE(tap(board["r2"]));
    ASSERT_TRUE(tap(board["r3"]));
    wait(500ms);
    EXPECT_EQ(board["r2"].currentFrame(), 3);
    ASSERT_TRUE(tap(board["r5"]));
    EXPECT_EQ(board["r2"].currentFrame(), 1);
    EXPECT_EQ(board["r3"].currentFrame(), 1);
    ASSERT_TRUE(tap(board["r2"]));
    ASSERT_TRUE(tap(board["r2"]));
    wait(500ms);
    EXPECT_NE(board["r2"].currentFrame(), 1);
    ASSERT_TRUE(tap(board["r4"]));
    EXPECT_EQ(board["r2"].currentFrame(), 1);
}

// The test driver is told the way on from wherever the tiles stand, a spoilt entry included.
TEST_F(Station, TheTileTrailTellsItsNextTileFromWhereItStands) {
    startNewGame();
    level->setCounter("puzzle7", 3);
    level->goTo("zoom51");
    settle();
    Clip board = at("puz41");
    // A wrong tile twice spoils the entry; the first of the trail then starts it over, uncounted.
    ASSERT_TRUE(tap(board["r5"]));
    ASSERT_TRUE(tap(board["r5"]));
    EXPECT_EQ(level->nextAnswerPress(), board["r2"]);
    EXPECT_EQ(followAnswer(40), 18);
    EXPECT_EQ(count("puzzle41"), 1);
    settle();
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(view(), "a8");
    EXPECT_FALSE(level->nextAnswerPress());
}

// Off the way from their start the rings are set back by the puzzle bar's reset, and from there the
// way the level gives turns every picture onto its place.
TEST_F(Station, TheRingsTellTheirWayOrTheirResetToTheDriver) {
    startNewGame();
    level->setCounter("tasvar1", 2);
    level->goTo("zoom53");
    settle();
    ASSERT_EQ(label(), "zoom53");
    Clip board = at("puz43");
    EXPECT_EQ(level->nextAnswerPress(), board.numbered("n", Answers::ringWay().front()));
    ASSERT_TRUE(tap(board["n3"]));
    wait(700ms);
    EXPECT_EQ(level->nextAnswerPress(), bar("resetbtn"));
    EXPECT_EQ(followAnswer(60), static_cast<int>(Answers::ringWay().size()) + 1);
    EXPECT_EQ(count("ipuzzle3"), 3);
    settle();
    EXPECT_EQ(view(), "iner3");
}

// The panels that no way of play opens, entered directly: panel 28's two keypads, its button to panel
// 29, and panel 29's door, which ends the last task as far as its steps go.
TEST_F(Station, TheKeypadsOfPanel28LeadToPanel29) {
    startNewGame();
    level->setCounter("tasvar1", 2);
    level->goTo("main3");
    settle();
    readIfShown("stxt");
    Clip layer = at("panell");
    layer.show();
    layer.gotoAndStop("a28");
    level->armPanel(28);
    wait(500ms);
    Clip steps = at("panell.n28.mc28.mc28a");
    ASSERT_TRUE(tap(steps));
    settle();
    EXPECT_EQ(count("puzzle28"), 1);
    Clip display = at("panell.n28.loadmc");
    // A key counts only as the next key of the code; any other empties the entry.
    for (int key : {6, 9, 3}) ASSERT_TRUE(tap(steps.numbered("q", key)));
    EXPECT_EQ(display.currentFrame(), 1);
    for (int key : {6, 6}) ASSERT_TRUE(tap(steps.numbered("q", key)));
    EXPECT_EQ(display.currentFrame(), 1);
    ASSERT_TRUE(tap(steps["q10"]));
    EXPECT_EQ(display.currentFrame(), 1);
    for (int key : {6, 9, 2}) ASSERT_TRUE(tap(steps.numbered("q", key)));
    EXPECT_EQ(display.currentFrame(), 31);
    ASSERT_TRUE(tap(steps["q7"]));
    EXPECT_EQ(display.currentFrame(), 42);
    EXPECT_EQ(count("puzzle28"), 2);
    settle();
    ASSERT_TRUE(tap(steps));
    settle();
    EXPECT_EQ(count("puzzle28"), 3);
    // The second code as the test driver is told it, from a key already pressed.
    ASSERT_TRUE(tap(steps["q4"]));
    EXPECT_EQ(level->nextAnswerPress(), steps["q3"]);
    EXPECT_EQ(followAnswer(10), 3);
    EXPECT_EQ(count("puzzle28"), 4);
    settle();
    ASSERT_TRUE(tap(steps["m29"]));
    wait(200ms);
    EXPECT_EQ(count("puzzle28"), 5);
    EXPECT_EQ(view(), "a29");
    EXPECT_EQ(count("puzzle29"), 1);
    for (int i = 0; i < 3 && label() != "cong"; ++i) settle();
    EXPECT_EQ(shell.completedLevel, 3);
}

// The inner views that no item opens and the tin's screen that no step leads to, entered directly.
TEST_F(Station, TheLogbookTinAndTinScreenWorkAsFarAsTheirStepsGo) {
    startNewGame();
    // The panel layer shows the view as an item's press would open it.
    auto openView = [this](int view) {
        Clip layer = at("panell");
        layer.show();
        layer.gotoAndStop("iner" + std::to_string(view));
        level->armInnerView(view);
        wait(500ms);
    };
    openView(4);
    ASSERT_TRUE(tap(at("panell.mc")));
    settle();
    EXPECT_EQ(count("ipuzzle4"), 1);
    // Its second page turns only once the mirror has been wiped.
    ASSERT_TRUE(tap(at("panell.mc")));
    settle();
    EXPECT_EQ(count("ipuzzle4"), 1);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    settle();
    level->setCounter("puzzle12", 2);
    openView(4);
    ASSERT_TRUE(tap(at("panell.mc")));
    settle();
    EXPECT_EQ(count("ipuzzle4"), 2);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    settle();
    level->setCounter("ipuzzle5", 1);
    openView(5);
    EXPECT_EQ(count("ipuzzle5"), 2);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    settle();
    level->goTo("zoom52");
    settle();
    ASSERT_TRUE(tap(at("butt")));
    settle();
    EXPECT_EQ(label(), "main2");
    EXPECT_TRUE(level->inputOn());
}

// The jug, the pouch and the dish, which no way of play reaches, entered directly: the jug's water fills
// the dish once the clock has chimed, and the pouch gives its zip.
TEST_F(Station, TheJugThePouchAndTheDishWorkAsFarAsTheirStepsGo) {
    startNewGame();
    // No hot spot opens these panels, so they are shown as a hot spot would, and put away again.
    auto show = [&](int panel) {
        Clip layer = at("panell");
        layer.show();
        layer.gotoAndStop("a" + std::to_string(panel));
        level->armPanel(panel);
        wait(500ms);
    };
    show(4);
    ASSERT_TRUE(tap(at("panell.n4.oc4")));
    settle();
    EXPECT_EQ(count("puzzle4"), 1);
    EXPECT_TRUE(holds(4));
    at("panell").hide();
    level->setCounter("puzzle18", 3);
    level->goTo("main3");
    settle();
    readIfShown("stxt");
    show(21);
    ASSERT_TRUE(tap(at("panell.n21.oc21")));
    settle();
    EXPECT_TRUE(holds(13));
    at("panell").hide();
    show(20);
    EXPECT_EQ(count("puzzle20"), 2);
    drag(slotOf(13), at("panell.n20.mc20.mc20a"));
    settle();
    EXPECT_EQ(count("puzzle20"), 3);
    EXPECT_FALSE(holds(13));
    at("panell").hide();
    // The crate's lift waits for the rings; the box lid below it then opens on a second hammer.
    show(25);
    ASSERT_TRUE(tap(at("panell.n25.mc25.mc25a")));
    settle();
    EXPECT_EQ(count("puzzle25"), 1);
    EXPECT_EQ(at("panell.n25.mc25.mc25a").currentLabel(), "a2");
    at("panell").hide();
    level->setCounter("puzzle25", 3);
    show(26);
    settle();
    EXPECT_EQ(count("puzzle26"), 1);
    ASSERT_TRUE(tap(at("panell.n26.mc26.mc26a")));
    settle();
    EXPECT_EQ(count("puzzle26"), 2);
    EXPECT_EQ(at("panell.n26.mc26.mc26a").currentLabel(), "a3");
}

// An item let go on a hot spot of the dispensary says that it does not fit there and goes back, and so
// it does on the cabinet that wants the first room's find. The right item then still works.
TEST_F(Station, AWrongItemSaysItDoesNotFit) {
    startNewGame();
    open(6);
    take("n6.oc6");
    close();
    open(1);
    press("n1.mc1.mc1a");
    take("n1.mc1.mc1a.oc1");
    close();
    drag(slotOf(6), at("mov3"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 24);
    EXPECT_EQ(view(), "");
    wait(4000ms);
    open(2);
    drag(slotOf(6), at("panell.n2.mc2.mc2a"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 24);
    EXPECT_EQ(count("puzzle2"), 0);
    EXPECT_TRUE(holds(6));
    wait(4000ms);
    use(1, "n2.mc2.mc2a");
    EXPECT_EQ(count("puzzle2"), 1);
}

// The Bottle let go on the spray bottle while its head is still on is answered too; once the head is
// off the same drop fills it.
TEST_F(Station, TheBottleOnTheCappedSprayBottleDoesNotFitYet) {
    startNewGame();
    level->visibletrue(8);
    open(11);
    expectTooEarlyThenFits(8, "n11.mc11.mc11a", 24, "puzzle11", 2);
}

// The pendant let go on the Box while its lid is still shut fits there: the Box says to open it first,
// and once the lid is up the same drop takes it.
TEST_F(Station, ThePendantOnTheShutBoxAsksForTheLidFirst) {
    startNewGame();
    level->setCounter("tasvar1", 2);
    level->goTo("main3");
    settle();
    readIfShown("stxt");
    level->visibletrue(16);
    level->visibletrue(18);
    look(16);
    ASSERT_EQ(view(), "iner3");
    expectTooEarlyThenFits(18, "mc", message::lidFirst, "ipuzzle3", 2);
}

}  // namespace
}  // namespace tamboril::level3
