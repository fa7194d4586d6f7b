/*
 * Runs the signing tool as a separate process and judges its work through PackageLoader, which
 * must accept a package only once it has been signed with the matching key. Each test works in a
 * temporary folder of its own process, made before it and deleted after it. Keys are created by
 * the tool itself, so key generation, signing and checking are tested as one chain.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/package.h"
#include "platform/package_file.h"
#include "tests/common/files.h"

namespace tamboril {
namespace {

namespace fs = std::filesystem;

struct Run {
    // Stays -1 if the tool could not be started or did not exit normally.
    int status = -1;
    std::string out;
};

// Runs the tool with these arguments (quoted for the shell), keeping what it prints on standard output.
Run sign(const std::vector<std::string>& arguments) {
    std::string command = SIGN_TOOL;
    // Single quotes keep spaces in paths together; an argument must not itself contain one.
    for (const auto& argument : arguments) command += " '" + argument + "'";
    // Error messages are dropped, so out holds only the standard output, which for keygen is the
    // public key.
    command += " 2>/dev/null";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SignTool : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // Must stay the first of the three paths: members are initialised in order of declaration, and
    // the other two are built from it.
    fs::path folder = fs::temp_directory_path() / ("tamboril-sign-" + std::to_string(getpid()));
    fs::path secret = folder / "secret";
    fs::path package = folder / "Tamboril_20";
};

TEST_F(SignTool, KeyThatSignsWhatTheLoaderAccepts) {
    auto made = sign({"keygen", secret.string()});
    ASSERT_EQ(made.status, 0);
    ASSERT_EQ(made.out.size(), 65u) << made.out;  // 64 hex digits and a new line
    // The new line is cut off, since the loader is given the 64 digits alone.
    std::string publicKey = made.out.substr(0, 64);
    struct stat info {};
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner may read the secret";

    // The contents are compared as well as the status: replacing the key would make everything
    // signed with it impossible to extend with the same key.
    auto before = readFile(secret);
    EXPECT_NE(sign({"keygen", secret.string()}).status, 0) << "an existing key is kept";
    EXPECT_EQ(readFile(secret), before);

    PackageContents contents{.name = "Tamboril_20", .version = "2", .entries = {{"pictures/0.webp", "picture"}}};
    writeFile(package, writePackage(contents));
    PackageLoader loader(folder.string(), publicKey);
    // The unsigned package has to be refused first, or the acceptance below would prove nothing
    // about the signature.
    EXPECT_FALSE(loader.isAuthentic("Tamboril_20", readFile(package)));

    // With a third argument the result goes to that path and the input stays as it was; without
    // one the package itself is rewritten.
    auto copy = folder / "signed";
    ASSERT_EQ(sign({package.string(), secret.string(), copy.string()}).status, 0);
    EXPECT_TRUE(loader.isAuthentic("Tamboril_20", readFile(copy)));
    EXPECT_FALSE(loader.isAuthentic("Tamboril_20", readFile(package))) << "the original is left alone";

    ASSERT_EQ(sign({package.string(), secret.string()}).status, 0);
    EXPECT_TRUE(loader.isAuthentic("Tamboril_20", readFile(package))) << "signed in place";
}

TEST_F(SignTool, RefusesWhatItCannotSign) {
    // A valid key is needed so that the junk and the absent package are refused for their own sake
    // and not for the key's.
    ASSERT_EQ(sign({"keygen", secret.string()}).status, 0);
    writeFile(package, writePackage({.name = "Tamboril_20"}));
    writeFile(folder / "junk", "not a package");
    writeFile(folder / "bad-secret", "abcdef\n");

    EXPECT_EQ(sign({(folder / "junk").string(), secret.string()}).status, 1);
    EXPECT_EQ(readFile(folder / "junk"), "not a package");
    EXPECT_EQ(sign({package.string(), (folder / "bad-secret").string()}).status, 1);
    EXPECT_EQ(sign({package.string(), (folder / "absent").string()}).status, 1);
    EXPECT_EQ(sign({(folder / "absent").string(), secret.string()}).status, 1);
    EXPECT_EQ(sign({"keygen", (folder / "no-such-folder" / "secret").string()}).status, 1);
    // Status 2 marks a call without arguments, while work that was attempted and failed gives 1.
    EXPECT_EQ(sign({}).status, 2);
    // After all the refused calls, the good package must still be readable and carry no signature.
    EXPECT_FALSE(readPackage(readFile(package)).value().entries.contains("signature"));
}

}  // namespace
}  // namespace tamboril
