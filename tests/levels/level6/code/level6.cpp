// Level 6, the woodshed: a crate whose lid lifts on a key, and a door that the key opens. It is nearly all
// book: both close-ups follow one counter each, so the engine arms their steps; the level's own code only
// says that the open door is the way out.
#include "levels/engine/level.h"

namespace tamboril::level6 {

using namespace engine;

namespace {

LevelBook woodshedBook() {
    using A = ViewState::Action;
    LevelBook b;
    b.sceneClass = "Woodshed";
    b.textPrefix = "level6.";
    b.soundSuffix = "_6";
    b.rooms = {{.label = "main1", .firstPanel = 1, .lastPanel = 2, .visitCounter = "seen", .sceneHint = 28}};
    b.views["a1"] = {"n1.mc1.mc1a",
                     "crate",
                     {{.label = "a1", .action = A::Press},
                      {.label = "a2", .action = A::Take, .pickable = "obj1", .item = 1},
                      {.label = "a3"}}};
    b.views["a2"] = {"n2.mc2.mc2a", "door", {{.label = "a1", .needs = "objtext"}, {.label = "a2"}}};
    b.drops = {{.scene = "main1", .view = "a2", .state = "a1", .item = 1, .counter = "door"}};
    b.usedItems = {{.counter = "door", .atLeast = 1, .item = 1}};
    b.needs = {{.view = "a2", .all = {below("door", 1)}, .message = 1}};
    b.tasks = {{.reached = {atLeast("door", 1)}, .leadsTo = "cong"}};
    b.hints = {
        {.view = "a1", .all = {below("crate", 2)}, .target = pointerHint(1)},
        {.view = "a1", .target = backHint()},
        {.view = "a2", .all = {below("crate", 2)}, .target = backHint()},
        {.view = "a2", .all = {below("door", 1)}, .target = itemHint(1)},
        {.all = {below("crate", 2)}, .target = spotHint(1, "main1")},
        {.all = {below("door", 1)}, .target = spotHint(2, "main1")},
    };
    b.counters = {"seen", "crate", "door"};
    b.progress.full = {atLeast("door", 1)};
    return b;
}

class Woodshed : public Level {
public:
    explicit Woodshed(const LevelPlatform& platform) : Level(platform, woodshedBook()) {}

protected:
    // The door standing open is the way out: its task is reached, and its acknowledgement ends the level.
    void stateEntered(const ViewSteps& steps, const Clip&, int state) override {
        if (steps.counter == "door" && state == 1) checkTasks();
    }
};

}  // namespace

}  // namespace tamboril::level6

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level6::Woodshed(platform);
}
