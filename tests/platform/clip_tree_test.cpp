/*
 * Checks the clip tree: look-up, moving clips between parents, what a held handle keeps, and the
 * conversion between local and stage space. The fixture builds the same small room for each of its
 * tests, while the geometry tests use plain values and need no stage. Failed look-ups collect in a
 * list on the stage that `takeMissing` returns and empties, so each check sees only what was
 * reported since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/clip_fixture.h"

namespace tamboril::testing {
namespace {

class Tree : public StageTest {
public:
    void SetUp() override {
        // The lid covers x 105..155 and y 105..125 on the stage, the panel's 100 plus its own 5.
        // The bounds and point tests below build on these numbers.
        define("Room", clip("room", {clip("mov12", {fill({0, 0, 10, 10})}).at(20, 0),
                                     clip("panel", {clip("lid", {fill({0, 0, 50, 20})}).at(5, 5)}).at(100, 100)}));
        room = place("Room");
    }
    Clip room;
};

TEST_F(Tree, LookUpsByNamePathAndNumber) {
    EXPECT_EQ(room["panel.lid"].name(), "lid");
    EXPECT_EQ(room["panel"]["lid"], room["panel.lid"]);
    // The clip is found by joining the word and the number. `nameNumber` reads the number back
    // from the name's end and gives 0 where there is none.
    EXPECT_EQ(room.numbered("mov", 12).nameNumber(), 12);
    EXPECT_EQ(room["panel"].nameNumber(), 0);
    EXPECT_EQ(room["panel.lid"].path(), "room.panel.lid");
    EXPECT_TRUE(room.contains(room["panel.lid"]));
    EXPECT_FALSE(room["panel"].contains(room["mov12"]));
    EXPECT_TRUE(stage.takeMissing().empty());
}

TEST_F(Tree, AMissingClipIsReportedUnlessAskedForAsOptional) {
    EXPECT_FALSE(room.find("panel.nothing"));
    EXPECT_TRUE(stage.takeMissing().empty());
    // Only the first step that fails is reported. Looking further from an absent clip adds
    // nothing, so one mistake gives one line.
    Clip absent = room["panel"]["nothing"]["deeper"];
    EXPECT_EQ(stage.takeMissing(), std::vector<std::string>{"clip room.panel.nothing"});
    // An absent clip does nothing and answers nothing, so chains need no checks.
    absent.gotoAndPlay(3);
    absent.setX(5);
    absent.hide();
    absent.setText("x");
    absent.onPress(scope, [] {});
    EXPECT_FALSE(absent);
    EXPECT_EQ(absent.currentFrame(), 0);
    EXPECT_EQ(absent.text(), "");
    EXPECT_FALSE(absent.shown());
    EXPECT_EQ(stage.create("NoSuchClass"), Clip());
    EXPECT_EQ(stage.takeMissing(), std::vector<std::string>{"class NoSuchClass"});
}

TEST_F(Tree, AddingTakesAClipFromItsOldParentAndPutsItOnTop) {
    Clip lid = room["panel.lid"];
    room.addChild(lid);
    EXPECT_EQ(lid.parent(), room);
    EXPECT_FALSE(room["panel"].find("lid"));
    EXPECT_EQ(room.children().back(), lid);
    room["mov12"].raise();
    EXPECT_EQ(room.children().back(), room["mov12"]);
    // A clip cannot hold its own ancestor.
    lid.addChild(room);
    // The lid is by now a child of the room, so adding the room to it would close a circle. The
    // call is refused and the room stays under the root.
    EXPECT_EQ(room.parent(), stage.root());
}

TEST_F(Tree, ARemovedClipThatCodeHoldsKeepsItsState) {
    Clip lid = room["panel.lid"];
    lid.setX(33);
    lid.setGlow(Glow{0xff0000, 1, 20});
    lid.removeFromParent();
    EXPECT_FALSE(lid.onStage());
    EXPECT_FALSE(lid.shown());
    room.addChild(lid);
    EXPECT_EQ(lid.x(), 33);
    EXPECT_TRUE(lid.shown());
}

TEST_F(Tree, RemoveAddedChildrenLeavesTheArtworksOwn) {
    Clip extra = stage.createEmpty("extra");
    room.addChild(extra);
    // Clips are told apart by who placed them: what came through `addChild` goes, while the panel
    // from the artwork stays.
    room.removeAddedChildren();
    EXPECT_FALSE(room.find("extra"));
    EXPECT_TRUE(room.find("panel"));
    EXPECT_EQ(extra.name(), "extra");
}

TEST_F(Tree, BoundsAreInStageSpaceAndIgnoreVisibility) {
    Clip panel = room["panel"];
    EXPECT_EQ(panel.bounds(), (Rect{105, 105, 50, 20}));
    EXPECT_EQ(panel.localBounds(), (Rect{5, 5, 50, 20}));
    panel.hide();
    EXPECT_EQ(panel.bounds(), (Rect{105, 105, 50, 20}));
    EXPECT_TRUE(panel.overlaps(room["panel.lid"]));
    EXPECT_FALSE(panel.overlaps(room["mov12"]));
    panel.setScale(2);
    // Scaling works from the panel's own origin at 100: the lid's offset 5 becomes 10, and its 50
    // by 20 becomes 100 by 40.
    EXPECT_EQ(panel.bounds(), (Rect{110, 110, 100, 40}));
}

TEST_F(Tree, StagePointsAndLocalPoints) {
    Clip lid = room["panel.lid"];
    room["panel"].setRotation(90);
    // The point is (15, 5) in the panel. A quarter turn clockwise takes (x, y) to (-y, x), here
    // (-5, 15), and the panel's place adds 100 to both: (95, 115).
    Point onStage = lid.localToStage({10, 0});
    EXPECT_NEAR(onStage.x, 95, 1e-3);
    EXPECT_NEAR(onStage.y, 115, 1e-3);
    Point back = lid.stageToLocal(onStage);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The target is on the stage, so it has to be taken back through the turned panel before it
    // can become the lid's position.
    lid.moveToStagePoint({300, 200});
    EXPECT_NEAR(lid.localToStage({0, 0}).x, 300, 1e-3);
    EXPECT_NEAR(lid.localToStage({0, 0}).y, 200, 1e-3);
}

TEST(Geometry, PosesTurnAboutTheirPivotThenMove) {
    Pose pose{.x = 10, .y = 0, .scaleX = 2, .scaleY = 2, .rotation = 90};
    Matrix m = pose.matrix({5, 5});
    // The pivot stays where it was, then everything moves by (x, y).
    Point pivot = m.apply(Point{5, 5});
    EXPECT_NEAR(pivot.x, 15, 1e-4);
    EXPECT_NEAR(pivot.y, 5, 1e-4);
    // One unit right of the pivot, doubled and turned, is two units down: (5, 5) + (0, 2) + (10,
    // 0) = (15, 7).
    Point right = m.apply(Point{6, 5});  // clockwise: right turns to down
    EXPECT_NEAR(right.x, 15, 1e-4);
    EXPECT_NEAR(right.y, 7, 1e-4);
    Point round = (m.inverted() * m).apply(Point{3, 4});
    EXPECT_NEAR(round.x, 3, 1e-4);
    EXPECT_NEAR(round.y, 4, 1e-4);
    // This matrix flattens everything and has no true inverse. The result must throw points far
    // away, so that they do not land near the origin.
    Matrix flat{0, 0, 0, 0, 0, 0};
    EXPECT_GT(flat.inverted().apply(Point{1, 1}).x, 1e6);
}

TEST(Geometry, RectangleSetOperations) {
    Rect a{0, 0, 10, 10};
    Rect b{5, 5, 10, 10};
    EXPECT_EQ(a.intersected(b), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersected(Rect{20, 20, 1, 1}).empty());
    EXPECT_EQ(a.united(b), (Rect{0, 0, 15, 15}));
    // An empty rectangle adds nothing to a union, on either side, so a union can be gathered
    // starting from `Rect{}`.
    EXPECT_EQ(a.united(Rect{}), a);
    EXPECT_EQ(Rect{}.united(b), b);
    EXPECT_TRUE(a.contains({0, 0}));
    // The left and top edges belong to the rectangle; the right and bottom ones do not.
    EXPECT_FALSE(a.contains({10, 5}));
}

}  // namespace
}  // namespace tamboril::testing

namespace tamboril::testing {
namespace {

TEST_F(Tree, AClassPlacedInsideItselfIsCutOffAndReported) {
    // Without the cut, each mirror would need two more inside it without end. Each child that is
    // left out makes one report, hence two.
    define("Mirror", clip("mirror", {clip("left").instanceOf("Mirror"), clip("right").instanceOf("Mirror")}));
    Clip mirror = place("Mirror");
    EXPECT_FALSE(mirror.find("left"));
    EXPECT_EQ(stage.takeMissing().size(), 2u);
}

TEST_F(Tree, ArgumentsAreNeverReadAsMarks) {
    assets->texts[{"english", "pair"}] = "{1} and {0}";
    // Marks are replaced in one pass over the pattern, so the "{1}" that arrives as an argument
    // stays as text. A mark without an argument is left standing.
    EXPECT_EQ(stage.translate("pair", {"{1}", "b"}), "b and {1}");
    EXPECT_EQ(stage.translate("pair", {"a"}), "{1} and a");
}

}  // namespace
}  // namespace tamboril::testing

namespace tamboril::testing {
namespace {

TEST_F(Tree, AClipHearsItsArrivalOnTheStageOnce) {
    define("Badge", clip("badge"));
    define("Shelf", clip("shelf", {clip("badge1").instanceOf("Badge").on(2, 2)}).frames(2));
    std::vector<std::string> log;
    stage.defineClass(scope, "Badge", [&](const Clip& badge) {
        badge.on(Event::AddedToStage, scope, "", [&log, badge] { log.push_back(badge.name()); });
    });
    Clip shelf = place("Shelf");
    shelf.gotoAndStop(2);  // placed by the artwork into a shown clip
    // Created but not yet under a shown parent, so it has not arrived and the log still holds only
    // "badge1".
    Clip loose = stage.create("Badge");
    EXPECT_EQ(log, std::vector<std::string>{"badge1"});
    room.addChild(loose);  // added by code
    room.addChild(loose);  // already there: no second arrival
    EXPECT_EQ(log, (std::vector<std::string>{"badge1", "badge"}));
}

}  // namespace
}  // namespace tamboril::testing
