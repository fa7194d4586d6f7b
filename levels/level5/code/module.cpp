// Level 5 as its package's code: the shell loads it and asks for the level.
#include "levels/level5/code/level5.h"

extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::level5::Level5(platform);
}
