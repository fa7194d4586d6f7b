/*
 * Builds a small two-room level for the engine tests, partly as a book of data and partly as
 * overrides that arm its clips. Named counters hold the progress, and the overrides read them
 * whenever a scene or panel is set up, so a restored game shows finished steps as finished and
 * arms the open ones. The key from panel 1 opens the box in panel 2, which holds the note with the
 * safe's code. The lamps lit in zoom51 bring up mov3 in main2, the way to the safe in panel 3,
 * whose opening is the last task and leads to "cong".
 */
#include "tests/levels/engine/test_level.h"

#include <string>

namespace tamboril::enginetest {

using namespace engine;

LevelBook testBook(bool tutorial) {
    LevelBook book;
    // The tutorial guides until the box is open; its final note is level content that this level has not.
    book.tutorial = tutorial;
    book.tutorialCounter = "box";
    book.soundSuffix = "_T";
    book.rooms = {
        {.label = "main1",
         .firstPanel = 1,
         .lastPanel = 2,
         .music = "room_T",
         .visitCounter = "seen1",
         .sceneHint = 28},
        {.label = "main2",
         .firstPanel = 3,
         .lastPanel = 3,
         .music = "room_T",
         .visitCounter = "seen2",
         .sceneHint = 29},
    };
    book.closeUps = {{"zoom1", 1}};
    book.innerViews = {{.item = 2, .view = 1}};
    // The state is the closed box's frame label, which armPanel sets while "box" is 0. Once the
    // box stands at "a2", the key no longer matches this drop.
    book.drops = {{.scene = "main1", .view = "a2", .state = "a1", .item = 1, .counter = "box", .sound = "click"}};
    book.needs = {{.view = "a2", .all = {below("box", 1)}, .message = 1}};
    book.usedItems = {{.counter = "safe", .atLeast = 1, .item = 2}};
    book.tasks = {
        {.reached = {atLeast("box", 1)}},
        {.reached = {atLeast("lights", 1)}},
        {.reached = {atLeast("safe", 1)}, .leadsTo = "cong"},
    };
    // The skip raises the same counter as the winning move in restartPuzzle, so the second task is
    // reached either way.
    book.puzzles = {{.label = "zoom51",
                     .skipId = 1,
                     .zoomId = 20067,
                     .rulesFrame = 2,
                     .back = "main2",
                     .closeTo = "main2",
                     .skipCounter = "lights",
                     .skipRoom = "main2",
                     .skipPanel = 3}};
    // Several entries can hold at once: in view a2 with desk, box and note at 0, all four a2
    // entries do, and so does the general desk entry. So the order matters: open steps come first,
    // then the view's unconditional back hint, and last the entries tied to no view or scene.
    book.hints = {
        {.scene = "zoom51", .all = {below("lights", 1)}, .target = explanationHint(3)},
        {.view = "a1", .all = {below("desk", 1)}, .target = pointerHint(1)},
        {.view = "a1", .target = backHint()},
        {.view = "a2", .all = {below("desk", 1)}, .target = spotHint(1, "main1")},
        {.view = "a2", .all = {below("box", 1)}, .target = itemHint(1, 10)},
        {.view = "a2", .all = {below("note", 1)}, .target = pointerHint(2)},
        {.view = "a2", .target = backHint()},
        {.view = "iner1", .target = backHint()},
        // The safe's code is on the note: the note comes first.
        {.view = "a3", .all = {below("safe", 1), below("note", 1)}, .target = spotHint(2, "main1")},
        {.view = "a3", .all = {below("safe", 1), below("clue", 1)}, .target = itemHint(2)},
        {.view = "a3", .all = {below("safe", 1)}, .target = pointerHint(3)},
        {.view = "a3", .target = backHint()},
        {.all = {below("desk", 1)}, .target = spotHint(1, "main1")},
        {.all = {below("note", 1)}, .target = spotHint(2, "main1")},
        {.all = {below("clue", 1)}, .target = itemHint(2)},
        {.all = {below("lights", 1)}, .target = spotHint(4, "main2")},
        {.all = {below("safe", 1)}, .target = spotHint(3, "main2")},
    };
    // The overrides below read or set each of these by name, so a renamed counter must change in
    // both places.
    book.counters = {"desk", "coin", "drawer", "box", "note", "clue", "lights", "safe"};
    book.wrongCodeMessage = 3;
    return book;
}

TestLevel::TestLevel(const LevelPlatform& platform, bool tutorial) : Level(platform, testBook(tutorial)) {}

TestLevel::TestLevel(const LevelPlatform& platform, LevelBook book) : Level(platform, std::move(book)) {}

void TestLevel::enteredRoom(const Room& room) {
    if (room.label == "main1") {
        tutorialRoomEntry();
    } else {
        tutorialRoomLeft();
    }
}

// Arms the panel from the counters: a finished step is hidden or put in its end frame, an open one
// gets its handler.
void TestLevel::armPanel(int number) {
    Clip layer = panel();
    if (number == 1) {
        Clip key = layer["n1.obj1"];
        if (counter("desk") >= 1) {
            key.hide();
        } else {
            object_takenfun(key, 1, "desk", counter("desk"));
        }
        // A coin lies beside the key: a second pickable of the view, which counts no progress.
        Clip coin = layer["n1.obj3"];
        if (counter("coin") >= 1) {
            coin.hide();
        } else {
            object_takenfun2(coin, 3, "coin", counter("coin"));
        }
    } else if (number == 2) {
        Clip box = layer["n2.mc2.mc2a"];
        // Captures by value, since the frame script that keeps a copy runs after this call has
        // returned. The counter is read anew at each call, so a note already taken stays hidden.
        auto armNote = [this, box] {
            Clip note = box["obj2"];
            if (counter("note") >= 1) {
                note.hide();
            } else {
                object_takenfun(note, 2, "note", counter("note"));
            }
        };
        box.setFrameScript(scope(), "a1", [box] { box.stop(); });
        box.setFrameScript(scope(), "a2", [this, box, armNote] {
            box.stop();
            // Input comes back before the task check, because a reached task's card switches it
            // off again. The other way round, the player could press things under the card.
            enabletrue();
            armNote();
            checkTasks();
        });
        box.gotoAndStop(counter("box") >= 1 ? "a2" : "a1");
        if (counter("box") >= 1) armNote();
        Clip needs = layer["n2.objtext"];
        needs.setVisible(counter("box") < 1);
        armNeeds(needs);
    } else if (number == 3) {
        Clip safe = layer["n3.mc3.mc3a"];
        safe.setFrameScript(scope(), "a2", [this, safe] {
            safe.stop();
            enabletrue();
            checkTasks();
        });
        if (counter("safe") >= 1) {
            safe.gotoAndStop("a2");
        } else {
            // The code is given in wheel frames. Wheels start at frame 1, so {2, 3, 4} takes one,
            // two and three turns of b1, b2 and b3. Even the right code opens nothing while "clue"
            // is 0.
            openLock(safe, 3, "safe", {2, 3, 4}, "clue", "a2", "b", "", counter("safe"), "w", safe["lock1"]);
        }
    }
}

// Opening the note's view is what sets "clue", the counter that openLock asks for in panel 3.
void TestLevel::armInnerView(int view) {
    if (view != 1) {
        Level::armInnerView(view);
        return;
    }
    // The note shows the safe's code as soon as it is open.
    setCounter("clue", 1);
    panel().find("mc").stop();
    enabletrue();
}

void TestLevel::restoreScene() {
    if (label() == "main1") {
        gameMc()["mov1"].setVisible(counter("desk") < 1);
        // A drawer that opens at a press.
        Clip drawer = gameMc()["mc5"];
        drawer.setFrameScript(scope(), "a2", [this, drawer] {
            drawer.stop();
            // The press switches input off while the drawer moves; without this call at the end
            // frame it would stay off.
            enabletrue();
        });
        if (counter("drawer") >= 1) {
            drawer.gotoAndStop("a2");
        } else {
            Click_Movefun(drawer, drawer, "drawer", "a1", "creak", counter("drawer"));
        }
    } else if (label() == "main2") {
        // The two clips swap on "lights": at 0 the puzzle's entrance shows, at 1 the way to the
        // safe.
        gameMc()["mov3"].setVisible(counter("lights") >= 1);
        gameMc()["zoom51"].setVisible(counter("lights") < 1);
    }
}

// Puts both lamps out and arms them, for a reset as well. A press toggles its own lamp only, so q1
// and then q2 solves the puzzle, while pressing q1 twice leaves it off.
void TestLevel::restartPuzzle(const PuzzleScreen&) {
    for (int i = 1; i <= 2; ++i) {
        Clip lamp = gameMc().numbered("q", i);
        lamp.gotoAndStop("off");
        lamp.onPress(scope(), [this, lamp] {
            lamp.gotoAndStop(lamp.currentLabel() == "on" ? "off" : "on");
            if (gameMc()["q1"].currentLabel() == "on" && gameMc()["q2"].currentLabel() == "on") {
                // Stored before the solved board is held in view, so a player who leaves during
                // that moment keeps the solve.
                setCounter("lights", 1);
                NProgresscheck();
                puzzleSolved([this] {
                    goTo("main2");
                    // Checked after the change of room, so that the task's card comes up in main2.
                    checkTasks();
                });
            }
        });
    }
}

// Does the task check that the winning move does in its own callback, so a skipped puzzle brings
// up the card too.
void TestLevel::skipLanded(const PuzzleScreen&) {
    checkTasks();
}

}  // namespace tamboril::enginetest
