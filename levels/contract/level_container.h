#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/clip.h"
#include "platform/value.h"

namespace tamboril {

class Assets;
class Audio;
class LevelHost;
class Stage;

// What a level package's code is given when it is made: the platform it draws and sounds on, and its
// own package's artwork, already in the stage's class space.
struct LevelPlatform {
    Stage& stage;
    Audio& audio;
    std::shared_ptr<const Assets> assets;
};

// A level as the shell and the common UI see it (`gamecontainer`). Everything else about a level is its
// own; the shell never asks which level it is.
class LevelContainer {
public:
    virtual ~LevelContainer() = default;

    // --- Hand-over and start ---

    // Binds the level to the shell, its options, the language and its number, takes "Game<n>" of the
    // shell as its record and sends the scene clip to "empty", from where it goes on to "start".
    virtual void getAccess(LevelHost& shell, Object options, std::string_view language, int level) = 0;
    virtual void setSoundFlags(bool effctsound, bool bgsoundon) = 0;
    virtual void btnPlayclickfun() = 0;
    virtual void btnContinueclickfun() = 0;
    // Every progress field back to its start value; the record is left alone.
    virtual void resets() = 0;
    virtual void setRemovegame(bool removing) = 0;
    virtual Clip titilepage() const = 0;

    // --- Record ---

    // `sharedobj.data`: the level's record while it is bound; nothing once completion let it go.
    virtual std::optional<Object> recordData() const = 0;
    // `sharedobj.clear`: a new empty record, stored through the shell.
    virtual void clearRecord() = 0;
    // Completion: `bbj` becomes this new empty object and `sharedobj.data` nothing.
    virtual void releaseRecord(Object emptyRecord) = 0;

    // --- Scene, clock and input ---

    // `gameMc`: its current label is the level's state.
    virtual Clip gameMc() const = 0;
    // What the shell puts into its level holder `MC1` (the package's root object): the scene clip,
    // unless the level keeps it inside a root of its own.
    virtual Clip root() const { return gameMc(); }
    virtual bool pausevar() const = 0;
    virtual void setPausevar(bool paused) = 0;
    // The one-second clock (`timerfun` every 1000 ms in `id`).
    virtual void startClock() = 0;
    virtual void stopClock() = 0;
    virtual int timeCount() const = 0;
    virtual int OverAllTime() const = 0;
    // Stops the level's sounds and clock and takes its input handlers off.
    virtual void removel() = 0;
    // Puts them back (`downFun` on the inventory slots; `zoomFun`, `upFun1`, `upFun` on the scene).
    virtual void attachInput() = 0;
    virtual int pcount() const = 0;
    // Opens the level's input gate again; the shell calls it 200 ms after it granted a paid hint. A level
    // that never closes its gate needs nothing here.
    virtual void enabletrue() {}

    // --- UI pieces ---

    virtual Clip mcGamePlayUI() const = 0;
    virtual Clip pauseMc() const = 0;
    virtual Clip settingMc() const = 0;
    virtual Clip mcGameCong() const = 0;
    virtual void repausefun() = 0;
    virtual void gamesound() = 0;
    virtual void playsound(std::string_view sound) = 0;
    // The HUD and puzzle bar show the wallet anew (`SupFun`, `updateCoins`).
    virtual void updateCoins() = 0;
    virtual void setGlitterOn(bool on) = 0;
    virtual void GlitterFun() = 0;
    // The solution video of the puzzle on screen.
    virtual int videoID1() const = 0;

    // --- Tasks ---

    virtual void funActionTaskCompleted() = 0;

    // --- For the test driver ---

    // The next press that enters the answer of the lock, keypad or board on screen, as the level's own
    // tables give that answer; nothing when none is on screen or its answer is entered. A lock's own
    // button is left to the player, as its hint points at it. The driver knows answers and nothing
    // else: where to go and what to use, it learns from the hints.
    virtual Clip nextAnswerPress() const { return {}; }
    // The frame an inventory slot shows when it holds no item: each level numbers its items its own way.
    virtual int emptyItemFrame() const { return 0; }
};

// The one symbol a level package's code exports: it makes the package's level container.
using MakeLevel = LevelContainer* (*)(const LevelPlatform& platform);
inline constexpr const char* makeLevelSymbol = "tamboril_make_level";

}  // namespace tamboril
