/*
 * Gives the named pieces inside a level their behaviour. Classes registered with the stage get
 * frame scripts that set labels, prices and language and connect buttons; the handlers pass a
 * press on to the shell through rootAccess_ or to the open level through level_. handOver supplies
 * both pointers and the level's language, and levelGone takes the level away again, so set-ups and
 * handlers test a pointer before they use it. The promotion slots of the pause, congratulation and
 * reward panels share one filling routine, steered by a small table of differences.
 */
#include "shell/common_code.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "levels/contract/level_container.h"
#include "platform/stage.h"

namespace tamboril {

namespace {

// These four are frame numbers of the switch and glow buttons, not flags.
constexpr int switchOn = 1;
constexpr int switchOff = 2;
constexpr int glitterOn = 1;
constexpr int glitterOff = 2;
// The congratulation panel shows the promotion slot from this level on.
constexpr int firstLevelWithPromotion = 4;
// The coin animation lands its coin on this frame.
constexpr int coinLands = 20;

// A script that a clip keeps for itself holds the clip weakly. This object's scope lasts as long as the
// shell, so a script holding its own clip would keep every title page, instruction page and button that a
// level ever made, with the level's tree around them, long after the level has gone.
template <class Act>
std::function<void()> onItself(const Clip& clip, Act act) {
    // The node is held only while the script runs; once the clip has gone, the script does
    // nothing.
    return [node = std::weak_ptr<Node>(clip.node()), act = std::move(act)] {
        if (auto alive = node.lock()) act(Clip(std::move(alive)));
    };
}

// The promotion-slot fills differ only in these.
struct PromotionFill {
    std::string_view slot;
    // The size that the promotion's content is stretched to, for example 275 by 171 on the pause
    // panel.
    int width, height;
    // The heading frame: the shell's promotion category, except where a row fixes it.
    int fixedHeading;
    // Where set, category 1 shows heading frame 2; the other categories show the frame of their
    // own number.
    bool categoryOneShowsTwo;
    // The reward box's slots send their texts to frame 1 before the language.
    bool resetTexts;
};

PromotionFill promotionFill(PromoSlot slot) {
    switch (slot) {
        case PromoSlot::Pause:
        case PromoSlot::Congratulation:
            return {"promo_mc", 275, 171, 0, false, false};
        case PromoSlot::DailyExit:
            return {"promo_mc", 302, 200, 0, true, true};
        case PromoSlot::DailyReward:
            return {"promo_mc1", 302, 200, 1, false, true};
    }
    return {};
}

// A localized clip: the frame of that language, or the first (English) where it has none.
void showLanguage(const Clip& clip, std::string_view language) {
    // A piece that lacks the localized clip is passed over.
    if (!clip) return;
    clip.gotoAndStop(clip.frameOf(language) > 0 ? Frame(language) : Frame(1));
}

}  // namespace

CommonCode::CommonCode(Stage& stage) : stage_(stage), scope_(stage) {}

// The result is label text. It changes at 10 completed levels: 9 gives "-10" and 10 gives "-20".
// The two puzzle prices below change one level later, so 10 still gives "-10" and "-5", and 11
// gives "-20" and "-10".
std::string CommonCode::walkthroughPrice(int completed) {
    return completed >= 10 ? "-20" : "-10";
}

std::string CommonCode::puzzleSkipPrice(int completed) {
    return completed >= 11 ? "-20" : "-10";
}

std::string CommonCode::puzzleVideoPrice(int completed) {
    return completed >= 11 ? "-10" : "-5";
}

// Keeps plain pointers and owns neither object: the root has to outlive its use here, and
// levelGone has to come before the level is destroyed. The strings are the state at the hand-over
// and do not follow a later change of language.
void CommonCode::handOver(CommonRoot& root, LevelContainer& level, std::string language, std::string langstr) {
    rootAccess_ = &root;
    level_ = &level;
    Language_ = std::move(language);
    Langstr_ = std::move(langstr);
}

// rootAccess_ stays, so handlers that need just the shell go on working, while those that need a
// level do nothing.
void CommonCode::levelGone() {
    level_ = nullptr;
}

// --- Class code ---

void CommonCode::defineClass(std::string name, std::function<void(const Clip&)> setUp) {
    // The set-up is the first frame's script, so a kept piece sent round to another frame and back to
    // frame 1 sets itself up again on the state of the moment.
    stage_.defineClass(scope_, std::move(name), [this, setUp = std::move(setUp)](const Clip& clip) {
        clip.setFrameScript(scope_, 1, onItself(clip, [setUp](const Clip& self) { setUp(self); }));
    });
}

void CommonCode::press(const Clip& button, std::string_view name, std::function<void()> handler) {
    // Known by its name in this scope: a set-up that runs again leaves the button with one handler.
    button.on(Event::Press, scope_, name, [handler = std::move(handler)] { handler(); });
}

// Asks the shell at the moment of the call and so follows a language change made while the level
// is open. Language_ stands in as long as there is no shell.
std::string CommonCode::shellLanguage() const {
    return rootAccess_ ? rootAccess_->Language() : Language_;
}

// `fromShell` picks the shell's present language over the level's. `passTaps` keeps the clip
// itself from taking taps and `passChildTaps` its children, so that a label lying over a button
// does not catch the press.
void CommonCode::localized(std::string name, bool fromShell, bool passTaps, bool passChildTaps) {
    defineClass(std::move(name), [this, fromShell, passTaps, passChildTaps](const Clip& clip) {
        showLanguage(clip, fromShell ? shellLanguage() : Language_);
        if (passTaps) clip.setMouseEnabled(false);
        if (passChildTaps) clip.setMouseChildren(false);
    });
}

void CommonCode::defineCuiClasses() {
    defineClass("MfGamePlayUI", [this](const Clip& hud) { setUpHud(hud); });
    defineClass("puzzle_design", [this](const Clip& bar) { setUpPuzzleBar(bar); });
    defineClass("setting_mc", [this](const Clip& panel) { setUpSettings(panel); });
    defineClass("MfgameCong", [this](const Clip& panel) { setUpCongratulation(panel); });
    defineClass("invtweenbox", [this](const Clip& box) { setUpItemNameBox(box); });
    defineClass("level_comp1", [this](const Clip& clip) { setUpLevelComplete(clip); });
    // The pause panel's first frame is its idle one and has no script; its second sets it up.
    stage_.defineClass(scope_, "MPauseUI", [this](const Clip& pause) {
        pause.setFrameScript(scope_, 2, onItself(pause, [this](const Clip& self) { setUpPause(self); }));
    });
    // The title page asks the shell to wire it for the level; its buttons only show the language.
    defineClass("MtitileMc", [this](const Clip&) {
        if (rootAccess_) rootAccess_->eneryadded();
    });
    for (const char* button : {"Mplaybtn", "MbtnContinue"}) {
        defineClass(button, [this](const Clip& clip) { showLanguage(clip, Language_); });
    }
    // A hint glow lets taps pass to the hot spot under it, and rests on its second frame.
    stage_.defineClass(scope_, "MHintani_mc1", [this](const Clip& glow) {
        glow.setFrameScript(scope_, 1, onItself(glow, [](const Clip& self) { self.setInteractive(false); }));
        glow.setFrameScript(scope_, 2, onItself(glow, [](const Clip& self) { self.stop(); }));
    });

    // The small symbols.
    localized("Symbol10_191", false, false, false);
    localized("Symbol10copy3_83", false, false, false);
    localized("Symbol28_178", false, false, false);
    localized("Symbol13copy_202", false, true, true);
    localized("Symbol29_176", false, true, true);
    localized("Symbol22_174", false, true, false);
    localized("Symbol2copy3_137", true, false, false);
    defineClass("Symbol1copy5_138", [this](const Clip& badge) {
        if (rootAccess_) badge["txt"].setText(std::to_string(rootAccess_->ssst()));
    });
    defineClass("Symbol55copy_147", [this](const Clip& badge) {
        if (rootAccess_) badge["ltxt"].setText(std::to_string(rootAccess_->ssst()));
    });
    // The script belongs to frame 1, so in a language other than these two the box rests there.
    defineClass("Symbol27copy2_171", [this](const Clip& box) {
        box.stop();
        if (Language_ == "english") box.gotoAndStop(2);
        if (Language_ == "thailand") box.gotoAndStop(3);
    });
    defineClass("Symbol11copy4_274", [this](const Clip& home) { press(home, "GotoLevels", [this] { GotoLevels(); }); });
    stage_.defineClass(scope_, "Symbol1copy35_114", [this](const Clip& coins) {
        coins.setFrameScript(scope_, 1, onItself(coins, [](const Clip& self) { self.stop(); }));
        // The clip goes back to its resting frame before the coin is reported, so it can be played
        // again as soon as newcoingetfun runs.
        coins.setFrameScript(scope_, coinLands, onItself(coins, [this](const Clip& self) {
                                 self.gotoAndStop(1);
                                 if (rootAccess_) rootAccess_->newcoingetfun();
                             }));
    });
    defineClass("Symbol68copy10_67", [](const Clip& clip) {
        clip.stop();
        clip.setInteractive(false);
    });
    defineClass("Symbol9copy2_102", [](const Clip& clip) { clip.setInteractive(false); });
}

void CommonCode::defineDesignPanelClasses() {
    // The skip-level panel rests on frame 1; the charge shows frame 2, which leads straight back.
    stage_.defineClass(scope_, "levelskip_mc", [this](const Clip& panel) {
        panel.setFrameScript(scope_, 1, onItself(panel, [](const Clip& self) { self.stop(); }));
        panel.setFrameScript(scope_, 2, onItself(panel, [](const Clip& self) { self.gotoAndStop(1); }));
    });
    localized("SDVHJcopy2_4", true, true, true);
    localized("Symbol11_295", true, true, true);
    localized("Symbol12copy7_79", true, true, true);
    localized("Symbol14copy11_45", true, false, false);
    defineClass("Symbol14copy2_221", [](const Clip& clip) { clip.setInteractive(false); });
    // Only the child `val` is closed to taps here; the clip itself is left as it is.
    defineClass("Symbol4copy_189", [](const Clip& clip) { clip["val"].setInteractive(false); });
}

// --- The pieces' first frames ---

void CommonCode::setUpHud(const Clip& hud) {
    hud.stop();
    Clip glow = hud["Glow_btn"];
    // Off is the starting state, so the button also has a defined look without a shell;
    // gliterEnabled then decides for the current level.
    glow.gotoAndStop(glitterOff);
    if (rootAccess_ && rootAccess_->gliterEnabled(rootAccess_->ssst())) glow.gotoAndStop(glitterOn);
    GlowTxtChange(hud);
    press(glow, "gliteronfun", [this] { gliteronfun(); });
    // The price is read again whenever the piece is added to the stage, so a glow paid for in the
    // meantime shows "0".
    hud.on(Event::AddedToStage, scope_, "GlowTxtChange", [this, hud] { GlowTxtChange(hud); });
    press(hud["store"], "gotostorefun", [this] { gotostorefun(); });
    press(hud["walk_btn"], "gotowalkthrough", [this] { gotowalkthrough(); });
    press(hud["pause_btn"], "pauseGame", [this] { pauseGame(); });
    press(hud["nextbtn"], "nextFunGame", [this] { nextFunGame(); });
    press(hud["prevbtn"], "PrevFunGame", [this] { PrevFunGame(); });
    hud["s_hint"].show();
    hud["video_hint"].hide();
    // Without a shell the count is taken as 0, which gives the lower price.
    hud["txtw"].setText(walkthroughPrice(rootAccess_ ? rootAccess_->LearderValue() : 0));
    hud["hm.cm"].gotoAndStop(1);
}

void CommonCode::GlowTxtChange(const Clip& hud) {
    if (!rootAccess_) return;
    // Payment is asked for the level that ssst() names, so the price can differ from one level to
    // the next.
    const bool paid = rootAccess_->gliterPaid(rootAccess_->ssst());
    hud["Glow_btn.txt"].setText(paid ? "0" : std::to_string(rootAccess_->REQUIRED_GLITER_COINS()));
}

void CommonCode::setUpPuzzleBar(const Clip& bar) {
    bar.stop();
    press(bar["videobtn"], "funpuzzlevideo", [this] { funpuzzlevideo(); });
    const int completed = rootAccess_ ? rootAccess_->LearderValue() : 0;
    // This price is fixed, while the next two follow the completed levels: at 11 they read "-20"
    // for the skip and "-10" for the video.
    bar["hint_btn.txt.txt1"].setText("-5");
    bar["skipbtn.txtP.txt1"].setText(puzzleSkipPrice(completed));
    bar["videobtn.txtP.txt1"].setText(puzzleVideoPrice(completed));
    bar["hint_btn.ptxt"].show();
    // The set-up can run again on a bar already in use, so visibility and full opacity are put
    // back explicitly.
    Clip hintPrice = bar["hint_btn.txt"];
    hintPrice.show();
    hintPrice.setAlpha(1);
    bar["skipbtn.txtP"].show();
    bar["videobtn.txtP"].show();
}

void CommonCode::setUpSettings(const Clip& panel) {
    panel.stop();
    press(panel["grate_btn"], "funRateUs", [this] { funRateUs(); });
    // gHome_btn runs GotoLevels and the next one, gLevel_btn, runs GotoHome: go by the handler,
    // not by the button's name.
    press(panel["gHome_btn"], "GotoLevels", [this] { GotoLevels(); });
    press(panel["gLevel_btn"], "GotoHome", [this] { GotoHome(); });
    press(panel["reset"], "Nplayagnfn", [this] { Nplayagnfn(); });
    press(panel["gskip_btn"], "Mlevelskipfun", [this] { Mlevelskipfun(); });
    press(panel["gbtnMute"], "bgmutefun", [this, panel] { bgmutefun(panel); });
    press(panel["gbtnMute1"], "effectmutefun", [this, panel] { effectmutefun(panel); });
    press(panel["Earn_btn"], "gotostorefun", [this] { gotostorefun(); });
    press(panel["cbtn"], "outMenuClose", [this] { outMenuClose(); });
    press(panel["share_btn"], "share_btnFun", [this] { share_btnFun(); });
    // The position in this list is the number Contact hands to the shell, from 0 to 4, so
    // reordering it would change where the buttons lead. The buttons c1 to c5 of the
    // congratulation panel use the same numbers.
    const std::array<std::string_view, 5> contacts{"mailkorvex", "fbkorvex", "instakorvex", "tweetkorvex",
                                                   "Wappkorvex"};
    for (int i = 0; i < static_cast<int>(contacts.size()); ++i) {
        press(panel[contacts[static_cast<std::size_t>(i)]], "Contact", [this, i] { Contact(i); });
    }
    // Without a shell both switches show as on.
    const bool music = rootAccess_ ? rootAccess_->bgsoundon() : true;
    const bool effects = rootAccess_ ? rootAccess_->effctsound() : true;
    panel["gbtnMute"].gotoAndStop(music ? switchOn : switchOff);
    panel["gbtnMute1"].gotoAndStop(effects ? switchOn : switchOff);
}

// Runs when the panel reaches frame 2, not when it is made, so language and promotion are those of
// the moment of the pause.
void CommonCode::setUpPause(const Clip& pause) {
    showLanguage(pause["pause_text"], shellLanguage());
    Pause_promo_init1(pause);
}

void CommonCode::setUpCongratulation(const Clip& panel) {
    // Without a shell the level counts as 1, which hides the slot. Levels 1 to 3 hide it too, and
    // 4 is the first to show it.
    const int level = rootAccess_ ? rootAccess_->ssst() : 1;
    panel["promo_mc"].setVisible(level >= firstLevelWithPromotion);
    for (int i = 0; i < 5; ++i) {
        press(panel.numbered("c", i + 1), "Contact", [this, i] { Contact(i); });
    }
}

void CommonCode::setUpItemNameBox(const Clip& box) {
    box.stop();
    box["mcSparkAnimation"].stop();
    if (Language_ == "thailand") box.gotoAndStop(3);
    if (Language_ == "english") box.gotoAndStop(2);
}

void CommonCode::setUpLevelComplete(const Clip& clip) {
    clip.stop();
    // Played from frame 2, it ends on frame 3: the level stops taking input and shows its end.
    clip.setFrameScript(scope_, 3, onItself(clip, [this](const Clip& self) {
                            self.stop();
                            // The level may have gone before the animation ends; the clip then
                            // just stops. Otherwise removel comes before the move to the end
                            // frame.
                            if (!level_) return;
                            level_->removel();
                            level_->gameMc().gotoAndStop("cong");
                        }));
}

// --- Promotion slots ---

void CommonCode::fillPromotion(const Clip& holder, PromoSlot which) {
    const PromotionFill fill = promotionFill(which);
    Clip slot = holder[fill.slot];
    // The slot has two states: frame 1 with a button of its own for when there is no content, and
    // frame 2 with the window for the shell's content. Starting from frame 1 also clears what an
    // earlier fill left showing.
    slot.gotoAndStop(1);
    if (!rootAccess_) return;
    const std::string language = rootAccess_->Language();
    if (Clip content = rootAccess_->promotionContent(which)) {
        slot.gotoAndStop(2);
        Clip window = slot["exit_promo"];
        window.addChild(content);
        window.show();
        const int category = rootAccess_->promocategory();
        // For category 1 the pause slot shows heading 1, the daily exit slot 2 and the daily
        // reward slot 1; for category 3 they show 3, 3 and 1.
        int heading = fill.fixedHeading > 0 ? fill.fixedHeading : category;
        if (fill.categoryOneShowsTwo && category == 1) heading = 2;
        Clip title = slot["pro_heading"];
        title.gotoAndStop(heading);
        if (fill.resetTexts) title["catagory_text"].gotoAndStop(1);
        showLanguage(title["catagory_text"], language);
        // The package's content is sized to the window, whatever size it was drawn at.
        const Rect drawn = window.localBounds();
        // A window without a size is left unscaled, which avoids a division by zero. Width and
        // height are scaled separately: bounds of 550 by 171 in the pause slot give 0.5 and 1, so
        // the proportions may change.
        if (drawn.width > 0 && drawn.height > 0) {
            window.setScale(static_cast<float>(fill.width) / drawn.width,
                            static_cast<float>(fill.height) / drawn.height);
        }
        // Reported only on this path, once the content is in place; the other path reports through
        // promotionOffline, and only when its button is pressed.
        rootAccess_->promotionShown(which);
        return;
    }
    // The press can come long after the fill, so `which` is captured by value and the shell
    // pointer is tested again.
    press(slot["Gplay_btn"], "promotionOffline", [this, which] {
        if (rootAccess_) rootAccess_->promotionOffline(which);
    });
    if (fill.resetTexts) slot["catagory_text"].gotoAndStop(1);
    showLanguage(slot["catagory_text"], language);
}

void CommonCode::Pause_promo_init1(const Clip& pause) {
    fillPromotion(pause, PromoSlot::Pause);
}

void CommonCode::cong_promo_init1(const Clip& congratulation) {
    fillPromotion(congratulation, PromoSlot::Congratulation);
}

void CommonCode::Daily_promo_init1(const Clip& rewardBox) {
    fillPromotion(rewardBox, PromoSlot::DailyExit);
}

void CommonCode::DailyReward_promo_init1(const Clip& rewardBox) {
    fillPromotion(rewardBox, PromoSlot::DailyReward);
}

// --- Handlers ---

void CommonCode::GotoLevels() {
    if (!rootAccess_) return;
    // The flags are set first so that they already hold when MainMenu runs. GotoHome sets the
    // opposite pair.
    rootAccess_->setLeaveFlags(false, true);
    rootAccess_->MainMenu();
    rootAccess_->btnSoundFun();
}

void CommonCode::GotoHome() {
    if (!rootAccess_) return;
    rootAccess_->setLeaveFlags(true, false);
    rootAccess_->MainMenu();
    rootAccess_->btnSoundFun();
}

void CommonCode::Nplayagnfn() {
    if (!rootAccess_) return;
    // Takes the same flags as GotoHome; what sets a restart apart is setResetClicked, which also
    // has to come before MainMenu.
    rootAccess_->setLeaveFlags(true, false);
    rootAccess_->btnSoundFun();
    rootAccess_->setResetClicked();
    rootAccess_->MainMenu();
}

void CommonCode::share_btnFun() {
    if (!rootAccess_) return;
    rootAccess_->share_btnFun();
    rootAccess_->btnSoundFun();
}

void CommonCode::funRateUs() {
    if (!rootAccess_) return;
    rootAccess_->rateusFun();
    rootAccess_->btnSoundFun();
}

void CommonCode::outMenuClose() {
    if (!rootAccess_) return;
    rootAccess_->btnSoundFun();
    // Closing only hides the panel, so its handlers stay connected for the next opening.
    if (level_) level_->settingMc().hide();
}

void CommonCode::bgmutefun(const Clip& panel) {
    if (!rootAccess_) return;
    rootAccess_->btnSoundFun();
    Clip button = panel["gbtnMute"];
    // The button's frame decides which way the switch goes. The level gets its flags after
    // bgsoundvarcheck, so it receives the values that hold after the press, and gamesound runs
    // only if the shell then reports music on.
    if (button.currentFrame() == switchOn) {
        button.gotoAndStop(switchOff);
        rootAccess_->stopAllSounds();
    } else {
        button.gotoAndStop(switchOn);
    }
    rootAccess_->bgsoundvarcheck();
    if (level_) level_->setSoundFlags(rootAccess_->effctsound(), rootAccess_->bgsoundon());
    if (rootAccess_->bgsoundon() && level_) level_->gamesound();
}

void CommonCode::effectmutefun(const Clip& panel) {
    if (!rootAccess_) return;
    rootAccess_->btnSoundFun();
    // The shell's setting is brought up to date before the level takes its copy.
    rootAccess_->effectsoundvarcheck();
    if (level_) level_->setSoundFlags(rootAccess_->effctsound(), rootAccess_->bgsoundon());
    Clip button = panel["gbtnMute1"];
    if (button.currentFrame() == switchOn) {
        button.gotoAndStop(switchOff);
    } else {
        button.gotoAndStop(switchOn);
        // When effects are switched on the button sound is asked for a second time, as the first
        // request came before the setting changed.
        rootAccess_->btnSoundFun();
    }
}

void CommonCode::Mlevelskipfun() {
    if (!rootAccess_) return;
    // The outcome comes through a callback, by which time the level may have gone, so
    // level_skipfun tests level_ itself. With false the level stays where it is.
    rootAccess_->deductSkiplevelkeys(1, [this](bool skipped) { level_skipfun(skipped); });
}

void CommonCode::level_skipfun(bool skipped) {
    if (skipped && level_) level_->gameMc().gotoAndStop("cong");
}

void CommonCode::gotostorefun() {
    if (!rootAccess_) return;
    rootAccess_->btnSoundFun();
    rootAccess_->EarnPanelFun();
}

void CommonCode::Contact(int which) {
    if (!rootAccess_) return;
    rootAccess_->contact(which);
    rootAccess_->btnSoundFun();
}

void CommonCode::pauseGame() {
    // The shell takes the level by reference, so this handler and the next two need both pointers.
    if (rootAccess_ && level_) rootAccess_->pauseGame(*level_);
}

void CommonCode::nextFunGame() {
    if (rootAccess_ && level_) rootAccess_->gamenext(*level_);
}

void CommonCode::PrevFunGame() {
    if (rootAccess_ && level_) rootAccess_->gameprev(*level_);
}

void CommonCode::gotowalkthrough() {
    if (!rootAccess_) return;
    // walkNO() is asked at the press, so the walkthrough is the one for the shell's number at that
    // moment, not at the set-up.
    rootAccess_->walkthroughFun(rootAccess_->walkNO());
    rootAccess_->btnSoundFun();
}

void CommonCode::gliteronfun() {
    if (!rootAccess_) return;
    // The switching is left to the shell; this handler does not touch the button's frame or its
    // price.
    rootAccess_->gliteronofffun(rootAccess_->walkNO());
    rootAccess_->btnSoundFun();
}

void CommonCode::funpuzzlevideo() {
    if (rootAccess_) rootAccess_->PuzzleVideoFun();
}

}  // namespace tamboril
