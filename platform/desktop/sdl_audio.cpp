#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tamboril {

namespace {

constexpr int mixingChannels = 32;

int mixerVolume(float volume) {
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudio::Impl {
    struct Sound {
        std::weak_ptr<const Assets> owner;
        Mix_Chunk* chunk = nullptr;  // null for one that would not decode
    };

    std::map<std::pair<const Assets*, std::string>, Sound, std::less<>> sounds;
    // What each mixing channel was last given: the number that names it, and the sound.
    std::vector<std::uint64_t> names = std::vector<std::uint64_t>(mixingChannels, 0);
    std::vector<Mix_Chunk*> chunks = std::vector<Mix_Chunk*>(mixingChannels, nullptr);
    std::uint64_t nextName = 1;
    std::set<std::string> reported;
    std::string errors;

    ~Impl() {
        Mix_HaltChannel(-1);
        for (auto& [key, sound] : sounds) {
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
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

    // Stops and frees the sounds of packages that are gone.
    void dropOrphans() {
        for (auto it = sounds.begin(); it != sounds.end();) {
            if (it->second.owner.expired()) {
                free(it->second.chunk);
                it = sounds.erase(it);
            } else {
                ++it;
            }
        }
    }

    Mix_Chunk* load(const std::shared_ptr<const Assets>& assets, std::string_view name) {
        const std::pair<const Assets*, std::string> key{assets.get(), std::string(name)};
        auto found = sounds.find(key);
        if (found == sounds.end()) {
            Sound sound{assets, nullptr};
            const std::string entry = Assets::soundEntry(name);
            if (const std::optional<std::string> bytes = assets->read(entry)) {
                // Closed here: the mixer does not close a stream that it cannot read.
                SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
                sound.chunk = Mix_LoadWAV_RW(stream, 0);
                SDL_RWclose(stream);
                if (!sound.chunk)
                    report("the sound " + entry + " of " + assets->name() + " does not decode: " + Mix_GetError());
            } else {
                report("the package " + assets->name() + " lacks the sound " + entry);
            }
            found = sounds.emplace(key, std::move(sound)).first;
        }
        return found->second.chunk;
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
    Mix_Chunk* chunk = impl_->load(assets, sound);
    if (!chunk) return {};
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
    const std::uint64_t name = impl_->nextName++;
    impl_->names[static_cast<std::size_t>(channel)] = name;
    impl_->chunks[static_cast<std::size_t>(channel)] = chunk;
    return SoundChannel{name};
}

void MixerAudio::setVolume(SoundChannel channel, float volume) {
    if (const int i = impl_->channelOf(channel); i >= 0) Mix_Volume(i, mixerVolume(volume));
}

void MixerAudio::stop(SoundChannel channel) {
    if (const int i = impl_->channelOf(channel); i >= 0) Mix_HaltChannel(i);
}

void MixerAudio::stopAll() {
    Mix_HaltChannel(-1);
}

bool MixerAudio::playing(SoundChannel channel) const {
    return impl_->channelOf(channel) >= 0;
}

float MixerAudio::volume(SoundChannel channel) const {
    const int i = impl_->channelOf(channel);
    return i < 0 ? 0 : static_cast<float>(Mix_Volume(i, -1)) / MIX_MAX_VOLUME;
}

int MixerAudio::cachedSounds() const {
    return static_cast<int>(impl_->sounds.size());
}

std::string MixerAudio::takeErrors() {
    return std::exchange(impl_->errors, {});
}

}  // namespace tamboril
