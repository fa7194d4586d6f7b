/*
 * Keeps the frame each wheel shows and, on top of that, a lock that compares those frames with an
 * answer. Turns go through the lock to its wheels until check() opens it; after that the wheels
 * stand still until reset(), which restores the start frames and closes the lock.
 */
#include "levels/engine/boards/wheels.h"

#include <algorithm>
#include <stdexcept>

namespace tamboril::boards {

Wheels::Wheels(std::vector<int> frameCounts, std::vector<int> start) : counts_(std::move(frameCounts)) {
    // Filled in before the size test, which would otherwise refuse a start that was left out.
    if (start.empty()) start.assign(counts_.size(), 1);
    if (start.size() != counts_.size()) throw std::invalid_argument("wheels: one start frame per wheel");
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] < 1 || start[i] < 1 || start[i] > counts_[i])
            throw std::invalid_argument("wheels: a start frame lies outside its wheel");
    }
    start_ = std::move(start);
    frames_ = start_;
}

int Wheels::frame(int wheel) const {
    return frames_.at(static_cast<std::size_t>(wheel - 1));
}

int Wheels::frameCount(int wheel) const {
    return counts_.at(static_cast<std::size_t>(wheel - 1));
}

bool Wheels::turn(int wheel) {
    if (wheel < 1 || wheel > count()) return false;
    auto i = static_cast<std::size_t>(wheel - 1);
    // On a wheel of 4 frames, 3 goes to 4 and 4 goes to 1, so a frame stays within 1 to its count.
    frames_[i] = frames_[i] == counts_[i] ? 1 : frames_[i] + 1;
    return true;
}

bool Wheels::shows(std::span<const int> answer) const {
    // The sizes are compared first because std::equal reads as many frames as the answer has.
    return answer.size() == frames_.size() && std::equal(answer.begin(), answer.end(), frames_.begin());
}

CombinationLock::CombinationLock(Wheels wheels, std::vector<int> answer)
    : wheels_(std::move(wheels)), answer_(std::move(answer)) {
    if (static_cast<int>(answer_.size()) != wheels_.count())
        throw std::invalid_argument("lock: one answer frame per wheel");
    for (int w = 1; w <= wheels_.count(); ++w) {
        int want = answer_[static_cast<std::size_t>(w - 1)];
        // An answer no wheel can show would leave the level unfinishable.
        if (want < 1 || want > wheels_.frameCount(w)) throw std::invalid_argument("lock: answer beyond its wheel");
    }
}

bool CombinationLock::turn(int wheel) {
    return !open_ && wheels_.turn(wheel);
}

CombinationLock::Check CombinationLock::check(bool clueFound) {
    if (open_) return Check::AlreadyOpen;
    // The combination is tested before the clue, so NeedsClue is returned only for a right
    // combination, and the lock stays closed and turnable.
    if (!wheels_.shows(answer_)) return Check::Wrong;
    if (!clueFound) return Check::NeedsClue;
    open_ = true;
    return Check::Opened;
}

void CombinationLock::reset() {
    wheels_.reset();
    open_ = false;
}

}  // namespace tamboril::boards
