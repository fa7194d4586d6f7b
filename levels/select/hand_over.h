#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "levels/contract/level_container.h"
#include "levels/contract/level_host.h"
#include "platform/package.h"
#include "platform/scope.h"
#include "platform/value.h"

namespace tamboril {

class Shell;
struct LevelLife;
struct Platform;

// The game page (the shell's frame "gamepage") and the level played on it: the page asks the level
// source for the package, hands the loaded level over, serves it as its `parentContainer`, and takes it
// down again when the player leaves (`MainMenu`). At most one level is loaded at a time.
class LevelHandOver : public LevelHost {
public:
    LevelHandOver(Shell& shell, LevelLife& life, const Platform& platform);
    ~LevelHandOver() override;

    // The work of frame "gamepage", at every arrival.
    void arrive();
    // The package of level `ssst` has loaded while the game page is shown.
    void FileAfterloaded(std::shared_ptr<Package> package);
    void hideGame();
    void displayToStartGame();
    // Wires the level's title page; the common UI's title clip calls it at its first frame.
    void eneryadded();
    // Leaving the level for the destination that `LevelVar` and `MenuVar` choose.
    void MainMenu();
    // The game page's stepping controls.
    void gamenext();
    void gameprev();
    void gameprev1();

    // A level is loaded exactly when the holder `MC1` has it.
    bool loaded() const { return level_ != nullptr; }
    LevelContainer* container() const { return level_.get(); }
    // The loaded level, or the one just left while the destination's entry runs.
    LevelContainer* lastLevel() const;
    // The label of the loaded level's scene clip; "" without a level.
    std::string_view state() const;
    // Any label but "add", "start", "inst", "cong" and "empty".
    bool playing() const;
    int starCount() const { return starCount_; }
    int timeValue() const { return timeValue_; }
    // Set by the congratulation panel's next button before it leaves the level.
    bool nextBtnClick = false;

    // --- LevelHost ---
    Clip getClass(std::string_view className) override;
    std::string_view Language() const override;
    int str3() const override;
    bool effctsound() const override;
    bool bgsoundon() const override;
    bool glitter_on() const override { return glitter_on_; }
    int walkNO() const override { return walkNO_; }
    int LearderValue() const override;
    std::map<std::string, Clip, std::less<>>& levelUiCache() override { return uiCache_; }
    Object game(int level) override;
    void storeData1(std::optional<Object> levelRecord) override;
    void levelplaycontxy() override;
    void TaskcompletedFun() override;
    void EarnPanelFun() override;
    void setStarCount(int stars) override { starCount_ = stars; }
    void setTimeValue(int seconds) override { timeValue_ = seconds; }
    void shared_object(int level, int score) override;
    void Playsound(std::string_view sound) override;
    LevelCharges& charges() override;

private:
    Clip holder() const;
    // `CreateStoreFun`: "Game<n>" becomes the bracket's entry of level n, or a new empty record.
    void CreateStoreFun(int level);
    void armSteppingControls();
    // The level that was left lives on until the handler that left it has returned.
    void release();

    Shell& shell_;
    LevelLife& life_;
    const Platform& platform_;
    std::shared_ptr<Package> package_;
    std::unique_ptr<LevelContainer> level_;
    Clip root_;
    // The level just left, kept until the next tick.
    std::shared_ptr<Package> leavingPackage_;
    std::unique_ptr<LevelContainer> leavingLevel_;
    Object obj_;
    std::map<std::string, Clip, std::less<>> uiCache_;
    int walkNO_ = 0;
    bool glitter_on_ = false;
    int starCount_ = 0;
    int timeValue_ = 0;
    // Counts the game page's entries, so that a load that an earlier entry started hands nothing over.
    int entry_ = 0;
    Scope pageScope_;
    Scope scope_;
};

}  // namespace tamboril
