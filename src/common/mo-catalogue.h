#pragma once
// MoCatalogue: a GNU gettext MO catalogue read whole into a map from each
// source text to its translation, bytes as they stand.
//
// A catalogue comes from outside the code (a damaged download, a hostile
// file), so the reader trusts nothing in it: the magic picks the byte order,
// the revision must be 0, and both tables and every text they point at must
// lie inside the file before a single text is read. A file that fails any
// check is rejected whole: the result is the empty catalogue, whose lookup
// answers each text unchanged, with the reason as the error.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

class MoCatalogue {
public:
    // The identity catalogue: every lookup answers its text.
    MoCatalogue() = default;

    // The translation of `source`, or `source` itself when the catalogue has
    // none. The empty text answers the empty text, never the header entry.
    std::string lookup(std::string_view source) const;
    // Whether the catalogue has an entry for the text (the header included).
    bool contains(std::string_view source) const;
    std::size_t size() const { return entries_.size(); }

    friend struct MoReadResult readMoCatalogue(std::string_view bytes);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
};

struct MoReadResult {
    MoCatalogue catalogue;
    std::string error;  // empty when the catalogue was read
};

// Files larger than this are refused unread: no catalogue of ours comes near.
inline constexpr std::uintmax_t kMoCatalogueMaxBytes = 16u << 20;

// Reads a catalogue from its bytes. The errors: "ERROR: Unknown magic number "
// and the four bytes in hex, "ERROR: Invalid version number " and the
// revision, "ERROR: Truncated catalogue ..." when a table or text lies outside
// the file.
MoReadResult readMoCatalogue(std::string_view bytes);
// Reads the catalogue file at the path: "ERROR: Invalid path argument" for an
// empty path, "ERROR: " and the system's message when it cannot be opened.
MoReadResult readMoCatalogueFile(const std::filesystem::path& path);
