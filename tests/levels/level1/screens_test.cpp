// Level 1's sliding screens played by presses on their real artwork, through the engine's board view.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <queue>
#include <sstream>
#include <vector>

#include "levels/engine/board_view.h"
#include "levels/level1/code/boards.h"
#include "levels/level1/code/book.h"
#include "levels/level1/code/tool_bag.h"
#include "platform/package.h"
#include "platform/stage.h"

namespace tamboril::level1 {
namespace {

using boards::GraphBoard;
using engine::GraphView;

std::shared_ptr<const Assets> level1() {
    static std::shared_ptr<const Assets> assets = [] {
        std::ifstream file(LEVEL1_PACKAGE, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto opened = PackageLoader::openWithoutCode(bytes.str());
        return opened.package ? opened.package->assets() : nullptr;
    }();
    return assets;
}

class Screens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level1());
        stage.addAssets(level1());
    }
    Clip screen(const char* name) {
        Clip clip = stage.create(name);
        stage.root().addChild(clip);
        return clip;
    }
    bool tap(const Clip& clip) {
        Point at = clip.bounds().center();
        bool reached = clip.contains(stage.targetAt(at));
        stage.press(at);
        stage.release(at);
        return reached;
    }

    Stage stage;
    Scope scope{stage};
};

// The tile door: a press on a tile slides it into the empty cell beside it; the fewest taps solve it.
TEST_F(Screens, TheTileDoorOpensByTaps) {
    Clip board = screen("L1Zoom51")["puz42"];
    GraphView view(scope, boards::level1::sortingSlide(), GraphView::Control::Tap);
    int moves = 0;
    bool solved = false;
    view.restart(board, "q", {[&](int, int) { ++moves; }, [&] { solved = true; }});
    EXPECT_EQ(board["q5"].currentFrame(), 5);  // the empty hub
    for (int cell : {4, 10, 14, 6, 9, 5, 16, 14, 4, 2, 5, 13, 10, 4, 6, 7, 5, 3, 4, 14, 17, 5, 12, 10, 6, 14, 5}) {
        ASSERT_FALSE(solved);
        ASSERT_TRUE(tap(board.numbered("q", cell))) << "cell " << cell;
    }
    EXPECT_TRUE(solved);
    EXPECT_EQ(moves, 27);
    for (int cell = 1; cell <= 17; ++cell)
        EXPECT_EQ(board.numbered("q", cell).currentFrame(), view.board().piece(cell));
    // Solved, it takes no more presses; a restart puts the tiles back.
    tap(board["q4"]);
    EXPECT_EQ(moves, 27);
    view.restart(board, "q", {});
    EXPECT_EQ(board["q5"].currentFrame(), 5);
    EXPECT_FALSE(view.board().solved());
}

// The bench: a press picks a cap up, a press on a joined empty socket slides it there.
TEST_F(Screens, TheBenchIsSolvedByPickingAndPlacing) {
    Clip board = screen("L1Zoom53")["puz43"];
    GraphView view(scope, boards::level1::tokenSlide(), GraphView::Control::PickThenPlace);
    bool solved = false;
    view.restart(board, "q", {{}, [&] { solved = true; }});

    // A shortest way, found by search over the board's own moves.
    using Position = std::vector<int>;
    std::map<Position, std::pair<Position, std::pair<int, int>>> from;
    GraphBoard start(boards::level1::tokenSlide());
    std::queue<GraphBoard> open;
    open.push(start);
    from[start.pieces()] = {{}, {0, 0}};
    Position goal;
    while (!open.empty()) {
        GraphBoard b = open.front();
        open.pop();
        if (b.solved()) {
            goal = b.pieces();
            break;
        }
        for (int a = 1; a <= b.cells(); ++a) {
            for (int c = 1; c <= b.cells(); ++c) {
                GraphBoard next = b;
                if (!next.move(a, c) || from.contains(next.pieces())) continue;
                from[next.pieces()] = {b.pieces(), {a, c}};
                open.push(next);
            }
        }
    }
    ASSERT_FALSE(goal.empty());
    std::vector<std::pair<int, int>> path;
    for (Position p = goal; p != start.pieces(); p = from[p].first) path.insert(path.begin(), from[p].second);
    EXPECT_EQ(path.size(), 17u);

    // A press on an empty socket with nothing picked does nothing; a cap glows while it is held.
    tap(board["q3"]);
    EXPECT_EQ(view.picked(), 0);
    for (auto [a, c] : path) {
        ASSERT_FALSE(solved);
        ASSERT_TRUE(tap(board.numbered("q", a)));
        EXPECT_EQ(view.picked(), a);
        ASSERT_TRUE(tap(board.numbered("q", c)));
        EXPECT_EQ(view.picked(), 0);
    }
    EXPECT_TRUE(solved);
}

// The ward's keypad takes the note's code once the note was read, and refuses it before.
TEST_F(Screens, TheWardKeypadTakesTheNotesCode) {
    Clip keypad = screen("L1Keypad4");
    auto table = boards::level1::panel4Keypad();
    engine::KeypadView view(scope, table.layout, table.code);
    bool clue = false, accepted = false;
    std::vector<boards::Keypad::Press> presses;
    view.arm(keypad, [&] { return clue; },
             {[&](boards::Keypad::Press p) { presses.push_back(p); }, [&] { accepted = true; }});
    auto type = [&](const std::string& code) {
        for (int key : view.keypad().keysFor(code)) ASSERT_TRUE(tap(keypad.numbered("a", key)));
        ASSERT_TRUE(tap(keypad.numbered("a", table.layout.checkKey)));
    };
    type("6260");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(presses.back(), boards::Keypad::Press::Refused);
    EXPECT_EQ(keypad["txt"].text(), "");
    // The refusal stays on the display long enough to be read, then goes.
    EXPECT_TRUE(keypad["wrong"].visible());
    stage.advance(Milliseconds{1200});
    EXPECT_TRUE(keypad["wrong"].visible());
    stage.advance(engine::KeypadView::kWrongTime - Milliseconds{1200});
    EXPECT_FALSE(keypad["wrong"].visible());
    clue = true;
    type("1234");
    EXPECT_FALSE(accepted);
    tap(keypad["a6"]);
    EXPECT_EQ(keypad["txt"].text(), "6");
    tap(keypad.numbered("a", table.layout.clearKey));
    EXPECT_EQ(keypad["txt"].text(), "");
    type("6260");
    EXPECT_TRUE(accepted);
    EXPECT_EQ(keypad["txt"].text(), "6260");
    tap(keypad["a1"]);
    EXPECT_EQ(keypad["txt"].text(), "6260");
}

// The doctor's bag: the right tool of each tray lights one lamp more; a wrong one only lies in the tray.
TEST_F(Screens, TheBagIsSolvedTrayByTray) {
    Clip board = screen("L1Zoom52")["puz42"];
    bool flags[5] = {};
    int chosen = 0;
    bool solved = false;
    ToolBag bag(scope);
    ToolBag::Stages stages{[&](int s) { return flags[s]; }, [&](int s) { flags[s] = true; }};
    bag.start(board, stages, {[&] { ++chosen; }, [&] { solved = true; }});
    EXPECT_EQ(board["s1"].currentFrame(), 2);
    EXPECT_TRUE(board["q1"].visible());
    EXPECT_FALSE(board["q2"].visible());
    auto click = [&](int stage, int option) {
        ASSERT_TRUE(tap(board.numbered("q", stage).numbered("a", option))) << stage << " " << option;
    };
    click(1, 2);  // the thermometer lies across the scissors' shape
    EXPECT_EQ(board["q1"].currentFrame(), 1);
    stage.advance(1000ms);
    EXPECT_EQ(bag.current(), 1);
    for (int tray = 1; tray <= 4; ++tray) {
        ASSERT_EQ(bag.current(), tray);
        click(tray, tray);
        stage.advance(400ms);
        EXPECT_EQ(board.numbered("q", tray).numbered("a", tray).currentFrame(), 2);
        stage.advance(900ms);
    }
    EXPECT_TRUE(solved);
    EXPECT_EQ(chosen, 5);
    for (int lamp = 1; lamp <= 4; ++lamp) EXPECT_EQ(board.numbered("s", lamp).currentFrame(), 3);
    // The last tool stays in sight in its tray; the bag's plate greets it opened again.
    EXPECT_TRUE(board["q4"].visible());
    EXPECT_FALSE(board["won"].visible());
    // Solved, a press on a tool changes nothing more.
    tap(board["q4.a1"]);
    EXPECT_EQ(chosen, 5);
    bag.start(board, stages, {});
    EXPECT_TRUE(board["won"].visible());
}

// Closing the bag in mid-choice forgets the steps still to come: the tray is not marked done later.
TEST_F(Screens, AStartForgetsTheDelayedStepsOfTheOneBefore) {
    Clip board = screen("L1Zoom52")["puz42"];
    bool flags[5] = {};
    ToolBag bag(scope);
    ToolBag::Stages stages{[&](int s) { return flags[s]; }, [&](int s) { flags[s] = true; }};
    bag.start(board, stages, {});
    ASSERT_TRUE(tap(board["q1.a1"]));
    bag.start(board, stages, {});
    stage.advance(1000ms);
    EXPECT_FALSE(flags[1]);
    EXPECT_EQ(bag.current(), 1);
}

// Each inner view that the book arms from its steps has, in its artwork, the labels, cues, pickables and
// need spots that the steps name.
TEST_F(Screens, TheInnerViewsHoldWhatTheirStepsName) {
    for (const auto& [label, steps] : book().views) {
        if (!label.starts_with("iner")) continue;  // the panels are played through the whole level
        Clip view = screen(("L1Iner" + label.substr(4)).c_str());
        ASSERT_TRUE(view) << label;
        for (const auto& cue : steps.cues) EXPECT_GT(view.frameOf(cue.first), 0) << label << " " << cue.first;
        for (const auto& state : steps.states) {
            ASSERT_GT(view.frameOf(state.label), 0) << label << " " << state.label;
            view.gotoAndStop(state.label);
            if (!state.pickable.empty()) {
                EXPECT_TRUE(view.find(state.pickable)) << label << " " << state.pickable;
            }
            if (!state.needs.empty()) {
                EXPECT_TRUE(view.find(state.needs)) << label << " " << state.label;
            }
        }
    }
}

}  // namespace
}  // namespace tamboril::level1
