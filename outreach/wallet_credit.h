#pragma once

#include <cstdint>

namespace tamboril {

class Shell;

// Adds coins to the wallet, saves the record and refreshes every place that shows the balance. The wallet
// owns it; until the wallet is built, it is a stand-in here.
void walletCreditCoins(Shell& shell, std::int64_t coins);

}  // namespace tamboril
