#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/assets.h"

namespace tamboril {

class Stage;

// Names a sound that is playing. The default one, or one that has ended, names none.
enum class SoundChannel : std::uint64_t {};

// What makes the noise: a sound card, or nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual SoundChannel start(const std::shared_ptr<const Assets>& assets, std::string_view sound, bool looped,
                               float volume) = 0;
    virtual void setVolume(SoundChannel channel, float volume) = 0;
    virtual void stop(SoundChannel channel) = 0;
    virtual void stopAll() = 0;
};

// Plays the sounds of the class space by name. One that no package holds is reported as missing.
class Audio {
public:
    Audio(Stage& stage, AudioDevice& device) : stage_(stage), device_(device) {}

    SoundChannel play(std::string_view sound, float volume = 1) { return start(sound, false, volume); }
    SoundChannel loop(std::string_view sound, float volume = 1) { return start(sound, true, volume); }
    void setVolume(SoundChannel channel, float volume) { device_.setVolume(channel, volume); }
    void stop(SoundChannel channel) { device_.stop(channel); }
    void stopAll() { device_.stopAll(); }

private:
    SoundChannel start(std::string_view sound, bool looped, float volume);

    Stage& stage_;
    AudioDevice& device_;
};

}  // namespace tamboril
