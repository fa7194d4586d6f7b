#pragma once

// The game's calls into parts that other subsystems own and that are not written yet: the economy and
// the outreach. Each is a no-op that says which part fills it; the callers (the level life cycle and
// the common UI's root) already call them where the game needs them, so that filling one in is all it
// takes. The charges a level asks for are granted by `EveryChargeGranted` until the economy exists.

#include <string>

#include "platform/clip.h"
#include "shell/common_code.h"

namespace tamboril::pending {

// --- Economy ---

// The earn-coins panel on the page that `Coin_store` names, with the pending-spend state.
inline void earnCoins(bool /*coinsPage*/, int /*selectedState*/) {}
// The interstitial advert at level completion.
inline void ShowInterstitials() {}
// Whether a full-screen advert is under way (`adloading`); the level then waits for a tap.
inline bool adloading() {
    return false;
}
// The rewarded video; its dismissal calls back the grant (`doWatchVideoAction`). Until the economy
// shows videos, none is ever shown and nothing is granted.
inline void displayIncentivizedAd() {}
// The gift box availability refresh at the level selection's entry.
inline void CheckGiftAvailability() {}
// The hint price by the coin balance at each entry of the game page.
inline void InitCoinValue() {}
// The earn-coins panel's texts in the player's language, when a level is left.
inline void LanSet() {}
// The walkthrough of a level, paid for once (`walkthroughFun`).
inline void walkthroughFun(int /*level*/) {}
// The glitter switch of a level and its charge (`gliteronofffun`).
inline void gliteronofffun(int /*level*/) {}
// The puzzle video and its charge (`PuzzleVideoFun`).
inline void PuzzleVideoFun() {}
// A coin of the coin animation has landed: the wallet's credit (`newcoingetfun`).
inline void newcoingetfun() {}

// --- Outreach ---

// The rating pop-up among the congratulation panel's closing prompts.
inline void ratemepopfun() {}
// The news panel from the level selection's news button.
inline void NewsFun() {}
// The game's store page and the rating event (`rFun`).
inline void rFun() {}
// The ask-before-link panel with a pending link (`askFun1`).
inline void askFun1(const std::string& /*link*/) {}
// The store page of the maker's game on frame `frame` of the promotion banner (`newpromarr`).
inline std::string newpromarr(int /*frame*/) {
    return {};
}
// The loaded promotion package's content for a slot of the common UI; absent until one loads, so that
// every slot shows its offline offer.
inline Clip promotionContent(PromoSlot /*slot*/) {
    return {};
}
// The category of the promotion package (`promocategory`).
inline int promocategory() {
    return 1;
}
// A slot shows the package: its promotion flags and the package's hand-over.
inline void promotionShown(PromoSlot /*slot*/) {}
// The offline offer's store link of a slot.
inline void promotionOffline(PromoSlot /*slot*/) {}

}  // namespace tamboril::pending
