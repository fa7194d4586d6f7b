#include "levels/level1/code/level1.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "levels/level1/code/boards.h"
#include "levels/level1/code/book.h"
#include "platform/language.h"

namespace tamboril::level1 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A pickable that no state counter carries: on a flat panel (`state` "") or beside a state's own.
// `needsNurse`: it waits until the nurse has her mask and gloves.
struct Pickable {
    const char* view;
    const char* state;
    const char* child;
    int item;
    const char* counter;
    int copy;  // 1 counts a progress step at the press, 2 does not
    bool needsNurse = false;
};

const Pickable pickables[] = {
    {"a1", "", "n1.obj1", 1, "puzzle4a", 1},
    {"a1", "", "n1.obj2", 2, "puzzle4b", 2},
    {"a6", "", "n6.obj3", 3, "puzzle6", 1},
    {"a9", "", "n9.obj6", 6, "puzzle9", 1},
    {"a10", "", "n10.obj7", 7, "puzzle10", 1},
    {"a11", "a2", "obj8", 8, "puzzle10a", 1},
    {"a11", "a2", "obj9", 9, "puzzle10b", 2},
    {"a12", "a2", "obj10", 10, "puzzle9a", 1},
    {"a12", "a2", "obj12", 12, "puzzle9b", 2},
    {"a13", "a4", "obj13", 13, "puzzle11a", 1},
    {"a13", "a4", "obj14", 14, "puzzle11b", 2},
    {"a17", "", "n17.obj19", 19, "puzzle17", 1},
    {"a18", "", "n18.obj20", 20, "puzzle18", 1},
    {"a19", "", "n19.obj22", 22, "puzzle3b", 2},
    {"a19", "", "n19.obj21", 21, "puzzle3a", 1, true},
    {"a20", "", "n20.obj23", 23, "puzzle20", 1, true},
    {"a21", "", "n21.obj24", 24, "puzzle21", 1, true},
    {"a22", "", "n22.obj25", 25, "puzzle22", 1, true},
};

// What a room shows as its counters stand: at `counter` >= `atLeast` the clips of `hide` are hidden and
// `clip` (when named) goes to `label`. Rows apply in order, so a later one overrides an earlier.
struct RoomRule {
    const char* room;
    const char* counter;
    int atLeast;
    std::vector<const char*> hide;
    const char* clip = nullptr;
    const char* label = nullptr;
};

const std::vector<RoomRule>& roomRules() {
    static const std::vector<RoomRule> rules = {
        {"main1", "puzzle4a", 1, {"obj1"}},
        {"main1", "puzzle4b", 1, {"obj2"}},
        {"main1", "puzzle2", 1, {}, "mc2", "a2"},
        {"main1", "puzzle2", 2, {"mc2.obj3"}},
        {"main1", "puzzle2", 3, {"mov2"}, "mc2", "a3"},
        {"main1", "puzzle3", 1, {}, "mc3", "a2"},
        {"main1", "puzzle3", 2, {"mov3"}, "mc3", "a3"},
        {"main1", "puzzle4", 1, {"mov4"}, "mc4", "a2"},
        {"main1", "puzzle6", 1, {"mc5.access", "mov6"}},
        {"main1", "puzzle7", 1, {}, "mc7", "a2"},
        {"main1", "puzzle7", 2, {"mc7.key", "mov7"}},
        {"main1", "puzzle8", 1, {"mov8"}, "mc8", "a2"},

        {"main2", "puzzle9", 1, {"obj6", "mov9"}},
        {"main2", "puzzle10", 1, {"obj7", "mov10"}},
        {"main2", "puzzle11", 1, {}, "mc11", "a2"},
        {"main2", "puzzle10a", 1, {"mc11.clue"}},
        {"main2", "puzzle10b", 1, {"mc11.scan"}},
        {"main2", "puzzle12", 1, {}, "mc12", "a2"},
        {"main2", "puzzle9a", 1, {"mc12.pur"}},
        {"main2", "puzzle9b", 1, {"mc12.re"}},
        {"main2", "puzzle14", 1, {}, "mc14", "a2"},
        {"main2", "puzzle14", 2, {}, "mc14", "a3"},
        {"main2", "puzzle14", 3, {}, "mc14", "a4"},
        {"main2", "puzzle13", 1, {"mc13.cover"}},
        {"main2", "puzzle13", 2, {}, "mc13", "a2"},
        {"main2", "puzzle11a", 1, {"mc13.bat"}},
        {"main2", "puzzle11b", 1, {"mc13.pencil"}},
        {"main2", "puzzle16", 1, {"mov14"}},
        {"main2", "puzzle16", 2, {"mov15", "mov16"}, "door4", "a2"},
        {"main2", "puzzle52", 1, {}, "tin", "a2"},

        {"main3", "puzzle8a", 1, {"cl.mask2"}},
        {"main3", "puzzle8b", 1, {"cl.hand2"}},
        {"main3", "puzzle17", 1, {"obj19", "mov17"}},
        {"main3", "puzzle18", 1, {"obj20", "mov18"}},
        {"main3", "puzzle3a", 1, {"obj21"}},
        {"main3", "puzzle3b", 1, {"obj25"}},
        {"main3", "puzzle20", 1, {"obj22", "mov20"}},
        {"main3", "puzzle21", 1, {"obj23", "mov21"}},
        {"main3", "puzzle22", 1, {"obj24", "mov22"}},
        {"main3", "puzzle23", 1, {"mc23.cover"}},
        {"main3", "puzzle23", 2, {}, "mc23", "a2"},
        {"main3", "puzzle23", 3, {"mc23.box", "mov23"}},
        {"main3", "puzzle24", 1, {}, "mc24", "a2"},
        {"main3", "puzzle24", 2, {"mc24.box2", "mov24"}},
    };
    return rules;
}

// A hot spot whose panel has two pickables hides once both are taken.
struct PairedSpot {
    const char* room;
    const char* spot;
    const char* first;
    const char* second;
};
const PairedSpot pairedSpots[] = {
    {"main1", "mov1", "puzzle4a", "puzzle4b"},  {"main2", "mov11", "puzzle10a", "puzzle10b"},
    {"main2", "mov12", "puzzle9a", "puzzle9b"}, {"main2", "mov13", "puzzle11a", "puzzle11b"},
    {"main3", "mov19", "puzzle3a", "puzzle3b"},
};

// The wheel locks of the close-up panels: the answer, the counter of the clue that lets it open, and
// the needs area's counter, shown until it reaches `needsUntil`.
struct PanelLock {
    const char* view;
    boards::LockTable (*table)();
    const char* clue;
    const char* needsCounter;
    int needsUntil;
};

const PanelLock panelLocks[] = {
    {"a13", boards::level1::panel13Lock, "ipuzzle1", "ipuzzle2", 2},
    {"a23", boards::level1::panel23Lock, "ipuzzle12", "ipuzzle12", 1},
    {"a25", boards::level1::panel25Lock, "puzzle26", "puzzle26", 1},  // opened by no play
};

const PanelLock* panelLock(const std::string& view) {
    for (const PanelLock& lock : panelLocks) {
        if (view == lock.view) return &lock;
    }
    return nullptr;
}

// The message that a lock's clue has not been seen yet, as the needs areas say it too.
constexpr int clueNeededMessage = 2;
// The message of the test tube tried with a dropper or a syringe before its blood sample is in.
constexpr int bloodFirstMessage = 22;
// What a player may try on the empty tube before the blood: the ward's empty syringe, the lab's
// syringe and the filled dropper.
constexpr int bloodFirstItems[] = {1, 25, 27};
// The message of the tube still stoppered, tried with the blood sample or with any of those.
constexpr int capFirstMessage = 26;

bool wheelsAt(const Clip& lock, const std::vector<int>& answer) {
    for (std::size_t w = 0; w < answer.size(); ++w) {
        if (lock.numbered("a", static_cast<int>(w) + 1).currentFrame() != answer[w]) return false;
    }
    return true;
}

bool nurseServed(const Level& level) {
    return level.counter("puzzle17") >= 1 && level.counter("puzzle18") >= 1 && level.counter("puzzle8c") >= 1;
}

}  // namespace

// The book of this level, not the engine's accessor of the same name.
Level1::Level1(const LevelPlatform& platform) : Level(platform, level1::book()), bag_(scope()) {}

// --- Panels ---

void Level1::armPanel(int number) {
    Clip layer = panel();
    std::string view = "a" + std::to_string(number);
    layer.find("n" + std::to_string(number)).stop();
    if (panelLock(view)) layer.find("n" + std::to_string(number) + ".lock1").hide();
    if (number <= 7) setHintnewvar(true);
    // What was taken from the office is gone from the close-ups that see its place too.
    layer.find("n" + std::to_string(number) + ".fileOnDesk").setVisible(counter("puzzle9") < 1);
    layer.find("n" + std::to_string(number) + ".keyOnHook").setVisible(counter("puzzle10") < 1);
    // The room's props that a close-up sees at its edges stand as the room shows them.
    for (const Clip& prop : layer.find("n" + std::to_string(number) + ".roomProps").children()) {
        Clip inRoom = gameMc().find(prop.name());
        if (!inRoom) continue;
        prop.gotoAndStop(inRoom.currentLabel());
        for (const Clip& part : prop.children()) part.setVisible(inRoom.find(part.name()).visible());
    }
    // The picture tin's lamps are lit once the doctor's bag behind it is done.
    if (number == 11) layer.find("n11.zoom52").gotoAndStop(counter("puzzle52") >= 1 ? "a2" : "a1");
    if (number == 5) {
        // The case's close-up only shows it: the case opens in the room, once the code is in and the
        // power on. With the code in and the power off it is still shut, and its needs area says why.
        Clip glass = layer.find("n5.mc5.mc5a");
        glass.gotoAndStop(1);
        if (counter("puzzle5") >= 1 || (counter("puzzle4") >= 1 && counter("puzzle3") >= 2)) glass.gotoAndStop("a2");
        Clip needs = glass.find("objtext");
        needs.setVisible(counter("puzzle5") < 1);
        armNeeds(needs);
        return;
    }
    armPickables(view, "", layer);
    if (number >= 19 && number <= 22) {
        Clip needs = layer.find("n" + std::to_string(number) + ".objtext");
        needs.setVisible(!nurseServed(*this));
        armNeeds(needs);
    }
    Level::armPanel(number);
}

void Level1::armPickables(const std::string& view, const std::string& state, const Clip& holder) {
    for (const Pickable& p : pickables) {
        if (view != p.view || state != p.state) continue;
        Clip pickable = holder.find(p.child);
        if (counter(p.counter) >= 1) {
            pickable.hide();
        } else if (p.needsNurse && !nurseServed(*this)) {
            pickable.show();
        } else if (p.copy == 1) {
            object_takenfun(pickable, p.item, p.counter, counter(p.counter));
        } else {
            object_takenfun2(pickable, p.item, p.counter, counter(p.counter));
        }
    }
}

void Level1::stateEntered(const ViewSteps& steps, const Clip& stateClip, int state) {
    const std::string view = openView();
    const std::string label = steps.states[static_cast<std::size_t>(state)].label;
    armPickables(view, label, stateClip);
    if (view == "a2" && label == "a4" && counter("puzzle2") >= 3) {
        checkTasks();  // the cure given: task 3
    } else if (view == "a3" && label == "a3") {
        MFuntxt(6);
    } else if (view == "a4") {
        panel4Entered(stateClip, state);
    } else if (view == "a8" && label == "a2") {
        closeOwnPanel();
    } else if (const PanelLock* lock = panelLock(view)) {
        Clip lockButton = panel().find("n" + view.substr(1) + ".lock1");
        if (label == "a2" && counter(steps.counter) < 2) {
            lockButton.show();
            lockButton.gotoAndStop(1);
            Clip needs = stateClip.find("objtext");
            needs.setVisible(counter(lock->needsCounter) < lock->needsUntil);
            armNeeds(needs);
            openLock(stateClip, 4, steps.counter, lock->table().answer, lock->clue, "a2", "n", "fix",
                     counter(steps.counter), "a", lockButton);
            answerClueFirst(stateClip, lock->table().answer, lock->clue, lockButton);
        } else if (label != "a1") {
            lockButton.show();
            lockButton.gotoAndStop(2);
            // An open lock whose wheels stay in sight keeps them reading its code.
            const std::vector<int> answer = lock->table().answer;
            for (std::size_t w = 0; w < answer.size(); ++w) {
                if (Clip wheel = stateClip.find("a" + std::to_string(w + 1))) wheel.gotoAndStop(answer[w]);
            }
            if (label == "a3" && view == "a13") {
                // The lid lifted: the box is open for good.
                if (counter("puzzle13") < 3) setCounter("puzzle13", 3);
                stateClip.gotoAndStop("a4");
            }
            if (label == "a3" && view == "a23") visiblefalse(22);
            if (label == "a3" && view == "a25" && counter("puzzle25") < 3) setCounter("puzzle25", 3);
        }
    } else if (view == "a16") {
        panel16Entered(stateClip, state);
    } else if (view == "a24") {
        if (label == "a1" && counter("puzzle51") >= 1 && counter("puzzle24") < 1) {
            enablefalse();
            stateClip.gotoAndPlay("a1");
        } else if (label == "a2" && counter("puzzle24") < 1) {
            setCounter("puzzle24", 1);
        }
    } else if (view == "iner10") {
        Clip lockButton = stateClip.find("lock1");
        if (label == "a2" && counter("ipuzzle10") < 2) {
            lockButton.show();
            lockButton.gotoAndStop(1);
            openLock(stateClip, 6, "ipuzzle10", boards::level1::view10Lock().answer, "ipuzzle9", "a2", "n", "fix",
                     counter("ipuzzle10"), "a", lockButton);
            answerClueFirst(stateClip, boards::level1::view10Lock().answer, "ipuzzle9", lockButton);
            for (int w = 1; w <= 6; ++w) stateClip.numbered("a", w).gotoAndStop(2);
        } else if (label == "a3") {
            lockButton.hide();
            visiblefalse(29);
        } else {
            lockButton.hide();
        }
    }
}

// A place where an item was used already calls again only once the player carries what it wants next:
// the arm that gave its blood does not glint for a cure that is not made yet.
bool Level1::glintShows(const ViewSteps& steps, int state) const {
    bool usedBefore = false;
    for (int s = 0; s < state; ++s) usedBefore = usedBefore || !steps.states[static_cast<std::size_t>(s)].needs.empty();
    if (!usedBefore) return true;
    const std::string view = openView();
    const std::string& wanted = steps.states[static_cast<std::size_t>(state)].label;
    for (const DropRow& row : book().drops) {
        if (row.view == view && row.state == wanted && row.scene == label()) return holds(row.item);
    }
    return true;
}

// Likewise in the room: Anselm, his blood taken, glitters again once the cure is in the strip.
bool Level1::spotGlitters(int spot) const {
    return spot != 2 || counter("puzzle2") != 2 || holds(33);
}

// The lock keeps shut on the right code until its clue has been seen, but it says why; a wrong code
// has the lock's own reply.
void Level1::answerClueFirst(const Clip& lock, std::vector<int> answer, std::string clue, const Clip& lockButton) {
    lockButton.on(Event::Click, scope(), "clueFirst", [this, lock, answer = std::move(answer), clue = std::move(clue)] {
        if (counter(clue) < 1 && wheelsAt(lock, answer)) MFuntxt(clueNeededMessage);
    });
}

void Level1::armKeypad(std::optional<KeypadView>& keypad, const boards::KeypadTable& table, Clip clip,
                       std::function<bool()> clue, std::function<void()> accepted) {
    keypad.emplace(scope(), table.layout, table.code);
    keypad->arm(std::move(clip), std::move(clue),
                {[this](boards::Keypad::Press) { playsoundk("click"); }, std::move(accepted)});
}

void Level1::panel4Entered(const Clip& stateClip, int state) {
    if (state == 1) {
        enabletrue();
        visiblefalse(2);
        if (counter("puzzle3") < 2) {
            // The code is in, but the case stays shut until the power is back: the keypad stays in view
            // with its code while it says why, and the player closes it.
            MFuntxt(8);
            return;
        }
        closeOwnPanel();
        return;
    }
    setHintnewvar(true);
    Clip clue = stateClip.find("cluemov");
    clue.hide();
    bool clueFound = counter("ipuzzle1") >= 1 && counter("puzzle3") >= 2;
    Clip needs = stateClip.find("objtext");
    needs.setVisible(!clueFound);
    armNeeds(needs);
    if (flag("tutofinish2") && clueFound) {
        // The guided player sees the note's code once more over the keypad.
        clue.show();
        later(300ms, [clue] { clue.gotoAndStop(clue.totalFrames()); });
    } else {
        clue.gotoAndStop(1);
    }
    armKeypad(
        keypad4_, boards::level1::panel4Keypad(), stateClip.find("keypad"), [] { return true; },
        [this, stateClip] {
            Clip pointer = gameMc().find("FreeZoomHintpath_mc");
            if (pointer.visible()) pointer.hide();
            setCounter("puzzle4", 1);
            // Whoever knows the code has read the note: the cash box's clue stands too.
            if (counter("ipuzzle1") < 1) setCounter("ipuzzle1", 1);
            setHintnewvar(false);
            stateClip.gotoAndPlay("a1");
            visiblefalse(2);
        });
}

void Level1::panel16Entered(const Clip& stateClip, int state) {
    Clip needs = stateClip.find("objtext");
    if (state == 0 && counter("puzzle16") < 1) {
        stateClip.find("SPS.s1").gotoAndStop(1);
        stateClip.find("SPS.s2").gotoAndStop(1);
        MFuntxt(9);
        needs.setVisible(counter("puzzle14") < 3);
        armNeeds(needs);
        armKeypad(
            keypadCode_, boards::level1::panel16FirstKeypad(), stateClip.find("SPS"),
            [this] { return counter("puzzle14") >= 3; },
            [this, stateClip, needs] {
                stateClip.find("SPS.s1").gotoAndStop(2);
                needs.hide();
                setCounter("puzzle16", 1);
                stateClip.gotoAndPlay("a1");
                setCounter("puzzle100", 1);
            });
    } else if (state == 1 && counter("puzzle16") < 2) {
        stateClip.find("SP.s1").gotoAndStop(2);
        stateClip.find("SP.s2").gotoAndStop(1);
        MFuntxt(10);
        needs.setVisible(counter("puzzle15") < 2);
        armNeeds(needs);
        armKeypad(
            keypadDate_, boards::level1::panel16SecondKeypad(), stateClip.find("SP"),
            [this] { return counter("puzzle15") >= 2; },
            [this, stateClip, needs] {
                stateClip.find("SP.s1").gotoAndStop(2);
                stateClip.find("SP.s2").gotoAndStop(2);
                needs.hide();
                // Saved at once with input held, so that a close in the pause loses nothing.
                enablefalse();
                setCounter("puzzle16", 2);
                NProgresscheck();
                later(100ms, [stateClip] { stateClip.gotoAndPlay("a2"); });
            });
    } else if (state == 2 && counter("puzzle16") == 2) {
        enablefalse();
        stateClip.gotoAndPlay("a3");
    } else if (state == 3) {
        if (counter("puzzle16") < 3) setCounter("puzzle16", 3);
        checkTasks();
    }
}

void Level1::closeOwnPanel() {
    enabletrue();
    restoreScene();
    panel().hide();
}

void Level1::armInnerView(int view) {
    if (view == 9) {
        // The report: reading it is the clue of the box's lock.
        panel().find("mc").stop();
        if (counter("ipuzzle9") < 1) setCounter("ipuzzle9", 1);
        enabletrue();
        return;
    }
    if (view == 10) panel().find("mc.lock1").hide();
    Level::armInnerView(view);
}

// The test tube in the strip shows what its view has put in it: the blood, the reagent over it, the two
// mixed.
void Level1::showTubeContents() {
    // Its view's counter: 1 the cap off, 2 the blood in, 3 the reagent, 4 mixed.
    const int frame = std::clamp(counter("ipuzzle7"), 1, 4);
    Clip strip = gameMc().find("mcContent.mcContainer");
    for (int k = 1; k <= book().slots; ++k) {
        Clip slot = strip.numbered("i", k);
        if (slot && slot.currentFrame() == 21) slot.find("tube").gotoAndStop(frame);
    }
}

void Level1::afterPickUp() {
    showTubeContents();
    // The sample syringe taken, the patient waits for the cure.
    if (openView() == "a2" && counter("puzzle12a") < 1) {
        Clip bed = panel().find("n2.mc2.mc2a");
        if (bed.currentLabel() == "a2") {
            setCounter("puzzle12a", 1);
            bed.gotoAndStop("a3");
        }
    }
}

// --- Rooms ---

void Level1::enteredRoom(const Room& room) {
    if (room.label == "main1") {
        if (counter("puzzle5b") >= 1 && counter("panel1") < 1) showStory();
        if (!caseOpening_) enabletrue();
        tutorialRoomEntry();
        showFinalNote();
        return;
    }
    tutorialRoomLeft();
    if (room.label == "main2" && counter("puzzle16") >= 2 && counter("puzzle16") < 3) {
        // Left while the steel door opened: the door's last step runs now.
        setCounter("puzzle16", 3);
        checkTasks();
    }
}

void Level1::restoreScene() {
    showTubeContents();
    if (label() == "main1") {
        restoreWard();
    } else if (label() == "main2") {
        restoreOffice();
    } else if (label() == "main3") {
        restoreLab();
    }
}

void Level1::applyRoomRules(const std::string& room) {
    Clip scene = gameMc();
    for (const RoomRule& rule : roomRules()) {
        if (rule.room != room || counter(rule.counter) < rule.atLeast) continue;
        for (const char* name : rule.hide) scene.find(name).hide();
        if (rule.clip) scene.find(rule.clip).gotoAndStop(rule.label);
    }
    for (const PairedSpot& p : pairedSpots) {
        if (p.room == room && counter(p.first) >= 1 && counter(p.second) >= 1) scene.find(p.spot).hide();
    }
}

void Level1::restoreWard() {
    Clip scene = gameMc();
    armSceneHint(true);
    if (counter("tasvar3") >= 2 && counter("panel1") < 1) {
        GlowVisFalseFun();
        later(700ms, [this] {
            if (counter("panel1") < 1) showStory();
        });
    }
    if (counter("puzzle7") >= 2) setHintnewvar(false);
    showFinalNote();
    for (const char* name : {"mc2", "mc3", "mc4", "mc7", "mc8"}) scene.find(name).stop();
    scene.find("mov6").hide();
    // The way to the lab through its swing doors, once the lab has been found.
    scene.find("main3").setVisible(counter("puzzle101") >= 1);
    scene.find("arr").setVisible(counter("puzzle101") >= 1);
    applyRoomRules("main1");
    GlitterFun();  // the bed's glitter follows the cure
    // The case's keypad lights only with the power on: before that it stays dark, whatever was typed.
    if (counter("puzzle3") < 2) scene.find("mc4").gotoAndStop("a1");

    Clip glassCase = scene.find("mc5");
    if (!caseOpening_) {
        glassCase.stop();
        glassCase.setFrameScript(scope(), "a1", [this, glassCase] { glassCaseWhole(glassCase); });
        glassCase.setFrameScript(scope(), "a2", [this] { glassCaseOpen(); });
        if (glassCase.currentLabel() == "a2" || counter("puzzle5") >= 1) {
            glassCase.gotoAndStop("a2");
            glassCaseOpen();
        } else {
            glassCaseWhole(glassCase);
        }
    }
    if (counter("puzzle8") >= 1 && counter("puzzle16") < 2 && counter("ipuzzle52") < 1) goTo("main2");
}

bool Level1::sceneHintSlot(const engine::Room& room, int slot) const {
    // The ward's last slot, the way to the office, glows until Anselm has had his cure.
    if (room.label == "main1" && slot == 8 && counter("ipuzzle11") < 3) return true;
    return Level::sceneHintSlot(room, slot);
}

void Level1::glassCaseWhole(const Clip& glassCase) {
    glassCase.stop();
    if (counter("puzzle4") >= 1 && counter("puzzle5") >= 1) {
        glassCase.gotoAndStop("a2");
        glassCaseOpen();
    } else if (counter("puzzle4") >= 1 && counter("puzzle3") >= 2 && counter("puzzle5") < 1) {
        // The power back and the code entered: the glass door swings open.
        caseOpening_ = true;
        enablefalse();
        playsoundk("glass");
        glassCase.gotoAndPlay("a1");
    }
}

void Level1::glassCaseOpen() {
    Clip scene = gameMc();
    scene.find("mc5").stop();
    caseOpening_ = false;
    enabletrue();
    if (counter("puzzle5") < 1) setCounter("puzzle5", 1);
    scene.find("mov5").hide();
    scene.find("mov6").setVisible(counter("puzzle6") < 1);
    if (counter("puzzle7") < 2) setHintnewvar(true);
}

void Level1::restoreOffice() {
    Clip scene = gameMc();
    for (const char* name : {"mc11", "mc12", "mc13", "mc14", "mc15", "mc16", "door4"}) scene.find(name).stop();
    GroupObjFun();
    Groupinerfun();
    applyRoomRules("main2");
    if (counter("tasvar2") >= 2 && counter("puzzle101") < 1) goTo("main3");
}

void Level1::restoreLab() {
    Clip scene = gameMc();
    for (const char* name : {"mc23", "mc24"}) scene.find(name).stop();
    scene.find("cl").hide();
    scene.find("wants").hide();
    applyRoomRules("main3");
    Clip nurse = scene.find("nurse");
    nurse.setMouseChildren(false);
    nurse.onPress(scope(), [this] {
        showNurseCallout(true);
        showNurseWants();
    });
    nurse.setFrameScript(scope(), "a1", [this, nurse] { nurseWaiting(nurse); });
    nurse.setFrameScript(scope(), "a2", [this, nurse] {
        nurse.stop();
        armSceneHint(true);
        enabletrue();
    });
    if (nurse.currentLabel() != "a2") nurseWaiting(nurse);
}

// The callout over the nurse names only what she still lacks, and goes once she has both.
void Level1::showNurseCallout(bool shown) {
    Clip callout = gameMc().find("cl");
    callout.find("mask2").setVisible(counter("puzzle8a") < 1);
    callout.find("hand2").setVisible(counter("puzzle8b") < 1);
    callout.setVisible(shown && (counter("puzzle8a") < 1 || counter("puzzle8b") < 1));
}

// Ada at work thinks, when pressed, of the stage of the test that comes next; she takes nothing more, so
// the bubble only shows where the things of the lab go.
void Level1::showNurseWants() {
    Clip wants = gameMc().find("wants");
    if (counter("puzzle8c") < 1) {
        wants.hide();
        return;
    }
    int stage = 4;
    if (counter("ipuzzle7") < 5) {
        stage = 1;  // the sample and the reagent into the tube
    } else if (counter("ipuzzle8") < 4) {
        stage = 2;  // the tube into the centrifuge
    } else if (counter("ipuzzle11") < 3) {
        stage = 3;  // the report opens the cure box
    }
    wants.gotoAndStop(stage);
    wants.show();
}

void Level1::nurseWaiting(const Clip& nurse) {
    nurse.stop();
    nurse.find("gl").stop();
    nurse.find("ms").stop();
    if (counter("puzzle8a") >= 1) {
        nurse.find("ms").gotoAndStop(35);
        nurse.find("br").stop();
    }
    if (counter("puzzle8b") >= 1) nurse.find("gl").gotoAndStop(21);
    if (counter("puzzle8c") >= 1) nurse.gotoAndStop("a2");
}

void Level1::dropped(const DropRow& row, const Clip& nurse) {
    // The nurse puts on the mask or the gloves she was given.
    Clip worn = nurse.find(row.item == 19 ? "ms" : "gl");
    int lastFrame = row.item == 19 ? 35 : 21;
    nurse.find("br").gotoAndStop(1);
    worn.show();
    worn.gotoAndPlay(1);
    scope().after(200ms, [this, worn, lastFrame] {
        worn.gotoAndStop(lastFrame);
        playsoundk("fix");
    });
    if (counter("puzzle8a") >= 1 && counter("puzzle8b") >= 1) setCounter("puzzle8c", 1);
    // A callout up while she is given something follows what she now wears.
    showNurseCallout(gameMc().find("cl").visible());
}

void Level1::dropMissed(int item, const Clip& dragged) {
    // Ada at work takes nothing more: what is let go on her does not fit, and she thinks of what comes next.
    Clip nurse = gameMc().find("nurse");
    if (openView().empty() && label() == "main3" && nurse.currentLabel() == "a2" &&
        nurse.overlaps(dragged.find("mj"))) {
        MFuntxt(book().wrongDropMessage);
        showNurseWants();
        return;
    }
    // The tube's cap comes off first, and then it takes the blood sample first: the sample, the dropper
    // or a syringe let go over it says which.
    if (openView() != "iner7" || counter("ipuzzle7") >= 2) return;
    bool tubeItem = item == 4 || std::find(std::begin(bloodFirstItems), std::end(bloodFirstItems), item) !=
                                     std::end(bloodFirstItems);
    if (!tubeItem || !panel().find("mc").overlaps(dragged.find("mj"))) return;
    if (counter("ipuzzle7") < 1) {
        MFuntxt(capFirstMessage);
    } else if (item != 4) {
        MFuntxt(bloodFirstMessage);
    }
}

void Level1::inputOpened() {
    showTubeContents();
    // Task 3 acknowledged: the story of the night closes the level.
    if (counter("tasvar3") >= 2 && counter("puzzle5b") < 1) {
        GlowVisFalseFun();
        gameMc().find("taskalpha").hide();
        setCounter("puzzle5b", 1);
        restoreScene();
        panel().hide();
    }
}

// --- The story and the final note ---

void Level1::showStory() {
    Clip story = gameMc()["stxt"];
    story.show();
    story.gotoAndStop(1);
    for (const char* text : {"txt", "txt1", "skipbtn.txt"}) story.find(text).gotoAndStop(language());
    layOutPageButtons(story);
    story.on(Event::Press, scope(), "stxtfun", [this](const ClipEvent& e) { storyPressed(e); });
}

// A letter read from right to left turns its pages the other way: the way on is at the left, its arrow
// pointing left, and the way back at the right.
void Level1::layOutPageButtons(const Clip& story) const {
    auto info = languageIndex(language());
    bool rightToLeft = info && languages[static_cast<std::size_t>(*info)].rightToLeft;
    struct PageButton {
        const char* name;
        bool onward;  // at the reading's end of the page
        bool arrow;   // mirrored with the reading
    };
    for (const PageButton& b : {PageButton{"nextbtn", true, true}, PageButton{"prevbtn", false, true},
                                PageButton{"closetextbtn", true, false}}) {
        Clip button = story.find(b.name);
        if (!button) continue;
        float x = std::abs(button.position().x);
        button.setX(b.onward == rightToLeft ? -x : x);
        if (b.arrow) button.setScale(rightToLeft ? -1.f : 1.f, 1.f);
    }
}

void Level1::storyPressed(const ClipEvent& event) {
    Clip story = gameMc()["stxt"];
    GlowVisFalseFun();
    enabletrue();
    std::string name(event.target.name());
    auto page = [this, story](int frame) {
        playsound("Marrowsnd");
        story.gotoAndStop(frame);
        for (const char* text : {"txt", "txt1"}) story.find(text).gotoAndStop(language());
        layOutPageButtons(story);
    };
    auto end = [this, story](std::chrono::milliseconds delay) {
        playsound("Mclosebtn");
        if (counter("panel1") < 1) {
            setCounter("panel1", 1);
            scope().after(delay, [this] { goTo("cong"); });
        }
        story.hide();
        story.off(Event::Press, scope(), "stxtfun");
    };
    if (name == "nextbtn") {
        page(std::min(story.currentFrame() + 1, story.totalFrames()));
    } else if (name == "prevbtn") {
        page(std::max(story.currentFrame() - 1, 1));
    } else if (name == "skipbtn") {
        end(100ms);
    } else if (name == "closetextbtn") {
        if (story.currentFrame() == 2) {
            end(50ms);
        } else {
            playsound("Mclosebtn");
            story.hide();
            story.off(Event::Press, scope(), "stxtfun");
        }
    }
}

void Level1::showFinalNote() {
    Clip note = gameMc()["FinalTut"];
    note.hide();
    for (const char* text : {"txt", "txt1"}) note.find(text).gotoAndStop(language());
    note.find("btclose").onPress(scope(), [this, note] {
        note.hide();
        tutorialClosed();
    });
    if (counter("puzzle7") == 2 && !panel().visible() && flag("tutostart1")) note.show();
}

// --- Puzzle screens ---

void Level1::restartPuzzle(const PuzzleScreen& screen) {
    if (screen.label == "zoom51") {
        tileDoor_.emplace(scope(), boards::level1::sortingSlide(), GraphView::Control::Tap);
        tileDoor_->restart(gameMc().find("puz42"), "q",
                           {[this](int, int) { playsoundk("swoosh"); },
                            [this] {
                                setCounter("puzzle51", 1);
                                solved("main3", 24, true);
                            }});
    } else if (screen.label == "zoom52") {
        gameMc().find("puz42.won.txt").gotoAndStop(language());
        bag_.start(gameMc().find("puz42"),
                   {[this](int s) { return flag("qq" + std::to_string(s)); },
                    [this](int s) { setFlag("qq" + std::to_string(s), true); }},
                   {[this] { playsoundk("click"); },
                    [this] {
                        setCounter("puzzle52", 1);
                        solved("main2", 11, true);
                    }});
    } else if (screen.label == "zoom53") {
        bench_.emplace(scope(), boards::level1::tokenSlide(), GraphView::Control::PickThenPlace);
        bench_->restart(gameMc().find("puz43"), "q",
                        {[this](int, int) { playsoundk("swoosh"); }, [this] { benchSolved(); }});
    }
}

Clip Level1::nextAnswerPress() const {
    if (Clip press = Level::nextAnswerPress()) return press;
    for (const auto* keypad : {&keypad4_, &keypadCode_, &keypadDate_}) {
        if (*keypad) {
            if (Clip press = (*keypad)->nextAnswerPress()) return press;
        }
    }
    for (const auto* board : {&tileDoor_, &bench_}) {
        if (*board) {
            if (Clip press = (*board)->nextAnswerPress()) return press;
        }
    }
    return bag_.nextAnswerPress();
}

// The caps sit in their sockets, lit as a solved board's pieces are, and click home.
void Level1::benchSolved() {
    playsoundk("fix");
    solved("main3", 21, false);
}

void Level1::solved(const std::string& room, int number, bool progress) {
    puzzleSolved([this, room, number, progress] {
        landOnPanel(room, number);
        if (progress) NProgresscheck();
    });
}

}  // namespace tamboril::level1
