#pragma once
// TextLookup: the player's texts, keyed by the English text itself, and
// whole numbers with the language's thousands separator. Localization
// implements it; EnglishText answers the key itself and writes "," between
// thousands.

#include <string>
#include <string_view>

class TextLookup {
public:
    virtual ~TextLookup() = default;
    virtual std::string lookup(std::string_view english) const = 0;
    virtual std::string commaValue(long long number) const = 0;
};

class EnglishText : public TextLookup {
public:
    std::string lookup(std::string_view english) const override { return std::string(english); }
    std::string commaValue(long long number) const override;
};

// Marks an English text that reaches `lookup` through a variable, so that the
// catalogue check (tests/l10n) finds it beside the texts looked up directly:
// it answers the text itself.
constexpr const char* textKey(const char* english) { return english; }

// Every "%s" of a (translated) text replaced by the value, as plain text: a
// translation is never used as a format string.
std::string fillPlaceholder(std::string_view text, std::string_view value);

// The decimal text of a number with `separator` before every complete group
// of three digits, counted from the right ("" leaves the digits as they are).
std::string groupThousands(long long number, std::string_view separator);
