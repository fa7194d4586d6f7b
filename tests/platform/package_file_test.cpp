/*
 * Writes packages to bytes and reads them back, then spoils those bytes to check that the readers
 * refuse them. The package tests start from the same sample contents, which pass through
 * writePackage, signPackage and readSignedPackage; text catalogues take their own path through
 * encodeCatalogue and decodeCatalogue. A reader shows a refusal by an empty result.
 */
#include "platform/package_file.h"

#include <gtest/gtest.h>

namespace tamboril {
namespace {

PackageContents sample() {
    PackageContents contents;
    contents.name = "Sample";
    contents.version = "3";
    // The length 9 is given because the data starts with a NUL, where a plain C string would end.
    // Together the entries cover binary, long and empty data.
    contents.entries["artwork"] = std::string("\0\1\2 bytes", 9);
    contents.entries["pictures/1.webp"] = std::string(5000, 'x');
    contents.entries["empty"] = "";
    return contents;
}

TEST(PackageFile, RoundTripKeepsNameVersionAndEntries) {
    auto bytes = writePackage(sample());
    ASSERT_FALSE(bytes.empty());
    auto back = readPackage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Sample");
    EXPECT_EQ(back->version, "3");
    EXPECT_EQ(back->interfaceVersion, packageInterfaceVersion);
    EXPECT_EQ(back->entries, sample().entries);
    EXPECT_EQ(writePackage(sample()), bytes) << "the same contents give the same bytes";
}

TEST(PackageFile, DamagedArchivesAreRefused) {
    auto bytes = writePackage(sample());
    EXPECT_FALSE(readPackage(bytes.substr(0, bytes.size() / 2)));
    EXPECT_FALSE(readPackage(""));
    EXPECT_FALSE(readPackage("not an archive at all"));
}

TEST(PackageFile, SignatureCoversContentAndManifest) {
    auto keys = makeSigningKeys();
    auto other = makeSigningKeys();
    auto signedBytes = signPackage(writePackage(sample()), keys.secretKey);
    ASSERT_TRUE(signedBytes);
    EXPECT_TRUE(readSignedPackage(*signedBytes, keys.publicKey));
    EXPECT_FALSE(readSignedPackage(*signedBytes, other.publicKey));
    EXPECT_FALSE(readSignedPackage(writePackage(sample()), keys.publicKey)) << "unsigned";

    // Flipping one bit near the start, in the middle and near the end must each break the signed
    // package.
    for (std::size_t at : {std::size_t{40}, signedBytes->size() / 2, signedBytes->size() - 30}) {
        auto tampered = *signedBytes;
        tampered[at] = static_cast<char>(tampered[at] ^ 0x20);
        EXPECT_FALSE(readSignedPackage(tampered, keys.publicKey)) << "byte " << at;
    }
}

TEST(PackageFile, CatalogueRoundTripAndDamage) {
    std::map<std::string, std::string, std::less<>> texts{{"title.play", "Play"}, {"empty", ""}, {"ar", "العب"}};
    auto back = decodeCatalogue(encodeCatalogue(texts));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, texts);
    // Two malformed catalogues: a text with no closing NUL, and an empty key before its text.
    EXPECT_FALSE(decodeCatalogue(std::string("key\0no end", 10)));
    EXPECT_FALSE(decodeCatalogue(std::string("\0text\0", 6)));
}

}  // namespace
}  // namespace tamboril
