// The desktop program.
#include "app/app.h"

int main(int argc, char** argv) {
    return tamboril::runGame(argc, argv);
}
