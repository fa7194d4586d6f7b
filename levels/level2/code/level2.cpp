#include "levels/level2/code/level2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "levels/level2/code/book.h"

namespace tamboril::level2 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The pickable of a panel that has no state clip: it lies in the panel itself.
struct Pickable {
    int panel;
    int item;
    const char* counter;
};
const Pickable pickables[] = {
    {2, 2, "puzzle2"},    {3, 3, "puzzle3"},    {4, 4, "puzzle4"},    {6, 5, "puzzle6"},    {11, 11, "puzzle11"},
    {16, 15, "puzzle16"}, {18, 17, "puzzle18"}, {20, 19, "puzzle20"}, {22, 21, "puzzle22"},
};

// What a room shows as its counters stand: at `counter` >= `atLeast` the clips of `hide` are hidden and
// `clip` (when named) stands at `label`. Rows apply in order, so a later one overrides an earlier. A hot
// spot hides at its counter's last value.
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
        {"main1", "puzzle1", 0, {}, "mc1", "a1"},
        {"main1", "puzzle1", 1, {}, "mc1", "a2"},
        {"main1", "puzzle1", 2, {"mov1"}, "mc1", "a3"},
        {"main1", "puzzle2", 1, {"obj2", "mov2"}},
        {"main1", "puzzle3", 1, {"obj3", "mov3"}},
        {"main1", "puzzle4", 1, {"obj4", "mov4"}},
        {"main1", "puzzle5", 0, {}, "mc5", "a1"},
        // The stool under the tree: the birdhouse is in reach.
        {"main1", "puzzle5", 1, {"mov5", "laderhit"}, "mc5", "a2"},
        {"main1", "puzzle6", 1, {"obj6", "mov6"}},
        {"main1", "puzzle7", 0, {}, "mc7", "a1"},
        {"main1", "puzzle7", 1, {}, "mc7", "a2"},
        {"main1", "puzzle7", 2, {"mov7"}, "mc7", "a3"},
        {"main1", "puzzle8", 0, {}, "mc8", "a1"},
        {"main1", "puzzle8", 1, {"mov8"}, "mc8", "a2"},

        {"main2", "puzzle9", 0, {}, "mc9", "a1"},
        {"main2", "puzzle9", 1, {}, "mc9", "a2"},
        {"main2", "puzzle9", 2, {"mov9"}},
        {"main2", "puzzle10", 0, {}, "mc10", "a1"},
        {"main2", "puzzle10", 1, {}, "mc10", "a2"},
        {"main2", "puzzle10", 2, {"mov10"}},
        {"main2", "puzzle11", 1, {"obj11", "mov11"}},
        {"main2", "puzzle12", 0, {}, "mc12", "a1"},
        {"main2", "puzzle12", 1, {}, "mc12", "a2"},
        {"main2", "puzzle12", 2, {"mov12"}},
        {"main2", "puzzle13", 0, {}, "mc13", "a1"},
        {"main2", "puzzle13", 2, {}, "mc13", "a2"},
        {"main2", "puzzle13", 3, {"mov13"}},
        {"main2", "puzzle14", 0, {}, "mc14", "a1"},
        {"main2", "puzzle14", 1, {}, "mc14", "a2"},
        // The wiped slate stays a clue until the dials are solved.
        {"main2", "puzzle15", 2, {"mov14"}},
        {"main2", "puzzle15", 0, {}, "mc15", "a1"},
        {"main2", "puzzle15", 1, {}, "mc15", "a2"},
        {"main2", "puzzle15", 3, {"mov15"}},

        {"main3", "puzzle16", 1, {"obj16", "mov16"}},
        {"main3", "puzzle17", 0, {}, "mc17", "a1"},
        {"main3", "puzzle17", 1, {}, "mc17", "a2"},
        {"main3", "puzzle17", 2, {"mov17", "mc17.bottle"}},
        {"main3", "puzzle18", 1, {"obj18", "mov18"}},
        {"main3", "puzzle19", 0, {}, "mc19", "a1"},
        {"main3", "puzzle19", 1, {}, "mc19", "a2"},
        {"main3", "puzzle19", 2, {"mov19"}},
        {"main3", "puzzle20", 1, {"obj20", "mov20"}},
        {"main3", "puzzle21", 0, {}, "mc21", "a1"},
        {"main3", "puzzle21", 1, {}, "mc21", "a2"},
        {"main3", "puzzle21", 2, {"mov21"}},
        {"main3", "puzzle22", 1, {"obj22", "mov22"}},
        {"main3", "puzzle23", 0, {}, "mc23", "a1"},
        {"main3", "puzzle23", 1, {}, "mc23", "a2"},
        {"main3", "puzzle23", 2, {"mov23"}},
        {"main3", "puzzle24", 0, {}, "mc24", "a1"},
        {"main3", "puzzle24", 1, {}, "mc24", "a2"},
        {"main3", "puzzle24", 2, {"mov24"}},
        // The mosaic solved: its lid slides aside and the way onto it closes.
        {"main3", "puzzle23a", 1, {"zoom51"}},
    };
    return rules;
}

// The five books of view 5: the item, and the counter that says it was taken.
struct Book {
    int item;
    const char* taken;
};
const Book books[] = {{9, "puzzle9"}, {12, "puzzle12"}, {18, "puzzle19"}, {20, "puzzle21"}, {23, "puzzle24"}};

// The three corners of the torn page (view 6): the piece each fills.
struct Corner {
    int item;
    const char* counter;
    const char* piece;
};
const Corner corners[] = {{17, "ipuzzle6b", "i2"}, {21, "ipuzzle6c", "i3"}, {22, "ipuzzle6d", "i4"}};

bool allPlaced(const Level& level) {
    return std::all_of(std::begin(corners), std::end(corners),
                       [&](const Corner& c) { return level.counter(c.counter) >= 1; });
}

// Each wheel or tile of a lock to the frame the lock gives it.
void show(const Clip& holder, const char* prefix, const boards::Wheels& wheels) {
    for (int w = 1; w <= wheels.count(); ++w) holder.numbered(prefix, w).gotoAndStop(wheels.frame(w));
}

}  // namespace

// The book of this level, not the engine's accessor of the same name.
Level2::Level2(const LevelPlatform& platform) : Level(platform, level2::book()) {}

// --- Panels ---

void Level2::armPanel(int number) {
    Clip layer = panel();
    layer.find("n" + std::to_string(number)).stop();
    if (number == 13) layer.find("n13.lock1").hide();
    armPickables(number, layer);
    Level::armPanel(number);
}

void Level2::armPickables(int number, const Clip& layer) {
    for (const Pickable& p : pickables) {
        if (p.panel != number) continue;
        Clip pickable = layer.find("n" + std::to_string(p.panel) + ".obj" + std::to_string(p.item));
        if (counter(p.counter) >= 1) {
            pickable.hide();
        } else {
            object_takenfun(pickable, p.item, p.counter, counter(p.counter));
        }
    }
}

void Level2::stateEntered(const ViewSteps& steps, const Clip& stateClip, int state) {
    const std::string view = openView();
    const std::string label = steps.states[static_cast<std::size_t>(state)].label;
    if (view == "iner1" && label == "a2") {
        joinRake();
    } else if (view == "a8" && label == "a2") {
        checkTasks();  // the back door open: task 1
    } else if (view == "a13") {
        strongboxEntered(stateClip, label);
    } else if (view == "a14" && label == "a2") {
        readBooks();
    } else if (view == "a15" && label == "a2") {
        dialsEntered(stateClip);
    } else if (view == "iner3" && label == "a2") {
        tilesEntered(stateClip);
    } else if (view == "iner4") {
        if (label == "a3") keysEntered(stateClip);
        if (label == "a5" && counter("ipuzzle4") == 4) {
            // Opening the file is a press that holds input until the map shows.
            Click_Movefun(stateClip, stateClip.find("file1"), "ipuzzle4", "a5", "click", 4);
        }
        if (label == "a6") checkTasks();  // the way to Aunt Ines: task 3
    } else if (view == "iner6" && label == "a1") {
        drawPageCorners(stateClip);
    }
}

void Level2::strongboxEntered(const Clip& box, const std::string& label) {
    Clip handle = panel().find("n13.lock1");
    if (label == "a1") {
        handle.hide();
        return;
    }
    handle.show();
    if (label == "a2" && counter("puzzle13") < 2) {
        handle.gotoAndStop(1);
        // The need spot lies over the lid only, clear of the wheels and the handle.
        Clip needs = box.find("objtext");
        needs.setVisible(counter("ipuzzle6") < 1);
        armNeeds(needs);
        boards::LockTable table = boards::level2::panel13Lock();
        openLock(box, 4, "puzzle13", table.answer, "ipuzzle6", "a2", "a", "metalclick", counter("puzzle13"), "n",
                 handle);
        // The lock's buttons `a<k>` turn a wheel up; the lower half of each wheel, `d<k>`, turns it down.
        for (int k = 1; k <= 4; ++k) {
            Clip down = box.numbered("d", k);
            down.setMouseChildren(false);
            down.onPress(scope(), [this, box, k] {
                if (counter("puzzle13") >= 2) return;
                playsound("Marrowsnd");
                Clip pointer = gameMc().find("FreeZoomHintpath_mc");
                if (pointer.visible()) pointer.hide();
                Clip wheel = box.numbered("n", k);
                wheel.gotoAndStop(wheel.currentFrame() <= 1 ? wheel.totalFrames() : wheel.currentFrame() - 1);
            });
        }
    } else {
        handle.gotoAndStop(2);
    }
}

void Level2::dialsEntered(const Clip& cabinet) {
    Clip needs = cabinet.find("objtext");
    needs.setVisible(counter("puzzle6a") < 1);
    armNeeds(needs);
    if (counter("puzzle15") >= 2) return;
    // Every opening starts the dials at their first mark: their places are not kept.
    dials_.emplace(boards::level2::panel15Dials().make());
    show(cabinet, "d", dials_->wheels());
    for (int d = 1; d <= dials_->wheels().count(); ++d) {
        Clip dial = cabinet.numbered("d", d);
        dial.setMouseChildren(false);
        dial.onPress(scope(), [this, cabinet, d] {
            if (!dials_ || !dials_->turn(d)) return;
            playsoundk("dial");
            show(cabinet, "d", dials_->wheels());
            if (dials_->check(true) != boards::CombinationLock::Check::Opened) return;
            // Solved: input is held from this press until the drawer has slid out.
            enablefalse();
            setCounter("puzzle15", 2);
            later(300ms, [cabinet] { cabinet.gotoAndPlay("a2"); });
        });
    }
}

void Level2::tilesEntered(const Clip& box) {
    Clip needs = box.find("objtext");
    needs.setVisible(counter("ipuzzle2") < 1);
    armNeeds(needs);
    tiles_.emplace(boards::level2::boxTiles().make());
    show(box, "t", tiles_->wheels());
    for (int t = 1; t <= tiles_->wheels().count(); ++t) {
        Clip tile = box.numbered("t", t);
        tile.setMouseChildren(false);
        tile.onPress(scope(), [this, box, t] {
            if (!tiles_ || !tiles_->turn(t)) return;
            playsoundk("tile");
            show(box, "t", tiles_->wheels());
            if (tiles_->check(true) == boards::CombinationLock::Check::Opened) tilesSolved(box);
        });
    }
    // The skip, free once the seed card is whole, opens the box as solving it does.
    Clip skip = box.find("skip");
    skip.setVisible(counter("ipuzzle2") >= 1);
    skip.onPress(scope(), [this, box] {
        playsound("Marrowsnd");
        tilesSolved(box);
    });
}

void Level2::tilesSolved(const Clip& box) {
    // Input is held from the solving press: a press in the pause would act on a view about to change.
    enablefalse();
    tiles_.reset();
    box.find("skip").hide();
    if (counter("ipuzzle3") < 2) setCounter("ipuzzle3", 2);
    later(600ms, [box] { box.gotoAndPlay("a2"); });
}

void Level2::keysEntered(const Clip& laptop) {
    Clip needs = laptop.find("objtext");
    needs.setVisible(counter("ipuzzle7") < 1);
    armNeeds(needs);
    keys_.emplace(boards::level2::laptopKeys());
    showEntry(laptop);
    for (int k = 1; k <= 4; ++k) {
        Clip key = laptop.numbered("a", k);
        key.setMouseChildren(false);
        key.onPress(scope(), [this, laptop, k] {
            if (!keys_) return;
            playsoundk("click");
            boards::SequenceBoard::Press pressed = keys_->press(k);
            showEntry(laptop);
            if (pressed != boards::SequenceBoard::Press::Solved) return;
            // The eighth key: input is held at once, so that a ninth press finds nothing armed.
            enablefalse();
            keys_.reset();
            setCounter("ipuzzle4", 3);
            NProgresscheck();
            later(200ms, [laptop] { laptop.gotoAndPlay("a3"); });
        });
    }
}

// The stick is on the head: the strip shows the rake where the head lay, and the view shows it whole. A game
// left while the stick slid on comes back with the rake already joined.
void Level2::joinRake() {
    if (counter("ipuzzle1") != 1) return;
    exchangeItem(1, 7);
    setCounter("ipuzzle1", 2);
    playsound("Mitemcollect");
    NProgresscheck();
}

// The laptop's screen shows the keys entered so far; a wrong key starts the entry over and empties it.
void Level2::showEntry(const Clip& laptop) const {
    const std::vector<int> answer = boards::level2::laptopKeys().answer;
    for (int e = 1; e <= static_cast<int>(answer.size()); ++e) {
        int frame = keys_ && e <= keys_->step() ? 1 + answer[static_cast<std::size_t>(e - 1)] : 1;
        laptop.numbered("e", e).gotoAndStop(frame);
    }
}

void Level2::drawPageCorners(const Clip& page) {
    for (const Corner& c : corners) page.find(c.piece).gotoAndStop(counter(c.counter) >= 1 ? 2 : 1);
}

void Level2::dropped(const DropRow& row, const Clip& state) {
    playsoundk(row.sound);
    if (row.target == "mc155") {
        // The water poured: the lily opens on its letter.
        state.find("spark").hide();
        enablefalse();
        state.gotoAndPlay("a3");
        return;
    }
    for (const Corner& c : corners) {
        if (c.item == row.item) state.find(c.piece).gotoAndStop(2);
    }
    if (allPlaced(*this) && counter("ipuzzle6") < 1) {
        // The page whole: it can be turned over.
        setCounter("ipuzzle6", 1);
        state.find("spark").hide();
        enablefalse();
        state.gotoAndPlay("a1");
    }
}

// --- Inner views ---

void Level2::armInnerView(int view) {
    Clip shown = panel().find("mc");
    if (view == 5) {
        shown.stop();
        for (int b = 1; b <= 5; ++b) {
            shown.numbered("b", b).gotoAndStop(counter(books[b - 1].taken) >= 2 ? 2 : 1);
        }
        readBooks();
        enabletrue();
        return;
    }
    if (view == 7) {
        // The key order, read once it is seen.
        shown.stop();
        if (counter("ipuzzle7") < 1) setCounter("ipuzzle7", 1);
        enabletrue();
        return;
    }
    Level::armInnerView(view);
}

void Level2::readBooks() {
    bool allTaken =
        std::all_of(std::begin(books), std::end(books), [this](const Book& b) { return counter(b.taken) >= 2; });
    if (allTaken && counter("ipuzzle5") < 1) setCounter("ipuzzle5", 1);
    if (counter("ipuzzle5") >= 1 && counter("puzzle14") >= 1 && counter("puzzle6a") < 1) setCounter("puzzle6a", 1);
}

// --- Rooms ---

void Level2::enteredRoom(const Room& room) {
    // The pendrive belongs in the strip from the moment the cut scene began until it is used, however
    // the scene was left.
    if (counter("ipuzzle12") >= 1 && counter("ipuzzle4") < 4) visibletrue(24);
    if (room.label == "main1" && counter("task1") < 1) taskappearfun();
    if (room.label == "main2" && counter("ipuzzle4") >= 5 && counter("tasvar3") < 2) {
        setCounter("tasvar3", 1);
        taskappearfun();
    }
    if (room.label == "main3" && counter("puzzle23a") >= 4 && counter("tasvar2") < 1) checkTasks();
}

void Level2::playStarted() {
    dressSeedCard();
    // Left after task 2 was acknowledged but before the cut scene began: with no task waiting for its
    // acknowledgement (whose card leads on by itself), the cut scene begins now.
    bool waiting = false;
    for (int t = 1; t <= 3; ++t) waiting = waiting || counter("tasvar" + std::to_string(t)) == 1;
    if (waiting || !room(label()) || counter("tasvar2") < 2 || counter("ipuzzle12") >= 1) return;
    scope().after(1000ms, [this] {
        if (room(label()) && counter("ipuzzle12") < 1) goTo("zoom12");
    });
}

void Level2::restoreScene() {
    std::string here(label());
    if (!room(here)) return;
    applyRoomRules(here);
    if (!panel().visible()) joinRake();
    Clip scene = gameMc();
    if (here == "main1") {
        Clip tooHigh = scene.find("laderhit");
        armNeeds(tooHigh);
    } else if (here == "main3") {
        restoreGlasshouse();
    }
}

void Level2::applyRoomRules(const std::string& room) {
    Clip scene = gameMc();
    for (const RoomRule& rule : roomRules()) {
        if (rule.room != room || counter(rule.counter) < rule.atLeast) continue;
        for (const char* name : rule.hide) scene.find(name).hide();
        if (rule.clip) scene.find(rule.clip).gotoAndStop(rule.label);
    }
}

bool Level2::sceneHintSlot(const Room& r, int k) const {
    Clip scene = gameMc();
    if (r.label == "main1" && k == 8) return true;  // the back door, always
    if (r.label == "main3" && k == 10) return scene.find("zoom51").visible();
    if (r.label == "main3" && k == 11) return true;  // the door to the study
    return Level::sceneHintSlot(r, k);
}

void Level2::dressSeedCard() {
    // Item 5 is the birdhouse's half of the seed card until the two halves are joined in view 2, and the
    // whole card from then on. A slot makes its item's picture afresh whenever it takes an item, which
    // the strip does in many ways (a pick-up, a use, a resume), so the card is set again every frame.
    Clip strip = gameMc().find("mcContent.mcContainer");
    strip.on(Event::EnterFrame, scope(), "seedCard", [this, strip] {
        int picture = counter("ipuzzle2") >= 1 ? 2 : 1;
        for (int k = 1; k <= book().slots; ++k) {
            Clip slot = strip.numbered("i", k);
            if (slot.currentFrame() != 5) continue;
            Clip card = slot.find("card");
            if (card && card.currentFrame() != picture) card.gotoAndStop(picture);
        }
    });
}

// --- The moon-lily ---

void Level2::restoreGlasshouse() {
    Clip lily = gameMc().find("mc155");
    lily.setMouseChildren(false);
    for (const char* state : {"a1", "a2", "a3", "a4", "a5"}) {
        lily.setFrameScript(scope(), state, [this, lily, state] { lilyAt(lily, state); });
    }
    if (lily.playing()) return;  // on its way to its next state, which arms itself
    int stage = counter("puzzle23a");
    const char* at = stage < 2 ? "a1" : stage == 2 ? "a2" : stage == 3 ? "a3" : "a4";
    lily.gotoAndStop(at);
    lilyAt(lily, at);
}

void Level2::lilyAt(const Clip& lily, const std::string& state) {
    lily.stop();
    lily.offPress(scope());
    lily.off(Event::Press, scope(), "Click_Movefun");
    enabletrue();
    int stage = counter("puzzle23a");
    if (state == "a1" && stage == 1) {
        // The mosaic solved: the lid grinds aside.
        enablefalse();
        playsoundk("stone");
        lily.gotoAndPlay("a1");
    } else if (state == "a2") {
        // Only ever raised, as the skip raises it: lowered from 4 the lily would wait for a spent bottle.
        if (stage < 2) setCounter("puzzle23a", 2);
        Click_Movefun(lily, lily, "puzzle23a", "a2", "cloth", 2);
    } else if (state == "a3") {
        // The thirsty bud: the glint shows where the water goes.
        lily.find("spark").addChild(glint());
        armNeeds(lily);
    } else if (state == "a4") {
        if (counter("ipuzzle12") >= 1) lily.gotoAndStop("a5");
        // The letter waits in the lily until it is read. A game taken up again after the watering raises
        // task 2 at once, and its cut scene may come before the letter was closed: it shows after it.
        if (counter("panel1") < 1) showLetter();
    }
}

// --- The letter ---

void Level2::showLetter() {
    Clip letter = gameMc()["stxt"];
    letter.show();
    letter.gotoAndStop(1);
    letter.off(Event::Press, scope(), "stxtfun");
    letter.on(Event::Press, scope(), "stxtfun", [this](const ClipEvent& e) { letterPressed(e); });
}

void Level2::letterPressed(const ClipEvent& event) {
    Clip letter = gameMc()["stxt"];
    std::string name(event.target.name());
    if (name == "nextbtn" || name == "prevbtn") {
        playsound("Marrowsnd");
        int page = letter.currentFrame() + (name == "nextbtn" ? 1 : -1);
        letter.gotoAndStop(std::clamp(page, 1, letter.totalFrames()));
    } else if (name == "skipbtn") {
        closeLetter(false);
    } else if (name == "closetextbtn") {
        closeLetter(letter.currentFrame() == letter.totalFrames());
    }
}

void Level2::closeLetter(bool lastPage) {
    Clip letter = gameMc()["stxt"];
    playsound("Mclosebtn");
    letter.hide();
    letter.off(Event::Press, scope(), "stxtfun");
    if (counter("panel1") < 1) setCounter("panel1", 1);
    if (lastPage && counter("panel2") < 1) setCounter("panel2", 1);
    checkTasks();  // the letter read: task 2
}

// --- The cut scene ---

void Level2::enteredCloseUp(const std::string& name) {
    if (name != "zoom12") return;
    // A letter still open (its task reached by the glasshouse's entry) gives way to the cut scene.
    Clip letter = gameMc()["stxt"];
    letter.hide();
    letter.off(Event::Press, scope(), "stxtfun");
    Clip scene = gameMc().find("scene1");
    scene.setFrameScript(scope(), "a1", [this] { cutSceneAt("a1"); });
    scene.setFrameScript(scope(), "a2", [this] { cutSceneAt("a2"); });
    scene.setFrameScript(scope(), "p1", [this] { playsoundk("bloom"); });
    cutSceneAt(std::string(scene.currentLabel()) == "a2" ? "a2" : "a1");
}

void Level2::cutSceneAt(const std::string& state) {
    Clip scene = gameMc().find("scene1");
    scene.stop();
    enabletrue();
    if (state == "a1") {
        if (counter("tasvar2") < 2) {
            goTo("main3");
        } else if (counter("ipuzzle12") >= 1) {
            scene.gotoAndStop("a2");
        } else {
            setCounter("ipuzzle12", 1);
            enablefalse();
            scene.gotoAndPlay(2);
        }
        return;
    }
    visibletrue(24);
    goTo("main3");
}

// --- The mosaic ---

void Level2::restartPuzzle(const PuzzleScreen& screen) {
    if (screen.label != "zoom51") return;
    if (counter("puzzle23a") >= 1) {
        // Already solved (left in the pause after the solve): the lid is open in the glasshouse.
        goTo("main3");
        return;
    }
    mosaic_.emplace(boards::level2::tileGroups());
    Clip scene = gameMc();
    for (int q = 1; q <= mosaic_->cells(); ++q) scene.numbered("q", q).gotoAndStop(mosaic_->piece(q));
    for (int n = 1; n <= mosaic_->groups(); ++n) {
        scene.numbered("n", n).onPress(scope(), [this, n] { turnKnob(n); });
    }
}

void Level2::turnKnob(int knob) {
    if (!mosaic_ || !mosaic_->turn(knob)) return;
    Clip scene = gameMc();
    playsoundk("glass");
    for (int q = 1; q <= mosaic_->cells(); ++q) scene.numbered("q", q).gotoAndStop(mosaic_->piece(q));
    if (!mosaic_->solved()) return;
    // Solved: the tiles show the picture a moment, then the lid opens in the glasshouse as a skip would
    // open it.
    mosaic_.reset();
    if (counter("puzzle23a") < 1) setCounter("puzzle23a", 1);
    puzzleSolved([this] { goTo("main3"); });
}

// --- For the test driver ---

namespace {

// The first wheel of a lock whose frame is off the answer, as the button that turns it.
Clip wheelOffAnswer(const Clip& holder, const char* prefix, const boards::CombinationLock& lock) {
    if (lock.open()) return {};
    for (int w = 1; w <= lock.wheels().count(); ++w) {
        if (lock.wheels().frame(w) == lock.answer()[static_cast<std::size_t>(w - 1)]) continue;
        Clip wheel = holder.numbered(prefix, w);
        return wheel.listens(Event::Press) ? wheel : Clip{};
    }
    return {};
}

}  // namespace

Clip Level2::nextAnswerPress() const {
    if (Clip press = Level::nextAnswerPress()) return press;
    const std::string view = openView();
    if (view == "a15" && dials_) {
        Clip cabinet = panel().find("n15.mc15.mc15a");
        if (cabinet.shown()) return wheelOffAnswer(cabinet, "d", *dials_);
    }
    if (view == "iner3" && tiles_) {
        Clip box = panel().find("mc");
        if (box.shown()) return wheelOffAnswer(box, "t", *tiles_);
    }
    if (view == "iner4" && keys_ && !keys_->solved()) {
        Clip laptop = panel().find("mc");
        Clip key = laptop.numbered("a", boards::level2::laptopKeys().answer[static_cast<std::size_t>(keys_->step())]);
        return key.shown() && key.listens(Event::Press) ? key : Clip{};
    }
    if (label() == "zoom51" && mosaic_ && !mosaic_->solved()) {
        // Along the written way while the tiles stand on it; off it, the puzzle bar's restart leads back.
        const std::vector<int> way = boards::level2::tileGroupsWay();
        boards::RotateBoard along(boards::level2::tileGroups());
        for (int knob : way) {
            if (along.pieces() == mosaic_->pieces()) return gameMc().numbered("n", knob);
            along.turn(knob);
        }
        for (const Clip& bar : gameMc().find("puzzlebtn").children()) {
            if (Clip restart = bar.find("resetbtn")) return restart;
        }
    }
    return {};
}

}  // namespace tamboril::level2
