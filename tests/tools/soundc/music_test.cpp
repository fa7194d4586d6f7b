#include "tools/soundc/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/tools/soundc/seam.h"
#include "tools/soundc/process.h"

namespace tamboril::soundc {
namespace {

std::string big(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xff));
    return out;
}

std::string track(const std::string& events) {
    return "MTrk" + big(std::uint32_t(events.size()), 4) + events;
}

std::string tempo(std::uint32_t microseconds) {
    return std::string("\xff\x51\x03", 3) + big(microseconds, 3);
}
const std::string endOfTrack("\xff\x2f\x00", 3);

// Two tracks at 480 ticks a beat: tempos in the first, notes in the second, as a converter writes them.
std::string tune() {
    std::string tempos = std::string("\x00", 1) + tempo(500000) +       // 120 a minute for four beats
                         std::string("\x8f\x00", 2) + tempo(1000000) +  // then 60: 1920 ticks later
                         std::string("\x00", 1) + endOfTrack;
    std::string notes = std::string("\x00\xc0\x2e", 3) +      // program change
                        std::string("\x01\x90\x3c\x50", 4) +  // note on at tick 1
                        std::string("\xbc\x00\x3c\x00", 4) +  // running status, off at 7681
                        std::string("\x19", 1) + endOfTrack;  // 25 ticks of pause
    return "MThd" + big(6, 4) + big(1, 2) + big(2, 2) + big(480, 2) + track(tempos) + track(notes);
}

TEST(MidiLength, FollowsTempoChangesAndDropsTheClosingPause) {
    // 4 beats at half a second and 12 at a second, ending at tick 7706, which rounds to 7680.
    EXPECT_NEAR(midiLength(tune(), "tune.mid"), 2.0 + 12.0, 1e-9);
}

TEST(MidiLength, RefusesWhatItCannotRead) {
    std::string whole = tune();
    std::string smpte = whole;
    smpte[12] = char(0xe7);
    for (const std::string& bad : {whole.substr(0, whole.size() - 3), whole.substr(0, 10), std::string("RIFF"), smpte,
                                   whole.substr(0, 22) + std::string("\x00\x3c\x00", 3) + whole.substr(25)}) {
        EXPECT_THROW(midiLength(bad, "tune.mid"), SoundError);
    }
}

TEST(MidiLength, SurvivesAnyCorruptByte) {
    std::string whole = tune();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (char value : {'\x00', '\x7f', '\xff'}) {
            std::string bad = whole;
            bad[i] = value;
            try {
                double seconds = midiLength(bad, "tune.mid");
                EXPECT_GE(seconds, 0) << i;
            } catch (const SoundError&) {
            }
        }
    }
}

// A note that starts after a little silence and rings on past the loop point.
Sound ringing(std::size_t frames) {
    Sound sound{44100, 2, std::vector<float>(frames * 2, 0.0f)};
    for (std::size_t i = 100; i < frames; ++i) {
        float value = float(std::sin(2 * std::numbers::pi * double(i - 100) / 128) * std::exp(-double(i) / 800));
        sound.samples[i * 2] = value, sound.samples[i * 2 + 1] = 0.5f * value;
    }
    return sound;
}

TEST(FoldLoop, LaysTheTailOverTheStartAndStartsAtTheFirstSound) {
    Sound rendered = ringing(3000);
    Sound loop = foldLoop(rendered, 1000);
    ASSERT_EQ(loop.frames(), 1000u);
    ASSERT_EQ(loop.channels, 2);
    for (std::size_t k : {0u, 1u, 450u, 899u, 900u, 999u}) {
        // Turned to the first sound: frame 100 is sin 0, so frame k is rendered frame k + 101 and its returns.
        std::size_t from = (k + 101) % 1000;
        double expected = 0;
        for (std::size_t i = from; i < 3000; i += 1000) expected += rendered.samples[i * 2];
        EXPECT_NEAR(loop.samples[k * 2], expected, 1e-6) << k;
    }
    EXPECT_LT(seamRatio(loop, 0.001), 1.0);

    // Cutting at the loop point instead leaves the note's jump: the measure sees it.
    Sound cut{44100, 2, std::vector<float>(rendered.samples.begin() + 200, rendered.samples.begin() + 2200)};
    EXPECT_GT(seamRatio(cut, 0.001), 3.0);
}

TEST(FoldLoop, FoldsATailLongerThanTheLoopAgainAndAgain) {
    Sound rendered{44100, 1, std::vector<float>(350, 1.0f)};
    Sound loop = foldLoop(rendered, 100);
    for (std::size_t k = 0; k < 100; ++k) EXPECT_FLOAT_EQ(loop.samples[k], k < 50 ? 4.0f : 3.0f) << k;
    EXPECT_THROW(foldLoop(rendered, 0), SoundError);
}

}  // namespace
}  // namespace tamboril::soundc
