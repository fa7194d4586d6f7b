// Level 2 from a new game to its congratulation, by presses and drags as a player would: whole, with a
// hint asked after every step, and cut after every step, settled and in mid-animation.
#include "tests/levels/level2/house.h"

namespace tamboril::level2 {

void House::playGarden() {
    open(1);
    press("n1.mc1.mc1a");
    take("n1.mc1.mc1a.obj1");
    close();
    open(2);
    take("n2.obj2");
    close();
    look(1);
    ASSERT_EQ(view(), "iner1");
    use(2, "mc");
    EXPECT_EQ(count("ipuzzle1"), 2);
    close();
    open(3);
    take("n3.obj3");
    close();
    open(4);
    take("n4.obj4");
    close();
    open(5);
    use(4, "n5.mc5.mc5a");
    EXPECT_EQ(count("puzzle5"), 1);
    close();
    open(6);
    take("n6.obj5");
    close();
    look(5);
    use(3, "mc");
    EXPECT_EQ(count("ipuzzle2"), 1);
    close();
    open(7);
    use(7, "n7.mc7.mc7a");
    take("n7.mc7.mc7a.obj6");
    close();
    look(6);
    press("mc");
    // The leaves of the seed card: down, right, left, right.
    turnTo("mc", "t", boards::level2::boxTiles().answer);
    settle();
    EXPECT_EQ(count("ipuzzle3"), 2);
    take("mc.obj8");
    close();
    open(8);
    use(8, "n8.mc8.mc8a");
    EXPECT_EQ(count("puzzle8"), 1);
    settle();
    EXPECT_EQ(count("tasvar1"), 2);
    close();
    goToRoom("main2");
}

void House::playStudyAndGlasshouse() {
    goToRoom("main2");
    open(9);
    press("n9.mc9.mc9a");
    take("n9.mc9.mc9a.obj9");
    close();
    open(10);
    press("n10.mc10.mc10a");
    take("n10.mc10.mc10a.obj10");
    close();
    open(11);
    take("n11.obj11");
    close();
    open(12);
    use(11, "n12.mc12.mc12a");
    take("n12.mc12.mc12a.obj12");
    close();
    goToRoom("main3");
    struct Shelf {
        int panel;
        bool opens;  // a press first, then the pickable in its state clip
        int item;
    };
    for (Shelf s : {Shelf{16, false, 15}, Shelf{17, true, 16}, Shelf{18, false, 17}, Shelf{19, true, 18},
                    Shelf{20, false, 19}, Shelf{22, false, 21}, Shelf{23, true, 22}, Shelf{24, true, 23}}) {
        std::string n = std::to_string(s.panel);
        std::string state = engine::stateClip(s.panel);
        open(s.panel);
        if (s.opens) press(state);
        take((s.opens ? state : "n" + n) + ".obj" + std::to_string(s.item));
        close();
    }
    open(21);
    use(19, "n21.mc21.mc21a");
    take("n21.mc21.mc21a.obj20");
    close();
    EXPECT_EQ(count("puzzle21"), 2);
}

void House::playMosaicAndLily() {
    goToRoom("main3");
    if (count("puzzle23a") < 1) {
        if (label() != "zoom51") {
            ASSERT_TRUE(tap(at("zoom51")));
            settle();
        }
        ASSERT_EQ(label(), "zoom51");
        for (int knob : mosaicSolution) {
            ASSERT_TRUE(tap(at("n" + std::to_string(knob)))) << "knob " << knob;
        }
        settle();
    }
    ASSERT_EQ(label(), "main3");
    if (count("puzzle23a") < 3) {
        ASSERT_TRUE(tap(at("mc155")));
        settle();
    }
    if (count("puzzle23a") < 4) {
        drag(slotOf(16), at("mc155"));
        settle();
    }
    EXPECT_EQ(count("puzzle23a"), 4);
    Clip letter = at("stxt");
    if (letter.visible()) {
        for (int page = 1; page < 5; ++page) ASSERT_TRUE(tap(letter["nextbtn"]));
        ASSERT_TRUE(tap(letter["closetextbtn"]));
    }
    // The task card, its acknowledgement and the cut scene of the lily opening.
    settle(9000ms);
    wait(3000ms);
    EXPECT_EQ(count("tasvar2"), 2);
    EXPECT_EQ(count("ipuzzle12"), 1);
    EXPECT_EQ(label(), "main3");
    EXPECT_TRUE(level->holds(24));
    // Taken up again after the watering, the task and its cut scene come before the letter was closed:
    // the letter then shows after the cut scene.
    if (letter.visible()) {
        ASSERT_TRUE(tap(letter["skipbtn"]));
    }
    EXPECT_EQ(count("panel1"), 1);
}

void House::playStudyToTheEnd() {
    goToRoom("main2");
    open(14);
    use(15, "n14.mc14.mc14a");
    close();
    look(9);
    ASSERT_EQ(view(), "iner5");
    EXPECT_EQ(count("puzzle6a"), 1);
    close();
    open(15);
    press("n15.mc15.mc15a");
    turnTo("n15.mc15.mc15a", "d", boards::level2::panel15Dials().answer);
    settle();
    EXPECT_EQ(count("puzzle15"), 2);
    take("n15.mc15.mc15a.obj14");
    close();
    look(14);
    ASSERT_EQ(view(), "iner6");
    for (int corner : {21, 17, 22}) {
        if (level->holds(corner)) use(corner, "mc");
    }
    EXPECT_EQ(count("ipuzzle6"), 1);
    press("mc");
    EXPECT_EQ(count("ipuzzle6"), 2);
    close();
    open(13);
    press("n13.mc13.mc13a");
    {
        reopen("n13.mc13.mc13a");
        Clip box = at("panell.n13.mc13.mc13a");
        const std::vector<int> answer = boards::level2::panel13Lock().answer;
        for (int w = 1; w <= 4; ++w) {
            for (int turns = 0; turns < 12 && box.numbered("n", w).currentFrame() != answer[w - 1]; ++turns) {
                ASSERT_TRUE(tap(box.numbered("a", w)));
            }
        }
        ASSERT_TRUE(tap(at("panell.n13.lock1")));
        settle();
    }
    EXPECT_EQ(count("puzzle13"), 2);
    take("n13.mc13.mc13a.obj13");
    close();
    look(13);
    EXPECT_EQ(count("ipuzzle7"), 1);
    close();
    look(10);
    press("mc");
    press("mc");
    {
        reopen("mc");
        Clip laptop = at("panell.mc");
        for (int key : boards::level2::laptopKeys().answer) ASSERT_TRUE(tap(laptop.numbered("a", key)));
        settle();
    }
    EXPECT_EQ(count("ipuzzle4"), 3);
    use(24, "mc");
    EXPECT_EQ(count("ipuzzle4"), 4);
    // 53 steps, the last of them still to come. A pick-up taken again after a cut in its flight counts
    // twice.
    if (cutAt_ == 0) {
        EXPECT_EQ(level->procount(), 99);
    }
    // The last step: the task card, its acknowledgement and the congratulation follow.
    press("mc.file1");
    wait(6000ms);
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(shell.completedLevel, 2);
    // The steps come to 99, yet the finished level shows a full bar.
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

namespace {

TEST_F(House, TheWholeLevelByPressesAndDrags) {
    playAll();
}

// Asked after every step of the walkthrough, the hint always points somewhere, and acting on it changes
// nothing that the walkthrough relies on.
TEST_F(House, AfterEveryStepTheHintShowsTheWayOn) {
    askHints_ = true;
    playAll();
    EXPECT_GT(hintsShown_, 60);
}

// The walkthrough cut after every step, settled and in mid-animation: the level is left and taken up
// again, and the rest of the walkthrough still leads to the congratulation.
TEST_F(House, EveryStepSurvivesLeavingAndComingBack) {
    playCutAfterEveryStep([this] { playAll(); }, 70);
}

}  // namespace
}  // namespace tamboril::level2
