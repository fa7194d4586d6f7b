#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamboril {

struct LanguageInfo {
    std::string_view id;   // as saved, and the name of its catalogues
    std::string_view tag;  // BCP 47, for shaping and the choice of fonts
    bool rightToLeft = false;
    // Lines break only where a space parts two words. Korean sets its words apart with spaces, and the
    // general rule, which lets any two of its syllables part, would break inside them.
    bool wordsWhole = false;
};

// In the order of the language panel's buttons.
inline constexpr std::array<LanguageInfo, 25> languages{{
    {"english", "en"},    {"arabic", "ar", true}, {"french", "fr"},
    {"german", "de"},     {"greek", "el"},        {"italian", "it"},
    {"polish", "pl"},     {"portuguese", "pt"},   {"russian", "ru"},
    {"turkish", "tr"},    {"chineses", "zh-CN"},  {"chineseT", "zh-TW"},
    {"danish", "da"},     {"japanese", "ja"},     {"korean", "ko", false, true},
    {"malay", "ms"},      {"spanish", "es"},      {"swedish", "sv"},
    {"vietnamese", "vi"}, {"dutch", "nl"},        {"czech", "cs"},
    {"hindi", "hi"},      {"thailand", "th"},     {"hungarian", "hu"},
    {"indonesia", "id"},
}};

// The place in `languages`, from 0.
constexpr std::optional<int> languageIndex(std::string_view id) {
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].id == id) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace tamboril
