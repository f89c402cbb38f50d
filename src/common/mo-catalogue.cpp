/*
 * Loads a gettext MO file into a hash map that lookup and contains search. readMoCatalogueFile
 * limits the size and reads the bytes, and readMoCatalogue checks the header and both tables
 * before it copies the texts pair by pair. Words reads without bounds checks, so a range check has
 * to come before its use. A failure at any entry returns a fresh empty catalogue, and the entries
 * stored so far are dropped.
 */
#include "common/mo-catalogue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr std::size_t kHeaderBytes = 20;  // magic, revision, N, O, T

// The file's words in the byte order its magic gave.
class Words {
public:
    Words(std::string_view bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

    // The 32-bit word at the offset; the caller has checked it is inside.
    std::uint32_t at(std::size_t offset) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // The first byte taken ends up highest, so little-endian files are read from the last
            // byte back: DE 12 04 95 gives 0x950412DE.
            const auto b = static_cast<unsigned char>(bytes_[offset + (big_ ? i : 3 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }

private:
    std::string_view bytes_;
    bool big_;
};

// Whether [offset, offset + length) lies inside a file of `size` bytes,
// counted without overflow.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // The subtraction cannot wrap because the first test has passed. In a file of 100 bytes,
    // offset 90 with length 10 fits and length 11 does not.
    return offset <= size && length <= size - offset;
}

std::string hexBytes(std::string_view four) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < four.size(); ++i) {
        const auto b = static_cast<unsigned char>(four[i]);
        if (i) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

MoReadResult failed(std::string error) { return {MoCatalogue{}, std::move(error)}; }

}  // namespace

std::string MoCatalogue::lookup(std::string_view source) const {
    if (source.empty()) return {};
    // The transparent hash and comparison let the map be searched by view, without building a
    // string.
    auto it = entries_.find(source);
    return it == entries_.end() ? std::string(source) : it->second;
}

bool MoCatalogue::contains(std::string_view source) const { return entries_.find(source) != entries_.end(); }

MoReadResult readMoCatalogue(std::string_view bytes) {
    // Shorter input has no full magic, so the message shows the bytes there are, or none.
    if (bytes.size() < 4) return failed("ERROR: Unknown magic number " + hexBytes(bytes));
    const std::string_view magic = bytes.substr(0, 4);
    bool big = false;
    if (magic == std::string_view("\xDE\x12\x04\x95", 4)) {
        big = false;
    } else if (magic == std::string_view("\x95\x04\x12\xDE", 4)) {
        big = true;
    } else {
        return failed("ERROR: Unknown magic number " + hexBytes(magic));
    }
    if (bytes.size() < kHeaderBytes) return failed("ERROR: Truncated catalogue: no room for its header");
    const Words words(bytes, big);
    const std::uint32_t revision = words.at(4);
    if (revision != 0) return failed("ERROR: Invalid version number " + std::to_string(revision));

    const std::uint64_t size = bytes.size();
    // Held in 64 bits so that n * 8 cannot overflow, even for the largest 32-bit count.
    const std::uint64_t n = words.at(8);
    const std::uint64_t sources = words.at(12);
    const std::uint64_t translations = words.at(16);
    // Both tables hold N pairs of words; every text one of them names must
    // lie inside the file with its terminating zero byte.
    if (!inside(sources, n * 8, size) || !inside(translations, n * 8, size))
        return failed("ERROR: Truncated catalogue: its tables of " + std::to_string(n) +
                      " entries reach past the end of the file");
    // A table record is a length word followed by an offset word. For entry 2 of a table at 28
    // they are at 44 and 48. The stored length leaves out the terminating zero, so the check asks
    // for one byte more.
    auto text = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = words.at(static_cast<std::size_t>(table + 8 * i));
        const std::uint64_t offset = words.at(static_cast<std::size_t>(table + 8 * i + 4));
        if (!inside(offset, length + 1, size)) return false;
        out = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return true;
    };
    MoReadResult result;
    // The tables have been found to fit in the file, so n is at most an eighth of its size and a
    // false count cannot reserve a huge map.
    result.catalogue.entries_.reserve(static_cast<std::size_t>(n));
    for (std::uint64_t i = 0; i < n; ++i) {
        std::string_view source, translation;
        if (!text(sources, i, source) || !text(translations, i, translation))
            return failed("ERROR: Truncated catalogue: entry " + std::to_string(i) +
                          " reaches past the end of the file");
        // A later entry with the same source text replaces an earlier one.
        result.catalogue.entries_.insert_or_assign(std::string(source), std::string(translation));
    }
    return result;
}

MoReadResult readMoCatalogueFile(const std::filesystem::path& path) {
    if (path.empty()) return failed("ERROR: Invalid path argument");
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("ERROR: " + std::string(std::strerror(errno)));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return failed("ERROR: " + ec.message());
    // Tested before the read, so an oversized file is never loaded into memory.
    if (size > kMoCatalogueMaxBytes) return failed("ERROR: Catalogue too large (" + std::to_string(size) + " bytes)");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return failed("ERROR: cannot read the catalogue");
    return readMoCatalogue(bytes);
}
