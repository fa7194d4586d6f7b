/*
 * Draws classes from a sample package, and from a small one built here, then checks single pixels,
 * colour counts, error texts and warnings. Most tests call render directly through draw and
 * compare one picture with another, so few colours of the sample need to be written down. The last
 * test starts the real program and checks its exit status, its output and the file it leaves.
 */
#include "tools/preview/preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clip_data.h"
#include "platform/package_file.h"

namespace tamboril::preview {
namespace {

namespace fs = std::filesystem;

// On the sample's study: the brass handle of the shut drawer, and the middle of the lock's plate.
constexpr int handleX = 690, handleY = 512;
constexpr int lockX = 640, lockY = 340;
// The colour of the outlines. A picture drawn without boxes must not contain a single pixel of it,
// so the sample's artwork has to avoid this exact value.
constexpr Color boxColor = 0xff2fd0;

Result draw(const std::string& className, std::vector<std::string> steps, bool boxes = false,
            const std::string& package = PREVIEW_SAMPLE_PACKAGE) {
    Request request;
    request.package = package;
    request.className = className;
    request.steps = std::move(steps);
    request.boxes = boxes;
    return render(request, "");
}

// A failed render is recorded as a failure with its error text, and 0 is returned so the calling
// test can go on without touching a missing image.
Color at(const Result& result, int x, int y) {
    EXPECT_TRUE(result.image) << result.error.value_or("");
    return result.image ? result.image->pixel(x, y) : 0;
}

// Only exact matches count; a pixel blended with its surroundings does not.
int count(const Result& result, Color color) {
    int found = 0;
    for (int y = 0; y < result.image->height(); ++y) {
        for (int x = 0; x < result.image->width(); ++x) found += result.image->pixel(x, y) == color;
    }
    return found;
}

TEST(Preview, FramesShowAndHideChangeThePicture) {
    const Color shut = at(draw("Study", {}), handleX, handleY);
    // Colours are 0xRRGGBB, so shifting by 16 leaves the red part.
    EXPECT_GT(shut >> 16, 0xc0u) << "the handle is bright brass";

    const Color open = at(draw("Study", {"drawer=open"}), handleX, handleY);
    EXPECT_NE(open, shut);
    // The label, its number and `end` are the same frame.
    EXPECT_EQ(at(draw("Study", {"drawer=9"}), handleX, handleY), open);
    EXPECT_EQ(at(draw("Study", {"drawer=end"}), handleX, handleY), open);
    // Steps are applied in order on the same state, so the later frame wins and nothing of the
    // open drawer stays behind.
    EXPECT_EQ(at(draw("Study", {"drawer=open", "drawer=shut"}), handleX, handleY), shut);

    EXPECT_NE(at(draw("Study", {"-drawer"}), handleX, handleY), shut);
    // Hiding and showing again must bring back the same picture, frame included.
    EXPECT_EQ(at(draw("Study", {"-drawer", "+drawer"}), handleX, handleY), shut);
}

// The plate has the same colour when Lock is drawn alone, which shows that it covers the wall
// fully and sits at the same place in both pictures.
TEST(Preview, AnotherClassGoesOnTop) {
    const Color wall = at(draw("Study", {}), lockX, lockY);
    const Color plate = at(draw("Study", {"@Lock"}), lockX, lockY);
    EXPECT_NE(plate, wall);
    EXPECT_EQ(at(draw("Lock", {}), lockX, lockY), plate);
}

// A comma finishes a picture whether it stands alone or ends a step, so these four arguments make
// three pictures. Each goes on from the last: the drawer hidden in the first is shown in the
// second and opened in the third.
TEST(Preview, AContactSheetGoesOnFromTheSameState) {
    Result sheet = draw("Study", {"-drawer", ",", "+drawer,", "drawer=open"});
    ASSERT_TRUE(sheet.image) << sheet.error.value_or("");
    EXPECT_EQ(sheet.pictures, 3);
    // Two columns of half-size pictures, 14 pixels apart, each with a caption strip below.
    EXPECT_EQ(sheet.image->width(), 2 * (640 + 14) + 14);
    EXPECT_EQ(sheet.image->height(), 2 * (360 + 30 + 14) + 14);
    // Turns a full-size position into one on the sheet. A cell is 640 + 14 = 654 wide and 360 + 30
    // + 14 = 404 high, and positions inside it are halved: the handle in column 1, row 0 is read
    // at x = 14 + 654 + 345 = 1013, y = 14 + 256 = 270.
    auto handleIn = [&](int column, int row) {
        return at(sheet, 14 + column * 654 + handleX / 2, 14 + row * 404 + handleY / 2);
    };
    const Color shut = at(draw("Study", {}), handleX, handleY);
    EXPECT_NE(handleIn(0, 0), shut);              // hidden
    // Halving a picture blends neighbouring pixels, so only the top four bits of red are compared
    // with the full-size colour.
    EXPECT_EQ(handleIn(1, 0) >> 20, shut >> 20);  // shown again, still shut
    EXPECT_NE(handleIn(0, 1) >> 20, shut >> 20);  // open
    // The empty fourth cell is the sheet's own grey; the captions are written in near white.
    EXPECT_EQ(at(sheet, 14 + 654 + 320, 14 + 404 + 180), 0x2b2b30u);
    // The first caption strip begins at y = 14 + 360 = 374, and the loop looks at its left 200
    // pixels. The sheet's grey has a blue part of 0x30, far below the limit of 0xd0, so only the
    // writing is counted.
    int light = 0;
    for (int x = 14; x < 14 + 200; ++x) {
        for (int y = 14 + 362; y < 14 + 390; ++y) light += (at(sheet, x, y) & 0xff) > 0xd0;
    }
    EXPECT_GT(light, 20) << "the first caption is readable";
}

TEST(Preview, BoxesOutlineWhatTakesPresses) {
    // Without this count of zero, the count below could come from the artwork itself.
    EXPECT_EQ(count(draw("Study", {}), boxColor), 0);
    Result boxed = draw("Study", {}, true);
    EXPECT_GT(count(boxed, boxColor), 500);
    // The drawer's box lies around its handle, which is not painted over.
    EXPECT_EQ(at(boxed, handleX, handleY), at(draw("Study", {}), handleX, handleY));
}

// Each error is compared whole and has to quote the failing step as it was typed. A label can
// carry an offset: open is frame 9, so open+1 asks for frame 10 of 9. A step without a clip name,
// like 2, addresses the class itself. With two faulty steps, as in -drawer. and x, the first one
// is reported.
TEST(Preview, ErrorsNameTheStep) {
    struct Case {
        std::string className;
        std::vector<std::string> steps;
        std::string error;
    };
    const std::vector<Case> cases{
        {"Nope", {}, "package '" PREVIEW_SAMPLE_PACKAGE "' has no class 'Nope' (it has Desk, Lock, Study)"},
        {"Study", {"drawer=ajar"}, "step 'drawer=ajar': 'drawer' has no label 'ajar' (it has shut, open)"},
        {"Study", {"drawer=10"}, "step 'drawer=10': 'drawer' has no frame 10 (it has 9)"},
        {"Study", {"drawer=open+1"}, "step 'drawer=open+1': 'drawer' has no frame 10 (it has 9)"},
        {"Study", {"2"}, "step '2': 'Study' has no frame 2 (it has 1)"},
        {"Study", {"nosuch.drawer=2"}, "step 'nosuch.drawer=2': no clip matches 'nosuch.drawer'"},
        {"Study", {"-drawer.", "x"}, "step '-drawer.': no clip matches 'drawer.'"},
        {"Study", {"drawer="}, "step 'drawer=': no frame given"},
        {"Study",
         {"@Nope"},
         "step '@Nope': package '" PREVIEW_SAMPLE_PACKAGE "' has no class 'Nope' (it has Desk, Lock, Study)"},
        // A step after a comma still counts: the first picture is not written when a later one fails.
        {"Study", {"drawer=open", ",", "drawer=x"}, "step 'drawer=x': 'drawer' has no label 'x' (it has shut, open)"},
    };
    for (const auto& c : cases) {
        Result result = draw(c.className, c.steps);
        EXPECT_FALSE(result.image);
        EXPECT_EQ(result.error.value_or("no error"), c.error);
    }
    EXPECT_EQ(draw("Study", {}, false, "/nowhere/Nothing").error.value_or(""),
              "no package '/nowhere/Nothing' (looked for /nowhere/Nothing)");
}

// A package made here, with a clip that plays round on its own and a text that no catalogue has.
std::string fixturePackage() {
    Artwork artwork;
    // Each node is filled in completely before the next call adds another, so no reference is used
    // after the list has grown.
    auto node = [&](NodeData::Kind kind) -> NodeData& {
        artwork.nodes.emplace_back().kind = kind;
        return artwork.nodes.back();
    };
    node(NodeData::Kind::Clip).className = "Blinker";
    // Children are given as indices of nodes that do not exist yet: 0 is Blinker, 1 is blink, 2 to
    // 4 are the squares and 5 is the note. Adding a node in between means renumbering these lists.
    artwork.nodes[0].children = {1, 5};
    NodeData& blink = node(NodeData::Kind::Clip);
    blink.name = "blink";
    blink.timeline.frames = 3;
    blink.timeline.startsPlaying = true;
    blink.children = {2, 3, 4};
    int frame = 1;
    for (Color color : {0xff0000u, 0x00ff00u, 0x0000ffu}) {
        NodeData& square = node(NodeData::Kind::Fill);
        square.box = {0, 0, 100, 100};
        square.color = color;
        // Each square lives for a single frame: red in 1, green in 2, blue in 3. The colour
        // therefore tells which frame was drawn.
        square.firstFrame = square.lastFrame = frame++;
    }
    NodeData& text = node(NodeData::Kind::Text);
    text.name = "note";
    text.box = {200, 0, 300, 60};
    text.text.key = "no.such.text";
    artwork.classes.emplace("Blinker", 0);

    PackageContents contents;
    contents.name = "PreviewFixture";
    contents.entries.emplace("artwork", encodeArtwork(artwork));
    // The process id keeps test runs that happen at the same time from sharing a file. The caller
    // removes it.
    const fs::path path = fs::temp_directory_path() / ("preview-fixture-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of this statement, so the package is completely
    // written before anyone opens the path.
    std::ofstream(path, std::ios::binary) << writePackage(contents);
    return path.string();
}

TEST(Preview, EachPictureIsTakenOneFrameOnAndMissingTextIsAWarning) {
    const std::string package = fixturePackage();
    // The clip starts on frame 1 and moves on by one before each picture, so the first shows frame
    // 2. Setting blink=1 also stops it, otherwise the third picture would show frame 2 again.
    Result playing = draw("Blinker", {",", ",", "blink=1"}, false, package);
    ASSERT_TRUE(playing.image) << playing.error.value_or("");
    // Row by row: frames 2 and 3 as it plays on, then frame 1 held, where it stays one frame later.
    auto squareIn = [&](int column, int row) { return at(playing, 14 + column * 654 + 25, 14 + row * 404 + 25); };
    EXPECT_EQ(squareIn(0, 0), 0x00ff00u);
    EXPECT_EQ(squareIn(1, 0), 0x0000ffu);
    EXPECT_EQ(squareIn(0, 1), 0xff0000u);
    EXPECT_THAT(playing.warnings, testing::Contains("text no.such.text"));
    fs::remove(package);
}

// The program itself: exit statuses, one line for an error, a PNG file otherwise.
struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit normally.
    int status = -1;
    std::string output;
};

ProgramRun run(const std::string& arguments) {
    ProgramRun result;
    // Error output is merged into the same pipe, so an empty output means the program printed
    // nothing on either stream.
    FILE* pipe = popen((std::string(PREVIEW_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Preview, TheProgramWritesAPngOrOneLine) {
    const fs::path out = fs::temp_directory_path() / ("preview-" + std::to_string(getpid()) + ".png");
    const std::string sample = PREVIEW_SAMPLE_PACKAGE;

    ProgramRun good = run(sample + " Study " + out.string() + " --boxes drawer=open , @Lock");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(good.output, "");
    std::ifstream png(out, std::ios::binary);
    // The buffer starts as zero bytes, so a missing or short file cannot match the signature. The
    // file is opened as binary because the signature contains line end characters.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    // Removed here so that the check after the next run shows that a failing step writes no
    // picture.
    fs::remove(out);

    ProgramRun bad = run(sample + " Study " + out.string() + " drawer=ajar");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output, "preview: step 'drawer=ajar': 'drawer' has no label 'ajar' (it has shut, open)\n");
    EXPECT_FALSE(fs::exists(out));

    // The output path is left out, which must give the usage line and not a picture.
    ProgramRun usage = run(sample + " Study");
    EXPECT_EQ(usage.status, 1);
    EXPECT_THAT(usage.output, testing::StartsWith("preview: usage: preview PACKAGE CLASS OUT.png"));
    EXPECT_EQ(run(sample + " Study " + out.string() + " --language klingon").output,
              "preview: 'klingon' is not a language id\n");
}

}  // namespace
}  // namespace tamboril::preview
