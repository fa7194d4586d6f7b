/*
 * Builds the shell's five small pop-ups once, lays them over the stage, and then only shows,
 * raises and hides them. A link request is kept in pendingLink_ until the question's yes button
 * uses it up, while the contact buttons open their links directly. The update reward runs from
 * showUpdateReward to the claim button, which pays, clears the flag and writes the record. The
 * promotion slots are handed on to the outreach. startUp has to run before the other operations,
 * since they work on the clips it makes.
 */
#include "shell/popups.h"

#include "levels/select/level_life.h"

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

Clip layOver(Stage& stage, std::string_view className, std::string name) {
    Clip popup = stage.create(className);
    popup.setName(std::move(name));
    stage.root().addChild(popup);
    return popup;
}

// The handler holds the shell by reference, so the shell must outlive the scope's handlers; the
// clip is captured by value because the caller's reference may be gone by the time of the press.
void closesWith(Shell& shell, Scope& scope, const Clip& popup, std::string_view button) {
    popup[button].onPress(scope, [&shell, popup] {
        shell.ClickSound();
        popup.hide();
    });
}

ShellPopups::ShellPopups(Shell& shell, const Platform& platform)
    : shell_(shell), platform_(platform), scope_(platform.stage) {}

void ShellPopups::startUp() {
    Stage& stage = platform_.stage;
    // askpanel_ stands for all five clips: once it exists, none is made or wired again, and a
    // repeated start-up only hides them and drops the pending link.
    if (!askpanel_) {
        askpanel_ = layOver(stage, "AskPanel", "askpanel");
        mailpop_ = layOver(stage, "MailPopup", "mailpop");
        loginpopup_ = layOver(stage, "LoginPopup", "loginpopup");
        messagePopup_ = layOver(stage, "MessagePopup", "mcSeverNotConnect");
        rewardPanel_ = layOver(stage, "UpdateRewardPanel", "rewardPanel");
        rewardPanel_["claim"].onPress(scope_, [this] { claimUpdateReward(); });
        closesWith(shell_, scope_, askpanel_, "no");
        closesWith(shell_, scope_, mailpop_, "btnClose");
        closesWith(shell_, scope_, loginpopup_, "clbtn");
        closesWith(shell_, scope_, messagePopup_, "btnClose");
        static constexpr std::pair<std::string_view, ContactLink> links[] = {
            {"mailkorvex", ContactLink::Mail},       {"fbkorvex", ContactLink::Facebook},
            {"instakorvex", ContactLink::Instagram}, {"tweetkorvex", ContactLink::Twitter},
            {"Wappkorvex", ContactLink::Chat},
        };
        for (const auto& [button, link] : links) {
            // The init capture gives each handler its own copy of the link kind; a structured
            // binding cannot be captured by plain name before C++20.
            mailpop_[button].onPress(scope_, [this, link = link] { openContact(link); });
        }
        loginpopup_["loginBtn"].onPress(scope_, [this] {
            shell_.ClickSound();
            shell_.cloud.login();
        });
    }
    for (const Clip& clip : {askpanel_, mailpop_, loginpopup_, messagePopup_, rewardPanel_}) clip.hide();
    pendingLink_.reset();
}

// --- The question before a link ---

void ShellPopups::askFun(std::string link) {
    // A later request replaces the link that an earlier one left pending.
    pendingLink_ = std::move(link);
    askpanel_.show();
    askpanel_.raise();
    askpanel_["txt1"].gotoAndStop(1);
    askpanel_["yes"].onPress(scope_, [this] { onclickyes(); });
}

void ShellPopups::askFun1(std::string link) {
    askFun(std::move(link));
}

// A missing or empty link opens nothing, yet the panel still closes and clicks. Resetting the link
// after use means that one request opens its page at most once, even if this runs again.
void ShellPopups::onclickyes() {
    askpanel_.hide();
    if (pendingLink_ && !pendingLink_->empty()) platform_.device.openLink(*pendingLink_);
    pendingLink_.reset();
    shell_.ClickSound();
}

// --- The contact pop-up ---

void ShellPopups::showMailPopup() {
    mailpop_.show();
    mailpop_.raise();
}

void ShellPopups::EmailKorvex() {
    platform_.device.openLink(shell_.settingsPanel.supportMailLink(subj, MySpecs));
}

void ShellPopups::openContact(ContactLink link) {
    // Tested before the switch, so that a press during this time gives neither a link nor a click.
    if (shell_.levels().completion.nextstop) return;
    switch (link) {
        case ContactLink::Mail:
            EmailKorvex();
            break;
        case ContactLink::Facebook:
            openSetting("FACEBOOK_PAGE");
            break;
        case ContactLink::Instagram:
            openSetting("INSTAGRAM_PAGE");
            break;
        case ContactLink::Twitter:
            openSetting("TWITTER_PAGE");
            break;
        case ContactLink::Chat:
            openSetting("CHAT_LINK");
            break;
    }
    shell_.ClickSound();
}

void ShellPopups::openSetting(std::string_view setting) {
    // Only web, store and mail links open; an unset one opens nothing.
    platform_.device.openLink(platform_.settings.text(setting));
}

// --- Promotion slots ---

void ShellPopups::Daily_promo_init1(const Clip& panel) {
    // The second argument tells the daily reward panel from the level-end box by clip name: true
    // for "dailyreward", false for any other name.
    shell_.outreach.Daily_promo_init1(panel, panel.name() == "dailyreward");
}

void ShellPopups::DailyReward_promo_init1(const Clip& panel) {
    shell_.outreach.DailyReward_promo_init1(panel, panel.name() == "dailyreward");
}

// --- The sign-in prompt and messages ---

void ShellPopups::showLoginPopup() {
    loginpopup_.show();
    loginpopup_.raise();
}

void ShellPopups::showUpdateReward(bool due) {
    if (!due) {
        rewardPanel_.hide();
        return;
    }
    rewardPanel_["rwd_txt"].setTextKey("popup.updateReward", {std::to_string(updateRewardCoins)});
    rewardPanel_.show();
    rewardPanel_.raise();
}

void ShellPopups::claimUpdateReward() {
    SavedKeys& keys = shell_.keys();
    shell_.economy.grant(updateRewardCoins);
    shell_.economy.updateCoins();
    rewardPanel_.hide();
    // Paid once an update: only the update panel's store button sets it again.
    keys.shell.IsUpdateClicked.set(false);
    // Written after the grant and the cleared flag, so that the reward is no longer marked as open
    // when the record is stored.
    shell_.files().mainStorage();
    shell_.ClickSound();
}

// Every message shares this one pop-up, so a new text replaces the one on show; raise then brings
// it above pop-ups opened earlier.
void ShellPopups::showMessage(std::string_view textKey) {
    messagePopup_["txt"].setTextKey(std::string(textKey));
    messagePopup_.show();
    messagePopup_.raise();
}

}  // namespace tamboril
