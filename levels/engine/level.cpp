// The container: hand-over, the label states, the record, tasks, completion and the menu.
#include "levels/engine/level.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "levels/contract/level_charges.h"
#include "levels/contract/level_host.h"
#include "platform/stage.h"

namespace tamboril::engine {

bool Test::holds(const Level& level) const {
    int v = level.counter(counter);
    switch (op) {
        case Op::Below:
            return v < value;
        case Op::AtLeast:
            return v >= value;
        case Op::Is:
            return v == value;
    }
    return false;
}

bool allHold(const Tests& tests, const Level& level) {
    return std::all_of(tests.begin(), tests.end(), [&](const Test& t) { return t.holds(level); });
}

bool anyHolds(const Tests& tests, const Level& level) {
    return tests.empty() || std::any_of(tests.begin(), tests.end(), [&](const Test& t) { return t.holds(level); });
}

namespace {

std::string taskKey(int task) {
    return "tasvar" + std::to_string(task);
}

// The labels every level has beside its rooms, zoom scenes and puzzle screens.
constexpr std::string_view stateLabels[] = {"empty", "start", "inst", "game", "reset", "cong"};

}  // namespace

Level::Level(const LevelPlatform& platform, LevelBook book)
    : book_(std::move(book)),
      stage_(platform.stage),
      audio_(platform.audio),
      assets_(platform.assets),
      placed_(static_cast<std::size_t>(book_.slots + 1), false),
      home_(static_cast<std::size_t>(book_.slots + 1)),
      scope_(platform.stage) {
    gameMc_ = stage_.create(assets_, book_.sceneClass);
    // Whatever its class, the scene clip answers to the name the shell and the test driver look for.
    gameMc_.setName("gameMc");
    gameMc_.stop();
    bindLabels();
    // Named as the engine's own: while this constructor runs, no class made on it exists yet.
    Level::resets();
}

Level::~Level() {
    stage_.foresee({});
    if (scrollBar_) scrollBar_.reset();
    gameMc_.removeFromParent();
}

// --- Labels ---

void Level::bindLabels() {
    for (const auto& entry : gameMc_.labels()) {
        const std::string name = entry.name;
        bool known = std::find(std::begin(stateLabels), std::end(stateLabels), name) != std::end(stateLabels) ||
                     room(name) || puzzle(name) || (name.starts_with("zoom") && name.size() == 5) ||
                     book_.closeUps.contains(name);
        if (!known) continue;
        gameMc_.setFrameScript(scope_, name, [this, name] { runLabel(name); });
    }
}

void Level::runLabel(const std::string& name) {
    ++viewSerial_;
    if (name == "empty") {
        goTo("start");
    } else if (name == "start") {
        startHandler();
    } else if (name == "inst") {
        instHandler();
    } else if (name == "game") {
        gameHandler();
    } else if (name == "reset") {
        resetHandler();
    } else if (name == "cong") {
        congHandler();
    } else if (const Room* r = room(name)) {
        roomHandler(*r);
    } else if (const PuzzleScreen* p = puzzle(name)) {
        if (p->resumable) keepLabel();
        backFrame_ = p->back;
        enabletrue();
        mc("Mtxt").hide();
        panel().hide();
        panel().gotoAndStop(1);
        gameMc_.find("butt").onPress(scope_, [this] { closezoomfun51(); });
        zoomID_ = p->zoomId;
        hintId_ = p->rulesFrame;
        startpuzzz(*p);
        restartPuzzle(*p);
    } else {
        zoomHandler(name);
    }
    foreseeViews();
}

void Level::foreseeViews() {
    std::vector<SoonPicture> soon;
    const auto add = [&soon](std::vector<SoonPicture> more) {
        soon.insert(soon.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    const std::string here(label());
    Clip layer = gameMc_.find("panell");
    if (const Room* r = room(here)) {
        for (int n = r->firstPanel; n <= r->lastPanel; ++n) add(layer.picturesAt("a" + std::to_string(n)));
        for (int n : r->alsoPanels) add(layer.picturesAt("a" + std::to_string(n)));
    }
    // The scene's arrows are clips named after the label they lead to.
    std::vector<std::string> ways;
    const auto walk = [&](auto&& self, const Clip& clip, int depth) -> void {
        for (const Clip& child : clip.children()) {
            const std::string& name = child.name();
            const bool leads =
                room(name) || book_.closeUps.contains(name) || (name.starts_with("zoom") && gameMc_.frameOf(name) > 0);
            if (leads && name != here && std::find(ways.begin(), ways.end(), name) == ways.end()) {
                ways.push_back(name);
            }
            if (depth < 3 && child != layer) self(self, child, depth + 1);
        }
    };
    walk(walk, gameMc_, 0);
    for (const std::string& way : ways) add(gameMc_.picturesAt(way));
    for (const InnerView& view : book_.innerViews) {
        if (view.room.empty() || view.room == here) add(layer.picturesAt("iner" + std::to_string(view.view)));
    }
    stage_.foresee(std::move(soon));
}

void Level::goTo(std::string_view target) {
    ++viewSerial_;
    gameMc_.gotoAndStop(target);
}

void Level::later(Milliseconds delay, std::function<void()> step) {
    int serial = viewSerial_;
    scope_.after(delay, [this, serial, step = std::move(step)] {
        if (serial != viewSerial_) {
            // The view that the step was meant for is gone: it must not act, but input comes back.
            enabletrue();
            return;
        }
        step();
    });
}

const Room* Level::room(std::string_view name) const {
    for (const Room& r : book_.rooms) {
        if (r.label == name) return &r;
    }
    return nullptr;
}

const PuzzleScreen* Level::puzzle(std::string_view name) const {
    for (const PuzzleScreen& p : book_.puzzles) {
        if (p.label == name) return &p;
    }
    return nullptr;
}

Clip Level::mc(std::string_view path) const {
    return gameMc_[path];
}

Clip Level::panel() const {
    return gameMc_["panell"];
}

std::string Level::openView() const {
    Clip layer = gameMc_.find("panell");
    if (!layer || !layer.visible()) return {};
    return std::string(layer.currentLabel());
}

bool Level::playing() const {
    std::string_view now = label();
    return now != "add" && now != "empty" && now != "start" && now != "inst" && now != "cong";
}

std::string_view Level::language() const {
    return shell_ ? shell_->Language() : std::string_view(Language_);
}

void Level::keepLabel() {
    currentlabel_ = std::string(label());
    saveKey("labelname", Value(currentlabel_));
    saveKey("saved", Value("saved"));
}

// --- Hand-over and title ---

void Level::getAccess(LevelHost& shell, Object options, std::string_view language, int level) {
    shell_ = &shell;
    obj_ = std::move(options);
    Language_ = std::string(language);
    WalkThrough_url_no_ = level;
    bbj_ = shell.game(level);
    // The record is bound and read at once: the hand-over asks for play, and may go on to "game", before
    // the title's state has run. A saved game must not look like a new one then, or that question wipes
    // it, nor start play from counters that were never read.
    record_ = bbj_;
    if (record_->has("saved")) sharedfun();
    glitter_on_ = shell.glitter_on();
    effctsound_ = shell.effctsound();
    bgsoundon_ = shell.bgsoundon();
    goTo("empty");
}

void Level::setSoundFlags(bool effctsound, bool bgsoundon) {
    effctsound_ = effctsound;
    bgsoundon_ = bgsoundon;
}

void Level::startHandler() {
    // The title always takes presses, also when the level was handed over again in mid-animation.
    gameMc_.setInteractive(true);
    gameMc_.find("taskalpha").hide();
    gameMc_.find("taskcompl").hide();
    cardUp_ = false;
    auto place = [this](const char* holder, const char* className) {
        Clip into = gameMc_[holder];
        into.removeAddedChildren();
        Clip made = shell_ ? shell_->getClass(className) : Clip();
        into.addChild(made);
        return made;
    };
    titilepage_ = place("titilebtn", "MtitileMc");
    MSharepopup_ = place("sharebtn", "MSharepop");
    MSharepopup_.hide();
    btnPlay_ = place("playbt", "Mplaybtn");
    btnPlay_.onPress(scope_, [this] { btnPlayclickfun(); });
    btnContinue_ = place("btnCon", "MbtnContinue");
    fcall();
    if (shell_) shell_->levelplaycontxy();
}

void Level::btnPlayclickfun() {
    playsound("Marrowsnd");
    MSharepopup_.hide();
    if (!record_ || !record_->has("saved")) {
        resets();
        clearRecord();
        goTo("inst");
        return;
    }
    MSharepopup_.show();
    MSharepopup_["btnPlay"].onPress(scope_, [this] { btnPlayclickfun1(); });
    MSharepopup_["btnContinue"].onPress(scope_, [this] { btnContinueclickfun(); });
}

void Level::btnPlayclickfun1() {
    MSharepopup_["btnPlay"].offPress(scope_);
    MSharepopup_.hide();
    playsound("Marrowsnd");
    resets();
    clearRecord();
    goTo("inst");
}

void Level::btnContinueclickfun() {
    playsound("Marrowsnd");
    btnContinue_.offPress(scope_);
    goTo("game");
}

void Level::instHandler() {
    Clip into = gameMc_["imc"];
    into.removeAddedChildren();
    instmc_ = shell_ ? shell_->getClass("instUI") : Clip();
    into.addChild(instmc_);
    gameMc_.find("Ttxt1").setInteractive(false);
    instmc_["nxtbtn"].onPress(scope_, [this] {
        playsound("Marrowsnd");
        goTo("game");
    });
}

void Level::zoomHandler(const std::string& name) {
    keepLabel();
    Clip layer = gameMc_.find("panell");
    layer.hide();
    layer.gotoAndStop(1);
    if (name == "zoom1" || name == "zoom4" || name == "zoom6")
        backFrame_ = book_.rooms.empty() ? "" : book_.rooms[0].label;
    if (name == "zoom2") backFrame_ = "zoom1";
    if (name == "zoom3") backFrame_ = "zoom2";
    if (name == "zoom2" || name == "zoom4") gameMc_.find("Mtxt").hide();
    if (name == "zoom5") GlowVisFalseFun();
    if (name != "zoom3" && name != "zoom4" && name != "zoom5") enabletrue();
    enteredCloseUp(name);
}

void Level::resetHandler() {
    goTo(currentlabel_);
}

// --- Record ---

std::vector<std::string> Level::engineCounters() const {
    std::vector<std::string> names = {"procount", "task1", "task2", "Gobj1", "labclose"};
    for (int t = 1; t <= static_cast<int>(book_.tasks.size()); ++t) names.push_back(taskKey(t));
    for (const Room& r : book_.rooms) {
        if (!r.visitCounter.empty()) names.push_back(r.visitCounter);
    }
    for (const PuzzleScreen& p : book_.puzzles) {
        if (!p.skipCounter.empty()) names.push_back(p.skipCounter);
    }
    if (!book_.endedCounter.empty()) names.push_back(book_.endedCounter);
    if (!book_.tutorialAnswered.empty()) names.push_back(book_.tutorialAnswered);
    return names;
}

std::vector<std::string> Level::engineFlags() const {
    if (!book_.tutorial) return {};
    return {"tutostart1", "tutofinish1", "tutofinish2", "tutofinish3"};
}

int Level::counter(std::string_view name) const {
    auto found = counters_.find(name);
    if (found != counters_.end()) return found->second;
    return flag(name) ? 1 : 0;
}

void Level::setCounter(std::string_view name, int value) {
    counters_.insert_or_assign(std::string(name), value);
    saveKey(name, Value(value));
}

bool Level::flag(std::string_view name) const {
    auto found = flags_.find(name);
    return found != flags_.end() && found->second;
}

void Level::setFlag(std::string_view name, bool value) {
    flags_.insert_or_assign(std::string(name), value);
    saveKey(name, Value(value));
}

void Level::saveKey(std::string_view name, Value value) {
    if (record_) record_->set(name, std::move(value));
}

void Level::fcall() {
    record_ = bbj_;
    if (!record_->has("saved")) {
        resets();
        btnContinue_.show();
        btnContinue_.setAlpha(0.5f);
        btnContinue_.offPress(scope_);
    } else {
        sharedfun();
        btnContinue_.show();
        btnContinue_.setAlpha(1);
        btnContinue_.onPress(scope_, [this] { btnContinueclickfun(); });
    }
}

void Level::sharedfun() {
    const Object& data = *record_;
    // A saved label that names no state of this level resumes in the first room.
    std::string saved = data.get("labelname").toText();
    bool playable = room(saved) || puzzle(saved) || (saved.starts_with("zoom") && gameMc_.frameOf(saved) > 0);
    currentlabel_ = playable ? saved : (book_.rooms.empty() ? "main1" : book_.rooms[0].label);
    invFrameHint_.clear();
    for (int f : data.get("invFrameHint").toList().ints()) invFrameHint_.push_back(f);
    arrShownHint_.clear();
    for (int h : data.get("arrShownHint").toList().ints()) arrShownHint_.push_back(h);
    timeCount_ = data.get("timeCount").toInt();
    for (const auto& list : {engineCounters(), book_.counters}) {
        for (const std::string& name : list) counters_.insert_or_assign(name, data.get(name).toInt());
    }
    for (const auto& list : {engineFlags(), book_.flags}) {
        for (const std::string& name : list) flags_.insert_or_assign(name, data.get(name).toBool());
    }
}

void Level::resets() {
    counters_.clear();
    flags_.clear();
    for (const auto& list : {engineCounters(), book_.counters}) {
        for (const std::string& name : list) counters_.insert_or_assign(name, 0);
    }
    for (const auto& list : {engineFlags(), book_.flags}) {
        for (const std::string& name : list) flags_.insert_or_assign(name, false);
    }
    invFrameHint_.clear();
    arrShownHint_.clear();
    currentlabel_ = book_.rooms.empty() ? "main1" : book_.rooms[0].label;
    timeCount_ = 0;
    removegame_ = false;
    // Close buttons work again after a skip in guided mode, so that a replay is not stuck.
    closecheck_ = true;
    if (shell_) {
        effctsound_ = shell_->effctsound();
        bgsoundon_ = shell_->bgsoundon();
    }
}

void Level::clearRecord() {
    record_ = Object();
    if (shell_) shell_->storeData1(record_);
}

void Level::releaseRecord(Object emptyRecord) {
    bbj_ = std::move(emptyRecord);
    record_.reset();
}

// --- Completion ---

void Level::congHandler() {
    enabletrue();
    NProgresscheck1();
    // Play is over: a card still on its way out would lie over the congratulation's buttons.
    hideTaskCard();
    // The strip lies over the bottom of the congratulation: play is over, so it goes.
    mc("mcContent").hide();
    mc("_mcScrollbar").hide();
    auto& cache = shell_->levelUiCache();
    auto found = cache.find("Tamboril_mcGameCong");
    if (found == cache.end()) {
        mcGameCong_ = shell_->getClass("MfgameCong");
        cache["Tamboril_mcGameCong"] = mcGameCong_;
    } else {
        mcGameCong_ = found->second;
        mcGameCong_.gotoAndStop(2);
        mcGameCong_.gotoAndStop(1);
    }
    gameMc_["congUI"].addChild(mcGameCong_);
    int t = timeCount_;
    int par = book_.parTime;
    int stars = t <= par ? 5 : t <= par + 300 ? 4 : t <= par + par ? 3 : 0;
    int score = book_.scoreBase - (t - par);
    shell_->setStarCount(stars);
    shell_->setTimeValue(t);
    mcGameCong_.find("scorepan.score1").setText(std::to_string(score));
    shell_->shared_object(WalkThrough_url_no_, score);
    resets();
    clearRecord();
}

void Level::removel() {
    audio_.stopAll();
    music_ = {};
    effect_ = {};
    stopClock();
    // A drag cut short by leaving ends as a release outside the level would end it.
    if (clicked_) endDrag(true);
    for (int k = 1; k <= book_.slots; ++k) slot(k).off(Event::Press, scope_, "downFun");
    gameMc_.off(Event::Leave, scope_, "upFun1");
    gameMc_.off(Event::Release, scope_, "upFun");
    gameMc_.off(Event::Press, scope_, "zoomFun");
}

void Level::attachInput() {
    Clip strip = gameMc_.find("mcContent.mcContainer");
    for (int k = 1; k <= book_.slots; ++k) {
        slot(k).on(Event::Press, scope_, "downFun", [this](const ClipEvent& e) { downFun(e); });
    }
    if (strip) {
        gameMc_.on(Event::Leave, scope_, "upFun1", [this] {
            if (clicked_) endDrag(true);
        });
        gameMc_.on(Event::Release, scope_, "upFun", [this] { upFun(); });
    }
    gameMc_.on(Event::Press, scope_, "zoomFun", [this](const ClipEvent& e) { zoomFun(e); });
}

// --- Tasks ---

void Level::checkTasks() {
    int reached = 0;
    for (int t = 1; t <= static_cast<int>(book_.tasks.size()); ++t) {
        const Task& task = book_.tasks[static_cast<std::size_t>(t - 1)];
        if (counter(taskKey(t)) < 1 && allHold(task.reached, *this)) {
            setCounter(taskKey(t), 1);
            ++reached;
        }
    }
    // Tasks taken one by one each bring their card, so that each gets its acknowledgement.
    if (book_.tasksOneByOne) {
        for (int k = 0; k < reached; ++k) taskappearfun();
    } else if (reached) {
        taskappearfun();
    }
}

void Level::reachOpenTasks() {
    // A task whose step was saved before its card came up (the player left in between) is reached now,
    // and any task still waiting for its acknowledgement shows its card again.
    bool waiting = false;
    for (int t = 1; t <= static_cast<int>(book_.tasks.size()); ++t) {
        const Task& task = book_.tasks[static_cast<std::size_t>(t - 1)];
        if (counter(taskKey(t)) < 1 && allHold(task.reached, *this)) setCounter(taskKey(t), 1);
        waiting = waiting || counter(taskKey(t)) == 1;
    }
    if (waiting) {
        scope_.soon([this] {
            if (playing()) taskappearfun();
        });
    }
}

namespace {

// The card slides up or out in a second, and its tick stands a second once the card has arrived, so
// that a player reads "done" before the card turns to the next task. How long that task stands before
// the card goes is the level's own (`taskStopDelay`).
constexpr Milliseconds cardSlide{1000};
constexpr Milliseconds doneReading{1000};

int firstOpenTask(const Level& level, int tasks) {
    if (level.book().tasksOneByOne) {
        // The first task still open whose task before it is reached; 0 keeps the card's text.
        for (int t = 1; t <= tasks; ++t) {
            if (level.counter(taskKey(t)) < 1 && (t == 1 || level.counter(taskKey(t - 1)) >= 1)) return t;
        }
        return 0;
    }
    // The text of the first task not reached; with every task reached, the last.
    int frame = 1;
    for (int t = 2; t <= tasks; ++t) {
        if (level.counter(taskKey(t - 1)) >= 1 && level.counter(taskKey(t)) < 1) frame = t;
    }
    return frame;
}

}  // namespace

void Level::taskappearfun() {
    int tasks = static_cast<int>(book_.tasks.size());
    Clip card = gameMc_["taskcompl"];
    hintnewvar_ = false;
    GlowVisFalseFun();
    playsound("taskopen");
    enablefalse();
    NProgresscheck1();
    cardUp_ = true;
    card.show();
    gameMc_["taskalpha"].setVisible(book_.taskBackdrop);
    card.gotoAndStop(1);
    gameMc_.find("Mtxt").hide();
    if (int text = firstOpenTask(*this, tasks)) card["txt"].gotoAndStop(text);

    auto slideIn = [this, card](std::function<void()> then) {
        scope_.tween(card, cardSlide, {.y = 430.f}, std::move(then));
    };
    bool started = false;
    if (counter("task1") < 1) {
        setCounter("task1", 1);
        slideIn([this] { taskStop(); });
        started = true;
    }
    taskpan_.find("a1").hide();
    taskpan_.find("txt").hide();
    taskpan_.find("tpan").gotoAndStop(1);

    bool anyReached = false, allReached = tasks > 0;
    for (int t = 1; t <= tasks; ++t) {
        anyReached = anyReached || counter(taskKey(t)) == 1;
        allReached = allReached && counter(taskKey(t)) >= 1;
    }
    if (anyReached || allReached) {
        playsound("tasktick");
        card["txt"].gotoAndStop(tasks + 1);
        // The note that a new task waits is not shown once the last task is reached: none waits.
        taskpan_.find("txt").setVisible(!allReached);
        taskpan_.find("tpan").gotoAndStop(2);
        taskpan_.find("a1").show();
        slideIn({});
    }
    if (anyReached) {
        // The acknowledgement belongs to no view: it comes whatever the screen shows by then, once the
        // card has stood up with its tick long enough to be read.
        scope_.after(cardSlide + doneReading, [this] {
            if (playing()) TaskAdShow();
        });
    } else if (!started) {
        // A showing with nothing to acknowledge ends by itself, so that the card never stays up.
        slideIn([this] { taskStop(); });
    }
}

void Level::tasknewfun() {
    hintnewvar_ = false;
    taskappearfun();
    GlowVisFalseFun();
}

void Level::TaskAdShow() {
    if (shell_) shell_->TaskcompletedFun();
}

void Level::funActionTaskCompleted() {
    int tasks = static_cast<int>(book_.tasks.size());
    int acknowledged = 0;
    for (int t = 1; t <= tasks; ++t) {
        if (counter(taskKey(t)) != 1 || (book_.tasksOneByOne && acknowledged)) continue;
        setCounter(taskKey(t), 2);
        acknowledged = t;
    }
    if (!acknowledged) return;
    hintnewvar_ = false;
    bool allDone = true;
    for (int t = 1; t <= tasks; ++t) allDone = allDone && counter(taskKey(t)) >= 1;
    taskpan_.find("a1").hide();
    taskpan_.find("txt").hide();
    // With every task done the card keeps its done heading over its tick until it goes: no task is
    // left for a "your task" heading to stand over.
    taskpan_.find("tpan").gotoAndStop(allDone ? 2 : 1);
    if (book_.tasksOneByOne) {
        // The card turns to the task after the one acknowledged; after the last it keeps its done text.
        if (acknowledged < tasks) gameMc_["taskcompl.txt"].gotoAndStop(acknowledged + 1);
    } else if (!allDone) {
        gameMc_["taskcompl.txt"].gotoAndStop(firstOpenTask(*this, tasks));
    }
    enablefalse();
    taskStop();
}

void Level::taskStop() {
    setCounter("task2", 1);
    Clip button = mcGamePlayUI_.find("taskl");
    button.gotoAndPlay(2);
    scope_.after(book_.taskStopDelay, [this, button] {
        button.gotoAndStop(1);
        // The card always goes and input always comes back, whatever the counters say.
        slideCardOut(true);
        for (int t = 1; t <= static_cast<int>(book_.tasks.size()); ++t) {
            const Task& task = book_.tasks[static_cast<std::size_t>(t - 1)];
            if (task.leadsTo.empty() || counter(taskKey(t)) != 2) continue;
            if (!task.unlessCounter.empty() && counter(task.unlessCounter) >= 1) continue;
            // Back at the title (the language was changed) the card's way on waits for the next play.
            if (!playing()) continue;
            goTo(task.leadsTo);
        }
    });
}

void Level::slideCardOut(bool raiseHint) {
    Clip card = gameMc_["taskcompl"];
    gameMc_["taskalpha"].hide();
    scope_.tween(card, cardSlide, {.y = 800.f}, [this, card, raiseHint] {
        // Out of sight below the stage, however tall a level draws its card.
        card.hide();
        cardUp_ = false;
        enabletrue();
        if (raiseHint) hintnewvar_ = true;
    });
}

void Level::hideTaskCard() {
    Clip card = gameMc_["taskcompl"];
    scope_.cancelTweens(card);
    card.hide();
    card.setY(800);
    gameMc_["taskalpha"].hide();
    cardUp_ = false;
}

// --- Progress ---

void Level::NProgresscheck() {
    int value = counter("procount");
    value += value < book_.progress.threshold ? book_.progress.small : book_.progress.large;
    setCounter("procount", value);
    NProgresscheck1();
}

bool Level::ended() const {
    return (!book_.endedCounter.empty() && counter(book_.endedCounter) >= 1) ||
           (!book_.endedWhen.empty() && allHold(book_.endedWhen, *this));
}

void Level::NProgresscheck1() {
    Clip bar = mcGamePlayUI_.find("progressbar");
    if (!bar) return;
    bar.stop();
    bar.find("Txt").setText("0");
    int value = counter("procount");
    // A finished level shows full, whatever its count came to: the steps' sizes need not add up to it.
    bool full = label() == "cong" || ended() || (!book_.progress.full.empty() && allHold(book_.progress.full, *this));
    if (value < 1 && !full) return;
    int frames = std::max(1, bar.totalFrames());
    int frame = full ? frames : std::min(frames, static_cast<int>(std::lround(value * 100.0 / frames)));
    frame = std::max(frame, 1);
    bar.gotoAndStop(frame);
    bar.find("Txt").setText(std::to_string(std::lround(frame * 100.0 / frames)));
}

// --- Menu ---

void Level::onclickMenu() {
    hintnewvar_ = true;
    GlowVisFalseFun();
    reomvFin_ = false;
    playsound("Marrowsnd");
    settingMc_.setY(150);
    enablefalse();
    settingMc_.show();
    scope_.tween(settingMc_, 800ms, {.y = 0.f, .ease = Ease::ElasticOut}, [this] { enabletrue(); });
}

void Level::onclickMenuSET() {
    GlowVisFalseFun();
    reomvFin_ = false;
    playsound("Marrowsnd");
    updateCoins();
    hintfuncom();
    settingMc_.show();
}

void Level::Earn_btnfun() {
    reomvFin_ = false;
    GlowVisFalseFun();
    playsound("Marrowsnd");
    if (shell_) shell_->EarnPanelFun();
}

// --- Input gate ---

void Level::enablefalse() {
    gameMc_.setInteractive(false);
    heldSinceHint_ = true;
}

void Level::enabletrue() {
    gameMc_.setInteractive(true);
    inputOpened();
}

bool Level::inputOn() const {
    return gameMc_.interactive();
}

}  // namespace tamboril::engine
