/*
 * Checks when a package is opened or refused, and whether its code runs, by building packages in
 * memory or in a temporary directory and handing them to a PackageLoader. The test module reports
 * through an environment variable, which codeMark reads: unset at first, then "loaded", then
 * "unloaded". That variable belongs to the whole process, so SetUp clears it, and a test that has
 * loaded something must clear it again before it can show that nothing further ran. Signed bytes
 * come from signedLevel, whose key pair matches the fixture's loader.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/package.h"
#include "platform/package_file.h"
#include "platform/scope.h"
#include "platform/stage.h"
#include "tests/common/files.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

// What the test code left in the environment: nothing, "loaded" or "unloaded".
std::string codeMark() {
    // getenv gives null for an unset variable, and a string must not be built from null, so null
    // becomes the empty text that the tests take to mean no code ran.
    const char* mark = std::getenv("TAMBORIL_TEST_CODE");
    return mark ? mark : "";
}

// The name goes inside the package and must equal the name a test opens it by; the default suits
// the tests that open "Tamboril_12".
PackageContents levelContents(std::string name = "Tamboril_12") {
    PackageContents contents;
    contents.name = std::move(name);
    contents.version = "4";
    // Without quotes, TAMBORIL_TEST_CODE is the path of the built test module; in quotes it is the
    // environment variable that the module sets. The two share only their spelling.
    contents.entries["code.so"] = readFile(TAMBORIL_TEST_CODE);
    contents.entries["pictures/0.webp"] = std::string(3000, 'p');
    contents.entries["text/english"] = encodeCatalogue({{"door.locked", "The door is locked."}});
    contents.entries["text/french"] = encodeCatalogue({{"door.locked", "La porte est fermée."}});
    return contents;
}

class PackageLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("TAMBORIL_TEST_CODE");
        // With an empty module, the checks that no code ran would pass for the wrong reason, so
        // the test stops here.
        ASSERT_GT(readFile(TAMBORIL_TEST_CODE).size(), 0u);
        fs::create_directories(builtIn);
    }
    void TearDown() override { fs::remove_all(builtIn); }

    std::string signedLevel(const PackageContents& contents = levelContents()) {
        // value() throws if signing failed, which ends the test at once. Empty bytes handed on
        // instead would be refused by the loader, and a test that expects a refusal would pass
        // wrongly.
        return signPackage(writePackage(contents), keys.secretKey).value();
    }

    SigningKeys keys = makeSigningKeys();
    // The process id keeps test programs that run at the same time out of each other's directory.
    // Tests within one process use the same path in turn, as TearDown removes it.
    fs::path builtIn = fs::temp_directory_path() / ("tamboril-packages-" + std::to_string(getpid()));
    // Members are initialised in the order they are declared, so keys and builtIn must stay above
    // loader, which is built from both.
    PackageLoader loader{builtIn.string(), keys.publicKey};
};

TEST_F(PackageLoaderTest, SignedPackageLoadsRunsAndUnloads) {
    auto bytes = signedLevel();
    EXPECT_TRUE(loader.isAuthentic("Tamboril_12", bytes));
    auto result = loader.openSigned("Tamboril_12", bytes);
    ASSERT_TRUE(result.package) << result.error;
    EXPECT_EQ(codeMark(), "loaded");

    auto& package = *result.package;
    EXPECT_EQ(package.name(), "Tamboril_12");
    EXPECT_EQ(package.version(), "4");
    auto answer = reinterpret_cast<int (*)()>(package.symbol("tamboril_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(package.symbol("no_such_symbol"), nullptr);
    auto usesPlatform = reinterpret_cast<int (*)()>(package.symbol("tamboril_test_uses_platform"));
    ASSERT_NE(usesPlatform, nullptr);
    EXPECT_EQ(usesPlatform(), 9);  // "key", NUL, "text", NUL

    auto assets = package.assets();
    EXPECT_EQ(assets->name(), "Tamboril_12");
    EXPECT_EQ(assets->read("pictures/0.webp"), std::string(3000, 'p'));
    // Misses give an empty result whether the entry, the language or the key is absent. Contents
    // without an "artwork" entry still open, and their artwork has no nodes.
    EXPECT_FALSE(assets->read("pictures/1.webp"));
    EXPECT_EQ(assets->text("french", "door.locked"), "La porte est fermée.");
    EXPECT_FALSE(assets->text("german", "door.locked"));
    EXPECT_FALSE(assets->text("english", "door.open"));
    EXPECT_TRUE(assets->artwork().nodes.empty());

    // The assets alone keep it all, code included; the last reference unloads it.
    result.package.reset();
    EXPECT_EQ(codeMark(), "loaded");
    // The function pointers taken above lead into the module, so they must not be called after
    // this line.
    assets.reset();
    EXPECT_EQ(codeMark(), "unloaded");
}

TEST_F(PackageLoaderTest, LookingWithoutCodeNeverRunsIt) {
    // Signed or not: a tool that only looks at a package gets its assets and nothing of its code.
    for (const auto& bytes : {signedLevel(), writePackage(levelContents())}) {
        // openWithoutCode is static and takes only the bytes, with no key to check them against,
        // so signed and unsigned packages open alike.
        auto result = PackageLoader::openWithoutCode(bytes);
        ASSERT_TRUE(result.package) << result.error;
        EXPECT_EQ(result.package->symbol("tamboril_test_answer"), nullptr);
        EXPECT_EQ(result.package->assets()->text("english", "door.locked"), "The door is locked.");
        // The code is kept out of the assets too: the entry is in the bytes, yet has() denies it.
        EXPECT_FALSE(result.package->assets()->has("code.so"));
    }
    EXPECT_EQ(codeMark(), "");
    EXPECT_FALSE(PackageLoader::openWithoutCode("not a package").package);
}

TEST_F(PackageLoaderTest, TwoPackagesWithCodeLoadSideBySide) {
    auto first = loader.openSigned("Tamboril_12", signedLevel());
    auto second = loader.openSigned("Tamboril_13", signedLevel(levelContents("Tamboril_13")));
    ASSERT_TRUE(first.package && second.package) << first.error << second.error;
    EXPECT_NE(first.package->symbol("tamboril_test_answer"), nullptr);
    EXPECT_NE(second.package->symbol("tamboril_test_answer"), nullptr);
    // The functions are compared by address: a module shared by both packages would give the same
    // address twice.
    EXPECT_NE(first.package->symbol("tamboril_test_answer"), second.package->symbol("tamboril_test_answer"))
        << "each has its own copy of the code";
    first.package.reset();
    // A package loaded after one was unloaded gets its own code, not a leftover.
    auto third = loader.openSigned("Tamboril_14", signedLevel(levelContents("Tamboril_14")));
    ASSERT_TRUE(third.package) << third.error;
    // The comparison is with second only. As first is gone, the system may put the new code at the
    // address it had, so equal addresses there would prove nothing.
    EXPECT_NE(third.package->symbol("tamboril_test_answer"), second.package->symbol("tamboril_test_answer"));
}

// None of these is loaded, and its code never runs.
TEST_F(PackageLoaderTest, RefusedBeforeAnyCodeRuns) {
    auto good = signedLevel();
    auto newer = levelContents();
    // Signed below with the right key and opened under the right name, so only the version can
    // cause the refusal.
    newer.interfaceVersion = packageInterfaceVersion + 1;
    auto unsignedBytes = writePackage(levelContents());
    auto otherKey = signPackage(unsignedBytes, makeSigningKeys().secretKey).value();

    // A claimed size far beyond any package: what a zip bomb looks like to the reader.
    auto huge = good;
    auto entry = huge.find("pictures/0.webp");
    ASSERT_NE(entry, std::string::npos);
    // A zip archive names an entry twice, in its local header and in the central directory, so
    // both claims are changed. The local header starts 30 bytes before the name and holds the
    // unpacked size at offset 22; the central one starts 46 bytes before it, with the size at
    // offset 24.
    for (std::size_t at = 0; (at = huge.find("pictures/0.webp", at)) != std::string::npos; at += 1) {
        std::size_t sizeField = huge.compare(at - 30, 4, "PK\3\4") == 0 ? at - 30 + 22 : at - 46 + 24;
        // Four bytes of 0x7f read as 2,139,062,143, about 2 GB, against the 3000 bytes really
        // stored.
        for (int i = 0; i < 4; ++i) huge[sizeField + i] = '\x7f';
    }

    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"another's name", "Tamboril_13", good},
        {"no signature", "Tamboril_12", unsignedBytes},
        {"another key", "Tamboril_12", otherKey},
        {"newer interface", "Tamboril_12", signedLevel(newer)},
        {"cut short", "Tamboril_12", good.substr(0, good.size() - 200)},
        {"cut to its start", "Tamboril_12", good.substr(0, 100)},
        {"empty", "Tamboril_12", ""},
        {"claims to be huge", "Tamboril_12", huge},
    };
    // One changed byte anywhere: in the code, the pictures, the manifest or the signature. A bit of a
    // compressed entry that its decoder never reads leaves the very contents that were signed, which is
    // no tampering: such a byte gives way to the next one.
    const auto signedContents = readPackage(good);
    ASSERT_TRUE(signedContents);
    // An archive that can no longer be read has no contents to compare, so it counts as changed.
    auto unchanged = [&](const std::string& bytes) {
        auto contents = readPackage(bytes);
        return contents && contents->name == signedContents->name && contents->version == signedContents->version &&
               contents->interfaceVersion == signedContents->interfaceVersion &&
               contents->entries == signedContents->entries;
    };
    for (std::size_t at :
         {std::size_t{0}, std::size_t{60}, good.size() / 3, good.size() / 2, good.size() - 150, good.size() - 1}) {
        auto changed = good;
        // Each try starts from a fresh copy, so exactly one bit differs from the signed bytes. The
        // search ends at the last byte at the latest, which keeps at inside the string.
        for (;; ++at) {
            changed = good;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            if (!unchanged(changed) || at + 1 == good.size()) break;
        }
        cases.push_back({"byte changed", "Tamboril_12", changed});
    }
    for (const auto& [what, name, bytes] : cases) {
        EXPECT_FALSE(loader.isAuthentic(name, bytes)) << what;
        auto result = loader.openSigned(name, bytes);
        EXPECT_FALSE(result.package) << what;
        EXPECT_NE(result.error, "") << what;
        // The mark must be empty, not just different from "loaded": code that ran and was unloaded
        // again would leave "unloaded".
        EXPECT_EQ(codeMark(), "") << what << ": its code ran";
    }
    // Without this, a loader that refused everything would pass the loop above.
    EXPECT_TRUE(loader.openSigned("Tamboril_12", good).package) << "the good one still loads";
}

TEST_F(PackageLoaderTest, WithoutAKeyNothingFromOutsideLoads) {
    PackageLoader keyless{builtIn.string(), ""};
    auto bytes = signedLevel();
    EXPECT_FALSE(keyless.isAuthentic("Tamboril_12", bytes));
    auto result = keyless.openSigned("Tamboril_12", bytes);
    EXPECT_FALSE(result.package);
    // The error has to mention the key, which tells a loader without one from a package with a bad
    // signature.
    EXPECT_NE(result.error.find("key"), std::string::npos) << result.error;
    EXPECT_EQ(codeMark(), "");

    PackageLoader badKey{builtIn.string(), "not hex"};
    EXPECT_FALSE(badKey.openSigned("Tamboril_12", bytes).package);
}

TEST_F(PackageLoaderTest, BuiltInPackagesNeedNoSignature) {
    writeFile(builtIn / "Tamboril_3", writePackage(levelContents("Tamboril_3")));
    // Misnamed holds a package that calls itself Tamboril_3, and Cut holds only the first 500
    // bytes of one. Both files exist, so they are refused for what is in them.
    writeFile(builtIn / "Misnamed", writePackage(levelContents("Tamboril_3")));
    writeFile(builtIn / "Cut", writePackage(levelContents("Cut")).substr(0, 500));

    EXPECT_TRUE(loader.isBuiltIn("Tamboril_3"));
    EXPECT_FALSE(loader.isBuiltIn("Tamboril_4"));
    // This path leads back to a file that exists, so it is false only because a name may not be a
    // path.
    EXPECT_FALSE(loader.isBuiltIn("../" + builtIn.filename().string() + "/Tamboril_3"));

    auto result = loader.openBuiltIn("Tamboril_3");
    ASSERT_TRUE(result.package) << result.error;
    EXPECT_EQ(codeMark(), "loaded");
    EXPECT_EQ(result.package->assets()->text("english", "door.locked"), "The door is locked.");
    result.package.reset();
    EXPECT_EQ(codeMark(), "unloaded");

    // The load above left "unloaded" behind, and the check after the loop needs an empty mark.
    unsetenv("TAMBORIL_TEST_CODE");
    for (std::string name : {"Tamboril_4", "Misnamed", "Cut", "", ".", "../etc/passwd", "a/b"}) {
        auto refused = loader.openBuiltIn(name);
        EXPECT_FALSE(refused.package) << name;
        EXPECT_NE(refused.error, "") << name;
    }
    EXPECT_EQ(codeMark(), "");
}

TEST_F(PackageLoaderTest, DamagedContentIsRefused) {
    auto badCatalogue = levelContents();
    badCatalogue.entries["text/english"] = std::string("key-without-end", 15);
    auto badCode = levelContents();
    badCode.entries["code.so"] = "not a module at all";
    auto badArtwork = levelContents();
    badArtwork.entries["artwork"] = "not artwork";
    // Each package is properly signed and named, so its content alone is the reason to refuse it.
    // Two of them carry the working module, so the empty mark also shows that catalogue and
    // artwork are checked before any code is loaded.
    for (auto* contents : {&badCatalogue, &badCode, &badArtwork}) {
        auto result = loader.openSigned("Tamboril_12", signedLevel(*contents));
        EXPECT_FALSE(result.package);
        EXPECT_NE(result.error, "");
    }
    EXPECT_EQ(codeMark(), "");
}

// Loading from a scope completes on a later tick, and not at all once the scope has ended.
TEST_F(PackageLoaderTest, LoadsCompleteOnALaterTickOfTheirScope) {
    writeFile(builtIn / "Tamboril_3", writePackage(levelContents("Tamboril_3")));
    Stage stage;
    std::optional<PackageResult> fromOutside, builtInResult;
    {
        Scope scope(stage);
        // The callbacks copy the result, and the copy shares the package. That keeps the code
        // loaded after the scope has ended, until the optionals are reset.
        loader.loadSigned(scope, "Tamboril_12", signedLevel(),
                          [&](const PackageResult& result) { fromOutside = result; });
        loader.loadBuiltIn(scope, "Tamboril_3", [&](const PackageResult& result) { builtInResult = result; });
        EXPECT_FALSE(fromOutside || builtInResult) << "completed inside the call";
        EXPECT_EQ(codeMark(), "");
        stage.advance(1ms);
        ASSERT_TRUE(fromOutside && builtInResult);
        EXPECT_TRUE(fromOutside->package) << fromOutside->error;
        EXPECT_TRUE(builtInResult->package) << builtInResult->error;
    }
    fromOutside.reset();
    builtInResult.reset();
    EXPECT_EQ(codeMark(), "unloaded");

    unsetenv("TAMBORIL_TEST_CODE");
    bool called = false;
    {
        Scope scope(stage);
        loader.loadSigned(scope, "Tamboril_12", signedLevel(), [&](const PackageResult&) { called = true; });
    }
    stage.advance(100ms);
    EXPECT_FALSE(called);
    EXPECT_EQ(codeMark(), "") << "nothing was loaded for a scope that had ended";
}

// The stage makes clips from the classes of a package's artwork, found by name.
TEST_F(PackageLoaderTest, ArtworkClassesAreFoundByName) {
    Artwork artwork;
    artwork.nodes.push_back(NodeData{.kind = NodeData::Kind::Clip, .name = "Ward", .className = "Ward"});
    // A class name maps to a position in nodes, here 0 for the only node. "Hall" has no such
    // mapping, so the stage cannot create it.
    artwork.classes["Ward"] = 0;
    auto contents = levelContents();
    contents.entries["artwork"] = encodeArtwork(artwork);
    auto result = loader.openSigned("Tamboril_12", signedLevel(contents));
    ASSERT_TRUE(result.package) << result.error;
    auto assets = result.package->assets();
    EXPECT_EQ(assets->artwork().classes.count("Ward"), 1u);

    Stage stage;
    EXPECT_TRUE(stage.create(assets, "Ward"));
    EXPECT_FALSE(stage.create(assets, "Hall"));
}

}  // namespace
}  // namespace tamboril
