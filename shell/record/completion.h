#pragma once

#include <string>
#include <string_view>

#include "platform/value.h"

namespace tamboril {

// Which levels are finished, kept as flags in one object that the saved record holds under `completed`:
// "Game<n>" the level is completed, "Rew<n>" its level-end reward was taken, "SGame<n>" its level-end
// sequence ran to the end. A few other flags live beside them under names of their own.
//
// It is a view: copies share the object, and so does the record that holds it.
class CompletionMap {
public:
    explicit CompletionMap(Object data) : data_(std::move(data)) {}

    const Object& data() const { return data_; }

    bool completed(int level) const { return flag(levelKey(level)); }
    void markCompleted(int level) const { setFlag(levelKey(level), true); }
    // An entry for the level, whatever it holds.
    bool holdsLevel(int level) const { return data_.has(levelKey(level)); }

    bool rewardTaken(int level) const { return flag(rewardKey(level)); }
    void markRewardTaken(int level) const { setFlag(rewardKey(level), true); }

    bool sequenceFinished(int level) const { return flag(sequenceKey(level)); }
    void markSequenceFinished(int level) const { setFlag(sequenceKey(level), true); }

    bool flag(std::string_view key) const { return data_.get(key).toBool(); }
    void setFlag(std::string_view key, bool on) const { data_.set(key, on); }

    static std::string levelKey(int level) { return "Game" + std::to_string(level); }
    static std::string rewardKey(int level) { return "Rew" + std::to_string(level); }
    static std::string sequenceKey(int level) { return "SGame" + std::to_string(level); }

private:
    Object data_;
};

}  // namespace tamboril
