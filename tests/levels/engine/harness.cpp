/*
 * Runs the test level for the fixture and plays its stock steps. A hand-over builds a new level
 * over the stage, shell and audio that last for the whole test, so the shell's record and cached
 * pieces carry from one run to the next. The walkthrough helpers build on each other: the key must
 * be in the strip before the box can be opened. A failed ASSERT ends only the helper it stands in,
 * and the calling test goes on.
 */
#include "tests/levels/engine/harness.h"

#include <cstdlib>

namespace tamboril::enginetest {

const TestPackages& TestPackages::get() {
    // Loaded on the first call, then shared by every test in the process.
    static const TestPackages packages = [] {
        PackageLoader loader(TAMBORIL_ENGINE_PACKAGES, "");
        TestPackages p;
        p.level = loader.openBuiltIn("EngineTest").package;
        p.ui = loader.openBuiltIn("EngineTestUI").package;
        return p;
    }();
    return packages;
}

Play::Play() {
    stage.addAssets(TestPackages::get().ui->assets());
    stage.addAssets(TestPackages::get().level->assets());
    handOver();
}

Play::~Play() {
    level.reset();
    shell.cache.clear();
}

void Play::handOver() {
    level.reset();
    LevelPlatform platform{stage, audio, TestPackages::get().level->assets()};
    engine::LevelBook book = testBook(tutorial);
    // The constructor has already made one run, so a test that sets `adjust` or `tutorial` needs
    // another hand-over to see it.
    if (adjust) adjust(book);
    level = std::make_unique<TestLevel>(platform, std::move(book));
    shell.level = level.get();
    stage.root().addChild(level->gameMc());
    level->getAccess(shell, Object(), shell.language, shell.levelNumber);
    level->setSoundFlags(shell.effects, shell.music);
    level->btnPlayclickfun();
    // A record without "saved" is a new game: one holding just desk = 1 ends up empty, with the
    // counter at 0.
    if (!level->recordData() || !level->recordData()->has("saved")) {
        level->resets();
        level->clearRecord();
    }
}

void Play::leaveAndReturn() {
    level->removel();
    level->setRemovegame(true);
    // Must come before the hand-over, which destroys this level and reads the shell's record.
    shell.storeData1(level->recordData());
    handOver();
}

bool Play::tap(const Clip& clip) {
    // The press goes out even when the result is false, and lands on whatever lies there.
    return finger.tapAt(clip, clip.bounds().center(), std::getenv("ENGINE_TEST_DEBUG") != nullptr);
}

void Play::startNewGame() {
    ASSERT_EQ(label(), "inst");
    ASSERT_TRUE(tap(level->gameMc()["imc"].children().at(0)["nxtbtn"]));
    ASSERT_EQ(label(), "main1");
}

void Play::takeKey() {
    ASSERT_TRUE(tap(at("mov1")));
    ASSERT_EQ(view(), "a1");
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    settle();
    ASSERT_TRUE(tap(at("panell.but")));
    ASSERT_EQ(view(), "");
}

void Play::openBoxAndTakeNote() {
    ASSERT_TRUE(tap(at("mov2")));
    ASSERT_EQ(view(), "a2");
    // Slot 1 holds the key when nothing else was taken before it.
    drag(at("mcContent.mcContainer.i1"), at("panell.n2.mc2.mc2a"));
    settle();
    ASSERT_EQ(at("panell.n2.mc2.mc2a").currentLabel(), "a2");
    ASSERT_TRUE(tap(at("panell.n2.mc2.mc2a.obj2")));
    settle();
    ASSERT_TRUE(tap(at("panell.but")));
}

void Play::lightLamps() {
    if (label() != "main2") {
        ASSERT_TRUE(tap(at("main2")));
    }
    ASSERT_TRUE(tap(at("zoom51")));
    ASSERT_EQ(label(), "zoom51");
    ASSERT_TRUE(tap(at("q1")));
    ASSERT_TRUE(tap(at("q2")));
    // The solved lamps stay on screen for this long before the level returns to the room by
    // itself.
    wait(engine::Level::kSolvedHold);
    ASSERT_EQ(label(), "main2");
    settle();
}

// Expects untouched wheels, since the turns are counted and not checked against the frames.
void Play::openSafe() {
    if (label() != "main2") {
        ASSERT_TRUE(tap(at("main2")));
    }
    ASSERT_TRUE(tap(at("mov3")));
    ASSERT_EQ(view(), "a3");
    Clip safe = at("panell.n3.mc3.mc3a");
    // The note says 2 3 4: one turn, two turns, three turns from frame 1.
    for (int wheel = 1; wheel <= 3; ++wheel) {
        for (int turn = 0; turn < wheel; ++turn) ASSERT_TRUE(tap(safe.numbered("b", wheel)));
    }
    ASSERT_TRUE(tap(safe["lock1"]));
    settle();
}

}  // namespace tamboril::enginetest
