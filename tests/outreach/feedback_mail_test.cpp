// The feedback mail: its texts in every language, and the link that the contact buttons open.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outreach/feedback_mail.h"
#include "platform/language.h"
#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

// Splits on newlines and keeps empty lines, so callers can address a body line by its index. An
// empty text gives no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream stream(text);
    while (std::getline(stream, line)) lines.push_back(line);
    // std::getline yields nothing after a final newline, so "a\n" would come back as one line. The
    // added empty string makes it two, and a stray newline at the end of a body then shows in the
    // line count.
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

// Compares the whole body, trailing spaces included. It also fixes the layout that the other tests
// index: device lines at 0 to 2, greeting at 4, game at 6, version at 7, issue label at 9, and
// blanks at 3, 5 and 8.
TEST(FeedbackMail, TheEnglishBodyNamesTheGameAndVersionUnderEmptyDeviceLines) {
    FeedbackMail mail;
    mail.reset("1.2.3");
    ASSERT_TRUE(mail.ContactDetails("english"));
    EXPECT_EQ(mail.subj, "Regarding Issue/Feedback");
    EXPECT_EQ(mail.MySpecs,
              "Device OS : \nDevice Manufacturer : \nDevice Model : \n\nHello Korvex,\n\nGame: tamborilwood\n"
              "For Version: 1.2.3\n\nWrite Your Issue : \nFor Level: \nComment : ");
}

// The comparison is exact, so the doubled commas and the labels without a trailing space must
// survive any tidying of the texts.
TEST(FeedbackMail, OddGreetingsAndLabelsStayAsTheyAre) {
    struct Case {
        const char* language;
        int line;
        const char* text;
    };
    const std::vector<Case> cases{
        {"korean", 4, "안녕하십니까?,"},
        {"indonesia", 4, "halo korvex,,"},
        {"polish", 0, "System operacyjny:"},
        {"hindi", 9, "अपना अंक लिखें:"},
        {"greek", 0, "OS:"},
    };
    for (const Case& c : cases) {
        FeedbackMail mail;
        mail.reset("2");
        ASSERT_TRUE(mail.ContactDetails(c.language)) << c.language;
        // at() throws if a body has too few lines, where [] would read past the end.
        EXPECT_EQ(linesOf(mail.MySpecs).at(static_cast<std::size_t>(c.line)), c.text) << c.language;
    }
}

// Checks a rejected id from two states: on a fresh mail both texts stay empty, and after "german"
// the German body remains.
TEST(FeedbackMail, AnIdThatIsNoLanguageKeepsTheTextsBefore) {
    FeedbackMail mail;
    mail.reset("2");
    EXPECT_FALSE(mail.ContactDetails("klingon"));
    EXPECT_EQ(mail.subj, "");
    EXPECT_EQ(mail.MySpecs, "");
    ASSERT_TRUE(mail.ContactDetails("german"));
    const std::string german = mail.MySpecs;
    EXPECT_FALSE(mail.ContactDetails(""));
    EXPECT_EQ(mail.MySpecs, german);
}

// Adds nothing to the fixture; it gives the link tests a suite name of their own.
class FeedbackMailLink : public OutreachTest {};

// Each language's mail, as the contact pop-up opens it: only link-safe characters, the support address
// with both copies, and a subject and body that come back whole, line by line.
TEST_F(FeedbackMailLink, TheLinkIsWholeAndEncodedInEveryLanguage) {
    Install install(root / "one");
    install.settings.set("SUPPORT_MAIL", "help@example.org");
    install.settings.set("SUPPORT_MAIL_COPIES", "a@example.org,b@example.org");
    install.start();
    Shell& shell = *install.shell;
    const std::string head = "mailto:help@example.org?cc=a@example.org,b@example.org&subject=";
    std::vector<std::string> subjects;
    for (const auto& language : languages) {
        SCOPED_TRACE(std::string(language.id));
        shell.keys().shell.Language.set(std::string(language.id));
        // Setting the language does not recompose the texts, so each pass must ask for them before
        // it opens the pop-up.
        shell.outreach.ContactDetails();
        // Drops the previous language's link, so that the count of one and index 0 below refer to
        // this pass.
        install.device.opened.clear();
        shell.popups.showMailPopup();
        install.tap(install.popup("mailpop")["mailkorvex"]);
        ASSERT_EQ(install.device.opened.size(), 1U);
        const std::string link = install.device.opened[0];
        ASSERT_TRUE(link.starts_with(head)) << link;
        const std::string query = link.substr(head.size());
        const auto body = query.find("&body=");
        ASSERT_NE(body, std::string::npos);
        const std::string subject = query.substr(0, body);
        // 6 is the length of "&body=".
        const std::string text = query.substr(body + 6);
        // A raw '&' or '=' inside either text fails here too, so the split at the first "&body="
        // can be relied on. The cast matters because std::isalnum is undefined for negative
        // values, which unencoded UTF-8 bytes can be where char is signed.
        for (char c : subject + text) {
            bool safe =
                std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '-' || c == '.' || c == '_' || c == '~';
            ASSERT_TRUE(safe) << "'" << c << "' in " << link;
        }
        EXPECT_EQ(percentDecoded(subject), shell.outreach.mail().subj);
        subjects.push_back(percentDecoded(subject));

        auto lines = linesOf(percentDecoded(text));
        ASSERT_EQ(lines.size(), 12U);
        for (int empty : {3, 5, 8}) EXPECT_EQ(lines[static_cast<std::size_t>(empty)], "");
        // The labels differ by language, so only the line endings are compared. A bare version
        // would pass that check too, hence the extra inequality for the version line.
        EXPECT_TRUE(lines[6].ends_with(shell.outreach.mail().GameName)) << lines[6];
        EXPECT_TRUE(lines[7].ends_with(TAMBORIL_VERSION)) << lines[7];
        EXPECT_FALSE(lines[7] == TAMBORIL_VERSION) << "the version line has its label";
        EXPECT_EQ(percentDecoded(text).find('\r'), std::string::npos);
    }
    // Each language has a subject of its own; the two Chinese share none either.
    std::sort(subjects.begin(), subjects.end());
    // std::unique compares neighbours only, which is why the subjects are sorted first. It returns
    // the end iterator just when no two are equal.
    EXPECT_EQ(std::unique(subjects.begin(), subjects.end()), subjects.end());
}

TEST_F(FeedbackMailLink, TheTextsAreComposedAtStartInTheSavedLanguage) {
    Install install(root / "one");
    install.settings.set("SUPPORT_MAIL", "help@example.org");
    Object saved = install.onDisk();
    saved.set("Language", Value("german"));
    // Must be written before start(), since the first expectation is about texts composed during
    // the start.
    install.storage.writeObject("tamborilwood.conf", saved);
    install.start();
    Shell& shell = *install.shell;
    EXPECT_EQ(shell.popups.subj, "in Bezug auf Problem oder Feedback");
    // A language set elsewhere changes nothing until the texts are composed again.
    shell.keys().shell.Language.set("french");
    EXPECT_EQ(shell.popups.subj, "in Bezug auf Problem oder Feedback");
    shell.outreach.contactFun();
    ASSERT_EQ(install.device.opened.size(), 1U);
    // Spaces must arrive as %20; a '+' would not match.
    EXPECT_NE(install.device.opened[0].find("subject=in%20Bezug%20auf%20Problem%20oder%20Feedback&body="),
              std::string::npos)
        << install.device.opened[0];
}

// Tries both ways to the link, the pop-up's button and the direct call, with no SUPPORT_MAIL set.
TEST_F(FeedbackMailLink, WithoutASupportAddressNothingOpens) {
    Install install(root / "one");
    install.start();
    install.shell->popups.showMailPopup();
    install.tap(install.popup("mailpop")["mailkorvex"]);
    install.shell->outreach.contactFun();
    EXPECT_TRUE(install.device.opened.empty());
}

}  // namespace
}  // namespace tamboril
