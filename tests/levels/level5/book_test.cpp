// Level 5's tables agree with one another: what they name is saved, every drag has its drop, every
// waiting state its item, and every lock's answer is a position its wheels can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "levels/level5/code/boards.h"
#include "levels/level5/code/book.h"
#include "tests/levels/book_checks.h"

namespace tamboril::level5 {
namespace {

using engine::HintTarget;

class Book : public booktest::BookTest {
protected:
    Book()
        : BookTest(level5::book(),
                   {"procount", "task1", "task2", "tasvar1", "tasvar2", "tasvar3", "Gobj1", "labclose"}) {}

    // The rooms that the house's arrows reach; the shed and the loft keep rows that no play runs.
    static bool played(const std::string& scene) {
        return scene.empty() || scene == "main1" || scene == "main2" || scene == "main3" || scene == "main4";
    }
};

TEST_F(Book, EveryCounterThatATableReadsIsSavedAndReset) {
    expectEveryReadCounterKnown();
}

// An item with a close-up of its own is tapped, never used on anything, in the rooms that play: no drop
// or drag hint there names one, and the spent items that leave the strip are exactly such items.
TEST_F(Book, ItemsWithAViewAreNeverDropped) {
    for (const auto& row : book.drops) {
        if (!played(row.scene)) continue;
        EXPECT_FALSE(opensView(row.item)) << "drop of item " << row.item;
    }
    for (const auto& used : book.usedItems) EXPECT_TRUE(opensView(used.item)) << "used item " << used.item;
    for (const auto& rule : book.hints) {
        if (rule.target.kind != HintTarget::Kind::Item || !played(rule.scene)) continue;
        bool toShed = rule.view.size() > 1 && rule.view[0] == 'a' && std::stoi(rule.view.substr(1)) > 32;
        if (toShed) continue;
        EXPECT_EQ(opensView(rule.target.number), rule.target.dragPath == 0)
            << "hint for item " << rule.target.number << " in " << rule.scene << rule.view;
    }
}

// Every item that a drag hint names has a drop that takes it, so the hand never shows a dead end.
TEST_F(Book, EveryDragHintHasItsDrop) {
    expectEveryDragHintHasItsDrop();
}

// A state that waits for an item has a drop row for it in some room.
TEST_F(Book, ViewStatesThatWaitForAnItemHaveTheirDrops) {
    expectWaitingStatesHaveTheirDrops(DropCounter::Any);
}

TEST_F(Book, EveryPanelAndViewThatPlaysHasHintRows) {
    expectHintRows(32, 9, {"main1", "main2", "main3", "main4", "zoom52", "zoom53", "zoom54"});
}

// The wheels show 1 to 9 and then 0 on their tenth frame: the case's 0 is the tenth frame, and every
// lock has one answer, the one its hint tests.
TEST_F(Book, EveryCodeIsAPositionOfItsWheels) {
    namespace locks = boards::level5;
    for (const auto& lock : {locks::view3Lock(), locks::panel12Lock(), locks::panel18Lock(), locks::panel21Lock(),
                             locks::panel29Lock(), locks::panel48Lock()}) {
        ASSERT_EQ(lock.answer.size(), lock.frameCounts.size());
        for (std::size_t w = 0; w < lock.answer.size(); ++w) {
            EXPECT_GE(lock.answer[w], 1);
            EXPECT_LE(lock.answer[w], lock.frameCounts[w]);
        }
    }
    EXPECT_EQ(locks::panel29Lock().answer, (std::vector<int>{8, 7, 10, 9}));
    EXPECT_EQ(locks::view3Lock().answer, (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(locks::panel12Lock().answer, (std::vector<int>{6, 2, 3, 7}));
}

// The note's second half is laid on wherever the box and the note can be opened, as the box's key is.
TEST_F(Book, TheNoteAndTheBoxTakeTheirItemsInEveryRoomThatPlaysBarTheYard) {
    for (const char* scene : {"main2", "main3", "main4"}) {
        for (auto [view, item] : {std::pair{"iner8", 26}, std::pair{"iner4", 9}}) {
            EXPECT_TRUE(std::any_of(book.drops.begin(), book.drops.end(),
                                    [scene, view = view, item = item](const engine::DropRow& d) {
                                        return d.scene == scene && d.view == view && d.item == item;
                                    }))
                << view << " in " << scene;
        }
    }
}

}  // namespace
}  // namespace tamboril::level5
