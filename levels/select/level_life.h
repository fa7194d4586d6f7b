#pragma once

#include <memory>

#include "levels/select/completion.h"
#include "levels/select/congratulation.h"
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

    // Every coin and key display on screen shows the wallet again, and the record is written: the
    // selection's and the congratulation panel's here, the rest by the economy's `updateCoins`.
    void updateCoins();

    Shell& shell;
    LevelSelection selection;
    LevelHandOver level;
    LevelCompletion completion;
    CongratulationPanel cong;

private:
    LevelSource* source_ = nullptr;
};

}  // namespace tamboril
