// The test level as a level package's code: the one symbol it exports makes a container that plays.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

TEST(LevelModule, ItsExportedSymbolMakesAPlayableLevel) {
    // RTLD_NOW resolves the library's undefined symbols at load, so a level package that lacks one
    // fails at the assertion below with dlerror's text, not later in the middle of play.
    void* code = dlopen(TAMBORIL_ENGINE_TEST_CODE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(code, nullptr) << dlerror();
    auto make = reinterpret_cast<MakeLevel>(dlsym(code, makeLevelSymbol));
    ASSERT_NE(make, nullptr);
    {
        Stage stage;
        Speaker speaker;
        Audio audio{stage, speaker};
        stage.addAssets(TestPackages::get().ui->assets());
        stage.addAssets(TestPackages::get().level->assets());
        FakeShell shell{stage, TestPackages::get().ui->assets()};
        // The pointer owns a level whose constructor, virtual methods and destructor are code
        // inside the loaded library.
        std::unique_ptr<LevelContainer> level(make(LevelPlatform{stage, audio, TestPackages::get().level->assets()}));
        shell.level = level.get();
        stage.root().addChild(level->gameMc());
        level->getAccess(shell, Object(), "english", 1);
        level->btnPlayclickfun();
        EXPECT_EQ(level->gameMc().currentLabel(), "inst");
        level->gameMc().gotoAndStop("game");
        EXPECT_EQ(level->gameMc().currentLabel(), "main1");
        EXPECT_TRUE(level->mcGamePlayUI().visible());
        // The level has to be destroyed while the library is still mapped: deleting it after
        // dlclose would jump into unloaded code. The enclosing block ends before dlclose for the
        // same reason.
        level.reset();
        shell.cache.clear();
    }
    dlclose(code);
}

}  // namespace
}  // namespace tamboril::enginetest
