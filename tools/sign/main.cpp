// Makes the key that packages from outside the app are signed with, and signs them.
//
//   sign keygen SECRET_FILE        writes a new secret key and prints its public key
//   sign PACKAGE SECRET_FILE [OUT] signs PACKAGE, in place unless OUT is given
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/package_file.h"

namespace {

using namespace tamboril;

int usage() {
    std::cerr << "usage: sign keygen SECRET_FILE\n"
                 "       sign PACKAGE SECRET_FILE [OUT]\n";
    return 2;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// Writes beside the target and renames, so that a package is never left half signed.
bool replaceFile(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".signing";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int keygen(const std::string& secretPath) {
    // Only its owner may read the secret, and an existing key is never overwritten.
    int file = open(secretPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
        std::cerr << "sign: cannot create " << secretPath << " (it must not exist yet)\n";
        return 1;
    }
    auto keys = makeSigningKeys();
    std::string line = keys.secretKey + "\n";
    bool written =
        !keys.secretKey.empty() && write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    written = fsync(file) == 0 && written;
    close(file);
    if (!written) {
        unlink(secretPath.c_str());
        std::cerr << "sign: cannot write " << secretPath << "\n";
        return 1;
    }
    std::cout << keys.publicKey << "\n";
    return 0;
}

int sign(const std::string& packagePath, const std::string& secretPath, const std::string& outPath) {
    auto package = readFile(packagePath);
    if (!package) {
        std::cerr << "sign: cannot read " << packagePath << "\n";
        return 1;
    }
    auto secret = readFile(secretPath);
    if (!secret) {
        std::cerr << "sign: cannot read " << secretPath << "\n";
        return 1;
    }
    while (!secret->empty() && std::isspace(static_cast<unsigned char>(secret->back()))) secret->pop_back();

    auto contents = readPackage(*package);
    if (!contents) {
        std::cerr << "sign: " << packagePath << " is not a whole package\n";
        return 1;
    }
    auto signedBytes = signPackage(*package, *secret);
    if (!signedBytes) {
        std::cerr << "sign: " << secretPath << " does not hold a secret key\n";
        return 1;
    }
    if (!replaceFile(outPath, *signedBytes)) {
        std::cerr << "sign: cannot write " << outPath << "\n";
        return 1;
    }
    std::cerr << "sign: signed " << contents->name << " version " << contents->version << " into " << outPath << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "keygen") return keygen(argv[2]);
    if (argc == 3 || argc == 4) return sign(argv[1], argv[2], argc == 4 ? argv[3] : argv[1]);
    return usage();
}
