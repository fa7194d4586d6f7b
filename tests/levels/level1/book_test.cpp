// Level 1's tables agree with one another: what they name exists, and nothing waits on a step that
// no table can take.
#include <gtest/gtest.h>

#include "levels/level1/code/book.h"
#include "tests/levels/book_checks.h"

namespace tamboril::level1 {
namespace {

class Book : public booktest::BookTest {
protected:
    Book()
        : BookTest(level1::book(), {"procount", "task1", "task2", "tasvar1", "tasvar2", "tasvar3", "Gobj1", "labclose",
                                    "tutostart1", "tutofinish1", "tutofinish2", "tutofinish3"}) {}
};

TEST_F(Book, EveryCounterThatATableReadsIsSavedAndReset) {
    expectEveryReadCounterKnown();
}

// An item with a close-up of its own is pressed, never dragged: no drop or drag hint may name one, and
// the spent items that leave the strip are exactly such items.
TEST_F(Book, ItemsWithAViewAreNeverDragged) {
    expectItemsWithAViewNeverDragged();
}

// Every item that a drag hint names has a drop that takes it, so the hand never shows a dead end.
TEST_F(Book, EveryDragHintHasItsDrop) {
    expectEveryDragHintHasItsDrop();
}

TEST_F(Book, HintSpotsAndPanelsLieInTheirRooms) {
    expectSpotsAndDropsInTheirRooms();
}

// A view's steps agree with the drops: a state that waits for an item has a drop row for it, in some room,
// and an item taken in a view is an item the level names.
TEST_F(Book, ViewStatesThatWaitForAnItemHaveTheirDrops) {
    expectWaitingStatesHaveTheirDrops(DropCounter::TheViews);
    expectTakesGiveTheirOwnPickables();
}

TEST_F(Book, EveryPanelAndViewHasHintRows) {
    expectHintRows(24, 12, {"main1", "main2", "main3", "zoom51", "zoom52", "zoom53"});
}

}  // namespace
}  // namespace tamboril::level1
