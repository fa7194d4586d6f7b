/*
 * Runs the title's settings panel and the privacy pop-up by looking up their clips at each call
 * and attaching handlers to their buttons. The title's button slides the panel in on page 1, while
 * settframefun moves the clip to a page's frame, lights its tab and then runs that page's set-up.
 * Much of the state lives in the clips themselves: visibility tells whether the panel is open, and
 * a switch's frame tells whether its sound is on. The handlers and slides are all tied to scope_.
 * The privacy pop-up works apart from the tabs, moving one strip sideways between two pages.
 */
#include "shell/settings_panel.h"

#include <string>

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr int tabCount = 3;
// The on frames differ by clip: a lit tab is frame 2, but a switch that is on is frame 1.
constexpr int tabOff = 1;
constexpr int tabOn = 2;
constexpr int switchOn = 1;
constexpr int switchOff = 2;
constexpr int updateNone = 1;
constexpr int updateAvailable = 2;
constexpr float dimmed = 0.3F;

}  // namespace

// Shell builds this member before it creates its own clip, so no clip may be looked up here.
SettingsPanel::SettingsPanel(Shell& shell, const Platform& platform)
    : shell_(shell), platform_(platform), scope_(platform.stage) {}

Clip SettingsPanel::panel() const {
    return shell_.clip().find("settingPanels");
}

Clip SettingsPanel::privacyPop() const {
    return shell_.clip().find("privacy");
}

// CurrentVer starts at 0, so any positive version1 set without it counts as an update; an unset
// version1 never does.
bool SettingsPanel::noticeWaiting() const {
    if (version1 && CurrentVer < *version1) return true;
    // Page 3's game bar does not test newvar, so the bar can show while this gives false.
    return newgameavailable && !shell_.keys().levels.completion().data().has(newvar) && shell_.outreach.newgameswf &&
           !shell_.keys().newGame.get_now.get();
}

void SettingsPanel::noticeMarker() {
    Clip marker = panel()["exm"];
    if (noticeWaiting()) {
        marker.show();
        return;
    }
    marker.hide();
    marker.gotoAndStop(1);
}

void SettingsPanel::onclicksetting() {
    shell_.ClickSound();
    Clip settings = panel();
    // An open panel only clicks; running on would put it back at the start of its slide.
    if (!settings || settings.visible()) return;
    shell_.sounds().panelSoundFun();
    // The panel is placed at 555 while still hidden, and settingFFun1 below shows it, so it is not
    // seen at its old position. Page 1 is therefore wired while the slide runs, not after it.
    settings.setX(slideFrom);
    scope_.tween(settings, slideTime, {.x = slideTo, .ease = Ease::ElasticOut}, [this] { setpanstop(); });
    settingFFun1();
}

void SettingsPanel::setpanstop() {
    attachClose();
    showTabs(1);
}

// Goes by the current frame, so the clip must already be on its page when this is called.
void SettingsPanel::attachClose() {
    Clip settings = panel();
    const int page = settings.currentFrame();
    if (page < 1 || page > tabCount) return;
    settings.find("close_btn").onPress(scope_, [this] { closeFun22(); });
}

void SettingsPanel::showTabs(int selected) {
    // The tab labels are catalogue texts, so they follow the language by themselves.
    for (int tab = 1; tab <= tabCount; ++tab) panel().numbered("S", tab).gotoAndStop(tabOff);
    panel().numbered("S", selected).gotoAndStop(tabOn);
}

void SettingsPanel::wireTabs() {
    for (int tab = 1; tab <= tabCount; ++tab) {
        // The tab number is captured by value, since the handler runs long after the loop has
        // ended.
        panel().numbered("S", tab).onPress(scope_, [this, tab] { settframefun(tab); });
    }
}

void SettingsPanel::settframefun(int tab) {
    shell_.ClickSound();
    Clip settings = panel();
    if (!settings) return;
    // The news panel's settings button reaches the panel while it is closed: the page it names opens in
    // place of the news, rather than behind it where nobody sees it.
    if (!settings.visible()) {
        shell_.outreach.Newspanel().hide();
        // A panel closed within the 400 ms of its slide is still moving. Left running, that slide
        // would end in setpanstop, which lights tab 1 whatever page was asked for here.
        scope_.cancelTweens(settings);
        settings.setX(slideTo);
        settings.show();
        settings.gotoAndStop(tab);
        attachClose();
    }
    settings.gotoAndStop(tab);
    showTabs(tab);
    if (tab == 1) settingFFun1();
    if (tab == 2) settingFFun2();
    if (tab == 3) settingFFun3();
}

// Shows the panel and moves it to frame 1 by itself, because onclicksetting calls it directly
// without going through settframefun.
void SettingsPanel::settingFFun1() {
    Clip settings = panel();
    settings.show();
    settings.gotoAndStop(1);
    noticeMarker();
    wireTabs();
    showTabs(1);

    settings["test_btn"].onPress(scope_, [this] { shell_.economy.ShowFun(); });
    settings["LoadcloudSave"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.cloud.CheckSnapShots();
    });
    settings["gplayLogin"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.cloud.login();
    });
    // SwitchBetweenAccounts, ShowPrivacyPop, onShare and gotoLanguage lead to the click sound
    // themselves, so their handlers do not play it as well.
    settings["switchAcc"].onPress(scope_, [this] { SwitchBetweenAccounts(); });
    settings["privacy"].onPress(scope_, [this] { ShowPrivacyPop(); });
    settings["btnMute"].onPress(scope_, [this] {
        shell_.ClickSound();
        bgsoundcheck();
    });
    settings["btnMute1"].onPress(scope_, [this] {
        shell_.ClickSound();
        effectsoundcheck();
    });
    settings["rate_mc"].onPress(scope_, [this] {
        shell_.ClickSound();
        shell_.outreach.Ratingfun1();
    });
    settings["Contact_Us"].onPress(scope_, [this] { onShare(); });
    settings["LangBtn"].onPress(scope_, [this] { gotoLanguage(); });

    // The button is wired in any case but shows only once consent_showed is set.
    settings["test_btn"].setVisible(shell_.keys().adverts.consent_showed.get());

    GameServices* games = shell_.services().games.get();
    // While the service is available just one of the two buttons shows: gplayLogin when signed
    // out, switchAcc when signed in. Without it switchAcc is hidden and gplayLogin is left as it
    // stands.
    if (games && games->available()) {
        settings["gplayLogin"].setVisible(!games->signedIn());
        settings["switchAcc"].setVisible(games->signedIn());
    } else {
        settings["switchAcc"].hide();
    }
    soundFFun();
    attachClose();
}

// Expects the panel to be open on frame 2 already, as settframefun leaves it; unlike settingFFun1
// it neither shows nor moves the clip.
void SettingsPanel::settingFFun2() {
    wireTabs();
    noticeMarker();
    Clip settings = panel();
    static constexpr std::string_view pages[] = {"FACEBOOK_PAGE", "INSTAGRAM_PAGE", "TWITTER_PAGE", "CHAT_LINK"};
    for (int i = 1; i <= 4; ++i) {
        // Buttons count from 1 and the array from 0, so button 3 opens TWITTER_PAGE. The handler
        // keeps only a view, which stays valid because it points at a string literal.
        std::string_view page = pages[i - 1];
        settings.numbered("C", i).onPress(scope_, [this, page] {
            openSetting(page);
            shell_.ClickSound();
        });
    }
}

void SettingsPanel::settingFFun3() {
    wireTabs();
    Clip settings = panel();
    Clip gamebar = settings["gamebar"];
    gamebar.hide();
    const Outreach& news = shell_.outreach;
    if (news.newgameswf && newgameavailable && !shell_.keys().newGame.get_now.get()) {
        gamebar.show();
        // The icon clip is one instance, so placing it here takes it from wherever it showed last.
        if (news.iconmc) gamebar["ic"].addChild(news.iconmc);
        gamebar["N1"].onPress(scope_, [this] { shell_.outreach.gotonewgame(); });
    }
    Clip update = settings["updatemc"];
    if (version1 && CurrentVer < *version1) {
        update.setAlpha(1);
        update["updtxt"].gotoAndStop(updateAvailable);
        update.onPress(scope_, [this] { updatenewversion(); });
    } else {
        update.setAlpha(dimmed);
        update["updtxt"].gotoAndStop(updateNone);
        // The page can be set up again after the versions change, so a press attached earlier is
        // taken off.
        update.offPress(scope_);
    }
    Clip reach = settings["reach"];
    // With the game bar showing, the contact buttons are neither shown nor wired.
    if (gamebar.visible()) return;
    reach.show();
    reach["mailkorvex"].show();
    // The same contact links as the contact pop-up's and the congratulation panel's.
    using Link = ShellPopups::ContactLink;
    static constexpr std::pair<std::string_view, Link> links[] = {
        {"mailkorvex", Link::Mail},
        {"fbkorvex", Link::Facebook},
        {"instakorvex", Link::Instagram},
        {"tweetkorvex", Link::Twitter},
    };
    for (const auto& [button, link] : links) {
        reach[button].on(Event::Click, scope_, "contact", [this, link = link] { shell_.popups.openContact(link); });
    }
    reach["watsappkorvex"].on(Event::Click, scope_, "WappFKorvex1", [this] {
        openSetting("CHAT_LINK");
        shell_.ClickSound();
    });
}

// bgsoundvarcheck and effectsoundvarcheck change the flags without moving these buttons, so the
// frames are set anew at each set-up of page 1.
void SettingsPanel::soundFFun() {
    Clip settings = panel();
    settings["btnMute"].gotoAndStop(shell_.sounds().musicOn() ? switchOn : switchOff);
    settings["btnMute1"].gotoAndStop(shell_.sounds().effectsOn() ? switchOn : switchOff);
}

void SettingsPanel::bgsoundcheck() {
    // The switch goes by its frame, which the panel's opening set from the saved flag.
    Clip button = panel()["btnMute"];
    const bool turnOn = button.currentFrame() != switchOn;
    button.gotoAndStop(turnOn ? switchOn : switchOff);
    shell_.sounds().setMusic(turnOn);
}

// The press handler clicks before this runs, so turning effects off is still heard; turning them
// on is heard from the click at the end, which must follow setEffects.
void SettingsPanel::effectsoundcheck() {
    Clip button = panel()["btnMute1"];
    const bool turnOn = button.currentFrame() != switchOn;
    button.gotoAndStop(turnOn ? switchOn : switchOff);
    shell_.sounds().setEffects(turnOn);
    // Now audible: the click the press could not make.
    if (turnOn) shell_.ClickSound();
}

void SettingsPanel::bgsoundvarcheck() {
    shell_.sounds().setMusic(!shell_.sounds().musicOn());
}

void SettingsPanel::effectsoundvarcheck() {
    shell_.sounds().setEffects(!shell_.sounds().effectsOn());
}

// Only hides the panel: its page and handlers stay, and the next opening through onclicksetting
// goes back to page 1.
void SettingsPanel::closeFun22() {
    shell_.ClickSound();
    panel().hide();
}

void SettingsPanel::gotoLanguage() {
    // Set before the move, so that it already holds when the LangBg frame script shows the
    // language panel. Shell::maintitle clears it.
    shell_.setlangvar = true;
    shell_.ClickSound();
    shell_.gotoScreen("LangBg");
}

void SettingsPanel::onShare() {
    ContactFun1();
}

void SettingsPanel::ContactFun1() {
    shell_.ClickSound();
    shell_.popups.showMailPopup();
}

void SettingsPanel::SwitchBetweenAccounts() {
    shell_.ClickSound();
    // Signing out is all that this press does; the login pop-up comes when signed out or where the
    // cloud is not supported.
    if (shell_.cloud.supported() && shell_.cloud.signedIn()) {
        shell_.cloud.signout();
        return;
    }
    shell_.popups.showLoginPopup();
}

void SettingsPanel::updatenewversion() {
    // Tested again because the versions may have changed since page 3 attached the press.
    if (!version1 || CurrentVer >= *version1) return;
    shell_.outreach.Ratingfun1();
    shell_.ClickSound();
}

void SettingsPanel::openSetting(std::string_view setting) {
    // Only web, store and mail links open; an unset one opens nothing.
    platform_.device.openLink(platform_.settings.text(setting));
}

// --- The privacy pop-up ---

void SettingsPanel::ShowPrivacyPop() {
    shell_.ClickSound();
    Clip popup = privacyPop();
    popup["cls"].show();
    // ClsPopup does not stop a page slide. One still running would carry the strip away from 112
    // and then show prev or nxt on the wrong page.
    scope_.cancelTweens(popup["mc"]);
    popup["mc"].setX(privacyPage1);
    popup["nxt"].show();
    AddPrivacyPopListeners();
}

void SettingsPanel::AddPrivacyPopListeners() {
    Clip popup = privacyPop();
    popup.show();
    popup.raise();
    popup["prev"].hide();
    popup["nxt"].on(Event::Click, scope_, "NextPage", [this] { NextPage(); });
    popup["prev"].on(Event::Click, scope_, "PrevPage", [this] { PrevPage(); });
    popup["cls"].on(Event::Click, scope_, "ClsPopup", [this] { ClsPopup(); });
    popup["mc.ct"].on(Event::Click, scope_, "PrivacyCtFun", [this] { PrivacyCtFun(); });
}

// The target is relative to where the strip stands: from 112 it goes to 112 - 600 = -488, and
// PrevPage brings it back to 112. Hiding nxt first keeps a second press from starting another move
// in mid-slide, and prev appears only when the strip has arrived.
void SettingsPanel::NextPage() {
    Clip popup = privacyPop();
    popup["nxt"].hide();
    Clip strip = popup["mc"];
    scope_.tween(strip, privacyMove, {.x = strip.x() - privacyPageWidth}, [this] { privacyPop()["prev"].show(); });
}

void SettingsPanel::PrevPage() {
    Clip popup = privacyPop();
    popup["prev"].hide();
    Clip strip = popup["mc"];
    scope_.tween(strip, privacyMove, {.x = strip.x() + privacyPageWidth}, [this] { privacyPop()["nxt"].show(); });
}

void SettingsPanel::ClsPopup() {
    Clip popup = privacyPop();
    popup.hide();
    // The names must match those given in AddPrivacyPopListeners, or the handlers stay attached.
    popup["cls"].off(Event::Click, scope_, "ClsPopup");
    popup["nxt"].off(Event::Click, scope_, "NextPage");
    popup["prev"].off(Event::Click, scope_, "PrevPage");
}

std::string SettingsPanel::supportMailLink(std::string_view subject, std::string_view body) const {
    const std::string to = platform_.settings.text("SUPPORT_MAIL");
    if (to.empty()) return {};
    std::string link = "mailto:" + to + "?";
    std::string copies;
    for (const std::string& copy : platform_.settings.list("SUPPORT_MAIL_COPIES")) {
        if (copy.empty()) continue;
        // The comma goes in only after an earlier copy, so copies A, empty and B give "A,B".
        copies += (copies.empty() ? "" : ",") + copy;
    }
    // The closing "&" joins the copies to the subject; without copies the subject follows the "?"
    // directly.
    if (!copies.empty()) link += "cc=" + copies + "&";
    return link + "subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

void SettingsPanel::PrivacyCtFun() {
    shell_.outreach.ContactDetails();
    shell_.outreach.contactFun();
}

}  // namespace tamboril
