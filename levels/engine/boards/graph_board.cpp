/*
 * Builds the links between cells, applies moves to the pieces standing on them, and searches for a
 * way from the current position to the goal. Cells count from 1 while the vectors count from 0,
 * hence the cell - 1 throughout. canMove is the one test of a move: move, firstMoveFrom and the
 * search all go through it, so a change to the rule reaches them together. The search plays on
 * copies of the board and leaves the board itself as it was.
 */
#include "levels/engine/boards/graph_board.h"

#include <algorithm>
#include <queue>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace tamboril::boards {

// An edge is entered at both of its cells, so the result is symmetric. The order of the edges
// becomes the order of the neighbours, which firstMoveFrom follows, so reordering them can change
// where a tap sends a piece. A repeated edge is listed twice.
Links Links::fromEdges(int cells, const std::vector<std::pair<int, int>>& edges) {
    Links links{std::vector<std::vector<int>>(static_cast<std::size_t>(cells))};
    for (auto [a, b] : edges) {
        if (a < 1 || b < 1 || a > cells || b > cells || a == b) throw std::invalid_argument("links: bad edge");
        links.neighbours[static_cast<std::size_t>(a - 1)].push_back(b);
        links.neighbours[static_cast<std::size_t>(b - 1)].push_back(a);
    }
    return links;
}

Links Links::complete(int cells) {
    Links links{std::vector<std::vector<int>>(static_cast<std::size_t>(cells))};
    for (int a = 1; a <= cells; ++a) {
        for (int b = 1; b <= cells; ++b) {
            if (a != b) links.neighbours[static_cast<std::size_t>(a - 1)].push_back(b);
        }
    }
    return links;
}

Links Links::grid(int rows, int columns) {
    std::vector<std::pair<int, int>> edges;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int cell = r * columns + c + 1;
            // Only the right and lower neighbours are added, as fromEdges enters the way back. In
            // a 3 by 3 grid, row 1 and column 1 give cell 5, with edges to 6 and 8.
            if (c + 1 < columns) edges.emplace_back(cell, cell + 1);
            if (r + 1 < rows) edges.emplace_back(cell, cell + columns);
        }
    }
    return fromEdges(rows * columns, edges);
}

// The highest cell named sets the number of cells; a lower one that is in no group stays without
// links. Groups that share a cell are joined through it.
Links Links::cliques(const std::vector<std::vector<int>>& groups) {
    int cells = 0;
    for (const auto& g : groups) {
        for (int c : g) cells = std::max(cells, c);
    }
    std::vector<std::pair<int, int>> edges;
    for (const auto& g : groups) {
        for (std::size_t i = 0; i < g.size(); ++i) {
            for (std::size_t j = i + 1; j < g.size(); ++j) edges.emplace_back(g[i], g[j]);
        }
    }
    return fromEdges(cells, edges);
}

bool Links::linked(int from, int to) const {
    if (from < 1 || from > cells()) return false;
    const auto& n = neighbours[static_cast<std::size_t>(from - 1)];
    return std::find(n.begin(), n.end(), to) != n.end();
}

// Also false for a neighbour out of range or a cell linked to itself. The search from both ends
// relies on this, as it walks moves backwards.
bool Links::symmetric() const {
    for (int a = 1; a <= cells(); ++a) {
        for (int b : neighbours[static_cast<std::size_t>(a - 1)]) {
            if (b < 1 || b > cells() || b == a || !linked(b, a)) return false;
        }
    }
    return true;
}

GraphBoard::GraphBoard(Layout layout) {
    auto n = static_cast<std::size_t>(layout.links.cells());
    if (layout.start.size() != n || layout.goal.size() != n)
        throw std::invalid_argument("graph board: one start and one goal value per cell");
    // A goal that asks for more of a piece than the board holds can never be met.
    for (int value : layout.goal) {
        if (value == kAnyPiece) continue;
        if (std::count(layout.goal.begin(), layout.goal.end(), value) >
            std::count(layout.start.begin(), layout.start.end(), value))
            throw std::invalid_argument("graph board: its goal needs pieces it does not hold");
    }
    pieces_ = layout.start;
    // The pieces are copied first because the layout is moved from here. Copies of a board share
    // this constant layout, so the many copies made by the search duplicate only their pieces.
    layout_ = std::make_shared<const Layout>(std::move(layout));
}

int GraphBoard::piece(int cell) const {
    return pieces_.at(static_cast<std::size_t>(cell - 1));
}

// An empty cell cannot be moved from under either rule. Swap allows any linked target, Slide only
// an empty one.
bool GraphBoard::canMove(int from, int to) const {
    if (from < 1 || from > cells() || to < 1 || to > cells()) return false;
    if (isEmpty(from) || !layout_->links.linked(from, to)) return false;
    return layout_->rule == Rule::Swap || isEmpty(to);
}

bool GraphBoard::move(int from, int to) {
    if (!canMove(from, to)) return false;
    // One exchange serves both rules: in a slide the empty value goes back to the cell the piece
    // left.
    std::swap(pieces_[static_cast<std::size_t>(from - 1)], pieces_[static_cast<std::size_t>(to - 1)]);
    return true;
}

// Neighbour order decides, not distance or the goal. If cell 5 lists 4, 7 and 8 and both 4 and 7
// are empty under Slide, its piece goes to 4.
std::optional<int> GraphBoard::firstMoveFrom(int from) const {
    if (from < 1 || from > cells()) return std::nullopt;
    for (int to : layout_->links.neighbours[static_cast<std::size_t>(from - 1)]) {
        if (canMove(from, to)) return to;
    }
    return std::nullopt;
}

bool GraphBoard::solved() const {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (layout_->goal[i] != kAnyPiece && layout_->goal[i] != pieces_[i]) return false;
    }
    return true;
}

namespace {

// A position as a text, one character a cell, for the search's tables.
std::string keyOf(const std::vector<int>& pieces) {
    std::string key;
    key.reserve(pieces.size());
    for (int piece : pieces) key.push_back(static_cast<char>(piece));
    return key;
}

}  // namespace

// First a breadth-first search from both ends, when the goal is one position and every move can be
// undone by the move back, which finds the fewest moves on a small board; from the start alone when the
// goal accepts any piece somewhere or a tap chooses among several empty cells. A board too large for
// that within a part of the limit is searched best first, by how many cells are still wrong: a way
// that is not the shortest, but found soon.
std::optional<std::vector<GraphBoard::Move>> GraphBoard::solution(bool firstMovesOnly,
                                                                  std::size_t positionLimit) const {
    // An empty way means already solved, while nullopt means no way was found.
    if (solved()) return std::vector<Move>{};
    auto movesFrom = [&](const GraphBoard& board) {
        std::vector<Move> moves;
        for (int from = 1; from <= board.cells(); ++from) {
            if (firstMovesOnly) {
                if (auto to = board.firstMoveFrom(from)) moves.push_back({from, *to});
                continue;
            }
            for (int to : layout_->links.neighbours[static_cast<std::size_t>(from - 1)]) {
                if (board.canMove(from, to)) moves.push_back({from, to});
            }
        }
        return moves;
    };
    const bool anyPiece = std::count(layout_->goal.begin(), layout_->goal.end(), kAnyPiece) > 0;
    const long empties = std::count(pieces_.begin(), pieces_.end(), layout_->empty);
    // A tap move may have no tap back when several cells are empty: a piece tapped from 4 to 3
    // goes on to an empty 1 if 3 lists 1 before 4.
    const bool fromBothEnds = !anyPiece && !(firstMovesOnly && empties > 1) && layout_->links.symmetric();
    // Both sides count together against this share, which leaves most of the limit to the
    // best-first search.
    const std::size_t breadthLimit = positionLimit / 40;
    const std::string startKey = keyOf(pieces_);

    // Each side keeps, for every position it reached, the position it came from and the move between.
    struct Step {
        std::string previous;
        Move move;
    };
    std::unordered_map<std::string, Step> fromStart{{startKey, {}}}, fromGoal;
    auto wayTo = [&](std::string at) {
        std::vector<Move> moves;
        while (at != startKey) {
            const Step& step = fromStart.at(at);
            moves.push_back(step.move);
            at = step.previous;
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    };
    {
        std::vector<GraphBoard> startFront{*this}, goalFront;
        if (fromBothEnds) {
            GraphBoard goal = *this;
            goal.pieces_ = layout_->goal;
            fromGoal.emplace(keyOf(goal.pieces_), Step{});
            goalFront.push_back(goal);
        }
        auto met = [&](const std::string& at) {
            std::vector<Move> moves = wayTo(at);
            // The goal side stored each move as made from the goal; the way there is the move back.
            for (std::string on = at; !fromGoal.at(on).previous.empty();) {
                const Step& step = fromGoal.at(on);
                moves.push_back({step.move.to, step.move.from});
                on = step.previous;
            }
            return moves;
        };
        while (!startFront.empty() && !(fromBothEnds && goalFront.empty())) {
            // The smaller front grows by one whole layer, which keeps both tables small.
            bool startSide = !fromBothEnds || startFront.size() <= goalFront.size();
            auto& front = startSide ? startFront : goalFront;
            auto& seen = startSide ? fromStart : fromGoal;
            auto& other = startSide ? fromGoal : fromStart;
            std::vector<GraphBoard> next;
            for (const GraphBoard& board : front) {
                std::string key = keyOf(board.pieces_);
                for (Move move : movesFrom(board)) {
                    GraphBoard after = board;
                    after.move(move.from, move.to);
                    std::string afterKey = keyOf(after.pieces_);
                    // Layers are searched in order, so the first way to a position has the fewest
                    // moves and later ones are dropped.
                    if (!seen.emplace(afterKey, Step{key, move}).second) continue;
                    if (!fromBothEnds && after.solved()) return wayTo(afterKey);
                    // The position is now in both tables, as met needs to follow it back to the
                    // start and on to the goal.
                    if (fromBothEnds && other.count(afterKey)) return met(afterKey);
                    next.push_back(std::move(after));
                }
                if (fromStart.size() + fromGoal.size() >= breadthLimit) break;
            }
            if (fromStart.size() + fromGoal.size() >= breadthLimit) break;
            front = std::move(next);
        }
        // Stopping below the limit means a front ran out of new positions, so no way exists and a
        // second search would be wasted.
        if (fromStart.size() + fromGoal.size() < breadthLimit) return std::nullopt;  // searched in full
    }

    auto wrongCells = [&](const GraphBoard& board) {
        int wrong = 0;
        for (std::size_t i = 0; i < board.pieces_.size(); ++i) {
            if (layout_->goal[i] != kAnyPiece && layout_->goal[i] != board.pieces_[i]) ++wrong;
        }
        return wrong;
    };
    struct Open {
        int rank;
        int moves;
        std::string key;
        // Reversed on purpose: priority_queue puts the greatest on top, and the lowest rank has to
        // come out first.
        bool operator<(const Open& other) const { return rank > other.rank; }
    };
    fromStart = {{startKey, {}}};
    std::unordered_map<std::string, int> movesTo{{startKey, 0}};
    std::priority_queue<Open> open;
    open.push({wrongCells(*this), 0, startKey});
    GraphBoard board = *this;
    while (!open.empty() && fromStart.size() < positionLimit) {
        Open at = open.top();
        open.pop();
        // A shorter way pushes a second entry and leaves the old one in the queue. If a position
        // queued at 9 moves is reached again in 7, the entry with 9 is skipped here.
        if (at.moves != movesTo.at(at.key)) continue;  // reached sooner since
        for (std::size_t i = 0; i < at.key.size(); ++i) board.pieces_[i] = static_cast<unsigned char>(at.key[i]);
        for (Move move : movesFrom(board)) {
            GraphBoard after = board;
            after.move(move.from, move.to);
            std::string afterKey = keyOf(after.pieces_);
            auto known = movesTo.find(afterKey);
            if (known != movesTo.end() && known->second <= at.moves + 1) continue;
            movesTo[afterKey] = at.moves + 1;
            fromStart[afterKey] = Step{at.key, move};
            if (after.solved()) return wayTo(afterKey);
            // Wrong cells weigh three times as much as moves: 4 moves with 2 cells wrong rank 10
            // and go before 2 moves with 3 wrong, which rank 11. This pulls the search towards the
            // goal at the cost of the shortest way.
            open.push({at.moves + 1 + 3 * wrongCells(after), at.moves + 1, afterKey});
        }
    }
    // Reached when the queue is empty or the limit is used up, so here a way may still exist.
    return std::nullopt;
}

}  // namespace tamboril::boards
