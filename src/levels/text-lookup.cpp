/*
 * Builds display texts by copying into a new string, for placeholders and for digit grouping.
 */
#include "levels/text-lookup.h"

std::string EnglishText::commaValue(long long number) const { return groupThousands(number, ","); }

std::string fillPlaceholder(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The value is appended without being scanned, so a "%s" inside it stays as text. A lone
        // "%" at the end is copied as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            out.append(value);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string groupThousands(long long number, std::string_view separator) {
    const std::string digits = std::to_string(number);
    // The head is the sign (if any) and the first digit.
    const std::size_t head = (digits[0] == '-') ? 2 : 1;
    std::string out = digits.substr(0, head);
    const std::size_t run = digits.size() - head;
    for (std::size_t i = 0; i < run; ++i) {
        // 1234567 has six digits after the head, so separators fall where 6 and 3 remain:
        // 1,234,567.
        if ((run - i) % 3 == 0) out.append(separator);
        out.push_back(digits[head + i]);
    }
    return out;
}
