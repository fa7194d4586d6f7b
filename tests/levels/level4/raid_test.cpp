// Level 4 on its real artwork and the common UI: the faults its design left, each played to show the
// mended behaviour, and the parts that no play reaches entered directly.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level4/code/level4.h"
#include "platform/package.h"
#include "tests/levels/engine/harness.h"

namespace tamboril::level4 {
namespace {

using enginetest::FakeShell;
using enginetest::Speaker;

struct Packages {
    std::shared_ptr<Package> level, ui;
    static const Packages& get() {
        static const Packages packages = [] {
            PackageLoader loader(TAMBORIL_BUILT_IN_PACKAGES, "");
            Packages p;
            // The level's code is this test's own build of it; the package gives its artwork.
            std::ifstream file(LEVEL4_PACKAGE, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            p.level = PackageLoader::openWithoutCode(bytes.str()).package;
            p.ui = loader.openBuiltIn("CUI").package;
            return p;
        }();
        return packages;
    }
};

class Raid : public testing::Test {
protected:
    Raid() {
        stage.addAssets(Packages::get().ui->assets());
        stage.addAssets(Packages::get().level->assets());
        shell.levelNumber = 4;
    }
    ~Raid() override {
        level.reset();
        shell.cache.clear();
    }

    // Hands the level over with this saved record (none: a new game) and plays until the room shows.
    void start(std::vector<std::pair<std::string, Value>> saved = {}) {
        if (!saved.empty()) {
            Object record;
            record.set("saved", Value("saved"));
            for (auto& [key, value] : saved) record.set(key, value);
            shell.games[4] = record;
        }
        level.reset();
        LevelPlatform platform{stage, audio, Packages::get().level->assets()};
        level = std::make_unique<Level4>(platform);
        shell.level = level.get();
        stage.root().addChild(level->gameMc());
        level->getAccess(shell, Object(), shell.language, 4);
        level->setSoundFlags(true, true);
        for (int i = 0; i < 50 && !level->recordData(); ++i) stage.advance(40ms);
        level->btnPlayclickfun();
        if (saved.empty()) {
            wait(500ms);
            ASSERT_EQ(label(), "inst");
            ASSERT_TRUE(tap(level->gameMc()["imc"].children().at(0)["nxtbtn"]));
        } else {
            Clip choice = at("sharebtn").children().at(0);
            ASSERT_TRUE(tap(choice["btnContinue"]));
        }
        wait(4000ms);
    }
    void wait(Milliseconds time) {
        for (Milliseconds passed{0}; passed < time; passed += 40ms) stage.advance(40ms);
    }
    bool tap(const Clip& clip) {
        Point centre = clip.bounds().center();
        Clip target = stage.targetAt(centre);
        bool reached = target && clip.contains(target);
        stage.press(centre);
        stage.release(centre);
        stage.advance(40ms);
        return reached;
    }
    Clip at(std::string_view path) const { return level->gameMc()[path]; }
    std::string_view label() const { return level->gameMc().currentLabel(); }
    int count(const char* name) const { return level->counter(name); }

    Stage stage;
    Speaker speaker;
    Audio audio{stage, speaker};
    FakeShell shell{stage, Packages::get().ui->assets()};
    std::unique_ptr<Level4> level;
};

TEST_F(Raid, ANewGameStartsInTheSafeHouseWithTheFirstTask) {
    start();
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(count("task1"), 1);
    EXPECT_EQ(count("labclose"), 1);
}

}  // namespace
}  // namespace tamboril::level4
