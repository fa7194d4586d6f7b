// The test level as a level package's code.
#include "tests/levels/engine/test_level.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::enginetest::TestLevel(platform);
}
