// What the book changes: the numbers by which the other levels differ.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/levels/engine/harness.h"

namespace tamboril::enginetest {
namespace {

class Book : public Play {
protected:
    void with(std::function<void(engine::LevelBook&)> change) {
        adjust = std::move(change);
        shell.games.clear();
        handOver();
        startNewGame();
    }
};

TEST_F(Book, HintNumbersTakeTheLevelsBases) {
    with([](engine::LevelBook& b) { b.hintNumbers.spot = 6000; });
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 16001");
}

TEST_F(Book, StepsThatCountNoProgress) {
    with([](engine::LevelBook& b) {
        b.progressBy.pickUp = false;
        b.progressBy.press = false;
    });
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->counter("drawer"), 1);
    takeKey();
    EXPECT_EQ(level->procount(), 0);
}

TEST_F(Book, ProgressStepsAndTheFullBar) {
    with([](engine::LevelBook& b) {
        b.progress = {.threshold = 1, .small = 3, .large = 5, .full = {engine::atLeast("desk", 1)}};
    });
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->procount(), 3);
    EXPECT_EQ(hud("progressbar.Txt").text(), "3");
    takeKey();
    EXPECT_EQ(level->procount(), 8);
    // The bar is drawn again at the next room entry (or task card).
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

// The book's end of the level fills the bar as its condition of a full bar does, though the steps come
// to less.
TEST_F(Book, TheLevelsEndShowsAFullBar) {
    with([](engine::LevelBook& b) { b.endedWhen = {engine::atLeast("desk", 1)}; });
    takeKey();
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_LT(level->procount(), 100);
    EXPECT_EQ(hud("progressbar").currentFrame(), 100);
    EXPECT_EQ(hud("progressbar.Txt").text(), "100");
}

// With a message for it, an item let go where it does not fit says so: on a room's place that takes
// another item, or on a hot spot; let go on the bare wall it only goes back. A place's second clip
// takes its item as the place does.
// The task button's card slides up in a second, stands with its task for the level's own time (two
// seconds where the level gives none), then slides away in a second and gives input back.
TEST_F(Book, TheTaskCardStandsForTheLevelsTime) {
    struct Case {
        std::optional<Milliseconds> levelGives;
        Milliseconds stands;
    };
    const Case cases[] = {{std::nullopt, 2000ms}, {1000ms, 1000ms}, {3000ms, 3000ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE("standing " + std::to_string(c.stands.count()) + " ms");
        with([&c](engine::LevelBook& b) {
            if (c.levelGives) b.taskStopDelay = *c.levelGives;
        });
        ASSERT_TRUE(tap(hud("taskl")));
        Clip card = at("taskcompl");
        wait(1000ms + c.stands - 100ms);
        EXPECT_TRUE(card.visible());
        EXPECT_NEAR(card.y(), 430, 1) << "the card is up until its time is over";
        EXPECT_FALSE(level->inputOn());
        wait(1200ms);
        EXPECT_FALSE(card.visible()) << "the card is gone a second after its time";
        EXPECT_TRUE(level->inputOn());
    }
}

TEST_F(Book, AnItemLetGoWhereItDoesNotFitIsAnswered) {
    with([](engine::LevelBook& b) {
        b.wrongDropMessage = 2;
        b.drops.push_back({.scene = "main1",
                           .target = "mc5",
                           .state = "a1",
                           .item = 1,
                           .counter = "lights",
                           .sound = "click",
                           .alsoOn = {"mov2"}});
    });
    takeKey();
    level->visibletrue(3);  // a coin beside the key
    ASSERT_EQ(level->strip(), (std::vector<int>{1, 3}));
    Clip key = at("mcContent.mcContainer.i1"), coin = at("mcContent.mcContainer.i2");
    Clip message = at("Mtxt");
    for (const char* place : {"mc5", "mov2"}) {
        SCOPED_TRACE(place);
        drag(coin, at(place));
        wait(500ms);
        EXPECT_TRUE(message.visible());
        EXPECT_EQ(message.currentFrame(), 2);
        wait(5000ms);
        ASSERT_FALSE(message.visible());
    }
    // The bare wall between the spots.
    Point start = coin.bounds().center();
    stage.press(start);
    stage.movePointer({640, 560});
    stage.advance(40ms);
    stage.release({640, 560});
    wait(500ms);
    EXPECT_FALSE(message.visible());
    EXPECT_EQ(level->strip(), (std::vector<int>{1, 3}));
    drag(key, at("mov2"));
    settle();
    EXPECT_EQ(level->counter("lights"), 1);
    EXPECT_FALSE(message.visible());
}

// An item let go on a needs area: one that the view's drop row takes (here the key, let go beside the
// box) hears what a press there says is missing; any other item, the coin, that it does not fit. On the
// place that waits, the coin does not fit either.
TEST_F(Book, AnItemLetGoOnANeedsAreaSaysWhatIsMissingOnlyForItsOwnItem) {
    with([](engine::LevelBook& b) { b.wrongDropMessage = 2; });
    takeKey();
    level->visibletrue(3);  // a coin beside the key
    Clip message = at("Mtxt");
    ASSERT_TRUE(tap(at("mov2")));
    struct Case {
        const char* item;
        const char* place;
        int message;
    };
    for (const Case& c : {Case{"key", "panell.n2.objtext", 1}, Case{"coin", "panell.n2.objtext", 2},
                          Case{"coin", "panell.n2.mc2.mc2a", 2}}) {
        SCOPED_TRACE(std::string(c.item) + " on " + c.place);
        Clip slot = at("mcContent.mcContainer").numbered("i", std::string(c.item) == "key" ? 1 : 2);
        drag(slot, at(c.place));
        wait(500ms);
        EXPECT_TRUE(message.visible());
        EXPECT_EQ(message.currentFrame(), c.message);
        wait(5000ms);
        ASSERT_FALSE(message.visible());
    }
    EXPECT_EQ(level->strip(), (std::vector<int>{1, 3}));
    EXPECT_EQ(level->counter("box"), 0);
}

// In the room, a hot spot whose close-up takes the item is its place seen from afar: the close-up opens,
// unrefused, and the item is used there. Any other item there does not fit.
TEST_F(Book, AnItemLetGoOnTheSpotOfTheCloseUpThatTakesItOpensIt) {
    with([](engine::LevelBook& b) { b.wrongDropMessage = 2; });
    takeKey();
    level->visibletrue(3);
    Clip key = at("mcContent.mcContainer.i1"), coin = at("mcContent.mcContainer.i2");
    Clip message = at("Mtxt");
    drag(coin, at("mov2"));
    wait(500ms);
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), 2);
    EXPECT_EQ(view(), "");
    wait(4000ms);
    drag(key, at("mov2"));
    settle();
    EXPECT_FALSE(message.visible());
    EXPECT_EQ(view(), "a2");
    EXPECT_EQ(level->counter("box"), 0);
    drag(key, at("panell.n2.mc2.mc2a"));
    settle();
    EXPECT_EQ(level->counter("box"), 1);
}

// What a close-up shows close is a place whatever its state: an item let go on the box already opened,
// or on the safe, which takes no item at all, is answered too; let go beside it, on the close-up's
// wall, it only goes back.
TEST_F(Book, AnItemLetGoOnWhatACloseUpShowsIsAnswered) {
    with([](engine::LevelBook& b) { b.wrongDropMessage = 2; });
    takeKey();
    openBoxAndTakeNote();
    level->visibletrue(3);  // a coin
    auto coin = [this] {
        for (int k = 1; k <= 4; ++k) {
            Clip slot = at("mcContent.mcContainer").numbered("i", k);
            if (slot.visible() && slot.currentFrame() == 3) return slot;
        }
        return Clip{};
    };
    Clip message = at("Mtxt");
    ASSERT_TRUE(tap(at("mov2")));
    ASSERT_EQ(at("panell.n2.mc2.mc2a").currentLabel(), "a2");
    drag(coin(), at("panell.n2.mc2.mc2a"));
    wait(500ms);
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), 2);
    wait(5000ms);
    ASSERT_TRUE(tap(at("panell.but")));
    lightLamps();
    ASSERT_TRUE(tap(at("mov3")));
    Clip safe = at("panell.n3.mc3.mc3a");
    drag(coin(), safe);
    wait(500ms);
    EXPECT_TRUE(message.visible());
    EXPECT_EQ(message.currentFrame(), 2);
    EXPECT_TRUE(coin());
    wait(5000ms);
    ASSERT_FALSE(message.visible());
    Rect box = safe.bounds();
    Point start = coin().bounds().center();
    Point wall{box.x - 30, box.y + box.height / 2};
    stage.press(start);
    stage.movePointer(wall);
    stage.advance(40ms);
    stage.release(wall);
    wait(500ms);
    EXPECT_FALSE(message.visible());
}

TEST_F(Book, AScreenThatIsNotResumedLeavesTheRoomAsTheSavedPlace) {
    with([](engine::LevelBook& b) { b.puzzles[0].resumable = false; });
    ASSERT_TRUE(tap(at("main2")));
    ASSERT_TRUE(tap(at("zoom51")));
    EXPECT_EQ(record().get("labelname").toText(), "main2");
    leaveAndReturn();
    ASSERT_TRUE(tap(at("sharebtn").children().at(0)["btnContinue"]));
    EXPECT_EQ(label(), "main2");
}

TEST_F(Book, UsedItemsCanAlsoLeaveWhenARoomIsEntered) {
    with([](engine::LevelBook& b) {
        b.usedItemsOnEntry = true;
        b.usedItems = {{.counter = "drawer", .atLeast = 1, .item = 1}};
    });
    takeKey();
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    EXPECT_EQ(level->strip(), (std::vector<int>{1}));
    ASSERT_TRUE(tap(at("main2")));
    EXPECT_TRUE(level->strip().empty());
}

// A hint row may ask for one of several counters, read a flag, test what only the clips know, and send
// the view to the room where an item is used.
TEST_F(Book, HintRowsWithAlternativesFlagsAndARoomForAnItem) {
    with([](engine::LevelBook& b) {
        b.flags = {"lamp"};
        b.hints = {
            {.scene = "main1", .target = engine::spotHint(2, "main1"), .any = {engine::is("lamp", 1)}},
            {.scene = "main1",
             .target = engine::spotHint(1, "main1"),
             .also = [](const engine::Level& l) { return l.gameMc()["mc5"].currentLabel() == "a2"; }},
            {.scene = "main1", .all = {engine::atLeast("desk", 1)}, .target = engine::itemHint(1, 10, "main2")},
        };
    });
    takeKey();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(label(), "main2");
    EXPECT_EQ(shell.wallet.asked.back(), "hint 11401");
    wait(1100ms);  // the hand's demonstration
    ASSERT_TRUE(tap(at("main1")));
    ASSERT_TRUE(tap(at("mc5")));
    settle();
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 11");
    level->setFlag("lamp", true);
    ASSERT_TRUE(tap(hud("hint_btn")));
    EXPECT_EQ(shell.wallet.asked.back(), "hint 12");
}

// A view armed from its steps alone: a press plays it on, a dropped item plays it on again, the pickable
// of its last state flies into the strip, and the view comes back at the state its counter names.
TEST_F(Book, AViewArmedFromItsSteps) {
    using engine::ViewState;
    with([](engine::LevelBook& b) {
        b.innerViews.push_back({.item = 3, .view = 2});
        b.counters.push_back("coinview");
        b.drops.push_back({.scene = "main1", .view = "iner2", .state = "a2", .item = 1, .counter = "coinview"});
        b.needs.push_back({.view = "iner2", .all = {engine::below("coinview", 2)}, .message = 2});
        b.views["iner2"] = {"mc",
                            "coinview",
                            {{.label = "a1", .action = ViewState::Action::Press, .sound = "flip"},
                             {.label = "a2", .action = ViewState::Action::Wait, .needs = "objtext"},
                             {.label = "a3", .action = ViewState::Action::Take, .pickable = "obj4", .item = 4}}};
    });
    ASSERT_TRUE(tap(at("mov1")));
    ASSERT_TRUE(tap(at("panell.n1.obj1")));
    settle();
    ASSERT_TRUE(tap(at("panell.n1.obj3")));
    settle();
    ASSERT_TRUE(tap(at("panell.but")));
    ASSERT_EQ(level->strip(), (std::vector<int>{3, 1}));
    ASSERT_TRUE(tap(at("mcContent.mcContainer.i1")));
    ASSERT_EQ(view(), "iner2");
    Clip coin = at("panell.mc");
    EXPECT_EQ(coin.currentLabel(), "a1");
    ASSERT_TRUE(tap(coin));
    EXPECT_EQ(level->counter("coinview"), 1);
    EXPECT_FALSE(level->inputOn());
    settle();
    EXPECT_EQ(coin.currentLabel(), "a2");
    EXPECT_TRUE(level->inputOn());
    ASSERT_TRUE(tap(coin["objtext"]));
    EXPECT_TRUE(at("Mtxt").visible());
    EXPECT_EQ(at("Mtxt").currentFrame(), 2);
    drag(at("mcContent.mcContainer.i2"), coin);
    settle();
    EXPECT_EQ(coin.currentLabel(), "a3");
    EXPECT_EQ(level->counter("coinview"), 2);
    ASSERT_TRUE(tap(coin["obj4"]));
    settle();
    EXPECT_EQ(level->counter("coinview"), 3);
    EXPECT_EQ(level->strip(), (std::vector<int>{4, 3}));
    // Opened again, the view rests at its last state, its button gone.
    ASSERT_TRUE(tap(at("panell.closeBtn")));
    ASSERT_TRUE(tap(at("mcContent.mcContainer.i2")));
    EXPECT_EQ(at("panell.mc").currentLabel(), "a3");
    EXPECT_FALSE(at("panell.mc.obj4").visible());
}

}  // namespace
}  // namespace tamboril::enginetest
