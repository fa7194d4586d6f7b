// The tile door's rules and hint pictures are games: each small door is the one before it after the
// tap it rings, by the door's own rule, and the last is solved. Read from the pictures' source, where
// each door is written as the frames of its seventeen cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level1/code/boards.h"

namespace tamboril::level1 {
namespace {

using boards::GraphBoard;

struct Door {
    std::vector<int> pieces;  // cells 1 to 17
    int ringed = 0;           // the cell whose tile the picture asks to tap, 0 for none
};

// The cells' places on a door as the pictures draw it, cell 1 first.
const int kPlaces[17][2] = {{-200, -200}, {-100, -200}, {-200, -100}, {-100, -100}, {0, 0},     {100, -100},
                            {100, -200},  {200, -200},  {200, -100},  {100, 100},   {200, 100}, {200, 200},
                            {100, 200},   {-100, 100},  {-100, 200},  {-200, 200},  {-200, 100}};

int indent(const std::string& line) {
    return static_cast<int>(line.find_first_not_of(' '));
}

// The doors drawn on frame `frame` of the hint clip, in the order they are written.
std::vector<Door> doorsOn(int frame) {
    std::ifstream file(LEVEL1_HINTS);
    EXPECT_TRUE(file) << LEVEL1_HINTS;
    std::vector<Door> doors;
    std::string line;
    int groupIndent = -1;
    int doorIndent = -1;
    while (std::getline(file, line)) {
        if (line.find_first_not_of(' ') == std::string::npos || line[indent(line)] == '#') continue;
        int at = indent(line);
        if (groupIndent >= 0 && at <= groupIndent) groupIndent = -1;
        if (doorIndent >= 0 && at <= doorIndent) doorIndent = -1;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "group") {
            std::string options;
            std::getline(words, options);
            if (groupIndent < 0 && (options + " ").find(" on=" + std::to_string(frame) + " ") != std::string::npos)
                groupIndent = at;
            continue;
        }
        if (groupIndent < 0) continue;
        std::string name;
        words >> name;
        if (word == "use" && name == "l1htBoard51") {
            std::string x, y, scale;
            words >> x >> y >> scale;
            Door door;
            for (int cell = 0; cell < 17; ++cell) {
                int piece = 0;
                words >> piece;
                door.pieces.push_back(piece);
            }
            EXPECT_TRUE(words) << line;
            doors.push_back(door);
            doorIndent = at;
        } else if (doorIndent >= 0 && word == "draw" && name == "l1ht_ring") {
            std::string place;
            words >> place;
            int x = 0, y = 0;
            EXPECT_EQ(std::sscanf(place.c_str(), "at=%d,%d", &x, &y), 2) << line;
            for (int cell = 1; cell <= 17; ++cell)
                if (kPlaces[cell - 1][0] == x && kPlaces[cell - 1][1] == y) doors.back().ringed = cell;
            EXPECT_NE(doors.back().ringed, 0) << "a ring on no cell: " << line;
        }
    }
    return doors;
}

GraphBoard boardOf(const Door& door) {
    GraphBoard::Layout layout = boards::level1::sortingSlide();
    layout.start = door.pieces;
    return GraphBoard(layout);
}

void expectOneGame(int frame, const std::vector<Door>& doors) {
    ASSERT_GE(doors.size(), 2u) << "frame " << frame;
    for (std::size_t i = 0; i + 1 < doors.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", door " + std::to_string(i + 1));
        GraphBoard board = boardOf(doors[i]);
        ASSERT_FALSE(board.solved());
        int from = doors[i].ringed;
        ASSERT_NE(from, 0) << "no tile to tap is ringed";
        std::optional<int> to = board.firstMoveFrom(from);
        ASSERT_TRUE(to) << "the ringed tile in cell " << from << " cannot move";
        ASSERT_TRUE(board.move(from, *to));
        EXPECT_EQ(board.pieces(), boardOf(doors[i + 1]).pieces()) << "the next door is not this one after the tap";
    }
    EXPECT_TRUE(boardOf(doors.back()).solved()) << "frame " << frame << " ends unsolved";
    EXPECT_EQ(doors.back().ringed, 0) << "frame " << frame << " asks for a tap on the solved door";
}

TEST(TileDoorPictures, TheRulesPlayOneShortGameToTheSolvedDoor) {
    std::vector<Door> doors = doorsOn(6);
    expectOneGame(6, doors);
}

TEST(TileDoorPictures, TheHintPlaysFromTheStartToTheSolvedDoor) {
    std::vector<Door> doors = doorsOn(12);
    ASSERT_FALSE(doors.empty());
    EXPECT_EQ(boardOf(doors.front()).pieces(), GraphBoard(boards::level1::sortingSlide()).pieces());
    expectOneGame(12, doors);
    EXPECT_EQ(doors.size(), 28u);  // the 27 taps of a shortest way, and the door they leave
}

}  // namespace
}  // namespace tamboril::level1
