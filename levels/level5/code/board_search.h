#pragma once

// A way to the goal of a board too large to search whole: the rows of the sideboard (30 tokens of three
// kinds) and the arms around the cabinet's selector. A best-first search, weighted toward the positions
// with the fewest pieces out of place, finds a way of a few dozen moves in some thousand positions; it
// need not be the shortest, only short enough for the test driver to play it out.
#include <cstddef>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamboril::level5 {

template <class Board>
struct BoardSearch {
    int moves = 0;                                 // moves are numbered 0 .. moves - 1
    std::function<bool(Board&, int move)> apply;   // false when the board refuses the move
    std::function<std::string(const Board&)> key;  // equal for equal positions
    std::function<int(const Board&)> outOfPlace;   // 0 once solved
    int weight = 8;                                // how much nearness counts against the moves made
    std::size_t positionLimit = 400'000;

    std::optional<std::vector<int>> way(const Board& start) const {
        struct Node {
            Board board;
            int made;
            int parent;
            int move;
        };
        std::vector<Node> nodes{{start, 0, -1, 0}};
        std::unordered_map<std::string, int> seen{{key(start), 0}};
        using Entry = std::pair<int, int>;  // priority, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        open.push({weight * outOfPlace(start), 0});
        while (!open.empty() && nodes.size() < positionLimit) {
            int at = open.top().second;
            open.pop();
            if (outOfPlace(nodes[static_cast<std::size_t>(at)].board) == 0) {
                std::vector<int> found;
                for (int n = at; nodes[static_cast<std::size_t>(n)].parent >= 0;
                     n = nodes[static_cast<std::size_t>(n)].parent)
                    found.insert(found.begin(), nodes[static_cast<std::size_t>(n)].move);
                return found;
            }
            for (int m = 0; m < moves; ++m) {
                Board next = nodes[static_cast<std::size_t>(at)].board;
                if (!apply(next, m)) continue;
                if (!seen.emplace(key(next), static_cast<int>(nodes.size())).second) continue;
                int made = nodes[static_cast<std::size_t>(at)].made + 1;
                open.push({made + weight * outOfPlace(next), static_cast<int>(nodes.size())});
                nodes.push_back({std::move(next), made, at, m});
            }
        }
        return std::nullopt;
    }

    // The way found last, kept while the board follows it.
    struct Way {
        std::vector<int> moves;
        std::string from;  // the position it starts from
    };
    // The next move on the way to the goal, searched anew when the board has left the way; -1 when the
    // board is solved or no way was found.
    int next(const Board& board, Way& way) const {
        if (way.moves.empty() || way.from != key(board)) way.moves = this->way(board).value_or(std::vector<int>{});
        if (way.moves.empty()) return -1;
        int move = way.moves.front();
        Board after = board;
        apply(after, move);
        way.moves.erase(way.moves.begin());
        way.from = key(after);
        return move;
    }
};

}  // namespace tamboril::level5
