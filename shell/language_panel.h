#pragma once

#include <array>
#include <string_view>

#include "platform/clip.h"
#include "platform/scope.h"

namespace tamboril {

class Shell;
class Stage;

// The language panel of the shell's frame "LangBg": 25 buttons, one a language, and a continue button.
// The choice lives in the shell's `Language`, `Langstr` and `str3`, and in the saved record.
class LanguagePanel {
public:
    LanguagePanel(Shell& shell, Stage& stage);

    // Language ids by button number; position 0 is empty, so that button `l7` stands for position 7.
    static const std::array<std::string_view, 26> LanguageArray;

    // Gives the class `languagepanel_mc1` its code, once the package that holds it is in the class space.
    void defineClass();
    // The work of frame "LangBg": a new panel in the holder `Lmc`.
    void show();

    // The panel shown last; absent before the first.
    const Clip& LangPanel() const { return LangPanel_; }

private:
    // First-frame set-up of a panel.
    void LanguageSelect(const Clip& panel);
    void selectLanguageFun(const Clip& panel, const Clip& button);
    void resetFrames(const Clip& panel);
    void Titlecontinuefun1();

    Shell& shell_;
    Clip LangPanel_;
    Scope scope_;
};

}  // namespace tamboril
