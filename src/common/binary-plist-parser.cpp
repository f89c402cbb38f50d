/*
 * Turns the bytes of a binary property list into a tree in two passes. parse checks the header and
 * trailer, then Reader walks the object area once and fills a flat vector in which an object's
 * index is its reference number. TreeBuilder then follows the references recursively from object 0
 * and copies what it finds into nodes. The passes are separate because a reference may point to an
 * object further on in the file. Failures travel up as a Stop or an empty optional, and parse logs
 * the line.
 */
#include "common/binary-plist-parser.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/log.h"

namespace binaryPlist {

namespace {

// Six bytes of "bplist" and two of version; the first object's marker follows directly.
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
// The highest object count for which parse uses two-byte references; it refuses a larger one.
constexpr std::uint64_t kMaxTwoByteObjects = 65535;

// One object as read from the object area.
struct Object {
    // A placeholder stands for an object the reader does not support, so the
    // objects after it keep their numbers; references to it are dropped.
    enum class Kind { scalar, array, dict, placeholder };
    Kind kind = Kind::scalar;
    Scalar value;
    std::vector<std::uint32_t> keys;  // a dictionary's key references
    std::vector<std::uint32_t> refs;  // an array's elements, a dictionary's values
};

// The caller must have checked the range, and a count above 8 would shift the leading bytes out.
// Bytes 01 2C give 1 * 256 + 44 = 300. Without the unsigned char cast a byte such as FF could be
// sign-extended and set the bits above it.
std::uint64_t readBigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Why a parse stopped without a result.
struct Stop {
    // The text parse writes to the log when it gives up.
    std::string line;
};

class Reader {
public:
    // `end` is the start of the offset table and not the file's size, so the bounds checks keep
    // objects out of the table and trailer. The reader holds a view, so the bytes must outlive it.
    Reader(std::string_view bytes, std::size_t end, int refWidth, engine::Log& log)
        : bytes_(bytes), end_(end), refWidth_(refWidth), log_(log) {}

    // Walks the object area; nothing but a stop line when it cannot be read.
    std::variant<std::vector<Object>, Stop> readAll() {
        std::vector<Object> objects;
        std::size_t at = kHeaderSize;
        // readObject moves on by at least the marker byte, so the walk ends, and its bounds checks
        // keep the new position at or before end_.
        while (at < end_) {
            auto next = readObject(at, objects);
            if (auto* stop = std::get_if<Stop>(&next)) return *stop;
            at = std::get<std::size_t>(next);
        }
        return objects;
    }

private:
    // Checks that `count` bytes from `at` lie inside the object area.
    bool fits(std::size_t at, std::uint64_t count) const { return at <= end_ && count <= end_ - at; }

    // A count given in the marker, or by the integer object after it.
    std::variant<std::pair<std::uint64_t, std::size_t>, Stop> readCount(std::size_t at, unsigned low) {
        // A low nibble of 0 to 14 is the count itself, and 15 says that an integer object holds
        // it. For the bytes 5F 10 14 the integer marker 10 announces one byte, so the count is 20
        // and the payload starts two bytes after the marker 5F.
        if (low != 15) return std::pair<std::uint64_t, std::size_t>{low, at};
        if (!fits(at, 1) || (static_cast<unsigned char>(bytes_[at]) >> 4) != 0x1)
            return Stop{">>>2 variableLengthInt: Illegal EOF in marker"};
        // The nibble is a power of two and can ask for up to 32768 bytes, but a count must fit the
        // 64 bits readBigEndian returns.
        const std::size_t size = std::size_t{1} << (static_cast<unsigned char>(bytes_[at]) & 0x0F);
        if (size > 8 || !fits(at + 1, size)) return Stop{">>>2 variableLengthInt: Illegal EOF in marker"};
        return std::pair<std::uint64_t, std::size_t>{readBigEndian(bytes_, at + 1, size), at + 1 + size};
    }

    // Reads one object at `at` (appending it unless the kind yields none) and
    // answers where the next one starts.
    std::variant<std::size_t, Stop> readObject(std::size_t at, std::vector<Object>& objects) {
        // Reading the marker needs no check here, as readAll calls this only while `at` is below
        // end_. Marker 53 splits into kind 5 and low 3, a three-character string, so the next
        // object starts four bytes on.
        const auto marker = static_cast<unsigned char>(bytes_[at]);
        const unsigned kind = marker >> 4;
        const unsigned low = marker & 0x0F;
        const std::size_t payload = at + 1;
        auto scalar = [&](Scalar v) { objects.push_back(Object{Object::Kind::scalar, std::move(v), {}, {}}); };
        // Adds the placeholder but does not move the position; the calling case still has to
        // return where the next object starts.
        auto unsupported = [&](const std::string& line) {
            log_.print(line);
            objects.push_back(Object{Object::Kind::placeholder, {}, {}, {}});
        };

        switch (kind) {
            case 0x0:
                // 0F is a fill byte and no object. It must append nothing, or the objects after it
                // would get numbers one too high.
                if (low == 0x0)
                    scalar(std::string("null"));
                else if (low == 0x8)
                    scalar(std::string("false"));
                else if (low == 0x9)
                    scalar(std::string("true"));
                else if (low != 0xF)
                    unsupported(">>> illegal primitive: " + std::to_string(low));
                return payload;
            case 0x1: {
                const std::uint64_t size = std::uint64_t{1} << low;
                if (!fits(payload, size)) return Stop{">>> plist object runs past its data"};
                // An integer too wide to hold is still stepped over by its full size, so the walk
                // meets the next marker at the right byte.
                if (size > 8) {
                    unsupported(">>> parseInt: unsupported byte count: " + std::to_string(size));
                } else {
                    const std::uint64_t raw = readBigEndian(bytes_, payload, size);
                    // Eight bytes of FF become -1, while a single FF stays 255.
                    scalar(size == 8 ? std::bit_cast<std::int64_t>(raw) : static_cast<std::int64_t>(raw));
                }
                return payload + size;
            }
            case 0x2: {
                const std::uint64_t size = std::uint64_t{1} << low;
                if (!fits(payload, size)) return Stop{">>> plist object runs past its data"};
                if (size == 4) {
                    // bit_cast needs types of equal size, so the 64-bit result is narrowed to 32
                    // bits first.
                    scalar(static_cast<double>(
                        std::bit_cast<float>(static_cast<std::uint32_t>(readBigEndian(bytes_, payload, 4)))));
                } else if (size == 8) {
                    scalar(std::bit_cast<double>(readBigEndian(bytes_, payload, 8)));
                } else {
                    unsupported(">>> parseReal: unsupported byte count: " + std::to_string(size));
                }
                return payload + size;
            }
            case 0x3:
                if (low != 0x3) {
                    objects.push_back(Object{Object::Kind::placeholder, {}, {}, {}});
                    return payload;
                }
                if (!fits(payload, 8)) return Stop{">>> plist object runs past its data"};
                scalar(std::bit_cast<std::int64_t>(readBigEndian(bytes_, payload, 8)));
                return payload + 8;
            case 0x4:
            case 0x5:
            case 0x6: {
                auto counted = readCount(payload, low);
                if (auto* stop = std::get_if<Stop>(&counted)) return *stop;
                const auto [count, from] = std::get<0>(counted);
                // For kind 6 the count is in UTF-16 units of two bytes, so 5 units take 10 bytes.
                // The bytes are stored as they stand, without conversion.
                const std::uint64_t size = kind == 0x6 ? count * 2 : count;
                // The count is tested by itself because doubling can wrap: 2^63 * 2 is 0 in 64
                // bits, and fits() alone would accept that.
                if (count > end_ || !fits(from, size)) return Stop{">>> plist object runs past its data"};
                scalar(std::string(bytes_.substr(from, size)));
                return from + size;
            }
            case 0x8: {
                // The nibble holds the size less one, so marker 80 has one payload byte.
                const std::uint64_t size = low + 1;
                if (!fits(payload, size)) return Stop{">>> plist object runs past its data"};
                if (size > 4)
                    unsupported(">>> parseUID: unsupported byte count: " + std::to_string(size));
                else
                    scalar(std::string(bytes_.substr(payload, size)));
                return payload + size;
            }
            case 0xA:
            case 0xD: {
                auto counted = readCount(payload, low);
                if (auto* stop = std::get_if<Stop>(&counted)) return *stop;
                const auto [count, from] = std::get<0>(counted);
                // A dictionary stores its key references first and then as many value references.
                // With 3 entries and one-byte references that is 6 bytes, against 3 for an array
                // of 3.
                const std::uint64_t lists = kind == 0xD ? 2 : 1;
                // As with strings, the bare count is limited first so that the product cannot
                // wrap.
                if (count > end_ || !fits(from, count * lists * refWidth_))
                    return Stop{">>> plist object runs past its data"};
                Object o;
                o.kind = kind == 0xD ? Object::Kind::dict : Object::Kind::array;
                std::size_t ref = from;
                // `ref` is shared between the calls: the value references are read from where the
                // keys ended, and after the last call it is the start of the next object. Keys
                // therefore have to be read first.
                auto readRefs = [&](std::vector<std::uint32_t>& into) {
                    for (std::uint64_t i = 0; i < count; ++i, ref += refWidth_)
                        into.push_back(static_cast<std::uint32_t>(readBigEndian(bytes_, ref, refWidth_)));
                };
                if (kind == 0xD) readRefs(o.keys);
                readRefs(o.refs);
                // The references are stored unchecked against the object list, which is still
                // growing; TreeBuilder checks them once it is complete.
                objects.push_back(std::move(o));
                return ref;
            }
            default:
                unsupported(">>> illegal encoding " + std::to_string(kind));
                return payload;
        }
    }

    std::string_view bytes_;
    std::size_t end_;
    int refWidth_;
    engine::Log& log_;
};

// Builds nodes from the object list, refusing loops and blow-ups.
class TreeBuilder {
public:
    // Keeps a reference to the list, which must outlive the builder.
    explicit TreeBuilder(const std::vector<Object>& objects) : objects_(objects) {}

    // An empty result has two meanings. With tooLarge_ unset, just this reference is dropped; with
    // it set, the whole build is over, so callers test the flag right after each call. The depth
    // limit ends loops, such as an array that contains itself. The node limit ends fan-out: ten
    // nested arrays, each naming the next one ten times, would unfold to 10^10 nodes.
    std::optional<Node> build(std::uint32_t ref, int depth) {
        if (depth > MAX_DEPTH || ++built_ > MAX_NODES) {
            tooLarge_ = true;
            return std::nullopt;
        }
        if (ref >= objects_.size() || objects_[ref].kind == Object::Kind::placeholder) return std::nullopt;
        const Object& o = objects_[ref];
        Node node;
        switch (o.kind) {
            // Placeholders have returned above; the label is there so that the switch names each
            // kind.
            case Object::Kind::placeholder:
            case Object::Kind::scalar:
                node.name = "value";
                node.value = o.value;
                break;
            case Object::Kind::array:
                node.name = "array";
                for (std::uint32_t r : o.refs) {
                    auto element = build(r, depth + 1);
                    if (tooLarge_) return std::nullopt;
                    if (element) node.elements.push_back(std::move(*element));
                }
                break;
            case Object::Kind::dict:
                node.name = "dict";
                for (std::size_t i = 0; i < o.keys.size(); ++i) {
                    const std::uint32_t k = o.keys[i];
                    // readObject fills keys and refs with the same count, so index i is valid in
                    // both. The value is built before the key is checked, so it uses up node
                    // budget even if the entry is then dropped.
                    auto value = build(o.refs[i], depth + 1);
                    if (tooLarge_) return std::nullopt;
                    // A key may be any scalar, numbers included, but not an array or dictionary.
                    // It is copied straight from the list without a call to build, so it does not
                    // count towards MAX_NODES.
                    if (!value || k >= objects_.size() || objects_[k].kind != Object::Kind::scalar) continue;
                    Node key;
                    key.name = "key";
                    key.value = objects_[k].value;
                    node.entries.push_back(Entry{std::move(key), std::move(*value)});
                }
                break;
        }
        return node;
    }

    bool tooLarge() const { return tooLarge_; }

private:
    const std::vector<Object>& objects_;
    // Counts calls over the whole tree, including references that end up dropped.
    std::size_t built_ = 0;
    bool tooLarge_ = false;
};

// The prefix has one dash per level. A key is written with one dash more, which lines it up with
// its value, written at depth + 1. The recursion is bounded because build refuses trees deeper
// than MAX_DEPTH.
void writeTree(const Node& node, int depth, engine::Log& log) {
    const std::string prefix(static_cast<std::size_t>(depth), '-');
    if (node.name == "dict") {
        log.print(prefix + " k, v: dict, " + std::to_string(node.entries.size()));
        for (const Entry& e : node.entries) {
            log.print(prefix + "- k, v: key, " + toText(e.key.value));
            writeTree(e.value, depth + 1, log);
        }
    } else if (node.name == "array") {
        log.print(prefix + " k, v: array, " + std::to_string(node.elements.size()));
        for (const Node& n : node.elements) writeTree(n, depth + 1, log);
    } else {
        log.print(prefix + " k, v: " + node.name + ", " + toText(node.value));
    }
}

}  // namespace

std::string toText(const Scalar& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    std::ostringstream out;
    // A stream's default format keeps six significant digits, so 3.14159265 is shown as 3.14159.
    // The text is not an exact copy of the value.
    out << std::get<double>(value);
    return out.str();
}

std::optional<Node> parse(std::string_view bytes, engine::Log& log, bool debug) {
    if (bytes.empty()) {
        log.print(">>> nil data from file");
        return std::nullopt;
    }
    // substr shortens itself at the end of the data, so input of fewer than six bytes simply fails
    // the comparison.
    if (bytes.substr(0, 6) != "bplist") {
        log.print(">>> unknown binary plist format");
        return std::nullopt;
    }
    // At least 40 bytes are needed; without this test the subtraction below could wrap around.
    if (bytes.size() < kHeaderSize + kTrailerSize) {
        log.print(">>> plist too short for its trailer");
        return std::nullopt;
    }
    const std::size_t trailer = bytes.size() - kTrailerSize;
    const std::uint64_t objectCount = readBigEndian(bytes, trailer + 8, 8);
    const std::uint64_t tableOffset = readBigEndian(bytes, trailer + 24, 8);
    // The offset becomes the reader's end, so it must lie within the bytes. An offset of exactly 8
    // passes and means an empty object area, which is reported further down as no entries.
    if (tableOffset < kHeaderSize || tableOffset > trailer) {
        log.print(">>> plist offset table outside the file");
        return std::nullopt;
    }
    if (objectCount > kMaxTwoByteObjects) {
        log.print(">>> plist holds more objects than it reads: " + std::to_string(objectCount));
        return std::nullopt;
    }

    Reader reader(bytes, static_cast<std::size_t>(tableOffset), objectCount <= 255 ? 1 : 2, log);
    auto read = reader.readAll();
    if (auto* stop = std::get_if<Stop>(&read)) {
        log.print(stop->line);
        return std::nullopt;
    }
    const auto& objects = std::get<std::vector<Object>>(read);
    if (objects.empty()) {
        log.print(">>>> no entries parsed");
        return std::nullopt;
    }

    TreeBuilder builder(objects);
    auto root = builder.build(0, 0);
    // Tested before the root, since build returns nothing in this case too and the log should name
    // the real reason.
    if (builder.tooLarge()) {
        log.print(">>> plist tree too deep or too large");
        return std::nullopt;
    }
    // Reached when object 0 is a placeholder.
    if (!root) {
        log.print(">>>> no entries parsed");
        return std::nullopt;
    }
    if (debug) {
        log.print(">>> plist: " + root->name);
        log.print(">>> obj count: " + std::to_string(objects.size()));
        writeTree(*root, 0, log);
    }
    return root;
}

std::optional<Node> parseFile(const std::string& path, engine::Log& log, bool debug) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.print(">>> plist file doesn't exist");
        return std::nullopt;
    }
    // Binary mode above keeps the bytes unchanged, and the extra parentheses stop the line from
    // being read as a function declaration. The nodes own their strings, so the tree outlives this
    // buffer.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes, log, debug);
}

}  // namespace binaryPlist
