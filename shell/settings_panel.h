#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct Platform;

// The title's settings panel `settingPanels`, its three pages, and the privacy pop-up `privacy` that
// page 1 opens. Both clips belong to the title frame of the shell.
class SettingsPanel {
public:
    SettingsPanel(Shell& shell, const Platform& platform);

    // The opening slide starts here and ends here.
    static constexpr float slideFrom = 555;
    static constexpr float slideTo = 655;
    static constexpr Milliseconds slideTime{400};
    // The privacy strip's two pages.
    static constexpr float privacyPage1 = 112;
    static constexpr float privacyPageWidth = 600;
    static constexpr Milliseconds privacyMove{500};

    // The title's settings button: a click, and when the panel is hidden the slide and page 1.
    void onclicksetting();
    // Page set-up; page 1 also shows the panel.
    void settingFFun1();
    void settingFFun2();
    void settingFFun3();
    // A tab: that page in place. From the news panel, whose settings button reaches it while it is
    // closed, it also opens the panel on that page.
    void settframefun(int tab);
    void setpanstop();

    // The switches, for the title panel and for the in-level settings clip.
    void bgsoundcheck();
    void effectsoundcheck();
    void bgsoundvarcheck();
    void effectsoundvarcheck();

    // The contact pop-up, which the level selection's contact button shows as well.
    void ContactFun1();
    void ShowPrivacyPop();

    // The mail link of the privacy page's contact button: the support address, the copies, and the
    // subject and body percent-encoded. Empty without a support address.
    std::string supportMailLink(std::string_view subject, std::string_view body) const;

    // What the remote configuration tells: the installed and the newest version, and whether a new game
    // is announced (whether its icon package has loaded is the outreach's `newgameswf`).
    double CurrentVer = 0;
    std::optional<double> version1;
    bool newgameavailable = false;
    std::string newvar;
    // An update or an unseen new game is waiting: the notice markers show.
    bool noticeWaiting() const;

private:
    Clip panel() const;
    Clip privacyPop() const;
    void showTabs(int selected);
    void wireTabs();
    void attachClose();
    void noticeMarker();
    void soundFFun();
    void openSetting(std::string_view setting);

    void closeFun22();
    void gotoLanguage();
    void onShare();
    void SwitchBetweenAccounts();
    void updatenewversion();
    void AddPrivacyPopListeners();
    void NextPage();
    void PrevPage();
    void ClsPopup();
    void PrivacyCtFun();

    Shell& shell_;
    const Platform& platform_;
    Scope scope_;
};

}  // namespace tamboril
