// build/preview: draws a class of a built package, as docs/artwork.md ("Looking at it") describes.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/desktop/paths.h"
#include "tools/preview/preview.h"

namespace {

int run(int argc, char** argv) {
    using namespace tamboril::preview;
    auto parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "preview: " << *error << "\n";
        return 1;
    }
    const Request& request = std::get<Request>(parsed);
    Result result = render(request, tamboril::builtInPackageDirectory());
    for (const auto& warning : result.warnings) std::cerr << "preview: warning: " << warning << "\n";
    if (result.error) {
        std::cerr << "preview: " << *result.error << "\n";
        return 1;
    }
    if (auto error = result.image->writePng(request.out)) {
        std::cerr << "preview: " << *error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A package or picture that cannot be read ends the run with its reason, not with an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "preview: " << error.what() << "\n";
        return 1;
    }
}
