#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace tamboril {

// The machine the desktop program runs on.
class DesktopDevice : public Device {
public:
    // The game seeds it from the clock; tests give a number.
    explicit DesktopDevice(std::uint64_t seed);
    ~DesktopDevice() override;

    std::int64_t wallClock() const override;
    int random(int low, int high) override;
    // Needs the window's display; without one nothing is copied.
    void copyToClipboard(std::string_view text) override;
    void quit() override { quitAsked_ = true; }
    bool quitAsked() const { return quitAsked_; }

    // A seed that differs from run to run.
    static std::uint64_t clockSeed();

private:
    // Hands the address to the desktop's opener as one argument: no shell reads it.
    bool launch(const std::string& link) override;
    void reapOpeners();

    std::mt19937_64 random_;
    bool quitAsked_ = false;
    std::vector<int> openers_;  // processes started for links, not yet ended
};

// Starts a program found on the PATH with these arguments, without a shell, and does not wait for it.
// Its process id, or -1.
int spawnDetached(const std::vector<std::string>& argv);

}  // namespace tamboril
