#pragma once

// A stage, a caller's scope and a machine for the service tests, and a way to wait for an answer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/scope.h"
#include "platform/stage.h"

namespace tamboril::testing {

class FakeDevice : public Device {
public:
    std::vector<std::string> clipboard;
    std::int64_t clock = 1'700'000'000'000;

    std::int64_t wallClock() const override { return clock; }
    int random(int low, int high) override { return low + static_cast<int>(next_++ % (high - low + 1)); }
    void copyToClipboard(std::string_view text) override { clipboard.emplace_back(text); }
    void quit() override {}

private:
    bool launch(const std::string&) override { return false; }
    unsigned next_ = 7;
};

// A directory of its own, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "services-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class ServicesTest : public ::testing::Test {
protected:
    // Makes a request through `call`, which hands the given callback to a service, and lets one tick
    // pass. The answer must not come inside the call, and must come in that tick.
    template <typename T, typename Call>
    T ask(Call call) {
        std::optional<T> answer;
        call([&](const T& value) { answer = value; });
        EXPECT_FALSE(answer) << "answered inside the call";
        stage.advance(0ms);
        EXPECT_TRUE(answer) << "no answer on the next tick";
        return answer.value_or(T{});
    }

    Stage stage;
    FakeDevice device;
    TempFolder temp;
    Scope scope{stage};
};

}  // namespace tamboril::testing
