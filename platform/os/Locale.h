#pragma once
// The user's default locale, read from the environment (LC_ALL, then LC_MESSAGES, then LANG).

#include <optional>
#include <string>

namespace platform::os {

struct UserLocale {
    std::string languageCode; // "ja", "zh", ...
    std::string territory;    // "JP", "TW", ... (may be empty)
    std::string languageName; // the language's English name: "Japanese", "Chinese", ...; empty when unknown
    std::string
        ansiCodePage; // the Windows ANSI code page that goes with it: "932", "936", "950", "1252", ...
};

// Empty when no locale is set or it is the plain "C"/"POSIX" one.
std::optional<UserLocale> UserDefaultLocale();

} // namespace platform::os
