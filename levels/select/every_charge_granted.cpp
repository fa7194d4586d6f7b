#include "levels/select/every_charge_granted.h"

#include "shell/shell.h"

namespace tamboril {

int EveryChargeGranted::coins() const {
    return static_cast<int>(shell_.keys().wallet.TotalHintCount.get());
}

}  // namespace tamboril
