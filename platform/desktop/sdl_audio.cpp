#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tamboril {

namespace {

constexpr int mixingChannels = 32;

// A sound longer than this (music, a jingle) is not decoded whole but streamed from its Ogg bytes, on the
// mixer's one music stream while that is free. Effects are shorter and are decoded on their first play.
constexpr double streamedFromSeconds = 5;

int mixerVolume(float volume) {
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudio::Impl {
    struct Sound {
        std::weak_ptr<const Assets> owner;
        Mix_Chunk* chunk = nullptr;  // decoded, for an effect, or for a long sound while the stream is taken
        Mix_Music* music = nullptr;  // the decoder of a long sound, which reads `encoded`
        std::unique_ptr<std::string> encoded;
        bool broken = false;  // would not decode; reported once
    };

    std::map<std::pair<const Assets*, std::string>, Sound, std::less<>> sounds;
    // What each mixing channel was last given: the number that names it, and the sound.
    std::vector<std::uint64_t> names = std::vector<std::uint64_t>(mixingChannels, 0);
    std::vector<Mix_Chunk*> chunks = std::vector<Mix_Chunk*>(mixingChannels, nullptr);
    // The same for the music stream.
    std::uint64_t streamName = 0;
    Mix_Music* streamed = nullptr;
    std::uint64_t nextName = 1;
    std::set<std::string> reported;
    std::string errors;

    ~Impl() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [key, sound] : sounds) {
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
            if (sound.music) Mix_FreeMusic(sound.music);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last one out lets SDL free what it keeps for all.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    void report(const std::string& error) {
        if (reported.insert(error).second) errors += error + '\n';
    }

    bool streaming(SoundChannel channel) const {
        const auto name = static_cast<std::uint64_t>(channel);
        return name != 0 && name == streamName && Mix_PlayingMusic();
    }

    // The mixing channel still playing the sound of that name, or -1.
    int channelOf(SoundChannel channel) const {
        const auto name = static_cast<std::uint64_t>(channel);
        if (name == 0) return -1;
        for (int i = 0; i < mixingChannels; ++i) {
            if (names[static_cast<std::size_t>(i)] == name) return Mix_Playing(i) ? i : -1;
        }
        return -1;
    }

    void free(Mix_Chunk* chunk) {
        if (!chunk) return;
        for (int i = 0; i < mixingChannels; ++i) {
            if (chunks[static_cast<std::size_t>(i)] == chunk) {
                Mix_HaltChannel(i);
                chunks[static_cast<std::size_t>(i)] = nullptr;
                names[static_cast<std::size_t>(i)] = 0;
            }
        }
        Mix_FreeChunk(chunk);
    }

    void free(Mix_Music* music) {
        if (!music) return;
        if (music == streamed) {
            Mix_HaltMusic();
            streamed = nullptr;
            streamName = 0;
        }
        Mix_FreeMusic(music);
    }

    // Stops and frees the sounds of packages that are gone.
    void dropOrphans() {
        for (auto it = sounds.begin(); it != sounds.end();) {
            if (it->second.owner.expired()) {
                free(it->second.chunk);
                free(it->second.music);
                it = sounds.erase(it);
            } else {
                ++it;
            }
        }
    }

    Mix_Chunk* decode(const std::string& bytes, const std::string& entry, const Assets& assets) {
        // Closed here: the mixer does not close a stream that it cannot read.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
        if (!chunk) report("the sound " + entry + " of " + assets.name() + " does not decode: " + Mix_GetError());
        return chunk;
    }

    // The sound of that name, read on its first play: a short one decoded, a long one opened for streaming
    // with its encoded bytes kept.
    Sound& load(const std::shared_ptr<const Assets>& assets, std::string_view name) {
        const std::pair<const Assets*, std::string> key{assets.get(), std::string(name)};
        auto found = sounds.find(key);
        if (found != sounds.end()) return found->second;
        Sound sound{assets};
        const std::string entry = Assets::soundEntry(name);
        if (std::optional<std::string> bytes = assets->read(entry)) {
            auto encoded = std::make_unique<std::string>(std::move(*bytes));
            // The decoder reads the bytes as it plays, and closes its view of them when it is freed.
            SDL_RWops* view = SDL_RWFromConstMem(encoded->data(), static_cast<int>(encoded->size()));
            Mix_Music* music = Mix_LoadMUS_RW(view, 1);
            if (music && Mix_MusicDuration(music) > streamedFromSeconds) {
                sound.music = music;
                sound.encoded = std::move(encoded);
            } else {
                if (music) Mix_FreeMusic(music);
                sound.chunk = decode(*encoded, entry, *assets);
                sound.broken = !sound.chunk;
            }
        } else {
            report("the package " + assets->name() + " lacks the sound " + entry);
            sound.broken = true;
        }
        return sounds.emplace(key, std::move(sound)).first->second;
    }

    SoundChannel stream(Sound& sound, bool looped, float volume) {
        Mix_VolumeMusic(mixerVolume(volume));
        if (Mix_PlayMusic(sound.music, looped ? -1 : 1) != 0) return {};
        streamed = sound.music;
        streamName = nextName++;
        return SoundChannel{streamName};
    }

    SoundChannel mix(Mix_Chunk* chunk, bool looped, float volume) {
        // Set the volume before the first sample is mixed; a channel remembers the last one it was given.
        const int free = [] {
            for (int i = 0; i < mixingChannels; ++i) {
                if (!Mix_Playing(i)) return i;
            }
            return -1;
        }();
        if (free < 0) return {};  // every channel is busy: this sound is dropped, as a phone would
        Mix_Volume(free, mixerVolume(volume));
        const int channel = Mix_PlayChannel(free, chunk, looped ? -1 : 0);
        if (channel < 0) return {};
        const std::uint64_t name = nextName++;
        names[static_cast<std::size_t>(channel)] = name;
        chunks[static_cast<std::size_t>(channel)] = chunk;
        return SoundChannel{name};
    }
};

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& note) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        note = std::string("no sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(mixingChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::make_unique<Impl>()));
}

MixerAudio::MixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerAudio::~MixerAudio() = default;

SoundChannel MixerAudio::start(const std::shared_ptr<const Assets>& assets, std::string_view sound, bool looped,
                               float volume) {
    impl_->dropOrphans();
    if (!assets) return {};
    Impl::Sound& found = impl_->load(assets, sound);
    if (found.broken) return {};
    if (found.music) {
        if (!Mix_PlayingMusic()) return impl_->stream(found, looped, volume);
        // Two long sounds at once: the second is decoded whole, as an effect is.
        if (!found.chunk) found.chunk = impl_->decode(*found.encoded, Assets::soundEntry(sound), *assets);
        if (!found.chunk) return {};
    }
    return impl_->mix(found.chunk, looped, volume);
}

void MixerAudio::setVolume(SoundChannel channel, float volume) {
    if (impl_->streaming(channel)) {
        Mix_VolumeMusic(mixerVolume(volume));
    } else if (const int i = impl_->channelOf(channel); i >= 0) {
        Mix_Volume(i, mixerVolume(volume));
    }
}

void MixerAudio::stop(SoundChannel channel) {
    if (impl_->streaming(channel)) {
        Mix_HaltMusic();
    } else if (const int i = impl_->channelOf(channel); i >= 0) {
        Mix_HaltChannel(i);
    }
}

void MixerAudio::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

bool MixerAudio::playing(SoundChannel channel) const {
    return impl_->streaming(channel) || impl_->channelOf(channel) >= 0;
}

float MixerAudio::volume(SoundChannel channel) const {
    if (impl_->streaming(channel)) return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
    const int i = impl_->channelOf(channel);
    return i < 0 ? 0 : static_cast<float>(Mix_Volume(i, -1)) / MIX_MAX_VOLUME;
}

int MixerAudio::cachedSounds() const {
    return static_cast<int>(impl_->sounds.size());
}

std::size_t MixerAudio::decodedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, sound] : impl_->sounds) {
        if (sound.chunk) bytes += sound.chunk->alen;
    }
    return bytes;
}

std::string MixerAudio::takeErrors() {
    return std::exchange(impl_->errors, {});
}

}  // namespace tamboril
