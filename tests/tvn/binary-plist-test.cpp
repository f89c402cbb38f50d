/*
 * Builds small binary property lists byte by byte and checks what binaryPlist::parse makes of
 * them: a node tree for good input, an empty result and a log line for input it refuses. The
 * helpers bytes and ascii encode single objects, plist joins them and adds the trailer, and parse
 * runs the reader with a log that keeps its lines, so a test can check tree and log together.
 * Objects refer to each other by their position in the vector, counted from 0, and object 0 is the
 * root. The last test feeds randomly damaged lists to the same reader.
 */
#include "common/binary-plist-parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

using binaryPlist::Node;

// Lays out a binary list: the header, the objects as given (raw bytes, so a
// test can write broken ones), an empty offset table and the trailer.
std::string plist(const std::vector<std::string>& objects, std::uint64_t objectCount) {
    // The header takes 8 bytes, so the first object's marker is at offset 8; RefusedFiles relies
    // on that when it patches a marker.
    std::string bytes = "bplist00";
    for (const auto& o : objects) bytes += o;
    const std::uint64_t table = bytes.size();
    std::string trailer(32, '\0');
    // Both numbers are 64-bit with the high byte first: a count of 9 leaves trailer bytes 8 to 14
    // zero and puts 9 in byte 15. The other trailer fields stay zero.
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = static_cast<char>(objectCount >> (56 - 8 * i));
        trailer[24 + i] = static_cast<char>(table >> (56 - 8 * i));
    }
    return bytes + trailer;
}
// Declares the true number of objects; the two-argument form lets a test declare a different one.
std::string plist(const std::vector<std::string>& objects) { return plist(objects, objects.size()); }

// Takes numbers and not a literal, so zero bytes are kept, and values above 127 keep their bit
// pattern in a char.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}
// The length sits in the marker's low four bits, so this holds for up to 14 characters: "pz.money"
// gives 0x58. At 15 the marker would be 0x5F, which says that a separate length follows.
std::string ascii(const std::string& text) { return static_cast<char>(0x50 | text.size()) + text; }

struct Parsed {
    std::optional<Node> root;
    engine::Log log;
};

// Capture is on before the reader runs, so that log.contains can find its lines afterwards, and
// the empty sink keeps the expected complaints out of the test output.
std::unique_ptr<Parsed> parse(const std::string& data, bool debug = false) {
    auto p = std::make_unique<Parsed>();
    p->log.capture(true);
    p->log.setSink([](std::string_view) {});
    p->root = binaryPlist::parse(data, p->log, debug);
    return p;
}

// 0xD1 is a dictionary of one pair: key reference 1, then value reference 2. The value 250 has its
// top bit set, so this also shows that a one-byte integer is read as unsigned.
TEST(BinaryPlist, StarBalanceDictionary) {
    // dict { "pz.money": 250 }
    auto p = parse(plist({bytes({0xD1, 1, 2}), ascii("pz.money"), bytes({0x10, 250})}));
    ASSERT_TRUE(p->root);
    EXPECT_EQ(p->root->name, "dict");
    ASSERT_EQ(p->root->entries.size(), 1u);
    EXPECT_EQ(p->root->entries[0].key.name, "key");
    EXPECT_EQ(std::get<std::string>(p->root->entries[0].key.value), "pz.money");
    EXPECT_EQ(p->root->entries[0].value.name, "value");
    EXPECT_EQ(std::get<std::int64_t>(p->root->entries[0].value.value), 250);
}

// The fill byte 0x0F takes no object number. It shares a string with true (object 7), so the
// 8-byte integer after it must still be object 8; if the fill were counted, the last reference
// would miss it.
TEST(BinaryPlist, ScalarsKeepTheirNumbering) {
    // array [utf16 "hi", 7, 1.5 (double), 2.5f (float), data "\0\1\2", "after", true, fill, 8-byte -1]
    const std::string utf16 = bytes({0x62, 0, 'h', 0, 'i'});
    const std::string dbl = bytes({0x23, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0});
    const std::string flt = bytes({0x22, 0x40, 0x20, 0, 0});
    const std::string data = bytes({0x43, 0, 1, 2});
    const std::string minusOne = bytes({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    auto p = parse(plist({bytes({0xA8, 1, 2, 3, 4, 5, 6, 7, 8}), utf16, bytes({0x10, 7}), dbl, flt, data,
                          ascii("after"), bytes({0x09, 0x0F}), minusOne},
                         9));
    ASSERT_TRUE(p->root);
    ASSERT_EQ(p->root->name, "array");
    const auto& e = p->root->elements;
    ASSERT_EQ(e.size(), 8u);
    // UTF-16 text comes back as its raw bytes, unconverted. The explicit length 4 is needed
    // because the literal starts with a zero byte and would otherwise be cut to nothing.
    EXPECT_EQ(std::get<std::string>(e[0].value), std::string("\0h\0i", 4));
    EXPECT_EQ(std::get<std::int64_t>(e[1].value), 7);
    EXPECT_EQ(std::get<double>(e[2].value), 1.5);
    EXPECT_EQ(std::get<double>(e[3].value), 2.5);
    EXPECT_EQ(std::get<std::string>(e[4].value), std::string("\0\1\2", 3));
    EXPECT_EQ(std::get<std::string>(e[5].value), "after");
    EXPECT_EQ(std::get<std::string>(e[6].value), "true");
    EXPECT_EQ(std::get<std::int64_t>(e[7].value), -1);  // the fill byte made no object
}

// With 255 objects a reference takes one byte, with 256 it takes two. The highest reference in the
// second case is 255, which would still fit one byte, so the width must come from the object count
// and not from the largest reference.
TEST(BinaryPlist, ReferenceWidthFollowsTheObjectCount) {
    for (const int count : {255, 256}) {
        // An array of every other object (all the integer 5), then the rest.
        const int refs = count - 1;
        // 0xAF says the length follows as an integer object, and 0x11 makes that integer two bytes
        // long: 254 references are written as 0x00 0xFE.
        std::string array = bytes({0xAF, 0x11, refs >> 8, refs & 0xFF});
        for (int r = 1; r <= refs; ++r) {
            if (count > 255) array += static_cast<char>(r >> 8);
            array += static_cast<char>(r & 0xFF);
        }
        std::vector<std::string> objects{array};
        for (int r = 1; r <= refs; ++r) objects.push_back(bytes({0x10, 5}));
        auto p = parse(plist(objects));
        ASSERT_TRUE(p->root) << count;
        ASSERT_EQ(p->root->elements.size(), static_cast<std::size_t>(refs)) << count;
        EXPECT_EQ(std::get<std::int64_t>(p->root->elements.back().value), 5) << count;
    }
}

// Both trees are examined only after the second parse, so state shared between calls would show as
// "two" in the first result.
TEST(BinaryPlist, EachParseReturnsItsOwnRoot) {
    engine::Log log;
    auto a = binaryPlist::parse(plist({ascii("one")}), log);
    auto b = binaryPlist::parse(plist({ascii("two")}), log);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::get<std::string>(a->value), "one");
    EXPECT_EQ(std::get<std::string>(b->value), "two");
}

TEST(BinaryPlist, UnsupportedObjectsAreNamedAndSkipped) {
    struct Case {
        std::string object;
        std::string line;
    };
    // Where the marker sets a size, the payload is written out in full: 0x14 asks for 2^4 = 16
    // bytes, 0x21 for 2 and 0x84 for 5. The reader has to step over exactly those bytes to find
    // "kept" behind them.
    const std::vector<Case> cases{
        {bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), ">>> parseInt: unsupported byte count: 16"},
        {bytes({0x21, 0, 0}), ">>> parseReal: unsupported byte count: 2"},
        {bytes({0x84, 1, 2, 3, 4, 5}), ">>> parseUID: unsupported byte count: 5"},
        {bytes({0x70}), ">>> illegal encoding 7"},
        {bytes({0xC0}), ">>> illegal encoding 12"},
        {bytes({0x05}), ">>> illegal primitive: 5"},
    };
    for (const auto& c : cases) {
        // [<object 2>]: the unsupported object 1 keeps its number, so the
        // reference still reaches "kept"; one to the placeholder is dropped.
        auto p = parse(plist({bytes({0xA2, 2, 1}), c.object, ascii("kept")}));
        EXPECT_TRUE(p->log.contains(c.line)) << c.line;
        ASSERT_TRUE(p->root) << c.line;
        ASSERT_EQ(p->root->elements.size(), 1u) << c.line;
        EXPECT_EQ(std::get<std::string>(p->root->elements[0].value), "kept") << c.line;
    }
}

TEST(BinaryPlist, RefusedFiles) {
    // Following reference 0 leads back to object 0 without end, so only the reader's own limit on
    // the tree can stop it.
    const std::string loop = plist({bytes({0xA1, 0})});  // an array holding itself
    std::string shortFile = "bplist00";
    // 0x13 announces an 8-byte length, here 0x7F followed by seven zero bytes. It lies near the
    // top of the signed 64-bit range, so a bounds check has to cope with sums that large.
    const std::string hugeCount = plist({bytes({0x5F, 0x13, 0x7F, 0, 0, 0, 0, 0, 0, 0})});
    // The offset table's position is fixed before the marker is patched, so the object area stays
    // 4 bytes long while the string claims 14 characters.
    std::string pastTable = plist({ascii("abc")});
    pastTable[8] = static_cast<char>(0x5E);  // a 14-byte string in a 3-byte area
    struct Case {
        std::string data;
        std::string line;
    };
    // In the fifth case 0x5F needs an integer marker next, and 0x50 is a string marker. In the
    // last, the trailer declares 70000 objects while one is present, and the declared number alone
    // gets the list refused.
    const std::vector<Case> cases{
        {"", ">>> nil data from file"},
        {"xplist00" + std::string(40, '\0'), ">>> unknown binary plist format"},
        {shortFile, ">>> plist too short for its trailer"},
        {plist({}), ">>>> no entries parsed"},
        {plist({bytes({0x5F, 0x50})}), ">>>2 variableLengthInt: Illegal EOF in marker"},
        {hugeCount, ">>> plist object runs past its data"},
        {pastTable, ">>> plist object runs past its data"},
        {loop, ">>> plist tree too deep or too large"},
        {plist({ascii("x")}, 70000), ">>> plist holds more objects than it reads: 70000"},
    };
    for (const auto& c : cases) {
        auto p = parse(c.data);
        // A refused list gives no root at all, not a partial tree.
        EXPECT_FALSE(p->root) << c.line;
        EXPECT_TRUE(p->log.contains(c.line)) << c.line;
    }
}

// A dictionary stores all its keys before its values, so 1, 2, 3, 9 pairs key 1 with value 3 and
// key 2 with value 9. The objects are numbered 0 to 3, so 9 points at nothing and "b" goes while
// "a" stays.
TEST(BinaryPlist, DanglingReferencesDropOnlyTheirEntry) {
    // dict { "a": 1, "b": <object 9, missing> }
    auto p = parse(plist({bytes({0xD2, 1, 2, 3, 9}), ascii("a"), ascii("b"), bytes({0x10, 1})}));
    ASSERT_TRUE(p->root);
    ASSERT_EQ(p->root->entries.size(), 1u);
    EXPECT_EQ(std::get<std::string>(p->root->entries[0].key.value), "a");
}

// The count of 3 takes in the dictionary itself along with its key and value.
TEST(BinaryPlist, DebugWritesTheTree) {
    auto p = parse(plist({bytes({0xD1, 1, 2}), ascii("pz.money"), bytes({0x10, 250})}), true);
    ASSERT_TRUE(p->root);
    EXPECT_TRUE(p->log.contains(">>> obj count: 3"));
    EXPECT_TRUE(p->log.contains("- k, v: key, pz.money"));
    EXPECT_TRUE(p->log.contains("- k, v: value, 250"));
}

// A path that cannot be found gives an empty result and a log line, not an exception.
TEST(BinaryPlist, MissingFile) {
    engine::Log log;
    log.capture(true);
    log.setSink([](std::string_view) {});
    EXPECT_FALSE(binaryPlist::parseFile("/nonexistent/prefs.plist", log));
    EXPECT_TRUE(log.contains(">>> plist file doesn't exist"));
}

}  // namespace

namespace {

// A leaf counts as 1, so an array holding one number measures 2. Keys are not descended into, only
// values and elements.
int depthOf(const Node& n) {
    int d = 0;
    for (const auto& e : n.entries) d = std::max(d, depthOf(e.value));
    for (const auto& e : n.elements) d = std::max(d, depthOf(e));
    return d + 1;
}

// A seeded mutation run: bit flips, edge bytes, cuts and inserts of valid
// lists (the trailer's counts and offsets included). Whatever the bytes, the
// reader answers a bounded tree or nothing; the sanitizers watch every read.
TEST(BinaryPlist, MutatedListsNeverBreakTheReader) {
    // In the second seed, objects 1 and 2 are reached both from the array and from the dictionary
    // inside it, so one changed reference byte can turn the shared objects into a loop.
    std::vector<std::string> seeds{
        plist({bytes({0xD1, 1, 2}), ascii("pz.money"), bytes({0x10, 250})}),
        plist({bytes({0xA4, 1, 2, 3, 4}), bytes({0x62, 0, 'h', 0, 'i'}), bytes({0x23, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}),
               bytes({0x43, 0, 1, 2}), bytes({0xD1, 1, 2})}),
    };
    // The fixed seed repeats the same damage on each run. The raw output is reduced with % because
    // the standard distributions may give different numbers in another library.
    std::mt19937_64 rng(20261226);
    // These sit at the borders of the marker groups; 0x5F, 0xAF and 0xDF, for example, are a
    // string, an array and a dictionary whose length follows separately.
    static const int edges[] = {0, 1, 0x0F, 0x10, 0x1F, 0x5F, 0x7F, 0x80, 0xA0, 0xAF, 0xD0, 0xDF, 0xFF};
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string b = seeds[rng() % seeds.size()];
        // One to four edits. A cut at position 0 or an erase can empty the list, and the loop must
        // then stop, since rng() % b.size() would divide by zero.
        for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !b.empty(); --edits) {
            const std::size_t at = rng() % b.size();
            switch (rng() % 5) {
                case 0:
                    b[at] ^= static_cast<char>(1u << (rng() % 8));
                    break;
                case 1:
                    b[at] = static_cast<char>(edges[rng() % std::size(edges)]);
                    break;
                case 2:
                    b.resize(at);
                    break;
                case 3:
                    b.insert(at, 1, static_cast<char>(rng()));
                    break;
                default:
                    b.erase(at, 1);
                    break;
            }
        }
        engine::Log log;
        log.setSink([](std::string_view) {});
        if (auto root = binaryPlist::parse(b, log)) {
            ++read;
            // The root counts as 1 in depthOf, so a tree reaching n steps below its root measures
            // n + 1.
            EXPECT_LE(depthOf(*root), binaryPlist::MAX_DEPTH + 1);
        }
    }
    // If no damaged list were still readable, the depth check above would never have run.
    EXPECT_GT(read, 0);
}

}  // namespace
