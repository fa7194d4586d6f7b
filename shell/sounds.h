#pragma once

#include <string_view>

#include "platform/audio.h"

namespace tamboril {

class SaveFiles;
class Stage;
struct ShellKeys;

// The shell's two sound channels under their two saved switches: one-shot effects (`effctsound`) and the
// looped background music (`bgsoundon`). Sounds are found by class name in the one class space, where the
// shell's packages and a loaded level's package all put theirs; a name that none holds plays nothing and
// is not reported.
class ShellSounds {
public:
    // The names the shell plays.
    static constexpr std::string_view click = "arrowsnd";
    static constexpr std::string_view panelOpens = "panelpop";
    static constexpr std::string_view music = "bgSnd";
    static constexpr std::string_view congratulation = "congg_1";

    ShellSounds(Audio& audio, const Stage& stage, ShellKeys& keys, SaveFiles& files)
        : audio_(audio), stage_(stage), keys_(keys), files_(files) {}

    // Plays an effect once when effects are on; it becomes the one that `soundStop` stops. An effect
    // started earlier plays on to its end.
    void Playsound(std::string_view sound);
    void ClickSound() { Playsound(click); }
    void btnSoundFun() { Playsound(click); }
    void panelSoundFun() { Playsound(panelOpens); }
    // Stops the effect started last.
    void soundStop();

    // Stops every sound, then starts the background music from its beginning, looped, when music is on.
    void gamesound1();
    // The level-completion music, on the music channel; it goes by the effects switch.
    void congsound();

    // The settings' switches: each stores its key and writes the record. Music turned off stops every
    // sound; turned on, it starts again from the beginning.
    void setMusic(bool on);
    void setEffects(bool on);
    bool musicOn() const;
    bool effectsOn() const;

    // What a level plays from its own package, under the same switches. Both answer the channel, or
    // none when the switch is off or no package holds the sound.
    SoundChannel levelEffect(std::string_view sound);
    SoundChannel levelMusic(std::string_view sound, bool looped);
    bool hasSound(std::string_view sound) const;

    SoundChannel effectsChannel() const { return effects_; }
    SoundChannel musicChannel() const { return music_; }

private:
    SoundChannel start(std::string_view sound, bool looped);

    Audio& audio_;
    const Stage& stage_;
    ShellKeys& keys_;
    SaveFiles& files_;
    SoundChannel effects_{};
    SoundChannel music_{};
};

}  // namespace tamboril
