#pragma once
// Reads a property list in Apple's binary form ("bplist" files) into a small
// tree of nodes. It serves one caller, the take-over of the earlier edition's
// star balance from its preferences, so it reads what a preferences file
// holds and names the rest with a diagnostic line.
//
// The reader is sequential: it walks the object area from the header to the
// offset table (which it never reads), numbering objects in file order, and
// builds the tree from the first object read. An object of a kind it does not
// support is named in the log and keeps its number as a placeholder, which a
// reference cannot reach. References are one byte wide
// when the trailer counts at most 255 objects, otherwise two.
//
// A file is outside input: the reader never reads past its data. A file too
// short for the header and trailer, a payload running past the object area,
// an extended count without an integer marker, or a tree too deep or too
// large to build (references may form loops) ends the parse with nothing and
// one line. A reference to an object that does not exist drops that entry or
// element and keeps the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Log;
}

namespace binaryPlist {

// What a value node holds: texts and raw bytes (ASCII and UTF-16 strings, data,
// UID, and "null", "true", "false") as a string, integers and dates as numbers,
// reals as double. One-, two- and four-byte integers are unsigned; eight-byte
// ones keep their sign, as the format writes negative numbers that way.
using Scalar = std::variant<std::string, std::int64_t, double>;

struct Entry;

struct Node {
    // "dict", "array", "key" or "value".
    std::string name;
    // A value or key node's value.
    Scalar value;
    // A dictionary's entries in file order.
    std::vector<Entry> entries;
    // An array's elements in order.
    std::vector<Node> elements;
};

struct Entry {
    Node key;
    Node value;
};

// Deeper trees than any preferences file has; a deeper one is refused.
inline constexpr int MAX_DEPTH = 64;
// Nodes one parse may build (shared references can multiply a small file).
inline constexpr std::size_t MAX_NODES = 100000;

// The tree of a file's bytes; nothing for a file that is not a binary list or
// holds no objects. With `debug` set the tree is also written to the log.
std::optional<Node> parse(std::string_view bytes, engine::Log& log, bool debug = false);

// Reads the file at the path whole, then parses it.
std::optional<Node> parseFile(const std::string& path, engine::Log& log, bool debug = false);

// The text of a scalar as the log shows it.
std::string toText(const Scalar& value);

}  // namespace binaryPlist
