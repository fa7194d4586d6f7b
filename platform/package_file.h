#pragma once

// The file that holds one package. The asset compiler and the signing tool write it; PackageLoader reads it.
//
// A package is a zip archive of named entries:
//   "manifest"            name, version and interface version
//   "artwork"             encodeArtwork() of its clips and pictures
//   "pictures/<n>.webp"   baked pictures, as PictureData::entry names them
//   "sound/<name>.ogg"    effects and music, as Assets::soundEntry names them
//   "text/<languageId>"   a catalogue: key, NUL, text, NUL, repeated, sorted by key
//   "code.so"             a level's or a promotion's code, a loadable module
//   "signature"           for a package from outside the app: Ed25519 over the name, version, interface
//                         version and a digest of every other entry
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/package.h"

namespace tamboril {

struct PackageContents {
    std::string name;
    std::string version = "1";
    int interfaceVersion = packageInterfaceVersion;
    std::map<std::string, std::string, std::less<>> entries;  // without "manifest" and "signature"
};

// The archive, unsigned.
std::string writePackage(const PackageContents& contents);
// The contents of a whole, consistent archive; a signature, if any, is not checked here.
std::optional<PackageContents> readPackage(std::string_view bytes);

struct SigningKeys {
    std::string publicKey;  // hex
    std::string secretKey;  // hex
};
SigningKeys makeSigningKeys();
// The archive with its signature replaced; nothing for a bad key or archive.
std::optional<std::string> signPackage(std::string_view bytes, std::string_view secretKeyHex);
// The contents, only when the archive is whole and carries a good signature by that key.
std::optional<PackageContents> readSignedPackage(std::string_view bytes, std::string_view publicKeyHex);

std::string encodeCatalogue(const std::map<std::string, std::string, std::less<>>& texts);
std::optional<std::map<std::string, std::string, std::less<>>> decodeCatalogue(std::string_view bytes);

}  // namespace tamboril
