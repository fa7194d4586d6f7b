#pragma once

#include <memory>

#include "levels/select/built_in_source.h"
#include "levels/select/completion.h"
#include "levels/select/congratulation.h"
#include "levels/select/every_charge_granted.h"
#include "levels/select/hand_over.h"
#include "levels/select/selection.h"

namespace tamboril {

class Shell;
struct Platform;

// The level life cycle's parts of the shell: the selection pages, the level source, the hand-over and
// leaving, completion and the congratulation panel. They reach each other through this.
struct LevelLife {
    LevelLife(Shell& shell, const Platform& platform);

    LevelSource& source() { return *source_; }
    // Another source in place of the built-in one; the level selection's tests and the downloads use it.
    void setSource(LevelSource& source) { source_ = &source; }

    // Every coin and key display on screen shows the wallet again, and the record is written.
    // The economy's `updateCoins` takes this over with the wallet.
    void updateCoins();

    Shell& shell;
    EveryChargeGranted charges;
    BuiltInLevelSource builtIn;
    LevelSelection selection;
    LevelHandOver level;
    LevelCompletion completion;
    CongratulationPanel cong;

private:
    LevelSource* source_;
};

}  // namespace tamboril
