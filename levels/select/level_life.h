#pragma once

#include <memory>

#include "levels/select/completion.h"
#include "levels/select/congratulation.h"
#include "levels/select/every_charge_granted.h"
#include "levels/select/hand_over.h"
#include "levels/select/level_source.h"
#include "levels/select/selection.h"

namespace tamboril {

class Shell;
struct Platform;

// The level life cycle's parts of the shell: the selection pages, the level source, the hand-over and
// leaving, completion and the congratulation panel. They reach each other through this.
struct LevelLife {
    LevelLife(Shell& shell, const Platform& platform);

    // The level loader of the level packages, unless another source was set.
    LevelSource& source();
    // Another source in place of the level loader, for tests; `nullptr` goes back to the loader.
    void setSource(LevelSource* source) { source_ = source; }

    // Every coin and key display on screen shows the wallet again, and the record is written.
    // The economy's `updateCoins` takes this over with the wallet.
    void updateCoins();

    Shell& shell;
    EveryChargeGranted charges;
    LevelSelection selection;
    LevelHandOver level;
    LevelCompletion completion;
    CongratulationPanel cong;

private:
    LevelSource* source_ = nullptr;
};

}  // namespace tamboril
