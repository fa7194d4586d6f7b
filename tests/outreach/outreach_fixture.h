#pragma once

// One install of the game for the outreach's tests: its own storage directory, settings and stage, the
// real packages, a fixed clock, no network, and a device that remembers the links it was asked to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/http.h"
#include "platform/package.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/shell.h"
#include "tests/shell/shell_test.h"

namespace tamboril::outreachtest {

namespace fs = std::filesystem;

inline constexpr Milliseconds frame{42};

struct Install {
    // Without a key nothing from outside loads; without the network every request fails.
    explicit Install(fs::path folder, std::string packageKey = "", bool network = false)
        : directory(std::move(folder)),
          http(network ? makeHttp(Milliseconds{5000}) : std::make_unique<shelltest::NoNetwork>()),
          packages(TAMBORIL_BUILT_IN_PACKAGES, std::move(packageKey)) {
        fs::create_directories(directory);
        settings.set("ANALYTICS_FILE", (directory / "analytics.jsonl").string());
        Object saved;
        saved.set("tcoin", Value(50));
        // Today's daily reward was taken, so its panel does not cover the title.
        saved.set("gift_opened_server_Time", Value(1'800'000'000));
        saved.set("LangPanelSaw", Value(true));
        storage.writeObject("tamborilwood.conf", saved);
    }
    ~Install() { shell.reset(); }

    // A start of the app, resting on the title screen.
    void start() {
        shell.reset();
        device.opened.clear();
        shell = std::make_unique<Shell>(platform);
        for (int i = 0; i < 3000 && shell->screen() != "Title"; ++i) {
            stage.advance(Milliseconds{5});
            http->poll(0ms);
        }
        ASSERT_EQ(shell->screen(), "Title");
        settle();
    }
    // The app is closed.
    void stop() { shell.reset(); }
    // Lets every answer and animation under way run out.
    void settle(Milliseconds time = Milliseconds{2000}) {
        for (Milliseconds passed{0}; passed < time; passed += frame) {
            // The answers of a server on this machine come within a frame.
            http->poll(Milliseconds{2});
            stage.advance(frame);
        }
    }
    void tap(const Clip& clip) { shelltest::tap(stage, clip); }
    Clip popup(std::string_view name) const { return stage.root()[name]; }
    Object onDisk() const { return storage.readObject("tamborilwood.conf").object; }
    double coins() const { return shell->keys().wallet.TotalHintCount.get(); }
    // The analytics events logged so far, one JSON line each.
    std::vector<std::string> events() const {
        std::ifstream file(directory / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    int eventsNamed(std::string_view name) const {
        int count = 0;
        for (const std::string& line : events()) {
            if (line.find("\"event\":\"" + std::string(name) + "\"") != std::string::npos) ++count;
        }
        return count;
    }

    fs::path directory;
    Settings settings;
    Stage stage;
    shelltest::CountingAudio speaker;
    Audio audio{stage, speaker};
    Storage storage{directory.string()};
    std::unique_ptr<Http> http;
    PackageLoader packages;
    shelltest::TestDevice device;
    Platform platform{settings, stage, audio, storage, *http, packages, device};
    std::unique_ptr<Shell> shell;
};

// A fresh folder for each test, removed after it.
class OutreachTest : public testing::Test {
protected:
    ~OutreachTest() override { fs::remove_all(root); }

    fs::path root = shelltest::testFolder("outreach");
};

// The text of a percent-encoded value.
inline std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tamboril::outreachtest
