/*
 * Opens a level's package by number from those inside the app and passes it to the caller's
 * callback. When it can't, control goes back to the level selection and `loaded` is not called.
 */
#include "levels/select/built_in_source.h"

#include <string>

#include "levels/contract/level_container.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

BuiltInLevelSource::BuiltInLevelSource(Shell& shell, const Platform& platform)
    : shell_(shell), platform_(platform), scope_(platform.stage) {}

void BuiltInLevelSource::open(int level, Loaded loaded) {
    scope_.clear();
    const std::string name = "Tamboril_" + std::to_string(level);
    if (!platform_.packages.isBuiltIn(name)) {
        scope_.soon([this] { failed(); });
        return;
    }
    platform_.packages.loadBuiltIn(scope_, name, [this, loaded = std::move(loaded)](PackageResult result) {
        if (!result.package || !result.package->symbol(makeLevelSymbol)) {
            failed();
            return;
        }
        loaded(std::move(result.package));
    });
}

void BuiltInLevelSource::failed() {
    // Moves on only from the game page, so a failure that comes late leaves another screen alone.
    if (shell_.screen() == "gamepage") shell_.gotoScreen("selectionLevel");
}

}  // namespace tamboril
