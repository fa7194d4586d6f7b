#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tamboril::boards {

// Which cells are linked. Cells count from 1, as the artwork names them (`q5` is cell 5).
struct Links {
    // The neighbours of each cell, cell 1 first, in the order the board looks through them.
    std::vector<std::vector<int>> neighbours;

    static Links fromEdges(int cells, const std::vector<std::pair<int, int>>& edges);
    // Every cell linked to every other: a piece may go anywhere.
    static Links complete(int cells);
    // Rows and columns, each cell linked to the cells beside, above and below it; numbered row by row.
    static Links grid(int rows, int columns);
    // Separate groups, every cell of a group linked to every other of it and to none outside.
    static Links cliques(const std::vector<std::vector<int>>& groups);

    int cells() const { return static_cast<int>(neighbours.size()); }
    bool linked(int from, int to) const;
    // True when every link runs both ways; a one-way link would make a move impossible to undo.
    bool symmetric() const;
};

// Pieces on the cells of a graph, moved along its links. The values are what a cell shows (the
// frame of its clip in the artwork); one value marks an empty cell, and a goal of `kAnyPiece` accepts
// whatever stands on that cell.
class GraphBoard {
public:
    static constexpr int kAnyPiece = 0;

    enum class Rule {
        // A piece moves into a linked empty cell.
        Slide,
        // A piece trades places with whatever stands on a linked cell, an empty cell included.
        Swap,
    };

    struct Layout {
        Rule rule = Rule::Slide;
        Links links;
        std::vector<int> start;
        std::vector<int> goal;
        int empty = 0;  // the value of an empty cell; 0 when the board has none
    };

    explicit GraphBoard(Layout layout);

    int cells() const { return static_cast<int>(pieces_.size()); }
    int piece(int cell) const;
    bool isEmpty(int cell) const { return piece(cell) == layout_->empty; }
    const std::vector<int>& pieces() const { return pieces_; }
    const Layout& layout() const { return *layout_; }

    // Moves the piece on `from` to `to` by the board's rule. A move the rule does not allow is refused
    // and changes nothing.
    bool move(int from, int to);
    bool canMove(int from, int to) const;
    // The first linked cell that a piece on `from` may move to, for a board where a tap on a piece
    // moves it at once.
    std::optional<int> firstMoveFrom(int from) const;
    bool solved() const;
    void reset() { pieces_ = layout_->start; }

    struct Move {
        int from = 0;
        int to = 0;
        friend bool operator==(const Move&, const Move&) = default;
    };
    // The fewest moves from here to the goal, found by a search that gives up after `positionLimit`
    // positions; nothing when none was found. With `firstMovesOnly` a piece only ever goes to the cell
    // of `firstMoveFrom`, as on a board where a tap moves it at once.
    std::optional<std::vector<Move>> solution(bool firstMovesOnly = false, std::size_t positionLimit = 4'000'000) const;

private:
    // The layout never changes, so copies of a board share it.
    std::shared_ptr<const Layout> layout_;
    std::vector<int> pieces_;
};

}  // namespace tamboril::boards
