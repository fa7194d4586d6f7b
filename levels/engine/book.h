#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "levels/contract/hint_kind.h"

namespace tamboril::engine {

class Level;

// One test of a progress counter (or of a flag, read as 1 or 0), as the tables write their conditions.
struct Test {
    enum class Op { Below, AtLeast, Is };
    std::string counter;
    Op op = Op::AtLeast;
    int value = 1;

    bool holds(const Level& level) const;
};

inline Test below(std::string counter, int value) {
    return {std::move(counter), Test::Op::Below, value};
}
inline Test atLeast(std::string counter, int value) {
    return {std::move(counter), Test::Op::AtLeast, value};
}
inline Test is(std::string counter, int value) {
    return {std::move(counter), Test::Op::Is, value};
}

// All of them hold (an empty list always does).
using Tests = std::vector<Test>;

// The clip of panel `panel` whose labels are its states, by its path inside the panel holder.
inline std::string stateClip(int panel) {
    std::string n = std::to_string(panel);
    return "n" + n + ".mc" + n + ".mc" + n + "a";
}
bool allHold(const Tests& tests, const Level& level);
// One of them holds (an empty list always does).
bool anyHolds(const Tests& tests, const Level& level);

// A main scene: a label of the scene clip with hot spots `mov<N>` that open close-up panels N.
struct Room {
    std::string label;
    int firstPanel = 0;
    int lastPanel = -1;
    std::string music;         // the track that loops while the room is shown (its whole name); "" for silence
    std::string visitCounter;  // set to 1 at every entry
    int sceneHint = 0;         // the frame of the scene-glow layer for this room's scene hint
    int sceneHintSlots = 8;    // the glow slots `mcHintVis<k>` on that frame
    // What the room's entry does itself; a room that leaves these to its own restore says false.
    bool armsSceneHint = true;
    bool opensInput = true;
    // The value that entering gives "labclose", the mark of the room entered last; 0 leaves it as it was.
    int sceneMark = 1;
    // The music's volume while the room is shown with no panel open (under a panel it is always 0.3).
    float musicVolume = 1.f;
    // Entering restarts the room's music; a room that says false keeps what plays as it comes in.
    bool startsMusic = true;
    // Panels outside the range whose hot spots the room also holds (a door's lock drawn apart); their
    // spots take no glitter and no scene-hint marker.
    std::vector<int> alsoPanels = {};

    bool holdsPanel(int panel) const {
        if (panel >= firstPanel && panel <= lastPanel) return true;
        for (int also : alsoPanels) {
            if (also == panel) return true;
        }
        return false;
    }
};

// One resting state of a view's state clip, and what the player does there.
struct ViewState {
    enum class Action {
        Press,  // a press plays on to the next state, with `sound`
        Take,   // the pickable `pickable` flies into the strip as `item`
        Wait,   // an item is dropped here (a row of the drops) or nothing is left to do
    };
    std::string label;
    Action action = Action::Wait;
    std::string sound;
    std::string pickable;
    int item = 0;
    std::string needs;  // a needs-something area of this state, which says what is missing
};

// The states of a view's steps as the levels' tables write them, where `using namespace steps` lets a
// table say `{press("a1", "fix"), use("a2"), take("a3", 16)}`.
namespace steps {
inline ViewState press(std::string label, std::string sound = {}) {
    return {std::move(label), ViewState::Action::Press, std::move(sound)};
}
// A state that waits for an item, with the need area `objtext` that says what is missing.
inline ViewState use(std::string label) {
    return {std::move(label), ViewState::Action::Wait, "", "", 0, "objtext"};
}
inline ViewState take(std::string label, std::string pickable, int item) {
    return {std::move(label), ViewState::Action::Take, "", std::move(pickable), item};
}
// The pickable named after the item, "obj<item>".
inline ViewState take(std::string label, int item) {
    return take(std::move(label), "obj" + std::to_string(item), item);
}
// A state whose step is the level's own (a lock, a puzzle, a second pickable), or where nothing is left.
inline ViewState rest(std::string label) {
    return {std::move(label), ViewState::Action::Wait};
}
}  // namespace steps

// A view whose steps follow one counter: state i (from 0) rests while the counter is i, and each step
// raises the counter by one. The engine arms the state the counter names each time the view opens.
struct ViewSteps {
    std::string clip;  // the state clip, from the panel layer ("mc" for an inner view)
    std::string counter;
    std::vector<ViewState> states;
    std::map<std::string, std::string, std::less<>> cues = {};  // a label on the way -> the level sound it plays
    bool freesPlayer = false;  // each state that rests lets the tutorial give its next automatic hint
};

// An item that opens a close-up of itself ("iner<view>" of the panel layer) instead of being dragged.
struct InnerView {
    int item = 0;
    int view = 0;
    std::string room = {};  // a room the scene moves to before the view opens ("" stays where it is)
};

// A place where an item may be used. `view` is "" when no panel is open, else the label that the panel
// layer shows ("a7", "iner6"). The state clip is the open panel's or view's, or, with no panel open, the
// scene object `target`.
struct DropRow {
    std::string scene;
    std::string view;
    std::string target;
    std::string state;
    int item = 0;
    std::string counter;
    std::string sound;  // a level sound, or ""
    // A row that acts in place: input stays on, the item leaves, the counter becomes `setTo` (its value
    // + 1 when 0), and the level's `dropped` hook finishes it. It applies while the counter is below
    // `setTo` (below 1 when 0).
    bool inPlace = false;
    int setTo = 0;
    // An in-place row acts only while its counter is below this (0: below `setTo`, or below 1).
    int below = 0;
    bool progress = true;  // the row advances the progress count (a row that plays on only with `progressBy.drop`)
    // The item leaves the strip only once these hold (empty: at once); until then it goes back to its slot,
    // as a spray that serves three surfaces does.
    Tests spentOnce = {};
    Tests when = {};  // further tests that must hold for the row to apply
    // With no panel open: further scene clips on which a let-go item counts as let go on `target`, as a
    // stool put down by the wall it is meant for.
    std::vector<std::string> alsoOn = {};
    // The row's own item let go on its place while the place still stands before the row's state: this
    // message frame says what must be done first, in place of the wrong-drop message (0: that message).
    int earlyMessage = 0;
    // An item whose own close-up gives out the row's item, let go on the row's place before the drop:
    // this message frame says what is still to be done to it there (0: the usual answers).
    int unmadeMessage = 0;
    // Shown when the drop spends the item, so that an item that served several places does not leave the
    // strip unremarked (0: none).
    int spentMessage = 0;
};

// When the counter has reached `atLeast`, the item has served and leaves the strip.
struct UsedItem {
    std::string counter;
    int atLeast = 0;
    int item = 0;
};

// What a press on a needs-something area says: message frame `message` of the message clip, for the
// first row whose view is open (or scene shown, with `view` "") and whose tests hold.
struct NeedMessage {
    std::string scene;  // "" for any
    std::string view;   // "" for no panel open
    Tests all;
    Tests any;
    int message = 0;
};

// A task: reached once its tests hold. After its acknowledgement the level may move to `leadsTo`, unless
// `unlessCounter` is already 1 or more.
struct Task {
    Tests reached;
    std::string leadsTo;
    std::string unlessCounter;
};

// A full-screen puzzle, a label of the scene clip.
struct PuzzleScreen {
    std::string label;
    int skipId = 0;
    int zoomId = 0;                         // the screen's own hint number
    int rulesFrame = 0;                     // frame of the explanation clip with its rules
    std::string back;                       // where the bar's back button leads
    std::string closeTo;                    // where the screen's close button leads
    std::vector<std::string> clearOnClose;  // flags of the puzzle's stages that closing forgets
    bool resetByLabel = false;              // the reset button restarts the screen through "reset"
    // A granted skip: the counter raised to 1 (none when ""), then after `skipDelay` the room and panel
    // that solving the puzzle leads to; with `skipPanel` 0 the room alone, as a puzzle on a room object
    // lands.
    std::string skipCounter;
    std::string skipRoom;
    int skipPanel = 0;
    std::chrono::milliseconds skipDelay{100};
    bool resumable = true;  // a level left on the screen comes back to it; else to the room it stood in
};

// What a hint rule names. `Back` points at the way out of a panel that has nothing left to do, and is
// never charged; `None` names nothing (a rule that only waits).
struct HintTarget {
    enum class Kind { Item, HotSpot, Pointer, Explanation, Back, None };
    Kind kind = Kind::None;
    int number = 0;     // item frame, hot spot, pointer frame or explanation frame
    std::string room;   // a hot spot's room, where the view goes first
    int dragPath = 0;   // an item hint's demonstration frame; 0 for a highlight only
    int ownNumber = 0;  // an item hint charged under a number of its own instead of the item's; 0 for none
    // A carried item whose own view the hint opens first, so that the hand drags into it; 0 for none.
    int intoViewOf = 0;
};

inline HintTarget itemHint(int item, int dragPath = 0, std::string room = {}) {
    return {HintTarget::Kind::Item, item, std::move(room), dragPath};
}
// The hand drags `item` into the view of the carried item `viewItem`, which the hint opens first.
inline HintTarget dragIntoViewHint(int item, int dragPath, int viewItem) {
    HintTarget target{HintTarget::Kind::Item, item, {}, dragPath};
    target.intoViewOf = viewItem;
    return target;
}
inline HintTarget spotHint(int spot, std::string room) {
    return {HintTarget::Kind::HotSpot, spot, std::move(room), 0};
}
inline HintTarget pointerHint(int frame) {
    return {HintTarget::Kind::Pointer, frame, {}, 0};
}
inline HintTarget explanationHint(int frame) {
    return {HintTarget::Kind::Explanation, frame, {}, 0};
}
inline HintTarget backHint() {
    return {HintTarget::Kind::Back, 0, {}, 0};
}

// One row of the hint script. A row applies where the scene clip shows `scene` ("" for any) and the panel
// layer shows `view` ("" for closed), all of `all` and one of `any` hold, and `also` (a test of what the
// counters cannot say, such as where a lock's wheels stand) agrees. The first row that applies names the
// hint.
struct HintRule {
    std::string scene;
    std::string view;
    Tests all;
    HintTarget target;
    Tests any = {};
    std::function<bool(const Level&)> also = {};
};

// How the levels write their hint scripts: a list of rows for each context, where `using script::Row`
// and `using script::add` let a level say `add(s, "main1", "", {{{below("puzzle1", 1)}, spotHint(1, "")}})`.
namespace script {
// A row of a hint list as a level's design gives it, without its context.
struct Row {
    Tests all;
    HintTarget target;
    Tests any = {};
    std::function<bool(const Level&)> also = {};
};
// Appends the rows as rules of the context `scene`/`view`, each asking `extra` before its own tests.
void add(std::vector<HintRule>& rules, const std::string& scene, const std::string& view, std::vector<Row> rows,
         const Tests& extra = {});
}  // namespace script

// Whether the wheels `<prefix>1`, `<prefix>2` ... of a lock's clip, found from the scene clip, stand at
// `answer`; false while the clip is not there.
std::function<bool(const Level&)> wheelsAt(std::string clip, std::string prefix, std::vector<int> answer);

// A level's saved counter, with what it counts in the world: a level lists its own in one table, so
// that every key of its record says what it is.
struct SavedCounter {
    const char* name;
    const char* counts;
};
inline std::vector<std::string> counterNames(std::span<const SavedCounter> table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const SavedCounter& c : table) names.push_back(c.name);
    return names;
}

// Everything that makes one level out of the engine that is not code of its own.
struct LevelBook {
    std::string sceneClass = "gameMc";  // the class of the level's package that is its scene clip
    std::string soundSuffix;            // appended to the names of level sounds
    std::string textPrefix;             // before the keys of the level's own texts: "<prefix>item.<frame>"
    int emptyFrame = 35;                // the item frame of an empty slot
    int slots = 34;
    int stackItem = 0;  // the counted item, or 0 for none
    int parTime = 600;  // seconds
    int scoreBase = 4000;

    std::vector<Room> rooms;
    std::map<std::string, int, std::less<>> closeUps;  // zoom scene label -> hint number
    std::vector<InnerView> innerViews;
    // Views armed from their steps alone, by the label the panel layer shows ("iner2", "a11").
    std::map<std::string, ViewSteps, std::less<>> views;
    std::vector<DropRow> drops;
    std::vector<UsedItem> usedItems;
    std::vector<NeedMessage> needs;
    std::vector<Task> tasks;
    std::vector<PuzzleScreen> puzzles;
    std::vector<HintRule> hints;

    // The level's own saved counters and flags, beside the engine's.
    std::vector<std::string> counters;
    std::vector<std::string> flags;

    // Progress: `small` steps below `threshold`, then `large`; the bar shows full once `full` holds.
    struct Progress {
        int threshold = 40;
        int small = 1;
        int large = 2;
        Tests full;
    } progress;
    // Which kinds of step advance the progress count.
    struct Steps {
        bool pickUp = true;
        bool press = true;
        bool drop = true;
        bool lock = true;
        bool skip = true;
        bool secondPickUp = false;  // the second pickable of a state counts as a pick-up too
    } progressBy;
    // Each kind of hint's number is its base plus the hot spot, explanation frame, item or pointer frame;
    // with the level number in front it is the hint's paid-once key.
    struct HintNumbers {
        int spot = 0;
        int explanation = 1200;
        int item = 1400;
        int pointer = 2700;
    } hintNumbers;
    bool lockGlow = true;              // an opened lock's buttons glow
    bool lockCheckClearsHints = true;  // every try of a lock clears the hints on show, not only its opening
    // How hints show beyond what their kind draws.
    struct HintDisplay {
        bool spotRestartsMusic = true;     // a hot-spot hint starts the room's music over
        bool spotRearmsSceneHint = false;  // a hot-spot hint brings the scene-hint button back to life
        bool soundEveryKind = false;       // every kind plays the arrow sound as it is drawn
        // Opening a panel or a view only dims the scene-hint button: it keeps its press, which there
        // changes nothing but the strip's marks of the items that open a view.
        bool sceneHintOnlyDims = false;
    } hintDisplay;
    // The rules button of a puzzle screen shows its picture at every press, also over a hint picture that
    // is shown; otherwise a press while a picture is shown does nothing.
    bool rulesEveryPress = false;
    bool taskBackdrop = true;  // the task card dims the scene behind it

    // Where the strip's slots and cells stand: slot k at (slotX + k * pitch, slotY).
    float slotX = 29, slotY = 45, cellX = 59, cellY = 25, pitch = 62;

    // The task card names the first task still open and each acknowledgement takes the first reached
    // task alone, then names the task after it; otherwise the card names the last task reached in order
    // and one acknowledgement takes every reached task.
    bool tasksOneByOne = false;
    std::string endedCounter;  // at 1 or more the start of play goes on to "cong"
    Tests endedWhen;           // when all of them hold (and there are some) the start of play goes on to "cong"
    // At the start of play, the first task that is reached and leads somewhere (unless its
    // `unlessCounter` stands) goes there again, as its acknowledgement would have.
    bool resumesTaskRoutes = false;
    bool tutorial = false;
    std::string tutorialCounter;    // the step whose stage 2 shows the tutorial's final note, 3 closes it
    std::string tutorialAnswered;   // set to 1 when the player declines or skips the tutorial
    bool usedItemsOnEntry = false;  // spent items also leave the strip whenever a room is entered
    int freePointer = 40;           // the pointer hint that is always free
    int wrongCodeMessage = 5;       // message frame of a wrong combination
    // Message frame of an item let go where it does not fit: on a room's place that takes another item,
    // on a hot spot, or on the spot of a close-up that waits for something; 0 lets it go back unanswered.
    int wrongDropMessage = 0;
    std::chrono::milliseconds lockDelay{700};
    // How long the task card stands with its task once a showing has ended, before it slides out.
    std::chrono::milliseconds taskStopDelay{2000};
};

}  // namespace tamboril::engine
