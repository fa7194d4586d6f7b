// Level 4 as its package's code: the shell loads it and asks for the level.
#include "levels/level4/code/level4.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level4::Level4(platform);
}
