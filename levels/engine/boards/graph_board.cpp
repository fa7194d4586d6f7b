#include "levels/engine/boards/graph_board.h"

#include <algorithm>
#include <stdexcept>

namespace tamboril::boards {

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
            if (c + 1 < columns) edges.emplace_back(cell, cell + 1);
            if (r + 1 < rows) edges.emplace_back(cell, cell + columns);
        }
    }
    return fromEdges(rows * columns, edges);
}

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
    layout_ = std::make_shared<const Layout>(std::move(layout));
}

int GraphBoard::piece(int cell) const {
    return pieces_.at(static_cast<std::size_t>(cell - 1));
}

bool GraphBoard::canMove(int from, int to) const {
    if (from < 1 || from > cells() || to < 1 || to > cells()) return false;
    if (isEmpty(from) || !layout_->links.linked(from, to)) return false;
    return layout_->rule == Rule::Swap || isEmpty(to);
}

bool GraphBoard::move(int from, int to) {
    if (!canMove(from, to)) return false;
    std::swap(pieces_[static_cast<std::size_t>(from - 1)], pieces_[static_cast<std::size_t>(to - 1)]);
    return true;
}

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

}  // namespace tamboril::boards
