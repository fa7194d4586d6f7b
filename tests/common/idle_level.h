/*
 * Gives the level interface empty bodies and neutral answers that keep no state, so a setter or a
 * clock call never changes what a later question returns.
 */
#pragma once

// A level that does nothing when asked and answers every question with nothing: the base of the tests'
// stand-in levels, which override only what their test looks at.
#include <optional>
#include <string_view>

#include "levels/contract/level_container.h"

namespace tamboril {

class IdleLevel : public LevelContainer {
public:
    // The host and the object are dropped here. A test level that has to call its host must
    // override this and keep it.
    void getAccess(LevelHost&, Object, std::string_view, int) override {}
    void setSoundFlags(bool, bool) override {}
    void btnPlayclickfun() override {}
    void btnContinueclickfun() override {}
    void resets() override {}
    void setRemovegame(bool) override {}
    Clip titilepage() const override { return {}; }
    // No value at all, which a caller can tell apart from a record that exists and is empty.
    std::optional<Object> recordData() const override { return std::nullopt; }
    void clearRecord() override {}
    void releaseRecord(Object) override {}
    Clip gameMc() const override { return {}; }
    // Stays false even after `setPausevar(true)`; a test of pausing must override both.
    bool pausevar() const override { return false; }
    void setPausevar(bool) override {}
    void startClock() override {}
    void stopClock() override {}
    // Zero whether or not `startClock` was called.
    int timeCount() const override { return 0; }
    int OverAllTime() const override { return 0; }
    void removel() override {}
    void attachInput() override {}
    int pcount() const override { return 0; }
    Clip mcGamePlayUI() const override { return {}; }
    Clip pauseMc() const override { return {}; }
    Clip settingMc() const override { return {}; }
    Clip mcGameCong() const override { return {}; }
    void repausefun() override {}
    void gamesound() override {}
    void playsound(std::string_view) override {}
    void updateCoins() override {}
    void setGlitterOn(bool) override {}
    void GlitterFun() override {}
    int videoID1() const override { return 0; }
    void funActionTaskCompleted() override {}
};

}  // namespace tamboril
