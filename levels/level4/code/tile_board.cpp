#include "levels/level4/code/tile_board.h"

#include <memory>
#include <utility>

namespace tamboril::level4 {

using namespace std::chrono_literals;

namespace {

constexpr Glow refusedGlow{0xe8405a, 1.f, 14.f};
constexpr float shakeWidth = 10;
constexpr std::chrono::milliseconds refusedTime{260};  // the red stays a moment after the shake

}  // namespace

TileBoard::TileBoard(Scope& scope, boards::GraphBoard::Layout layout, Style style)
    : scope_(scope), board_(std::move(layout)), style_(std::move(style)) {}

void TileBoard::restart(Clip board, std::string prefix, Events events) {
    ++serial_;
    clip_ = std::move(board);
    prefix_ = std::move(prefix);
    events_ = std::move(events);
    board_.reset();
    picked_ = 0;
    moving_ = false;
    home_.assign(static_cast<std::size_t>(board_.cells()) + 1, Point{});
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
    // The same tile again drops the pick; one the picked piece may not go to is refused.
    if (k == picked_) {
        clearPick();
        return;
    }
    refuse(k);
}

void TileBoard::refuse(int k) {
    // The far tile flashes red and shakes on its place; then the picked tile is picked still, so that the
    // next tap on a neighbour swaps it. Input waits for the shake, so that no press lands on a tile away
    // from its place.
    int picked = picked_;
    clearPick();
    Clip far = tile(k);
    far.setGlow(refusedGlow);
    tile(picked).setGlow(refusedGlow);
    moving_ = true;
    events_.input(false);
    Point home = home_[static_cast<std::size_t>(k)];
    int serial = serial_;
    auto settled = [this, serial, far, home, picked] {
        if (serial != serial_) return;
        far.setPosition(home);
        clearPick();
        pick(picked);
        moving_ = false;
        events_.input(true);
    };
    scope_.tween(far, 60ms, {.x = home.x + shakeWidth, .ease = Ease::QuadOut}, [this, far, home, settled] {
        scope_.tween(far, 120ms, {.x = home.x - shakeWidth, .ease = Ease::QuadInOut}, [this, far, home, settled] {
            scope_.tween(far, 60ms, {.x = home.x, .ease = Ease::QuadIn},
                         [this, settled] { scope_.after(refusedTime, settled); });
        });
    });
}

void TileBoard::glide(int from, int to) {
    moving_ = true;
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
        moving_ = false;
        events_.input(true);
        if (events_.moved) events_.moved();
        if (!board_.solved()) return;
        for (int k = 1; k <= board_.cells(); ++k) tile(k).offPress(scope_);
        if (events_.solved) events_.solved();
    });
}

Clip TileBoard::nextAnswerPress() const {
    if (!clip_ || !clip_.shown() || moving_ || board_.solved()) return {};
    if (style_.control == Control::ToEmpty) {
        // The empty cell takes a tile that belongs there; standing at its own place, any tile that is
        // out of place. Each move puts a tile home or opens a cell that wants one.
        const std::vector<int>& goal = board_.layout().goal;
        int empty = 0;
        for (int e = 1; e <= board_.cells() && !empty; ++e) {
            if (board_.isEmpty(e)) empty = e;
        }
        if (!empty) return {};
        auto misplaced = [&](int k) { return board_.piece(k) != goal[static_cast<std::size_t>(k - 1)]; };
        int wanted = goal[static_cast<std::size_t>(empty - 1)];
        int fallback = 0;
        for (int k = 1; k <= board_.cells(); ++k) {
            if (k == empty || !misplaced(k) || !board_.canMove(k, empty)) continue;
            if (board_.piece(k) == wanted) return tile(k);
            if (!fallback) fallback = k;
        }
        return fallback ? tile(fallback) : Clip{};
    }
    if (way_.empty() || wayFrom_ != board_.pieces()) {
        way_.clear();
        auto found = board_.solution();
        if (!found || found->empty()) return {};
        way_ = *found;
        wayFrom_ = board_.pieces();
    }
    const boards::GraphBoard::Move move = way_.front();
    if (picked_ == move.from) {
        // The piece is picked: the press on its partner is the move, and the way goes on after it.
        boards::GraphBoard after = board_;
        after.move(move.from, move.to);
        way_.erase(way_.begin());
        wayFrom_ = after.pieces();
        return tile(move.to);
    }
    // Another tile is picked: a press on it drops the pick first.
    if (picked_) return tile(picked_);
    return tile(move.from);
}

}  // namespace tamboril::level4
