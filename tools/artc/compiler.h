#pragma once

// Compiles source folders (art/, text/) into one package.

#include <optional>
#include <string>
#include <vector>

#include "platform/package_file.h"
#include "tools/artc/diagnostics.h"

namespace tamboril::artc {

struct CompileOptions {
    std::string name;
    std::string version = "1";
    std::vector<std::string> folders;
    std::vector<std::string> sounds;  // rendered .ogg files
    std::string code;                 // a loadable module, or empty
    std::string cacheFolder;          // baked pictures by content; empty for none
    int jobs = 0;                     // 0 for one a core
};

struct CompileStatistics {
    int pictures = 0;
    int baked = 0;  // the rest came from the cache
};

// Nothing when a source is bad; the diagnostics then say which and where.
std::optional<PackageContents> compilePackage(const CompileOptions& options, Diagnostics& diagnostics,
                                              CompileStatistics* statistics = nullptr);

}  // namespace tamboril::artc
