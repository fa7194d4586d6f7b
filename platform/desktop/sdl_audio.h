#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace tamboril {

// The sound card through SDL_mixer. A package's short sounds are decoded on their first play and kept
// until their package goes; a long one (music) streams from its Ogg bytes on the mixer's music stream,
// and is decoded whole only when it plays while another long one already streams. Without a sound
// device every sound is silent and names no channel.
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
    // Sounds read and kept, decoded or ready to stream.
    int cachedSounds() const;
    // The memory that the decoded sounds hold.
    std::size_t decodedBytes() const;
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
