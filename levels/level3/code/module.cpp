// Level 3 as its package's code: the shell loads it and asks for the level.
#include "levels/level3/code/level3.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level3::Level3(platform);
}
