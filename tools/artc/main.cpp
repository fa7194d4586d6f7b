// artc: compiles source folders into a package.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/artc/compiler.h"

namespace {

void usage() {
    std::cerr << "usage: artc --name NAME --out FILE [--version V] [--cache FOLDER] [--jobs N] [--code MODULE]\n"
                 "            [--sound FILE.ogg]... FOLDER...\n"
                 "Each FOLDER may hold art/*.svg, art/*.clips and text/*.po; docs/artwork.md describes them.\n";
}

}  // namespace

// Reads the options, compiles, prints what was reported and writes the package. The exit code is 0
// for success or help, 1 when compiling or writing failed, and 2 for a bad command line.
int main(int argc, char** argv) {
    tamboril::artc::CompileOptions options;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index on, so that the value is not read again as an argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "artc: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--name") {
            options.name = value();
        } else if (arg == "--out") {
            out = value();
        } else if (arg == "--version") {
            options.version = value();
        } else if (arg == "--cache") {
            options.cacheFolder = value();
        } else if (arg == "--jobs") {
            // atoi gives 0 for text that is no number, which then means one job a core.
            options.jobs = std::atoi(value().c_str());
        } else if (arg == "--code") {
            options.code = value();
        } else if (arg == "--sound") {
            options.sounds.push_back(value());
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg.starts_with("--")) {
            std::cerr << "artc: unknown option " << arg << "\n";
            usage();
            return 2;
        } else {
            options.folders.push_back(arg);
        }
    }
    if (options.name.empty() || out.empty()) {
        usage();
        return 2;
    }

    tamboril::artc::Diagnostics diagnostics;
    tamboril::artc::CompileStatistics statistics;
    auto package = tamboril::artc::compilePackage(options, diagnostics, &statistics);
    // By file and line, as one would read them.
    auto place = [](const std::string& message) {
        std::size_t colon = message.find(':');
        std::string file = message.substr(0, colon);
        return std::pair{file, colon == std::string::npos ? 0 : std::atoi(message.c_str() + colon + 1)};
    };
    // Stable, so that several errors on one line stay in the order in which they were reported.
    std::stable_sort(diagnostics.errors.begin(), diagnostics.errors.end(),
                     [&](const std::string& a, const std::string& b) { return place(a) < place(b); });
    // A bad line in a repeat is one fault, however often it is repeated.
    diagnostics.errors.erase(std::unique(diagnostics.errors.begin(), diagnostics.errors.end()),
                             diagnostics.errors.end());
    // Warnings are printed whether or not there is a package.
    for (const auto& warning : diagnostics.warnings) std::cerr << warning << "\n";
    for (const auto& error : diagnostics.errors) std::cerr << error << "\n";
    if (!package) return 1;

    std::string bytes = tamboril::writePackage(*package);
    std::filesystem::path target(out);
    std::error_code error;
    // A failure here is not reported at once: the file below then cannot be opened, and that is.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // Written beside the target and renamed when complete, so a write that fails halfway leaves an
    // earlier package as it was.
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        // The block ends the stream's life, which writes out what is still buffered and closes the
        // file before the rename.
        std::ofstream file(temporary, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::cerr << "artc: cannot write " << temporary.string() << "\n";
            return 1;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::cerr << "artc: cannot write " << out << ": " << error.message() << "\n";
        return 1;
    }
    std::cout << "artc: " << options.name << ": " << statistics.pictures << " pictures, " << statistics.baked
              << " baked\n";
    return 0;
}
