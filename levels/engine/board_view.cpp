/*
 * Turns presses on clips into moves on a graph board or keys on a keypad, and draws the outcome
 * back on the same clips as frames, glows and text. The rules stay in the board objects: a view
 * asks them for the result, updates the clips, then reports the move or key through its events.
 * restart or arm has to come first, since it hands over the clips and registers the press
 * handlers. nextAnswerPress gives one press at a time, worked out from the current state.
 */
#include "levels/engine/board_view.h"

#include <utility>

namespace tamboril::engine {

namespace {

constexpr Glow pickedGlow{0xffff00, 1.f, 10.f};
// Every piece of a solved board, home in its place.
constexpr Glow solvedGlow{0x9dff86, 1.f, 18.f};

}  // namespace

GraphView::GraphView(Scope& scope, boards::GraphBoard::Layout layout, Control control)
    : scope_(scope), board_(std::move(layout)), control_(control) {}

// The stored way to the goal is not cleared here: nextAnswerPress compares it with the pieces
// before using it, so an old one does no harm.
void GraphView::restart(Clip board, std::string prefix, Events events) {
    clip_ = std::move(board);
    prefix_ = std::move(prefix);
    events_ = std::move(events);
    board_.reset();
    picked_ = 0;
    for (int k = 1; k <= board_.cells(); ++k) {
        cell(k).setGlow(std::nullopt);
        cell(k).onPress(scope_, [this, k] { press(k); });
    }
    draw();
}

void GraphView::draw() {
    for (int k = 1; k <= board_.cells(); ++k) cell(k).gotoAndStop(board_.piece(k));
}

// Zero means no piece. The old glow goes before the new one is set, so at most one cell shows as
// picked.
void GraphView::pick(int k) {
    if (picked_) cell(picked_).setGlow(std::nullopt);
    picked_ = k;
    if (k) cell(k).setGlow(pickedGlow);
}

void GraphView::press(int k) {
    if (events_.pressed) events_.pressed(k);
    int from = 0, to = 0;
    if (control_ == Control::Tap) {
        auto target = board_.firstMoveFrom(k);
        if (!target) return;
        from = k;
        to = *target;
    } else if (picked_ && board_.canMove(picked_, k)) {
        from = picked_;
        to = k;
        // The pick ends before the pieces change, or the glow would stay on the cell the piece has
        // left.
        pick(0);
    } else if (picked_ && control_ == Control::PickThenPlaceOrDrop) {
        pick(0);
        return;
    } else {
        // A piece is picked up; a second press on it, or a press on an empty cell, puts it down.
        pick(picked_ == k || board_.isEmpty(k) ? 0 : k);
        return;
    }
    board_.move(from, to);
    draw();
    if (events_.moved) events_.moved(from, to);
    if (!board_.solved()) return;
    for (int c = 1; c <= board_.cells(); ++c) {
        cell(c).offPress(scope_);
        if (!board_.isEmpty(c)) cell(c).setGlow(solvedGlow);
    }
    if (events_.solved) events_.solved();
}

Clip GraphView::nextAnswerPress() const {
    if (!clip_ || !clip_.shown() || board_.solved()) return {};
    // The stored way fits only while the pieces equal wayFrom_, the position its first move starts
    // from. A move off the way, or a returned move that was not made, makes them differ and brings
    // a new search.
    if (way_.empty() || wayFrom_ != board_.pieces()) {
        way_.clear();
        // A tap cannot choose its target, so for Tap the search may use just the first move from
        // each cell.
        auto found = board_.solution(control_ == Control::Tap);
        if (!found || found->empty()) return {};
        way_ = *found;
        wayFrom_ = board_.pieces();
    }
    const boards::GraphBoard::Move move = way_.front();
    if (control_ != Control::Tap) {
        if (picked_ == move.from) {
            // The piece is up: the press that places it is the move, so the way goes on from after it.
            boards::GraphBoard after = board_;
            after.move(move.from, move.to);
            way_.erase(way_.begin());
            wayFrom_ = after.pieces();
            return cell(move.to);
        }
        // Another piece is up: a press on it puts it down first.
        if (picked_) return cell(picked_);
        // Picking up changes no piece on the board, so the way keeps this move until the press
        // that places it.
        return cell(move.from);
    }
    boards::GraphBoard after = board_;
    after.move(move.from, move.to);
    way_.erase(way_.begin());
    wayFrom_ = after.pieces();
    return cell(move.from);
}

KeypadView::KeypadView(Scope& scope, boards::KeypadLayout layout, std::string code, Glow keyGlow)
    : scope_(scope), keypad_(std::move(layout), std::move(code)), keyGlow_(keyGlow) {}

KeypadView::~KeypadView() {
    // The glow timer's callback uses this view, so it must not run after the view is gone.
    scope_.cancel(glowTimer_);
    scope_.cancel(wrongTimer_);
}

void KeypadView::arm(Clip keypad, std::function<bool()> clueFound, Events events) {
    clip_ = std::move(keypad);
    clueFound_ = std::move(clueFound);
    events_ = std::move(events);
    keypad_.reset();
    scope_.cancel(glowTimer_);
    scope_.cancel(wrongTimer_);
    clip_.find("txt").setText("");
    if (Clip wrong = clip_.find("wrong")) wrong.hide();
    for (int k = 1; k <= keypad_.keyCount(); ++k) {
        Clip key = clip_.numbered("a", k);
        key.gotoAndStop(1);
        key.setGlow(std::nullopt);
        key.onPress(scope_, [this, k] { press(k); });
    }
}

void KeypadView::glow(int key) {
    for (int k = 1; k <= keypad_.keyCount(); ++k) clip_.numbered("a", k).setGlow(std::nullopt);
    clip_.numbered("a", key).setGlow(keyGlow_);
    // The earlier timer would cut this glow short: with 100 ms a key, a second press after 60 ms
    // would go dark 40 ms later.
    scope_.cancel(glowTimer_);
    glowTimer_ = scope_.after(kKeyGlowTime, [this] {
        for (int k = 1; k <= keypad_.keyCount(); ++k) clip_.numbered("a", k).setGlow(std::nullopt);
    });
}

void KeypadView::showWrong() {
    Clip wrong = clip_.find("wrong");
    if (!wrong) return;
    wrong.show();
    scope_.cancel(wrongTimer_);
    wrongTimer_ = scope_.after(kWrongTime, [wrong] { wrong.hide(); });
}

void KeypadView::press(int key) {
    // With no clueFound function the clue counts as found.
    auto result = keypad_.press(key, !clueFound_ || clueFound_());
    if (result == boards::Keypad::Press::Ignored) return;
    glow(key);
    clip_.find("txt").setText(keypad_.entry());
    if (Clip wrong = clip_.find("wrong"); wrong && result != boards::Keypad::Press::Refused) wrong.hide();
    if (result == boards::Keypad::Press::Refused) showWrong();
    if (events_.pressed) events_.pressed(result);
    if (result != boards::Keypad::Press::Accepted) return;
    for (int k = 1; k <= keypad_.keyCount(); ++k) clip_.numbered("a", k).offPress(scope_);
    if (events_.accepted) events_.accepted();
}

Clip KeypadView::nextAnswerPress() const {
    if (!clip_ || !clip_.shown() || keypad_.accepted()) return {};
    // Before its clue is found the keypad refuses even the right code: there is nothing to enter yet.
    if (clueFound_ && !clueFound_()) return {};
    const std::string& entry = keypad_.entry();
    const std::string& code = keypad_.code();
    const boards::KeypadLayout& layout = keypad_.layout();
    if (entry == code) return clip_.numbered("a", layout.checkKey);
    // With code 6260, the entry 62 leaves 60 to type, so the key for 6 comes next. The entry 63 is
    // no start of the code and leads to the clear key, or to an empty clip when the layout has
    // none.
    if (code.starts_with(entry)) {
        auto keys = keypad_.keysFor(code.substr(entry.size()));
        if (!keys.empty()) return clip_.numbered("a", keys.front());
        return {};
    }
    return layout.clearKey ? clip_.numbered("a", layout.clearKey) : Clip{};
}

}  // namespace tamboril::engine
