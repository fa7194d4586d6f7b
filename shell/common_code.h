#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class LevelContainer;
class Stage;

// The four promotion slots of the common UI: the pause panel's, the congratulation panel's and the two of
// the level-end reward box.
enum class PromoSlot { Pause, Congratulation, DailyExit, DailyReward };

// What the common UI reaches of the shell (`rootAccess`): the state its pieces show and the operations
// its buttons call. The shell hands its own over at every level hand-over.
class CommonRoot {
public:
    virtual ~CommonRoot() = default;

    // --- What the pieces show ---

    // The level being played (`ssst`, also `walkNO`).
    virtual int ssst() const = 0;
    virtual int walkNO() const = 0;
    // The number of completed levels, by which the price labels rise.
    virtual int LearderValue() const = 0;
    virtual bool bgsoundon() const = 0;
    virtual bool effctsound() const = 0;
    // The shell's own language, for the few pieces that read it directly.
    virtual std::string Language() const = 0;
    // Glitter: switched on for that level (`arrGliterEnabled`), already paid for it
    // (`arrGlitercoindeducted`), and its price.
    virtual bool gliterEnabled(int level) const = 0;
    virtual bool gliterPaid(int level) const = 0;
    virtual int REQUIRED_GLITER_COINS() const = 0;

    // --- Sounds and switches ---

    virtual void btnSoundFun() = 0;
    virtual void stopAllSounds() = 0;
    // Each flips its saved switch and writes the record.
    virtual void bgsoundvarcheck() = 0;
    virtual void effectsoundvarcheck() = 0;

    // --- Leaving the level ---

    virtual void setLeaveFlags(bool LevelVar, bool MenuVar) = 0;
    virtual void setResetClicked() = 0;
    virtual void MainMenu() = 0;

    // --- The level on screen ---

    virtual void pauseGame(LevelContainer& level) = 0;
    virtual void gamenext(LevelContainer& level) = 0;
    virtual void gameprev(LevelContainer& level) = 0;
    // The title page asks the shell to wire its play and continue buttons for the loaded level.
    virtual void eneryadded() = 0;

    // --- Outside the level: sharing, rating, the maker, the economy ---

    virtual void share_btnFun() = 0;
    virtual void rateusFun() = 0;
    virtual void EarnPanelFun() = 0;
    // The feedback mail (0), the maker's three social pages (1 to 3) and the messenger chat (4).
    virtual void contact(int which) = 0;
    virtual void deductSkiplevelkeys(int keys, std::function<void(bool)> skipped) = 0;
    virtual void walkthroughFun(int level) = 0;
    virtual void gliteronofffun(int level) = 0;
    virtual void PuzzleVideoFun() = 0;
    // A coin of the coin animation has landed.
    virtual void newcoingetfun() = 0;

    // --- Promotions ---

    // The loaded promotion package's content for that slot, absent while none has loaded.
    virtual Clip promotionContent(PromoSlot slot) = 0;
    virtual int promocategory() const = 0;
    // The slot shows the package: the promotion flags of the slot are set and the package is handed the
    // shell.
    virtual void promotionShown(PromoSlot slot) = 0;
    // The offline offer's store button of that slot was pressed.
    virtual void promotionOffline(PromoSlot slot) = 0;
};

// The common code object of the common UI package (`commonObj`, handed to each level as `objCommon`):
// it gives the package's classes their code and holds the handlers that their buttons call. One lives
// for the whole run; it reaches the shell and the loaded level only between a hand-over and the level's
// leaving.
class CommonCode {
public:
    explicit CommonCode(Stage& stage);

    // The classes with code of each package, once that package is in the class space.
    void defineCuiClasses();
    void defineDesignPanelClasses();

    // At every level hand-over: the shell, the level, and the shell's language and its index.
    void handOver(CommonRoot& root, LevelContainer& level, std::string language, std::string langstr);
    // The level was taken down: the handlers reach it no more.
    void levelGone();

    CommonRoot* rootAccess() const { return rootAccess_; }
    LevelContainer* level() const { return level_; }
    const std::string& Language() const { return Language_; }
    const std::string& Langstr() const { return Langstr_; }

    // --- Handlers of the pieces' buttons ---

    void GotoLevels();
    void GotoHome();
    void Nplayagnfn();
    void share_btnFun();
    void funRateUs();
    void outMenuClose();
    void bgmutefun(const Clip& panel);
    void effectmutefun(const Clip& panel);
    void Mlevelskipfun();
    void level_skipfun(bool skipped);
    void gotostorefun();
    void Contact(int which);
    void pauseGame();
    void nextFunGame();
    void PrevFunGame();
    void gotowalkthrough();
    void gliteronfun();
    void funpuzzlevideo();

    // --- Operations that the shell calls on pieces ---

    // The HUD's glitter price: "0" once glitter was paid for the level, else its price.
    void GlowTxtChange(const Clip& hud);
    void cong_promo_init1(const Clip& congratulation);
    void Pause_promo_init1(const Clip& pause);
    void Daily_promo_init1(const Clip& rewardBox);
    void DailyReward_promo_init1(const Clip& rewardBox);

    // The labels the pieces show for a number of completed levels.
    static std::string walkthroughPrice(int completed);
    static std::string puzzleSkipPrice(int completed);
    static std::string puzzleVideoPrice(int completed);

private:
    void defineClass(std::string name, std::function<void(const Clip&)> setUp);
    void press(const Clip& button, std::string_view name, std::function<void()> handler);
    // A clip that rests on its first frame and shows the language (`CommonCode`'s, or the shell's).
    void localized(std::string name, bool shellLanguage, bool passTaps, bool passChildTaps);
    std::string shellLanguage() const;
    void fillPromotion(const Clip& slot, PromoSlot which);

    void setUpHud(const Clip& hud);
    void setUpPuzzleBar(const Clip& bar);
    void setUpSettings(const Clip& panel);
    void setUpPause(const Clip& pause);
    void setUpCongratulation(const Clip& panel);
    void setUpLevelComplete(const Clip& clip);
    void setUpItemNameBox(const Clip& box);

    Stage& stage_;
    CommonRoot* rootAccess_ = nullptr;
    LevelContainer* level_ = nullptr;
    std::string Language_ = "english";
    std::string Langstr_;
    Scope scope_;
};

}  // namespace tamboril
