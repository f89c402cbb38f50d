#pragma once
// The interface languages: the nine codes in their order, each with the
// file code of its localized sheet, its three fonts and its thousands
// separator. A code from outside (a saved `state`, the system locale, the
// command line) is only ever used after findLanguage has answered it, so no
// path, file name or font is built from anything else. The art tool draws the
// word buttons in the same fonts.

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct LanguageInfo {
    std::string_view code;       // "en_gb", "fr", ...
    std::string_view fileCode;   // of the localized sheet: "en" for both English codes
    std::string_view titleFont;  // font file names (see engine::fontFaces)
    std::string_view textFont;
    std::string_view bonusFont;
    std::string_view thousandsSeparator;  // "" for none
};

inline constexpr std::string_view kDefaultLanguage = "en_us";

std::span<const LanguageInfo> interfaceLanguages();
// The language of a code, exactly as written; null for any other text.
const LanguageInfo* findLanguage(std::string_view code);
bool isInterfaceLanguageCode(std::string_view code);
// Whether the language needs a catalogue (every language but English).
bool hasCatalogue(const LanguageInfo& language);
// The codes, comma separated, for messages.
std::string interfaceLanguageList();

// The code the system locale gives (language and country as the platform
// reports them, in any case): English with the country "gb" or "us" gives
// "en_gb" or "en_us", another language gives itself when it is one of the
// codes; anything else gives nothing.
std::optional<std::string> languageFromLocale(std::string_view language, std::string_view country);

// A text from outside, fit for one log line: in double quotes, control
// characters, quotes and backslashes escaped, cut after `limit` bytes.
std::string quotedForLog(std::string_view text, std::size_t limit = 32);
