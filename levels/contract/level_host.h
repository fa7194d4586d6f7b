#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/value.h"

namespace tamboril {

class LevelCharges;

// The shell as a level sees it (`parentContainer`): the one way a level package reaches anything
// outside itself but the platform.
class LevelHost {
public:
    virtual ~LevelHost() = default;

    // A new UI object by class name from the shell's class space (the common UI and the design panel).
    // Absent for a name that no loaded package defines.
    virtual Clip getClass(std::string_view className) = 0;

    // The player's `LanguageId` and its place from 1 in the language panel's order (`str3`).
    virtual std::string_view Language() const = 0;
    virtual int str3() const = 0;
    virtual bool effctsound() const = 0;
    virtual bool bgsoundon() const = 0;
    virtual bool glitter_on() const = 0;
    // The level being played (`walkNO`, `WalkThrough_url_no`).
    virtual int walkNO() const = 0;
    // The number of completed levels, for price labels that rise with it.
    virtual int LearderValue() const = 0;

    // In-level UI pieces that the first level to run builds and later levels reuse (`Tamboril_<piece>`).
    virtual std::map<std::string, Clip, std::less<>>& levelUiCache() = 0;

    // The record of level n as the shell holds it ("Game<n>"): the same object, not a copy.
    virtual Object game(int level) = 0;
    // Stores the level's record in its bracket file; without one, writes the shell's record.
    virtual void storeData1(std::optional<Object> levelRecord) = 0;

    // Calls of the level's start and end.
    virtual void levelplaycontxy() = 0;
    virtual void TaskcompletedFun() = 0;
    virtual void EarnPanelFun() = 0;
    // Completion: the stars and play time first, then `shared_object` with the level and its score.
    virtual void setStarCount(int stars) = 0;
    virtual void setTimeValue(int seconds) = 0;
    virtual void shared_object(int level, int score) = 0;

    // Plays a sound of the shell's class space once, when effects are on (`Playsound`).
    virtual void Playsound(std::string_view sound) = 0;

    virtual LevelCharges& charges() = 0;
};

}  // namespace tamboril
