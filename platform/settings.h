#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamboril {

struct SettingInfo {
    enum class Kind { Text, Path, Address, Number, Choice, HexKey };

    std::string_view name;  // its environment variable is "TAMBORIL_" + name
    Kind kind = Kind::Text;
    std::string_view fallback;
    std::string_view meaning;
    std::string_view choices = {};  // "a|b|c"
};

// Every setting of the game, in settings_table.cpp.
std::span<const SettingInfo> settingsTable();

// What is wrong with a value for that setting ("is not a whole number"), or nothing. An address is http or
// https and names a host; a key is 64 hex digits. An empty path, address or key means unset.
std::optional<std::string> settingProblem(const SettingInfo& info, std::string_view value);

// Build-time defaults, overridden by the environment.
class Settings {
public:
    // The error, if a variable has a bad value: one line that names the variable and what is wrong. An
    // empty variable counts as unset.
    std::optional<std::string> readEnvironment();
    // The error, if there is no such setting or the value is bad.
    std::optional<std::string> set(std::string_view name, std::string value);

    // Asking for a name that the table lacks is a bug, and aborts. An unset STORAGE is tamboril-wood in
    // the XDG data directory.
    std::string text(std::string_view name) const;
    int number(std::string_view name) const;
    bool is(std::string_view name, std::string_view choice) const { return text(name) == choice; }
    // A setting that holds several values with commas between them; empty entries keep their place, and
    // an empty setting has none.
    std::vector<std::string> list(std::string_view name) const;

    // The table as --help prints it.
    static std::string describe();

private:
    std::map<std::string, std::string, std::less<>> overrides_;
};

}  // namespace tamboril
