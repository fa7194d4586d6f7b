#pragma once

#include "levels/select/level_source.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
struct Platform;

// The stand-in for finding and downloading level packages: it opens only the packages that come
// inside the app. Any other level, or one whose package cannot be opened or holds no level, goes back
// to the level selection.
class BuiltInLevelSource : public LevelSource {
public:
    BuiltInLevelSource(Shell& shell, const Platform& platform);

    void open(int level, Loaded loaded) override;

private:
    void failed();

    Shell& shell_;
    const Platform& platform_;
    Scope scope_;
};

}  // namespace tamboril
