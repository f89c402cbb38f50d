/*
 * Turns script text into JSON by recursive descent over a string view, without running any of it.
 * `parse` cuts the text down to its first brace and hands it to a `Parser`, whose `value` and
 * `table` call each other for nested data while one shared read position, `i_`, moves forward.
 * Failure travels up as false through every level, so a fault inside the table gives no record
 * rather than a partial one. The position is rewound in just two places, both after a word has
 * been read to see what it is.
 */
#include "player/ostrel-record.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace ostrelRecord {

namespace {

using nlohmann::json;

// A field key as written: a whole number ([3], or a position) or a text.
struct Key {
    // Tells which of the two fields below holds the key. The number 3 and the text "3" stay
    // different keys while a table is being read.
    bool isIndex = false;
    long long index = 0;
    std::string text;

    std::string asText() const { return isIndex ? std::to_string(index) : text; }
};

class Parser {
public:
    // Keeps a view, not a copy, so the text must outlive the parser.
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<json> record() {
        skipSpace();
        if (!peek('{')) return std::nullopt;
        json v;
        // The outermost table is read at depth 1, because `value` adds one before it calls
        // `table`. The text after the closing brace is not looked at.
        if (!value(v, 0)) return std::nullopt;
        return v;
    }

private:
    bool atEnd() const { return i_ >= s_.size(); }
    bool peek(char c) const { return !atEnd() && s_[i_] == c; }
    // `substr` throws when its start lies past the end, so each step that moves `i_` has to leave
    // it at or before the end. At the very end it yields an empty view and the match fails.
    bool startsWith(std::string_view t) const { return s_.substr(i_, t.size()) == t; }

    // The level of a long bracket "[==[" at the read point, or -1.
    int longBracketLevel() const {
        // This tells a bracketed key from a long string without moving the read point: "[[" gives
        // 0, "[==[" gives 2, and "[3]" gives -1.
        if (!peek('[')) return -1;
        std::size_t j = i_ + 1;
        int level = 0;
        while (j < s_.size() && s_[j] == '=') ++j, ++level;
        return j < s_.size() && s_[j] == '[' ? level : -1;
    }

    // Reads a long bracket's body; false when it never closes.
    bool longBracket(int level, std::string* out) {
        // Steps over both opening brackets and the equals signs, so the caller must have got
        // `level` from `longBracketLevel` at this same position.
        i_ += static_cast<std::size_t>(level) + 2;
        // One line break straight after the opening, LF or CR LF, is not part of the string.
        if (peek('\r')) ++i_;
        if (peek('\n')) ++i_;
        // The close must carry the same number of equals signs: at level 1 a "]]" in the body is
        // plain text and "]=]" ends it. Backslashes in the body are kept as they are.
        const std::string close = "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
        const std::size_t end = s_.find(close, i_);
        if (end == std::string_view::npos) return false;
        if (out) *out = std::string(s_.substr(i_, end - i_));
        i_ = end + close.size();
        return true;
    }

    void skipSpace() {
        while (!atEnd()) {
            // The cast matters because the character tests are undefined for negative values,
            // which bytes above 127 can be where char is signed.
            if (std::isspace(static_cast<unsigned char>(s_[i_]))) {
                ++i_;
            } else if (startsWith("--")) {
                i_ += 2;
                const int level = longBracketLevel();
                if (level >= 0) {
                    // A block comment that never closes swallows the rest of the text, so the
                    // caller then finds the end and refuses the record.
                    if (!longBracket(level, nullptr)) i_ = s_.size();
                } else {
                    while (!atEnd() && s_[i_] != '\n') ++i_;
                }
            } else {
                return;
            }
        }
    }

    // On false nothing has been consumed, so `value` can go on to try a number from the same
    // place.
    bool name(std::string& out) {
        if (atEnd() || !(std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) return false;
        const std::size_t start = i_;
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
        out = std::string(s_.substr(start, i_ - start));
        return true;
    }

    // Expects the read point on the opening quote and takes either kind; the other kind may stand
    // unescaped inside. `out` is appended to, so callers pass an empty string.
    bool quoted(std::string& out) {
        const char quote = s_[i_++];
        while (!atEnd() && s_[i_] != quote) {
            char c = s_[i_++];
            // A bare line break ends the attempt, while one after a backslash is kept as a
            // newline.
            if (c == '\n') return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) return false;
            c = s_[i_++];
            switch (c) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'a':
                    out += '\a';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'v':
                    out += '\v';
                    break;
                case '\n':
                    out += '\n';
                    break;
                case '\\':
                case '"':
                case '\'':
                    out += c;
                    break;
                case 'x': {
                    if (i_ + 2 > s_.size()) return false;
                    unsigned v = 0;
                    const auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + 2, v, 16);
                    // Exactly two hex digits are required: "\x41" gives "A", but "\x4g" stops the
                    // conversion one character early and is refused.
                    if (r.ptr != s_.data() + i_ + 2) return false;
                    out += static_cast<char>(v);
                    i_ += 2;
                    break;
                }
                // A decimal escape takes up to three digits, so "\0651" is "A" followed by "1". A
                // value over 255 does not fit a byte and is refused, as is a backslash before any
                // other character.
                default: {
                    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
                    unsigned v = static_cast<unsigned>(c - '0');
                    for (int k = 0; k < 2 && !atEnd() && std::isdigit(static_cast<unsigned char>(s_[i_])); ++k)
                        v = v * 10 + static_cast<unsigned>(s_[i_++] - '0');
                    if (v > 255) return false;
                    out += static_cast<char>(v);
                }
            }
        }
        if (atEnd()) return false;
        ++i_;
        return true;
    }

    bool number(json& out) {
        bool negative = false;
        // Signs may repeat with space between them, so "- -5" reads as 5. Two dashes side by side
        // never get here as signs, since `skipSpace` takes them for a comment.
        while (peek('-') || peek('+')) {
            if (s_[i_] == '-') negative = !negative;
            ++i_;
            skipSpace();
        }
        const std::size_t start = i_;
        if (startsWith("0x") || startsWith("0X")) {
            i_ += 2;
            const std::size_t digits = i_;
            while (!atEnd() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            // Fifteen hex digits are 60 bits, which fit a signed 64-bit number with room for the
            // sign, so neither the conversion nor the negation can overflow.
            if (i_ == digits || i_ - digits > 15) return false;
            long long v = 0;
            std::from_chars(s_.data() + digits, s_.data() + i_, v, 16);
            out = negative ? -v : v;
            return true;
        }
        while (!atEnd() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (peek('-') || peek('+')) ++i_;
            while (!atEnd() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        }
        if (i_ == start) return false;
        const std::string digits(s_.substr(start, i_ - start));
        char* end = nullptr;
        const double d = std::strtod(digits.c_str(), &end);
        // The scan above is loose and takes any run of digits and points. `strtod` must consume
        // all of it, which refuses "1.2.3" and "1e"; "1e999" becomes infinite and is refused too.
        if (end != digits.c_str() + digits.size() || !std::isfinite(d)) return false;
        const double signedValue = negative ? -d : d;
        // Whole values are stored as integers, so "5.0" and "5" give the same result and either
        // can serve as an index key. The limit lies just under 2^53, where doubles still hold
        // every whole number exactly; 2.5 and larger values stay floating point.
        if (std::floor(signedValue) == signedValue && std::fabs(signedValue) < 9.0e15)
            out = static_cast<long long>(signedValue);
        else
            out = signedValue;
        return true;
    }

    // Reads any value; `out` is null for nil.
    bool value(json& out, int depth) {
        skipSpace();
        if (atEnd()) return false;
        const char c = s_[i_];
        if (c == '{') return table(out, depth + 1);
        if (c == '"' || c == '\'') {
            std::string text;
            if (!quoted(text)) return false;
            out = std::move(text);
            return true;
        }
        // Has to be tested before a number is tried, as a long string also starts with a bracket.
        // Level 0 is a valid string, hence the comparison with 0.
        const int level = longBracketLevel();
        if (level >= 0) {
            std::string text;
            if (!longBracket(level, &text)) return false;
            out = std::move(text);
            return true;
        }
        std::string word;
        const std::size_t before = i_;
        if (name(word)) {
            if (word == "true")
                out = true;
            else if (word == "false")
                out = false;
            else if (word == "nil")
                out = nullptr;
            else {
                // Any other bare word would be a variable or a call, which cannot be evaluated
                // here, so the whole record fails.
                i_ = before;
                return false;
            }
            return true;
        }
        return number(out);
    }

    bool table(json& out, int depth) {
        // Bounds the recursion, so deeply nested input cannot exhaust the call stack.
        if (depth > MAX_DEPTH) return false;
        ++i_;  // the brace
        // Text and number keys are gathered apart, as only the finished table shows whether it is
        // an array. In both maps a later value for the same key replaces the earlier one.
        std::map<std::string, json> byText;
        std::map<long long, json> byIndex;
        long long position = 0;
        for (;;) {
            skipSpace();
            if (atEnd()) return false;
            if (peek('}')) {
                ++i_;
                break;
            }
            Key key;
            json v;
            // A bracket that opens a long string is a positional value, not a key, so it goes to
            // the other branch.
            if (peek('[') && longBracketLevel() < 0) {
                ++i_;
                json k;
                if (!value(k, depth)) return false;
                skipSpace();
                if (!peek(']')) return false;
                ++i_;
                // The key may be any value the parser reads, but only numbers and texts are
                // accepted: nil, true, false and a nested table are refused. A fraction such as
                // 1.5 becomes the text key "1.5".
                if (k.is_number_integer()) {
                    key.isIndex = true;
                    key.index = k.get<long long>();
                } else if (k.is_string()) {
                    key.text = k.get<std::string>();
                } else if (k.is_number()) {
                    key.text = k.dump();
                } else {
                    return false;
                }
                if (!expectEquals()) return false;
                if (!value(v, depth)) return false;
            } else {
                const std::size_t before = i_;
                std::string word;
                bool named = false;
                // A word is a field name only when an equals sign follows. Otherwise the position
                // goes back to the word's start and it is read again as a value, which lets `{
                // true, false }` work.
                if (name(word) && word != "true" && word != "false" && word != "nil") {
                    skipSpace();
                    if (peek('=')) {
                        ++i_;
                        named = true;
                    }
                }
                if (named) {
                    key.text = word;
                    if (!value(v, depth)) return false;
                } else {
                    i_ = before;
                    if (!value(v, depth)) return false;
                    key.isIndex = true;
                    // The position is counted even when the value is nil, so `{7, nil, 9}` gives
                    // keys 1 and 3.
                    key.index = ++position;
                }
            }
            if (!v.is_null()) {
                if (key.isIndex)
                    byIndex[key.index] = std::move(v);
                else
                    byText[key.text] = std::move(v);
            }
            skipSpace();
            // The separator may be left out only before the closing brace, and one may also trail
            // there. `{1 2}` is refused.
            if (peek(',') || peek(';'))
                ++i_;
            else if (!peek('}'))
                return false;
        }

        // Map keys are unique and sorted, so a first key of 1 and a last key equal to the size
        // prove there are no gaps. Keys 1 and 3 have size 2 and fail this, giving an object with
        // "1" and "3"; `{[2]="b", [1]="a"}` passes and gives a, b.
        const bool sequence = byText.empty() && !byIndex.empty() && byIndex.begin()->first == 1 &&
                              byIndex.rbegin()->first == static_cast<long long>(byIndex.size());
        if (sequence) {
            out = json::array();
            for (auto& [index, element] : byIndex) out.push_back(std::move(element));
            return true;
        }
        out = json::object();
        for (auto& [index, element] : byIndex) out[std::to_string(index)] = std::move(element);
        for (auto& [text, element] : byText) out[text] = std::move(element);
        return true;
    }

    bool expectEquals() {
        skipSpace();
        if (!peek('=')) return false;
        ++i_;
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text) {
    // The size is checked before any searching or copying is done.
    if (text.size() > MAX_BYTES) return std::nullopt;
    const std::size_t marker = text.find(MARKER);
    // Cutting off everything up to the marker keeps a brace in the preamble from being taken for
    // the record.
    if (marker != std::string_view::npos) text.remove_prefix(marker + MARKER.size());
    // The code between the marker and the table (the function's head, a local
    // name) is not data: the record is the first table constructor.
    const std::size_t brace = text.find('{');
    if (brace == std::string_view::npos) return std::nullopt;
    return Parser(text.substr(brace)).record();
}

}  // namespace ostrelRecord
