#pragma once

// What the shell's tests put in place of the machine: a fixed clock, no network, a speaker that counts
// what it was asked to play, and a device that remembers what the game asked of it; a folder of each
// test's own, and a finger's tap.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/stage.h"

namespace tamboril::shelltest {

class TestDevice : public Device {
public:
    std::int64_t wallClock() const override { return clock; }
    // Each device draws its own sequence, so that two installs made in one test get two device ids, as
    // two phones would; the same test draws the same numbers at every run.
    // A test of what follows from particular draws sets `lowestDraws`: every draw is then the lowest.
    int random(int low, int high) override {
        if (lowestDraws) return low;
        return std::uniform_int_distribution<int>(low, high)(draws_);
    }
    void copyToClipboard(std::string_view text) override { clipboard = text; }
    void quit() override { ++quits; }

    std::int64_t clock = 1'800'000'000'000;
    bool lowestDraws = false;
    int quits = 0;
    std::string clipboard;
    std::vector<std::string> opened;  // links that passed Device::openLink's checks

private:
    static unsigned nextSeed() {
        static unsigned made = 0;
        return ++made;
    }
    std::minstd_rand draws_{nextSeed()};

    bool launch(const std::string& link) override {
        opened.push_back(link);
        return true;
    }
};

class CountingAudio : public AudioDevice {
public:
    SoundChannel start(const std::shared_ptr<const Assets>&, std::string_view sound, bool, float) override {
        ++started[std::string(sound)];
        return SoundChannel{1};
    }
    void setVolume(SoundChannel, float) override {}
    void stop(SoundChannel) override {}
    void stopAll() override { ++stoppedAll; }

    std::map<std::string, int> started;
    int stoppedAll = 0;
};

class NoNetwork : public Http {
public:
    std::unique_ptr<HttpTransfer> get(HttpRequest) override { return nullptr; }
    void poll(Milliseconds) override {}
    bool busy() const override { return false; }
};

// A folder for the running test under the system's temporary folder, named after the test and the
// process, so that no two tests share one even when they run side by side.
inline std::filesystem::path testFolder(std::string_view kind) {
    return std::filesystem::temp_directory_path() /
           ("tamboril-" + std::string(kind) + "-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
}

// A finger's tap on the middle of a clip that shows and that nothing covers, and a frame after it.
inline void tap(Stage& stage, const Clip& clip) {
    ASSERT_TRUE(clip.shown()) << clip.path();
    Point at = clip.bounds().center();
    ASSERT_TRUE(clip.contains(stage.targetAt(at))) << clip.path() << " is covered by " << stage.targetAt(at).path();
    stage.press(at);
    stage.release(at);
    stage.advance(Milliseconds{42});
}

}  // namespace tamboril::shelltest
