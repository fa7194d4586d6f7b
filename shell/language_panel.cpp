#include "shell/language_panel.h"

#include <string>

#include "platform/stage.h"
#include "shell/shell.h"

namespace tamboril {

const std::array<std::string_view, 26> LanguagePanel::LanguageArray{
    "",        "english",    "arabic",   "french",   "german", "greek",    "italian",   "polish",   "portuguese",
    "russian", "turkish",    "chineses", "chineseT", "danish", "japanese", "korean",    "malay",    "spanish",
    "swedish", "vietnamese", "dutch",    "czech",    "hindi",  "thailand", "hungarian", "indonesia"};

namespace {

constexpr int buttonCount = 25;
constexpr int plainFrame = 1;
constexpr int chosenFrame = 2;

// The texts of the panel that show the language of the last choice.
void showLanguage(const Clip& panel, std::string_view language) {
    panel["lang_btn"].gotoAndStop(language);
    panel["_atext"].gotoAndStop(language);
    panel["Titlecontinue.txt1"].gotoAndStop(language);
}

}  // namespace

LanguagePanel::LanguagePanel(Shell& shell, Stage& stage) : shell_(shell), scope_(stage) {}

void LanguagePanel::defineClass() {
    scope_.stage().defineClass(scope_, "languagepanel_mc1", [this](const Clip& panel) { LanguageSelect(panel); });
}

void LanguagePanel::show() {
    shell_.popups.hideUpdateReward();
    LangPanel_ = shell_.getClass("languagepanel_mc1");
    shell_.clip()["Lmc"].addChild(LangPanel_);
    LangPanel_["Titlecontinue"].onPress(scope_, [this] { Titlecontinuefun1(); });
    // The download manager's pop-ups are hidden here once level selection has them.
}

void LanguagePanel::LanguageSelect(const Clip& panel) {
    for (int i = 1; i <= buttonCount; ++i) {
        Clip button = panel.numbered("l", i);
        button.gotoAndStop(plainFrame);
        button.on(Event::Click, scope_, "selectLanguageFun",
                  [this, panel, button] { selectLanguageFun(panel, button); });
    }
    const std::string& chosen = shell_.keys().shell.Langstr.get();
    panel[chosen.empty() ? std::string("l1") : "l" + chosen].gotoAndStop(chosenFrame);
}

void LanguagePanel::selectLanguageFun(const Clip& panel, const Clip& button) {
    std::string index = button.name().substr(1);
    int number = button.nameNumber();
    ShellKeys& keys = shell_.keys().shell;
    // The field is text and the record holds the number, so the two are set apart.
    keys.Langstr.setUnsaved(index);
    keys.Language.set(std::string(LanguageArray.at(static_cast<std::size_t>(number))));
    keys.str3.set(number);
    shell_.record().object().set("Langstr", Value(number));
    shell_.files().storeData1();
    shell_.btnSoundFun();

    resetFrames(panel);
    button.gotoAndStop(chosenFrame);
    // Every localized text follows the stage, so texts made from now on speak the new language too.
    scope_.stage().setLanguage(keys.Language.get());
    showLanguage(panel, keys.Language.get());
}

void LanguagePanel::resetFrames(const Clip& panel) {
    for (int i = 1; i <= buttonCount; ++i) panel.numbered("l", i).gotoAndStop(plainFrame);
}

void LanguagePanel::Titlecontinuefun1() {
    shell_.btnSoundFun();
    shell_.keys().shell.LangPanelSaw.set(true);
    // The spend panels, the exit panel and the economy's pop-ups need no new set-up: their texts follow
    // the stage's language by themselves. The news panel goes round to the frame that rebuilds it, and
    // the five-star panel to its empty last frame.
    shell_.outreach.Newspanel().gotoAndStop(3);
    shell_.outreach.rateuspanel().gotoAndStop(7);
    shell_.outreach.ContactDetails();
    shell_.gotoScreen("Title");
    shell_.startRewardCheck();
    shell_.cloud.CheckNetBeforeSave();
}

}  // namespace tamboril
