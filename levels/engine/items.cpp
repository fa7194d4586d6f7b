// The inventory strip, drag and drop, pick-ups, press and drop steps and combination locks.
#include <algorithm>
#include <cmath>
#include <string>

#include "levels/contract/level_host.h"
#include "levels/engine/level.h"
#include "platform/stage.h"

namespace tamboril::engine {

namespace {

constexpr Glow selectionGlow{0xffff00, 1.f, 5.f};
// How far a slot may follow the finger and still count as tapped, and how long a tapped item shows.
constexpr float kTapSlop = 12.f;
constexpr Milliseconds kTappedItemTime = 2500ms;
constexpr Glow innerViewGlow{0xff7533, 1.f, 110.f};
constexpr Glow wheelGlow{0xffff00, 1.f, 10.f};

// Whether `part` is `item` or goes into making it: the item whose own close-up gives `item` out, or an
// item used in that close-up, and so on back (the pendrive before its page is copied onto it).
bool madeFrom(const LevelBook& book, int item, int part, int depth = 0) {
    if (item == part) return true;
    if (depth > 4) return false;
    for (const auto& [view, steps] : book.views) {
        if (!view.starts_with("iner")) continue;
        bool gives = std::ranges::any_of(steps.states, [item](const ViewState& state) {
            return state.action == ViewState::Action::Take && state.item == item;
        });
        if (!gives) continue;
        for (const InnerView& own : book.innerViews) {
            if (view == "iner" + std::to_string(own.view) && madeFrom(book, own.item, part, depth + 1)) return true;
        }
        for (const DropRow& row : book.drops) {
            if (row.view == view && row.item != item && madeFrom(book, row.item, part, depth + 1)) return true;
        }
    }
    return false;
}

// Whether `item` opens a close-up of its own that gives `made` out: the tube in its stand, whose view
// lifts the ready tube out.
bool makesInItsView(const LevelBook& book, int item, int made) {
    for (const InnerView& own : book.innerViews) {
        if (own.item != item) continue;
        auto found = book.views.find("iner" + std::to_string(own.view));
        if (found == book.views.end()) continue;
        if (std::ranges::any_of(found->second.states, [made](const ViewState& state) {
                return state.action == ViewState::Action::Take && state.item == made;
            })) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- The strip ---

Clip Level::slot(int k) const {
    return gameMc_.find("mcContent.mcContainer").numbered("i", k);
}

Clip Level::cell(int k) const {
    return invUI_mc_.numbered("cell", k);
}

std::vector<int> Level::strip() const {
    std::vector<int> frames;
    for (int k = 1; k <= book_.slots; ++k) {
        if (placed_[static_cast<std::size_t>(k)]) frames.push_back(slot(k).currentFrame());
    }
    return frames;
}

bool Level::holds(int item) const {
    auto frames = strip();
    return std::find(frames.begin(), frames.end(), item) != frames.end();
}

void Level::hideinventary() {
    gameMc_["mcContent.mcContainer"].setPosition({0, 0});
    bool fresh = !record_ || !record_->has("saved");
    for (int k = 1; k <= book_.slots; ++k) {
        if (fresh) saveKey("inven" + std::to_string(k), Value(List()));
        placed_[static_cast<std::size_t>(k)] = false;
        slot(k).gotoAndStop(book_.emptyFrame);
        slot(k).hide();
        cell(k).gotoAndStop(1);
    }
    if (!fresh) {
        for (std::size_t i = 0; i < invFrameHint_.size() && static_cast<int>(i) < book_.slots; ++i) {
            int k = static_cast<int>(i) + 1;
            placed_[static_cast<std::size_t>(k)] = true;
            slot(k).gotoAndStop(invFrameHint_[i]);
            slot(k).show();
        }
    }
    for (int k = 1; k <= book_.slots; ++k) {
        Clip s = slot(k);
        s.setMouseChildren(false);
        cell(k).setPosition({book_.cellX + book_.pitch * static_cast<float>(k), book_.cellY});
        cell(k).stop();
        Point home{book_.slotX + book_.pitch * static_cast<float>(k), book_.slotY};
        s.setPosition(home);
        home_[static_cast<std::size_t>(k)] = home;
        s.find("oc").setGlow(std::nullopt);
        s.on(Event::Over, scope_, "mouseOver", [this] {
            for (int j = 1; j <= book_.slots; ++j) {
                if (book_.stackItem && slot(j).currentFrame() == book_.stackItem) slot(j).find("txt").show();
            }
        });
        s.on(Event::Out, scope_, "mouseOut", [this] { mcGamePlayUI_.find("txtobject_mc").hide(); });
    }
    attachInput();
    GroupObjFun();
    Groupinerfun();
}

void Level::restore() {
    invFrameHint_ = strip();
    saveKey("invFrameHint", Value(List::of(invFrameHint_)));
    for (int k = 1; k <= book_.slots; ++k) {
        if (!placed_[static_cast<std::size_t>(k)]) saveKey("inven" + std::to_string(k), Value(List()));
    }
}

// Closes every gap: the items keep their order and the filled slots start at slot 1.
void Level::rearrange() {
    hintnewvar_ = false;
    std::vector<int> frames = strip();
    for (int k = 1; k <= book_.slots; ++k) {
        std::size_t i = static_cast<std::size_t>(k - 1);
        bool filled = i < frames.size();
        placed_[static_cast<std::size_t>(k)] = filled;
        slot(k).gotoAndStop(filled ? frames[i] : book_.emptyFrame);
        if (filled) slot(k).show();
    }
    restore();
    GroupObjFun();
    Groupinerfun();
    NewClickFun();
}

int Level::checkEmpyplace() const {
    for (int k = 1; k <= book_.slots; ++k) {
        if (!placed_[static_cast<std::size_t>(k)]) return k;
    }
    return 0;
}

int Level::checkEmpyplace1() const {
    for (int k = 1; k <= book_.slots; ++k) {
        if (placed_[static_cast<std::size_t>(k)]) return k;
    }
    return 0;
}

int Level::checkGroupplace(int item) const {
    for (int k = 1; k <= book_.slots; ++k) {
        if (slot(k).currentFrame() == item) return k;
    }
    return 0;
}

void Level::visiblefalse(int item) {
    for (int k = 1; k <= book_.slots; ++k) {
        if (placed_[static_cast<std::size_t>(k)] && slot(k).currentFrame() == item) {
            slot(k).hide();
            slot(k).gotoAndStop(book_.emptyFrame);
            placed_[static_cast<std::size_t>(k)] = false;
            cell(k).gotoAndStop(1);
            rearrange();
            return;
        }
    }
}

void Level::visibletrue(int item) {
    for (int k = 1; k <= book_.slots; ++k) {
        if (slot(k).visible() && slot(k).currentFrame() == item) return;
    }
    int k = checkEmpyplace();
    if (k == 0) return;
    slot(k).show();
    slot(k).gotoAndStop(item);
    cell(k).gotoAndStop(1);
    placed_[static_cast<std::size_t>(k)] = true;
    rearrange();
}

void Level::exchangeItem(int from, int to) {
    for (int k = 1; k <= book_.slots; ++k) {
        if (!placed_[static_cast<std::size_t>(k)] || slot(k).currentFrame() != from) continue;
        slot(k).gotoAndStop(to);
        saveKey("inven" + std::to_string(k),
                Value(List{Value(true), Value(true), Value(to), Value("i" + std::to_string(to))}));
        restore();
        GroupObjFun();
        Groupinerfun();
        return;
    }
    visibletrue(to);
}

// Moves every item one slot on, so that slot 1 is free for the item in flight.
void Level::Goreverse() {
    for (int k = book_.slots - 1; k >= 1; --k) {
        if (!placed_[static_cast<std::size_t>(k)]) continue;
        Clip from = slot(k), to = slot(k + 1);
        placed_[static_cast<std::size_t>(k) + 1] = true;
        to.gotoAndStop(from.currentFrame());
        to.setVisible(from.visible());
        to.find("oc").gotoAndStop(1);
        to.find("oc").setGlow(std::nullopt);
        placed_[static_cast<std::size_t>(k)] = false;
        from.hide();
        from.gotoAndStop(book_.emptyFrame);
        cell(k).gotoAndStop(1);
    }
    NewClickFun();
}

void Level::NewClickFun() {
    for (int k = 1; k <= book_.slots; ++k) {
        slot(k).find("oc").gotoAndStop(1);
        slot(k).find("oc").setGlow(std::nullopt);
    }
}

void Level::GroupObjFun() {
    if (!book_.stackItem) return;
    for (int k = 1; k <= book_.slots; ++k) {
        if (slot(k).currentFrame() == book_.stackItem) slot(k).find("txt").setText(std::to_string(counter("Gobj1")));
    }
}

void Level::Groupinerfun() {
    for (int k = 1; k <= book_.slots; ++k) {
        int frame = slot(k).currentFrame();
        bool inner = placed_[static_cast<std::size_t>(k)] &&
                     std::any_of(book_.innerViews.begin(), book_.innerViews.end(),
                                 [frame](const InnerView& v) { return v.item == frame; });
        cell(k).find("mc").setVisible(inner);
    }
}

void Level::showItemName(int item, const Clip& text) {
    if (item == book_.emptyFrame || item == book_.stackItem) {
        text.setText("");
        return;
    }
    text.setTextKey(book_.textPrefix + "item." + std::to_string(item));
}

void Level::MFuntxt(int message) {
    clearTappedItem();  // the message takes the place of a tapped item's name
    Clip box = gameMc_["Mtxt"];
    // Asked for again before its time is up, the same message answers again: it springs up afresh, so
    // that no press looks unheard, and every message stays its full time from the press that asked for
    // it. (The press itself may have cleared it a moment before, with the hints.)
    bool again = message_ != TimerId{} && box.currentFrame() == message;
    box.show();
    box.gotoAndStop(message);
    if (message_ != TimerId{}) scope_.cancel(message_);
    message_ = scope_.afterShown(4000ms, [this, box] {
        message_ = {};
        box.hide();
    });
    if (again) {
        box.setScale(0.9f);
        scope_.tween(box, 200ms, {.scaleX = 1.f, .scaleY = 1.f, .ease = Ease::BackOut});
    }
}

void Level::armNeeds(const Clip& area) {
    area.onPress(scope_, [this] { needobjtext(); });
    // Areas of panels and views that have left the stage are forgotten.
    std::erase_if(needsAreas_, [&area](const Clip& known) { return known == area || !known.onStage(); });
    needsAreas_.push_back(area);
}

int Level::needsMessage() const {
    std::string view = openView();
    for (const NeedMessage& row : book_.needs) {
        if (!row.scene.empty() && row.scene != label()) continue;
        if (row.view != view) continue;
        if (allHold(row.all, *this) && anyHolds(row.any, *this)) return row.message;
    }
    return 0;
}

void Level::needobjtext() {
    if (int message = needsMessage()) MFuntxt(message);
}

// --- Drag and drop ---

void Level::downFun(const ClipEvent& event) {
    Clip pressed = event.currentTarget;
    GlowVisFalseFun();
    reomvFin_ = false;
    clicked_ = false;
    for (int k = 1; k <= book_.slots; ++k) {
        if (book_.stackItem && slot(k).currentFrame() == book_.stackItem) slot(k).find("txt").hide();
        cell(k).gotoAndStop(1);
    }
    clearTappedItem();
    globalMc_ = pressed;
    clicked_ = true;
    pressed.raise();
    int frame = pressed.currentFrame();
    if (frame != book_.emptyFrame) {
        Clip box = mcGamePlayUI_.find("txtobject_mc");
        box.show();
        showItemName(frame, box.find("txtObject"));
    }
    CFrameL_ = frame;
    pressed.find("oc").gotoAndStop(2);
    pressed.find("oc").setGlow(selectionGlow);
    mc("Invbox").gotoAndStop(CFrameL_);
    // Every item follows the finger; one with a close-up of its own opens it when tapped (`upFun`).
    pressed.startDrag();
    hintnewvar_ = false;
    heldSinceHint_ = false;  // the player is at work: the drop's end says when the next hint is due
    // A drag ends a hand demonstration that was under way.
    if (reomvFin1_) TYROncompleteFunction();
    pressed.on(Event::EnterFrame, scope_, "hitchecksfun", [this] { hitchecksfun(); });
    pressed.find("oc").gotoAndStop(2);
    pressed.find("oc").setGlow(selectionGlow);
}

void Level::openInnerView(const InnerView& view, const Clip& slotClip) {
    // A view that belongs to another room shows over that room: the room is entered first, so that its
    // entry has run before the view shows.
    if (!view.room.empty() && label() != view.room && room(view.room)) goTo(view.room);
    armSceneHint(false);
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    mc("Invbox").gotoAndStop(book_.emptyFrame);
    clicked_ = false;
    clickBoxFNo_ = CFrameL_;
    lastobj_ = slotClip.name();
    ++viewSerial_;
    // The item's name banner, put up by the press that opened the view, would lie over the view's foot.
    clearTappedItem();
    // Only the item now studied keeps its ring: a view opened from another's leaves that one's ring behind.
    for (int k = 1; k <= book_.slots; ++k) {
        if (slot(k) == slotClip) continue;
        slot(k).find("oc").gotoAndStop(1);
        slot(k).find("oc").setGlow(std::nullopt);
    }
    mcGamePlayUI_.find("txtobject_mc").hide();
    Clip layer = panel();
    layer.show();
    layer.gotoAndStop("iner" + std::to_string(view.view));
    layer.find("mc").setGlow(innerViewGlow);
    layer.find("but").hide();
    armInnerView(view.view);
    GroupObjFun();
    Groupinerfun();
}

void Level::hitchecksfun() {
    Clip dragged = globalMc_;
    mcGamePlayUI_.find("hint_btn").offPress(scope_);
    Clip hud = mcGamePlayUI_;
    bool stop = dragged.overlaps(hud.find("hit1")) || dragged.overlaps(hud.find("hit2")) ||
                dragged.overlaps(hud.find("hit3")) || hud.find("hit4").overlaps(dragged.find("mj"));
    if (stop) endDrag(false);
}

void Level::endDrag(bool raiseHint) {
    Clip dragged = globalMc_;
    dragged.off(Event::EnterFrame, scope_, "hitchecksfun");
    mcGamePlayUI_.find("hint_btn").onPress(scope_, [this] { BghintFun(); });
    dragged.stopDrag();
    clicked_ = false;
    if (raiseHint) hintnewvar_ = true;
    sendHome(dragged);
}

void Level::sendHome(const Clip& slotClip) {
    int k = slotClip.nameNumber();
    if (k >= 1 && k <= book_.slots) slotClip.setPosition(home_[static_cast<std::size_t>(k)]);
}

void Level::upFun() {
    for (int k = 1; k <= book_.slots; ++k) {
        if (book_.stackItem && slot(k).currentFrame() == book_.stackItem) slot(k).find("txt").show();
    }
    if (!clicked_) return;
    Clip dragged = globalMc_;
    int k = dragged.nameNumber();
    bool tapped = false;
    if (k >= 1 && k <= book_.slots) {
        Point home = home_[static_cast<std::size_t>(k)];
        Point now = dragged.position();
        tapped = std::abs(now.x - home.x) < kTapSlop && std::abs(now.y - home.y) < kTapSlop;
    }
    const InnerView* view = nullptr;
    for (const InnerView& v : book_.innerViews) {
        if (v.item == dragged.currentFrame()) view = &v;
    }
    if (tapped && view) {
        dragged.stopDrag();
        dragged.off(Event::EnterFrame, scope_, "hitchecksfun");
        mcGamePlayUI_.find("hint_btn").onPress(scope_, [this] { BghintFun(); });
        sendHome(dragged);
        openInnerView(*view, dragged);
        return;
    }
    if (tapped && dragged.currentFrame() != book_.emptyFrame) {
        showTappedItem(dragged);
    } else {
        mcGamePlayUI_.find("txtobject_mc").hide();
        dragged.find("oc").gotoAndStop(1);
        dragged.find("oc").setGlow(std::nullopt);
    }
    dragged.stopDrag();
    clicked_ = false;
    dragged.off(Event::EnterFrame, scope_, "hitchecksfun");
    mcGamePlayUI_.find("hint_btn").onPress(scope_, [this] { BghintFun(); });
    applyDrops();
    sendHome(dragged);
    GroupObjFun();
    Groupinerfun();
}

// A tap is a press and a release with the item hardly moved: the player asked what it is, so its name and
// its ring stay up a moment after the finger lifts, until the next press on the strip.
void Level::showTappedItem(const Clip& slotClip) {
    clearTappedItem();
    tappedSlot_ = slotClip;
    tappedItem_ = scope_.afterShown(kTappedItemTime, [this] {
        tappedItem_ = {};
        clearTappedItem();
    });
}

void Level::clearTappedItem() {
    if (tappedItem_ != TimerId{}) scope_.cancel(tappedItem_);
    tappedItem_ = {};
    if (!tappedSlot_) return;
    mcGamePlayUI_.find("txtobject_mc").hide();
    tappedSlot_.find("oc").gotoAndStop(1);
    tappedSlot_.find("oc").setGlow(std::nullopt);
    tappedSlot_ = {};
}

// The clip whose state a drop row tests: its target in the room, or the state clip of the open panel
// or close-up.
Clip Level::dropPlace(const DropRow& row, const std::string& view) {
    if (view.empty()) return gameMc_.find(row.target);
    if (view.starts_with("a")) return panel().find(stateClip(std::stoi(view.substr(1))));
    return panel().find("mc");
}

void Level::applyDrops() {
    std::string view = openView();
    std::string scene(label());
    Clip dragged = globalMc_;
    for (const DropRow& row : book_.drops) {
        if (row.scene != scene || row.view != view || !allHold(row.when, *this)) continue;
        Clip state = dropPlace(row, view);
        if (!state || state.currentLabel() != row.state) {
            if (book_.tutorial) hintnewvar_ = true;
            continue;
        }
        if (row.inPlace) {
            // A drop that acts where it lands: no gate, the selection kept.
            int done = row.below ? row.below : (row.setTo ? row.setTo : 1);
            if (CFrameL_ != row.item || counter(row.counter) >= done || !state.overlaps(dragged.find("mj"))) continue;
            setCounter(row.counter, row.setTo ? row.setTo : counter(row.counter) + 1);
            visiblefalse(row.item);
            if (row.progress) NProgresscheck();
            dropped(row, state);
            return;
        }
        if (objectHitFunction(row.item, row.counter, state, state, row.state, row.sound, counter(row.counter),
                              row.spentOnce, row.progress, row.spentMessage)) {
            return;
        }
        for (const std::string& also : row.alsoOn) {
            Clip place = gameMc_.find(also);
            if (place.shown() &&
                objectHitFunction(row.item, row.counter, place, state, row.state, row.sound, counter(row.counter),
                                  row.spentOnce, row.progress, row.spentMessage)) {
                return;
            }
        }
    }
    answerWrongDrop(dragged);
    dropMissed(CFrameL_, dragged);
}

// An item let go on a place that wants something, in a room or in a close-up, or on what a close-up
// shows, is answered: on a needs area, an item that a drop row of the view takes (come too early, or
// still without the part that its own close-up joins to it) hears what a press there says is missing,
// any other item that it does not fit; elsewhere it does not fit. Let go on a bare wall it only goes back, as nothing
// there asked for anything.
bool Level::answerWrongDrop(const Clip& dragged) {
    Clip point = dragged.find("mj");
    auto under = [&point](const Clip& place) { return place && place.shown() && place.overlaps(point); };
    const std::string view = openView();
    const bool takenHere = std::ranges::any_of(book_.drops, [this, &view](const DropRow& row) {
        return row.scene == label() && row.view == view && madeFrom(book_, row.item, CFrameL_);
    });
    // The right item come too early, or an item whose own close-up has still to make it into the right
    // one, hears what must be done first, before anything a needs area says of any item.
    if (!view.empty()) {
        for (const DropRow& row : book_.drops) {
            if (row.scene != std::string(label()) || row.view != view) continue;
            Clip place = dropPlace(row, view);
            if (!place || !under(place)) continue;
            int awaits = place.frameOf(row.state);
            if (awaits <= 0) continue;
            if (row.earlyMessage && row.item == CFrameL_ && place.currentFrame() < awaits) {
                MFuntxt(row.earlyMessage);
                return true;
            }
            if (row.unmadeMessage && row.item != CFrameL_ && place.currentFrame() <= awaits &&
                makesInItsView(book_, CFrameL_, row.item)) {
                MFuntxt(row.unmadeMessage);
                return true;
            }
        }
    }
    for (const Clip& area : needsAreas_) {
        if (!under(area) || !area.listens(Event::Press)) continue;
        if (int message = needsMessage()) {
            MFuntxt(takenHere || !book_.wrongDropMessage ? message : book_.wrongDropMessage);
            return true;
        }
    }
    if (!book_.wrongDropMessage) return false;
    bool wanted = false;
    if (view.empty()) {
        const std::string scene(label());
        for (const DropRow& row : book_.drops) {
            if (row.scene != scene || !row.view.empty()) continue;
            Clip place = gameMc_.find(row.target);
            if (!place || place.currentLabel() != row.state) continue;
            wanted = wanted || under(place);
            for (const std::string& also : row.alsoOn) wanted = wanted || under(gameMc_.find(also));
        }
        if (const Room* here = currentRoom()) {
            std::vector<int> spots = here->alsoPanels;
            for (int n = here->firstPanel; n <= here->lastPanel; ++n) spots.push_back(n);
            for (int n : spots) {
                Clip spot = gameMc_.numbered("mov", n);
                if (!under(spot)) continue;
                // The right item let go on the room's view of the place that takes it: that place's close-up
                // opens, where the item is used, instead of a refusal that reads as the wrong item.
                if (takenInCloseUp(n, scene)) {
                    phitfun(spot);
                    return true;
                }
                wanted = true;
            }
        }
    } else {
        // A panel or close-up whose place takes an item by a drop row wants something while that place
        // stands in the row's state, and already before it: an item let go on a bottle that still has
        // its head on does not fit there yet.
        for (const DropRow& row : book_.drops) {
            if (row.scene != std::string(label()) || row.view != view) continue;
            Clip place = dropPlace(row, view);
            if (!place) continue;
            int awaits = place.frameOf(row.state);
            bool notPast = place.currentLabel() == row.state || (awaits > 0 && place.currentFrame() < awaits);
            wanted = wanted || (notPast && under(place));
        }
        // What the close-up shows close is a place whatever its state: a key let go on a cupboard that
        // opens by hand, or on one already open, does not fit there either.
        if (view.starts_with("a") || view.starts_with("iner")) wanted = wanted || under(dropPlace(DropRow{}, view));
        if (auto found = book_.views.find(view); found != book_.views.end()) {
            const ViewSteps& steps = found->second;
            int state = counter(steps.counter);
            if (state >= 0 && state < static_cast<int>(steps.states.size())) {
                const ViewState& here = steps.states[static_cast<std::size_t>(state)];
                Clip stateClip = panel().find(steps.clip);
                if (!here.needs.empty() && stateClip.currentLabel() == here.label)
                    wanted = wanted || under(stateClip.find(here.needs));
            }
        }
    }
    if (wanted) MFuntxt(book_.wrongDropMessage);
    return wanted;
}

bool Level::takenInCloseUp(int panel, const std::string& scene) const {
    const std::string view = "a" + std::to_string(panel);
    for (const DropRow& row : book_.drops) {
        if (row.scene == scene && row.view == view && row.item == CFrameL_ && allHold(row.when, *this)) return true;
    }
    return false;
}

// --- Drop step ---

bool Level::objectHitFunction(int item, const std::string& counterName, const Clip& target, const Clip& animated,
                              const std::string& stateLabel, const std::string& sound, int value,
                              const Tests& spentOnce, bool progress, int spentMessage) {
    hintnewvar_ = false;
    GlowVisFalseFun();
    Clip dragged = globalMc_;
    if (CFrameL_ != item || animated.currentLabel() != stateLabel || !target.overlaps(dragged.find("mj"))) {
        return false;
    }
    int found = 0;
    for (int k = 1; k <= book_.slots; ++k) {
        if (slot(k).currentFrame() == item) found = k;
    }
    GlowVisFalseFun();
    enablefalse();
    // The counter is set before the test of what is spent, so that the last of several uses spends it.
    setCounter(counterName, value + 1);
    bool spent = allHold(spentOnce, *this);
    if (found && spent) {
        placed_[static_cast<std::size_t>(found)] = false;
        slot(found).hide();
        slot(found).gotoAndStop(book_.emptyFrame);
        cell(found).gotoAndStop(1);
    }
    playsoundk(sound);
    animated.gotoAndPlay(stateLabel);
    if (book_.progressBy.drop && progress) NProgresscheck();
    mc("Invbox").gotoAndStop(book_.emptyFrame);
    if (spent) visiblefalse(item);
    rearrange();
    GroupObjFun();
    Groupinerfun();
    if (spent && spentMessage) MFuntxt(spentMessage);
    return true;
}

// --- Press step ---

void Level::Click_Movefun(Clip animated, const Clip& pressed, std::string counterName, std::string stateLabel,
                          std::string sound, int value) {
    Clk_Mcl_ = std::move(animated);
    Clk_vstr_ = std::move(counterName);
    Clk_value_ = value + 1;
    Clk_curLabel_ = std::move(stateLabel);
    Soundstr_ = std::move(sound);
    // A press anywhere in the pressed clip, its children included, plays the step.
    pressed.on(Event::Press, scope_, "Click_Movefun", [this, pressed] {
        playsoundk(Soundstr_);
        enablefalse();
        setCounter(Clk_vstr_, Clk_value_);
        GlowVisFalseFun();
        hintnewvar_ = false;
        pressed.off(Event::Press, scope_, "Click_Movefun");
        Clk_Mcl_.gotoAndPlay(Clk_curLabel_);
        if (book_.progressBy.press) NProgresscheck();
    });
}

// --- Pick-ups ---

void Level::object_takenfun(const Clip& pickable, int item, std::string counterName, int value) {
    pickUps_[0] = {pickable, item, std::move(counterName), value};
    pickable.setMouseChildren(false);
    pickable.on(Event::Press, scope_, "object_takenfun",
                [this, pickable](const ClipEvent& e) { takeObject(1, pickable, e); });
}

void Level::object_takenfun2(const Clip& pickable, int item, std::string counterName, int value) {
    pickUps_[1] = {pickable, item, std::move(counterName), value};
    pickable.setMouseChildren(false);
    pickable.on(Event::Press, scope_, "object_takenfun2",
                [this, pickable](const ClipEvent& e) { takeObject(2, pickable, e); });
}

void Level::takeObject(int copy, const Clip& pickable, const ClipEvent& event) {
    // One flight at a time: a second press while an item flies would lose one of the two.
    if (flying_) return;
    const PickUp& armed = pickUps_[copy - 1];
    if (armed.clip != pickable) return;
    PickUp taken = armed;
    GlowObjMc_.show();
    gameMc_.addChild(GlowObjMc_);
    GlowObjMc_.moveToStagePoint(event.at);
    scope_.after(150ms, [this] { GlowObjMc_.hide(); });
    playsound("Minventory");
    GlowVisFalseFun();
    if ((copy == 1 || book_.progressBy.secondPickUp) && book_.progressBy.pickUp) NProgresscheck();
    pickable.hide();
    pickable.off(Event::Press, scope_, copy == 1 ? "object_takenfun" : "object_takenfun2");
    clickFunction(taken.item, taken.counterName, taken.value);
}

void Level::clickFunction(int item, const std::string& counterName, int value) {
    enablefalse();
    flying_ = true;
    CCnum_ = item;
    obj1_ = value + 1;
    Clip flyer = tween12_;
    flyer.gotoAndStop(item);
    flyer.setScale(1);
    // The flying picture is a clip of its own, one frame per item: it shows the item taken.
    flyer.find("oc").gotoAndStop(item);
    flyer.find("oc").setScale(1);
    gameMc_.addChild(flyer);
    flyer.setPosition(mc("p_mc").position());
    flyer.show();
    hintnewvar_ = false;
    NewClickFun();
    flyer.find("invboxm").addChild(tweenbox_);
    tweenanimation(tweenbox_, 2);
    tweenbox_.show();

    if (book_.stackItem && item == book_.stackItem && counter("Gobj1") >= 1) {
        tweenbox_.hide();
        int k = checkGroupplace(item);
        playsound("Mitemcollect");
        tweenanimation(tweenbox_, 1);
        Point target = flyer.parent().stageToLocal(slot(k).localToStage({0, 0}));
        scope_.tween(flyer, 200ms, {.x = target.x, .y = target.y},
                     [this, k, item, counterName] { landOnStack(k, item, counterName); });
        return;
    }
    showItemName(item, tweenbox_.find("txtObject1"));
    if (checkEmpyplace1() != 0) Goreverse();
    gameMc_["mcContent.mcContainer"].setPosition({0, 0});
    if (scrollBar_) scrollBar_->reset();
    int k = checkEmpyplace();
    playsound("Mobjnappear");
    Point start = mc("p_mc").position();
    scope_.tween(flyer, 200ms, {.x = start.x, .y = start.y}, [this, k, item, counterName, flyer] {
        showItemName(item, tweenbox_.find("txtObject1"));
        GroupObjFun();
        Groupinerfun();
        scope_.after(1000ms, [this, k, counterName, flyer] {
            playsound("Mitemcollect");
            tweenbox_.hide();
            flyer.find("oc").setScale(0.5f);
            tweenanimation(tweenbox_, 1);
            Point end = mc("pobjMc").position();
            scope_.tween(flyer, 200ms, {.x = end.x, .y = end.y},
                         [this, k, counterName] { land(k, CCnum_, counterName); });
        });
    });
}

void Level::land(int k, int item, const std::string& counterName) {
    placed_[static_cast<std::size_t>(k)] = true;
    slot(k).gotoAndStop(item);
    slot(k).show();
    saveKey("inven" + std::to_string(k),
            Value(List{Value(true), Value(true), Value(item), Value("i" + std::to_string(item))}));
    setCounter(counterName, obj1_);
    tween12_.removeFromParent();
    saveKey("saved", Value("saved"));
    if (book_.stackItem && item == book_.stackItem) setCounter("Gobj1", counter("Gobj1") + 1);
    restore();
    GroupObjFun();
    flying_ = false;
    OncompleteFunction1();
}

void Level::landOnStack(int k, int item, const std::string& counterName) {
    placed_[static_cast<std::size_t>(k)] = true;
    slot(k).show();
    slot(k).gotoAndStop(item);
    setCounter(counterName, obj1_);
    tween12_.removeFromParent();
    slot(k).find("txt").show();
    setCounter("Gobj1", counter("Gobj1") + 1);
    saveKey("saved", Value("saved"));
    GroupObjFun();
    Groupinerfun();
    flying_ = false;
    OncompleteFunction1();
}

void Level::OncompleteFunction1() {
    enabletrue();
    if (book_.tutorial) {
        bool closed = counter(book_.tutorialCounter) >= 3;
        hintnewvar_ = !closed;
        if (closed) closecheck_ = true;
    } else {
        hintnewvar_ = true;
    }
    for (const UsedItem& used : book_.usedItems) {
        if (counter(used.counter) >= used.atLeast) visiblefalse(used.item);
    }
    afterPickUp();
    NewClickFun();
    GroupObjFun();
    checkTasks();
    GroupObjFun();
    Groupinerfun();
}

// --- Views armed from their steps ---

void Level::armView(std::string_view viewLabel) {
    auto found = book_.views.find(viewLabel);
    if (found == book_.views.end()) return;
    const ViewSteps& steps = found->second;
    Clip stateClip = panel().find(steps.clip);
    if (!stateClip || steps.states.empty()) return;
    stateClip.stop();
    int last = static_cast<int>(steps.states.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        stateClip.setFrameScript(scope_, steps.states[static_cast<std::size_t>(i)].label, [this, &steps, stateClip, i] {
            stateClip.stop();
            enabletrue();
            armViewState(steps, stateClip, i);
        });
    }
    for (const auto& cue : steps.cues) {
        stateClip.setFrameScript(scope_, cue.first, [this, sound = cue.second] { playsoundk(sound); });
    }
    int state = std::min(counter(steps.counter), last);
    stateClip.gotoAndStop(steps.states[static_cast<std::size_t>(state)].label);
    armViewState(steps, stateClip, state);
}

void Level::armViewState(const ViewSteps& steps, const Clip& stateClip, int state) {
    stateEntered(steps, stateClip, state);
    const ViewState& here = steps.states[static_cast<std::size_t>(state)];
    int value = counter(steps.counter);
    if (steps.freesPlayer) hintnewvar_ = true;
    if (!here.needs.empty()) {
        Clip area = stateClip.find(here.needs);
        area.setVisible(value == state);
        armNeeds(area);
        // The glint shows where the item goes.
        if (value == state && glintShows(steps, state)) {
            stateClip.find("spark").addChild(spark1_);
        } else if (value == state) {
            spark1_.removeFromParent();
        }
    }
    switch (here.action) {
        case ViewState::Action::Press:
            if (value == state) Click_Movefun(stateClip, stateClip, steps.counter, here.label, here.sound, value);
            break;
        case ViewState::Action::Take: {
            Clip pickable = stateClip.find(here.pickable);
            if (value == state) {
                object_takenfun(pickable, here.item, steps.counter, value);
            } else {
                pickable.hide();
            }
            break;
        }
        case ViewState::Action::Wait:
            break;
    }
}

// --- Combination locks ---

void Level::openLock(const Clip& lock, int wheels, std::string counterName, std::vector<int> answer,
                     std::string clueCounter, std::string successLabel, std::string buttonPrefix, std::string sound,
                     int value, std::string wheelPrefix, const Clip& lockButton) {
    lock.stop();
    lock_ = {lock,
             wheels,
             std::move(counterName),
             value + 1,
             std::move(answer),
             std::move(clueCounter),
             std::move(successLabel),
             std::move(buttonPrefix),
             std::move(wheelPrefix),
             std::move(sound),
             lockButton};
    for (int i = 1; i <= wheels; ++i) {
        Clip button = lock.numbered(lock_.Curname, i);
        button.gotoAndStop(1);
        lock.numbered(lock_.MCurname, i).stop();
        button.setMouseChildren(false);
        button.on(Event::Press, scope_, "clk_fun", [this, button] { clk_fun(button); });
    }
    if (lockButton) {
        lockButton.stop();
        lockButton.setMouseChildren(false);
        lockButton.on(Event::Click, scope_, "checkfun_open", [this] { checkfun_open(); });
    }
}

void Level::clk_fun(const Clip& button) {
    hintnewvar_ = false;
    playsound("Marrowsnd");
    Clip pointer = gameMc_.find("FreeZoomHintpath_mc");
    if (pointer.visible()) pointer.hide();
    Clip wheel = lock_.Mc.numbered(lock_.MCurname, button.nameNumber());
    if (wheel.currentFrame() >= wheel.totalFrames()) {
        wheel.gotoAndStop(1);
    } else {
        wheel.gotoAndStop(wheel.currentFrame() + 1);
    }
}

void Level::checkfun_open() {
    if (book_.lockCheckClearsHints) GlowVisFalseFun();
    hintnewvar_ = true;
    for (int i = 1; i <= lock_.Nnum; ++i) {
        std::size_t at = static_cast<std::size_t>(i - 1);
        if (at >= lock_.ansarr.size() || lock_.Mc.numbered(lock_.MCurname, i).currentFrame() != lock_.ansarr[at]) {
            MFuntxt(book_.wrongCodeMessage);
            return;
        }
    }
    bool full = !lock_.cluestr.empty();
    if (full && counter(lock_.cluestr) == 0) return;
    for (int i = 1; i <= lock_.Nnum; ++i) {
        Clip button = lock_.Mc.numbered(lock_.Curname, i);
        if (book_.lockGlow) button.setGlow(wheelGlow);
        button.off(Event::Press, scope_, "clk_fun");
    }
    if (full) lock_.Llockname.off(Event::Click, scope_, "checkfun_open");
    enablefalse();
    if (book_.progressBy.lock) NProgresscheck();
    setCounter(lock_.vstr, lock_.vstr1);
    Clip explanation = mc("mcHintContainer");
    if (explanation.visible()) {
        explanation.hide();
        explanation.gotoAndStop(1);
    }
    if (full) {
        lock_.Llockname.gotoAndStop(2);
        playsoundk("locks");
    }
    if (!book_.lockCheckClearsHints) GlowVisFalseFun();
    Lock opened = lock_;
    later(book_.lockDelay, [this, opened] {
        playsoundk(opened.Soundname);
        hintnewvar_ = false;
        opened.Mc.gotoAndPlay(opened.curLabel);
    });
}

Clip Level::nextAnswerPress() const {
    if (!lock_.Mc || !lock_.Mc.shown()) return {};
    for (int i = 1; i <= lock_.Nnum; ++i) {
        // The state clip may have gone on past its wheels: an open lock has none to press.
        Clip button = lock_.Mc.find(lock_.Curname + std::to_string(i));
        Clip wheel = lock_.Mc.find(lock_.MCurname + std::to_string(i));
        auto at = static_cast<std::size_t>(i - 1);
        if (!button || !wheel || !button.listens(Event::Press) || at >= lock_.ansarr.size()) return {};
        if (wheel.currentFrame() != lock_.ansarr[at]) return button;
    }
    return {};
}

}  // namespace tamboril::engine
