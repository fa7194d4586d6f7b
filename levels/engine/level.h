#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/contract/level_container.h"
#include "levels/engine/book.h"
#include "platform/audio.h"
#include "platform/scope.h"
#include "platform/scroll_bar.h"
#include "platform/value.h"

namespace tamboril::engine {

// The one level engine: a level container that runs any level from its book of tables and the few
// hooks that its content overrides. docs/engine.md tells how a level is made from it.
//
// The scene clip's labels are the level's states. Each step sets its counter and the record key of the
// same name at once; the record reaches disk only through the shell. The input gate (the scene clip's
// two input switches) is off while a step animates, and the state that ends the animation opens it.
class Level : public LevelContainer {
public:
    Level(const LevelPlatform& platform, LevelBook book);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    const LevelBook& book() const { return book_; }
    // How long a solved puzzle screen stays in view before it leads on (`puzzleSolved`).
    static constexpr Milliseconds kSolvedHold{1600};

    // --- LevelContainer ---

    void getAccess(LevelHost& shell, Object options, std::string_view language, int level) override;
    void setSoundFlags(bool effctsound, bool bgsoundon) override;
    void btnPlayclickfun() override;
    void btnContinueclickfun() override;
    void resets() override;
    void setRemovegame(bool removing) override { removegame_ = removing; }
    Clip titilepage() const override { return titilepage_; }
    std::optional<Object> recordData() const override { return record_; }
    void clearRecord() override;
    void releaseRecord(Object emptyRecord) override;
    Clip gameMc() const override { return gameMc_; }
    bool pausevar() const override { return pausevar_; }
    void setPausevar(bool paused) override { pausevar_ = paused; }
    void startClock() override;
    void stopClock() override;
    int timeCount() const override { return timeCount_; }
    int OverAllTime() const override { return book_.parTime; }
    void removel() override;
    void attachInput() override;
    int pcount() const override { return 0; }
    Clip mcGamePlayUI() const override { return mcGamePlayUI_; }
    Clip pauseMc() const override { return pauseMc_; }
    Clip settingMc() const override { return settingMc_; }
    Clip mcGameCong() const override { return mcGameCong_; }
    void repausefun() override;
    void gamesound() override;
    void playsound(std::string_view sound) override;
    void updateCoins() override;
    void setGlitterOn(bool on) override { glitter_on_ = on; }
    void GlitterFun() override;
    int videoID1() const override { return videoID1_; }
    void funActionTaskCompleted() override;
    // The engine's lock on screen: the button of the first wheel off its answer.
    Clip nextAnswerPress() const override;
    int emptyItemFrame() const override { return book_.emptyFrame; }

    // --- Counters and flags (the write convention) ---

    // A counter of the level or of the engine; 0 before it was ever set.
    int counter(std::string_view name) const;
    void setCounter(std::string_view name, int value);
    bool flag(std::string_view name) const;
    void setFlag(std::string_view name, bool value);

    // --- What the content calls ---

    std::string_view label() const { return gameMc_.currentLabel(); }
    // A state of play, as the shell counts them: anything but the title, the instructions and the end.
    bool playing() const;
    // The label that the panel layer shows, or "" while it is closed.
    std::string openView() const;
    Clip panel() const;
    void goTo(std::string_view label);
    int level() const { return WalkThrough_url_no_; }
    std::string_view language() const;

    void enablefalse();
    void enabletrue() override;
    bool inputOn() const;

    // A press on `pressed` plays `animated` from `label` and raises the counter to value + 1.
    void Click_Movefun(Clip animated, const Clip& pressed, std::string counterName, std::string label,
                       std::string sound, int value);
    // A pickable object: copy 1 advances progress at the press, copy 2 does not.
    void object_takenfun(const Clip& pickable, int item, std::string counterName, int value);
    void object_takenfun2(const Clip& pickable, int item, std::string counterName, int value);
    // A combination lock of wheels `<wheelPrefix><i>` turned by buttons `<buttonPrefix><i>` of `lock`.
    void openLock(const Clip& lock, int wheels, std::string counterName, std::vector<int> answer,
                  std::string clueCounter, std::string successLabel, std::string buttonPrefix, std::string sound,
                  int value, std::string wheelPrefix, const Clip& lockButton);
    // A needs-something area: a press says what is missing (the book's needs table).
    void armNeeds(const Clip& area);
    void needobjtext();
    // The message that a press on a needs area says as the counters stand, or 0 for none.
    int needsMessage() const;
    void MFuntxt(int message);
    void visiblefalse(int item);
    void visibletrue(int item);
    // Item `from` becomes item `to` in the slot where it lies (two parts joined into one); where `from`
    // is not carried, `to` takes the first free slot.
    void exchangeItem(int from, int to);
    bool holds(int item) const;
    void NProgresscheck();
    void NProgresscheck1();
    // The level's end has been reached (the book's `endedCounter` or `endedWhen`).
    bool ended() const;
    void taskappearfun();
    void playsoundk(std::string_view sound);
    void GlowVisFalseFun();
    void DownVisible();
    void NewClickFun();
    void GroupObjFun();
    void Groupinerfun();
    void updatecheck() { restoreScene(); }
    // Any task whose tests now hold is reached, and its card comes up.
    void checkTasks();
    // The tutorial's parts that the rooms run: the first room asks or guides, another room ends the
    // guidance for this run, and the final note's close ends the tutorial.
    void tutorialRoomEntry();
    void tutorialRoomLeft();
    void tutorialClosed();
    bool hintnewvar() const { return hintnewvar_; }
    void setHintnewvar(bool value) { hintnewvar_ = value; }
    bool closecheck() const { return closecheck_; }
    // Arms the open view from its steps in the book, when it has some.
    void armView(std::string_view viewLabel);
    // Runs after `delay` unless the level has moved to another view meanwhile; the gate then opens.
    void later(Milliseconds delay, std::function<void()> step);

    // --- What tests and the test driver read ---

    std::vector<int> strip() const;  // the item frames of the filled slots
    int procount() const { return counter("procount"); }
    bool clockRunning() const { return clock_ != TimerId{}; }
    bool dragging() const { return clicked_; }
    bool flying() const { return flying_; }
    Scope& scope() { return scope_; }
    LevelHost* shell() const { return shell_; }

protected:
    // --- Hooks of the level's content ---

    // Arms close-up panel N (its steps, pickables, locks) as the counters stand. Runs twice an opening.
    // By default from the panel's steps in the book.
    virtual void armPanel(int panel) { armView("a" + std::to_string(panel)); }
    // Arms inner view K as the counters stand; by default from its steps in the book.
    virtual void armInnerView(int view) { armView("iner" + std::to_string(view)); }
    // Puts the room on screen as the counters stand: hot spots, scene objects, redirects.
    virtual void restoreScene() {}
    // The room's own steps at its entry, after the engine's.
    virtual void enteredRoom(const Room&) {}
    // Puts a puzzle screen's pieces at their start.
    virtual void restartPuzzle(const PuzzleScreen&) {}
    // A skip has landed on the panel that solving the puzzle leads to (or in its room, with no panel).
    virtual void skipLanded(const PuzzleScreen&) {}
    // A zoom scene that is no room and no puzzle screen (a cut scene, a film, a close view) has been entered.
    virtual void enteredCloseUp(const std::string& /*label*/) {}
    // Play has started or resumed: the saved state is on screen and the open tasks are reached.
    virtual void playStarted() {}
    // After every landing of a pick-up, after the used items left.
    virtual void afterPickUp() {}
    // After every opening of the input gate.
    virtual void inputOpened() {}
    // A state of a view armed from its steps is entered, before the engine arms its step: what the
    // state does beyond a press, a take or a wait (a lock, a keypad, a second pickable, a task).
    virtual void stateEntered(const ViewSteps&, const Clip& /*stateClip*/, int /*state*/) {}
    // A drop row that acts in place has landed on `state`.
    virtual void dropped(const DropRow&, const Clip&) {}
    // An item let go where no drop row takes it; it goes back to its slot. `dragged` is its slot clip,
    // still where it was let go.
    virtual void dropMissed(int /*item*/, const Clip& /*dragged*/) {}
    // The label that play resumes at, given the saved one; by default the saved one. A level may settle
    // counters here that a stop in mid-step left behind.
    virtual std::string resumeLabel(const std::string& saved) { return saved; }
    // The track that loops in a room; by default the room's own.
    virtual std::string music(const Room& room) const { return room.music; }
    // Whether the glint shows at the need spot of a view's state that waits for an item; by default always.
    virtual bool glintShows(const ViewSteps&, int /*state*/) const { return true; }
    // Whether hot spot `mov<spot>` glitters while the glitter is on; by default always.
    virtual bool spotGlitters(int /*spot*/) const { return true; }
    // Whether slot k of a room's scene hint glows: by default while hot spot `mov<first + k - 1>` shows.
    virtual bool sceneHintSlot(const Room& room, int slot) const;

    Clip mc(std::string_view path) const;
    // The glint that marks where an item is wanted (the cached "hitspark" piece), for a holder of the
    // level's own.
    Clip glint() const { return spark1_; }
    // The bar over a puzzle screen (its reset, rules, skip and hint buttons), for a level that points at
    // one of them: a board the test driver finds off its way is set back by its reset.
    Clip puzzleBar() const { return puzzle_design_; }
    // The HUD's scene-hint button, live or dimmed.
    void armSceneHint(bool live);
    // Shows `roomLabel` with panel `number` open and armed, as solving or skipping a puzzle lands.
    void landOnPanel(const std::string& roomLabel, int number);
    // The player's move has solved the puzzle screen on show. Input goes off and the board stays in view
    // as it stands, solved, under the puzzle bar's plate `solved` and its chime; `kSolvedHold` later the
    // plate goes and `land` leads on, as solving the puzzle does. A screen left meanwhile lands nowhere,
    // and input comes back; a game left meanwhile resumes in the room that solving leads to. Called when
    // no puzzle screen is on show (its board finished a move after the screen closed), it does nothing.
    void puzzleSolved(std::function<void()> land);
    const Room* room(std::string_view label) const;
    const Room* currentRoom() const { return room(label()); }
    const PuzzleScreen* puzzle(std::string_view label) const;

private:
    // Hand-over and states.
    void bindLabels();
    void runLabel(const std::string& label);
    // Tells the stage what the scene now shown may lead to: its close-ups, its inner views and the rooms
    // and close-up scenes its arrows lead to, so that their pictures are ready before they are opened.
    void foreseeViews();
    void startHandler();
    void instHandler();
    void gameHandler();
    void zoomHandler(const std::string& label);
    void roomHandler(const Room& room);
    void resetHandler();
    void congHandler();
    void btnPlayclickfun1();
    void keepLabel();

    // Record.
    void fcall();
    void sharedfun();
    void saveKey(std::string_view name, Value value);
    std::vector<std::string> engineCounters() const;
    std::vector<std::string> engineFlags() const;

    // HUD and play.
    Clip piece(const std::string& field, const std::string& className, bool restart);
    void initStopMcs();
    void tweenanimation(const Clip& clip, int mode);
    void startgame();
    void reachOpenTasks();
    void timerfun();
    void soundcontrolfun();
    void update(float position);
    void OncompleteFunctionend();
    void zoomFun(const ClipEvent& event);
    void downbtn();
    void closeBtn();
    void arrowPressed();

    // Tasks and tutorial.
    void tasknewfun();
    void TaskAdShow();
    void taskStop();
    void slideCardOut(bool raiseHint);
    void hideTaskCard();
    void tutorialAtStart();
    void tutorialPage(int page);
    void tutorialfun1();
    void tutolistener();
    void tutolistenerskip();
    void tutolisteneryesskip();
    void tutolistenernoskip();
    void tutorialTick();
    bool guiding() const;
    void showGuidedHint();
    void closeBarred();
    bool guidedPlayerFree() const;

    // Hints.
    void BghintFun();
    void newBghintFun();
    void pointOutOfCloseUp();
    // The row of the hint script that applies where the player stands; none when no row does.
    const HintRule* applyingHint() const;
    bool leadsOutOfView(const HintTarget& target) const;
    void HintCountFun1();
    void ShowHintCheckzoom();
    void hintGranted(bool paid, bool sceneHint);
    void showHint();
    void BGHintGlow();
    void InventoryDisplay();
    void openViewOfCarried(int item);
    void InvenHintVis();
    void GlowInventory();
    void TYROncompleteFunction();
    void markDropTarget();
    void DummyHandVis();
    void hideHint();
    void hintfuncom();

    // Menu.
    void onclickMenu();
    void onclickMenuSET();
    void Earn_btnfun();

    // Inventory and drag and drop.
    Clip slot(int k) const;
    Clip cell(int k) const;
    void hideinventary();
    void rearrange();
    void restore();
    int checkEmpyplace() const;
    int checkEmpyplace1() const;
    int checkGroupplace(int item) const;
    void Goreverse();
    void downFun(const ClipEvent& event);
    void openInnerView(const InnerView& view, const Clip& slotClip);
    void hitchecksfun();
    void endDrag(bool raiseHint);
    void upFun();
    void showTappedItem(const Clip& slotClip);
    void clearTappedItem();
    void applyDrops();
    bool answerWrongDrop(const Clip& dragged);
    // Whether close-up `panel` of room `scene` has a drop row for the item being dragged, as things stand.
    bool takenInCloseUp(int panel, const std::string& scene) const;
    Clip dropPlace(const DropRow& row, const std::string& view);
    bool objectHitFunction(int item, const std::string& counterName, const Clip& target, const Clip& animated,
                           const std::string& label, const std::string& sound, int value, const Tests& spentOnce = {},
                           bool progress = true, int spentMessage = 0);
    void showItemName(int item, const Clip& text);
    void sendHome(const Clip& slotClip);

    // Scenes and panels.
    void armViewState(const ViewSteps& steps, const Clip& stateClip, int state);
    void phitfun(const Clip& spot);
    void closezoom();
    void panelcomplete();
    void moviefun();

    // Pick-ups.
    void takeObject(int copy, const Clip& pickable, const ClipEvent& event);
    void clickFunction(int item, const std::string& counterName, int value);
    void land(int slotNumber, int item, const std::string& counterName);
    void landOnStack(int slotNumber, int item, const std::string& counterName);
    void OncompleteFunction1();

    // Locks.
    void clk_fun(const Clip& button);
    void checkfun_open();

    // Puzzle screens.
    void startpuzzz(const PuzzleScreen& screen);
    void resetbtfun();
    void identyFun1();
    void add_skipfun();
    void funskip1Puzzle(bool paid);
    void closezoomfun51();
    void showPuzzleBar(bool puzzleOn);

    LevelBook book_;
    Stage& stage_;
    Audio& audio_;
    std::shared_ptr<const Assets> assets_;

    LevelHost* shell_ = nullptr;
    Object obj_;
    std::string Language_ = "english";
    int WalkThrough_url_no_ = 1;
    Object bbj_;
    std::optional<Object> record_;
    bool glitter_on_ = false;
    bool effctsound_ = false;
    bool bgsoundon_ = false;
    bool pausevar_ = false;
    bool removegame_ = false;
    std::string currentlabel_ = "main1";
    std::string backFrame_;
    std::map<std::string, int, std::less<>> counters_;
    std::map<std::string, bool, std::less<>> flags_;

    Clip gameMc_;
    Clip titilepage_, MSharepopup_, btnPlay_, btnContinue_, instmc_;
    Clip tweenbox_, invUI_mc_, taskpan_, zoomUI1_, settingMc_, Hand_mc1_, hintGlowA_, hintGlow_, puzzle_design_,
        mcGamePlayUI_, GlowObjMc_, level_comps_, spark1_, hintpanel_, gamezoom1_, hintGlow2_, pauseMc_, mcGameCong_;
    Clip tween12_;  // the flying item, kept while it is off the scene clip

    // Clock and sound.
    int timeCount_ = 0;
    std::string min_ = "00", sec_ = "00";
    TimerId clock_{};
    // An item tapped in the strip keeps its name and its ring up for a moment.
    TimerId tappedItem_{};
    Clip tappedSlot_;
    // The needs areas armed on the stage: an item let go on one is answered as a press there is.
    std::vector<Clip> needsAreas_;
    TimerId message_{};  // hides the message shown last
    SoundChannel music_{};
    SoundChannel effect_{};
    std::unique_ptr<ScrollBar> scrollBar_;

    // Inventory and drag.
    std::vector<int> invFrameHint_;
    std::vector<bool> placed_;
    std::vector<Point> home_;
    bool clicked_ = false;
    Clip globalMc_;
    int CFrameL_ = 0;
    int clickBoxFNo_ = 0;
    std::string lastobj_;

    // Tutorial and hint gates.
    bool hintnewvar_ = false;
    bool cardUp_ = false;  // from a showing of the task card until its slide-out has ended
    bool closecheck_ = true;
    // Input was shut since the last hint was shown: once it is open again the player is free, and guided
    // play shows the next hint, whichever step it was that held them.
    bool heldSinceHint_ = false;

    // Pick-up flight.
    struct PickUp {
        Clip clip;
        int item = 0;
        std::string counterName;
        int value = 0;
    };
    PickUp pickUps_[2];
    bool flying_ = false;
    int CCnum_ = 0;
    int obj1_ = 0;

    // Press step.
    Clip Clk_Mcl_;
    std::string Clk_vstr_, Clk_curLabel_, Soundstr_;
    int Clk_value_ = 0;

    // Lock.
    struct Lock {
        Clip Mc;
        int Nnum = 0;
        std::string vstr;
        int vstr1 = 0;
        std::vector<int> ansarr;
        std::string cluestr, curLabel, Curname, MCurname, Soundname;
        Clip Llockname;
    } lock_;

    // Hint target and display.
    HintKind ComeId_ = HintKind::HotSpot;
    int HID_ = 0;
    std::string backGoLabel_;
    int invDisNo_ = 0;
    bool invDrag_ = false;
    int dragId_ = 0;
    int DummyNo_ = 0;
    int hintId_ = 0;
    int zoomID_ = 0;
    int ownNumber_ = 0;   // the hint number that the request's rule gives of its own, or 0
    int intoViewOf_ = 0;  // the carried item whose view an item hint opens before it shows, or 0
    std::vector<int> arrShownHint_;
    bool GolwDISINV_ = false, reomvFin_ = false, reomvFin1_ = false, GetFin_ = false;
    int GetFinNo_ = 0, FHitHHno_ = 0, HitHHno_ = 0, checkhitNo_ = 0, kMLL_ = 0;
    Point handHome_;
    Point dropOffset_;  // where the drag hint lets go, from its layer's drop point
    Clip handAnchor_;
    Clip carriedItem_;  // the item's picture that the demonstrating hand carries to its drop point

    // Puzzle screens.
    int videoID1_ = 0;

    int viewSerial_ = 0;  // changes whenever the scene or the panel layer changes
    Scope scope_;
};

}  // namespace tamboril::engine
