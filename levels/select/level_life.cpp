#include "levels/select/level_life.h"

#include "shell/shell.h"

namespace tamboril {

LevelLife::LevelLife(Shell& shell, const Platform& platform)
    : shell(shell),
      charges(shell),
      builtIn(shell, platform),
      selection(shell, *this, platform),
      level(shell, *this, platform),
      completion(shell, *this, platform),
      cong(shell, *this, platform),
      source_(&builtIn) {}

void LevelLife::updateCoins() {
    if (shell.screen() == "selectionLevel") selection.updateCoins1();
    if (LevelContainer* loaded = level.container()) {
        if (level.playing()) loaded->updateCoins();
        if (level.state() == "cong") cong.showBalance();
    }
    shell.files().mainStorage();
}

}  // namespace tamboril
