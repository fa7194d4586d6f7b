#pragma once

#include <vector>

namespace tamboril::boards {

// Pieces on cells, moved by turning groups: a turn moves what each cell of the group shows to the
// next cell of the group, and what the last shows to the first. Groups may share cells, which is what
// carries a piece from one group to another. Cells and groups count from 1; a goal of `kAnyPiece`
// accepts whatever stands on that cell.
class RotateBoard {
public:
    static constexpr int kAnyPiece = 0;

    struct Layout {
        std::vector<std::vector<int>> groups;  // each group's cells, in turning order
        std::vector<int> start;
        std::vector<int> goal;
    };

    explicit RotateBoard(Layout layout);

    int cells() const { return static_cast<int>(pieces_.size()); }
    int groups() const { return static_cast<int>(layout_.groups.size()); }
    int piece(int cell) const;
    const std::vector<int>& pieces() const { return pieces_; }

    // A group that does not exist is refused.
    bool turn(int group);
    bool solved() const;
    void reset() { pieces_ = layout_.start; }

private:
    Layout layout_;
    std::vector<int> pieces_;
};

}  // namespace tamboril::boards
