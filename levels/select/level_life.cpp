/*
 * Builds the parts of a level's life around one shared shell and brings the coin displays up to
 * date before the record is written.
 */
#include "levels/select/level_life.h"

#include "shell/shell.h"

namespace tamboril {

LevelLife::LevelLife(Shell& shell, const Platform& platform)
    : shell(shell),
      charges(shell),
      selection(shell, *this, platform),
      level(shell, *this, platform),
      completion(shell, *this, platform),
      cong(shell, *this, platform) {}

LevelSource& LevelLife::source() {
    return source_ ? *source_ : shell.levelPackages.source();
}

void LevelLife::updateCoins() {
    if (shell.screen() == "selectionLevel") selection.updateCoins1();
    if (LevelContainer* loaded = level.container()) {
        // `playing` is false at "cong", so either the level or the panel is refreshed.
        if (level.playing()) loaded->updateCoins();
        if (level.state() == "cong") cong.showBalance();
    }
    shell.files().mainStorage();
}

}  // namespace tamboril
