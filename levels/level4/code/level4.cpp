#include "levels/level4/code/level4.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "levels/level4/code/boards.h"
#include "levels/level4/code/book.h"
#include "platform/stage.h"

namespace tamboril::level4 {

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A pickable that no state counter carries: on a flat panel (`state` "") or beside a state's own.
struct Pickable {
    const char* view;
    const char* state;
    const char* child;
    int item;
    const char* counter;
    int copy;  // which of the engine's two pick-up operations arms it
};

const Pickable pickables[] = {
    {"a3", "a2", "obj2", 2, "puzzle4a", 1},      {"a3", "a2", "obj3", 3, "puzzle4b", 2},
    {"a7", "", "n7.obj4", 4, "puzzle7", 1},      {"a13", "", "n13.obj10", 10, "puzzle13", 1},
    {"a16", "a2", "obj14", 14, "puzzle9a", 1},   {"a16", "a2", "obj15", 15, "puzzle9b", 2},
    {"a17", "a2", "obj17", 17, "puzzle11b", 1},  {"a19", "", "n19.obj19", 19, "puzzle19", 1},
    {"a27", "", "n27.obj25", 25, "puzzle27", 1}, {"a28", "", "n28.obj26", 26, "puzzle28", 1},
};

// What a room shows as its counters stand: while `when` holds, the clips of `hide` are hidden, those of
// `show` shown, and `clip` (when named) goes to `label`. Rows apply in order, so a later one overrides.
struct RoomRule {
    const char* room;
    Tests when;
    std::vector<const char*> hide;
    const char* clip = nullptr;
    const char* label = nullptr;
    std::vector<const char*> show = {};
};

const std::vector<RoomRule>& roomRules() {
    static const std::vector<RoomRule> rules = {
        {"main1", {atLeast("puzzle4", 1)}, {"z1.zz5", "z2.zz5", "z3.zz5", "z4.zz5", "z5.zz5", "zz6", "zz7", "zz8"}},
        {"main1", {atLeast("puzzle1", 1)}, {"mc1.book"}},
        {"main1", {atLeast("puzzle1", 2)}, {"mc1.key", "mov1"}},
        {"main1", {atLeast("puzzle6", 2)}, {"mov2"}},
        {"main1", {atLeast("puzzle3", 1)}, {}, "mc3", "a2"},
        {"main1", {atLeast("puzzle4b", 1)}, {"mc3.obj2"}},
        {"main1", {atLeast("puzzle4a", 1)}, {"mc3.obj3"}},
        {"main1", {atLeast("puzzle4a", 1), atLeast("puzzle4b", 1)}, {"mov3"}},
        {"main1", {}, {"mc6.screen", "mc6.standby"}},
        {"main1", {atLeast("puzzle4", 1)}, {"mov4"}, "mc4", "a2", {"mc6.screen", "mc6.standby"}},
        {"main1", {atLeast("puzzle5", 1)}, {"mov5"}, "mc5", "a2"},
        {"main1", {atLeast("puzzle6", 1)}, {}, "mc6", "a2"},
        {"main1", {atLeast("puzzle6", 2)}, {}, "mc6", "a3"},
        {"main1", {atLeast("puzzle6", 3)}, {"mov6"}, "mc6", "a4"},

        {"main2", {atLeast("puzzle7", 1), atLeast("puzzle8", 2)}, {"mov7"}},
        {"main2", {atLeast("puzzle8", 2)}, {}, "mc8", "a2"},
        {"main2", {atLeast("puzzle8", 3)}, {"mc8.obj5", "mov8"}},
        // The carton stands cut open once the knife has been through its tape.
        {"main2", {atLeast("puzzle9", 1)}, {}, "mc9", "a2"},
        {"main2", {atLeast("puzzle9", 2)}, {"mov9"}},
        {"main2", {atLeast("puzzle10", 1)}, {}, "mc10", "a2"},
        {"main2", {atLeast("puzzle10", 2)}, {"mc10.obj8", "mov10"}},
        {"main2", {atLeast("puzzle11", 1)}, {}, "mc11", "a2"},
        {"main2", {atLeast("puzzle11", 2)}, {"mc11.clue", "mov11"}},
        {"main2", {atLeast("puzzle12", 1)}, {}, "mc12", "a2"},
        {"main2", {atLeast("puzzle14", 1)}, {"mov12"}},

        {"main3", {atLeast("puzzle13", 1)}, {"mc13", "mov13"}},
        {"main3", {atLeast("puzzle14", 1)}, {}, "mc14", "a2"},
        {"main3", {atLeast("puzzle14", 2)}, {"mc14.qr1", "mov14"}},
        {"main3", {atLeast("puzzle15", 1)}, {}, "mc15", "a2"},
        {"main3", {atLeast("puzzle15", 2)}, {"mc15.part1", "mov15"}},
        {"main3", {atLeast("puzzle16", 1)}, {}, "mc16", "a2"},
        {"main3", {atLeast("puzzle9a", 1)}, {"mc16.qr2"}},
        {"main3", {atLeast("puzzle9b", 1)}, {"mc16.part2"}},
        {"main3", {atLeast("puzzle9a", 1), atLeast("puzzle9b", 1)}, {"mov16"}},
        {"main3", {}, {"mc18.door1.door2.GREEN"}},
        {"main3", {atLeast("puzzle18", 2)}, {}, nullptr, nullptr, {"mc18.door1.door2.GREEN"}},
        {"main3", {atLeast("puzzle17", 1)}, {}, "mc17", "a2"},
        {"main3", {atLeast("puzzle11b", 1)}, {"mc17.obj17", "mov17"}},

        // Every hot spot of the yard waits for the dog, but the light box's, which waits for the rope.
        {"main4", {}, {"mov19", "mov20", "mov21", "mov22", "mov23", "mov24", "mov25", "mov26", "yes"}},
        {"main4", {is("puzzle26", 1)}, {}, nullptr, nullptr, {"mov26"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle5a", 1)}, {}, nullptr, nullptr, {"yes"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle19", 1)}, {}, nullptr, nullptr, {"mov19"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle20", 1)}, {}, nullptr, nullptr, {"mov20"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle21", 2)}, {}, nullptr, nullptr, {"mov21"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle22", 3)}, {}, nullptr, nullptr, {"mov22"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle23", 2)}, {}, nullptr, nullptr, {"mov23"}},
        {"main4", {atLeast("puzzle26", 1), below("puzzle25", 2)}, {}, nullptr, nullptr, {"mov25"}},
        {"main4", {atLeast("puzzle5a", 1)}, {}, nullptr, nullptr, {"mov24"}},
        {"main4", {atLeast("puzzle19", 1)}, {"mc19", "mov19"}},
        {"main4", {atLeast("puzzle20", 1)}, {"mov20"}, "mc20", "a2"},
        {"main4", {atLeast("puzzle21", 1)}, {}, "mc21", "a2"},
        {"main4", {atLeast("puzzle21", 2)}, {"mc21.bottle", "mov21"}},
        {"main4", {atLeast("puzzle22", 1)}, {}, "mc22", "a2"},
        {"main4", {atLeast("puzzle22", 2)}, {}, "mc22", "a3"},
        {"main4", {atLeast("puzzle22", 3)}, {"mov22"}, "mc22", "a4"},
        {"main4", {atLeast("puzzle23", 1)}, {}, "mc23.mc23a", "a2"},
        {"main4", {atLeast("puzzle23", 2)}, {"mov23"}, "mc23.mc23a", "a3"},
        {"main4", {atLeast("puzzle24", 2)}, {"mov24"}},
        {"main4", {atLeast("puzzle26", 2)}, {"mc26.dog.chain", "mc26.collar"}},
        {"main4", {atLeast("puzzle25", 1)}, {}, "box25", "a2"},
        {"main4", {atLeast("puzzle25", 2)}, {}, "box25", "a3"},

        {"main5", {atLeast("puzzle27", 1)}, {"mc27", "mov27"}},
        {"main5", {atLeast("puzzle28", 1)}, {"mc28", "mov28"}},
        {"main5", {atLeast("puzzle29", 1)}, {}, "mc29", "a2"},
        {"main5", {atLeast("puzzle29", 2)}, {"mc29.clu", "mov29"}},
        // The wall machine's open state in the room is its third label.
        {"main5", {atLeast("puzzle30", 1)}, {}, "mc30", "a3"},
        {"main5", {atLeast("puzzle30", 2)}, {"mc30.obj28", "mov30"}},
        {"main5", {atLeast("puzzle32", 1)}, {}, "mc32", "a2"},
        {"main5", {atLeast("puzzle32", 2)}, {"mov32"}},
        {"main5", {atLeast("puzzle31", 2)}, {}, "mc31", "a2"},
        {"main5", {atLeast("puzzle31", 3)}, {"mc31.pen", "mov31"}},
        {"main5", {atLeast("puzzle33", 1)}, {}, "mc33", "a2"},
        {"main5", {atLeast("puzzle33", 2)}, {}, "mc33", "a3"},
        {"main5", {atLeast("puzzle33", 3)}, {}, "mc33", "a4"},
        // The tile row solved, the computer has done its part: its hot spot goes.
        {"main5", {atLeast("puzzle34", 2)}, {"mov33"}, "mc34", "a2"},
        {"main5", {atLeast("puzzle34", 3)}, {"mc34.obj32", "mov34"}, "mc34", "a3"},
    };
    return rules;
}

// The scene objects that every restore stops before it sets them.
const std::vector<const char*>& sceneObjects(const std::string& room) {
    static const std::map<std::string, std::vector<const char*>> objects = {
        {"main1", {"mc1", "mc3", "mc4", "mc5", "mc6"}},
        {"main2", {"mc7", "mc8", "mc9", "mc10", "mc11", "mc12"}},
        {"main3", {"mc13", "mc14", "mc15", "mc16", "mc17", "mc18"}},
        {"main4", {"mc19", "mc20", "mc21", "mc22", "mc23", "mc23.mc23a", "mc24", "mc25", "mc26", "robe", "box25"}},
        {"main5", {"mc27", "mc28", "mc29", "mc30", "mc31", "mc32", "mc33", "mc34"}},
    };
    static const std::vector<const char*> noneAtAll;
    auto found = objects.find(room);
    return found == objects.end() ? noneAtAll : found->second;
}

// The vault's three slots take the syringes in any order. Each syringe's counter keeps the slot it went
// into, counted on from its own: 1 its own slot (first, second or third, as the syringes are listed), 2
// and 3 the slots after it, round again from the left.
struct Syringe {
    int item;
    const char* counter;
    const char* look;  // its drawing in a slot
};
constexpr Syringe syringes[] = {{28, "puzzle1a", "red"}, {30, "puzzle1b", "yellow"}, {31, "puzzle1c", "blue"}};
constexpr int vaultSlots = 3;

constexpr Glow pictureGlow{0x8b008b, 1.f, 10.f};
constexpr Glow buttonGlow{0x00ffff, 1.f, 10.f};
constexpr Glow colourGlow{0x66ccff, 1.f, 20.f};
constexpr Glow slideGlow{0xffffff, 1.f, 20.f};
constexpr Glow qrGlint{0x2ee6d6, 1.f, 24.f};

constexpr int qrPaperItem = 9;
constexpr int tapeItem = 10;
constexpr int scannerItem = 17;
constexpr int scanHereMessage = 12;  // where the scanner is used: on the taped paper, opened from the strip
constexpr int tornPaperMessage = 23;
// The QR paper's close-up waits for a tap of its own between its items: the pieces are laid straight
// before the tape, the tape pressed down before the scan. An item brought before its tap says so.
constexpr int layPiecesStraightMessage = 30;
constexpr int pressTapeDownMessage = 31;
constexpr int tapeTheCodeFirstMessage = 32;
// A lock's right code entered before its clue: find the clue, or read the one already in the bag.
constexpr int clueFirstMessage = 2;
constexpr int clueInBagMessage = 25;
// The items that are worked in their close-up before use, and what they say when used unworked.
constexpr int foldedKnifeItem = 4;
constexpr int unfinishedGunItem = 8;
constexpr int openKnifeMessage = 26;
constexpr int finishGunMessage = 27;
// Where the computer's close-up wants the pendrive, and where its screen's tick stands once solved.
constexpr Point computerNeedSpot{641, 360};
constexpr Point checkMarkOnScreen{598, 362};
constexpr int remoteItem = 24;
constexpr int lightFirstMessage = 13;
constexpr int remoteInControllerMessage = 28;
constexpr int gateShutMessage = 33;
constexpr float stripTop = 630;  // the strip's cells stand below this line of the stage

}  // namespace

// The book of this level, not the engine's accessor of the same name.
Level4::Level4(const LevelPlatform& platform)
    : Level(platform, level4::book()),
      pointerStage_(platform.stage),
      picture_(scope(), boards::level4::panel6Picture(), {.glow = pictureGlow}),
      tileRow_(scope(), boards::level4::panel34Row(), {.glow = pictureGlow, .moveSound = "swap"}),
      colours_(scope(), boards::level4::colourSort(),
               {.control = TileBoard::Control::ToEmpty, .glow = colourGlow, .settle = 0ms}),
      slide_(scope(), boards::level4::tileSlide(), {.glow = slideGlow, .ease = Ease::BackOut}) {}

// --- Panels ---

void Level4::armPanel(int number) {
    Clip layer = panel();
    std::string view = "a" + std::to_string(number);
    Clip content = layer.find("n" + std::to_string(number));
    content.stop();
    content.find("zoomUI2").setInteractive(false);
    for (const PanelLock& lock : panelLocks()) {
        if (lock.panel == number) content.find("lock1").hide();
    }
    // The clue views count as seen once they are opened.
    if (number == 2 && counter("puzzle2") < 1) setCounter("puzzle2", 1);
    if (number == 7 && counter("puzzle7a") < 1) setCounter("puzzle7a", 1);
    if (number == 26) {
        content.find("sss").setInteractive(false);
        Clip belt = content.find("obj22");
        if (counter("puzzle26") >= 2) {
            belt.hide();
        } else if (counter("puzzle26") >= 1) {
            object_takenfun(belt, 22, "puzzle26", counter("puzzle26"));
        }
    }
    armPickables(view, "", layer);
    showRoomBehind(content);
    Level::armPanel(number);
}

void Level4::showRoomBehind(const Clip& panelClip) {
    // The props round a close-up's own are drawn as the room shows them now: the room is first set as its
    // counters stand (a step of another close-up may have changed them since it was last shown), then
    // every clip of the close-up's `room` follows the scene's clip of the same path.
    const std::string room(label());
    if (!this->room(room)) return;
    applyRoomRules(room);
    Clip scene = gameMc();
    for (const Clip& prop : panelClip.find("room").children()) followRoom(prop, scene.find(prop.name()));
}

void Level4::followRoom(const Clip& behind, const Clip& inRoom) {
    behind.setVisible(inRoom && inRoom.visible());
    if (!inRoom) return;
    if (!behind.labels().empty()) {
        const std::string_view state = inRoom.currentLabel();
        if (!state.empty() && behind.frameOf(state) > 0) {
            behind.gotoAndStop(state);
        } else {
            behind.gotoAndStop(1);
        }
    }
    // A loose part is made afresh with its state's frame, so it is set after the state.
    for (const Clip& part : behind.children()) followRoom(part, inRoom.find(part.name()));
}

void Level4::armPickables(const std::string& view, const std::string& state, const Clip& holder) {
    for (const Pickable& p : pickables) {
        if (view != p.view || state != p.state) continue;
        Clip pickable = holder.find(p.child);
        if (counter(p.counter) >= 1) {
            pickable.hide();
        } else if (p.copy == 1) {
            object_takenfun(pickable, p.item, p.counter, counter(p.counter));
        } else {
            object_takenfun2(pickable, p.item, p.counter, counter(p.counter));
        }
    }
}

void Level4::stateEntered(const ViewSteps& steps, const Clip& stateClip, int state) {
    const std::string view = openView();
    const ViewState& here = steps.states[static_cast<std::size_t>(state)];
    const std::string label = here.label;
    // The sparkle only marks a place and never takes a press; a state that waits for nothing puts the
    // need area and the sparkle of the state before it away.
    Clip sparkle = stateClip.find("spark");
    sparkle.setInteractive(false);
    // A close-up that opens by a tap (the books, the crate, a lid) glints on what to tap, as a place that
    // wants an item does, until that tap is made.
    bool tapNext = view.starts_with("a") && here.action == ViewState::Action::Press && counter(steps.counter) == state;
    sparkle.setVisible(!here.needs.empty() || tapNext);
    if (here.needs.empty()) stateClip.find("objtext").hide();
    if (tapNext && sparkle) {
        sparkle.addChild(glint());
        stateClip.on(Event::Press, scope(), "tapDone", [this, sparkle] {
            if (sparkle.contains(glint())) glint().removeFromParent();
        });
    } else {
        stateClip.off(Event::Press, scope(), "tapDone");
    }
    armPickables(view, label, stateClip);
    if (view == "iner1" && state == 1 && counter("ipuzzle1") == 1) {
        // The blade is out: the knife in the strip is the open knife from that tap on, as the close-up
        // shows it, with no second tap that the picture would not ask for.
        setCounter("ipuzzle1", 2);
        exchangeItem(4, 7);
        playsound("Minventory");
    }
    if (view.starts_with("iner")) markNextTap(steps, stateClip, state);
    int number = view.starts_with("a") ? std::atoi(view.c_str() + 1) : 0;
    if (number > 0) showRoomBehind(panel().numbered("n", number));
    for (const PanelLock& lock : panelLocks()) {
        if (lock.panel == number && number != 6 && number != 18) lockEntered(number, stateClip, state);
    }
    if (view == "a4" && state == 1) {
        // The monitor has power: its close-up takes the place of the socket's at once.
        enabletrue();
        Clip layer = panel();
        layer.gotoAndStop("a6");
        layer.find("n6").stop();
        layer.find("n6.mc6").stop();
        layer.find(engine::stateClip(6)).gotoAndStop(1);
        armPanel(6);
        gamesound();
    } else if (view == "a5" && state == 1) {
        gameMc().find("mc6.screen").show();
    } else if (view == "a6") {
        monitorEntered(stateClip, state);
    } else if (view == "a18") {
        doorEntered(stateClip, state);
    } else if (view == "a22" && state == 3 && counter("puzzle22") >= 3) {
        closeOwnPanel(0ms);
    } else if (view == "a24") {
        lightBoxEntered(stateClip, state);
    } else if (view == "a25") {
        gateEntered(stateClip, state);
    } else if (view == "a31" && state == 1 && counter("puzzle31") < 2) {
        buttonsStarted(stateClip);
    } else if (view == "a33") {
        computerEntered(stateClip, state);
    } else if (view == "a34") {
        vaultEntered(stateClip, state);
    } else if (view == "iner2" && state <= 1) {
        // The torn strip and corner laid so far lie askew where they slid in, until a tap lines them up.
        for (auto [name, placed] : {std::pair{"q1", "ipuzzle2a"}, std::pair{"q2", "ipuzzle2b"}}) {
            Clip piece = stateClip.find(name);
            piece.gotoAndStop(piece.totalFrames());
            piece.setVisible(counter(placed) >= 1);
        }
    } else if (view == "iner2" || (view == "iner3" && state != 0)) {
        // Lined up, the sheet is drawn whole, and built, the gun with its dart loaded and scope on: the loose
        // pieces and parts are put away.
        stateClip.find("q1").hide();
        stateClip.find("q2").hide();
    } else if (view == "iner3" && state == 0) {
        // The parts fitted so far stand where they end up.
        Clip dart = stateClip.find("q1"), scope = stateClip.find("q2");
        dart.gotoAndStop(counter("puzzle10a") >= 1 ? 17 : 1);
        scope.gotoAndStop(counter("puzzle10b") >= 1 ? 22 : 1);
        dart.setVisible(counter("puzzle10a") >= 1);
        scope.setVisible(counter("puzzle10b") >= 1);
    } else if ((view == "iner8" || view == "iner10") && state == 0) {
        // The close-ups that no item opens keep a lock each, with its clue in the close-up before.
        bool eight = view == "iner8";
        std::string lockCounter = eight ? "ipuzzle8" : "ipuzzle10";
        Clip lockButton = stateClip.find("lock1");
        lockButton.gotoAndStop(1);
        std::vector<int> answer = eight ? std::vector<int>{5, 2, 3, 4} : std::vector<int>{9, 1, 5, 1, 7, 1};
        std::string clue = eight ? "ipuzzle7" : "ipuzzle9";
        openLock(stateClip, static_cast<int>(answer.size()), lockCounter, answer, clue, "a1", "n", "fix",
                 counter(lockCounter), "a", lockButton);
        answerClueFirst(stateClip, answer, clue, lockButton);
    } else if ((view == "iner8" || view == "iner10") && state == 1) {
        stateClip.find("lock1").gotoAndStop(2);
    }
}

void Level4::markNextTap(const ViewSteps& steps, const Clip& stateClip, int state) {
    // An item's close-up that waits for a tap (the knife to unfold, the paper to join, the gun to take)
    // glints on the part to tap, and only while that tap is the next step.
    const ViewState& here = steps.states[static_cast<std::size_t>(state)];
    Clip holder = stateClip.find("tapspark");
    bool waitsForTap = here.action != ViewState::Action::Wait && counter(steps.counter) == state;
    if (holder && waitsForTap) {
        holder.setInteractive(false);
        holder.addChild(glint());
        // A part taken into the strip leaves no state behind to put the glint away.
        if (here.action == ViewState::Action::Take) {
            stateClip.find(here.pickable).on(Event::Press, scope(), "tapDone", [this] { glint().removeFromParent(); });
        }
    } else {
        glint().removeFromParent();
    }
}

// The locks of panels 8 and 14: the wheels live in their state, the padlock open after it.
void Level4::lockEntered(int number, const Clip& stateClip, int state) {
    for (const PanelLock& lock : panelLocks()) {
        if (lock.panel != number) continue;
        Clip lockButton = panel().find("n" + std::to_string(number) + ".lock1");
        lockButton.show();
        if (state != lock.lockState) {
            lockButton.gotoAndStop(state > lock.lockState ? 2 : 1);
            if (state < lock.lockState) lockButton.hide();
            return;
        }
        lockButton.gotoAndStop(1);
        Clip needs = stateClip.find("objtext");
        int seenAt = number == 18 ? 5 : 1;
        needs.setVisible(counter(lock.clue) < seenAt);
        armNeeds(needs);
        if (counter(lock.counter) == lock.lockState) {
            openLock(stateClip, static_cast<int>(lockAnswer(number).size()), lock.counter, lockAnswer(number),
                     lock.clue, stepLabelOfLock(number), "n", lock.sound, counter(lock.counter), "a", lockButton);
            answerClueFirst(stateClip, lockAnswer(number), lock.clue, lockButton);
        }
    }
}

void Level4::answerClueFirst(const Clip& lock, const std::vector<int>& answer, const std::string& clueCounter,
                             const Clip& lockButton, int clueItem) {
    // A lock stays shut on its right code until its clue has been seen, but it says why; a wrong code has
    // the lock's own reply.
    lockButton.on(Event::Click, scope(), "clueFirst", [this, lock, answer, clueCounter, clueItem] {
        if (counter(clueCounter) >= 1) return;
        for (std::size_t i = 0; i < answer.size(); ++i) {
            if (lock.numbered("a", static_cast<int>(i) + 1).currentFrame() != answer[i]) return;
        }
        MFuntxt(clueItem != 0 && holds(clueItem) ? clueInBagMessage : clueFirstMessage);
    });
}

std::string Level4::stepLabelOfLock(int number) const {
    for (const PanelLock& lock : panelLocks()) {
        if (lock.panel == number) return "a" + std::to_string(lock.lockState + 1);
    }
    return "a1";
}

void Level4::monitorEntered(const Clip& stateClip, int state) {
    Clip lockButton = panel().find("n6.lock1");
    // The lamps' glare would wash out the picture's edges, where its pieces join.
    panel().find("n6.lamp").setVisible(state < 2);
    Clip needs = stateClip.find("objtext");
    armNeeds(needs);
    if (state == 0) {
        lockButton.hide();
        stateClip.find("screen").setVisible(counter("puzzle4") >= 1);
        stateClip.find("standby").setVisible(counter("puzzle4") >= 1);
        bool powered = counter("puzzle4") >= 1 && counter("puzzle5") >= 1;
        needs.setVisible(!powered);
        if (powered) {
            // Power and the briefing's drive: the monitor starts. Saved at once; the state script may run
            // again before the first frame moves, and then plays on all the same.
            if (counter("puzzle6") < 1) setCounter("puzzle6", 1);
            enablefalse();
            stateClip.find("screen").show();
            stateClip.play();
        }
    } else if (state == 1) {
        lockButton.show();
        lockButton.gotoAndStop(1);
        needs.setVisible(counter("puzzle2") < 1);
        if (counter("puzzle6") == 1) {
            openLock(stateClip, 4, "puzzle6", lockAnswer(6), "puzzle2", "a2", "n", "fix", 1, "a", lockButton);
            answerClueFirst(stateClip, lockAnswer(6), "puzzle2", lockButton);
        }
    } else if (state == 2) {
        lockButton.show();
        lockButton.gotoAndStop(2);
        needs.hide();
        if (counter("puzzle6") < 3) pictureStarted(stateClip);
    } else if (state == 3) {
        lockButton.show();
        lockButton.gotoAndStop(2);
        needs.hide();
        if (counter("puzzle6") >= 3) reachTask(1);
    }
}

void Level4::pictureStarted(const Clip& stateClip) {
    picture_.restart(stateClip.find("pic"), "q",
                     {.sound = [this](std::string_view s) { playsoundk(s); },
                      .input = [this](bool on) { on ? enabletrue() : enablefalse(); },
                      .solved =
                          [this, stateClip] {
                              setCounter("puzzle6", 3);
                              enablefalse();
                              stateClip.gotoAndStop("a4");
                          }});
    Clip skip = stateClip.find("skipbtn");
    skip.show();
    skip.onPress(scope(), [this] {
        playsound("Marrowsnd");
        // The in-panel skip has its own number, 5; once paid it is free.
        auto paid = scope().guard([this](bool granted) { pictureSkipped(granted); });
        LevelCharges& charges = shell()->charges();
        if (charges.skipPaid(level(), 5)) {
            charges.reduceSkip(paid, level(), 5);
        } else {
            charges.deductSkipPuzzleCoins(paid, level(), 5);
        }
    });
}

void Level4::pictureSkipped(bool paid) {
    updateCoins();
    // A skip granted after the panel was closed lands nowhere.
    if (!paid || openView() != "a6" || counter("puzzle6") != 2) return;
    enablefalse();
    setCounter("puzzle6", 3);
    panel().find(stateClip(6)).gotoAndStop("a4");
}

void Level4::doorEntered(const Clip& stateClip, int state) {
    Clip lockButton = panel().find("n18.lock1");
    Clip needs = stateClip.find("objtext");
    armNeeds(needs);
    if (state == 0) {
        lockButton.hide();
        bool armed = counter("ipuzzle3") >= 2;
        needs.setVisible(!armed);
        doorWakeWheel_ = 0;
        if (armed && counter("puzzle18") == 0) {
            // The tap that wakes the lock may land on a wheel: that wheel turns as every later tap does.
            for (int k = 1; k <= 4; ++k) {
                stateClip.numbered("n", k).on(Event::Press, scope(), "wakeTurn", [this, k] { doorWakeWheel_ = k; });
            }
            Click_Movefun(stateClip, stateClip, "puzzle18", "a1", "", 0);
        }
    } else if (state == 1) {
        lockButton.show();
        lockButton.gotoAndStop(1);
        needs.setVisible(counter("ipuzzle2") < 5);
        for (int k = 1; k <= 4; ++k) stateClip.numbered("n", k).off(Event::Press, scope(), "wakeTurn");
        if (counter("puzzle18") == 1) {
            openLock(stateClip, 4, "puzzle18", lockAnswer(18), "ipuzzle2", "a2", "n", "fix", 1, "a", lockButton);
            if (doorWakeWheel_ > 0) {
                Clip wheel = stateClip.numbered("a", doorWakeWheel_);
                wheel.gotoAndStop(wheel.currentFrame() >= wheel.totalFrames() ? 1 : wheel.currentFrame() + 1);
                playsound("Marrowsnd");
                doorWakeWheel_ = 0;
            }
            // The door's clue is the QR paper: once it lies in the strip, the answer points there.
            answerClueFirst(stateClip, lockAnswer(18), "ipuzzle2", lockButton, qrPaperItem);
        }
    } else {
        // The code is in: the QR paper has served.
        visiblefalse(9);
        needs.hide();
        lockButton.show();
        lockButton.gotoAndStop(2);
        if (state == 3) closeOwnPanel(0ms);
    }
}

void Level4::lightBoxEntered(const Clip& stateClip, int state) {
    Clip needs = stateClip.find("objtext");
    armNeeds(needs);
    if (state == 0) {
        needs.setVisible(counter("puzzle22") < 3);
    } else if (state == 1) {
        bool wired = counter("puzzle20") >= 1 && counter("puzzle5a") >= 1;
        // The need area alone bars the light puzzle's entry until the wire is home.
        needs.setVisible(!wired);
        if (wired && counter("puzzle51") >= 1) {
            // The lights are on: saved at once, and the box plays on to its last state.
            if (counter("puzzle24") < 2) setCounter("puzzle24", 2);
            enablefalse();
            stateClip.play();
        }
    } else {
        needs.hide();
        MFuntxt(14);
        closeOwnPanel(100ms);
    }
}

void Level4::gateEntered(const Clip& stateClip, int state) {
    if (state == 1) {
        // The controller takes the remote only once the yard has light; no sparkle before.
        stateClip.find("spark").setVisible(counter("puzzle24") >= 2);
    } else {
        stateClip.find("spark").show();
        if (state == 2) closeOwnPanel(300ms);
    }
}

void Level4::buttonsStarted(const Clip& stateClip) {
    Clip group = stateClip.find("mc13");
    const std::vector<int> right = boards::level4::panel31Right();
    for (int n = 1; n <= boards::level4::panel31Buttons(); ++n) {
        group.numbered("a", n).gotoAndStop(1);
        Clip button = group.numbered("q", n);
        button.gotoAndStop(1);
        button.setGlow(std::nullopt);
        button.setMouseChildren(false);
        button.on(Event::Click, scope(), "btn_fun31", [this, group, stateClip, n, right] {
            playsoundk("click");
            for (int k = 1; k <= 6; ++k) group.numbered("q", k).setGlow(std::nullopt);
            Clip pressed = group.numbered("q", n);
            pressed.gotoAndStop(2);
            pressed.setGlow(buttonGlow);
            scope().after(100ms, [pressed] { pressed.gotoAndStop(1); });
            if (std::find(right.begin(), right.end(), n) == right.end()) {
                // A wrong button: every mark goes blank again.
                group.numbered("a", n).gotoAndStop(2);
                scope().after(200ms, [group] {
                    for (int k = 1; k <= 6; ++k) group.numbered("a", k).gotoAndStop(1);
                });
                return;
            }
            group.numbered("a", n).gotoAndStop(3);
            for (int k : right) {
                if (group.numbered("a", k).currentFrame() != 3) return;
            }
            for (int k = 1; k <= 6; ++k) group.numbered("q", k).off(Event::Click, scope(), "btn_fun31");
            enablefalse();
            later(100ms, [this, stateClip] {
                setCounter("puzzle31", 2);
                stateClip.gotoAndPlay("a2");
            });
        });
    }
}

void Level4::computerEntered(const Clip& stateClip, int state) {
    if (state == 1 && counter("puzzle52") >= 1 && counter("puzzle33") < 2) {
        // Back from the colour board: the computer boots on.
        enablefalse();
        armSceneHint(true);
        stateClip.gotoAndPlay(26);
    } else if (state == 2) {
        if (counter("puzzle33") < 2) setCounter("puzzle33", 2);
        // The colour board solved, its tick on the screen is what starts the system: it glints until tapped.
        Clip sparkle = stateClip.find("spark");
        sparkle.setPosition(checkMarkOnScreen);
        sparkle.setInteractive(false);
        sparkle.show();
        sparkle.addChild(glint());
    }
    if (state == 2) return;
    Clip sparkle = stateClip.find("spark");
    sparkle.setPosition(computerNeedSpot);
    if (sparkle.contains(glint())) glint().removeFromParent();
}

void Level4::vaultEntered(const Clip& stateClip, int state) {
    showVaultSlots(stateClip, true);
    if (state == 1 && counter("puzzle34") < 2) {
        tileRow_.restart(stateClip.find("XXX"), "q",
                         {.allowed =
                              [this] {
                                  // The tiles do nothing until the computer shows their order.
                                  if (counter("puzzle33") >= 3) return true;
                                  MFuntxt(2);
                                  return false;
                              },
                          .sound = [this](std::string_view s) { playsoundk(s); },
                          .input = [this](bool on) { on ? enabletrue() : enablefalse(); },
                          .solved =
                              [this, stateClip] {
                                  enablefalse();
                                  later(300ms, [this, stateClip] {
                                      setCounter("puzzle34", 2);
                                      NProgresscheck1();
                                      enablefalse();
                                      stateClip.gotoAndPlay("a2");
                                  });
                              }});
    }
}

void Level4::dropped(const DropRow& row, const Clip& state) {
    playsoundk("fix");
    if (openView() == "a34") {
        syringeDropped(row.item, state);
        if (counter("puzzle1a") >= 1 && counter("puzzle1b") >= 1 && counter("puzzle1c") >= 1) {
            setCounter("puzzle34", 1);
            state.gotoAndPlay("a1");
        }
        return;
    }
    if (openView() == "iner2") {
        // The piece slides in beside the torn sheet and stays.
        Clip piece = state.find(row.item == 12 ? "q1" : "q2");
        piece.show();
        piece.gotoAndPlay(1);
        scope().after(700ms, [piece] { piece.gotoAndStop(piece.totalFrames()); });
        if (counter("ipuzzle2a") >= 1 && counter("ipuzzle2b") >= 1 && counter("ipuzzle2") < 1) {
            setCounter("ipuzzle2", 1);
            state.gotoAndPlay("a1");
        }
        return;
    }
    // The gun: each part slides into place and stays there.
    Clip part = state.find(row.item == 13 ? "q1" : "q2");
    int rest = row.item == 13 ? 17 : 22;
    part.show();
    part.gotoAndPlay(1);
    scope().after(200ms, [part, rest] { part.gotoAndStop(rest); });
    if (counter("puzzle10a") >= 1 && counter("puzzle10b") >= 1 && counter("ipuzzle3") < 1) {
        setCounter("ipuzzle3", 1);
        state.gotoAndPlay("a1");
    }
}

void Level4::syringeDropped(int item, const Clip& vault) {
    int syringe = 0;
    while (syringe + 1 < vaultSlots && syringes[syringe].item != item) ++syringe;
    // It goes into the free slot nearest to where it was let go.
    const float dropX = pointerStage_.pointer().x;
    int slot = -1;
    float nearest = 0;
    for (int k = 0; k < vaultSlots; ++k) {
        bool taken = false;
        for (int other = 0; other < vaultSlots; ++other) taken = taken || (other != syringe && vaultSlotOf(other) == k);
        float away = std::abs(vault.numbered("q", k + 1).localToStage({0, 0}).x - dropX);
        if (!taken && (slot < 0 || away < nearest)) {
            slot = k;
            nearest = away;
        }
    }
    setCounter(syringes[syringe].counter, 1 + (slot - syringe + vaultSlots) % vaultSlots);
    Clip holder = vault.numbered("q", slot + 1);
    holder.show();
    holder.gotoAndPlay(1);
    for (const Syringe& each : syringes) holder.find(each.look).setVisible(each.item == item);
    scope().after(200ms, [holder] { holder.gotoAndStop(holder.totalFrames()); });
}

int Level4::qrStepMissing(int item) const {
    // What the paper still wants before `item` works on it, by its close-up's counter; 0 when it is `item`
    // itself that the paper waits for, or nothing more.
    switch (counter("ipuzzle2")) {
        case 0:
            return tornPaperMessage;
        case 1:
            return layPiecesStraightMessage;
        case 2:
            return item == tapeItem ? 0 : tapeTheCodeFirstMessage;
        case 3:
            return pressTapeDownMessage;
        default:
            return 0;
    }
}

void Level4::dropMissed(int item, const Clip& dragged) {
    const bool overTheView = dragged.find("mj").bounds().center().y < stripTop;
    // The tape and the scanner are right for the QR paper, but each after the paper's own tap: let go on
    // the paper before it, they say which step is still to do.
    if ((item == tapeItem || item == scannerItem) && openView() == "iner2" && overTheView) {
        if (int missing = qrStepMissing(item)) {
            MFuntxt(missing);
            return;
        }
    }
    // The remote is right for the gate's controller, which has no power before the yard's lights.
    if (item == remoteItem && openView() == "a25" && overTheView && counter("puzzle25") == 1 &&
        counter("puzzle24") < 2) {
        MFuntxt(lightFirstMessage);
        return;
    }
    // The folded knife and the gun before its finishing tap work nowhere yet: let go in a room or a
    // close-up they say what is still to do with them in the strip.
    // In its own close-up, where its glint already shows the tap, it only goes back.
    const std::pair<int, int> unworkedItems[] = {{foldedKnifeItem, openKnifeMessage},
                                                 {unfinishedGunItem, finishGunMessage}};
    for (auto [unworked, message] : unworkedItems) {
        if (item != unworked || dragged.find("mj").bounds().center().y >= stripTop) continue;
        for (const InnerView& view : book().innerViews) {
            if (view.item == unworked && openView() == "iner" + std::to_string(view.view)) return;
        }
        MFuntxt(message);
        return;
    }
    // The remote works the gate through its controller. Let go over the gate or the light box in the
    // yard, it says where it goes: into the controller, once the yard has light.
    if (item == remoteItem && label() == "main4" && openView().empty() && counter("puzzle25") < 2) {
        const Point at = dragged.find("mj").bounds().center();
        for (const char* place : {"mc25", "mov24", "yes", "mov25"}) {
            Clip spot = gameMc().find(place);
            if (!spot.visible() || !spot.bounds().contains(at)) continue;
            MFuntxt(counter("puzzle24") >= 2 ? remoteInControllerMessage : lightFirstMessage);
            return;
        }
    }
    // The scanner reads only the taped QR paper in its close-up. Tried anywhere else, the level says
    // so and the paper glints in the strip; let go over the strip, it was no try.
    if (item != scannerItem || counter("ipuzzle2") >= 5 || !holds(qrPaperItem)) return;
    if (openView() == "iner2" || !overTheView) return;
    // Until the paper is taped whole it is the torn paper that wants seeing to first.
    const int ipuzzle2 = counter("ipuzzle2");
    MFuntxt(ipuzzle2 >= 3 ? scanHereMessage : ipuzzle2 >= 1 ? tapeTheCodeFirstMessage : tornPaperMessage);
    Clip strip = gameMc().find("mcContent.mcContainer");
    for (int k = 1; k <= 34; ++k) {
        Clip slot = strip.find("i" + std::to_string(k));
        if (!slot || slot.currentFrame() != qrPaperItem) continue;
        slot.setGlow(qrGlint);
        scope().after(1500ms, [slot] { slot.setGlow(std::nullopt); });
    }
}

void Level4::closeOwnPanel(std::chrono::milliseconds delay) {
    auto close = [this] {
        panel().hide();
        enabletrue();
        restoreScene();
    };
    if (delay.count() == 0) {
        close();
        return;
    }
    // Input stays off until the panel has gone, so that no close or press falls in between.
    enablefalse();
    later(delay, close);
}

void Level4::reachTask(int task) {
    std::string key = "tasvar" + std::to_string(task);
    if (counter(key) >= 1) return;
    setCounter(key, 1);
    taskappearfun();
    enablefalse();
}

void Level4::armInnerView(int view) {
    if (view == 4) {
        // The belt has no steps of its own: the chip is simply taken from it.
        Clip chip = panel().find("mc.obj23");
        if (counter("ipuzzle4") >= 1) {
            chip.hide();
        } else {
            object_takenfun(chip, 23, "ipuzzle4", counter("ipuzzle4"));
        }
        enabletrue();
        return;
    }
    Level::armInnerView(view);
}

void Level4::openDormantView(int view) {
    Clip layer = panel();
    layer.show();
    layer.gotoAndStop("iner" + std::to_string(view));
    layer.find("but").hide();
    armInnerView(view);
}

// --- Rooms ---

std::string Level4::music(const Room& room) const {
    if (room.label == "main1") return counter("puzzle4") >= 1 ? "MsoundBg23a" : "MsoundBg23b";
    if (room.label == "main4") return counter("puzzle26") >= 1 ? "MsoundBg23d" : "MsoundBg23e";
    return room.music;
}

bool Level4::sceneHintSlot(const Room& room, int slot) const {
    // The sleeping dog's marker shows while the dog still waits for its dart, hot spot or not.
    if (room.label == "main4" && slot == 8 && counter("puzzle26") < 1) return true;
    return Level::sceneHintSlot(room, slot);
}

void Level4::enteredRoom(const Room& room) {
    yardCalm_ = counter("puzzle26") >= 1;
    if (room.label != "main1" && room.label != "main2") GlowVisFalseFun();
    if (room.label != "main1") gameMc().find("stxt").hide();
}

void Level4::restoreScene() {
    std::string room(label());
    if (!this->room(room)) return;
    for (const char* name : sceneObjects(room)) gameMc().find(name).stop();
    if (room == "main1") restoreSafeHouse();
    if (room == "main2") {
        GroupObjFun();
        Groupinerfun();
    }
    applyRoomRules(room);
    if (room == "main3") restoreWorkshop();
    if (room == "main4") restoreYard();
    if (room == "main5" && counter("tasvar5") >= 2) goTo("cong");
}

void Level4::applyRoomRules(const std::string& room) {
    Clip scene = gameMc();
    for (const RoomRule& rule : roomRules()) {
        if (rule.room != room || !allHold(rule.when, *this)) continue;
        for (const char* name : rule.hide) scene.find(name).hide();
        for (const char* name : rule.show) scene.find(name).show();
        if (rule.clip) scene.find(rule.clip).gotoAndStop(rule.label);
    }
    if (room == "main5") showVaultSlots(scene.find("mc34"), false);
}

int Level4::vaultSlotOf(int syringe) const {
    int placed = counter(syringes[syringe].counter);
    return placed < 1 ? -1 : (syringe + placed - 1) % vaultSlots;
}

void Level4::showVaultSlots(const Clip& vault, bool inCloseUp) {
    for (int slot = 0; slot < vaultSlots; ++slot) {
        Clip holder = vault.numbered("q", slot + 1);
        const Syringe* held = nullptr;
        for (int s = 0; s < vaultSlots; ++s) {
            if (vaultSlotOf(s) == slot) held = &syringes[s];
        }
        holder.setVisible(held != nullptr);
        if (!held) continue;
        if (!inCloseUp) {
            holder.gotoAndStop(held->look);
            continue;
        }
        holder.gotoAndStop(holder.totalFrames());
        for (const Syringe& each : syringes) holder.find(each.look).setVisible(&each == held);
    }
}

void Level4::restoreSafeHouse() {
    // The corkboard's four shapes read plainly from the room: the monitor's lock takes its code as soon
    // as the room has been seen, not only once the corkboard's close-up was opened.
    if (counter("puzzle2") < 1) setCounter("puzzle2", 1);
    if (counter("tasvar1") >= 2 && counter("panel1") < 1) {
        showStory();
    } else {
        gameMc().find("stxt").hide();
    }
    if (counter("task1") < 1) taskappearfun();
}

void Level4::restoreWorkshop() {
    Clip door = gameMc().find("mc18");
    door.setFrameScript(scope(), "a1", [this, door] {
        door.stop();
        if (counter("puzzle100") >= 1) {
            door.gotoAndStop("a2");
        } else if (counter("puzzle18") >= 3) {
            // The code is in and the door was pushed: it swings open once.
            setCounter("puzzle100", 1);
            playsoundk("wood");
            enablefalse();
            door.gotoAndPlay("a1");
        }
    });
    door.setFrameScript(scope(), "a2", [this, door] {
        door.stop();
        enabletrue();
        if (counter("puzzle100") < 1) setCounter("puzzle100", 1);
        reachTask(3);
    });
}

void Level4::restoreYard() {
    Clip scene = gameMc();
    Clip rope = scene.find("robe");
    rope.setFrameScript(scope(), "a1", [this, rope] {
        rope.stop();
        if (counter("puzzle5a") >= 1) rope.gotoAndStop("a2");
    });
    rope.setFrameScript(scope(), "a2", [this, rope, scene] {
        rope.stop();
        enabletrue();
        // The rope hangs from the light box: the box is in reach now, and a tap on it opens it.
        scene.find("yes").hide();
        if (counter("puzzle24") < 2) scene.find("mov24").show();
    });
    scene.find("rist").onPress(scope(), [this, scene] {
        if (counter("puzzle26") < 1) {
            MFuntxt(15);
        } else {
            scene.find("rist").hide();
        }
    });
    // The yard's ground under every spot: while the dog is awake it keeps the player back; then the shut
    // gate, which lies on it, says what opens it.
    scene.find("zone").onPress(scope(), [this, scene](const ClipEvent& press) {
        if (counter("puzzle26") < 1) {
            MFuntxt(15);
        } else if (counter("puzzle25") < 2 && scene.find("mc25").bounds().contains(press.at)) {
            MFuntxt(gateShutMessage);
        }
    });
    // The hook for the rope hangs high on the wall: until the rope is up a press there says so.
    rope.onPress(scope(), [this] {
        if (counter("puzzle26") < 1) {
            MFuntxt(15);
        } else if (counter("puzzle5a") < 1) {
            MFuntxt(11);
        }
    });
    Clip yes = scene.find("yes");
    yes.onPress(scope(), [this, scene, yes] {
        if (counter("puzzle5a") < 1) {
            MFuntxt(11);
            return;
        }
        scene.find("mov24").show();
        yes.hide();
        yes.offPress(scope());
    });

    Clip dog = scene.find("mc26");
    dog.setFrameScript(scope(), "a1", [this, dog] {
        dog.stop();
        if (counter("puzzle26") >= 1) dog.gotoAndStop("a2");
    });
    dog.setFrameScript(scope(), "p1", [this] { playsoundk("dart"); });
    dog.setFrameScript(scope(), "p2", [this] { playsoundk("dog"); });
    dog.setFrameScript(scope(), "a2", [this, dog, scene] {
        dog.stop();
        enabletrue();
        // The yard's music turns quieter once, when the dog falls asleep.
        if (!yardCalm_) {
            yardCalm_ = true;
            gamesound();
        }
        if (counter("puzzle26") >= 2) {
            dog.find("dog.chain").hide();
            dog.find("collar").hide();
        }
        if (counter("puzzle26") < 2) scene.find("mov26").show();
        // The dog asleep, the yard opens up.
        for (auto [spot, name, done] : {std::tuple{19, "puzzle19", 1},
                                        {20, "puzzle20", 1},
                                        {21, "puzzle21", 2},
                                        {22, "puzzle22", 3},
                                        {23, "puzzle23", 2},
                                        {25, "puzzle25", 2}}) {
            if (counter("puzzle26") >= 1 && counter(name) < done) scene.numbered("mov", spot).show();
        }
    });

    Clip drawer = scene.find("mc24");
    drawer.setFrameScript(scope(), "a1", [this, drawer] {
        drawer.stop();
        if (counter("puzzle24") >= 1) {
            drawer.gotoAndStop("a2");
        } else if (counter("puzzle22") >= 3) {
            // The generator runs: the light box's drawer slides out.
            setCounter("puzzle24", 1);
            playsoundk("drwslide");
            enablefalse();
            drawer.gotoAndPlay("a1");
        }
    });
    drawer.setFrameScript(scope(), "a2", [this, drawer] {
        drawer.stop();
        enabletrue();
        if (counter("puzzle24") >= 2) drawer.gotoAndStop("a3");
    });
    drawer.setFrameScript(scope(), "a3", [this, drawer] {
        drawer.stop();
        enabletrue();
    });

    Clip gate = scene.find("mc25");
    gate.setFrameScript(scope(), "a1", [this, gate] {
        gate.stop();
        if (counter("puzzle25") >= 3) {
            gate.gotoAndStop("a2");
        } else if (counter("puzzle25") == 2) {
            setCounter("puzzle25", 3);
            gate.gotoAndPlay("a1");
            playsoundk("wood");
            enablefalse();
        }
    });
    gate.setFrameScript(scope(), "a2", [this, gate] {
        gate.stop();
        enabletrue();
        if (counter("puzzle25") >= 3) reachTask(4);
    });
}

// --- The dossier ---

void Level4::showStory() {
    Clip story = gameMc()["stxt"];
    story.show();
    story.gotoAndStop(1);
    for (const char* text : {"txt", "txt1", "skipbtn.txt"}) story.find(text).gotoAndStop(language());
    story.on(Event::Press, scope(), "stxtfun", [this](const ClipEvent& e) { storyPressed(e); });
}

void Level4::storyPressed(const ClipEvent& event) {
    Clip story = gameMc()["stxt"];
    GlowVisFalseFun();
    enabletrue();
    std::string name(event.target.name());
    auto page = [this, story](int frame) {
        playsound("Marrowsnd");
        story.gotoAndStop(frame);
        for (const char* text : {"txt", "txt1"}) story.find(text).gotoAndStop(language());
    };
    auto done = [this, story] {
        story.hide();
        story.off(Event::Press, scope(), "stxtfun");
    };
    if (name == "nextbtn") {
        page(std::min(story.currentFrame() + 1, story.totalFrames()));
    } else if (name == "prevbtn") {
        page(std::max(story.currentFrame() - 1, 1));
    } else if (name == "skipbtn") {
        playsound("Mclosebtn");
        if (counter("panel1") < 1) {
            setCounter("panel1", 1);
            later(100ms, [this] { goTo("main2"); });
        }
        done();
    } else if (name == "closetextbtn") {
        playsound("Mclosebtn");
        if (story.currentFrame() == 1) {
            setCounter("panel1", 1);
            goTo("main2");
        }
        done();
    }
}

void Level4::inputOpened() {
    // A step done or a part taken in a close-up may change the room round it: it is drawn anew.
    if (const std::string view = openView(); view.starts_with("a") && panel().visible()) {
        showRoomBehind(panel().numbered("n", std::atoi(view.c_str() + 1)));
    }
    // Task 1 acknowledged over the monitor: the close-up goes and the dossier comes up over the room.
    if (label() == "main1" && counter("tasvar1") >= 2 && counter("panel1") < 1 && openView() == "a6") {
        panel().hide();
        restoreScene();
    }
    // Task 3 acknowledged: the yard is rebuilt once, a moment after input is back.
    if (counter("tasvar3") >= 2 && counter("puzzle5b") < 1) {
        gameMc().find("taskalpha").hide();
        scope().after(300ms, [this] {
            if (counter("puzzle5b") >= 1) return;
            setCounter("puzzle5b", 1);
            restoreScene();
            panel().hide();
        });
    }
}

std::string Level4::resumeLabel(const std::string& saved) {
    // A task whose card came up but was never acknowledged, and the door and the gate left in mid-swing,
    // count as done: their cards would otherwise hold the story and the way on.
    for (int t = 1; t <= 5; ++t) {
        std::string key = "tasvar" + std::to_string(t);
        if (counter(key) == 1) setCounter(key, 2);
    }
    if (counter("puzzle18") >= 3 && counter("tasvar3") < 2) setCounter("tasvar3", 2);
    if (counter("puzzle25") >= 3 && counter("tasvar4") < 2) setCounter("tasvar4", 2);
    if (counter("puzzle34") >= 3) return "cong";
    if (counter("puzzle25") >= 3) return "main5";
    if (counter("puzzle18") >= 3) return "main4";
    // The dossier closed, the safe house has nothing left: play goes on in the guard room.
    if (saved == "main1" && counter("panel1") >= 1) return "main2";
    return saved;
}

// --- Puzzle screens ---

void Level4::restartPuzzle(const PuzzleScreen& screen) {
    if (screen.label == "zoom51") lightsStarted();
    if (screen.label == "zoom52") colourBoardStarted();
    if (screen.label == "zoom53") slideStarted();
}

void Level4::lightsStarted() {
    lights_.emplace(boards::level4::lightToggles());
    Clip board = gameMc().find("puz42");
    for (int n = 1; n <= lights_->lights(); ++n) {
        Clip light = board.numbered("l", n);
        light.gotoAndStop(1);
        light.setMouseChildren(false);
        light.onPress(scope(), [this, board, n] {
            playsoundk("tv");
            lights_->press(n);
            for (int k = 1; k <= lights_->lights(); ++k) board.numbered("l", k).gotoAndStop(lights_->on(k) ? 2 : 1);
            if (!lights_->solved()) return;
            for (int k = 1; k <= lights_->lights(); ++k) board.numbered("l", k).offPress(scope());
            setCounter("puzzle51", 1);
            solved("main4", 24);
        });
    }
}

void Level4::colourBoardStarted() {
    Clip board = gameMc().find("puz41");
    for (int i = 1; i <= 18; ++i) board.numbered("l", i).hide();
    auto lamps = [this, board] {
        const auto& goal = colours_.board().layout().goal;
        for (int i = 1; i <= 18; ++i) {
            board.numbered("l", i).setVisible(colours_.board().piece(i) == goal[static_cast<std::size_t>(i - 1)]);
        }
    };
    colours_.restart(board, "a",
                     {.sound = [this](std::string_view s) { playsoundk(s); },
                      .input = [this](bool on) { on ? enabletrue() : enablefalse(); },
                      .moved = lamps,
                      .solved =
                          [this] {
                              setCounter("puzzle52", 1);
                              solved("main5", 33);
                          }});
}

void Level4::slideStarted() {
    slide_.restart(gameMc().find("puz43"), "q",
                   {.sound = [this](std::string_view s) { playsoundk(s); },
                    .input = [this](bool on) { on ? enabletrue() : enablefalse(); },
                    .solved = [this] { solved("main4", 24); }});
}

Clip Level4::nextAnswerPress() const {
    if (Clip press = Level::nextAnswerPress()) return press;
    if (Clip press = picture_.nextAnswerPress()) return press;
    // The tile row takes no press until the computer shows its order.
    if (counter("puzzle33") >= 3) {
        if (Clip press = tileRow_.nextAnswerPress()) return press;
    }
    if (Clip press = colours_.nextAnswerPress()) return press;
    if (Clip board = gameMc().find("puz42"); lights_ && board.shown() && !lights_->solved()) {
        if (auto way = lights_->solution(); way && !way->empty()) return board.numbered("l", way->front());
    }
    if (openView() == "a31" && counter("puzzle31") == 1) {
        Clip group = panel().find(stateClip(31)).find("mc13");
        for (int n : boards::level4::panel31Right()) {
            Clip mark = group.find("a" + std::to_string(n));
            if (mark && mark.currentFrame() != 3) return group.find("q" + std::to_string(n));
        }
    }
    return {};
}

void Level4::solved(const std::string& room, int number) {
    puzzleSolved([this, room, number] { landOnPanel(room, number); });
}

}  // namespace tamboril::level4
