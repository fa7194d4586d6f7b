#pragma once

// Breadth-first search over a board's positions, to show that a goal can be reached and in how few
// moves. Only for boards small enough to list every position.

#include <optional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamboril::boards::search {

// `moves(board)` gives every board one legal move away; `key(board)` names a position.
template <class Board, class Moves, class Key>
std::optional<int> fewestMoves(const Board& start, Moves moves, Key key) {
    using K = decltype(key(start));
    std::unordered_map<K, int> seen{{key(start), 0}};
    std::queue<std::pair<Board, int>> open;
    open.emplace(start, 0);
    while (!open.empty()) {
        auto [b, depth] = std::move(open.front());
        open.pop();
        if (b.solved()) return depth;
        for (Board& next : moves(b)) {
            if (seen.emplace(key(next), depth + 1).second) open.emplace(std::move(next), depth + 1);
        }
    }
    return std::nullopt;
}

}  // namespace tamboril::boards::search
