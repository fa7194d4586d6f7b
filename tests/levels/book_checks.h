#pragma once

// What every level's tables must agree on, whatever its story: a counter that a table reads is saved
// and reset, an item with a close-up of its own is never dragged, a drag hint's item has its drop, a
// state that waits for an item has the drop that brings it, places lie in their rooms, and every panel
// and close-up has hints. A level's book test runs these on its book beside the checks of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/engine/book.h"

namespace tamboril::booktest {

class BookTest : public testing::Test {
protected:
    // `engineCounters` are the engine's counters that the level's tables may read beside its own.
    BookTest(engine::LevelBook levelBook, std::initializer_list<const char*> engineCounters)
        : book(std::move(levelBook)), known_(book.counters.begin(), book.counters.end()) {
        known_.insert(book.flags.begin(), book.flags.end());
        for (const engine::Room& room : book.rooms) known_.insert(room.visitCounter);
        for (const engine::PuzzleScreen& p : book.puzzles) known_.insert(p.skipCounter);
        known_.insert(engineCounters.begin(), engineCounters.end());
        for (const std::string* kept : {&book.endedCounter, &book.tutorialCounter, &book.tutorialAnswered}) {
            if (!kept->empty()) known_.insert(*kept);
        }
    }

    bool opensView(int item) const {
        return std::any_of(book.innerViews.begin(), book.innerViews.end(),
                           [item](const engine::InnerView& v) { return v.item == item; });
    }
    bool dropsItem(int item) const {
        return std::any_of(book.drops.begin(), book.drops.end(),
                           [item](const engine::DropRow& d) { return d.item == item; });
    }
    std::vector<engine::Room>::const_iterator roomOf(const std::string& label) const {
        return std::find_if(book.rooms.begin(), book.rooms.end(),
                            [&](const engine::Room& r) { return r.label == label; });
    }

    void expectKnown(const engine::Tests& tests, const std::string& where) const {
        for (const auto& t : tests) EXPECT_TRUE(known_.contains(t.counter)) << t.counter << " in " << where;
    }
    void expectEveryReadCounterKnown() const {
        for (const auto& row : book.drops) {
            const std::string where = "drop of item " + std::to_string(row.item) + " in " + row.scene + row.view;
            expectKnown({engine::below(row.counter, 1)}, where);
            expectKnown(row.when, where);
            expectKnown(row.spentOnce, where);
        }
        for (const auto& row : book.usedItems) expectKnown({engine::below(row.counter, 1)}, "used item");
        for (const auto& row : book.needs) {
            expectKnown(row.all, "needs " + row.view);
            expectKnown(row.any, "needs " + row.view);
        }
        for (const auto& task : book.tasks) expectKnown(task.reached, "task");
        for (const auto& [label, steps] : book.views) expectKnown({engine::below(steps.counter, 1)}, label);
        for (const auto& rule : book.hints) {
            expectKnown(rule.all, "hint " + rule.scene + rule.view);
            expectKnown(rule.any, "hint " + rule.scene + rule.view);
        }
    }

    // No drop takes an item that opens a close-up, each spent item that leaves the strip opens one, and
    // an item's hint drags the item exactly when it opens none.
    void expectItemsWithAViewNeverDragged() const {
        for (const auto& row : book.drops) EXPECT_FALSE(opensView(row.item)) << "drop of item " << row.item;
        for (const auto& used : book.usedItems) EXPECT_TRUE(opensView(used.item)) << "used item " << used.item;
        for (const auto& rule : book.hints) {
            if (rule.target.kind != engine::HintTarget::Kind::Item) continue;
            EXPECT_EQ(opensView(rule.target.number), rule.target.dragPath == 0)
                << "hint for item " << rule.target.number << " in " << rule.scene << rule.view;
        }
    }
    void expectEveryDragHintHasItsDrop() const {
        for (const auto& rule : book.hints) {
            if (rule.target.kind != engine::HintTarget::Kind::Item || rule.target.dragPath == 0) continue;
            EXPECT_TRUE(dropsItem(rule.target.number))
                << "item " << rule.target.number << " in " << rule.scene << rule.view;
        }
    }
    // The hot spot that a hint points at and the panel that a drop lies in are panels of their rooms.
    void expectSpotsAndDropsInTheirRooms() const {
        for (const auto& rule : book.hints) {
            if (rule.target.kind != engine::HintTarget::Kind::HotSpot) continue;
            auto room = roomOf(rule.target.room);
            ASSERT_NE(room, book.rooms.end()) << rule.target.room;
            EXPECT_TRUE(room->holdsPanel(rule.target.number)) << "spot " << rule.target.number;
        }
        for (const auto& row : book.drops) {
            if (!row.view.starts_with("a")) continue;
            auto room = roomOf(row.scene);
            ASSERT_NE(room, book.rooms.end()) << row.scene;
            EXPECT_TRUE(room->holdsPanel(std::stoi(row.view.substr(1)))) << "drop in " << row.view;
        }
    }
    // Whether a waiting state's drop must act on the view's own counter, or may act on any.
    enum class DropCounter { Any, TheViews };
    // A state that waits for an item has a drop row for it in some room.
    void expectWaitingStatesHaveTheirDrops(DropCounter counter) const {
        for (const auto& view : book.views) {
            const std::string& label = view.first;
            const engine::ViewSteps& steps = view.second;
            for (const auto& state : steps.states) {
                if (state.action != engine::ViewState::Action::Wait || state.needs.empty()) continue;
                bool dropped = std::any_of(book.drops.begin(), book.drops.end(), [&](const engine::DropRow& d) {
                    return d.view == label && d.state == state.label &&
                           (counter == DropCounter::Any || d.counter == steps.counter);
                });
                EXPECT_TRUE(dropped) << label << " " << state.label;
            }
        }
    }
    // A state that gives an item gives the pickable of the item's own number.
    void expectTakesGiveTheirOwnPickables() const {
        for (const auto& [label, steps] : book.views) {
            for (const auto& state : steps.states) {
                if (state.action != engine::ViewState::Action::Take) continue;
                EXPECT_EQ(state.pickable, "obj" + std::to_string(state.item)) << label << " " << state.label;
            }
        }
    }
    // Panels a1 to a<panels>, close-ups iner1 to iner<views> and the scenes named each have hint rows.
    void expectHintRows(int panels, int views, std::initializer_list<const char*> scenes) const {
        std::set<std::string> contexts;
        for (const auto& rule : book.hints) contexts.insert(rule.view.empty() ? rule.scene : rule.view);
        for (int panel = 1; panel <= panels; ++panel) {
            EXPECT_TRUE(contexts.contains("a" + std::to_string(panel))) << panel;
        }
        for (int view = 1; view <= views; ++view) {
            EXPECT_TRUE(contexts.contains("iner" + std::to_string(view))) << view;
        }
        for (const char* scene : scenes) EXPECT_TRUE(contexts.contains(scene)) << scene;
    }

    const engine::LevelBook book;

private:
    std::set<std::string> known_;
};

}  // namespace tamboril::booktest
