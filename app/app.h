#pragma once

#include <functional>

namespace tamboril {

// What a caller may watch of the running game, as the benchmark does.
struct GameWatch {
    // After each picture is presented; false closes the game as the window's close button would.
    std::function<bool()> presented;
};

// Reads the settings and the arguments, opens the window and runs the game until it is closed; the
// program's exit status.
int runGame(int argc, char** argv, const GameWatch& watch = {});

}  // namespace tamboril
