/*
 * Plays generated tones through the mixer and checks channels, volumes, caching and streaming.
 * Starting a sound gives a `SoundChannel`, a name for that one play, which goes on naming nothing
 * once the sound has ended. Short sounds are decoded and kept, while a long one streams if the
 * stream is free. The packages belong to the tests: when the last owner lets go, the sounds must
 * go too, which the tests check after the next start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop/sdl_audio.h"

namespace tamboril {
namespace {

// A quiet tone as 8-bit mono WAV, a second long unless asked: the mixer recognises a file by its content.
std::string toneWav(std::uint32_t seconds = 1) {
    // At 8 bits and one channel a sample is one byte, so a second takes 8000 bytes and the
    // eight-second tunes 64000.
    const std::uint32_t rate = 8000;
    std::string samples(std::size_t{rate} * seconds, '\0');
    // Unsigned 8-bit samples rest at 128, so 140 and 116 swing 12 to either side. A period of 40
    // samples at 8000 a second makes a 200 Hz square wave.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i % 40 < 20 ? 140 : 116);
    // WAV stores numbers with the lowest byte first; shifting by hand gives that order on any
    // machine.
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // In order: plain PCM, one channel, samples per second, bytes per second, bytes per sample
    // frame, bits per sample. Bytes per second equal the rate only because a frame is one byte.
    std::string format = u16(1) + u16(1) + u32(rate) + u32(rate) + u16(1) + u16(8);
    std::string body =
        "WAVEfmt " + u32(16) + format + "data" + u32(static_cast<std::uint32_t>(samples.size())) + samples;
    // The RIFF size counts what follows the size field itself, beginning with "WAVE".
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

class SoundAssets : public Assets {
public:
    const std::string& name() const override { return name_; }
    const Artwork& artwork() const override { return artwork_; }
    // The entries end in .ogg although they hold WAV data, which works because content decides.
    // "broken" exists but cannot be decoded, while an unknown entry is absent: two different
    // failures for the mixer.
    std::optional<std::string> read(std::string_view entry) const override {
        if (entry == "sound/tone.ogg") return toneWav();
        if (entry == "sound/tune.ogg" || entry == "sound/other-tune.ogg") return toneWav(8);
        if (entry == "sound/broken.ogg") return std::string("not a sound");
        return std::nullopt;
    }
    bool has(std::string_view entry) const override { return read(entry).has_value(); }
    std::optional<std::string> text(std::string_view, std::string_view) const override { return std::nullopt; }

private:
    std::string name_ = "Sounds";
    Artwork artwork_;
};

class DesktopAudio : public testing::Test {
protected:
    // The final 0 given to `setenv` keeps a driver that the environment already names. If the
    // mixer cannot open, the test is skipped with the reason in `note`.
    void SetUp() override {
        // No sound card is needed: the dummy driver mixes into nothing, in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string note;
        audio = MixerAudio::open(note);
        if (!audio) GTEST_SKIP() << note;
    }

    std::unique_ptr<MixerAudio> audio;
};

TEST_F(DesktopAudio, LoopedSoundsPlayUntilStoppedAndChangeVolumeWhilePlaying) {
    const auto assets = std::make_shared<SoundAssets>();
    const SoundChannel music = audio->start(assets, "tone", true, 0.5f);
    const SoundChannel other = audio->start(assets, "tone", true, 1);
    // A default `SoundChannel` is what a failed start returns, so it must differ from the name of
    // any sound that plays.
    ASSERT_NE(music, SoundChannel{});
    ASSERT_NE(music, other);
    EXPECT_TRUE(audio->playing(music));
    // The tolerance leaves room for a mixer that keeps volumes in coarser steps than a float.
    EXPECT_NEAR(audio->volume(music), 0.5f, 0.01f);

    audio->setVolume(music, 0.25f);
    EXPECT_NEAR(audio->volume(music), 0.25f, 0.01f);
    EXPECT_NEAR(audio->volume(other), 1, 0.01f);
    // Two plays of one entry share a single decoded sound, while each keeps a volume of its own.
    EXPECT_EQ(audio->cachedSounds(), 1) << "decoded once";

    audio->stop(music);
    EXPECT_FALSE(audio->playing(music));
    EXPECT_TRUE(audio->playing(other));
    audio->setVolume(music, 1);  // names nothing now
    EXPECT_EQ(audio->volume(music), 0);

    // A new sound may take the stopped one's mixing channel; the old name still names nothing.
    const SoundChannel next = audio->start(assets, "tone", true, 1);
    EXPECT_FALSE(audio->playing(music));
    EXPECT_TRUE(audio->playing(next));
    // Stopping through the old name must not reach the new sound, even if that one has taken over
    // the same mixing channel.
    audio->stop(music);
    EXPECT_TRUE(audio->playing(next));

    audio->stopAll();
    EXPECT_FALSE(audio->playing(other));
    EXPECT_FALSE(audio->playing(next));
}

TEST_F(DesktopAudio, SoundsThatAreMissingOrBrokenAreReportedAndSilent) {
    const auto assets = std::make_shared<SoundAssets>();
    EXPECT_EQ(audio->start(assets, "absent", false, 1), SoundChannel{});
    EXPECT_EQ(audio->start(assets, "broken", false, 1), SoundChannel{});
    // Without a package there is nothing to read, and the start fails like the others, with an
    // empty channel.
    EXPECT_EQ(audio->start(nullptr, "tone", false, 1), SoundChannel{});
    const std::string errors = audio->takeErrors();
    EXPECT_NE(errors.find("sound/absent.ogg"), std::string::npos);
    EXPECT_NE(errors.find("sound/broken.ogg"), std::string::npos);
}

TEST_F(DesktopAudio, APackageThatGoesTakesItsSoundsWithIt) {
    auto assets = std::make_shared<SoundAssets>();
    const SoundChannel looping = audio->start(assets, "tone", true, 1);
    ASSERT_TRUE(audio->playing(looping));
    // The last owner lets go here while the sound still loops, so the audio must not keep the
    // package alive itself.
    assets.reset();

    const auto other = std::make_shared<SoundAssets>();
    const SoundChannel fresh = audio->start(other, "tone", true, 1);
    EXPECT_FALSE(audio->playing(looping)) << "its sound was freed, so it had to stop";
    EXPECT_TRUE(audio->playing(fresh));
    // Only the new package's tone is left. Both packages use the same entry name, so the name
    // alone cannot identify a cached sound.
    EXPECT_EQ(audio->cachedSounds(), 1);
}

TEST_F(DesktopAudio, LongSoundsStreamOneAtATimeAndTheRestAreDecoded) {
    auto assets = std::make_shared<SoundAssets>();
    // Eight seconds count as long here and one second does not, so the tune streams and adds
    // nothing to the decoded bytes.
    const SoundChannel tune = audio->start(assets, "tune", true, 0.5f);
    ASSERT_TRUE(audio->playing(tune));
    EXPECT_EQ(audio->decodedBytes(), 0u) << "the tune streams";
    EXPECT_NEAR(audio->volume(tune), 0.5f, 0.01f);
    audio->setVolume(tune, 0.25f);
    EXPECT_NEAR(audio->volume(tune), 0.25f, 0.01f);

    // An effect is decoded at its first play: at the device's rate, it holds more than its 8000 bytes.
    const SoundChannel effect = audio->start(assets, "tone", false, 1);
    EXPECT_TRUE(audio->playing(effect));
    EXPECT_GT(audio->decodedBytes(), 8000u);
    const std::size_t effects = audio->decodedBytes();

    // A second long sound while the first streams still plays, decoded, and each stops on its own.
    const SoundChannel second = audio->start(assets, "other-tune", true, 1);
    EXPECT_TRUE(audio->playing(second));
    EXPECT_TRUE(audio->playing(tune));
    // The stream is taken, so this one is decoded whole: it must add more than its own 64000 bytes
    // to what the effect took.
    EXPECT_GT(audio->decodedBytes(), effects + std::size_t{8} * 8000);
    EXPECT_NEAR(audio->volume(tune), 0.25f, 0.01f) << "the other's volume is its own";
    audio->stop(tune);
    EXPECT_FALSE(audio->playing(tune));
    EXPECT_TRUE(audio->playing(second));
    EXPECT_EQ(audio->volume(tune), 0);

    // Free again, the stream takes the next long sound; stopAll ends both kinds.
    const SoundChannel again = audio->start(assets, "tune", false, 1);
    EXPECT_TRUE(audio->playing(again));
    // Even when the same tune streams again, the play gets a new name, so the old handle cannot
    // control it.
    EXPECT_NE(again, tune);
    audio->stopAll();
    EXPECT_FALSE(audio->playing(again));
    EXPECT_FALSE(audio->playing(second));

    // A package that goes takes its streamed sound with it.
    const SoundChannel last = audio->start(assets, "tune", true, 1);
    ASSERT_TRUE(audio->playing(last));
    assets.reset();
    // Starting a sound from another package gives the audio the occasion to drop what belonged to
    // the one that went.
    audio->start(std::make_shared<SoundAssets>(), "tone", false, 1);
    EXPECT_FALSE(audio->playing(last));
    EXPECT_EQ(audio->cachedSounds(), 1);
}

}  // namespace
}  // namespace tamboril
