/*
 * Reads the coin count from the saved wallet, and books a level skip by setting its flag and
 * raising its counter, with mainStorage called before the callback reports success.
 */
#include "levels/select/every_charge_granted.h"

#include "shell/shell.h"

namespace tamboril {

int EveryChargeGranted::coins() const {
    return static_cast<int>(shell_.keys().wallet.TotalHintCount.get());
}

void EveryChargeGranted::deductSkiplevelkeys(int /*keys*/, const std::function<void(bool)>& skipped) {
    LevelSelectionKeys& levels = shell_.keys().levels;
    levels.levelComplete.set(true);
    WalletKeys& wallet = shell_.keys().wallet;
    wallet.levelSkipCount.set(wallet.levelSkipCount.get() + 1);
    shell_.files().mainStorage();
    if (skipped) skipped(true);
}

}  // namespace tamboril
