/*
 * Starts a named sound on the device from the assets the stage finds, or reports it missing and
 * returns no channel.
 */
#include "platform/audio.h"

#include <string>

#include "platform/stage.h"

namespace tamboril {

SoundChannel Audio::start(std::string_view sound, bool looped, float volume) {
    auto assets = stage_.findSound(sound);
    if (!assets) {
        stage_.reportMissing("sound " + std::string(sound));
        return {};
    }
    return device_.start(assets, sound, looped, volume);
}

}  // namespace tamboril
