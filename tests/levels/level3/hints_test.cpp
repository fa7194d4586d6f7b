// Level 3's hint script as a table: the first row that holds for a view and the counters, in the cases
// where the script once glowed the wrong place, stuck on what was gone or showed a refused drag.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "levels/engine/level.h"
#include "levels/level3/code/book.h"

namespace tamboril::level3 {
namespace {

using engine::HintTarget;
using Kind = HintTarget::Kind;

// Counters without a level: what the script's tests read.
class Counters {
public:
    explicit Counters(std::map<std::string, int> values) : values_(std::move(values)) {}
    int operator()(const std::string& name) const {
        auto found = values_.find(name);
        return found == values_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, int> values_;
};

bool holds(const engine::Test& t, const Counters& c) {
    int v = c(t.counter);
    switch (t.op) {
        case engine::Test::Op::Below:
            return v < t.value;
        case engine::Test::Op::AtLeast:
            return v >= t.value;
        case engine::Test::Op::Is:
            return v == t.value;
    }
    return false;
}

// The target of the first row for the scene and the open view; the lock rows' wheels stand off.
HintTarget firstHint(const std::string& scene, const std::string& view, const Counters& c) {
    static const engine::LevelBook book = level3::book();
    for (const auto& rule : book.hints) {
        if (!rule.scene.empty() && rule.scene != scene) continue;
        if (rule.view != view || rule.also) continue;
        bool all = true;
        for (const auto& t : rule.all) all = all && holds(t, c);
        if (all) return rule.target;
    }
    return {};
}

// The dispensary's steps before the chest, all done.
std::map<std::string, int> dispensaryDone() {
    return {{"puzzle1", 2}, {"puzzle2", 2}, {"puzzle3", 2}, {"puzzle6", 1}, {"ipuzzle2", 2}, {"puzzle7", 3}};
}

std::map<std::string, int> with(std::map<std::string, int> base, const std::map<std::string, int>& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

struct Case {
    const char* what;
    std::string scene, view;
    std::map<std::string, int> counters;
    Kind kind;
    int number;
    std::string room = {};
};

TEST(HintScript, NamesTheRightPlace) {
    const std::vector<Case> cases = {
        {"a new game", "main1", "", {}, Kind::HotSpot, 2, "main1"},
        {"a finished panel points back", "main1", "a1", {{"puzzle1", 2}}, Kind::Back, 0},
        {"the tile screen", "zoom51", "", {{"puzzle41", 1}}, Kind::Explanation, 6},
        {"the rings", "zoom53", "", {}, Kind::Explanation, 10},
        // Panels 12 and 14 glow the chest (7) for its note, as every other list does.
        {"the mirror asks for the chest", "main2", "a12", with(dispensaryDone(), {{"puzzle8", 2}}), Kind::HotSpot, 7,
         "main1"},
        {"the glass asks for the chest", "main2", "a14", with(dispensaryDone(), {{"puzzle8", 1}}), Kind::HotSpot, 7,
         "main1"},
        // Once the drum cupboard is open the chest's spot is gone: its rows give way.
        {"the chest's row gives way", "main1", "", with(dispensaryDone(), {{"puzzle8", 2}, {"puzzle10", 2}}),
         Kind::Pointer, 46},
        // Once the button lock is done the book has left the strip: its rows give way.
        {"the book's row gives way", "main1", "a8", with(dispensaryDone(), {{"ipuzzle2", 1}}), Kind::Pointer, 9},
        // Once the dial cupboard is solved, the surfaces' spots and the file are gone.
        {"the clue sources give way", "main2", "",
         with(dispensaryDone(), {{"puzzle8", 3},
                                 {"puzzle9", 1},
                                 {"puzzle10", 3},
                                 {"puzzle10a", 1},
                                 {"puzzle11", 3},
                                 {"puzzle12", 2},
                                 {"puzzle5", 2},
                                 {"puzzle15", 1}}),
         Kind::HotSpot, 15, "main2"},
        // The box takes the pendant only in the records room; the file its paper pieces only outside it.
        {"the box outside the records room",
         "main2",
         "iner3",
         {{"ipuzzle3", 1}, {"puzzle17", 2}, {"puzzle18", 3}},
         Kind::Pointer,
         50},
        {"the box in the records room",
         "main3",
         "iner3",
         {{"ipuzzle3", 1}, {"puzzle17", 2}, {"puzzle18", 3}},
         Kind::Item,
         18},
        {"the file in the records room",
         "main3",
         "iner1",
         {{"ipuzzle1", 1}, {"puzzle9", 1}, {"puzzle5", 2}},
         Kind::Pointer,
         50},
        {"the file in the sterilising room",
         "main2",
         "iner1",
         {{"ipuzzle1", 1}, {"puzzle9", 1}, {"puzzle5", 2}},
         Kind::Item,
         5},
        // The clock's dials are dead until the lamp is lit, not merely switched.
        {"the clock with the lamp switching", "main3", "a18", {{"puzzle17", 1}}, Kind::HotSpot, 17, "main3"},
        {"the clock with the lamp lit", "main3", "a18", {{"puzzle17", 2}}, Kind::Explanation, 4},
        {"a locked button lock with its wheels off", "main1", "a7", with(dispensaryDone(), {{"puzzle7", 1}}),
         Kind::Explanation, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintTarget t = firstHint(c.scene, c.view, Counters(c.counters));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.number, c.number);
        if (c.kind == Kind::HotSpot) {
            EXPECT_EQ(t.room, c.room);
        }
    }
}

// Every counter that a table reads is one that the record keeps.
TEST(Book, EveryCounterThatATableReadsIsSaved) {
    const engine::LevelBook book = level3::book();
    std::set<std::string> names(book.counters.begin(), book.counters.end());
    for (const auto& room : book.rooms) names.insert(room.visitCounter);
    for (const auto& p : book.puzzles) names.insert(p.skipCounter);
    for (const char* engine : {"procount", "task1", "task2", "tasvar1", "tasvar2", "tasvar3"}) names.insert(engine);
    auto known = [&](const engine::Tests& tests, const std::string& where) {
        for (const auto& t : tests) EXPECT_TRUE(names.contains(t.counter)) << t.counter << " in " << where;
    };
    for (const auto& row : book.drops) known({engine::below(row.counter, 1)}, "a drop on " + row.view);
    for (const auto& row : book.needs) known(row.all, "needs of " + row.view);
    for (const auto& task : book.tasks) known(task.reached, "a task");
    for (const auto& rule : book.hints) known(rule.all, "hint of " + rule.scene + rule.view);
    for (const auto& [view, steps] : book.views) known({engine::below(steps.counter, 1)}, "view " + view);
}

// The bar: the 36 steps of a whole play give 99 of its 100 frames.
TEST(Book, ThirtySixStepsFillTheBarTo99) {
    const engine::LevelBook book = level3::book();
    int points = 0;
    for (int step = 0; step < 36; ++step) {
        points += points < book.progress.threshold ? book.progress.small : book.progress.large;
    }
    EXPECT_EQ(points, 99);
}

}  // namespace
}  // namespace tamboril::level3
