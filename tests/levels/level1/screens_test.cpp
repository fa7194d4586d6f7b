// Level 1's sliding screens played by presses on their real artwork, through the engine's board view.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <queue>
#include <sstream>
#include <vector>

#include "levels/engine/board_view.h"
#include "levels/engine/boards/catalogue.h"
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

}  // namespace
}  // namespace tamboril::level1
