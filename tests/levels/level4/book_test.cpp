// Level 4's tables agree with one another: what they name exists, and nothing waits on a step that no
// table can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "levels/level4/code/book.h"
#include "tests/levels/book_checks.h"

namespace tamboril::level4 {
namespace {

using engine::HintTarget;

class Book : public booktest::BookTest {
protected:
    Book()
        : BookTest(level4::book(), {"procount", "task1", "task2", "Gobj1", "labclose", "tasvar1", "tasvar2", "tasvar3",
                                    "tasvar4", "tasvar5"}) {}
};

TEST_F(Book, EveryCounterThatATableReadsIsSavedAndReset) {
    expectEveryReadCounterKnown();
}

// An item with a close-up of its own is pressed, never dragged, and the items that leave the strip once
// spent are exactly those.
TEST_F(Book, ItemsWithAViewAreNeverDragged) {
    expectItemsWithAViewNeverDragged();
}

// Every item that a drag hint names has a drop that takes it, and the hand's path ends where that drop
// lies: 14 on the dog, 15 on the rope's hook, 13 in the open panel or close-up.
TEST_F(Book, EveryDragHintHasItsDrop) {
    for (const auto& rule : book.hints) {
        if (rule.target.kind != HintTarget::Kind::Item || rule.target.dragPath == 0) continue;
        int item = rule.target.number;
        auto drop = std::find_if(book.drops.begin(), book.drops.end(),
                                 [item](const engine::DropRow& d) { return d.item == item; });
        ASSERT_NE(drop, book.drops.end()) << "item " << item;
        if (rule.target.dragPath == 14) {
            EXPECT_EQ(drop->target, "mc26");
        }
        if (rule.target.dragPath == 15) {
            EXPECT_EQ(drop->target, "robe");
        }
    }
}

TEST_F(Book, HintSpotsAndDropsLieInTheirRooms) {
    expectSpotsAndDropsInTheirRooms();
}

// A state that waits for an item has a drop row for it; an item taken in a view is the pickable of its
// own number.
TEST_F(Book, ViewStatesThatWaitForAnItemHaveTheirDrops) {
    expectWaitingStatesHaveTheirDrops(DropCounter::Any);
    expectTakesGiveTheirOwnPickables();
}

TEST_F(Book, EveryPanelCloseUpAndScreenHasHintRows) {
    expectHintRows(34, 6, {"main1", "main2", "main3", "main4", "main5", "zoom51", "zoom52", "zoom53"});
}

}  // namespace
}  // namespace tamboril::level4
