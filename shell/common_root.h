#pragma once

#include "platform/scope.h"
#include "shell/common_code.h"

namespace tamboril {

class Shell;
struct Platform;

// The shell as the common UI reaches it: leaving a level and its title page go to the level hand-over,
// the contact links to the contact pop-up and the congratulation panel's community pages, a level skip
// to the charges. What the economy and the outreach will own goes through shell/pending_calls.h.
class ShellCommonRoot : public CommonRoot {
public:
    ShellCommonRoot(Shell& shell, const Platform& platform);

    // The price of glitter until the economy's prices exist.
    static constexpr int glitterPrice = 25;

    int ssst() const override;
    int walkNO() const override;
    int LearderValue() const override;
    bool bgsoundon() const override;
    bool effctsound() const override;
    std::string Language() const override;
    bool gliterEnabled(int level) const override;
    bool gliterPaid(int level) const override;
    int REQUIRED_GLITER_COINS() const override { return glitterPrice; }

    void btnSoundFun() override;
    void stopAllSounds() override;
    void bgsoundvarcheck() override;
    void effectsoundvarcheck() override;

    void setLeaveFlags(bool LevelVar, bool MenuVar) override;
    void setResetClicked() override;
    void MainMenu() override;

    void pauseGame(LevelContainer& level) override;
    void gamenext(LevelContainer& level) override;
    void gameprev(LevelContainer& level) override;
    void eneryadded() override;

    void share_btnFun() override;
    void rateusFun() override;
    void EarnPanelFun() override;
    void contact(int which) override;
    void deductSkiplevelkeys(int keys, std::function<void(bool)> skipped) override;
    void walkthroughFun(int level) override;
    void gliteronofffun(int level) override;
    void PuzzleVideoFun() override;
    void newcoingetfun() override;

    Clip promotionContent(PromoSlot slot) override;
    int promocategory() const override;
    void promotionShown(PromoSlot slot) override;
    void promotionOffline(PromoSlot slot) override;

private:
    Shell& shell_;
    const Platform& platform_;
    Scope scope_;
};

}  // namespace tamboril
