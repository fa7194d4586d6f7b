// Level 1's tables agree with one another: what they name exists, and nothing waits on a step that
// no table can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "levels/level1/code/book.h"

namespace tamboril::level1 {
namespace {

using engine::HintTarget;

class Book : public testing::Test {
protected:
    bool opensView(int item) const {
        return std::any_of(book.innerViews.begin(), book.innerViews.end(),
                           [item](const engine::InnerView& v) { return v.item == item; });
    }
    std::set<std::string> known() const {
        std::set<std::string> names(book.counters.begin(), book.counters.end());
        names.insert(book.flags.begin(), book.flags.end());
        for (const auto& room : book.rooms) names.insert(room.visitCounter);
        for (const auto& p : book.puzzles) names.insert(p.skipCounter);
        for (const char* engine : {"procount", "task1", "task2", "tasvar1", "tasvar2", "tasvar3", "Gobj1", "labclose",
                                   "tutostart1", "tutofinish1", "tutofinish2", "tutofinish3"}) {
            names.insert(engine);
        }
        names.insert(book.endedCounter);
        names.insert(book.tutorialCounter);
        names.insert(book.tutorialAnswered);
        return names;
    }
    void expectKnown(const engine::Tests& tests, const std::string& where) const {
        static const std::set<std::string> names = known();
        for (const auto& t : tests) EXPECT_TRUE(names.contains(t.counter)) << t.counter << " in " << where;
    }

    engine::LevelBook book = level1::book();
};

TEST_F(Book, EveryCounterThatATableReadsIsSavedAndReset) {
    for (const auto& row : book.drops)
        expectKnown({engine::below(row.counter, 1)}, "drop of item " + std::to_string(row.item));
    for (const auto& row : book.usedItems) expectKnown({engine::below(row.counter, 1)}, "used item");
    for (const auto& row : book.needs) {
        expectKnown(row.all, "needs " + row.view);
        expectKnown(row.any, "needs " + row.view);
    }
    for (const auto& task : book.tasks) expectKnown(task.reached, "task");
    for (const auto& rule : book.hints) {
        expectKnown(rule.all, "hint " + rule.scene + rule.view);
        expectKnown(rule.any, "hint " + rule.scene + rule.view);
    }
}

// An item with a close-up of its own is pressed, never dragged: no drop or drag hint may name one, and
// the spent items that leave the strip are exactly such items.
TEST_F(Book, ItemsWithAViewAreNeverDragged) {
    for (const auto& row : book.drops) EXPECT_FALSE(opensView(row.item)) << "drop of item " << row.item;
    for (const auto& used : book.usedItems) EXPECT_TRUE(opensView(used.item)) << "used item " << used.item;
    for (const auto& rule : book.hints) {
        if (rule.target.kind != HintTarget::Kind::Item) continue;
        bool dragged = rule.target.dragPath > 0;
        EXPECT_EQ(opensView(rule.target.number), !dragged)
            << "hint for item " << rule.target.number << " in " << rule.scene << rule.view;
    }
}

// Every item that a drag hint names has a drop that takes it, so the hand never shows a dead end.
TEST_F(Book, EveryDragHintHasItsDrop) {
    for (const auto& rule : book.hints) {
        if (rule.target.kind != HintTarget::Kind::Item || rule.target.dragPath == 0) continue;
        int item = rule.target.number;
        EXPECT_TRUE(std::any_of(book.drops.begin(), book.drops.end(),
                                [item](const engine::DropRow& d) { return d.item == item; }))
            << "item " << item;
    }
}

TEST_F(Book, HintSpotsAndPanelsLieInTheirRooms) {
    for (const auto& rule : book.hints) {
        if (rule.target.kind != HintTarget::Kind::HotSpot) continue;
        auto room = std::find_if(book.rooms.begin(), book.rooms.end(),
                                 [&](const engine::Room& r) { return r.label == rule.target.room; });
        ASSERT_NE(room, book.rooms.end()) << rule.target.room;
        EXPECT_TRUE(room->holdsPanel(rule.target.number)) << "spot " << rule.target.number;
    }
    for (const auto& row : book.drops) {
        if (!row.view.starts_with("a")) continue;
        int panel = std::stoi(row.view.substr(1));
        auto room = std::find_if(book.rooms.begin(), book.rooms.end(),
                                 [&](const engine::Room& r) { return r.label == row.scene; });
        ASSERT_NE(room, book.rooms.end());
        EXPECT_TRUE(room->holdsPanel(panel)) << "drop in " << row.view;
    }
}

// A view's steps agree with the drops: a state that waits for an item has a drop row for it, in some room,
// and an item taken in a view is an item the level names.
TEST_F(Book, ViewStatesThatWaitForAnItemHaveTheirDrops) {
    for (const auto& [label, steps] : book.views) {
        for (const auto& state : steps.states) {
            if (state.action == engine::ViewState::Action::Wait && !state.needs.empty()) {
                bool dropped =
                    std::any_of(book.drops.begin(), book.drops.end(),
                                [&view = label, &steps = steps, &state](const engine::DropRow& d) {
                                    return d.view == view && d.state == state.label && d.counter == steps.counter;
                                });
                EXPECT_TRUE(dropped) << label << " " << state.label;
            }
            if (state.action == engine::ViewState::Action::Take) {
                EXPECT_EQ(state.pickable, "obj" + std::to_string(state.item)) << label;
            }
        }
    }
}

TEST_F(Book, EveryPanelAndViewHasHintRows) {
    std::set<std::string> contexts;
    for (const auto& rule : book.hints) contexts.insert(rule.view.empty() ? rule.scene : rule.view);
    for (int panel = 1; panel <= 24; ++panel) EXPECT_TRUE(contexts.contains("a" + std::to_string(panel))) << panel;
    for (int view = 1; view <= 12; ++view) EXPECT_TRUE(contexts.contains("iner" + std::to_string(view))) << view;
    for (const char* scene : {"main1", "main2", "main3", "zoom51", "zoom52", "zoom53"}) {
        EXPECT_TRUE(contexts.contains(scene)) << scene;
    }
}

}  // namespace
}  // namespace tamboril::level1
