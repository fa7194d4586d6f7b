#pragma once

#include <cstdint>

namespace tamboril {

class Shell;

// Adds coins to the wallet, saves the record and refreshes every place that shows the balance.
void walletCreditCoins(Shell& shell, std::int64_t coins);

}  // namespace tamboril
