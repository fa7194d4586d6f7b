// Level 1's keypads, inner views, puzzle screens, hint pictures, tutorial and sounds hold the clips,
// labels and frames that the level's code binds to (levels/level1/art/PUZZLES.md).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/package.h"
#include "platform/stage.h"

namespace tamboril {
namespace {

// The package is opened once: the static is filled by the first call, and later calls hand out the
// same shared assets. A failed opening is kept as null too, so it is not tried again and each
// later test stops at the check in SetUp.
std::shared_ptr<const Assets> level1() {
    static std::shared_ptr<const Assets> assets = [] {
        std::ifstream file(LEVEL1_PACKAGE, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto opened = PackageLoader::openWithoutCode(bytes.str());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // has to return a pointer. The loader's error text is reported once, by whichever test
        // calls first.
        EXPECT_TRUE(opened.package) << opened.error;
        return opened.package ? opened.package->assets() : nullptr;
    }();
    return assets;
}

// The test framework builds a new fixture for each test, so clips and frames set by one test never
// reach the next; only the loaded assets are shared.
struct Level1Art : ::testing::Test {
    Stage stage;
    void SetUp() override {
        ASSERT_TRUE(level1());
        stage.addAssets(level1());
    }
    // The new clip stays on the stage until the test ends or takes it off. An unknown name is
    // reported here but does not stop the caller.
    Clip make(const char* name) {
        Clip clip = stage.create(name);
        EXPECT_TRUE(clip) << name;
        stage.root().addChild(clip);
        return clip;
    }
    // With `frames` left at 0 only the clip's presence is checked. The fatal assertion leaves this
    // helper alone: the calling test goes on to its next line, so one run can list several missing
    // clips.
    void expectClip(const Clip& in, const std::string& path, int frames = 0) {
        Clip clip = in.find(path);
        ASSERT_TRUE(clip) << in.name() << " lacks " << path;
        if (frames) {
            EXPECT_EQ(clip.totalFrames(), frames) << path;
        }
    }
    // The whole list is compared, order included: a label that is extra, missing or moved fails,
    // and an empty list demands a clip without labels.
    void expectLabels(const Clip& clip, const std::vector<std::string>& names) {
        std::vector<std::string> got;
        for (const auto& label : clip.labels()) got.push_back(label.name);
        EXPECT_EQ(got, names) << clip.className();
    }
};

TEST_F(Level1Art, KeypadsHaveTheirKeysDisplayAndLamps) {
    Clip four = make("L1Keypad4");
    for (int k = 1; k <= 12; ++k) expectClip(four, "a" + std::to_string(k), 1);
    expectClip(four, "txt");
    // The key after the last one must be absent, which pins the count at exactly twelve here and
    // at eleven for the door keypads below.
    EXPECT_FALSE(four.find("a13"));
    for (const char* name : {"L1KeypadCode", "L1KeypadDate"}) {
        Clip door = make(name);
        for (int k = 1; k <= 11; ++k) expectClip(door, "a" + std::to_string(k), 1);
        EXPECT_FALSE(door.find("a12"));
        expectClip(door, "txt");
        expectClip(door, "s1", 2);
        expectClip(door, "s2", 2);
    }
}

// Each view's states and cues, and what stands on which state: its need spot and glint, its pickable.
TEST_F(Level1Art, InnerViewsHaveTheirStatesNeedsAndPickables) {
    // What must stand on one state. `need` covers both the need spot and its glint, which come and
    // go together; an empty `pickable` means that none of the known pickables may be there.
    struct Step {
        std::string label;
        bool need;
        std::string pickable;
    };
    struct View {
        int n;
        std::vector<std::string> labels;
        std::vector<Step> steps;
    };
    // `labels` holds the view's full timeline order, while `steps` visits just the "a" labels; the
    // "p" ones are checked for their place but not entered. View 9 has both lists empty, so it
    // only has to exist and carry no labels.
    const std::vector<View> views = {
        {1, {"a1", "p1", "a2"}, {{"a1", false, ""}, {"a2", false, ""}}},
        {2,
         {"a1", "p1", "a2", "p2", "a3", "p3", "a4"},
         {{"a1", false, ""}, {"a2", true, ""}, {"a3", true, ""}, {"a4", false, "obj15"}}},
        {3, {"a1", "p1", "a2"}, {{"a1", false, ""}, {"a2", false, "obj16"}}},
        {4, {"a1", "a2", "p1", "a3"}, {{"a1", false, ""}, {"a2", true, ""}, {"a3", false, "obj17"}}},
        {5, {"a1", "p1", "a2", "a3"}, {{"a1", true, ""}, {"a2", false, ""}, {"a3", false, "obj18"}}},
        {6, {"a1", "p1", "a2"}, {{"a1", true, ""}, {"a2", false, "obj27"}}},
        {7,
         {"a1", "p1", "a2", "p2", "a3", "p3", "a4", "p4", "a5"},
         {{"a1", false, ""}, {"a2", true, ""}, {"a3", true, ""}, {"a4", false, ""}, {"a5", false, "obj28"}}},
        {8,
         {"a1", "a2", "p1", "a3", "p2", "p3", "a4"},
         {{"a1", false, ""}, {"a2", true, ""}, {"a3", false, ""}, {"a4", false, "obj29"}}},
        {9, {}, {}},
        {10, {"a1", "a2", "p1", "a3"}, {{"a1", false, ""}, {"a2", true, ""}, {"a3", false, "obj32"}}},
        {11, {"a1", "a2", "p1", "a3"}, {{"a1", true, ""}, {"a2", false, ""}, {"a3", false, "obj33"}}},
        {12, {"a1", "p1", "a2"}, {{"a1", false, ""}, {"a2", false, ""}}},
    };
    // All nine are looked for on each state, so a pickable left on the wrong state or put in the
    // wrong view is caught. On view 3 at "a2", obj16 must be found and the other eight must not.
    const std::vector<std::string> pickables = {"obj15", "obj16", "obj17", "obj18", "obj27",
                                                "obj28", "obj29", "obj32", "obj33"};
    for (const View& view : views) {
        std::string name = "L1Iner" + std::to_string(view.n);
        SCOPED_TRACE(name);
        Clip mc = make(name.c_str());
        expectLabels(mc, view.labels);
        for (const Step& step : view.steps) {
            SCOPED_TRACE(step.label);
            // The state has to be entered before the lookups, since the clips found depend on the
            // frame the view stands on.
            mc.gotoAndStop(Frame(step.label));
            EXPECT_EQ(bool(mc.find("objtext")), step.need);
            EXPECT_EQ(bool(mc.find("spark")), step.need);
            for (const std::string& pickable : pickables)
                EXPECT_EQ(bool(mc.find(pickable)), pickable == step.pickable) << pickable;
        }
    }
}

// Each pointer into a view stands on what it points at, as the view shows it in that state.
TEST_F(Level1Art, ViewPointersStandOnTheirTargets) {
    // `pointer` is a frame number of the pointer sheet, `state` a label of the view. An empty
    // `target` accepts a point anywhere within the view's own bounds.
    struct Aim {
        int pointer;
        int view;
        std::string state, target;
    };
    // A pointer may serve two states, and its one marker must then suit both: 21 has to lie within
    // view 3 at "a1" and on obj16 at "a2".
    const std::vector<Aim> aims = {
        {57, 1, "a1", ""},       {18, 2, "a1", ""},       {19, 2, "a4", "obj15"},  {21, 3, "a1", ""},
        {21, 3, "a2", "obj16"},  {20, 4, "a1", ""},       {20, 4, "a3", "obj17"},  {25, 5, "a2", ""},
        {22, 5, "a3", "obj18"},  {38, 6, "a2", "obj27"},  {39, 7, "a1", ""},       {41, 7, "a4", ""},
        {39, 7, "a5", "obj28"},  {42, 8, "a1", ""},       {42, 8, "a3", ""},       {44, 8, "a4", "obj29"},
        {45, 10, "a1", ""},      {56, 10, "a2", "lock1"}, {46, 10, "a3", "obj32"}, {47, 11, "a2", ""},
        {48, 11, "a3", "obj33"}, {49, 12, "a1", ""},
    };
    Clip pointers = make("L1InnerPointerSheet");
    for (const Aim& aim : aims) {
        SCOPED_TRACE(aim.pointer);
        pointers.gotoAndStop(Frame(aim.pointer));
        Clip marker = pointers.find("mcHintVis");
        ASSERT_TRUE(marker);
        // This position is compared with the target's box without conversion, so the sheet and the
        // view must both stay where `make` puts them.
        Point at = marker.position();
        Clip mc = make(("L1Iner" + std::to_string(aim.view)).c_str());
        mc.gotoAndStop(Frame(aim.state));
        Clip target = aim.target.empty() ? mc : mc[aim.target];
        Rect box = target.bounds();
        EXPECT_TRUE(at.x >= box.x && at.x <= box.right() && at.y >= box.y && at.y <= box.bottom())
            << aim.target << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height;
        // Each row makes a view of its own, so the last one is taken off before the next is added.
        mc.removeFromParent();
    }
    // Pointer 40 aims at the close button, which belongs to the sheet around the views and not to
    // a view, so it has no row in the table.
    pointers.gotoAndStop(Frame(40));
    Clip close = make("L1InnerViewSheet")["closeBtn"];
    Rect box = close.bounds();
    Point at = pointers["mcHintVis"].position();
    EXPECT_TRUE(at.x >= box.x && at.x <= box.right() && at.y >= box.y && at.y <= box.bottom());
}

TEST_F(Level1Art, TheCureBoxLockHasSixWheelsTabsAndAButton) {
    Clip mc = make("L1Iner10");
    // Here "a2" is a frame label; the "a1" to "a6" looked up below are child clips that happen to
    // share the naming.
    mc.gotoAndStop(Frame("a2"));
    for (int i = 1; i <= 6; ++i) {
        expectClip(mc, "a" + std::to_string(i), 10);
        expectClip(mc, "n" + std::to_string(i));
    }
    expectClip(mc, "lock1", 2);
    // The need spot covers no wheel, tab or lock button.
    Rect need = mc["objtext"].bounds();
    for (const char* other : {"a1", "a6", "n1", "n6", "lock1"}) {
        Rect box = mc[other].bounds();
        // Two boxes are apart when one ends before the other begins on either axis. Touching edges
        // count as apart: a box ending at x 30 clears a need spot that starts at 30.
        bool apart = box.right() <= need.x || need.right() <= box.x || box.bottom() <= need.y || need.bottom() <= box.y;
        EXPECT_TRUE(apart) << other;
    }
}

TEST_F(Level1Art, PuzzleBoardsHaveTheirCellsStagesAndNodes) {
    Clip z51 = make("L1Zoom51");
    for (int i = 1; i <= 17; ++i) expectClip(z51, "puz42.q" + std::to_string(i), 5);
    expectClip(z51, "butt");
    Clip z52 = make("L1Zoom52");
    for (int s = 1; s <= 4; ++s) {
        expectClip(z52, "puz42.s" + std::to_string(s), 3);  // dark, the tray on show, a tray done
        expectClip(z52, "puz42.q" + std::to_string(s), 4);
        // The dotted path walks down through the children, as in "puz42.q2.a3" for the third tool
        // of the second tray.
        for (int k = 1; k <= 4; ++k) expectClip(z52, "puz42.q" + std::to_string(s) + ".a" + std::to_string(k), 2);
    }
    expectClip(z52, "puz42.won");
    expectClip(z52, "butt");
    Clip z53 = make("L1Zoom53");
    for (int i = 1; i <= 8; ++i) expectClip(z53, "puz43.q" + std::to_string(i), 5);
    expectClip(z53, "butt");
    // An empty cell or node still takes presses: its box is as large as a full one's.
    Clip empty = z53["puz43.q3"];
    empty.gotoAndStop(Frame(5));
    EXPECT_GE(empty.bounds().width, 56);
    EXPECT_GE(empty.bounds().height, 56);
}

TEST_F(Level1Art, HintPicturesStandOnTheirFramesWithTheCloseButton) {
    Clip hints = make("L1HintPictures");
    EXPECT_EQ(hints.totalFrames(), 19);
    // Only the listed frames must hold the button; 1 to 5, 7 and 13 are left unchecked.
    for (int frame : {6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19}) {
        hints.gotoAndStop(Frame(frame));
        expectClip(hints, "but");
    }
}

TEST_F(Level1Art, TutorialTextsAreInEveryLanguage) {
    const std::vector<std::string> keys = {"title",   "text",  "question", "yes",    "no",     "page2",
                                           "page3",   "page4", "page5",    "page6",  "guided", "skip",
                                           "confirm", "page9", "page10",   "page11", "page12"};
    for (const auto& language : languages) {
        for (const std::string& key : keys) {
            auto text = level1()->text(language.id, "level1.tutorial." + key);
            // The text is optional, so its presence is settled before it is dereferenced.
            ASSERT_TRUE(text) << language.id << " " << key;
            EXPECT_FALSE(text->empty());
            // A page is worded anew in every language (a "No" may be the same word).
            if (std::string_view(language.id) != "english" && key.rfind("page", 0) == 0) {
                // Reached only for keys that begin with "page", in languages other than English;
                // "title" or "skip" may match the English wording.
                EXPECT_NE(*text, *level1()->text("english", "level1.tutorial." + key)) << language.id << " " << key;
            }
        }
    }
}

TEST_F(Level1Art, EverySoundIsInThePackage) {
    // Effects are stored under a numbered name, so "book" is looked up as "book_1"; the music
    // names below are used as they stand.
    for (const char* sound : {"book", "bottle", "click", "dust", "fix", "glass", "inject", "key", "locks", "metal",
                              "pencil", "scan", "swoosh", "tv", "vibe", "wood", "zip"}) {
        EXPECT_TRUE(level1()->has(Assets::soundEntry(std::string(sound) + "_1"))) << sound;
    }
    for (const char* music : {"MsoundBg1", "MsoundBg1a"})
        EXPECT_TRUE(level1()->has(Assets::soundEntry(music))) << music;
}

}  // namespace
}  // namespace tamboril
