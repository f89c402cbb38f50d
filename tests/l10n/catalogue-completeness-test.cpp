// Every text the code looks up has a translation in every language's
// catalogue. The texts are found in the sources: the string literals given
// to a `lookup` call and those marked with `textKey` (texts that reach the
// lookup through a variable, and the art tool's button words). A text added
// later without its translations fails here, naming the .po file to mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "common/mo-catalogue.h"
#include "l10n-support.h"
#include "shell/languages.h"

namespace {

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One C++ string literal starting at s[i] == '"'; i ends after it.
std::string readLiteral(const std::string& s, std::size_t& i) {
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        const char e = s[++i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
            case 'U': {
                const std::size_t n = e == 'u' ? 4 : 8;
                appendUtf8(out, std::stoul(s.substr(i + 1, n), nullptr, 16));
                i += n;
                break;
            }
            default:
                out += e;
                break;  // \" \\ \'
        }
    }
    ++i;
    return out;
}

// The literal (adjacent literals joined) that is the text argument of a
// call whose '(' is at s[open]; the argument may follow one plain name and a
// comma (`lookup(h, "...")`). Nothing when the argument is not a literal.
std::optional<std::string> textArgument(const std::string& s, std::size_t open) {
    auto skipBlanks = [&](std::size_t j) {
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        return j;
    };
    std::size_t i = skipBlanks(open + 1);
    if (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) {
        std::size_t j = i;
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
        j = skipBlanks(j);
        if (j >= s.size() || s[j] != ',') return std::nullopt;
        i = skipBlanks(j + 1);
    }
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    std::string text;
    while (i < s.size() && s[i] == '"') {
        text += readLiteral(s, i);
        i = skipBlanks(i);
    }
    return text;
}

// Every looked-up text of the sources, with the first file that uses it.
std::map<std::string, std::string> lookupTexts() {
    std::map<std::string, std::string> texts;
    const std::filesystem::path root = PRISMORA_SOURCE_DIR;
    for (const char* folder : {"src", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string_view call : {"lookup(", "textKey("}) {
                for (std::size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
                    // A whole name: not the tail of another one.
                    if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_')) continue;
                    if (auto text = textArgument(s, at + call.size() - 1))
                        texts.emplace(*text, std::filesystem::relative(entry.path(), root).string());
                }
            }
        }
    }
    return texts;
}

std::size_t count(std::string_view text, std::string_view token) {
    std::size_t n = 0;
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1)) ++n;
    return n;
}

TEST(CatalogueCompleteness, TheScanFindsTheGamesTexts) {
    const auto texts = lookupTexts();
    for (const char* known :
         {"Game Over!", "Options", "Ambient Music", "Level Completing", "RETRY",
          "Continue the previous game\nor start a new game?", "You\u2019ve earned 5 Stars", "You have about  %s "}) {
        EXPECT_TRUE(texts.count(known)) << known;
    }
    // Not a text: the reader's own declaration.
    EXPECT_FALSE(texts.count(""));
}

TEST(CatalogueCompleteness, EveryLanguageTranslatesEveryLookedUpText) {
    const auto texts = lookupTexts();
    ASSERT_GT(texts.size(), 30u);
    for (const LanguageInfo& language : interfaceLanguages()) {
        if (!hasCatalogue(language)) continue;
        const std::string code(language.code);
        SCOPED_TRACE(code);
        MoReadResult read = readMoCatalogueFile(builtStringsDir() / (code + ".mo"));
        ASSERT_EQ(read.error, "") << "po/" << code << ".po did not compile";
        std::string missing, mismatched;
        for (const auto& [english, file] : texts) {
            if (!read.catalogue.contains(english) || read.catalogue.lookup(english).empty()) {
                missing += "\n  \"" + english + "\" (" + file + ")";
                continue;
            }
            // What the code fills in or lays out must survive the translation.
            const std::string translated = read.catalogue.lookup(english);
            for (const char* token : {"%s", "&nbsp;", "<br/>", "\n"}) {
                if (count(english, token) != count(translated, token))
                    mismatched += "\n  \"" + english + "\" -> \"" + translated + "\": the count of " +
                                  (std::string(token) == "\n" ? std::string("line breaks") : token) + " differs";
            }
        }
        EXPECT_TRUE(missing.empty()) << "po/" << code << ".po lacks the texts:" << missing;
        EXPECT_TRUE(mismatched.empty()) << "po/" << code << ".po:" << mismatched;
    }
}

}  // namespace
