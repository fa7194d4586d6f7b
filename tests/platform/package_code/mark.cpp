// Stands for a level's code: it runs as soon as it is loaded, so the loader's tests can tell whether it
// ever was, and whether it was unloaded again.
#include <cstdlib>

#include "platform/package_file.h"

namespace {

struct Mark {
    Mark() { setenv("TAMBORIL_TEST_CODE", "loaded", 1); }
    ~Mark() { setenv("TAMBORIL_TEST_CODE", "unloaded", 1); }
} mark;

}  // namespace

extern "C" int tamboril_test_answer() {
    return 42;
}

// Level code calls the platform that the game itself runs on.
extern "C" int tamboril_test_uses_platform() {
    return static_cast<int>(tamboril::encodeCatalogue({{"key", "text"}}).size());
}
