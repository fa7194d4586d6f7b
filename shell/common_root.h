#pragma once

#include "platform/scope.h"
#include "shell/common_code.h"

namespace tamboril {

class Shell;
struct Platform;

// The shell as the common UI reaches it: leaving a level and its title page go to the level hand-over,
// the contact links to the shell's mail, pages and chat, a level skip
// to the economy's charges, the promotion slots to the outreach's packages.
class ShellCommonRoot : public CommonRoot {
public:
    ShellCommonRoot(Shell& shell, const Platform& platform);

    int ssst() const override;
    int walkNO() const override;
    int LearderValue() const override;
    bool bgsoundon() const override;
    bool effctsound() const override;
    std::string Language() const override;
    bool gliterEnabled(int level) const override;
    bool gliterPaid(int level) const override;
    int REQUIRED_GLITER_COINS() const override;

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
