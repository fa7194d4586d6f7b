/*
 * Reads the clocks, draws random numbers, and reaches the clipboard through SDL and links through
 * child processes. Ended children are collected at the next launch or at destruction, without
 * waiting for those still running.
 */
#include "platform/desktop/desktop_device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <utility>

namespace tamboril {

DesktopDevice::DesktopDevice(std::uint64_t seed) : random_(seed) {}

DesktopDevice::~DesktopDevice() {
    reapOpeners();
}

std::int64_t DesktopDevice::wallClock() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int DesktopDevice::random(int low, int high) {
    // The distribution requires low <= high; both ends can be drawn, so random(5, 2) gives 2 to 5.
    if (high < low) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void DesktopDevice::copyToClipboard(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // A view need not end in a null byte, which SDL's C string must.
    SDL_SetClipboardText(std::string(text).c_str());
}

std::uint64_t DesktopDevice::clockSeed() {
    using namespace std::chrono;
    const auto ticks = static_cast<std::uint64_t>(steady_clock::now().time_since_epoch().count());
    const auto wall = static_cast<std::uint64_t>(system_clock::now().time_since_epoch().count());
    return ticks ^ (wall << 1) ^ std::random_device{}();
}

bool DesktopDevice::launch(const std::string& link) {
    reapOpeners();
    const int pid = spawnDetached({"xdg-open", link});
    if (pid < 0) return false;
    openers_.push_back(pid);
    return true;
}

void DesktopDevice::reapOpeners() {
    // waitpid gives 0 while the child runs, keeping its entry; its id once ended, or -1 on error,
    // drops it.
    std::erase_if(openers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // These pointers borrow argv's strings, which outlive the spawn call.
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace tamboril
