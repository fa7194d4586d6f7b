// The tile door's rules and hint pictures and the bench's hint are games: each small board is the one
// before it after the move whose piece it rings, by the board's own rule, and the last is solved. Read
// from the pictures' source, where each board is written as the frames of its cells.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "levels/level1/code/boards.h"

namespace tamboril::level1 {
namespace {

using boards::GraphBoard;

struct Door {
    std::vector<int> pieces;  // cells from 1
    int ringed = 0;           // the cell whose piece the picture asks to move, 0 for none
};

using Places = std::vector<std::pair<int, int>>;

// The cells' places on a door and on the bench as the pictures draw them, cell 1 first.
const Places kDoorPlaces = {{-200, -200}, {-100, -200}, {-200, -100}, {-100, -100}, {0, 0},     {100, -100},
                            {100, -200},  {200, -200},  {200, -100},  {100, 100},   {200, 100}, {200, 200},
                            {100, 200},   {-100, 100},  {-100, 200},  {-200, 200},  {-200, 100}};
const Places kBenchPlaces = {{450, 230}, {250, 230}, {450, 450},  {660, 450},
                             {860, 450}, {660, 230}, {1030, 290}, {1030, 560}};

int indent(const std::string& line) {
    return static_cast<int>(line.find_first_not_of(' '));
}

// The boards drawn by `component` on frame `frame` of the hint clip, in the order they are written.
std::vector<Door> doorsOn(int frame, const std::string& component = "l1htBoard51", const Places& places = kDoorPlaces) {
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
        if (word == "use" && name == component) {
            std::string x, y, scale;
            words >> x >> y >> scale;
            Door door;
            for (std::size_t cell = 0; cell < places.size(); ++cell) {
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
            std::size_t comma = place.find(',');
            bool placed = place.starts_with("at=") && comma != std::string::npos;
            EXPECT_TRUE(placed) << line;
            if (!placed) continue;
            int x = std::stoi(place.substr(3, comma - 3));
            int y = std::stoi(place.substr(comma + 1));
            for (std::size_t cell = 0; cell < places.size(); ++cell)
                if (places[cell] == std::pair{x, y}) doors.back().ringed = static_cast<int>(cell) + 1;
            EXPECT_NE(doors.back().ringed, 0) << "a ring on no cell: " << line;
        }
    }
    return doors;
}

GraphBoard boardOf(const Door& door, GraphBoard::Layout layout = boards::level1::sortingSlide()) {
    layout.start = door.pieces;
    return GraphBoard(layout);
}

void expectOneGame(int frame, const std::vector<Door>& doors,
                   const GraphBoard::Layout& layout = boards::level1::sortingSlide()) {
    ASSERT_GE(doors.size(), 2u) << "frame " << frame;
    for (std::size_t i = 0; i + 1 < doors.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", door " + std::to_string(i + 1));
        GraphBoard board = boardOf(doors[i], layout);
        ASSERT_FALSE(board.solved());
        int from = doors[i].ringed;
        ASSERT_NE(from, 0) << "no tile to tap is ringed";
        // Some legal move of the ringed piece leaves the next board.
        const std::vector<int> next = boardOf(doors[i + 1], layout).pieces();
        bool found = false;
        for (int to = 1; to <= board.cells() && !found; ++to) {
            GraphBoard moved = board;
            found = moved.move(from, to) && moved.pieces() == next;
        }
        EXPECT_TRUE(found) << "the next board is not this one after a move of the piece in cell " << from;
    }
    EXPECT_TRUE(boardOf(doors.back(), layout).solved()) << "frame " << frame << " ends unsolved";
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

TEST(BenchPictures, TheHintMovesFromTheStartToTheSolvedBench) {
    std::vector<Door> benches = doorsOn(11, "l1htBench53", kBenchPlaces);
    ASSERT_FALSE(benches.empty());
    EXPECT_EQ(benches.front().pieces, boards::level1::tokenSlide().start);
    expectOneGame(11, benches, boards::level1::tokenSlide());
    EXPECT_EQ(benches.size(), 18u);  // the 17 moves of a shortest way, and the bench they leave
}

}  // namespace
}  // namespace tamboril::level1
