// The package reader: an archive from anywhere is read whole, with its artwork and catalogues, or refused;
// a signature check of it never accepts what no key signed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/package.h"
#include "platform/package_file.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tamboril;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // One key for the whole run; the fuzzer cannot sign with its secret half.
    static const SigningKeys keys = makeSigningKeys();

    // Everything the loader reads of a package, short of running its code.
    PackageResult opened = PackageLoader::openWithoutCode(bytes);
    if (opened.package) {
        const std::shared_ptr<const Assets> assets = opened.package->assets();
        static_cast<void>(assets->artwork());
        static_cast<void>(assets->text("en", "title"));
    }
    fuzz::require(!readSignedPackage(bytes, keys.publicKey), "an archive signed by nobody is refused");
    return 0;
}
