// Level 2 as its package's code: the shell loads it and asks for the level.
#include "levels/level2/code/level2.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level2::Level2(platform);
}
