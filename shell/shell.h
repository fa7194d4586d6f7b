#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/economy.h"
#include "levels/select/packages/level_packages.h"
#include "outreach/outreach.h"
#include "platform/clip.h"
#include "platform/package.h"
#include "platform/platform.h"
#include "platform/scope.h"
#include "platform/services/services.h"
#include "shell/analytics.h"
#include "shell/cloud/cloud_save.h"
#include "shell/common_code.h"
#include "shell/common_root.h"
#include "shell/exit_panel.h"
#include "shell/focus.h"
#include "shell/language_panel.h"
#include "shell/popups.h"
#include "shell/record/save_files.h"
#include "shell/record/saved.h"
#include "shell/settings_panel.h"
#include "shell/sounds.h"
#include "shell/title.h"

namespace tamboril {

struct LevelLife;

// The one long-lived object of the game. Its clip is the class "Shell" of the built-in package of that
// name: frames 1 to 9 are the start-up chain, the later labelled frames are the screens. Each frame's
// work is bound as that frame's script, so it runs again at every arrival.
class Shell {
public:
    // The phone services are the local stand-ins that the settings ask for, unless they are given.
    explicit Shell(const Platform& platform);
    Shell(const Platform& platform, Services services);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Absent when the package "Shell" could not be opened, or holds no start-up chain.
    const Clip& clip() const { return clip_; }
    std::string_view screen() const { return clip_.currentLabel(); }

    Record& record() { return record_; }
    SavedKeys& keys() { return keys_; }
    SaveFiles& files() { return files_; }

    // Makes a UI object by class name from the class space: the shell's own classes and those of the UI
    // packages loaded so far. Absent for a name that none of them holds.
    Clip getClass(std::string_view className);

    // The common UI's code object: absent until the package "CUI" has loaded.
    CommonCode* commonObj() { return commonLoaded_ ? &common_ : nullptr; }
    ShellCommonRoot& commonRoot() { return commonRoot_; }
    // The level hand-over gives the common UI the shell, the level and the player's language.
    void handOverCommon(LevelContainer& level);

    ShellSounds& sounds() { return sounds_; }
    // Level selection, the hand-over of a level, leaving it, its completion and congratulation panel.
    LevelLife& levels() { return *levels_; }
    ShellAnalytics& analytics() { return analytics_; }
    Services& services() { return services_; }

    // The click of the shell's buttons, when effects are on.
    void btnSoundFun() { sounds_.btnSoundFun(); }
    void ClickSound() { sounds_.ClickSound(); }
    // Moves the shell to a screen: "Title", "game page", "selectionLevel" or "LangBg".
    void gotoScreen(std::string_view label);
    // Starts the daily reward's server-time check, once a run.
    void startRewardCheck();
    bool rewardCalled() const { return reward_called_; }

    // Appends a line to the debug text of the shell's artwork, which stays out of view.
    void notifyGS(std::string_view text);
    // The device's unique id (start-up frame 1), from which the referral ids are made.
    std::string DeviceId;

    // The packages loaded at start-up frame 8, in order, and the index of the one being loaded.
    const std::vector<std::string> arrSwfUrl{"DesignPanel"};
    int EFFNO = -1;

private:
    void bindFrames();
    void startUpFrame1();
    void restoreLangstr();
    void declaration();
    void commonPackage();
    void ganalytics();
    void admob();
    void promote();
    void coremob();
    void preloader();
    void maintitle();
    void title();

    void sndgraphicsLoaded(const PackageResult& loaded);
    void loadSwf();
    void graphicsLoaded(const PackageResult& loaded);
    void addPackage(const PackageResult& loaded);

    const Platform& platform_;
    Record record_;
    SavedKeys keys_{record_};
    SaveFiles files_;
    Services services_;
    ShellSounds sounds_;
    ShellAnalytics analytics_;
    std::vector<std::shared_ptr<Package>> packages_;
    Clip clip_;
    std::unique_ptr<LevelLife> levels_;
    // The server-time check of the daily reward was started in this run.
    bool reward_called_ = false;
    bool setanimvar_ = false;

public:
    LanguagePanel languagePanel;
    Focus focus;
    ExitPanel exitPanel;
    SettingsPanel settingsPanel;
    Title titleScreen;
    ShellPopups popups;
    CloudSave cloud;
    // Level packages: where they come from, the downloads, the version list and the remote configuration.
    LevelPackages levelPackages;
    Economy economy;
    Outreach outreach;
    // The player left for the level selection through the exit panel.
    bool MenuVar = false;
    // A level was left for the title.
    bool LevelVar = false;
    // Set by the settings panel's language button before it opens the language panel; the title then
    // opens the settings panel again.
    bool setlangvar = false;

private:
    ShellCommonRoot commonRoot_;
    CommonCode common_;
    bool commonLoaded_ = false;
    Scope scope_;
};

}  // namespace tamboril
