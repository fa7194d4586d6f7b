/*
 * Checks that Audio looks a sound up in the stage's assets and passes it to the device, and that a
 * name without an entry starts nothing and is noted as missing on the stage. A fake device records
 * what it is told to start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class RecordingDevice : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>& assets, std::string_view sound, bool looped,
                       float volume) override {
        // to_string gives six decimals, so three characters keep 0.300000 as `0.3`.
        started.push_back(assets->name() + ":" + std::string(sound) + (looped ? " looped " : " once ") +
                          std::to_string(volume).substr(0, 3));
        // The size is taken after the push, so the first channel is 1, as the test expects of
        // play.
        return SoundChannel{started.size()};
    }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override {}

    std::vector<std::string> started;
};

TEST(StageAudio, SoundsArePlayedFromTheClassSpaceAndAMissingOneIsReported) {
    Stage stage;
    auto assets = std::make_shared<FakeAssets>("ui");
    assets->entries.insert(Assets::soundEntry("Mclosebtn"));
    stage.addAssets(assets);
    RecordingDevice device;
    Audio audio(stage, device);
    EXPECT_EQ(audio.play("Mclosebtn"), SoundChannel{1});
    audio.loop("Mclosebtn", 0.3f);
    EXPECT_EQ(audio.play("nothing"), SoundChannel{});
    EXPECT_EQ(device.started, (std::vector<std::string>{"ui:Mclosebtn once 1.0", "ui:Mclosebtn looped 0.3"}));
    EXPECT_EQ(stage.takeMissing(), std::vector<std::string>{"sound nothing"});
}

}  // namespace
}  // namespace tamboril::testing
