// The strip, drag and drop, pick-ups and the press step.
#include <gtest/gtest.h>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

Object savedWith(const std::vector<int>& strip, const std::map<std::string, Value>& keys = {}) {
    Object saved;
    saved.set("saved", Value("saved"));
    saved.set("labelname", Value("main1"));
    saved.set("invFrameHint", Value(List::of(strip)));
    for (auto& [key, value] : keys) saved.set(key, value);
    return saved;
}

class Strip : public Play {
protected:
    void continueWith(const std::vector<int>& strip, const std::map<std::string, Value>& keys = {}) {
        shell.games[1] = savedWith(strip, keys);
        handOver();
        ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    }
    Clip slot(int k) const { return at("mcContent.mcContainer").numbered("i", k); }
    // Presses slot k and moves the pointer up by `rise`, holding on; says where the press began.
    Point pickUpAndLift(int k, float rise) {
        Point start = slot(k).bounds().center();
        stage.press(start);
        stage.movePointer({start.x, start.y - rise});
        stage.advance(40ms);
        return start;
    }
};

TEST_F(Strip, RestoresTheSavedOrderAndLeavesTheRestEmpty) {
    continueWith({2, 1, 3});
    EXPECT_EQ(level->strip(), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(slot(3).visible());
    EXPECT_FALSE(slot(4).visible());
    EXPECT_EQ(slot(4).currentFrame(), 35);
    // The note opens a close-up of itself: its cell carries the marker.
    EXPECT_TRUE(level->gameMc()["mcContent.mcContainer.inventoryUI"].children().at(0)["cell1.mc"].visible());
    EXPECT_FALSE(level->gameMc()["mcContent.mcContainer.inventoryUI"].children().at(0)["cell2.mc"].visible());
}

TEST_F(Strip, NewItemsEnterAtTheFrontAndGapsClose) {
    continueWith({2});
    ASSERT_TRUE(tap(at("mov1")));
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{1, 2}));
    EXPECT_EQ(record().get("invFrameHint").toList().ints(), (std::vector<int>{1, 2}));
    level->visiblefalse(1);
    EXPECT_EQ(level->strip(), (std::vector<int>{2}));
    EXPECT_EQ(record().get("invFrameHint").toList().ints(), (std::vector<int>{2}));
    level->visibletrue(3);
    level->visibletrue(2);
    EXPECT_EQ(level->strip(), (std::vector<int>{2, 3}));
}

// An item with a close-up of its own follows the finger like any other and goes home when let go over
// nothing; only a tap opens its close-up.
TEST_F(Strip, AnItemWithACloseUpIsDraggedAndOpensOnlyWhenTapped) {
    continueWith({2});
    Point start = pickUpAndLift(1, 120);
    EXPECT_EQ(level->openView(), "");
    EXPECT_LT(slot(1).bounds().center().y, start.y - 100);
    stage.release({start.x, start.y - 120});
    settle();
    EXPECT_EQ(level->openView(), "");
    EXPECT_EQ(slot(1).bounds().center().y, start.y);
    ASSERT_TRUE(tap(slot(1)));
    EXPECT_TRUE(level->openView().starts_with("iner"));
}

// The name of a pressed item shows while it is held; tapped, it stays up with the ring a moment longer so
// that it can be read, and a drag takes it away at the release.
TEST_F(Strip, TheNameOfAPressedItemShowsWhileItIsHeldAndAMomentAfterATap) {
    continueWith({1});
    Point centre = slot(1).bounds().center();
    stage.press(centre);
    EXPECT_TRUE(hud("txtobject_mc").visible());
    EXPECT_EQ(hud("txtobject_mc.txtObject").text(), "Key");
    stage.release(centre);
    wait(1000ms);
    EXPECT_TRUE(hud("txtobject_mc").visible());
    EXPECT_EQ(slot(1)["oc"].currentFrame(), 2);
    // A tap leaves the item selected.
    EXPECT_EQ(at("Invbox").currentFrame(), 1);
    wait(2000ms);
    EXPECT_FALSE(hud("txtobject_mc").visible());
    EXPECT_EQ(slot(1)["oc"].currentFrame(), 1);

    stage.press(centre);
    for (int step = 1; step <= 5; ++step) {
        stage.movePointer({centre.x + 20.f * static_cast<float>(step), centre.y - 40.f * static_cast<float>(step)});
        stage.advance(40ms);
    }
    stage.release({centre.x + 100, centre.y - 200});
    EXPECT_FALSE(hud("txtobject_mc").visible());
    EXPECT_EQ(slot(1)["oc"].currentFrame(), 1);
}

// Every one of the 34 slots can be scrolled into view along the strip and dragged from there.
TEST_F(Strip, AllSlotsCanBeScrolledToAndDragged) {
    std::vector<int> full;
    for (int k = 1; k <= 34; ++k) full.push_back(k == 2 ? 3 : k);  // nothing that opens a close-up
    continueWith(full);
    Clip strip = at("mcContent");
    for (int k = 1; k <= 34; ++k) {
        bool seen = false;
        for (int p = 1; p <= 4 && !seen; ++p) seen = slot(k).overlaps(strip.numbered("Hhit", p));
        if (!seen) {
            while (!seen && tap(at("_mcScrollbar.mcDownRight"))) {
                wait(600ms);
                for (int p = 1; p <= 4 && !seen; ++p) seen = slot(k).overlaps(strip.numbered("Hhit", p));
            }
        }
        ASSERT_TRUE(seen) << "slot " << k;
        // A drag follows the pointer and goes home at the release.
        Point home = slot(k).bounds().center();
        stage.press(home);
        stage.movePointer({home.x + 10, home.y - 200});
        stage.advance(40ms);
        EXPECT_NEAR(slot(k).bounds().center().y, home.y - 200, 1) << "slot " << k;
        stage.release({home.x + 10, home.y - 200});
        EXPECT_NEAR(slot(k).bounds().center().y, home.y, 1) << "slot " << k;
    }
}

TEST_F(Strip, AWrongItemOrAMissedTargetChangesNothing) {
    continueWith({3, 1});
    ASSERT_TRUE(tap(at("mov2")));
    drag(slot(1), at("panell.n2.mc2.mc2a"));  // the coin
    settle();
    EXPECT_EQ(level->counter("box"), 0);
    drag(slot(2), at("panell.but"));  // the key, beside the box
    settle();
    EXPECT_EQ(level->counter("box"), 0);
    EXPECT_EQ(level->strip(), (std::vector<int>{3, 1}));
    drag(slot(2), at("panell.n2.mc2.mc2a"));
    settle();
    EXPECT_EQ(level->counter("box"), 1);
    EXPECT_EQ(level->strip(), (std::vector<int>{3}));
    EXPECT_TRUE(level->inputOn());
}

TEST_F(Strip, ADragStopZoneEndsTheDragAtOnce) {
    continueWith({1});
    Point start = slot(1).bounds().center();
    stage.press(start);
    Point zone = hud("hit1").bounds().center();
    stage.movePointer(zone);
    stage.advance(40ms);
    stage.advance(40ms);
    EXPECT_FALSE(level->dragging());
    EXPECT_NEAR(slot(1).bounds().center().y, start.y, 1);
    stage.release(zone);
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
}

TEST_F(Strip, NoHintIsAskedForDuringADrag) {
    continueWith({1});
    Point start = pickUpAndLift(1, 100);
    EXPECT_FALSE(hud("hint_btn").listens(Event::Press));
    stage.release({start.x, start.y - 100});
    EXPECT_TRUE(hud("hint_btn").listens(Event::Press));
}

// Leaving in mid-drag ends the drag: the item is home and nothing follows the pointer.
TEST_F(Strip, LeavingInMidDragEndsTheDrag) {
    continueWith({1});
    Point start = pickUpAndLift(1, 100);
    level->removel();
    EXPECT_FALSE(level->dragging());
    stage.movePointer({start.x + 300, start.y - 300});
    stage.advance(40ms);
    EXPECT_NEAR(slot(1).bounds().center().y, start.y, 1);
    stage.release({start.x + 300, start.y - 300});
    level->attachInput();
    drag(slot(1), at("mov2"));
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
}

TEST_F(Strip, APickUpFliesForAboutASecondWithInputOff) {
    startNewGame();
    ASSERT_TRUE(tap(at("mov1")));
    int before = level->procount();
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    EXPECT_EQ(level->procount(), before + 1);
    EXPECT_TRUE(level->flying());
    EXPECT_FALSE(level->inputOn());
    wait(1200ms);
    EXPECT_TRUE(level->flying());
    wait(400ms);
    EXPECT_FALSE(level->flying());
    EXPECT_TRUE(level->inputOn());
    EXPECT_EQ(level->counter("desk"), 1);
}

// A second pickable pressed while the first flies is not taken; it stays to be taken afterwards, and a
// copy-2 pick-up counts no progress.
TEST_F(Strip, OnePickUpAtATime) {
    startNewGame();
    ASSERT_TRUE(tap(at("mov1")));
    Clip coin = at("panell.n1.obj3");
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    level->enabletrue();  // as a late opening of the gate in mid-flight would
    tap(coin);
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    EXPECT_TRUE(coin.visible());
    int before = level->procount();
    ASSERT_TRUE(tap(coin));
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{3, 1}));
    EXPECT_EQ(level->procount(), before);
    EXPECT_EQ(level->counter("coin"), 1);
}

TEST_F(Strip, APressStepStoresItsCounterAndTheAnimationGivesInputBack) {
    startNewGame();
    Clip drawer = at("mc5");
    int before = level->procount();
    ASSERT_TRUE(tap(drawer));
    EXPECT_EQ(level->counter("drawer"), 1);
    EXPECT_EQ(record().get("drawer").toInt(), 1);
    EXPECT_EQ(level->procount(), before + 1);
    EXPECT_FALSE(level->inputOn());
    settle();
    EXPECT_EQ(drawer.currentLabel(), "a2");
    EXPECT_TRUE(level->inputOn());
    // Its level sound is asked for with the level's suffix (the test package has none to play).
    auto missing = stage.takeMissing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "sound creak_T"), missing.end());
}

}  // namespace
}  // namespace tamboril::enginetest
