// Level 2's own rules, each from a saved game that stands just before it: the faults its design mends
// (the pendrive that could be lost, the task chain after a resume, presses after a solve, the lily's
// counter that must only rise), its puzzles' resets, rules, closes and skips, and its wrong codes.
#include <algorithm>
#include <functional>

#include "tests/levels/level2/house.h"

namespace tamboril::level2 {
namespace {

// The garden and the lily's letter done, task 2 acknowledged.
const std::vector<std::pair<const char*, int>> afterTheLetter = {{"puzzle8", 1},   {"tasvar1", 2}, {"task1", 1},
                                                                 {"puzzle23a", 4}, {"panel1", 1},  {"tasvar2", 2}};

std::vector<std::pair<const char*, int>> with(std::vector<std::pair<const char*, int>> keys,
                                              const std::vector<std::pair<const char*, int>>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

TEST_F(House, ThePendriveComesBackAtEveryRoomEntryUntilItIsUsed) {
    // Left in the cut scene after it began: the pendrive was never handed over.
    resume("main2", with(afterTheLetter, {{"ipuzzle12", 1}, {"ipuzzle4", 3}}), {10});
    EXPECT_EQ(label(), "main2");
    EXPECT_TRUE(level->holds(24));

    resume("main2", with(afterTheLetter, {{"ipuzzle12", 1}, {"ipuzzle4", 4}}), {10});
    EXPECT_FALSE(level->holds(24));
}

TEST_F(House, LeftBeforeTheCutSceneItBeginsAtTheNextPlay) {
    resume("main2", with(afterTheLetter, {{"ipuzzle12", 0}}), {10});
    wait(8000ms);
    EXPECT_EQ(count("ipuzzle12"), 1);
    EXPECT_EQ(label(), "main3");
    EXPECT_TRUE(level->holds(24));
    EXPECT_TRUE(level->inputOn());
}

TEST_F(House, AStaleFirstTaskIsAcknowledgedAndTheCutSceneStillFollows) {
    resume("main1", {{"puzzle8", 1}, {"tasvar1", 1}, {"task1", 1}, {"puzzle23a", 4}, {"panel1", 1}, {"tasvar2", 2}});
    wait(10000ms);
    EXPECT_EQ(count("tasvar1"), 2);
    EXPECT_EQ(count("ipuzzle12"), 1);
    EXPECT_EQ(label(), "main3");
    EXPECT_TRUE(level->holds(24));
}

TEST_F(House, TheLaptopsEighthKeyHoldsInputAtOnce) {
    resume("main2", {{"ipuzzle4", 2}, {"ipuzzle7", 1}, {"puzzle10", 2}}, {10});
    look(10);
    ASSERT_EQ(view(), "iner4");
    Clip laptop = at("panell.mc");
    ASSERT_EQ(laptop.currentLabel(), "a3");
    for (int key : boards::level2::laptopKeys().answer) ASSERT_TRUE(tap(laptop.numbered("a", key)));
    EXPECT_FALSE(level->inputOn());
    EXPECT_EQ(count("ipuzzle4"), 3);
    wait(4000ms);
    EXPECT_EQ(laptop.currentLabel(), "a4");
    EXPECT_TRUE(level->inputOn());
}

TEST_F(House, TheLaptopStartsItsOrderOverAfterAWrongKey) {
    resume("main2", {{"ipuzzle4", 2}, {"ipuzzle7", 1}, {"puzzle10", 2}}, {10});
    look(10);
    Clip laptop = at("panell.mc");
    // The seventh press is wrong; the order then starts over, and the whole order opens it.
    for (int key : {2, 3, 4, 1, 3, 2, 1}) ASSERT_TRUE(tap(laptop.numbered("a", key)));
    wait(500ms);
    EXPECT_EQ(count("ipuzzle4"), 2);
    for (int key : boards::level2::laptopKeys().answer) ASSERT_TRUE(tap(laptop.numbered("a", key)));
    wait(4000ms);
    EXPECT_EQ(count("ipuzzle4"), 3);
}

TEST_F(House, TheBoxsTilesHoldInputAtTheSolvingPressAndItsSkipIsFree) {
    resume("main1", {{"ipuzzle2", 1}, {"ipuzzle3", 1}, {"puzzle7", 2}}, {6});
    look(6);
    ASSERT_EQ(view(), "iner3");
    Clip box = at("panell.mc");
    ASSERT_TRUE(box["skip"].visible());
    const std::vector<int> answer = boards::level2::boxTiles().answer;
    for (int t = 1; t <= 4; ++t) {
        while (box.numbered("t", t).currentFrame() != answer[t - 1]) ASSERT_TRUE(tap(box.numbered("t", t)));
    }
    EXPECT_FALSE(level->inputOn());
    wait(4000ms);
    EXPECT_EQ(count("ipuzzle3"), 2);
    EXPECT_EQ(box.currentLabel(), "a3");

    int coins = shell.wallet.coins();
    resume("main1", {{"ipuzzle2", 1}, {"ipuzzle3", 1}, {"puzzle7", 2}}, {6});
    look(6);
    ASSERT_TRUE(tap(at("panell.mc.skip")));
    wait(4000ms);
    EXPECT_EQ(count("ipuzzle3"), 2);
    EXPECT_EQ(shell.wallet.coins(), coins);
    EXPECT_TRUE(level->inputOn());
}

TEST_F(House, WithoutTheSeedCardTheBoxSaysAClueIsMissing) {
    resume("main1", {{"ipuzzle3", 1}, {"puzzle7", 2}}, {6});
    look(6);
    Clip box = at("panell.mc");
    EXPECT_FALSE(box["skip"].visible());
    ASSERT_TRUE(tap(box["objtext"]));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 2);
}

// With every book carried but their view not opened since, the dials say to look at the books together;
// seen together while the slate is dusty, they send the player to the slate; once the books have been
// seen together, with the slate wiped, the clue is found.
TEST_F(House, TheDialsAskForTheBooksSeenTogether) {
    const std::vector<std::pair<const char*, int>> allBooks = {{"puzzle9", 2},  {"puzzle12", 2}, {"puzzle19", 2},
                                                               {"puzzle21", 2}, {"puzzle24", 2}, {"puzzle15", 1}};
    auto messageAtTheDials = [&] {
        open(15);
        Clip cabinet = at("panell.n15.mc15.mc15a");
        EXPECT_TRUE(tap(cabinet["objtext"]));
        int shown = at("Mtxt").visible() ? at("Mtxt").currentFrame() : 0;
        close();
        return shown;
    };
    auto keys = allBooks;
    keys.push_back({"puzzle14", 1});
    resume("main2", keys, {9, 12, 18, 20, 23});
    EXPECT_EQ(messageAtTheDials(), 10);
    look(9);
    EXPECT_EQ(count("puzzle6a"), 1);
    close();
    open(15);
    EXPECT_FALSE(at("panell.n15.mc15.mc15a.objtext").visible());

    // Seen together before the slate was wiped: the slate is what is missing, and the cabinet names it,
    // with every book or with only some of them.
    keys = allBooks;
    keys.push_back({"ipuzzle5", 1});
    resume("main2", keys, {9, 12, 18, 20, 23});
    EXPECT_EQ(messageAtTheDials(), 12);
    resume("main2", {{"puzzle9", 2}, {"puzzle12", 2}, {"ipuzzle5", 1}, {"puzzle15", 1}}, {9, 12});
    EXPECT_EQ(messageAtTheDials(), 12);
    // Two books, the slate wiped, their view not opened: a clue is missing still.
    resume("main2", {{"puzzle9", 2}, {"puzzle12", 2}, {"puzzle14", 1}, {"puzzle15", 1}}, {9, 12});
    EXPECT_EQ(messageAtTheDials(), 2);
}

// The upper half of a strongbox wheel turns it up, the lower half down, round past 1 to 9.
TEST_F(House, TheStrongboxWheelsTurnBothWays) {
    resume("main2", {{"puzzle13", 1}});
    open(13);
    Clip box = at("panell.n13.mc13.mc13a");
    ASSERT_TRUE(tap(box["a2"]));
    EXPECT_EQ(box["n2"].currentFrame(), 2);
    ASSERT_TRUE(tap(box["d2"]));
    ASSERT_TRUE(tap(box["d2"]));
    EXPECT_EQ(box["n2"].currentFrame(), 9);
    ASSERT_TRUE(tap(box["d1"]));
    EXPECT_EQ(box["n1"].currentFrame(), 9);
}

// The laptop's screen shows each key as it is entered; a wrong key empties the entry.
// What a close-up gives lies whole inside its frame and clear of what stays drawn beside it: the box
// drawn out of the pond, the folded paper in the open strongbox, the folder beside the port and its pendrive.
TEST_F(House, WhatAViewGivesLiesClearOfItsFrameAndNeighbours) {
    const Rect frame{228, 98, 824, 524};
    auto inside = [&](const Clip& clip) {
        const Rect box = clip.bounds();
        return box.x >= frame.x && box.y >= frame.y && box.right() <= frame.right() && box.bottom() <= frame.bottom();
    };
    resume("main1", {{"puzzle7", 1}});
    open(7);
    Clip box = at("panell.n7.mc7.mc7a.obj6");
    ASSERT_TRUE(box.visible());
    EXPECT_TRUE(inside(box));
    close();

    resume("main2", {{"puzzle13", 2}, {"ipuzzle6", 2}});
    open(13);
    Clip strongbox = at("panell.n13.mc13.mc13a");
    ASSERT_EQ(strongbox.currentLabel(), "a3");
    Clip paper = strongbox["obj13"];
    ASSERT_TRUE(paper.visible());
    EXPECT_TRUE(inside(paper));
    for (int w = 1; w <= 4; ++w) EXPECT_FALSE(paper.overlaps(strongbox.numbered("n", w))) << "wheel " << w;
    EXPECT_FALSE(paper.overlaps(at("panell.n13.lock1")));
    close();

    resume("main2", {{"ipuzzle4", 4}, {"ipuzzle7", 1}}, {10});
    look(10);
    Clip laptop = at("panell.mc");
    ASSERT_EQ(laptop.currentLabel(), "a5");
    ASSERT_TRUE(laptop["drive"].visible());
    EXPECT_FALSE(laptop["file1"].overlaps(laptop["port"]));
    EXPECT_FALSE(laptop["file1"].overlaps(laptop["drive"]));
}

// The room shows where its things are: the loose stick lies inside the hot spot that opens it, and the
// open cupboard shows its bottle until the bottle is taken.
TEST_F(House, TheRoomsShowWhereTheStickAndTheBottleAre) {
    resume("main1", {});
    const Rect spot = at("mov2").bounds();
    const Rect stick = at("obj2").bounds();
    EXPECT_TRUE(stick.x >= spot.x && stick.right() <= spot.right() && stick.y >= spot.y &&
                stick.bottom() <= spot.bottom());

    resume("main3", {{"tasvar1", 2}, {"task1", 1}, {"puzzle17", 1}});
    EXPECT_EQ(at("mc17").currentLabel(), "a2");
    EXPECT_TRUE(at("mc17.bottle").visible());
    resume("main3", {{"tasvar1", 2}, {"task1", 1}, {"puzzle17", 2}}, {16});
    EXPECT_FALSE(at("mc17.bottle").visible());
}

TEST_F(House, TheLaptopShowsTheEntrySoFar) {
    resume("main2", {{"ipuzzle4", 2}, {"ipuzzle7", 1}}, {10});
    look(10);
    Clip laptop = at("panell.mc");
    ASSERT_EQ(laptop.currentLabel(), "a3");
    const std::vector<int> answer = boards::level2::laptopKeys().answer;
    auto entry = [&] {
        std::vector<int> frames;
        for (int e = 1; e <= 8; ++e) frames.push_back(laptop.numbered("e", e).currentFrame());
        return frames;
    };
    EXPECT_EQ(entry(), std::vector<int>(8, 1));
    ASSERT_TRUE(tap(laptop.numbered("a", answer[0])));
    ASSERT_TRUE(tap(laptop.numbered("a", answer[1])));
    EXPECT_EQ(entry(), (std::vector<int>{1 + answer[0], 1 + answer[1], 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(tap(laptop.numbered("a", answer[2] == 1 ? 2 : 1)));
    EXPECT_EQ(entry(), std::vector<int>(8, 1));
}

// Mended, the page shows that it has a back to turn to; turned, its back is the strongbox's code.
TEST_F(House, TheMendedPageShowsItHasABack) {
    resume("main2", {{"puzzle15", 3}, {"ipuzzle6b", 1}, {"ipuzzle6c", 1}, {"ipuzzle6d", 1}, {"ipuzzle6", 1}}, {14});
    look(14);
    Clip page = at("panell.mc");
    ASSERT_EQ(page.currentLabel(), "a2");
    EXPECT_TRUE(at("panell.mc.turn").visible());
    ASSERT_TRUE(tap(page));
    wait(2000ms);
    EXPECT_EQ(count("ipuzzle6"), 2);
    EXPECT_EQ(page.currentLabel(), "a3");
    EXPECT_FALSE(at("panell.mc.turn").visible());
}

TEST_F(House, TheStrongboxOpensOnlyOnceThePageIsMended) {
    auto turn = [&](const std::vector<int>& frames) {
        Clip box = at("panell.n13.mc13.mc13a");
        for (int w = 1; w <= 4; ++w) {
            while (box.numbered("n", w).currentFrame() != frames[w - 1]) ASSERT_TRUE(tap(box.numbered("a", w)));
        }
        ASSERT_TRUE(tap(at("panell.n13.lock1")));
        wait(2000ms);
    };
    resume("main2", {{"puzzle13", 1}});
    open(13);
    // The right code without its clue: nothing happens, and nothing is said.
    turn(boards::level2::panel13Lock().answer);
    EXPECT_EQ(count("puzzle13"), 1);
    EXPECT_FALSE(at("Mtxt").visible());
    // A wrong one says so.
    turn({1, 2, 3, 4});
    EXPECT_EQ(count("puzzle13"), 1);
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 5);

    resume("main2", {{"puzzle13", 1}, {"ipuzzle6", 2}});
    open(13);
    turn(boards::level2::panel13Lock().answer);
    wait(2000ms);
    EXPECT_EQ(count("puzzle13"), 2);
    EXPECT_EQ(at("panell.n13.mc13.mc13a").currentLabel(), "a3");
}

TEST_F(House, TheMosaicResetsShowsItsRulesClosesAndSkipsToTheLily) {
    resume("main3", {{"tasvar1", 2}, {"task1", 1}});
    ASSERT_TRUE(tap(at("zoom51")));
    wait(1000ms);
    ASSERT_EQ(label(), "zoom51");
    auto tiles = [&] {
        std::vector<int> frames;
        for (int q = 1; q <= 34; ++q) frames.push_back(at("q" + std::to_string(q)).currentFrame());
        return frames;
    };
    const std::vector<int> start = tiles();
    EXPECT_EQ(start, boards::level2::tileGroups().start);
    // A knob turned four times brings its tiles back.
    for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(tap(at("n4")));
    EXPECT_EQ(tiles(), start);
    ASSERT_TRUE(tap(at("n4")));
    EXPECT_NE(tiles(), start);
    ASSERT_TRUE(tap(bar()["resetbtn"]));
    wait(500ms);
    EXPECT_EQ(tiles(), start);
    ASSERT_TRUE(tap(bar()["identy"]));
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 27);
    ASSERT_TRUE(tap(at("mcHintContainer.but")));
    ASSERT_TRUE(tap(at("butt")));
    wait(1000ms);
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(count("puzzle23a"), 0);

    ASSERT_TRUE(tap(at("zoom51")));
    wait(1000ms);
    int progress = level->procount();
    ASSERT_TRUE(tap(bar()["skipbtn"]));
    wait(4000ms);
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(view(), "");
    EXPECT_EQ(level->procount(), progress);
    // The lid grinds aside and the lily waits for its press.
    EXPECT_EQ(count("puzzle23a"), 2);
    EXPECT_EQ(at("mc155").currentLabel(), "a2");
    EXPECT_FALSE(at("zoom51").visible());
    EXPECT_TRUE(level->inputOn());
}

// The stone shows the goal round the tiles: a silver bed lies under exactly the tiles that the solved
// mosaic has lit.
TEST_F(House, TheMosaicsSilverBedsAreItsGoal) {
    resume("main3", {{"tasvar1", 2}, {"task1", 1}});
    ASSERT_TRUE(tap(at("zoom51")));
    wait(1000ms);
    ASSERT_EQ(label(), "zoom51");
    const auto goal = boards::level2::tileGroups().goal;
    for (std::size_t q = 1; q <= goal.size(); ++q) {
        EXPECT_EQ(static_cast<bool>(at("bed" + std::to_string(q))), goal[q - 1] == 2) << "tile " << q;
    }
}

TEST_F(House, TheLilysCounterNeverFallsBack) {
    // Left on the mosaic in the moment after it was solved, and the lily watered since.
    resume("zoom51", {{"tasvar1", 2}, {"task1", 1}, {"puzzle23a", 4}, {"panel1", 1}, {"tasvar2", 2}, {"ipuzzle12", 1}});
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(count("puzzle23a"), 4);
    EXPECT_EQ(at("mc155").currentLabel(), "a5");
}

TEST_F(House, TheBottleWorksOnlyOnTheThirstyLilyAndTheCornersInAnyOrder) {
    resume("main3", {{"tasvar1", 2}, {"task1", 1}, {"puzzle23a", 2}, {"puzzle17", 2}}, {16});
    drag(slotOf(16), at("mc155"));
    wait(2000ms);
    EXPECT_EQ(count("puzzle23a"), 2);
    EXPECT_TRUE(level->holds(16));
    ASSERT_TRUE(tap(at("mc155")));
    wait(3000ms);
    EXPECT_EQ(count("puzzle23a"), 3);
    // A press on the thirsty lily says something is needed.
    ASSERT_TRUE(tap(at("mc155")));
    EXPECT_EQ(at("Mtxt").currentFrame(), 4);
    drag(slotOf(16), at("mc155"));
    wait(3000ms);
    EXPECT_EQ(count("puzzle23a"), 4);
    EXPECT_FALSE(level->holds(16));
    EXPECT_TRUE(at("stxt").visible());

    for (const std::vector<int>& order : {std::vector<int>{22, 17, 21}, std::vector<int>{17, 21, 22}}) {
        resume("main2", {{"puzzle15", 3}, {"puzzle18", 1}, {"puzzle22", 1}, {"puzzle23", 2}}, {14, 17, 21, 22});
        look(14);
        ASSERT_EQ(view(), "iner6");
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(count("ipuzzle6"), 0);
            drag(slotOf(order[i]), at("panell.mc"));
            wait(1000ms);
            EXPECT_FALSE(level->holds(order[i]));
        }
        wait(2000ms);
        EXPECT_EQ(count("ipuzzle6"), 1);
        EXPECT_EQ(at("panell.mc").currentLabel(), "a2");
    }
}

TEST_F(House, ThePendriveDoesNothingOverTheGarden) {
    resume("main1", with(afterTheLetter, {{"ipuzzle12", 1}, {"ipuzzle4", 3}}), {10, 24});
    look(10);
    ASSERT_EQ(view(), "iner4");
    drag(slotOf(24), at("panell.mc"));
    wait(2000ms);
    EXPECT_EQ(count("ipuzzle4"), 3);
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    goToRoom("main2");
    look(10);
    drag(slotOf(24), at("panell.mc"));
    wait(3000ms);
    EXPECT_EQ(count("ipuzzle4"), 4);
}

TEST_F(House, TheGardensItemsOpenTheirViewsInTheGarden) {
    resume("main2", {{"puzzle1", 2}, {"puzzle2", 1}, {"puzzle8", 1}, {"tasvar1", 2}, {"task1", 1}}, {1, 2});
    look(1);
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(view(), "iner1");
    drag(slotOf(2), at("panell.mc"));
    wait(3000ms);
    EXPECT_EQ(count("ipuzzle1"), 2);
}

// The birdhouse is out of reach until the stool stands under the tree.
TEST_F(House, TheBirdhouseIsTooHighWithoutTheStool) {
    resume("main1", {{"task1", 1}});
    Point birdhouse = at("mov6").bounds().center();
    EXPECT_TRUE(at("laderhit").contains(stage.targetAt(birdhouse)));
    ASSERT_TRUE(tap(at("laderhit")));
    EXPECT_EQ(view(), "");
    EXPECT_EQ(at("Mtxt").currentFrame(), 6);

    resume("main1", {{"task1", 1}, {"puzzle4", 1}, {"puzzle5", 1}});
    EXPECT_FALSE(at("laderhit").visible());
    open(6);
    EXPECT_EQ(view(), "a6");
}

// The stool's place is the whole trunk below the birdhouse, not only the roots.
TEST_F(House, TheTrunkOpensTheFootOfTheTree) {
    resume("main1", {{"task1", 1}, {"puzzle4", 1}}, {4});
    for (Point p : {Point{990, 450}, Point{985, 555}, Point{990, 330}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_TRUE(at("mov5").contains(stage.targetAt(p)));
    }
    stage.press({990, 450});
    stage.release({990, 450});
    wait(1000ms);
    EXPECT_EQ(view(), "a5");
}

// The stick fitted, the rake head in the strip is the rake, in its own slot, with no second step; the hint
// in the view then points at its way out. A game left while the stick slid on comes back joined.
TEST_F(House, FittingTheStickMakesTheHeadTheRake) {
    resume("main1", {{"task1", 1}, {"puzzle1", 2}, {"puzzle2", 1}}, {2, 1, 3});
    look(1);
    ASSERT_EQ(view(), "iner1");
    drag(slotOf(2), at("panell.mc"));
    wait(3000ms);
    EXPECT_EQ(count("ipuzzle1"), 2);
    EXPECT_EQ(level->strip(), (std::vector<int>{7, 3}));
    ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
    wait(1500ms);
    ASSERT_TRUE(at("FreeZoomHintpath_mc").visible());
    EXPECT_EQ(at("FreeZoomHintpath_mc").currentFrame(), 58);

    resume("main1", {{"task1", 1}, {"puzzle1", 2}, {"puzzle2", 1}, {"ipuzzle1", 1}}, {1});
    EXPECT_EQ(count("ipuzzle1"), 2);
    EXPECT_EQ(level->strip(), (std::vector<int>{7}));
}

// The seed card whole only shows the box's answer: the hint in its view points at its way out.
TEST_F(House, TheHintInAViewWithNothingLeftPointsOut) {
    resume("main1", {{"task1", 1}, {"puzzle3", 1}, {"puzzle6", 1}, {"ipuzzle2", 1}}, {5});
    look(5);
    ASSERT_EQ(view(), "iner2");
    ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
    wait(1500ms);
    EXPECT_TRUE(at("DownHintpath_mc").visible());
}

TEST_F(House, ASavedGameWhoseFileIsOpenEndsAtOnce) {
    resume("main2", {{"ipuzzle4", 5}, {"tasvar3", 2}});
    EXPECT_EQ(label(), "cong");
    resume("main2", {{"ipuzzle4", 4}});
    EXPECT_EQ(label(), "main2");
}

TEST_F(House, ProgressTakesTwoPointsUpTo93ThenOne) {
    resume("main1", {});
    for (auto [from, to] :
         {std::pair{0, 2}, std::pair{92, 94}, std::pair{93, 95}, std::pair{94, 95}, std::pair{95, 96}}) {
        level->setCounter("procount", from);
        level->NProgresscheck();
        EXPECT_EQ(level->procount(), to) << "from " << from;
    }
}

TEST_F(House, SpentItemsLeaveAtEveryRoomEntry) {
    // The dials solved: every book goes, the pan stays.
    resume("main2", {{"puzzle15", 2}}, {9, 12, 18, 19, 20, 23});
    EXPECT_EQ(level->strip(), std::vector<int>{19});
}

// Each half of the seed card is carried as that half; the birdhouse's half shows the whole card only
// once the two are joined in its view, and keeps showing it when the game is taken up again.
TEST_F(House, TheSeedCardShowsBothHalvesOnlyOnceTheyAreJoined) {
    resume("main1", {{"task1", 1}, {"puzzle3", 1}, {"puzzle4", 1}, {"puzzle5", 1}, {"puzzle6", 1}}, {3, 5});
    EXPECT_EQ(slotOf(5).find("card").currentFrame(), 1);
    EXPECT_FALSE(slotOf(3).find("card"));
    look(5);
    ASSERT_EQ(view(), "iner2");
    drag(slotOf(3), at("panell.mc"));
    wait(3000ms);
    ASSERT_EQ(count("ipuzzle2"), 1);
    EXPECT_FALSE(level->holds(3));
    EXPECT_EQ(slotOf(5).find("card").currentFrame(), 2);

    resume("main1", {{"task1", 1}, {"puzzle3", 1}, {"puzzle6", 1}, {"ipuzzle2", 1}}, {1, 5});
    EXPECT_EQ(slotOf(5).find("card").currentFrame(), 2);
}

// Under a panel or a view the scene-hint button is only dimmed: a press there changes nothing, and the
// hint already shown in the panel stays. Every kind of hint sounds the arrow as it is drawn.
TEST_F(House, TheSceneHintButtonOnlyDimsAndEveryHintSounds) {
    resume("main1", {{"task1", 1}});
    open(1);
    Clip sceneHint = level->mcGamePlayUI()["s_hint"];
    EXPECT_FLOAT_EQ(sceneHint.alpha(), 0.5f);
    EXPECT_TRUE(sceneHint.listens(Event::Press));
    shell.sounds.clear();
    ASSERT_TRUE(tap(level->mcGamePlayUI()["hint_btn"]));
    wait(1500ms);
    ASSERT_TRUE(at("FreeZoomHintpath_mc").visible());
    // The script's press and the pointer's drawing.
    EXPECT_EQ(std::count(shell.sounds.begin(), shell.sounds.end(), "Marrowsnd"), 2);
    ASSERT_TRUE(tap(sceneHint));
    wait(1000ms);
    EXPECT_EQ(view(), "a1");
    EXPECT_TRUE(at("FreeZoomHintpath_mc").visible());
    close();
    EXPECT_FLOAT_EQ(sceneHint.alpha(), 1.f);
}

// The mosaic's rules button shows its rules at every press, also over the hint picture.
TEST_F(House, TheMosaicsRulesComeUpOverItsHintPicture) {
    resume("main3", {{"tasvar1", 2}, {"task1", 1}});
    ASSERT_TRUE(tap(at("zoom51")));
    wait(1000ms);
    ASSERT_TRUE(tap(bar()["hint_btn"]));
    wait(1500ms);
    ASSERT_TRUE(at("mcHintContainer").visible());
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 28);
    ASSERT_TRUE(tap(bar()["identy"]));
    EXPECT_TRUE(at("mcHintContainer").visible());
    EXPECT_EQ(at("mcHintContainer").currentFrame(), 27);
}

// The mosaic's last turn leaves its tiles in view a moment, solved, under the bar's plate; then the
// glasshouse comes back with the lid grinding aside.
TEST_F(House, TheMosaicShowsItsSolveBeforeTheLidOpens) {
    resume("main3", {{"tasvar1", 2}, {"task1", 1}});
    ASSERT_TRUE(tap(at("zoom51")));
    wait(1000ms);
    ASSERT_EQ(label(), "zoom51");
    EXPECT_GT(solveSeeingTheMoment(300ms), 0);
    EXPECT_EQ(label(), "main3");
    EXPECT_EQ(count("puzzle23a"), 1);
    wait(3000ms);
    EXPECT_EQ(count("puzzle23a"), 2);
    EXPECT_TRUE(level->inputOn());
}

// What the test driver is told of each board: the next press on the way to its answer, from where its
// pieces stand, until it is solved. The mosaic, turned off its way, is first restarted.
TEST_F(House, EveryBoardIsSolvedByItsNextAnswerPresses) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* counter;
        int solvedAt;
    };
    const Case cases[] = {
        {"dials",
         [&] {
             resume("main2", {{"puzzle15", 1}, {"puzzle6a", 1}});
             open(15);
         },
         "puzzle15", 2},
        {"box tiles",
         [&] {
             resume("main1", {{"task1", 1}, {"ipuzzle2", 1}, {"ipuzzle3", 1}}, {6});
             look(6);
         },
         "ipuzzle3", 2},
        {"laptop keys",
         [&] {
             resume("main2", {{"ipuzzle4", 2}, {"ipuzzle7", 1}, {"puzzle10", 2}}, {10});
             look(10);
             ASSERT_TRUE(tap(at("panell.mc.a1")));
         },
         "ipuzzle4", 3},
        {"mosaic",
         [&] {
             resume("main3", {{"tasvar1", 2}, {"task1", 1}});
             ASSERT_TRUE(tap(at("zoom51")));
             wait(1000ms);
             ASSERT_TRUE(tap(at("n4")));
             EXPECT_EQ(level->nextAnswerPress().name(), "resetbtn");
         },
         "puzzle23a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        int presses = 0;
        for (Clip press = level->nextAnswerPress(); press && presses < 100; press = level->nextAnswerPress()) {
            ASSERT_TRUE(tap(press)) << press.path();
            ++presses;
            wait(200ms);
        }
        EXPECT_LT(presses, 100);
        wait(3000ms);
        EXPECT_GE(count(c.counter), c.solvedAt);
        EXPECT_FALSE(level->nextAnswerPress());
    }
}

// An item let go on a hot spot of the garden says that it does not fit there and goes back, and so it
// does on the pump that wants the handle. The handle then still works the pump.
TEST_F(House, AWrongItemSaysItDoesNotFit) {
    startNewGame();
    open(2);
    take("n2.obj2");
    close();
    drag(slotOf(2), at("mov3"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 11);
    EXPECT_EQ(view(), "");
    wait(4000ms);
    open(4);
    take("n4.obj4");
    close();
    open(5);
    drag(slotOf(2), at("panell.n5.mc5.mc5a"));
    ASSERT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 11);
    EXPECT_EQ(count("puzzle5"), 0);
    EXPECT_TRUE(level->holds(2));
    wait(4000ms);
    use(4, "n5.mc5.mc5a");
    EXPECT_EQ(count("puzzle5"), 1);
}

}  // namespace
}  // namespace tamboril::level2
