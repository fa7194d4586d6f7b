#include "shell/sounds.h"

#include "platform/stage.h"
#include "shell/record/keys.h"
#include "shell/record/save_files.h"

namespace tamboril {

bool ShellSounds::hasSound(std::string_view sound) const {
    return stage_.findSound(sound) != nullptr;
}

SoundChannel ShellSounds::start(std::string_view sound, bool looped) {
    // Artwork may lack a sound: the caller goes on without it, and nobody is told.
    if (!hasSound(sound)) return {};
    return looped ? audio_.loop(sound, 1) : audio_.play(sound, 1);
}

bool ShellSounds::musicOn() const {
    return keys_.bgsoundon.get();
}

bool ShellSounds::effectsOn() const {
    return keys_.effctsound.get();
}

void ShellSounds::Playsound(std::string_view sound) {
    if (!effectsOn()) return;
    if (!hasSound(sound)) return;
    effects_ = start(sound, false);
}

void ShellSounds::soundStop() {
    audio_.stop(effects_);
    effects_ = {};
}

void ShellSounds::gamesound1() {
    audio_.stopAll();
    if (musicOn()) {
        music_ = start(music, true);
    } else {
        audio_.stop(music_);
        music_ = {};
    }
}

void ShellSounds::congsound() {
    if (!effectsOn()) return;
    // Looped, as the background music is, for as long as the congratulation panel stays; on the music
    // channel, so that asking again (after a pause or the earn-coins panel) leaves one loop.
    audio_.stop(music_);
    music_ = start(congratulation, true);
}

void ShellSounds::setMusic(bool on) {
    keys_.bgsoundon.set(on);
    if (on) {
        gamesound1();
    } else {
        audio_.stopAll();
        music_ = {};
    }
    files_.mainStorage();
}

void ShellSounds::setEffects(bool on) {
    keys_.effctsound.set(on);
    files_.mainStorage();
}

SoundChannel ShellSounds::levelEffect(std::string_view sound) {
    if (!effectsOn()) return {};
    return start(sound, false);
}

SoundChannel ShellSounds::levelMusic(std::string_view sound, bool looped) {
    if (!musicOn()) return {};
    return start(sound, looped);
}

}  // namespace tamboril
