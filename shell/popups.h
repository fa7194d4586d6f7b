#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
class Stage;
struct Platform;

// A pop-up of the shell's artwork, made by class name, named and laid over the whole stage.
Clip layOver(Stage& stage, std::string_view className, std::string name);
// Wires the pop-up's close button: the click, then the pop-up hidden, and nothing else.
void closesWith(Shell& shell, Scope& scope, const Clip& popup, std::string_view button);

// The shell's small pop-ups that lie over every screen: the question before a page outside the game
// opens (`askpanel`), the contact pop-up (`mailpop`), the sign-in prompt (`loginpopup`) and a message
// pop-up for a service that could not be reached. Each hides itself when made and is shown by a shell
// operation; its close button only hides it.
class ShellPopups {
public:
    ShellPopups(Shell& shell, const Platform& platform);

    // Start-up frame 1: each made once and hidden.
    void startUp();

    // Shows the question for a link: `askFun` for the title's other-games button, `askFun1` for the
    // congratulation panel's. Open opens only the link of the request that showed the panel.
    void askFun(std::string link);
    void askFun1(std::string link);
    void hideAsk() { askpanel_.hide(); }

    // The contact pop-up.
    void showMailPopup();
    // The feedback mail: the support address with its copies, and the subject and body as the outreach
    // last composed them, percent-encoded.
    void EmailKorvex();
    // The maker's contact links, in the order of the common UI's contact buttons: the feedback mail, the
    // three social pages and the chat. The settings panel, the contact pop-up, the in-level settings and
    // the congratulation panel share them. Each opens its link and clicks, except while the level end's
    // stars are still coming in.
    enum class ContactLink { Mail, Facebook, Instagram, Twitter, Chat };
    void openContact(ContactLink link);
    std::string subj;
    std::string MySpecs;

    void showLoginPopup();

    // The update reward panel (`rewardPanel`): shown when an announced update has been installed, hidden
    // otherwise. Its claim button pays `updateRewardCoins` once and clears `IsUpdateClicked`.
    static constexpr int updateRewardCoins = 10;
    void showUpdateReward(bool due);
    void hideUpdateReward() { rewardPanel_.hide(); }
    // A message of the catalogue, such as "popup.noConnection".
    void showMessage(std::string_view textKey);

    // The two promotion slots of a panel, `promo_mc` and `promo_mc1`, for the daily reward panel (the clip
    // named "dailyreward") and the level-end reward box: the exit and the reward promotion packages once
    // loaded, else each slot's fixed offer of another game of the maker.
    void Daily_promo_init1(const Clip& panel);
    void DailyReward_promo_init1(const Clip& panel);

    Clip askpanel() const { return askpanel_; }
    Clip mailpop() const { return mailpop_; }
    Clip loginpopup() const { return loginpopup_; }
    Clip messagePopup() const { return messagePopup_; }
    Clip rewardPanel() const { return rewardPanel_; }

private:
    void onclickyes();
    void claimUpdateReward();
    void openSetting(std::string_view setting);

    Shell& shell_;
    const Platform& platform_;
    Clip askpanel_;
    Clip mailpop_;
    Clip loginpopup_;
    Clip messagePopup_;
    Clip rewardPanel_;
    // The link of the request that showed the question, if any.
    std::optional<std::string> pendingLink_;
    Scope scope_;
};

}  // namespace tamboril
