/*
 * Checks the table of settings and the Settings class that reads it. Values arrive from TAMBORIL_
 * environment variables through readEnvironment or one at a time through set; both return a
 * message when a value is refused and nullopt when it is accepted. Getters take the name without
 * the prefix and fall back to a default. Tests that change the environment use the fixture,
 * because the environment is shared by the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <set>

#include "platform/settings.h"

namespace tamboril {
namespace {

using testing::HasSubstr;
using Kind = SettingInfo::Kind;

// Starts each test with none of the game's variables set, and puts HOME and XDG_DATA_HOME back after.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // A variable left set in the shell that runs the tests would otherwise change the defaults
        // they check.
        for (const SettingInfo& info : settingsTable()) ::unsetenv(("TAMBORIL_" + std::string(info.name)).c_str());
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        }
    }
    void TearDown() override {
        SetUp();
        ::unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(Settings, TheTableIsSound) {
    std::set<std::string_view> names;
    for (const SettingInfo& info : settingsTable()) {
        EXPECT_TRUE(names.insert(info.name).second) << "twice: " << info.name;
        EXPECT_FALSE(info.meaning.empty()) << info.name;
        // Names become the tail of an environment variable, as in TAMBORIL_STORAGE, so they keep
        // to capitals, digits and underscores.
        for (char c : info.name) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << info.name;
        }
        EXPECT_EQ(settingProblem(info, info.fallback), std::nullopt) << info.name;
        // No key and no real host is built in.
        if (info.kind == Kind::HexKey) {
            EXPECT_TRUE(info.fallback.empty()) << info.name;
        }
        if (info.kind == Kind::Address && !info.fallback.empty()) {
            // The whole text must match, and a colon or slash must follow the host, so a default
            // that ended right after `localhost` would fail.
            EXPECT_THAT(std::string(info.fallback),
                        testing::MatchesRegex("https?://(localhost|127\\.0\\.0\\.1|[a-z.]*example\\.(org|com))[:/].*"))
                << info.name;
        }
    }
    for (std::string_view needed : {"STORAGE", "LEVEL_SERVER", "LEVEL_MIRROR", "PACKAGE_KEY"}) {
        EXPECT_TRUE(names.count(needed)) << needed;
    }
}

TEST(Settings, ValuesAreCheckedByKind) {
    const SettingInfo address{"A", Kind::Address};
    const SettingInfo number{"N", Kind::Number};
    // The allowed words are one text, separated by bars; a value must equal one of them, so `fai`
    // fails though `fail` begins with it.
    const SettingInfo choice{"C", Kind::Choice, "", "", "absent|fail|answer"};
    const SettingInfo key{"K", Kind::HexKey};
    const SettingInfo path{"P", Kind::Path};
    const std::string goodKey(64, 'a');
    struct Case {
        const SettingInfo& info;
        std::string value;
        const char* problem;  // null when the value is good
    };
    for (const Case& c : {
             // Empty text is good for an address and a key but bad for a number and a choice.
             // 99999999999 is digits throughout yet refused for its size. The mixed-case key has
             // 22 characters plus 42 zeros, which makes the required 64; 63 and 65 bracket that
             // length.
             Case{address, "https://levels.example.org/tw/", nullptr},
             Case{address, "HTTP://127.0.0.1:8080", nullptr},
             Case{address, "", nullptr},
             Case{address, "ftp://example.org/", "http or https"},
             Case{address, "file:///etc/passwd", "http or https"},
             Case{address, "example.org", "http or https"},
             Case{address, "https://", "no host"},
             Case{address, "https:///x", "no host"},
             Case{address, "https://a b", "space"},
             Case{address, "https://a\nb", "control"},
             Case{number, "20000", nullptr},
             Case{number, "-3", nullptr},
             Case{number, "", "whole number"},
             Case{number, "12s", "whole number"},
             Case{number, "1.5", "whole number"},
             Case{number, "99999999999", "whole number"},
             Case{choice, "fail", nullptr},
             Case{choice, "fai", "one of absent|fail|answer"},
             Case{choice, "", "one of"},
             Case{key, goodKey, nullptr},
             Case{key, "", nullptr},
             Case{key, "0123456789ABCDEFabcdef" + std::string(42, '0'), nullptr},
             Case{key, std::string(63, 'a'), "64 hex digits"},
             Case{key, std::string(65, 'a'), "64 hex digits"},
             Case{key, std::string(63, 'a') + "g", "64 hex digits"},
             Case{path, "/var/games/tw", nullptr},
             Case{path, "saves", nullptr},
         }) {
        auto problem = settingProblem(c.info, c.value);
        if (c.problem) {
            ASSERT_TRUE(problem) << c.info.name << " " << c.value;
            EXPECT_THAT(*problem, HasSubstr(c.problem));
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.info.name << " " << c.value;
        }
    }
}

TEST_F(SettingsTest, TheEnvironmentOverridesTheDefaults) {
    ::setenv("TAMBORIL_HTTP_STALL_MS", "1500", 1);
    ::setenv("TAMBORIL_LEVEL_SERVER", "https://levels.example.org/", 1);
    ::setenv("TAMBORIL_LEVEL_MIRROR", "", 1);  // empty: unset
    Settings settings;
    EXPECT_EQ(settings.readEnvironment(), std::nullopt);
    EXPECT_EQ(settings.number("HTTP_STALL_MS"), 1500);
    EXPECT_EQ(settings.text("LEVEL_SERVER"), "https://levels.example.org/");
    EXPECT_TRUE(settings.is("LEVEL_MIRROR", ""));

    // Built before the variables are removed but read after, so it shows the defaults; the values
    // read into `settings` above do not carry over.
    Settings defaults;
    ::unsetenv("TAMBORIL_HTTP_STALL_MS");
    ::unsetenv("TAMBORIL_LEVEL_SERVER");
    EXPECT_EQ(defaults.readEnvironment(), std::nullopt);
    EXPECT_EQ(defaults.number("HTTP_STALL_MS"), 20000);
    EXPECT_EQ(defaults.text("LEVEL_SERVER"), "");
}

TEST_F(SettingsTest, ABadVariableGivesOneLineNamingIt) {
    ::setenv("TAMBORIL_LEVEL_SERVER", "ftp://levels.example.org/", 1);
    Settings settings;
    auto error = settings.readEnvironment();
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, HasSubstr("TAMBORIL_LEVEL_SERVER"));
    EXPECT_THAT(*error, HasSubstr("http or https"));
    EXPECT_EQ(error->find('\n'), std::string::npos);
    EXPECT_EQ(settings.text("LEVEL_SERVER"), "");

    // A key is named but not repeated.
    ::unsetenv("TAMBORIL_LEVEL_SERVER");
    ::setenv("TAMBORIL_PACKAGE_KEY", "0123456789abcdefXYZ", 1);
    // This key is both too short, at 19 characters, and not hex. The message must name the
    // variable without echoing the value, since such messages can end up in logs.
    error = Settings().readEnvironment();
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, HasSubstr("TAMBORIL_PACKAGE_KEY"));
    EXPECT_THAT(*error, testing::Not(HasSubstr("0123456789")));

    // set also puts the prefix on the name, even for one that is not in the table. value_or turns
    // a missing message into empty text, so the check then fails cleanly.
    EXPECT_THAT(settings.set("NO_SUCH", "1").value_or(""), HasSubstr("TAMBORIL_NO_SUCH"));
    EXPECT_THAT(settings.set("HTTP_STALL_MS", "soon").value_or(""), HasSubstr("TAMBORIL_HTTP_STALL_MS"));
}

TEST_F(SettingsTest, StorageDefaultsToTheXdgDataDirectory) {
    ::unsetenv("TAMBORIL_STORAGE");
    ::setenv("HOME", "/home/ada", 1);
    ::setenv("XDG_DATA_HOME", "/data/ada", 1);
    Settings settings;
    ASSERT_EQ(settings.readEnvironment(), std::nullopt);
    EXPECT_EQ(settings.text("STORAGE"), "/data/ada/tamboril-wood");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // The environment is not read again in between: the default for STORAGE follows XDG_DATA_HOME
    // at the moment text() is called. A relative path there is passed over, and HOME is used.
    EXPECT_EQ(settings.text("STORAGE"), "/home/ada/.local/share/tamboril-wood");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(settings.text("STORAGE"), "/home/ada/.local/share/tamboril-wood");
    ::setenv("TAMBORIL_STORAGE", "/srv/tw", 1);
    ASSERT_EQ(settings.readEnvironment(), std::nullopt);
    EXPECT_EQ(settings.text("STORAGE"), "/srv/tw");
    EXPECT_EQ(settings.set("STORAGE", ""), std::nullopt);  // back to the default
    EXPECT_EQ(settings.text("STORAGE"), "/home/ada/.local/share/tamboril-wood");
}

TEST(Settings, ListsKeepEmptyEntries) {
    Settings settings;
    ASSERT_EQ(settings.set("STORAGE", "a,,b,"), std::nullopt);
    // Three commas make four entries, the last one empty. Empty text, checked below, gives no
    // entries and not a single empty one.
    EXPECT_EQ(settings.list("STORAGE"), (std::vector<std::string>{"a", "", "b", ""}));
    ASSERT_EQ(settings.set("LEVEL_SERVER", ""), std::nullopt);
    EXPECT_TRUE(settings.list("LEVEL_SERVER").empty());
}

TEST(Settings, AnUnknownNameIsABug) {
    // Unlike set, which returns a message for an unknown name, text ends the process. EXPECT_DEATH
    // runs it in a child process, so the test run goes on.
    EXPECT_DEATH(Settings().text("NO_SUCH"), "NO_SUCH");
}

TEST(Settings, HelpListsEverySettingReadably) {
    std::string help = Settings::describe();
    for (const SettingInfo& info : settingsTable()) {
        EXPECT_THAT(help, HasSubstr("TAMBORIL_" + std::string(info.name)));
        // The meaning may be wrapped, so look for its first words.
        std::string_view meaning = info.meaning;
        // Takes the text up to the first blank at index 10 or later: `Where the saved games` would
        // give `Where the saved`. Without such a blank find returns npos and the whole meaning is
        // searched for.
        EXPECT_THAT(help, HasSubstr(std::string(meaning.substr(0, meaning.find(' ', 10)))));
    }
    EXPECT_THAT(help, HasSubstr("default: 20000"));
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 100u) << help.substr(start, end - start);
    }
}

}  // namespace
}  // namespace tamboril
