/*
 * Turns the environment's locale name into a language code, a territory, an English name and a
 * Windows code page. The first variable with a value is cut at its codeset or modifier and split
 * at the underscore, and the language part is looked up in a fixed table. Codes outside the table
 * keep an empty name and code page.
 */
#include "platform/os/Locale.h"

#include <cstdlib>
#include <string_view>

namespace platform::os {
namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view name;
    std::string_view codePage;
};

constexpr LanguageRow kLanguages[] = {
    {"ja", "Japanese", "932"}, {"ko", "Korean", "949"},   {"zh", "Chinese", "936"},
    {"fr", "French", "1252"},  {"en", "English", "1252"}, {"de", "German", "1252"},
    {"es", "Spanish", "1252"}, {"it", "Italian", "1252"}, {"pt", "Portuguese", "1252"},
    {"ru", "Russian", "1251"}, {"pl", "Polish", "1250"},
};

const char* LocaleVariable() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset, but "C" in LC_ALL ends the search even when LANG
        // names a language.
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return nullptr;
}

} // namespace

std::optional<UserLocale> UserDefaultLocale() {
    const char* variable = LocaleVariable();
    if (variable == nullptr) {
        return std::nullopt;
    }
    // language[_territory][.codeset][@modifier]
    std::string_view text = variable;
    // "zh_TW.UTF-8" becomes "zh_TW", then "zh" and "TW", which ends with code page 950; "C.UTF-8"
    // becomes "C" and yields nothing.
    text = text.substr(0, text.find_first_of(".@"));
    if (text.empty() || text == "C" || text == "POSIX") {
        return std::nullopt;
    }
    UserLocale locale;
    const auto underscore = text.find('_');
    locale.languageCode = std::string(text.substr(0, underscore));
    if (underscore != std::string_view::npos) {
        locale.territory = std::string(text.substr(underscore + 1));
    }
    for (const LanguageRow& row : kLanguages) {
        if (row.code == locale.languageCode) {
            locale.languageName = std::string(row.name);
            locale.ansiCodePage = std::string(row.codePage);
        }
    }
    // Traditional Chinese territories use Big5, the mainland and Singapore GBK.
    if (locale.languageCode == "zh" &&
        (locale.territory == "TW" || locale.territory == "HK" || locale.territory == "MO")) {
        locale.ansiCodePage = "950";
    }
    return locale;
}

} // namespace platform::os
