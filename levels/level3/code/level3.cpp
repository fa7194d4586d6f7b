#include "levels/level3/code/level3.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "levels/level3/code/boards.h"
#include "levels/level3/code/book.h"

namespace tamboril::level3 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A pickable that lies straight in its panel's clip, with no state clip around it.
struct FlatPickable {
    int panel;
    int item;
    const char* counter;
};
const FlatPickable flatPickables[] = {
    {4, 4, "puzzle4"}, {6, 6, "puzzle6"}, {9, 7, "puzzle9"}, {19, 12, "puzzle19"}, {21, 13, "puzzle21"},
};

// What a room shows as its counters stand: at `counter` >= `atLeast` the clips of `hide` are hidden, those
// of `show` shown, and `clip` (when named) goes to `label`. Rows apply in order, so a later one wins; a
// row at 0 always applies.
struct RoomRule {
    const char* room;
    const char* counter;
    int atLeast;
    std::vector<const char*> hide;
    const char* clip = nullptr;
    const char* label = nullptr;
    std::vector<const char*> show = {};
};

const std::vector<RoomRule>& roomRules() {
    static const std::vector<RoomRule> rules = {
        // The dispensary. The pouch under the table stays out of reach.
        {"main1", "", 0, {"mov4"}},
        {"main1", "puzzle1", 1, {}, "mc1", "a2"},
        {"main1", "puzzle1", 2, {"mc1.oc1", "mov1"}},
        {"main1", "puzzle2", 1, {}, "mc2", "a2"},
        {"main1", "puzzle2", 2, {"mc2.oc2", "mov2"}},
        {"main1", "puzzle3", 1, {}, "mc3", "a2"},
        {"main1", "puzzle3", 2, {"mc3.oc3", "mov3"}},
        {"main1", "puzzle5", 1, {}, "mc5", "a2"},
        {"main1", "puzzle5", 2, {"mc5.oc5", "mov5"}},
        {"main1", "puzzle6", 1, {"oc6", "mov6"}},
        {"main1", "puzzle7", 1, {}, "mc7", "a2"},
        {"main1", "puzzle7", 2, {}, "mc7", "a3"},
        {"main1", "puzzle7", 3, {"mov7"}, "mc8", "a2"},
        {"main1", "puzzle8", 2, {}, "mc8", "a3"},
        // The chest stays open to its note until the drum cupboard that the note opens is open.
        {"main1", "puzzle10", 2, {"mov8"}},

        // The sterilising room: the way to the records room shows once the gate is open.
        {"main2", "", 0, {"main3"}},
        {"main2", "puzzle16", 2, {}, nullptr, nullptr, {"main3"}},
        {"main2", "puzzle9", 1, {"oc9", "mov9"}},
        // The drum cupboard's lamp is its "a1" state; "a3" is open.
        {"main2", "puzzle10", 1, {}, "mc10", "a1"},
        {"main2", "puzzle10", 2, {}, "mc10", "a3"},
        {"main2", "puzzle10", 3, {"mc10.oc10"}},
        {"main2", "puzzle10a", 1, {"mc10.oc10a"}},
        {"main2", "puzzle11", 1, {}, "mc11", "a2"},
        {"main2", "puzzle11", 2, {}, "mc11", "a3"},
        {"main2", "puzzle11", 3, {"mc11.oc11", "mov11"}},
        {"main2", "puzzle12", 1, {}, "mc12", "a2"},
        {"main2", "puzzle12", 2, {}, "mc12", "a3"},
        {"main2", "puzzle13", 1, {}, "mc13", "a2"},
        {"main2", "puzzle13", 2, {}, "mc13", "a3"},
        {"main2", "puzzle14", 1, {}, "mc14", "a2"},
        {"main2", "puzzle14", 2, {}, "mc14", "a3"},
        {"main2", "puzzle15", 1, {"mov12", "mov13", "mov14"}, "mc15", "a2"},
        {"main2", "puzzle15", 2, {"mc15.oc15", "mov15"}},
        {"main2", "puzzle16", 1, {}, "mc16", "a2"},
        {"main2", "puzzle16", 2, {"mov16"}},

        // The records room. The jug on the floor stays out of reach; the dish closes with the clock.
        {"main3", "", 0, {"mov21"}},
        {"main3", "puzzle17", 1, {}, "mc17", "a2"},
        {"main3", "puzzle17", 2, {"mov17"}, "mc18", "a2"},
        {"main3", "puzzle18", 2, {}, "mc18", "a3"},
        {"main3", "puzzle18", 3, {"mov18", "mov20"}, "mc20", "a2"},
        {"main3", "puzzle19", 1, {"oc19", "mov19"}},
        {"main3", "puzzle22", 1, {}, "mc22", "a2"},
        {"main3", "puzzle22", 2, {"mc22.oc22", "mov22"}},
        {"main3", "puzzle23", 1, {}, "mc23", "a2"},
        {"main3", "puzzle23", 2, {}, "mc23", "a3"},
        {"main3", "puzzle23", 3, {"mc23.oc23", "mov23"}},
        {"main3", "puzzle24", 1, {}, "mc24", "a2"},
        {"main3", "puzzle24", 2, {"mc24.oc24", "mov24"}},
    };
    return rules;
}

// The scene clips that rest at the frame they show until a rule moves them.
const std::vector<std::pair<const char*, std::vector<const char*>>> stoppedClips = {
    {"main1", {"mc1", "mc2", "mc3", "oc4", "mc5", "oc6", "mc7", "mc8"}},
    {"main2", {"oc9", "mc10", "mc11", "mc12", "mc13", "mc14", "mc15", "mc16"}},
    {"main3", {"mc17", "mc18", "oc19", "oc21", "mc22", "mc23", "mc24"}},
};

// The rings of "zoom53", by piece number: ring 2 is the bridge between the other two.
const std::vector<std::vector<int>>& rings() {
    static const std::vector<std::vector<int>> groups = boards::level3::rings().groups;
    return groups;
}

// The keypads of panel 28: the keys of each code, in order.
const std::vector<int> keypadCodes[] = {{6, 9, 2, 7}, {4, 3, 8, 5}};

// The hot spots and scene props are numbered 1 to 24 across the three rooms.
constexpr int propCount = 24;

const int tileCount = boards::level3::tileTrail().keys;
constexpr Glow pressedDialGlow{0xffffff, 1.f, 20.f};
// How long the tide clock waits after the last turn of a full wrong setting before it says so: long
// enough for a player still counting the marks of a dial to turn it on.
constexpr auto clockSettles = 3000ms;
constexpr Glow innerViewGlow{0xff7533, 1.f, 110.f};

std::string tileAnswer() {
    std::string answer;
    for (int k : boards::level3::tileTrail().answer) answer += "r" + std::to_string(k);
    return answer;
}

}  // namespace

// The book of this level, not the engine's accessor of the same name.
Level3::Level3(const LevelPlatform& platform) : Level(platform, level3::book()) {}

// --- Panels ---

void Level3::armPanel(int number) {
    Clip layer = panel();
    std::string n = std::to_string(number);
    Clip own = layer.find("n" + n);
    own.stop();
    own.find("mc" + n).stop();
    showRoomBehind(own);
    for (const FlatPickable& p : flatPickables) {
        if (p.panel != number) continue;
        Clip pickable = own["oc" + n];
        if (counter(p.counter) >= 1) {
            pickable.hide();
        } else {
            object_takenfun(pickable, p.item, p.counter, counter(p.counter));
        }
        return;
    }
    if (number == 7 || number == 10) own["lock1"].hide();
    if (number == 8 && counter("puzzle7") < 3) MFuntxt(8);
    if (number == 18 && counter("puzzle18") < 2) MFuntxt(11);
    if (number == 20 && counter("puzzle18") < 3) MFuntxt(9);
    if (number == 28) own["loadmc"].gotoAndStop(1);
    Level::armPanel(number);
}

void Level3::showRoomBehind(const Clip& panelClip) {
    // The props round a close-up's own are drawn as the room shows them now, not as they first stood:
    // backdrop clip `bg<N>` follows the room's `mc<N>`.
    for (int prop = 1; prop <= propCount; ++prop) {
        Clip behind = panelClip.find("bg" + std::to_string(prop));
        if (!behind) continue;
        Clip inRoom = gameMc()["mc" + std::to_string(prop)];
        const std::string_view state = inRoom ? inRoom.currentLabel() : std::string_view{};
        if (state.empty()) {
            behind.gotoAndStop(1);
        } else {
            behind.gotoAndStop(state);
        }
    }
}

void Level3::stateEntered(const ViewSteps& steps, const Clip& stateClip, int state) {
    const std::string view = openView();
    const std::string& counterName = steps.counter;
    if (view.starts_with("a")) showRoomBehind(panel().find("n" + view.substr(1)));
    if (view == "a3" && state == 0 && counter(counterName) < 1) {
        // The drawer slides out and its open state, with the buttons to take, comes at once.
        Click_Movefun(stateClip, stateClip, counterName, "a2", "drwslide", 0);
    } else if (view == "a7") {
        buttonLockEntered(stateClip, state);
    } else if (view == "a8") {
        chestEntered(stateClip, state);
    } else if (view == "a10") {
        drumCupboardEntered(stateClip, state);
    } else if ((view == "a12" || view == "a13" || view == "a14") && state == 2) {
        if (counter(counterName) < 3) setCounter(counterName, 3);
        checkClues();
    } else if (view == "a15") {
        dialCupboardEntered(stateClip, state);
    } else if (view == "a16" && state == 1) {
        if (counter("puzzle16") < 2) setCounter("puzzle16", 2);
        closeOwnPanel(16, "mc16", "a2");
        if (counter("tasvar1") < 1) reachTask(1);
    } else if (view == "a17" && state == 1) {
        if (counter("puzzle17") < 2) setCounter("puzzle17", 2);
        gameMc().find("mc18").gotoAndStop("a2");
    } else if (view == "a18") {
        tideClockEntered(stateClip, state);
    } else if (view == "a20") {
        dishEntered(stateClip, state);
    } else if (view == "a25" || view == "a26" || view == "a28" || view == "a29") {
        keypadPanelEntered(stateClip, state);
    } else if (view == "iner1" && state == 2) {
        if (counter("ipuzzle1") < 3) setCounter("ipuzzle1", 3);
        checkClues();
    } else if (view == "iner2" && state == 1) {
        if (counter("ipuzzle2") < 2) setCounter("ipuzzle2", 2);
    } else if (view == "iner3") {
        boxEntered(stateClip, state);
    } else if (view == "iner4") {
        if (state == 1 && counter("ipuzzle4") == 1 && counter("puzzle12") >= 2) {
            Click_Movefun(stateClip, stateClip, "ipuzzle4", "a2", "bookopen", 1);
        } else if (state == 3 && counter("ipuzzle4") < 4) {
            setCounter("ipuzzle4", 4);
        }
    } else if (view == "iner5" && state == 1) {
        if (counter("ipuzzle5") < 2) setCounter("ipuzzle5", 2);
    }
}

// The two wheel locks that keep shut until their clue has been seen.
const ClueLock buttonLock{.button = "n7.lock1",
                          .wheels = 6,
                          .counter = "puzzle7",
                          .answer = Answers::buttonLock,
                          .clueCounter = "ipuzzle2",
                          .clueSeenAt = 1,
                          .wheelPrefix = "n",
                          .clueMessage = message::signsInBook};
const ClueLock drumLock{.button = "n10.lock1",
                        .wheels = 4,
                        .counter = "puzzle10",
                        .answer = Answers::drumLock,
                        .clueCounter = "puzzle8",
                        .clueSeenAt = 2,
                        .wheelPrefix = "a",
                        .clueMessage = message::clueNeeded};

void Level3::clueLockEntered(const ClueLock& lock, const Clip& stateClip, int state) {
    Clip lockButton = panel()[lock.button];
    if (state == 0) {
        lockButton.hide();
    } else if (state == 1) {
        lockButton.show();
        lockButton.gotoAndStop(1);
        // The lock's strip says a clue is missing until the clue has been seen.
        Clip needs = stateClip["objtext"];
        needs.setVisible(counter(lock.clueCounter) < lock.clueSeenAt);
        armNeeds(needs);
        openLock(stateClip, lock.wheels, lock.counter, lock.answer(), lock.clueCounter, "a2", "n", "fix", 1,
                 lock.wheelPrefix, lockButton);
        answerClueFirst(stateClip, lock.wheelPrefix, lock.answer(), lock.clueCounter, lockButton, lock.clueMessage);
        glintOnceTurned(stateClip, "n", lock.wheels, lockButton);
    } else {
        lockButton.show();
        lockButton.gotoAndStop(2);
        setGlint(lockButton, false);
    }
}

void Level3::buttonLockEntered(const Clip& stateClip, int state) {
    // Its clue is the signs in the book, seen once the book has been opened.
    clueLockEntered(buttonLock, stateClip, state);
    if (state < 2) return;
    visiblefalse(6);
    if (counter("puzzle7") < 3) setCounter("puzzle7", 3);
}

void Level3::answerClueFirst(const Clip& lock, const std::string& wheelPrefix, const std::vector<int>& answer,
                             const std::string& clueCounter, const Clip& lockButton, int clueMessage) {
    // The lock keeps shut on the right code until its clue has been seen, but it says why, as its
    // strip does, naming where to look; a wrong code has its own reply from the lock itself.
    lockButton.on(Event::Click, scope(), "clueFirst", [this, lock, wheelPrefix, answer, clueCounter, clueMessage] {
        if (counter(clueCounter) < 1 && dialsAt(lock, wheelPrefix, answer)) MFuntxt(clueMessage);
    });
}

void Level3::glintOnceTurned(const Clip& lock, const std::string& buttonPrefix, int wheels, const Clip& lockButton) {
    // The lock's button glints from the first turn of a wheel, whatever the wheels show: the glint tells
    // the player how a code is tried and nothing of the code itself. A wheel whose answer is its first
    // sign is never turned, so the glint cannot wait for every wheel.
    setGlint(lockButton, false);
    for (int k = 1; k <= wheels; ++k) {
        lock.numbered(buttonPrefix, k).on(Event::Press, scope(), "wheelTurned", [this, lockButton] {
            if (lockButton.currentFrame() == 1) setGlint(lockButton, true);
        });
    }
}

bool Level3::everyOneTurned() const {
    return !turned_.empty() && std::all_of(turned_.begin(), turned_.end(), [](bool t) { return t; });
}

void Level3::setGlint(const Clip& holder, bool on) {
    Clip glint = holder["gl"];
    glint.setInteractive(false);
    if (on && !glint.visible()) {
        glint.show();
        glint.gotoAndPlay(2);
    } else if (!on) {
        glint.gotoAndStop(1);
        glint.hide();
    }
}

void Level3::chestEntered(const Clip& stateClip, int state) {
    if (state == 0) {
        // The chest lights once the button lock has freed it.
        if (counter("puzzle7") < 3) return;
        if (counter("puzzle8") < 1) setCounter("puzzle8", 1);
        stateClip.gotoAndStop("a2");
    } else if (state == 1) {
        // It waits for its tile trail; solved (or skipped), it swings open.
        if (counter("puzzle41") < 1 || stateClip.playing()) return;
        setCounter("puzzle8", 2);
        enablefalse();
        stateClip.gotoAndPlay("a2");
    } else if (counter("puzzle8") < 3) {
        setCounter("puzzle8", 3);
    }
}

void Level3::drumCupboardEntered(const Clip& stateClip, int state) {
    // The shut door's drum window glints until the press that brings up the drums.
    setGlint(stateClip, state == 0 && counter("puzzle10") < 1);
    // The drums' plate asks for a clue until the note in the chest has been read.
    clueLockEntered(drumLock, stateClip, state);
    if (state < 2) return;
    Clip cloth = stateClip["oc10a"];
    if (counter("puzzle10a") >= 1) {
        cloth.hide();
    } else {
        object_takenfun2(cloth, 9, "puzzle10a", 0);
    }
}

void Level3::checkClues() {
    // The last of the four clue sources read: the dial cupboard asks for no more.
    if (counter("puzzle12") >= 3 && counter("puzzle13") >= 3 && counter("puzzle14") >= 2 && counter("ipuzzle1") >= 3 &&
        counter("puzzle26") < 1) {
        setCounter("puzzle26", 1);
    }
}

void Level3::dialCupboardEntered(const Clip& stateClip, int state) {
    if (state == 0) {
        Clip needs = stateClip["objtext"];
        needs.setVisible(counter("puzzle26") < 1);
        armNeeds(needs);
        armDialCupboard(stateClip);
    } else {
        // The file's clue has served: whether it is still held or not, it leaves.
        visiblefalse(2);
    }
}

void Level3::armDialCupboard(const Clip& stateClip) {
    Clip dials = stateClip["puzz"];
    for (int k = 1; k <= 4; ++k) {
        dials.numbered("a", k).gotoAndStop(1);
        dials.numbered("s", k).gotoAndStop(1);
        for (const char* row : {"n", "q"}) {
            Clip button = dials.numbered(row, k);
            button.gotoAndStop(1);
            button.setGlow(std::nullopt);
            button.setMouseChildren(false);
            button.onPress(scope(), [this, dials, stateClip, row = std::string(row), k] {
                playsoundk("fix");
                for (int other = 1; other <= 4; ++other) dials.numbered(row, other).setGlow(std::nullopt);
                dials.numbered(row, k).setGlow(pressedDialGlow);
                turnDial(dials.numbered(row == "n" ? "a" : "s", k));
                // Solved once: the card's shelf does not open a second time.
                if (counter("puzzle15") >= 1) return;
                if (dialsAt(dials, "a", Answers::dotDials()) && dialsAt(dials, "s", Answers::barDials())) {
                    setCounter("puzzle15", 1);
                    enablefalse();
                    stateClip.gotoAndPlay("a1");
                    playsoundk("steelcub");
                }
            });
        }
    }
}

void Level3::turnDial(const Clip& dial) const {
    dial.gotoAndStop(dial.currentFrame() >= dial.totalFrames() ? 1 : dial.currentFrame() + 1);
}

bool Level3::dialsAt(const Clip& holder, const std::string& prefix, const std::vector<int>& answer) const {
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (holder.numbered(prefix, static_cast<int>(i) + 1).currentFrame() != answer[i]) return false;
    }
    return true;
}

void Level3::tideClockEntered(const Clip& stateClip, int state) {
    if (state == 0) {
        // The clock lights only once the lamp over the tide chart is on.
        if (counter("puzzle17") < 2) return;
        if (counter("puzzle18") < 1) setCounter("puzzle18", 1);
        stateClip.gotoAndStop("a2");
    } else if (state == 1) {
        if (counter("puzzle18") < 2) armTideClock(stateClip);
    } else {
        if (counter("puzzle18") < 3) setCounter("puzzle18", 3);
        closeOwnPanel(18, "mc18", "a3");
        if (counter("tasvar1") >= 2 && counter("tasvar2") < 1) reachTask(2);
    }
}

void Level3::armTideClock(const Clip& stateClip) {
    Clip dials = stateClip["puz"];
    dials.stop();
    const std::size_t count = Answers::tideDials().size();
    turned_.assign(count, false);
    ++clockSetting_;
    for (std::size_t k = 1; k <= count; ++k) {
        Clip dial = dials.numbered("n", static_cast<int>(k));
        dial.gotoAndStop(1);
        dial.setMouseChildren(false);
        dial.onPress(scope(), [this, dials, dial, stateClip, k] {
            playsoundk("fix");
            // The clock's own words make way for the dials being set.
            gameMc()["Mtxt"].hide();
            turnDial(dial);
            if (k <= turned_.size()) turned_[k - 1] = true;
            int setting = ++clockSetting_;
            if (counter("puzzle18") < 2 && dialsAt(dials, "n", Answers::tideDials())) {
                setCounter("puzzle18", 2);
                stateClip.gotoAndStop("a3");
            } else if (everyOneTurned()) {
                // Every dial set, and the player stops at a wrong setting: the clock says it does not move.
                later(clockSettles, [this, setting] {
                    if (setting == clockSetting_ && openView() == "a18" && counter("puzzle18") < 2)
                        MFuntxt(message::clockStill);
                });
            }
        });
    }
}

void Level3::dishEntered(const Clip& stateClip, int state) {
    if (state == 0) {
        if (counter("puzzle18") < 3) return;
        if (counter("puzzle20") < 1) setCounter("puzzle20", 1);
        stateClip.gotoAndStop("a2");
    } else if (state == 1 && counter("puzzle20") < 2) {
        setCounter("puzzle20", 2);
    }
}

void Level3::closeOwnPanel(int number, const std::string& sceneClip, const std::string& sceneLabel) {
    const std::string view = "a" + std::to_string(number);
    later(200ms, [this, view, sceneClip, sceneLabel] {
        if (openView() != view) return;
        armSceneHint(true);
        // Rewound, so that the panel's last step does not run again when the layer shows next.
        panel().hide();
        panel().gotoAndStop(1);
        restoreScene();
        gameMc().find(sceneClip).gotoAndStop(sceneLabel);
    });
}

void Level3::reachTask(int task) {
    setCounter("tasvar" + std::to_string(task), 1);
    enablefalse();
    taskappearfun();
}

void Level3::keypadPanelEntered(const Clip& stateClip, int state) {
    const std::string view = openView();
    Clip needs = stateClip.find("objtext");
    if (view == "a25") {
        if (state == 2 && counter("puzzle43") >= 1 && counter("puzzle25") < 3 && !stateClip.playing()) {
            enablefalse();
            playsoundk("lift");
            stateClip.gotoAndPlay("a3");
            setCounter("puzzle25", 3);
            armSceneHint(true);
        } else if (state == 5) {
            goTo("main3");
            gameMc().find("mov25").hide();
            panel().hide();
            later(500ms, [this] {
                if (counter("puzzle25") >= 5 && counter("tasvar1") >= 2 && counter("tasvar3") < 1) reachTask(3);
            });
        }
    } else if (view == "a26" && state == 0) {
        if (counter("puzzle26") >= 1 && !stateClip.playing()) {
            stateClip.gotoAndStop("a2");
        } else if (counter("puzzle25") >= 3 && counter("puzzle26") < 1) {
            needs.hide();
            setCounter("puzzle26", 1);
            stateClip.gotoAndPlay("a1");
        }
    } else if (view == "a28") {
        if ((state == 1 && counter("puzzle28") < 2) || (state == 3 && counter("puzzle28") < 4)) {
            needs.setVisible(counter("puzzle27") < 1);
            armKeypad(stateClip, state == 1 ? 1 : 2);
        } else if (state == 4) {
            Clip toPanel29 = stateClip["m29"];
            toPanel29.on(Event::Click, scope(), "m29a", [this] {
                GlowVisFalseFun();
                later(100ms, [this] {
                    restoreScene();
                    setCounter("puzzle28", 5);
                    enablefalse();
                    panel().gotoAndStop("a29");
                    armPanel(29);
                });
            });
        }
    } else if (view == "a29") {
        if (state == 0 && counter("puzzle29") >= 1 && !stateClip.playing()) {
            stateClip.gotoAndStop("a2");
        } else if (state == 0 && counter("puzzle28") >= 5 && counter("puzzle29") < 1) {
            needs.hide();
            playsoundk("steelgate");
            enablefalse();
            setCounter("puzzle29", 1);
            stateClip.gotoAndPlay("a1");
        } else if (state == 1 && counter("puzzle29") >= 1 && counter("tasvar1") >= 2 && counter("tasvar3") < 1) {
            reachTask(3);
        }
    }
}

void Level3::armKeypad(const Clip& stateClip, int keypad) {
    const std::vector<int>& code = keypadCodes[keypad - 1];
    Clip display = panel()["n28.loadmc"];
    keypadEntry_.clear();
    keypadCount_ = 1;
    armedKeypad_ = keypad;
    display.show();
    display.gotoAndStop(1);
    for (int k = 1; k <= 10; ++k) {
        Clip key = stateClip.numbered("q", k);
        key.gotoAndStop(1);
        key.setMouseChildren(false);
        key.on(Event::Click, scope(), "keypad", [this, stateClip, keypad, &code, key, display, k] {
            playsoundk("button");
            key.gotoAndStop(2);
            std::size_t at = keypadEntry_.size();
            // A key is taken only as the next key of the code: any other empties the entry.
            if (at >= code.size() || code[at] != k) {
                armKeypad(stateClip, keypad);
                return;
            }
            keypadEntry_.push_back(k);
            keypadCount_ += 10;
            display.gotoAndStop(keypadCount_);
            if (keypadEntry_.size() < code.size()) return;
            for (int other = 1; other <= 10; ++other)
                stateClip.numbered("q", other).off(Event::Click, scope(), "keypad");
            armedKeypad_ = 0;
            setCounter("puzzle28", keypad == 1 ? 2 : 4);
            display.gotoAndStop(42);
            later(600ms, [this, stateClip, keypad] {
                GlowVisFalseFun();
                stateClip.gotoAndPlay(keypad == 1 ? "a2" : "a4");
            });
        });
    }
}

// --- The box ---

void Level3::boxEntered(const Clip& stateClip, int state) {
    if (state != 2) return;
    Clip rings = stateClip["zoom53"];
    rings.setMouseChildren(false);
    // Once the rings have been visited, the box leads straight back to them until they are solved.
    if (counter("puzzle43") >= 1 && counter("ipuzzle3") < 3 && currentRoom()) {
        panel().hide();
        panel().gotoAndStop(1);
        goTo("zoom53");
    }
}

// --- Tasks ---

void Level3::afterPickUp() {
    // The room round an open close-up or view shows at once what was taken or used there, not only once
    // the close-up is left: the book taken from the shelf is gone from the shelf behind its view.
    if (currentRoom()) applyRoomRules(std::string(label()));
    // The files out of the box end the last task. Any other pick-up that lands once the box is open (the
    // shears or the paper left for later) is only a pick-up: the clock, the film and the rings still wait.
    if (counter("ipuzzle3") >= 4 && counter("tasvar1") >= 2 && counter("tasvar3") < 1) reachTask(3);
}

void Level3::inputOpened() {
    // The film hands over the pendant: nothing may be pressed until it has, or a close-up opened over it
    // would stop it for good.
    if (label() == "zoom5" && counter("tasvar2") >= 1 && counter("puzzle28") < 2) enablefalse();
}

// --- Rooms ---

void Level3::enteredRoom(const Room& room) {
    Clip letter = gameMc()["stxt"];
    letter.hide();
    letter.gotoAndStop(1);
    if (room.label == "main3") {
        Clip after = gameMc()["midtxt"];
        after.hide();
        after.gotoAndStop(1);
    }
    if (room.label == "main1") gameMc()["Mtxt1"].hide();
    restoreScene();
}

void Level3::restoreScene() {
    std::string room(label());
    if (this->room(room)) {
        Clip scene = gameMc();
        for (const auto& [where, clips] : stoppedClips) {
            if (where == room) {
                for (const char* name : clips) scene[name].stop();
            }
        }
        applyRoomRules(room);
        if (room == "main1" && counter("task1") < 1 && counter("zpuzzlesolved1") >= 1) taskappearfun();
        if (room == "main3" && counter("panel1") < 1) showStory("stxt");
    }
    // Whatever closed over the scene, its scene hint is live again.
    armSceneHint(true);
}

void Level3::applyRoomRules(const std::string& room) {
    Clip scene = gameMc();
    for (const RoomRule& rule : roomRules()) {
        if (rule.room != room || (rule.atLeast > 0 && counter(rule.counter) < rule.atLeast)) continue;
        for (const char* name : rule.hide) scene[name].hide();
        for (const char* name : rule.show) scene[name].show();
        if (rule.clip) scene[rule.clip].gotoAndStop(rule.label);
    }
    // The drum cupboard's spot goes once both its bottle and its cloth are taken.
    if (room == "main2" && counter("puzzle10") >= 3 && counter("puzzle10a") >= 1) scene["mov10"].hide();
}

void Level3::showStory(const char* name) {
    Clip story = gameMc()[name];
    story.show();
    story.gotoAndStop(1);
    story.find("txt").gotoAndStop(language());
    story.find("skipbtn.txt").gotoAndStop(language());
    story.on(Event::Press, scope(), "story", [this, name, story](const ClipEvent& e) {
        // The press belongs to the button that holds the clip pressed, whatever part of it was hit.
        std::string pressed;
        for (Clip c = e.target; c && c != story; c = c.parent()) {
            const std::string& n = c.name();
            if (n == "nextbtn" || n == "prevbtn" || n == "skipbtn" || n == "closetextbtn") pressed = n;
        }
        storyPressed(name, pressed);
    });
}

void Level3::storyPressed(const char* name, const std::string& pressed) {
    Clip story = gameMc()[name];
    const std::string readCounter = std::string(name) == "stxt" ? "panel1" : "panel4";
    GlowVisFalseFun();
    enabletrue();
    auto page = [this, story](int frame) {
        playsound("Marrowsnd");
        story.gotoAndStop(frame);
        story.find("txt").gotoAndStop(language());
        story.find("skipbtn.txt").gotoAndStop(language());
    };
    auto close = [this, story] {
        story.hide();
        story.off(Event::Press, scope(), "story");
    };
    if (pressed == "nextbtn") {
        page(std::min(story.currentFrame() + 1, story.totalFrames()));
    } else if (pressed == "prevbtn") {
        page(std::max(story.currentFrame() - 1, 1));
    } else if (pressed == "skipbtn") {
        playsound("Mclosebtn");
        if (counter(readCounter) < 1) setCounter(readCounter, 1);
        close();
    } else if (pressed == "closetextbtn") {
        playsound("Mclosebtn");
        // Closed from its first page the letter counts as read; from a later one it comes back.
        if (story.currentFrame() == 1) setCounter(readCounter, 1);
        close();
    }
}

// --- The film ---

void Level3::enteredCloseUp(const std::string& name) {
    if (name != "zoom5") return;
    Clip film = gameMc()["cutsc"];
    film.stop();
    film.setFrameScript(scope(), "a1", [this] { filmWaiting(); });
    film.setFrameScript(scope(), "a2", [this] { filmEnded(); });
}

void Level3::filmWaiting() {
    Clip film = gameMc()["cutsc"];
    film.stop();
    enabletrue();
    if (counter("tasvar2") >= 2 && counter("puzzle28") >= 1) {
        // Left while it played: it is not played again.
        film.gotoAndStop("a2");
    } else if (counter("tasvar2") >= 1 && counter("puzzle28") < 1) {
        scope().after(250ms, [this, film] {
            if (label() != "zoom5") return;
            enablefalse();
            setCounter("tasvar2", 2);
            setCounter("puzzle28", 1);
            film.gotoAndPlay(2);
        });
    }
}

void Level3::filmEnded() {
    gameMc()["cutsc"].stop();
    visibletrue(18);
    setCounter("puzzle28", 2);
    enabletrue();
    // Back to the records room, with her last word the first time.
    bool unread = counter("panel4") < 1;
    goTo("main3");
    if (unread) showStory("midtxt");
}

// --- Puzzle screens ---

void Level3::restartPuzzle(const PuzzleScreen& screen) {
    if (screen.label == "zoom51") {
        if (counter("puzzle41") >= 1) {
            // The trail was solved just before the game was left: the chest opens.
            enablefalse();
            later(150ms, [this] { landOnPanel("main1", 8); });
        } else if (counter("puzzle8") < 2) {
            startTiles();
        }
    } else if (screen.label == "zoom53") {
        if (counter("puzzle43") < 1) setCounter("puzzle43", 1);
        if (counter("ipuzzle3") < 3) startRings();
    }
}

void Level3::skipLanded(const PuzzleScreen& screen) {
    if (screen.label == "zoom53") backToBox();
}

void Level3::startTiles() {
    ++tileRun_;
    tileEntry_.clear();
    tilesRight_ = 0;
    lastTile_ = 0;
    Clip board = gameMc()["puz41"];
    for (int k = 1; k <= tileCount; ++k) {
        Clip tile = board.numbered("r", k);
        tile.gotoAndStop(1);
        tile.setMouseChildren(false);
        tile.on(Event::Press, scope(), "tile", [this, k] { tilePressed(k); });
    }
}

void Level3::tilePressed(int k) {
    static const std::string answer = tileAnswer();
    Clip board = gameMc()["puz41"];
    Clip tile = board.numbered("r", k);
    playsoundk("fix");
    tile.gotoAndStop(std::min(tile.currentFrame() + 1, tile.totalFrames()));
    tileEntry_ += "r" + std::to_string(k);
    if (answer.starts_with(tileEntry_)) {
        int right = ++tilesRight_;
        int run = tileRun_;
        // The tile before is fixed a moment later, unless the trail has been started over meanwhile.
        scope().after(400ms, [this, board, right, run] {
            if (run != tileRun_ || label() != "zoom51") return;
            Clip fixed = board.numbered("r", right == 1 ? 1 : right);
            if (right == 1) board["r2"].off(Event::Press, scope(), "tile");
            fixed.off(Event::Press, scope(), "tile");
            fixed.gotoAndStop(3);
        });
        if (tileEntry_.size() == answer.size()) tilesSolved();
    } else if (k != lastTile_) {
        startTiles();
    }
    lastTile_ = k;
}

void Level3::tilesSolved() {
    Clip board = gameMc()["puz41"];
    for (int k = 1; k <= tileCount; ++k) board.numbered("r", k).off(Event::Press, scope(), "tile");
    // The trail's end is fixed with the rest, so that the solved trail shows whole.
    board.numbered("r", tileCount).gotoAndStop(3);
    // Saved at once, so that a game left in the pause comes back to the chest, not to the tiles.
    setCounter("puzzle41", 1);
    puzzleSolved([this] { landOnPanel("main1", 8); });
}

void Level3::startRings() {
    Clip board = gameMc()["puz43"];
    ringSlides_ = 0;
    ringHome_.assign(17, Point{});
    for (int q = 1; q <= 16; ++q) {
        Clip piece = board.numbered("q", q);
        scope().cancelTweens(piece);
        piece.gotoAndStop(Answers::ringStart()[static_cast<std::size_t>(q - 1)]);
        ringHome_[static_cast<std::size_t>(q)] = piece.position();
    }
    for (int r = 1; r <= 3; ++r) {
        Clip button = board.numbered("n", r);
        button.setMouseChildren(false);
        button.on(Event::Click, scope(), "ring", [this, r] { turnRing(r); });
    }
}

void Level3::turnRing(int r) {
    Clip board = gameMc()["puz43"];
    const std::vector<int>& ring = rings()[static_cast<std::size_t>(r - 1)];
    playsoundk("fix");
    int carried = board.numbered("q", ring.back()).currentFrame();
    enablefalse();
    ringSlides_ = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        int to = ring[(i + 1) % ring.size()];
        Point target = ringHome_[static_cast<std::size_t>(to)];
        scope().tween(board.numbered("q", ring[i]), 500ms, {.x = target.x, .y = target.y}, [this, &ring, carried] {
            if (++ringSlides_ == static_cast<int>(ring.size())) ringTurned(ring, carried);
        });
    }
}

void Level3::ringTurned(const std::vector<int>& ring, int carried) {
    Clip board = gameMc()["puz43"];
    ringSlides_ = 0;
    // The pieces keep their places; the pictures move one place on along the ring.
    for (int q : ring) board.numbered("q", q).setPosition(ringHome_[static_cast<std::size_t>(q)]);
    for (std::size_t i = ring.size() - 1; i >= 1; --i) {
        board.numbered("q", ring[i]).gotoAndStop(board.numbered("q", ring[i - 1]).currentFrame());
    }
    board.numbered("q", ring.front()).gotoAndStop(carried);
    enabletrue();
    for (int q = 1; q <= 16; ++q) {
        if (board.numbered("q", q).currentFrame() != Answers::ringTarget()[static_cast<std::size_t>(q - 1)]) return;
    }
    ringsSolved();
}

void Level3::ringsSolved() {
    Clip board = gameMc()["puz43"];
    for (int r = 1; r <= 3; ++r) board.numbered("n", r).off(Event::Click, scope(), "ring");
    // Saved at once: a game left in the pause finds the box open on its files.
    setCounter("ipuzzle3", 3);
    puzzleSolved([this] {
        goTo("main3");
        backToBox();
    });
}

void Level3::backToBox() {
    // The box opens on its files, in the records room.
    Clip layer = panel();
    layer.show();
    layer.gotoAndStop("iner3");
    layer["but"].hide();
    layer["mc"].setGlow(innerViewGlow);
    armSceneHint(false);
    setCounter("ipuzzle3", 3);
    playsoundk("steelcub");
    armInnerView(3);
}

// --- What the test driver asks ---

Clip Level3::nextAnswerPress() const {
    // The button lock and the drum cupboard are the engine's locks.
    if (Clip press = Level::nextAnswerPress()) return press;
    const std::string view = openView();
    if (view == "a15" && counter("puzzle15") < 1) {
        Clip dials = gameMc().find("panell.n15.mc15.mc15a.puzz");
        if (Clip press = nextDialPress(dials, "n", "a", Answers::dotDials())) return press;
        return nextDialPress(dials, "q", "s", Answers::barDials());
    }
    if (view == "a18" && counter("puzzle18") < 2) {
        return nextDialPress(gameMc().find("panell.n18.mc18.mc18a.puz"), "n", "n", Answers::tideDials());
    }
    if (view == "a28") return nextKeypadPress();
    if (!view.empty()) return {};
    if (label() == "zoom51" && counter("puzzle41") < 1) return nextTilePress();
    if (label() == "zoom53" && counter("ipuzzle3") < 3) return nextRingPress();
    return {};
}

Clip Level3::nextDialPress(const Clip& dials, const std::string& buttonPrefix, const std::string& dialPrefix,
                           const std::vector<int>& answer) const {
    if (!dials || !dials.shown()) return {};
    for (std::size_t i = 0; i < answer.size(); ++i) {
        int k = static_cast<int>(i) + 1;
        Clip button = dials.numbered(buttonPrefix, k);
        if (!button.listens(Event::Press)) return {};
        if (dials.numbered(dialPrefix, k).currentFrame() != answer[i]) return button;
    }
    return {};
}

Clip Level3::nextKeypadPress() const {
    if (armedKeypad_ == 0) return {};
    const std::vector<int>& code = keypadCodes[armedKeypad_ - 1];
    if (keypadEntry_.size() >= code.size()) return {};
    Clip key = gameMc().find("panell.n28.mc28.mc28a").numbered("q", code[keypadEntry_.size()]);
    return key.shown() && key.listens(Event::Click) ? key : Clip{};
}

Clip Level3::nextTilePress() const {
    static const std::string answer = tileAnswer();
    const std::vector<int>& trail = boards::level3::tileTrail().answer;
    Clip board = gameMc()["puz41"];
    if (!board.shown() || tilesRight_ >= static_cast<int>(trail.size())) return {};
    int next = trail[static_cast<std::size_t>(tilesRight_)];
    if (!answer.starts_with(tileEntry_)) {
        // A wrong tile pressed twice spoils the entry: any other tile starts the trail over, and the
        // first of the trail does unless it is that tile.
        next = lastTile_ != trail[0] ? trail[0] : trail[1];
    }
    Clip tile = board.numbered("r", next);
    return tile.listens(Event::Press) ? tile : Clip{};
}

Clip Level3::nextRingPress() const {
    Clip board = gameMc()["puz43"];
    if (!board.shown()) return {};
    // Where the pictures stand on the way from the start, the next button of the way; anywhere else
    // the puzzle bar's reset brings them back to the start.
    boards::RotateBoard way(boards::level3::rings());
    auto standsAt = [&board, &way] {
        for (int q = 1; q <= way.cells(); ++q) {
            if (board.numbered("q", q).currentFrame() != way.piece(q)) return false;
        }
        return true;
    };
    for (int button : Answers::ringWay()) {
        if (standsAt()) {
            Clip press = board.numbered("n", button);
            return press.listens(Event::Click) ? press : Clip{};
        }
        way.turn(button);
    }
    if (standsAt()) return {};
    Clip reset = puzzleBar()["resetbtn"];
    return reset.shown() && reset.listens(Event::Press) ? reset : Clip{};
}

}  // namespace tamboril::level3
