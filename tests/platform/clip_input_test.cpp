/*
 * Checks which clip a pointer event reaches and which handlers then run. SetUp defines all classes
 * and places a board whose nested button lies under most of the presses; tests that need other
 * shapes place them further right, clear of the board. Presses, releases and moves go through the
 * stage in stage coordinates, and handlers write to a log or a counter that is compared at the
 * end. The last tests cover dragging and the look of a held button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Input : public StageTest {
public:
    // A board with a backdrop, and over it a box holding a button clip at (100, 100).
    void SetUp() override {
        defineAll();
        fresh();
    }
    // Gives a new board and new handles to its parts. The check is needed for the first call, when
    // the handle is still empty.
    void fresh() {
        if (board) board.removeFromParent();
        board = place("Board");
        box = board["box"];
        button = box["button"];
    }
    // Every class is defined before the first clip is made, since clips point into the artwork.
    void defineAll() {
        define("Cover", clip("cover", {fill({110, 110, 30, 30})}));
        assets->artwork_.pictures.push_back({"p.webp", {0, 0, 40, 20}, 60, 30, false, 2, 1, {0b01}});
        define("Pic", clip("pic", {picture(0)}).at(600, 0));
        define("Solid", clip("lock", {clip("wheel", {fill({0, 0, 30, 30})})}).set(&NodeData::solid).at(700, 0));
        // Four layers share the same 100 by 100 area, back to front: a plain clip, a ghost, a text
        // and a window masked to its top left 50 by 50. Their order matters, since each upper
        // layer has to let a press through for the lower one to be found.
        define("Layers",
               clip("layers", {clip("under", {fill({0, 0, 100, 100})}),
                               clip("shade", {fill({0, 0, 100, 100})}).set(&NodeData::ghost),
                               clip("words", {text("t", {0, 0, 100, 100}, "hello")}),
                               clip("window", {clip("inside", {fill({0, 0, 100, 100})})}).masked({0, 0, 50, 50})})
                   .at(500, 0));
        // The mask ends at x 900 and y 40 on the stage, which gives the drag test somewhere
        // outside it to go.
        define("Strip",
               clip("strip", {clip("slot1", {fill({0, 0, 40, 40})}), clip("slot2", {fill({0, 0, 40, 40})}).at(50, 0)})
                   .masked({0, 0, 100, 40})
                   .at(800, 0));
        define("Key", clip("key", {fill({0, 0, 40, 40})}).set(&NodeData::button).at(900, 500));
        // The caption is listed after the button and covers (125, 125), so each press there that
        // reaches the button also shows that a text lets presses through.
        define("Board",
               clip("board", {fill({0, 0, 400, 400}),
                              clip("box", {fill({50, 50, 200, 200}), clip("button", {fill({100, 100, 50, 50})}),
                                           text("caption", {90, 90, 80, 80}, "Go")})}));
    }
    // The root is told apart by comparing handles, so the result does not depend on what name it
    // carries.
    std::string targetName(Point at) {
        Clip t = stage.targetAt(at);
        return t == stage.root() ? "root" : t.name();
    }

    Clip board;
    Clip box;
    Clip button;
};

TEST_F(Input, TheTargetIsTheInnermostTopmostClipThatTakesInput) {
    struct Case {
        const char* what;
        std::function<void(Input&)> change;
        std::string target;  // of a press on the button's middle
    };
    const Case cases[] = {
        {"plain", [](Input&) {}, "button"},
        {"alpha 0 still takes presses", [](Input& t) { t.button.setAlpha(0); }, "button"},
        {"hidden takes none", [](Input& t) { t.button.hide(); }, "box"},
        {"hidden parent", [](Input& t) { t.box.hide(); }, "board"},
        {"children off: the clip itself", [](Input& t) { t.box.setMouseChildren(false); }, "box"},
        {"itself off: its shapes count for its parent", [](Input& t) { t.button.setMouseEnabled(false); }, "box"},
        {"both off: what lies below", [](Input& t) { t.box.setInteractive(false); }, "board"},
        {"a clip added on top", [](Input& t) { t.board.addChild(t.stage.create("Cover")); }, "cover"},
    };
    for (const Case& test : cases) {
        // Changes such as hiding or adding a clip would otherwise carry over into the next case.
        fresh();
        test.change(*this);
        EXPECT_EQ(targetName({125, 125}), test.target) << test.what;
    }
    // The backdrop ends at 400, so nothing lies under this point and the stage's root is the
    // target.
    EXPECT_EQ(targetName({600, 600}), "root");
}

TEST_F(Input, GhostsTextsAndMasksTakeNoPresses) {
    place("Layers");
    // At 10, 10 within the layers the point is inside the window's mask, so the topmost layer
    // takes it.
    EXPECT_EQ(targetName({510, 10}), "inside");
    EXPECT_EQ(targetName({580, 80}), "under");  // outside the window's mask
}

TEST_F(Input, APictureTakesPressesWhereItsMaskIsSet) {
    place("Pic");
    // The picture is 40 wide and starts at x 600. The point at 610 is in its left half, whose mask
    // bit is set; 630 is in the right half, whose bit is clear.
    EXPECT_EQ(targetName({610, 10}), "pic");
    EXPECT_EQ(targetName({630, 10}), "root");
}

TEST_F(Input, SolidClipsAreTheTargetOfPressesOnTheirChildren) {
    place("Solid");
    // The point lies on the wheel's fill, yet the solid parent is reported in place of the wheel.
    EXPECT_EQ(targetName({710, 10}), "lock");
}

TEST_F(Input, AnEventBubblesToEveryAncestorWithItsTargetUnchanged) {
    std::vector<std::string> log;
    for (const Clip& c : {button, box, board}) {
        c.onPress(scope,
                  [&log](const ClipEvent& e) { log.push_back(e.currentTarget.name() + " for " + e.target.name()); });
    }
    stage.root().on(Event::Press, scope, "root",
                    [&log](const ClipEvent& e) { log.push_back("root for " + e.target.name()); });
    stage.press({125, 125});
    EXPECT_EQ(log,
              (std::vector<std::string>{"button for button", "box for button", "board for button", "root for button"}));
}

TEST_F(Input, ThePathIsFixedBeforeTheFirstHandlerAndARemovedClipLivesOnUntilItReturns) {
    std::vector<std::string> log;
    button.onPress(scope, [&](const ClipEvent& e) {
        // By the time the log is written the clip is off the stage and the test holds no handle to
        // it, but the event's target still answers with its name. The box, its former parent,
        // hears the press all the same.
        e.currentTarget.removeFromParent();
        button = Clip();  // the test's own handle goes too
        log.push_back(e.target.name() + (e.target.onStage() ? " on stage" : " removed"));
    });
    box.onPress(scope, [&] { log.push_back("box"); });
    stage.press({125, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"button removed", "box"}));
}

TEST_F(Input, AClickIsAPressAndAReleaseOnTheSameClip) {
    int clicks = 0;
    int releases = 0;
    button.on(Event::Click, scope, "", [&] { ++clicks; });
    button.on(Event::Release, scope, "", [&] { ++releases; });
    tap({125, 125});
    // Pressed on the button but released on the board, this pair gives the button neither a
    // release nor a click. The next pair ends on the button, so it counts as a release, the second
    // after the tap's, but not as a click.
    stage.press({125, 125});
    stage.release({300, 300});
    stage.press({300, 300});
    stage.release({125, 125});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 2);
}

TEST_F(Input, OverOutAndLeavingTheStage) {
    std::vector<std::string> log;
    button.on(Event::Over, scope, "", [&] { log.push_back("over"); });
    button.on(Event::Out, scope, "", [&] { log.push_back("out"); });
    board.on(Event::Leave, scope, "", [&] { log.push_back("board left"); });
    stage.movePointer({125, 125});
    // Moving within the same clip reports nothing, so the log has no second "over" here.
    stage.movePointer({126, 126});
    stage.movePointer({300, 300});
    stage.movePointer({125, 125});
    // Leaving the stage first sends "out" to the clip under the pointer, then "leave" is heard by
    // the board.
    stage.pointerLeft();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "out", "over", "out", "board left"}));
}

TEST_F(Input, AHandlerIsKnownByItsScopeAndName) {
    Scope other(stage);
    std::vector<std::string> log;
    button.onPress(scope, [&] { log.push_back("first"); });
    // Same scope, same event and no name given, so it takes the place of "first". A different name
    // or a different scope adds a handler beside it.
    button.onPress(scope, [&] { log.push_back("replaced"); });
    button.on(Event::Press, scope, "named", [&] { log.push_back("named"); });
    button.onPress(other, [&] { log.push_back("other scope"); });
    stage.press({125, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"replaced", "named", "other scope"}));
    log.clear();
    // Clearing a scope detaches the handlers made with it and leaves those of other scopes
    // attached.
    other.clear();
    button.off(Event::Press, scope, "named");
    stage.press({125, 125});
    EXPECT_EQ(log, std::vector<std::string>{"replaced"});
}

TEST_F(Input, AHandlerMayDetachItselfOrAnotherWhileRunning) {
    std::vector<std::string> log;
    button.onPress(scope, [&] {
        log.push_back("once");
        button.offPress(scope);
        // "later" was attached when the press began, but being detached before its turn keeps it
        // from running even for this press.
        button.off(Event::Press, scope, "later");
    });
    button.on(Event::Press, scope, "later", [&] { log.push_back("later"); });
    stage.press({125, 125});
    stage.press({125, 125});
    EXPECT_EQ(log, std::vector<std::string>{"once"});
    EXPECT_FALSE(button.listens(Event::Press));
}

TEST_F(Input, EveryShownClipHearsEachFrame) {
    int ticks = 0;
    button.on(Event::EnterFrame, scope, "", [&] { ++ticks; });
    frames(3);
    // Three frames have passed and the two after this are not counted, so the total stays at 3.
    button.off(Event::EnterFrame, scope, "");
    frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Input, ADraggedClipFollowsThePointerRaisedAndFreeOfMasks) {
    Clip strip = place("Strip");
    Clip slot = strip["slot1"];
    stage.press({810, 10});
    // The drag keeps the grip of the press: the pointer is 10, 10 into the slot, so moving it to
    // (910, 310) puts the slot's corner at (900, 300).
    slot.startDrag();
    EXPECT_EQ(strip.children().back(), slot);
    stage.movePointer({910, 310});
    EXPECT_FLOAT_EQ(slot.bounds().x, 900);
    EXPECT_FLOAT_EQ(slot.bounds().y, 300);
    // Outside its parent's mask it is still seen and still takes presses.
    EXPECT_EQ(stage.targetAt({910, 310}), slot);
    // Stays false both when no item is found at the slot's new place and when that item still has
    // a mask, so one check covers both.
    bool seen = false;
    for (const DrawItem& item : stage.drawList()) {
        if (item.toStage.tx == 900 && item.toStage.ty == 300) seen = !item.mask.has_value();
    }
    EXPECT_TRUE(seen);
    slot.stopDrag();
    // After the drag has stopped, pointer moves leave the slot where it was dropped.
    stage.movePointer({0, 0});
    EXPECT_FLOAT_EQ(slot.bounds().x, 900);
}

TEST_F(Input, AButtonSinksWhileHeld) {
    place("Key");
    // Whole lists are compared, so the test holds for any visible change while the button is held,
    // and requires the release to restore the look exactly.
    DrawList before = stage.drawList();
    stage.press({910, 510});
    EXPECT_NE(stage.drawList(), before);
    stage.release({910, 510});
    EXPECT_EQ(stage.drawList(), before);
}

}  // namespace
}  // namespace tamboril::testing
