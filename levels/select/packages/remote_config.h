#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/http.h"
#include "platform/scope.h"
#include "platform/xml.h"

namespace tamboril {

class Shell;
struct Platform;

// The remote configuration "tamborilwood/tamborilwood.xml" of the configuration host, and the update
// panel that reads it: the newest app version for this build's processor, the released level count, the
// new-game entry and a few switches. The panel offers the store page when the app is older.
class RemoteConfig {
public:
    RemoteConfig(Shell& shell, const Platform& platform, std::string appVersion);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The update panel's set-up: made hidden on top of the stage, then the file is asked for, with the
    // milliseconds since the start appended so that no cache answers. Without a host nothing is asked.
    void startUp();
    // `processXML`: the file has come. Malformed text changes nothing.
    void processXML(std::string_view text);
    // Step 7, on the title screen: the update reward is due once the announced version runs.
    bool updateRewardDue() const;

    const Clip& updatePanel() const { return panel_; }

    // What the file said; empty until it has been read.
    std::string version1;
    std::string newvar, newgameavailable, newgameicon, newgamelink, urlLocal;
    // "armv7" or another processor architecture; the installed version.
    std::string architecture;
    std::string CurrentVer;

    static constexpr std::string_view path = "tamborilwood/tamborilwood.xml";

private:
    void Func();
    void closeBtnFun();

    Shell& shell_;
    const Platform& platform_;
    Clip panel_;
    std::optional<XmlElement> parsed_;
    std::unique_ptr<HttpTransfer> request_;
    Scope scope_;
};

// A version as the update check reads it: the decimal number that the text spells, so "2.10" is 2.1, and
// nothing for one with two dots.
std::optional<double> versionNumber(std::string_view text);

}  // namespace tamboril
