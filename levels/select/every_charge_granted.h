#pragma once

#include <functional>

#include "levels/contract/level_charges.h"

namespace tamboril {

class Shell;

// The stand-in for the economy's charge operations until the wallet and its panels exist: every help
// a level asks for is granted at once and costs nothing. Nothing is listed as paid before.
class EveryChargeGranted : public LevelCharges {
public:
    explicit EveryChargeGranted(Shell& shell) : shell_(shell) {}

    void deductHintPuzzleCoins(Paid paid, int, int, HintKind) override { grant(paid); }
    void deductnewHintPuzzleCoins(Paid paid, int, HintKind) override { grant(paid); }
    void deductSkipPuzzleCoins(Paid paid, int, int) override { grant(paid); }
    void reduceSkip(Paid paid, int, int) override { grant(paid); }
    bool hintPaid(int, int) const override { return false; }
    bool sceneHintPaid(int, int) const override { return false; }
    bool skipPaid(int, int) const override { return false; }
    int coins() const override;
    // The common UI's level skip (`deductSkiplevelkeys`): the level counts as skipped, not played, and
    // the skip is counted; no coin is taken.
    void deductSkiplevelkeys(int keys, const std::function<void(bool)>& skipped);

private:
    static void grant(const Paid& paid) {
        if (paid) paid(true);
    }

    Shell& shell_;
};

}  // namespace tamboril
