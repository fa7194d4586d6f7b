#pragma once

// The machine under a test of the real game on its built-in packages: the stand-ins of
// test_platform.h, a simulated clock and a storage folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "tests/shell/test_platform.h"

namespace tamboril::shelltest {

// A fixture whose platform is made of the stand-ins, with the speaker and the network the test names.
// Its folder is made before the test and removed after it, once the fixture's own members,
// the shell among them, are gone; the storage lies in it, or in a folder of it that the test names.
template <class Speaker = CountingAudio, class Network = NoNetwork>
class ShellTest : public testing::Test {
protected:
    explicit ShellTest(std::string_view kind, std::string_view storageFolder = {})
        : directory(testFolder(kind)),
          storage((storageFolder.empty() ? directory : directory / storageFolder).string()) {
        std::filesystem::create_directories(directory);
    }
    ~ShellTest() override { std::filesystem::remove_all(directory); }

    void tap(const Clip& clip) { shelltest::tap(stage, clip); }

    std::filesystem::path directory;
    Settings settings;
    Stage stage;
    Speaker speaker;
    Audio audio{stage, speaker};
    Storage storage;
    Network http;
    PackageLoader packages{TAMBORIL_BUILT_IN_PACKAGES, ""};
    TestDevice device;
    Platform platform{settings, stage, audio, storage, http, packages, device};
};

}  // namespace tamboril::shelltest
