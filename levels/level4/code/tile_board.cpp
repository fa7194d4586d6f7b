#include "levels/level4/code/tile_board.h"

#include <memory>
#include <utility>

namespace tamboril::level4 {

using namespace std::chrono_literals;

TileBoard::TileBoard(Scope& scope, boards::GraphBoard::Layout layout, Style style)
    : scope_(scope), board_(std::move(layout)), style_(std::move(style)) {}

void TileBoard::restart(Clip board, std::string prefix, Events events) {
    ++serial_;
    clip_ = std::move(board);
    prefix_ = std::move(prefix);
    events_ = std::move(events);
    board_.reset();
    picked_ = 0;
    home_.assign(static_cast<std::size_t>(board_.cells() + 1), Point{});
    for (int k = 1; k <= board_.cells(); ++k) {
        Clip t = tile(k);
        scope_.cancelTweens(t);
        t.setGlow(std::nullopt);
        t.setMouseChildren(false);
        home_[static_cast<std::size_t>(k)] = t.position();
        t.onPress(scope_, [this, k] { press(k); });
    }
    draw();
}

void TileBoard::draw() {
    for (int k = 1; k <= board_.cells(); ++k) tile(k).gotoAndStop(board_.piece(k));
}

void TileBoard::pick(int k) {
    picked_ = k;
    tile(k).setGlow(style_.glow);
}

void TileBoard::clearPick() {
    picked_ = 0;
    for (int k = 1; k <= board_.cells(); ++k) tile(k).setGlow(std::nullopt);
}

void TileBoard::press(int k) {
    if (events_.allowed && !events_.allowed()) return;
    events_.sound("click");
    tile(k).raise();
    if (style_.control == Control::ToEmpty) {
        if (board_.isEmpty(k)) return;
        for (int e = 1; e <= board_.cells(); ++e) {
            if (board_.isEmpty(e) && board_.canMove(k, e)) {
                tile(k).setGlow(style_.glow);
                glide(k, e);
                return;
            }
        }
        return;
    }
    if (!picked_) {
        // Nothing is picked: a piece is, an empty cell is not.
        if (!board_.isEmpty(k)) pick(k);
        return;
    }
    if (k != picked_ && board_.canMove(picked_, k)) {
        int from = picked_;
        tile(k).setGlow(style_.glow);
        picked_ = 0;
        glide(from, k);
        return;
    }
    // The same tile again, or one the picked piece may not go to: the pick is dropped.
    clearPick();
}

void TileBoard::glide(int from, int to) {
    events_.input(false);
    events_.sound(style_.moveSound);
    auto arrived = std::make_shared<int>(0);
    int serial = serial_;
    auto done = [this, arrived, serial, from, to] {
        if (serial != serial_ || ++*arrived < 2) return;
        settle(from, to);
    };
    Point a = home_[static_cast<std::size_t>(from)], b = home_[static_cast<std::size_t>(to)];
    scope_.tween(tile(from), 500ms, {.x = b.x, .y = b.y, .ease = style_.ease}, done);
    scope_.tween(tile(to), 500ms, {.x = a.x, .y = a.y, .ease = style_.ease}, done);
}

void TileBoard::settle(int from, int to) {
    tile(from).setPosition(home_[static_cast<std::size_t>(from)]);
    tile(to).setPosition(home_[static_cast<std::size_t>(to)]);
    board_.move(from, to);
    draw();
    clearPick();
    int serial = serial_;
    scope_.after(style_.settle, [this, serial] {
        if (serial != serial_) return;
        events_.input(true);
        if (events_.moved) events_.moved();
        if (!board_.solved()) return;
        for (int k = 1; k <= board_.cells(); ++k) tile(k).offPress(scope_);
        if (events_.solved) events_.solved();
    });
}

}  // namespace tamboril::level4
