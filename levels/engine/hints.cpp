// Hint requests, their charging and their display, and the tutorial that leads by hints.
#include <string>
#include <utility>
#include <vector>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "levels/engine/level.h"
#include "platform/stage.h"

namespace tamboril::engine {

namespace {

// The ring of a strip item's hint, about the middle of its slot, a little wider than the slot.
constexpr float slotGlowScale = 0.9f;
constexpr Point slotMiddle{0, 0};

}  // namespace

// --- Writing the script ---

void script::add(std::vector<HintRule>& rules, const std::string& scene, const std::string& view, std::vector<Row> rows,
                 const Tests& extra) {
    for (Row& row : rows) {
        Tests all = extra;
        all.insert(all.end(), row.all.begin(), row.all.end());
        rules.push_back({scene, view, std::move(all), std::move(row.target), std::move(row.any), std::move(row.also)});
    }
}

std::function<bool(const Level&)> wheelsAt(std::string clip, std::string prefix, std::vector<int> answer) {
    return [clip = std::move(clip), prefix = std::move(prefix), answer = std::move(answer)](const Level& level) {
        Clip lock = level.gameMc().find(clip);
        if (!lock) return false;
        for (std::size_t i = 0; i < answer.size(); ++i) {
            if (lock.numbered(prefix, static_cast<int>(i) + 1).currentFrame() != answer[i]) return false;
        }
        return true;
    };
}

// --- Requests ---

void Level::BghintFun() {
    pausevar_ = false;
    HintCountFun1();
}

void Level::newBghintFun() {
    pausevar_ = false;
    const Room* r = currentRoom();
    if (book_.hintDisplay.sceneHintOnlyDims && (!r || panel().visible())) {
        // The dimmed button: the hints already shown stay.
        Groupinerfun();
        return;
    }
    GlowVisFalseFun();
    if (!r) return;
    if (panel().visible()) {
        pointOutOfCloseUp();
        return;
    }
    backGoLabel_ = r->label;
    HID_ = r->sceneHint;
    ComeId_ = HintKind::AllHotSpots;
    ShowHintCheckzoom();
}

// The room's marks show on the room, not over a close-up: pressed with a panel or an inner view open, the
// dimmed scene-hint button points at the way out instead, free, so that the press is never lost. While
// the tutorial bars closing it says nothing: the tutorial leads there itself.
void Level::pointOutOfCloseUp() {
    if (!currentRoom() || !panel().visible()) return;
    if (book_.tutorial && flag("tutostart1") && !closecheck_) return;
    GlowVisFalseFun();
    DownVisible();
}

// The hint script: the first row of the book that applies names the hint.
const HintRule* Level::applyingHint() const {
    std::string view = openView();
    std::string scene(label());
    for (const HintRule& rule : book_.hints) {
        if (!rule.scene.empty() && rule.scene != scene) continue;
        if (rule.view != view) continue;
        if (!allHold(rule.all, *this) || !anyHolds(rule.any, *this)) continue;
        if (rule.also && !rule.also(*this)) continue;
        return &rule;
    }
    return nullptr;
}

void Level::HintCountFun1() {
    // Whatever held the player before is answered by this hint, and so is a hint's own hold on input.
    struct Answered {
        bool& held;
        ~Answered() { held = false; }
    } answered{heldSinceHint_};
    hintGlow_.show();
    playsound("Marrowsnd");
    GlowVisFalseFun();
    mc("Mtxt").hide();
    const HintRule* rule = applyingHint();
    if (!rule) return;
    const HintTarget& t = rule->target;
    // The guide never shuts a view that the player opened: when the next step lies outside it, the glow
    // goes on the way out, as it does for a view whose work is done.
    if (book_.tutorial && flag("tutostart1") && panel().visible() && leadsOutOfView(t)) {
        DownVisible();
        return;
    }
    switch (t.kind) {
        case HintTarget::Kind::None:
            return;
        case HintTarget::Kind::Back:
            DownVisible();
            return;
        case HintTarget::Kind::Item:
            ComeId_ = HintKind::Item;
            ownNumber_ = t.ownNumber;
            invDisNo_ = t.number;
            invDrag_ = t.dragPath > 0;
            dragId_ = t.dragPath;
            intoViewOf_ = t.intoViewOf;
            if (!t.room.empty()) {
                // The item is used in another room: that room comes first, with no panel open.
                ++viewSerial_;
                panel().hide();
                if (label() != t.room) goTo(t.room);
            }
            break;
        case HintTarget::Kind::HotSpot:
            ComeId_ = HintKind::HotSpot;
            HID_ = t.number;
            backGoLabel_ = t.room.empty() ? std::string(label()) : t.room;
            break;
        case HintTarget::Kind::Pointer:
            ComeId_ = HintKind::Pointer;
            DummyNo_ = t.number;
            break;
        case HintTarget::Kind::Explanation:
            ComeId_ = HintKind::Explanation;
            hintId_ = t.number;
            break;
    }
    ShowHintCheckzoom();
    if (t.kind == HintTarget::Kind::Explanation) hintfuncom();
}

// Whether the hint's step is done outside the open view: a place in a room, an item used in another
// room, an item tapped in the strip to open its own view, or an item dragged into a view not open.
bool Level::leadsOutOfView(const HintTarget& t) const {
    if (t.kind == HintTarget::Kind::HotSpot) return true;
    if (t.kind != HintTarget::Kind::Item) return false;
    if (!t.room.empty()) return true;
    if (t.intoViewOf) {
        for (const InnerView& view : book_.innerViews) {
            if (view.item == t.intoViewOf) return openView() != "iner" + std::to_string(view.view);
        }
        return true;
    }
    return t.dragPath == 0;
}

void Level::ShowHintCheckzoom() {
    switch (ComeId_) {
        case HintKind::HotSpot:
        case HintKind::AllHotSpots:
            zoomID_ = book_.hintNumbers.spot + HID_;
            break;
        case HintKind::Explanation:
            zoomID_ = book_.hintNumbers.explanation + hintId_;
            break;
        case HintKind::Item:
            zoomID_ = ownNumber_ ? ownNumber_ : book_.hintNumbers.item + invDisNo_;
            break;
        case HintKind::Pointer:
            zoomID_ = book_.hintNumbers.pointer + DummyNo_;
            break;
    }
    ownNumber_ = 0;
    if (ComeId_ == HintKind::HotSpot && book_.hintDisplay.spotRearmsSceneHint) armSceneHint(true);
    LevelCharges& charges = shell_->charges();
    bool free =
        (book_.tutorial && flag("tutostart1")) || (ComeId_ == HintKind::Pointer && DummyNo_ == book_.freePointer);
    if (free) {
        showHint();
        return;
    }
    if (ComeId_ == HintKind::AllHotSpots) {
        int scene = 0;
        for (std::size_t i = 0; i < book_.rooms.size(); ++i) {
            if (book_.rooms[i].label == backGoLabel_) scene = static_cast<int>(i) + 1;
        }
        if (charges.sceneHintPaid(level(), scene)) {
            showHint();
        } else {
            charges.deductnewHintPuzzleCoins(scope_.guard([this](bool paid) { hintGranted(paid, true); }), level(),
                                             HintKind::AllHotSpots);
        }
        return;
    }
    if (charges.hintPaid(level(), zoomID_)) {
        showHint();
    } else {
        charges.deductHintPuzzleCoins(scope_.guard([this](bool paid) { hintGranted(paid, false); }), level(), zoomID_,
                                      ComeId_);
    }
}

void Level::hintGranted(bool paid, bool sceneHint) {
    if (!paid) return;
    if (!sceneHint) arrShownHint_.push_back(HID_);
    saveKey("arrShownHint", Value(List::of(arrShownHint_)));
    updateCoins();
    showHint();
}

void Level::hintfuncom() {
    mc("mcHintContainer").find("but").onPress(scope_, [this] { hideHint(); });
}

void Level::hideHint() {
    playsound("Mclosebtn");
    mc("mcHintContainer").hide();
}

// --- Display ---

void Level::showHint() {
    if (book_.hintDisplay.soundEveryKind && ComeId_ != HintKind::HotSpot && ComeId_ != HintKind::AllHotSpots &&
        ComeId_ != HintKind::Explanation) {
        playsound("Marrowsnd");
    }
    switch (ComeId_) {
        case HintKind::HotSpot:
        case HintKind::AllHotSpots: {
            playsound("Marrowsnd");
            if (!lastobj_.empty()) gameMc_.find("mcContent.mcContainer").find(lastobj_).show();
            if (currentRoom()) {
                ++viewSerial_;
                panel().hide();
                panel().gotoAndStop(1);
            }
            if (label() != backGoLabel_) goTo(backGoLabel_);
            if (book_.hintDisplay.spotRestartsMusic) gamesound();
            BGHintGlow();
            restoreScene();
            NewClickFun();
            break;
        }
        case HintKind::Pointer:
            DummyHandVis();
            break;
        case HintKind::Item:
            if (intoViewOf_) openViewOfCarried(intoViewOf_);
            intoViewOf_ = 0;
            InventoryDisplay();
            break;
        case HintKind::Explanation: {
            Clip explanation = mc("mcHintContainer");
            explanation.show();
            explanation.gotoAndStop(hintId_);
            if (!(book_.tutorial && flag("tutostart1")) || book_.hintDisplay.soundEveryKind) playsound("Marrowsnd");
            Clip animation = explanation.find("hintani");
            if (animation && animation.currentLabel() == "a1" && animation.frameOf("a2") > 0) {
                enablefalse();
                animation.setFrameScript(scope_, "a2", [this, animation] {
                    animation.stop();
                    enabletrue();
                });
                animation.gotoAndPlay(2);
            }
            if (puzzle_design_.visible() && shell_->charges().hintPaid(level(), zoomID_)) {
                puzzle_design_.find("hint_btn.txt").hide();
            }
            break;
        }
    }
}

bool Level::sceneHintSlot(const Room& r, int k) const {
    int spot = r.firstPanel + k - 1;
    if (spot > r.lastPanel) return false;
    Clip hot = gameMc_.numbered("mov", spot);
    return hot && hot.visible();
}

void Level::BGHintGlow() {
    Clip layer = mc("BGHintpath_mc");
    layer.show();
    layer.setInteractive(false);
    layer.gotoAndStop(HID_);
    playsound("Mglowsnd1");
    hintnewvar_ = false;
    const Room* r = currentRoom();
    if (ComeId_ == HintKind::AllHotSpots && r) {
        for (int k = 1; k <= r->sceneHintSlots; ++k) {
            Clip marker = layer.numbered("mcHintVis", k);
            if (k == 1) {
                marker.addChild(hintGlowA_);
                tweenanimation(hintGlowA_, 2);
            }
            marker.setVisible(sceneHintSlot(*r, k));
        }
        return;
    }
    Clip marker = layer.find("mcHintVis");
    marker.addChild(hintGlowA_);
    marker.show();
    tweenanimation(hintGlowA_, 2);
}

// The view of a carried item opens as a press on its slot opens it, for a hand that drags into it.
void Level::openViewOfCarried(int item) {
    for (const InnerView& view : book_.innerViews) {
        if (view.item != item) continue;
        for (int k = 1; k <= book_.slots; ++k) {
            if (!placed_[static_cast<std::size_t>(k)] || slot(k).currentFrame() != item) continue;
            CFrameL_ = item;
            openInnerView(view, slot(k));
            return;
        }
    }
}

void Level::InventoryDisplay() {
    GetFin_ = false;
    Clip strip = gameMc_.find("mcContent");
    for (int k = 1; k <= book_.slots; ++k) {
        Clip s = slot(k);
        bool shows = placed_[static_cast<std::size_t>(k)] && s.currentFrame() == invDisNo_;
        if (shows) HitHHno_ = k;
        if (s.overlaps(strip.find("Hhit1"))) checkhitNo_ = k;
        for (int p = 1; p <= 4; ++p) {
            if (shows && s.overlaps(strip.numbered("Hhit", p))) {
                GetFin_ = true;
                GetFinNo_ = k;
                FHitHHno_ = p;
            }
        }
    }
    Clip layer = mc("InvenHintpath_mc");
    if (!GetFin_) {
        kMLL_ = checkhitNo_ > HitHHno_ ? 1 : 0;
        layer.gotoAndStop(7);
    } else {
        layer.gotoAndStop(8);
    }
    InvenHintVis();
}

void Level::InvenHintVis() {
    Clip layer = mc("InvenHintpath_mc");
    layer.show();
    layer.setInteractive(false);
    GolwDISINV_ = true;
    if (layer.currentFrame() == 7) {
        reomvFin_ = true;
        hintGlow2_.setPosition({0, 0});
        layer.find(kMLL_ == 1 ? "mcHintVis" : "mcHintVis1").addChild(hintGlow2_);
        playsound("Mglowsnd1");
        tweenanimation(hintGlow2_, 2);
        return;
    }
    reomvFin_ = false;
    if (invDrag_) {
        layer.gotoAndStop(dragId_);
        GlowInventory();
        return;
    }
    layer.find("mcHintVis1").hide();
    hintnewvar_ = false;
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    cell(GetFinNo_).gotoAndPlay(2);
    // The item to tap gets the same ring of light as every other hint, around its slot: the ring's
    // middle is clear, so the item itself shows as it is.
    hintGlow_.setScale(slotGlowScale);
    hintGlow_.setPosition(layer.stageToLocal(slot(GetFinNo_).localToStage(slotMiddle)));
    hintGlow_.show();
    layer.addChild(hintGlow_);
    tweenanimation(hintGlow_, 2);
    playsound("Mglowsnd1");
}

void Level::GlowInventory() {
    reomvFin1_ = true;
    Clip layer = mc("InvenHintpath_mc");
    handAnchor_ = layer.numbered("ImcHintVis", FHitHHno_);
    handAnchor_.setInteractive(false);
    handHome_ = handAnchor_.position();
    // The hand picks the item up where it lies, not at the middle of the strip's place that holds it.
    handAnchor_.setPosition(layer.stageToLocal(slot(GetFinNo_).localToStage({0, 0})));
    mcGamePlayUI_.find("hint_btn").offPress(scope_);
    // The hand carries the item's picture to where it goes, so that the move reads as a drag of that
    // item and not as a tap on the place it ends at.
    if (!carriedItem_) {
        carriedItem_ = stage_.create(assets_, "InventoryItem");
        carriedItem_.setInteractive(false);
    }
    carriedItem_.gotoAndStop(slot(GetFinNo_).currentFrame());
    carriedItem_.setAlpha(1.f);
    carriedItem_.setScale(1.6f);
    carriedItem_.setPosition({-8, -30});
    carriedItem_.show();
    handAnchor_.addChild(carriedItem_);
    handAnchor_.addChild(Hand_mc1_);
    // The hand holds on, pressed, with no tap ring: a tap would say "press here".
    Hand_mc1_.gotoAndStop(5);
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    cell(GetFinNo_).gotoAndPlay(2);
    handAnchor_.show();
    // The hand only shows the way: the player may pick the item up while it moves, which ends the
    // showing (`downFun`), so input stays open.
    playsound("Mglowsnd2");
    // It goes to where the item is let go: the glint of the open close-up when one marks the place, so
    // that the hand and the glint show the same spot; else the layer's drop point.
    Clip dropPoint = layer.find("mcHintVis1");
    Point target = dropPoint.position();
    dropOffset_ = {};
    if (panel().visible() && spark1_.onStage() && spark1_.shown()) {
        Point glint = spark1_.localToStage({0, 0});
        target = layer.stageToLocal(glint);
        dropOffset_ = dropPoint.stageToLocal(glint);
    }
    scope_.tween(handAnchor_, 1000ms, {.x = target.x, .y = target.y}, [this] {
        TYROncompleteFunction();
        markDropTarget();
    });
}

// The hand's path ends where the item is to be dropped: a glow stays there until the next press clears
// the hint, with a faint picture of the item in it, so that a player who looked away from the moving
// hand still sees which item goes where.
void Level::markDropTarget() {
    Clip layer = mc("InvenHintpath_mc");
    if (!layer.visible()) return;
    Clip target = layer.find("mcHintVis1");
    target.show();
    hintGlow2_.setPosition(dropOffset_);
    target.addChild(hintGlow2_);
    tweenanimation(hintGlow2_, 2);
    if (carriedItem_) {
        carriedItem_.setAlpha(0.55f);
        carriedItem_.setPosition(dropOffset_);
        target.addChild(carriedItem_);
    }
}

void Level::TYROncompleteFunction() {
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    if (reomvFin1_ && !reomvFin_) {
        scope_.cancelTweens(handAnchor_);
        handAnchor_.hide();
        handAnchor_.setPosition(handHome_);
    }
    reomvFin1_ = false;
    hintnewvar_ = false;
    invDrag_ = false;
    mcGamePlayUI_.find("hint_btn").onPress(scope_, [this] { BghintFun(); });
}

void Level::DummyHandVis() {
    hintnewvar_ = false;
    Clip layer = mc("FreeZoomHintpath_mc");
    layer.show();
    layer.setInteractive(false);
    layer.gotoAndStop(DummyNo_);
    hintGlow_.show();
    layer.find("mcHintVis").addChild(hintGlow_);
    tweenanimation(hintGlow_, 2);
    playsound("Mglowsnd1");
}

void Level::DownVisible() {
    Clip layer = mc("DownHintpath_mc");
    layer.show();
    layer.setInteractive(false);
    hintGlow_.show();
    layer.addChild(hintGlow_);
    tweenanimation(hintGlow_, 2);
    playsound("Mglowsnd1");
    hintnewvar_ = false;
    closecheck_ = true;
}

void Level::GlowVisFalseFun() {
    gameMc_.find("mcHintContainer").hide();
    gameMc_.find("Mtxt").hide();
    hintGlowA_.removeFromParent();
    hintGlow_.hide();
    hintGlow_.setScale(1.f);
    hintGlow_.setPosition({0, 0});
    hintGlow2_.removeFromParent();
    if (carriedItem_) carriedItem_.removeFromParent();
    if (reomvFin1_) TYROncompleteFunction();
    reomvFin1_ = false;
    for (const char* layer : {"DownHintpath_mc", "InvenHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc"}) {
        Clip c = gameMc_.find(layer);
        if (c.visible()) c.hide();
    }
    if (GolwDISINV_) {
        GolwDISINV_ = false;
        for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    }
    tweenanimation(hintGlowA_, 1);
}

// --- Tutorial ---

namespace {

void bindButton(Scope& scope, const Clip& button, std::function<void()> action) {
    button.onPress(scope, [action = std::move(action)] { action(); });
}

}  // namespace

void Level::tutorialPage(int page) {
    Clip overlay = gameMc_["tutorial"];
    overlay.show();
    overlay.gotoAndStop(page);
}

void Level::tutorialAtStart() {
    Clip overlay = gameMc_["tutorial"];
    overlay.hide();
    if (flag("tutostart1")) {
        tutorialPage(7);
        bindButton(scope_, overlay["skip"], [this] { tutolistenerskip(); });
    } else if (counter("task2") >= 1 && flag("tutofinish2") && !flag("tutofinish1")) {
        tutorialPage(1);
        tutorialfun1();
    }
    if (flag("tutofinish3")) overlay.hide();
    if (flag("tutostart1")) hintnewvar_ = true;
}

// The question page, which the first room shows while the tutorial is neither declined nor done.
void Level::tutorialfun1() {
    Clip overlay = gameMc_["tutorial"];
    overlay.stop();
    bindButton(scope_, overlay["yesbtn"], [this] {
        tutorialPage(2);
        setFlag("tutofinish2", true);
        bindButton(scope_, gameMc_["tutorial.btnclose"], [this] { tutolistener(); });
        playsound("arrowsnd");
    });
    bindButton(scope_, overlay["nobtn"], [this] {
        gameMc_["tutorial"].hide();
        setFlag("tutofinish1", true);
        if (!book_.tutorialAnswered.empty()) setCounter(book_.tutorialAnswered, 1);
        if (counter("task2") < 1) {
            hintnewvar_ = false;
            taskappearfun();
        }
        playsound("arrowsnd");
    });
}

void Level::tutorialRoomEntry() {
    if (!book_.tutorial) return;
    bool none = !flag("tutofinish1") && !flag("tutofinish2") && !flag("tutofinish3");
    bool reading = flag("tutofinish2") && !flag("tutofinish1") && !flag("tutofinish3");
    if (none || reading) {
        tutorialPage(1);
        tutorialfun1();
    }
    if (flag("tutostart1") && !flag("tutofinish3")) {
        tutorialPage(7);
        bindButton(scope_, gameMc_["tutorial.skip"], [this] { tutolistenerskip(); });
    }
}

void Level::tutorialRoomLeft() {
    if (!book_.tutorial) return;
    flags_.insert_or_assign("tutostart1", false);  // for this run only; a continued game guides again
    gameMc_["tutorial"].hide();
    closecheck_ = true;
    hintnewvar_ = false;
    armSceneHint(true);
}

void Level::tutorialClosed() {
    setCounter(book_.tutorialCounter, 3);
    setFlag("tutofinish1", true);
    setFlag("tutostart1", false);
    gameMc_["tutorial"].hide();
    closecheck_ = true;
    hintnewvar_ = false;
    armSceneHint(true);
    playsound("Marrowsnd");
}

void Level::tutolistener() {
    Clip overlay = gameMc_["tutorial"];
    int page = overlay.currentFrame() + 1;
    tutorialPage(page);
    if (page >= 7) {
        tutorialPage(7);
        bindButton(scope_, overlay["skip"], [this] { tutolistenerskip(); });
        if (counter("task2") < 1) {
            hintnewvar_ = false;
            taskappearfun();
        }
        setFlag("tutostart1", true);
        hintnewvar_ = true;
        return;
    }
    playsound("arrowsnd");
    bindButton(scope_, overlay["btnclose"], [this] { tutolistener(); });
}

void Level::tutolistenerskip() {
    hintnewvar_ = false;
    GlowVisFalseFun();
    tutorialPage(8);
    Clip overlay = gameMc_["tutorial"];
    bindButton(scope_, overlay["yesbtn"], [this] { tutolisteneryesskip(); });
    bindButton(scope_, overlay["nobtn"], [this] { tutolistenernoskip(); });
    playsound("arrowsnd");
}

void Level::tutolisteneryesskip() {
    setFlag("tutostart1", false);
    setFlag("tutofinish1", false);
    setFlag("tutofinish2", false);
    setFlag("tutofinish3", true);
    hintnewvar_ = false;
    closecheck_ = true;
    gameMc_["tutorial"].hide();
    GlowVisFalseFun();
    playsound("arrowsnd");
    if (!book_.tutorialAnswered.empty()) setCounter(book_.tutorialAnswered, 1);
    armSceneHint(true);
}

void Level::tutolistenernoskip() {
    tutorialPage(7);
    bindButton(scope_, gameMc_["tutorial.skip"], [this] { tutolistenerskip(); });
    playsound("arrowsnd");
    hintnewvar_ = true;
}

// The player is free: input open, and no card, flight, drag, hand, hint picture, skip question or final
// note under way.
bool Level::guidedPlayerFree() const {
    bool noteDue = counter(book_.tutorialCounter) >= 2 && !panel().visible();
    return inputOn() && !cardUp_ && !flying_ && !clicked_ && !reomvFin1_ && !noteDue &&
           !gameMc_.find("mcHintContainer").visible() && gameMc_["tutorial"].currentFrame() != 8;
}

// The guide's next hint, free. A message that a step has just put up stays to be read beside the glow.
void Level::showGuidedHint() {
    Clip message = mc("Mtxt");
    bool reading = message.visible();
    HintCountFun1();
    restoreScene();
    if (reading) message.show();
    if (!gameMc_["DownHintpath_mc"].visible()) closecheck_ = false;
    hintnewvar_ = false;
    heldSinceHint_ = false;
}

// A way out pressed while the guide bars it: when nothing is lit yet, the guide shows its next step at
// once rather than at its next second, so that the press is answered.
void Level::closeBarred() {
    if (!guiding() || counter("task2") < 1 || !guidedPlayerFree()) return;
    for (const char* layer : {"DownHintpath_mc", "InvenHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc"}) {
        if (gameMc_[layer].visible()) return;
    }
    showGuidedHint();
}

// Every counted second of guided mode in the first room: the next step's hint, free, once the player is
// free again. A step may raise `hintnewvar_` as it ends; any step that held the player (input shut) and
// let them go counts as well, so that no step can leave a view with nothing lit and its way out barred.
// Guided mode runs in the first room until the step that ends it.
bool Level::guiding() const {
    return book_.tutorial && flag("tutostart1") && !book_.rooms.empty() && label() == book_.rooms[0].label &&
           counter(book_.tutorialCounter) < 3;
}

void Level::tutorialTick() {
    if (!guiding()) return;
    if ((hintnewvar_ || heldSinceHint_) && counter("task2") >= 1 && guidedPlayerFree()) showGuidedHint();
    armSceneHint(false);
    mcGamePlayUI_.find("s_hint").setAlpha(0.5f);
    if (gameMc_["tutorial"].currentFrame() == 7) {
        bindButton(scope_, gameMc_["tutorial.skip"], [this] { tutolistenerskip(); });
    }
}

}  // namespace tamboril::engine
