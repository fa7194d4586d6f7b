// The shell's effects and music under their saved switches, on the real packages with a speaker that
// keeps what plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril {
namespace {

// Each sound gets its own channel; a one-shot sound plays until it is stopped, as if it were long.
class Speaker : public AudioDevice {
public:
    struct Playing {
        std::string sound;
        bool looped = false;
    };

    // Numbers start at 1 and are not reused, so a sound that is started again can be told from its
    // earlier run by its channel. The assets and the volume are ignored.
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view sound, bool looped, float) override {
        SoundChannel channel{++last_};
        playing[channel] = {std::string(sound), looped};
        return channel;
    }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel channel) override { playing.erase(channel); }
    void stopAll() override { playing.clear(); }

    int count(std::string_view sound) const {
        int n = 0;
        for (const auto& [channel, what] : playing) n += what.sound == sound ? 1 : 0;
        return n;
    }
    // Answers for the first match and gives false when the sound is not playing at all, so a false
    // result alone does not mean that it plays once.
    bool loops(std::string_view sound) const {
        for (const auto& [channel, what] : playing) {
            if (what.sound == sound) return what.looped;
        }
        return false;
    }

    // Ordered by channel, so the last entry is the sound started most recently.
    std::map<SoundChannel, Playing> playing;

private:
    std::uint64_t last_ = 0;
};

// About 24 frames a second.
constexpr Milliseconds frame{42};

class Sounds : public shelltest::ShellTest<Speaker> {
protected:
    Sounds() : ShellTest("sounds") {
        // A player who has passed the language panel: every start goes to the title.
        Object saved;
        // The coin count must be there, because a record without it is not restored on its first
        // start and the language panel would then appear. The record has to be on disk before a
        // shell is built.
        saved.set("tcoin", Value(50));
        saved.set("LangPanelSaw", Value(true));
        EXPECT_TRUE(storage.writeObject("tamborilwood.conf", saved));
    }

    // A fresh run of the app up to the title, on what the previous run left on disk.
    void start() {
        // The old shell must be gone before the new one is built on the same platform; a plain
        // assignment would construct the new one first.
        shell.reset();
        // Sounds left from the previous run would otherwise be counted as started by this one.
        speaker.stopAll();
        shell = std::make_unique<Shell>(platform);
        // Waits until the title is showing and the stage is idle as well. The limit of 2000 frames
        // is 84 seconds of simulated time, so a start that hangs fails instead of looping forever.
        for (int i = 0; i < 2000 && (stage.busy() || shell->screen() != "Title"); ++i) stage.advance(frame);
        ASSERT_EQ(shell->screen(), "Title");
    }
    // Reads the file anew on each call, so it shows what a switch has really written and not what
    // the shell holds in memory.
    Value onDisk(std::string_view key) const { return storage.readObject("tamborilwood.conf").object.get(key); }
    ShellSounds& sounds() { return shell->sounds(); }

    std::unique_ptr<Shell> shell;
};

TEST_F(Sounds, MusicStartsLoopedAtStartUpAndStaysOffAcrossARestartOnceTurnedOff) {
    start();
    EXPECT_EQ(speaker.count("bgSnd"), 1);
    EXPECT_TRUE(speaker.loops("bgSnd"));

    // Turning music off stops it at once and saves the switch in the same call, with no separate
    // store step.
    sounds().setMusic(false);
    EXPECT_TRUE(speaker.playing.empty());
    EXPECT_EQ(onDisk("bgsoundon"), Value(false));

    start();
    EXPECT_FALSE(shell->keys().shell.bgsoundon.get());
    EXPECT_EQ(speaker.count("bgSnd"), 0);
    // With music off, a restart of the music stops everything and starts nothing.
    sounds().btnSoundFun();
    // The click from the line before is playing here, so an empty speaker shows that everything is
    // stopped before the music switch is consulted.
    sounds().gamesound1();
    EXPECT_TRUE(speaker.playing.empty());

    sounds().setMusic(true);
    EXPECT_EQ(speaker.count("bgSnd"), 1);
    EXPECT_EQ(onDisk("bgsoundon"), Value(true));
    start();
    EXPECT_EQ(speaker.count("bgSnd"), 1);
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(Sounds, EffectsOffSilencesClicksAndTheCongratulationButNotTheMusicAcrossARestart) {
    start();
    sounds().btnSoundFun();
    sounds().panelSoundFun();
    EXPECT_EQ(speaker.count("arrowsnd"), 1);
    EXPECT_EQ(speaker.count("panelpop"), 1);

    sounds().setEffects(false);
    EXPECT_EQ(onDisk("effctsound"), Value(false));
    // The restart makes the shell take the switch from disk, so the silence below does not rest on
    // the value set in memory.
    start();
    EXPECT_FALSE(shell->keys().shell.effctsound.get());
    sounds().ClickSound();
    sounds().Playsound("coin");
    sounds().congsound();
    EXPECT_EQ(speaker.count("arrowsnd"), 0);
    EXPECT_EQ(speaker.count("coin"), 0);
    EXPECT_EQ(speaker.count("congg_1"), 0);
    EXPECT_EQ(speaker.count("bgSnd"), 1);

    sounds().setEffects(true);
    start();
    sounds().congsound();
    EXPECT_EQ(speaker.count("congg_1"), 1);
    EXPECT_TRUE(speaker.loops("congg_1"));
    // A second call must not stack another loop on top of the first.
    sounds().congsound();
    EXPECT_EQ(speaker.count("congg_1"), 1);
    // The congratulation takes over the music channel, which is therefore the newest one on the
    // speaker.
    EXPECT_EQ(sounds().musicChannel(), speaker.playing.rbegin()->first);
}

TEST_F(Sounds, StopEndsOnlyTheLastEffectAndAnUnknownNamePlaysNothingUnreported) {
    start();
    sounds().Playsound("coin");
    sounds().Playsound("starfix");
    // Only the most recent effect, starfix, is remembered for stopping; coin started earlier and
    // plays on.
    sounds().soundStop();
    EXPECT_EQ(speaker.count("coin"), 1);
    EXPECT_EQ(speaker.count("starfix"), 0);
    EXPECT_EQ(speaker.count("bgSnd"), 1);

    const std::size_t before = speaker.playing.size();
    sounds().Playsound("noSuchSound");
    // The size of the whole map is compared, so a sound started under some other name would be
    // noticed too.
    EXPECT_EQ(speaker.playing.size(), before);
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(Sounds, MusicRestartsFromTheBeginningOnEachCall) {
    start();
    const SoundChannel first = sounds().musicChannel();
    sounds().Playsound("coin");
    // Restarting the music clears the whole speaker, which is why coin ends too, and bgSnd then
    // comes back on a new channel.
    sounds().gamesound1();
    EXPECT_EQ(speaker.playing.count(first), 0u);
    EXPECT_EQ(speaker.count("coin"), 0);
    EXPECT_EQ(speaker.count("bgSnd"), 1);
    EXPECT_NE(sounds().musicChannel(), first);
}

TEST_F(Sounds, LevelSoundsComeFromTheClassSpaceUnderTheSameSwitches) {
    start();
    // The common UI package holds the effects that every level plays.
    EXPECT_TRUE(sounds().hasSound("Marrowsnd"));
    EXPECT_NE(sounds().levelEffect("Marrowsnd"), SoundChannel{});
    EXPECT_EQ(speaker.count("Marrowsnd"), 1);
    // An empty channel is the answer when nothing was started, whether the name is unknown, as
    // here, or the switch is off, as below.
    EXPECT_EQ(sounds().levelEffect("notInAnyPackage"), SoundChannel{});

    sounds().setEffects(false);
    sounds().setMusic(false);
    EXPECT_EQ(sounds().levelEffect("Mitemcollect"), SoundChannel{});
    // This name plays as music elsewhere, so the empty channel comes from the switch and not from
    // a missing sound.
    EXPECT_EQ(sounds().levelMusic("bgSnd", true), SoundChannel{});
    EXPECT_TRUE(speaker.playing.empty());
    EXPECT_TRUE(stage.takeMissing().empty());
}

}  // namespace
}  // namespace tamboril
