// Level 1 as its package's code: the shell loads it and asks for the level.
#include "levels/level1/code/level1.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level1::Level1(platform);
}
