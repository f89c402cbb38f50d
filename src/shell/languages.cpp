/*
 * Holds the fixed table of interface languages and answers questions about it. Codes are matched
 * exactly by findLanguage, which the other checks build on, while languageFromLocale first lowers
 * the case of what the system reports. The table is constant, so pointers and spans into it stay
 * good for the whole run.
 */
#include "shell/languages.h"

#include <array>
#include <cctype>

namespace {

constexpr std::string_view kRounded = "arial-rounded.ttf";
constexpr std::string_view kMono = "VeraMono.ttf";
constexpr std::string_view kDejaVu = "DejaVuSans.ttf";
constexpr std::string_view kCjk = "DroidSansFallback.ttf";

// The order here is the order callers see. The entry for kDefaultLanguage must stay, because
// Localization dereferences its look-up without a check.
constexpr std::array<LanguageInfo, 9> kLanguages{{
    {"en_gb", "en", kRounded, kRounded, kMono, ","},
    {"en_us", "en", kRounded, kRounded, kMono, ","},
    {"zh", "zh", kCjk, kCjk, kCjk, ","},
    {"fr", "fr", kRounded, kRounded, kMono, ""},
    {"de", "de", kRounded, kRounded, kMono, "."},
    {"it", "it", kRounded, kRounded, kMono, "."},
    {"es", "es", kRounded, kRounded, kMono, "."},
    {"ja", "ja", kCjk, kCjk, kCjk, ","},
    {"vi", "vi", kDejaVu, kDejaVu, kDejaVu, ","},
}};

std::string lowered(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::span<const LanguageInfo> interfaceLanguages() { return kLanguages; }

const LanguageInfo* findLanguage(std::string_view code) {
    for (const LanguageInfo& language : kLanguages)
        if (language.code == code) return &language;
    return nullptr;
}

bool isInterfaceLanguageCode(std::string_view code) { return findLanguage(code) != nullptr; }

// Tests the file code, so both English entries answer false with one comparison.
bool hasCatalogue(const LanguageInfo& language) { return language.fileCode != "en"; }

std::string interfaceLanguageList() {
    std::string out;
    for (const LanguageInfo& language : kLanguages) {
        if (!out.empty()) out += ", ";
        out += language.code;
    }
    return out;
}

// "FR" with "CA" gives "fr", since the country counts only for English; "EN" with "GB" gives
// "en_gb", and "en" with "AU" gives nothing, leaving the default to the caller.
std::optional<std::string> languageFromLocale(std::string_view language, std::string_view country) {
    const std::string lang = lowered(language);
    if (lang == "en") {
        const std::string c = lowered(country);
        if (c == "gb") return std::string("en_gb");
        if (c == "us") return std::string("en_us");
        return std::nullopt;
    }
    // "en_gb" or "en_us" as a language is no language a locale reports.
    if (lang.find('_') == std::string::npos && isInterfaceLanguageCode(lang)) return lang;
    return std::nullopt;
}

// The limit counts bytes read, not written, so escapes can make the result longer. A newline byte
// 0x0a becomes \x0a, and each byte of a non-ASCII UTF-8 character is escaped separately. The dots
// after the closing quote tell of a cut.
std::string quotedForLog(std::string_view text, std::size_t limit) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (text.size() > limit) out += "...";
    return out;
}
