#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"

namespace tamboril {

// The sound card through SDL_mixer, with the package's Ogg entries decoded once and kept until their
// package goes. Without a sound device every sound is silent and names no channel.
class MixerAudio : public AudioDevice {
public:
    // Opens the default sound device; `note` tells why there is none.
    static std::unique_ptr<MixerAudio> open(std::string& note);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    SoundChannel start(const std::shared_ptr<const Assets>& assets, std::string_view sound, bool looped,
                       float volume) override;
    void setVolume(SoundChannel channel, float volume) override;
    void stop(SoundChannel channel) override;
    void stopAll() override;

    bool playing(SoundChannel channel) const;
    // The volume the channel plays at, from 0 to 1; 0 for one that names no sound.
    float volume(SoundChannel channel) const;
    // Sounds decoded and kept.
    int cachedSounds() const;
    std::string takeErrors();

private:
    struct Impl;
    explicit MixerAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Plays nothing.
class SilentAudio : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view, bool, float) override { return {}; }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override {}
};

}  // namespace tamboril
