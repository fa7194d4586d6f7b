#include <dlfcn.h>
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/package_file.h"
#include "tests/common/files.h"
#include "tools/artc/compiler.h"

namespace tamboril::artc {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() /
               ("artc-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

const NodeData& at(const Artwork& a, int i) {
    return a.nodes.at(static_cast<std::size_t>(i));
}

// The package that the build made from the sample with tamboril_package().
TEST(SamplePackage, HoldsTheClassesPicturesAndTexts) {
    auto package = readPackage(readFile(ARTC_SAMPLE_PACKAGE));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->name, "ArtcSample");
    auto artwork = decodeArtwork(package->entries.at("artwork"));
    ASSERT_TRUE(artwork);
    for (const char* name : {"Study", "Desk", "Lock"}) EXPECT_TRUE(artwork->classes.count(name)) << name;

    // Every picture is in the package, as WebP of the size its data says, and its area is as fine as that.
    for (const PictureData& picture : artwork->pictures) {
        const std::string& bytes = package->entries.at(picture.entry);
        int width = 0, height = 0;
        ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width, &height));
        EXPECT_EQ(width, picture.pixelWidth);
        EXPECT_EQ(height, picture.pixelHeight);
        EXPECT_GE(width / picture.area.width, 0.74) << picture.entry;
    }

    // The room fills the stage at 1.5 pixels a unit, with the drawer and lights left out of it.
    const NodeData& study = at(*artwork, artwork->classes.at("Study"));
    const PictureData& room =
        artwork->pictures.at(static_cast<std::size_t>(at(*artwork, study.children.at(0)).picture));
    EXPECT_EQ(room.pixelWidth, 1920);
    EXPECT_EQ(room.pixelHeight, 1080);
    EXPECT_TRUE(room.opaque);
    EXPECT_EQ(room.maskColumns, 320);
    // Soft light is baked at half that, as detail=0.5 asks.
    const NodeData& lights = at(*artwork, study.children.at(2));
    const PictureData& cold =
        artwork->pictures.at(static_cast<std::size_t>(at(*artwork, lights.children.at(0)).picture));
    EXPECT_NEAR(cold.pixelWidth / cold.area.width, 0.75, 0.01);

    // The close-up bakes only what its camera shows, finer, into about as many pixels as the room.
    const NodeData& desk = at(*artwork, artwork->classes.at("Desk"));
    const NodeData& camera = at(*artwork, desk.children.at(0));
    ASSERT_TRUE(camera.mask);
    const PictureData& close =
        artwork->pictures.at(static_cast<std::size_t>(at(*artwork, camera.children.at(0)).picture));
    EXPECT_NEAR(close.area.width, camera.mask->width, 6);
    EXPECT_NEAR(close.pixelWidth, 1920, 40);

    // The drawer slides on its own timeline; the key shows once it is open.
    const NodeData& drawer = at(*artwork, camera.children.at(1));
    EXPECT_EQ(drawer.name, "drawer");
    EXPECT_EQ(drawer.timeline.frames, 9);
    const NodeData& slide = at(*artwork, drawer.children.at(0));
    EXPECT_EQ(slide.motions.size(), 3u);
    const NodeData& key = at(*artwork, slide.children.at(1));
    EXPECT_EQ(key.name, "key");
    EXPECT_EQ(key.firstFrame, 5);
    // The key's picture takes presses where it is painted, and not in the hole of its bow.
    const PictureData& keyPicture =
        artwork->pictures.at(static_cast<std::size_t>(at(*artwork, key.children.at(0)).picture));
    auto pressed = [&](float x, float y) {
        int column = static_cast<int>((x - keyPicture.area.x) / keyPicture.area.width * keyPicture.maskColumns);
        int row = static_cast<int>((y - keyPicture.area.y) / keyPicture.area.height * keyPicture.maskRows);
        int bit = row * keyPicture.maskColumns + column;
        return (keyPicture.mask.at(static_cast<std::size_t>(bit / 8)) >> (bit % 8)) & 1;
    };
    EXPECT_TRUE(pressed(696, 474));   // the shaft
    EXPECT_FALSE(pressed(697, 464));  // above the shaft

    // Four wheels from one component, each with ten digits on ten frames.
    const NodeData& lock = at(*artwork, artwork->classes.at("Lock"));
    const NodeData& wheels = at(*artwork, lock.children.at(1));
    ASSERT_EQ(wheels.children.size(), 4u);
    const NodeData& third = at(*artwork, wheels.children[2]);
    EXPECT_EQ(third.name, "w3");
    EXPECT_FLOAT_EQ(third.pose.x, 42);
    EXPECT_TRUE(third.button);
    EXPECT_EQ(third.timeline.frames, 10);
    const NodeData& seven = at(*artwork, third.children.at(8));
    EXPECT_EQ(seven.text.value, "7");
    EXPECT_EQ(seven.firstFrame, 8);
    // The wheel is one picture, baked once for all four.
    EXPECT_EQ(at(*artwork, third.children.at(0)).picture,
              at(*artwork, at(*artwork, wheels.children[0]).children.at(0)).picture);

    auto english = decodeCatalogue(package->entries.at("text/english"));
    ASSERT_TRUE(english);
    EXPECT_EQ(english->at("lock.hint"), "Four wheels, one number. The books may know it.");
    EXPECT_EQ(english->at("study.name"), "The \"quiet\" study");
    EXPECT_TRUE(package->entries.count("text/french"));

    // The code target's module goes in whole: written out again, it loads and answers.
    TempFolder temp;
    fs::path module = temp.path / "code.so";
    writeFile(module, package->entries.at("code.so"));
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    auto answer = reinterpret_cast<int (*)()>(dlsym(handle, "artcSampleAnswer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer(), 42);
    dlclose(handle);

    // The folder's sounds, rendered by the build, go in by name.
    for (const char* sound : {"sound/drawer-open.ogg", "sound/wheel-turn.ogg"}) {
        ASSERT_TRUE(package->entries.count(sound)) << sound;
        EXPECT_EQ(package->entries.at(sound).substr(0, 4), "OggS");
    }
}

// A copy of the sample, to change.
void copySample(const fs::path& to) {
    fs::copy(ARTC_SAMPLE, to, fs::copy_options::recursive);
}

TEST(SamplePackage, AChangedDrawingRebakesOnlyItsOwnPictures) {
    TempFolder temp;
    fs::path sources = temp.path / "sample";
    copySample(sources);
    CompileOptions options{"Sample", "1", {sources.string()}, {}, "", (temp.path / "cache").string(), 2};
    Diagnostics first;
    CompileStatistics statistics;
    ASSERT_TRUE(compilePackage(options, first, &statistics));
    EXPECT_EQ(first.warnings.size(), 1u);  // french.po lacks one text
    EXPECT_EQ(statistics.baked, statistics.pictures);

    Diagnostics again;
    auto unchanged = compilePackage(options, again, &statistics);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(statistics.baked, 0);

    // The key turns silver: the key is baked again, and nothing else, not even the room that holds it.
    std::string svg = readFile(sources / "art/study.svg");
    std::size_t key = svg.find("stroke=\"#c08a2e\" stroke-width=\"4\" stroke-linecap");
    ASSERT_NE(key, std::string::npos);
    svg.replace(key, 16, "stroke=\"#c0c0c0\"");
    writeFile(sources / "art/study.svg", svg);
    Diagnostics changed;
    auto silver = compilePackage(options, changed, &statistics);
    ASSERT_TRUE(silver);
    EXPECT_EQ(statistics.baked, 1);
    int differences = 0;
    for (const auto& [entry, bytes] : silver->entries) differences += unchanged->entries.at(entry) != bytes;
    EXPECT_EQ(differences, 1);
}

TEST(SamplePackage, BadSourcesFailWithFileAndLine) {
    struct Case {
        const char* file;
        const char* content;
        const char* error;
        const char* otherFile = nullptr;
        const char* otherContent = nullptr;
    } cases[] = {
        {"art/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n</svg>\n", "broken.svg:3: unreadable SVG"},
        {"art/more.clips", "class More\n  draw wheelBody\n  draw nothing\n", "more.clips:3: unknown id 'nothing'"},
        {"art/twice.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect id=\"key\"/></svg>",
         "more.clips:2: id 'key' is in several drawings (study.svg, twice.svg): write FILE#key", "art/more.clips",
         "class More\n  draw key\n  draw study#key\n  draw twice#key\n"},
        {"art/twice.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n<rect id=\"a\"/>\n<rect id=\"a\"/>\n</svg>",
         "twice.svg:3: the id 'a' is already used in this file"},
        {"text/klingon.po", "msgid \"a\"\nmsgstr \"b\"\n", "klingon.po:1: 'klingon' is not a language"},
        {"text/german.po", "msgid \"a\"\nmsgstr b\n", "german.po:2: expected a quoted string"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::path sources = temp.path / "sample";
        copySample(sources);
        writeFile(sources / c.file, c.content);
        if (c.otherFile) writeFile(sources / c.otherFile, c.otherContent);
        Diagnostics diagnostics;
        CompileOptions options{"Sample", "1", {sources.string()}, {}, "", "", 1};
        EXPECT_FALSE(compilePackage(options, diagnostics)) << c.file;
        bool found = false;
        for (const auto& error : diagnostics.errors) found |= error.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.file << " gave: " << (diagnostics.errors.empty() ? "" : diagnostics.errors.front());
    }
}

// librsvg measures a group that holds a straight line as reaching to the origin; the bounds must not.
TEST(SamplePackage, BoundsAreWhereTheDrawingPaints) {
    TempFolder temp;
    writeFile(temp.path / "art/shelf.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1280 720\">\n"
              "<g id=\"shelf\"><path d=\"M600 400H800\" stroke=\"#000\" stroke-width=\"4\"/>"
              "<rect x=\"620\" y=\"360\" width=\"20\" height=\"40\"/></g>\n"
              "<g id=\"lamp\" transform=\"translate(100,50)\"><circle r=\"30\" cx=\"900\" cy=\"300\"/></g>\n"
              "<rect id=\"doorway\" x=\"100\" y=\"200\" width=\"150\" height=\"300\" fill=\"none\"/>\n"
              "</svg>\n");
    writeFile(temp.path / "art/shelf.clips",
              "class Shelf\n  clip books hit=shelf\n  clip lamp hit=lamp\n  draw shelf\n  clip door hit=doorway\n");
    Diagnostics diagnostics;
    auto package = compilePackage({"Shelf", "1", {temp.path.string()}, {}, "", "", 1}, diagnostics);
    ASSERT_TRUE(package) << diagnostics.errors.front();
    auto artwork = decodeArtwork(package->entries.at("artwork"));
    ASSERT_TRUE(artwork);
    const NodeData& shelf = at(*artwork, artwork->classes.at("Shelf"));
    const Rect& books = at(*artwork, at(*artwork, shelf.children.at(0)).children.at(0)).box;
    EXPECT_NEAR(books.x, 600, 1.5);
    EXPECT_NEAR(books.width, 200, 3);
    // 42 high, from 360 to 402, grown about its middle to 56.
    EXPECT_NEAR(books.y, 353, 1.5);
    EXPECT_NEAR(books.height, 56, 0.01);
    // The lamp's bounds follow its group's transform.
    const Rect& lamp = at(*artwork, at(*artwork, shelf.children.at(1)).children.at(0)).box;
    EXPECT_NEAR(lamp.center().x, 1000, 1.5);
    EXPECT_NEAR(lamp.center().y, 350, 1.5);
    // A shape that paints nothing, drawn only to say where a finger may land, gives its outline.
    const Rect& door = at(*artwork, at(*artwork, shelf.children.at(3)).children.at(0)).box;
    EXPECT_EQ(door, (Rect{100, 200, 150, 300}));
    const PictureData& picture = artwork->pictures.at(0);
    EXPECT_NEAR(picture.area.x, 600, 0.5);
    EXPECT_NEAR(picture.area.bottom(), 402, 0.5);
}

// A prop lies about its own origin, so what it paints through a layer (here a faded half, and a blurred
// shadow) on the far side of the page's corner is baked with the rest.
TEST(SamplePackage, APropIsBakedWholeOnEverySideOfItsOrigin) {
    TempFolder temp;
    writeFile(temp.path / "art/tag.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1280 720\"><defs>\n"
              "<filter id=\"blur\"><feGaussianBlur stdDeviation=\"2\"/></filter>\n"
              "<g id=\"tag\"><rect x=\"-40\" y=\"-30\" width=\"40\" height=\"20\" opacity=\".5\"/>"
              "<rect x=\"-40\" y=\"10\" width=\"40\" height=\"20\" filter=\"url(#blur)\"/>"
              "<rect width=\"40\" height=\"20\"/></g>\n"
              "</defs></svg>\n");
    writeFile(temp.path / "art/tag.clips", "class Tag\n  draw tag at=640,360\n");
    Diagnostics diagnostics;
    auto package = compilePackage({"Tag", "1", {temp.path.string()}, {}, "", "", 1}, diagnostics);
    ASSERT_TRUE(package) << diagnostics.errors.front();
    auto artwork = decodeArtwork(package->entries.at("artwork"));
    ASSERT_TRUE(artwork);
    ASSERT_EQ(artwork->pictures.size(), 1u);
    const PictureData& picture = artwork->pictures.at(0);
    EXPECT_NEAR(picture.area.x, -40, 6);
    EXPECT_NEAR(picture.area.y, -30, 6);
    EXPECT_NEAR(picture.area.right(), 40, 2);

    // The faded half is there at half strength, above the left of the origin.
    const std::string& bytes = package->entries.at(picture.entry);
    int width = 0, height = 0;
    std::uint8_t* rgba =
        WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width, &height);
    ASSERT_TRUE(rgba);
    auto alphaAt = [&](float x, float y) {
        int px = static_cast<int>((x - picture.area.x) / picture.area.width * static_cast<float>(width));
        int py = static_cast<int>((y - picture.area.y) / picture.area.height * static_cast<float>(height));
        return rgba[(static_cast<std::ptrdiff_t>(py) * width + px) * 4 + 3];
    };
    EXPECT_NEAR(alphaAt(-20, -20), 128, 20);
    EXPECT_GT(alphaAt(-20, 20), 200);
    EXPECT_GT(alphaAt(20, 10), 240);
    WebPFree(rgba);
}

TEST(SamplePackage, SoundsAndCodeGoInUnderTheirNames) {
    TempFolder temp;
    writeFile(temp.path / "render/door.ogg", "OggS door");
    writeFile(temp.path / "level.so",
              "\x7f"
              "ELF code");
    fs::create_directories(temp.path / "empty");
    CompileOptions options{"Level",
                           "3",
                           {(temp.path / "empty").string()},
                           {(temp.path / "render/door.ogg").string()},
                           (temp.path / "level.so").string(),
                           "",
                           1};
    Diagnostics diagnostics;
    auto package = compilePackage(options, diagnostics);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->version, "3");
    EXPECT_EQ(package->entries.at("sound/door.ogg"), "OggS door");
    EXPECT_EQ(package->entries.at("code.so"),
              "\x7f"
              "ELF code");
    EXPECT_TRUE(decodeArtwork(package->entries.at("artwork")));
}

}  // namespace
}  // namespace tamboril::artc
