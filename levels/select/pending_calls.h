#pragma once

// Calls of the level life cycle into parts that other subsystems own and that are not written yet.
// Each is a no-op that says which part fills it; the callers already call them where the game needs
// them, so that filling one in is all it takes.

#include <string>

namespace tamboril::pending {

// Economy: the earn-coins panel on the page that `Coin_store` names, with the pending-spend state.
inline void earnCoins(bool /*coinsPage*/, int /*selectedState*/) {}
// Economy: the interstitial advert at level completion.
inline void ShowInterstitials() {}
// Economy: whether a full-screen advert is under way (`adloading`); the level then waits for a tap.
inline bool adloading() {
    return false;
}
// Economy: the rewarded video; its dismissal calls back the grant (`doWatchVideoAction`). Until the
// economy shows videos, none is ever shown and nothing is granted.
inline void displayIncentivizedAd() {}
// Economy: the gift box availability refresh at the level selection's entry.
inline void CheckGiftAvailability() {}
// Economy: the hint price by the coin balance at each entry of the game page.
inline void InitCoinValue() {}
// Economy: the earn-coins panel's texts in the player's language, when a level is left.
inline void LanSet() {}
// Cloud save: the network probe and the cloud save after a completion or leaving a level.
inline void CheckNetBeforeSave() {}
// Cloud save: the completed-level count to the leaderboard, when signed in.
inline void submitScore() {}
// Cloud save: whether the player is signed in to game services.
inline bool signedIn() {
    return false;
}
// Outreach: the rating pop-up among the congratulation panel's closing prompts.
inline void ratemepopfun() {}
// Outreach: the news panel from the level selection's news button.
inline void NewsFun() {}
// Outreach: the promotion slots of the congratulation panel and its reward box.
inline void cong_promo_init1() {}
// Downloads: the download icons of the page drawn (`levelinitialState`) and a tap on one of them.
inline void levelinitialState() {}
inline void Downloadlevelclicked1(int /*icon*/) {}
// Downloads: the bulk download pop-up.
inline void Downloadlevelpopup() {}

// Cloud save: the sign-in prompt of the congratulation panel on levels 3, 9, 13, 17, 21 and 24, when
// game services are supported and the player is signed out.
inline void showSignInPrompt(int /*level*/) {}
// Outreach: the game's store page and the rating event (`rFun`).
inline void rFun() {}
// Outreach: the ask-before-link panel with a pending link (`askFun1`).
inline void askFun1(const std::string& /*link*/) {}
// Outreach: the store page of the maker's game on frame `frame` of the promotion banner (`newpromarr`).
inline std::string newpromarr(int /*frame*/) {
    return {};
}

}  // namespace tamboril::pending
