#pragma once

#include <functional>

#include "levels/contract/hint_kind.h"

namespace tamboril {

// Called back once: true when the help is paid (at once when it was paid before), false when the
// player closed the panel. Some roads end with no call back at all; the level then stays as it is.
using Paid = std::function<void(bool)>;

// The economy's charge operations, as a level calls them. The level number that callers pass is the
// current level; the economy keys everything by the level that is open.
class LevelCharges {
public:
    virtual ~LevelCharges() = default;

    // A hint whose paid-once key (level number followed by `hintId`) is not listed yet.
    virtual void deductHintPuzzleCoins(Paid paid, int level, int hintId, HintKind kind) = 0;
    // A scene hint for the scene on screen at the time of the call.
    virtual void deductnewHintPuzzleCoins(Paid paid, int level, HintKind kind) = 0;
    // A puzzle skip not paid before, and the free one of a skip that was.
    virtual void deductSkipPuzzleCoins(Paid paid, int level, int puzzleId) = 0;
    virtual void reduceSkip(Paid paid, int level, int puzzleId) = 0;

    // Whether a paid-once key of these lists holds the key (level number followed by the id).
    virtual bool hintPaid(int level, int hintId) const = 0;      // `ZSarrShownHint`
    virtual bool sceneHintPaid(int level, int scene) const = 0;  // `ZnewSarrShownHint`
    virtual bool skipPaid(int level, int puzzleId) const = 0;    // `SSKarrShownHint`

    // The wallet's coin balance `TotalHintCount`, for the HUD and the puzzle bar.
    virtual int coins() const = 0;
    // What a hint of the open level costs at the balance now (0 where its hints are free), for the
    // puzzle bar's price tag.
    virtual int hintPrice() const = 0;
};

}  // namespace tamboril
