// The HUD, the play loop, navigation, sounds, rooms and panels, and the puzzle screens.
#include <cmath>
#include <string>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "levels/engine/level.h"
#include "platform/stage.h"

namespace tamboril::engine {

namespace {

// Pads one digit to two for the clock text: 7 gives "07", 42 gives "42". A value of 100 or more
// keeps all its digits.
std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

// --- HUD assembly ---

Clip Level::piece(const std::string& field, const std::string& className, bool restart) {
    // The cache is the shell's and is held here by reference, so a piece stored by one call is
    // found by the next under the same field name. A piece made just now is returned as it comes,
    // even with `restart` set; just a cached one is rewound.
    auto& cache = shell_->levelUiCache();
    auto found = cache.find("Tamboril_" + field);
    if (found == cache.end()) {
        Clip made = shell_->getClass(className);
        cache["Tamboril_" + field] = made;
        return made;
    }
    if (restart) {
        // Another frame and back, so that the piece's first-frame set-up runs again for this level.
        found->second.gotoAndStop(field == "tweenbox" ? 4 : 2);
        found->second.gotoAndStop(1);
    }
    return found->second;
}

// Order matters here: the pieces are fetched, hung into the scene clip and given their handlers
// before `startgame` goes to the resume label, because the state entered there already shows,
// hides and arms them.
void Level::gameHandler() {
    tweenbox_ = piece("tweenbox", "invtweenbox", true);
    invUI_mc_ = piece("invUI_mc", "MinvUI", true);
    taskpan_ = piece("taskpan", "taskpan", true);
    zoomUI1_ = piece("zoomUI1", "zoomUI", false);
    settingMc_ = piece("settingMc", "setting_mc", true);
    Hand_mc1_ = piece("Hand_mc1", "Hand_mc", false);
    hintGlowA_ = piece("hintGlowA", "MHintani_mc1", false);
    hintGlow_ = piece("hintGlow", "MHintani_mc1", false);
    puzzle_design_ = piece("puzzle_design", "puzzle_design", true);
    mcGamePlayUI_ = piece("mcGamePlayUI", "MfGamePlayUI", true);
    GlowObjMc_ = piece("GlowObjMc", "MGlow_mc", false);
    level_comps_ = piece("level_comps", "level_comp1", false);
    spark1_ = piece("spark1", "hitspark", false);
    hintpanel_ = piece("hintpanel", "MHintpanel", false);
    gamezoom1_ = piece("gamezoom1", "MgameZoom", false);
    hintGlow2_ = piece("hintGlow2", "MHintani_mc2", false);
    pauseMc_ = piece("pauseMc", "MPauseUI", false);

    // The task card and the panels' frame.
    Clip card = gameMc_["taskcompl"];
    card["mpan"].addChild(taskpan_);
    gameMc_["zoomUI2"].addChild(zoomUI1_);
    gameMc_["zoomUI2"].hide();
    zoomUI1_.setInteractive(false);
    card.gotoAndStop(1);
    gameMc_["taskalpha"].hide();
    card.hide();
    card.setY(800);
    // With no card counted as showing, `roomHandler` is free to hide the card clip on the first
    // room entry.
    cardUp_ = false;
    mc("Mtxt").setInteractive(false);
    mc("p_mc").setInteractive(false);

    // Panels and layers.
    gameMc_["S_mc"].addChild(settingMc_);
    settingMc_.hide();
    GlowObjMc_.hide();
    gameMc_["mcContent.mcContainer.inventoryUI"].addChild(invUI_mc_);
    // The hint layers lie in the scene from the start, so they are hidden and take no input until
    // a hint needs them.
    for (const char* layer : {"DownHintpath_mc", "InvenHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc"}) {
        mc(layer).setInteractive(false);
        mc(layer).hide();
        mc(layer).gotoAndStop(1);
    }
    gameMc_["level_comp"].addChild(level_comps_);
    level_comps_.stop();
    level_comps_.hide();

    // The puzzle bar and the HUD.
    puzzle_design_["Menu"].onPress(scope_, [this] { onclickMenuSET(); });
    puzzle_design_["Earn_btn"].onPress(scope_, [this] { Earn_btnfun(); });
    puzzle_design_["hint_btn"].onPress(scope_, [this] { BghintFun(); });
    puzzle_design_.find("hint_btn.txt").show();
    puzzle_design_.find("skipbtn.txt").show();
    gameMc_["puzzlebtn"].addChild(puzzle_design_);
    puzzle_design_.hide();
    gameMc_["gamebtn"].addChild(mcGamePlayUI_);
    mcGamePlayUI_.show();
    gameMc_["pausebtn"].addChild(pauseMc_);
    hintpanel_.setInteractive(false);
    hintpanel_.gotoAndStop(2);
    mc("mcHintContainer").gotoAndStop(1);
    mc("mcHintContainer").hide();
    armSceneHint(true);
    mcGamePlayUI_["taskl"].gotoAndStop(1);
    mcGamePlayUI_["taskl"].onPress(scope_, [this] { tasknewfun(); });
    mcGamePlayUI_["Menu"].onPress(scope_, [this] { onclickMenu(); });
    mcGamePlayUI_["hint_btn"].onPress(scope_, [this] { BghintFun(); });
    mcGamePlayUI_.find("hint_btn.txt").hide();
    mcGamePlayUI_.find("txtobject_mc").hide();
    for (const char* marker : {"pobjMc", "pobjMc1"}) gameMc_.find(marker).setInteractive(false);
    for (int p = 1; p <= 5; ++p) gameMc_.find("mcContent").numbered("Hhit", p).setInteractive(false);
    mc("Invbox").gotoAndStop(book_.emptyFrame);
    pauseMc_.gotoAndStop(1);
    pauseMc_.hide();
    mc("Mtxt").hide();

    tweenanimation(tweenbox_, 1);
    tweenanimation(hintGlow_, 1);
    tweenanimation(hintGlow2_, 1);
    tweenanimation(hintGlowA_, 1);
    initStopMcs();
    updateCoins();
    NProgresscheck1();
    startgame();
    // The tutorial comes after `startgame`, when the resumed state is already on screen.
    if (book_.tutorial) tutorialAtStart();
}

void Level::initStopMcs() {
    // The flying item may be off the scene clip at this moment. Then `find` gives nothing and the
    // handle kept in `tween12_` stays in use, so the clip is not lost between plays.
    Clip flying = gameMc_.find("_tween12");
    if (flying) tween12_ = flying;
    tween12_.gotoAndStop(1);
    tween12_.hide();  // until a pick-up flies
    for (const char* layer : {"InvenHintpath_mc", "BGHintpath_mc", "FreeZoomHintpath_mc"}) mc(layer).gotoAndStop(1);
    gameMc_.find("taskcompl.txt").gotoAndStop(1);
    taskpan_.gotoAndStop(1);
    taskpan_.find("tpan").gotoAndStop(1);
}

void Level::tweenanimation(const Clip& clip, int mode) {
    // The clip is told apart by identity, so one that is neither the tween box nor one of the
    // three glows is left untouched. Mode 2 starts the animation and any other value rests it.
    if (clip == tweenbox_) {
        Clip spark = clip.find("mcSparkAnimation");
        if (mode == 2) {
            spark.gotoAndPlay(1);
        } else {
            spark.stop();
        }
    } else if (clip == hintGlow_ || clip == hintGlow2_ || clip == hintGlowA_) {
        // Frame 1 holds the running glow, frame 2 the idle one: a glow that played on would stop at once.
        clip.gotoAndStop(mode == 2 ? 1 : 2);
    }
}

void Level::updateCoins() {
    if (!shell_) return;
    // On a puzzle screen the refresh after a paid help also arms the explanation's close button.
    if (puzzle(label())) hintfuncom();
    std::string coins = std::to_string(shell_->charges().coins());
    mcGamePlayUI_.find("tCoin_txt").setText(coins);
    puzzle_design_.find("tCoin_txt").setText(coins);
    // The bar's hint tag names what a hint costs now: the price follows the balance.
    int price = shell_->charges().hintPrice();
    // A price of 30 reads "-30"; a price of zero reads "0", without the sign.
    puzzle_design_.find("hint_btn.txt.txt1").setText(price > 0 ? "-" + std::to_string(price) : "0");
}

// --- Start of play and the clock ---

void Level::startgame() {
    Clip bar = gameMc_.find("_mcScrollbar");
    // The old bar is destroyed before its successor is built. Assigning over it alone would
    // construct the new one first, with two bars bound to the same clip for a moment. Where the
    // scene has no bar clip the pointer stays null.
    scrollBar_.reset();
    if (bar) {
        scrollBar_ = std::make_unique<ScrollBar>(
            stage_, bar, [this](float p) { update(p); }, [this] { OncompleteFunctionend(); });
    }
    // With `backFrame_` empty, `downbtn` has nowhere to go back to and leaves the scene as it is.
    backFrame_.clear();
    lastobj_.clear();
    hintfuncom();
    pausevar_ = false;
    gamesound();
    stopClock();
    startClock();
    hideinventary();
    gameMc_.on(Event::Press, scope_, "zoomFun", [this](const ClipEvent& e) { zoomFun(e); });
    goTo(resumeLabel(currentlabel_));
    NProgresscheck1();
    // The resume label can itself be the end state. Going on would enter it a second time through
    // the `ended` test below.
    if (label() == "cong") return;
    if (ended()) {
        goTo("cong");
        return;
    }
    // Task numbers start at 1 while the vector starts at 0, so `tasvar3` belongs to `tasks[2]`.
    // The first task that is reached, has a route and is not ruled out by its `unlessCounter`
    // wins; play then goes there and skips both `reachOpenTasks` and `playStarted`.
    if (book_.resumesTaskRoutes) {
        for (int t = 1; t <= static_cast<int>(book_.tasks.size()); ++t) {
            const Task& task = book_.tasks[static_cast<std::size_t>(t - 1)];
            if (task.leadsTo.empty() || counter("tasvar" + std::to_string(t)) < 1) continue;
            if (!task.unlessCounter.empty() && counter(task.unlessCounter) >= 1) continue;
            goTo(task.leadsTo);
            return;
        }
    }
    reachOpenTasks();
    playStarted();
}

void Level::startClock() {
    // Cancelling first keeps a single timer running however often the clock is started; two would
    // count each second twice.
    stopClock();
    clock_ = scope_.every(1000ms, [this] { timerfun(); });
    // With a saved record the text is left alone here, and the next counted second writes the
    // resumed time.
    if (!record_ || !record_->has("saved")) mcGamePlayUI_.find("timeText").setText("00:00");
    updateCoins();
}

void Level::stopClock() {
    // An empty `TimerId` means that no clock runs, which is also what `clockRunning` reads, so the
    // handle has to be cleared along with the cancel.
    if (clock_ != TimerId{}) scope_.cancel(clock_);
    clock_ = {};
}

void Level::timerfun() {
    // The timer itself goes on ticking during a pause, at the end and under the settings; these
    // ticks are just not counted. The volume control and the tutorial tick below stand still with
    // them.
    if (pausevar_ || label() == "cong" || settingMc_.visible()) return;
    soundcontrolfun();
    ++timeCount_;
    saveKey("timeCount", Value(timeCount_));
    sec_ = twoDigits(timeCount_ % 60);
    // Minutes are not carried into hours: 3725 seconds show as "62:05".
    min_ = twoDigits(timeCount_ / 60);
    mcGamePlayUI_.find("timeText").setText(min_ + ":" + sec_);
    if (book_.tutorial) tutorialTick();
}

void Level::soundcontrolfun() {
    // The room's own volume applies while its panel layer is closed. An open panel, or a scene
    // that is no room, lowers the music to 0.3. As this runs from the clock, a change is heard at
    // the next counted second, not at once.
    const Room* r = room(label());
    bool open = r && !gameMc_["panell"].visible();
    audio_.setVolume(music_, open ? r->musicVolume : 0.3f);
}

// The strip runs along x: a scroll from 0 to 1 brings its last slots to the visible places.
void Level::update(float position) {
    if (pausevar_) return;
    Clip content = gameMc_["mcContent.mcContainer"];
    // The distance between two neighbouring home places gives the slot pitch. Index 2 must exist
    // for that, hence the size test; before the places are known the fixed 62 stands in.
    float pitch = home_.size() > 2 ? home_[2].x - home_[1].x : 62.f;
    int visible = 0;
    for (int p = 1; p <= 4; ++p) visible += gameMc_["mcContent"].numbered("Hhit", p) ? 1 : 0;
    // With 12 slots, 4 of them visible and a pitch of 62, the travel is 8 * 62 = 496, so a
    // position of 0.5 moves the strip to x = -248. A strip with no more slots than visible places
    // has a travel of 0 and stays put.
    float travel = pitch * static_cast<float>(std::max(0, book_.slots - std::max(visible, 1)));
    float x = -std::round(travel * position);
    scope_.tween(content, 500ms, {.x = x, .ease = Ease::ExpoOut}, [this] { OncompleteFunctionend(); });
}

void Level::OncompleteFunctionend() {
    // Reached from the scroll bar and from the end of the strip's tween, so an inventory display
    // that is still due is run once the slots have come to rest.
    if (reomvFin_) InventoryDisplay();
    hintnewvar_ = true;
}

// --- Navigation ---

void Level::zoomFun(const ClipEvent& event) {
    // One handler sorts presses by the name of the clip hit, and the order of the tests counts:
    // the fixed names come first, then room labels, then other names containing "zoom". A room
    // whose label contains "zoom" is therefore entered as a room. Names starting with "f" are kept
    // out of the last case.
    std::string name = event.target.name();
    if (name == "mcDownRight" || name == "mcUpLeft") {
        arrowPressed();
    } else if (name == "cong") {
        goTo("cong");
    } else if (name == "downbtn") {
        // While `closecheck_` is off the close is refused and `closeBarred` answers instead;
        // `closeBtn` and `closezoom` are held back by the same flag.
        if (closecheck_) {
            downbtn();
        } else {
            closeBarred();
        }
    } else if (name == "closeBtn") {
        if (closecheck_) {
            closeBtn();
        } else {
            closeBarred();
        }
    } else if (room(name)) {
        NewClickFun();
        GlowVisFalseFun();
        playsound("Marrowsnd");
        goTo(name);
    } else if (name.find("zoom") != std::string::npos && !name.starts_with("f")) {
        // The panel layer is put back to its first frame before the scene changes, so that no open
        // panel lies over the close-up.
        panel().gotoAndStop(1);
        panel().hide();
        GlowVisFalseFun();
        if (auto found = book_.closeUps.find(name); found != book_.closeUps.end()) HID_ = found->second;
        reomvFin_ = false;
        playsound("Marrowsnd");
        hintnewvar_ = true;
        // The scene clip must have a frame label of that name. Without one the panel is closed and
        // the sound played, but the scene stays where it is.
        if (gameMc_.frameOf(name) > 0) goTo(name);
    }
}

void Level::arrowPressed() {
    playsound("Marrowsnd");
    hintnewvar_ = true;
    if (reomvFin1_) TYROncompleteFunction();
    // During the guided part of the tutorial the glow stays up, since it is what leads the player
    // on. Outside it an arrow press clears the glow.
    bool guided = book_.tutorial && flag("tutostart1");
    if (!guided) GlowVisFalseFun();
    if (guided && !book_.rooms.empty() && label() == book_.rooms[0].label) HintCountFun1();
}

void Level::downbtn() {
    showPuzzleBar(false);
    reomvFin_ = false;
    GlowVisFalseFun();
    hintnewvar_ = true;
    mc("Mtxt").hide();
    if (!backFrame_.empty()) goTo(backFrame_);
    NewClickFun();
    hintfuncom();
    playsound("Mclosebtn");
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    mc("mcHintContainer").hide();
}

// Closes an inner view that lies on the panel layer; unlike `downbtn` it does not leave the scene.
void Level::closeBtn() {
    reomvFin_ = false;
    GlowVisFalseFun();
    for (int k = 1; k <= book_.slots; ++k) {
        // A slot's frame is the number of the item in it, so this finds the slot of the item whose
        // view was open. The slot is shown again and remembered as the current one; the search
        // ends at the first match.
        if (slot(k).currentFrame() == clickBoxFNo_) {
            globalMc_ = slot(k);
            lastobj_ = slot(k).name();
            slot(k).show();
            break;
        }
    }
    armSceneHint(true);
    playsound("Mclosebtn");
    // The new serial drops the steps that `later` still holds for the view being closed; without
    // it they could act on the scene behind.
    ++viewSerial_;
    panel().hide();
    panel().gotoAndStop(1);
    for (int k = 1; k <= book_.slots; ++k) cell(k).gotoAndStop(1);
    GroupObjFun();
    Groupinerfun();
    NewClickFun();
    hintfuncom();
    restoreScene();
    hintnewvar_ = true;
    mc("mcHintContainer").hide();
}

void Level::repausefun() {
    pausevar_ = false;
    pauseMc_.hide();
    pauseMc_.gotoAndStop(1);
    gamesound();
    hintnewvar_ = true;
}

// --- Sounds ---

void Level::playsound(std::string_view sound) {
    // These sounds go through the shell. `playsoundk` plays on the level's own effect channel
    // instead, where a new sound cuts off the one before and `closezoom` can silence it.
    if (effctsound_ && shell_) shell_->Playsound(sound);
}

void Level::playsoundk(std::string_view sound) {
    if (!effctsound_ || sound.empty()) return;
    audio_.stop(effect_);
    effect_ = audio_.play(std::string(sound) + book_.soundSuffix);
}

void Level::gamesound() {
    // The old track is stopped before anything is decided, so a scene that is no room, a room
    // without a track and music switched off all end in silence. The handle is cleared too, so
    // that later calls do not address a stopped channel.
    audio_.stop(music_);
    music_ = {};
    const Room* r = room(label());
    std::string track = r ? music(*r) : std::string();
    if (!track.empty() && bgsoundon_) music_ = audio_.loop(track);
}

// --- Rooms and panels ---

void Level::armSceneHint(bool live) {
    Clip button = mcGamePlayUI_.find("s_hint");
    button.setAlpha(live ? 1.f : 0.5f);
    // A dimmed button still answers: it points the player out of the close-up, unless the book
    // says that dimming changes the looks alone.
    if (live || book_.hintDisplay.sceneHintOnlyDims) {
        button.onPress(scope_, [this] { newBghintFun(); });
    } else {
        button.onPress(scope_, [this] { pointOutOfCloseUp(); });
    }
}

void Level::roomHandler(const Room& r) {
    keepLabel();
    panel().hide();
    if (r.startsMusic) gamesound();
    // A card left over from an earlier play goes; one still being shown stays up until it has gone out,
    // as input comes back only then.
    if (!cardUp_) gameMc_["taskcompl"].hide();
    if (r.armsSceneHint) armSceneHint(true);
    // A mark of 0 means that the room has none, and `labclose` keeps the value of an earlier room.
    if (r.sceneMark) setCounter("labclose", r.sceneMark);
    if (!r.visitCounter.empty()) setCounter(r.visitCounter, 1);
    if (r.opensInput) enabletrue();
    if (book_.usedItemsOnEntry) {
        for (const UsedItem& used : book_.usedItems) {
            // With `atLeast` 2, an item whose counter stands at 1 stays in the strip and goes at
            // the first entry after the counter reaches 2.
            if (counter(used.counter) >= used.atLeast) visiblefalse(used.item);
        }
    }
    GlitterFun();
    showPuzzleBar(false);
    panel().hide();
    mc("Mtxt").hide();
    moviefun();
    // The hot spots are the extra panels followed by the room's range: extras {9} with a range of
    // 3 to 5 arm `mov9`, `mov3`, `mov4` and `mov5`.
    std::vector<int> spots = r.alsoPanels;
    for (int n = r.firstPanel; n <= r.lastPanel; ++n) spots.push_back(n);
    for (int n : spots) {
        Clip spot = gameMc_.numbered("mov", n);
        spot.onPress(scope_, [this, spot] { phitfun(spot); });
    }
    // The content's hook runs after the hot spots are armed, so it has the last word on which of
    // them show or react as the counters stand.
    restoreScene();
    NProgresscheck1();
    enteredRoom(r);
}

void Level::showPuzzleBar(bool puzzleOn) {
    mcGamePlayUI_.setVisible(!puzzleOn);
    gameMc_.find("mcContent").setVisible(!puzzleOn);
    gameMc_.find("_mcScrollbar").setVisible(!puzzleOn);
    puzzle_design_.setVisible(puzzleOn);
    // A screen entered or left never shows the plate of a solve before it.
    puzzle_design_.find("solved").hide();
}

void Level::GlitterFun() {
    const Room* r = currentRoom();
    if (!r) return;
    for (int n = r->firstPanel; n <= r->lastPanel; ++n) {
        Clip sparkle = gameMc_.numbered("mov", n).find("gl");
        // The sparkle lies inside the hot spot and must not catch the press meant for it.
        sparkle.setInteractive(false);
        if (glitter_on_ && spotGlitters(n)) {
            sparkle.show();
            sparkle.gotoAndPlay(2);
        } else {
            sparkle.gotoAndStop(1);
            sparkle.hide();
        }
    }
}

void Level::phitfun(const Clip& spot) {
    // The number in the clip's name picks the panel: a press on `mov7` opens the frame labelled
    // "a7".
    int n = spot.nameNumber();
    armSceneHint(false);
    GlowVisFalseFun();
    hintnewvar_ = false;
    playsound("panel");
    ++viewSerial_;
    Clip layer = panel();
    layer.show();
    layer.gotoAndStop("a" + std::to_string(n));
    enablefalse();
    layer.find("setx").hide();
    layer["but"].hide();
    // The opening ends at once: the close button, the panel armed, input back.
    hintnewvar_ = true;
    layer["but"].show();
    layer["but"].onPress(scope_, [this] { closezoom(); });
    moviefun();
    enabletrue();
    // The panel is armed a second time now that the gate is open. An `armPanel` override must
    // therefore bear being run twice for one opening, without counting or adding anything double.
    moviefun();
}

void Level::moviefun() {
    Clip layer = panel();
    layer.stop();
    const Room* r = currentRoom();
    if (!r) return;
    std::string view(layer.currentLabel());
    // Label "a12" gives panel 12. A label that does not start with "a" falls back to the frame
    // number, and a panel that the current room does not hold is not armed.
    int n = view.starts_with("a") ? std::atoi(view.c_str() + 1) : layer.currentFrame();
    if (r->holdsPanel(n)) armPanel(n);
}

void Level::closezoom() {
    if (book_.tutorial && flag("tutostart1") && !closecheck_) {
        closeBarred();
        return;
    }
    // A sound started inside the panel is cut off, so that it does not run on over the room.
    audio_.stop(effect_);
    NewClickFun();
    enablefalse();
    armSceneHint(true);
    Clip layer = panel();
    const Room* r = currentRoom();
    std::string view(layer.currentLabel());
    int n = view.starts_with("a") ? std::atoi(view.c_str() + 1) : 0;
    // Three cases follow: a panel of the room closes through `panelcomplete`, a puzzle screen also
    // returns to its `back` scene, and for anything else the layer is just put away.
    if (r && r->holdsPanel(n)) {
        layer["but"].hide();
        panelcomplete();
        reomvFin_ = false;
        GlowVisFalseFun();
        CFrameL_ = 0;
    } else if (const PuzzleScreen* p = puzzle(label())) {
        layer["but"].hide();
        ++viewSerial_;
        layer.hide();
        layer.gotoAndStop(1);
        GlowVisFalseFun();
        CFrameL_ = 0;
        restoreScene();
        goTo(p->back);
    } else {
        ++viewSerial_;
        layer.hide();
        layer.gotoAndStop(1);
        GlowVisFalseFun();
        CFrameL_ = 0;
    }
    mc("mcHintContainer").hide();
    // Whatever was open, the level takes input again.
    enabletrue();
    playsound("Mclosebtn");
}

void Level::panelcomplete() {
    bool noteDue = book_.tutorial && counter(book_.tutorialCounter) >= 2;
    hintnewvar_ = !noteDue;
    ++viewSerial_;
    panel().hide();
    panel().gotoAndStop(1);
    restoreScene();
    // Set again because `restoreScene` is the content's own code and may have changed the flag
    // meanwhile.
    hintnewvar_ = !noteDue;
    if (currentRoom()) enabletrue();
}

// --- Puzzle screens ---

void Level::startpuzzz(const PuzzleScreen& screen) {
    // Kept so that the answer to a skip request can be matched to this screen in `funskip1Puzzle`.
    videoID1_ = screen.skipId;
    updateCoins();
    showPuzzleBar(true);
    puzzle_design_["skipbtn"].onPress(scope_, [this] { add_skipfun(); });
    puzzle_design_["resetbtn"].show();
    puzzle_design_["resetbtn"].onPress(scope_, [this] { resetbtfun(); });
    puzzle_design_["identy"].show();
    puzzle_design_["identy"].onPress(scope_, [this] { identyFun1(); });
    puzzle_design_["Menu"].onPress(scope_, [this] { onclickMenuSET(); });
    puzzle_design_["Earn_btn"].onPress(scope_, [this] { Earn_btnfun(); });
    puzzle_design_["hint_btn"].onPress(scope_, [this] { BghintFun(); });
    LevelCharges& charges = shell_->charges();
    puzzle_design_.find("skipbtn.txt").setVisible(!charges.skipPaid(level(), screen.skipId));
    // The price stands on the hint button until the picture that its hint shows here has been paid for.
    const HintRule* hint = applyingHint();
    // Where the hint that applies here is an explanation, its own picture is the one charged for;
    // otherwise it is the rules picture. The charge number is the book's explanation base plus the
    // picture, so a base of 100 and picture 3 would ask about 103.
    int hintPicture =
        hint && hint->target.kind == HintTarget::Kind::Explanation ? hint->target.number : screen.rulesFrame;
    puzzle_design_.find("hint_btn.txt")
        .setVisible(!charges.hintPaid(level(), book_.hintNumbers.explanation + hintPicture));
}

void Level::resetbtfun() {
    playsound("Marrowsnd");
    const PuzzleScreen* p = puzzle(label());
    if (!p) return;
    if (p->resetByLabel) {
        goTo("reset");
        return;
    }
    // The stage flags are cleared before the pieces are set out, so that `restartPuzzle` finds the
    // puzzle at its beginning. Screens reset by label leave this to the "reset" state.
    for (const std::string& stage : p->clearOnClose) setFlag(stage, false);
    restartPuzzle(*p);
}

void Level::identyFun1() {
    playsound("Marrowsnd");
    const PuzzleScreen* p = puzzle(label());
    Clip explanation = mc("mcHintContainer");
    // A press while the explanation is already up changes nothing, unless the book wants the rules
    // shown at every press.
    if (!p || (explanation.visible() && !book_.rulesEveryPress)) return;
    explanation.show();
    explanation.gotoAndStop(p->rulesFrame);
    explanation.find("but").onPress(scope_, [this] { hideHint(); });
}

void Level::add_skipfun() {
    playsound("Marrowsnd");
    playsound("Marrowsnd");
    auto paid = scope_.guard([this](bool granted) { funskip1Puzzle(granted); });
    LevelCharges& charges = shell_->charges();
    // A skip paid for earlier is not charged again. Both calls answer through the same callback,
    // so the landing does not depend on which one was made.
    if (charges.skipPaid(level(), videoID1_)) {
        charges.reduceSkip(paid, level(), videoID1_);
    } else {
        charges.deductSkipPuzzleCoins(paid, level(), videoID1_);
    }
}

void Level::funskip1Puzzle(bool paid) {
    const PuzzleScreen* p = puzzle(label());
    // A skip paid for a screen that is gone lands nowhere and leaves input alone.
    if (!paid || !p || p->skipId != videoID1_) {
        updateCoins();
        return;
    }
    puzzle_design_.find("skipbtn.txt").hide();
    updateCoins();
    enablefalse();
    // Only raised: a counter that went on past the solve must not fall back.
    if (!p->skipCounter.empty() && counter(p->skipCounter) < 1) setCounter(p->skipCounter, 1);
    // The delayed step keeps its own copy, because once `goTo` has left the puzzle the label no
    // longer leads to this screen, and `skipLanded` still needs it.
    const PuzzleScreen screen = *p;
    later(screen.skipDelay, [this, screen] {
        if (screen.skipPanel == 0) {
            goTo(screen.skipRoom);
        } else {
            landOnPanel(screen.skipRoom, screen.skipPanel);
        }
        if (book_.progressBy.skip) NProgresscheck();
        skipLanded(screen);
    });
    updateCoins();
}

void Level::landOnPanel(const std::string& roomLabel, int number) {
    // The room comes first: its entry hides the panel layer, so a panel opened before it would be
    // closed again.
    goTo(roomLabel);
    Clip layer = panel();
    layer.show();
    layer.gotoAndStop("a" + std::to_string(number));
    gameMc_.on(Event::Press, scope_, "zoomFun", [this](const ClipEvent& e) { zoomFun(e); });
    layer["but"].show();
    layer["but"].onPress(scope_, [this] { closezoom(); });
    const Room* r = room(roomLabel);
    // A room with `opensInput` has already opened the gate on entry; for the others it is opened
    // here, or the panel would take no press.
    if (r && !r->opensInput) enabletrue();
    armPanel(number);
}

void Level::puzzleSolved(std::function<void()> land) {
    // A board that finishes its last move after its screen was closed leads nowhere.
    const PuzzleScreen* p = puzzle(label());
    if (!p) return;
    // A game left in this moment comes back in the room the solve leads to, not to a board set out anew.
    if (!p->skipRoom.empty()) saveKey("labelname", Value(p->skipRoom));
    // With the gate shut no further move can disturb the solved board during the hold. `later`
    // opens it again, also when the screen was left meanwhile.
    enablefalse();
    GlowVisFalseFun();
    mc("mcHintContainer").hide();
    Clip plate = puzzle_design_.find("solved");
    plate.show();
    plate.gotoAndPlay(1);
    playsound("Msolved");
    // `land` is moved into the step because it runs long after this call has returned. The plate
    // is taken down before it, so it does not show over the scene that follows.
    later(kSolvedHold, [this, land = std::move(land)] {
        puzzle_design_.find("solved").hide();
        land();
    });
}

void Level::closezoomfun51() {
    // Looked up before `goTo` changes the label. Off a puzzle screen the function still frees the
    // input and clears the message and glow, then stops.
    const PuzzleScreen* p = puzzle(label());
    gameMc_.find("butt").offPress(scope_);
    mc("Mtxt").hide();
    enabletrue();
    playsound("Mclosebtn");
    GlowVisFalseFun();
    if (!p) return;
    // Half-finished stages are forgotten before the scene changes, so neither the scene shown next
    // nor a later visit finds them set.
    for (const std::string& stage : p->clearOnClose) setFlag(stage, false);
    goTo(p->closeTo);
    Clip layer = panel();
    if (layer.visible()) {
        layer.hide();
        layer.gotoAndStop(1);
    }
    mc("mcHintContainer").hide();
    // Run last, with the panel and the explanation gone, so the scene is set from the flags as
    // they now stand.
    restoreScene();
}

}  // namespace tamboril::engine
