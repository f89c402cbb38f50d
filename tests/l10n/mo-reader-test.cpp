// The MO catalogue reader on catalogues made by msgfmt (both byte orders)
// and on damaged copies of them: a damaged file is rejected whole and its
// lookup answers English.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/mo-catalogue.h"
#include "l10n-support.h"

namespace {

const std::string kHeaderSource;  // the header entry's source text is empty

// Both byte orders and both ways in, a byte string and a file path, are held to these same texts.
void expectSample(const MoCatalogue& c) {
    EXPECT_EQ(c.size(), 5u);  // four texts and the header
    EXPECT_EQ(c.lookup("Game Over!"), "Partie terminée !");
    EXPECT_EQ(c.lookup("Points scored:&nbsp;"), "Points marqués :&nbsp;");
    EXPECT_EQ(c.lookup("Continue the previous game\nor start a new game?"),
              "Continuer la partie précédente\nou commencer une nouvelle partie ?");
    EXPECT_EQ(c.lookup("You\u2019ve earned 5 Stars"), "Vous avez gagné 5 étoiles");
    // A text the catalogue lacks stays as written, markup and placeholders too.
    EXPECT_EQ(c.lookup("Extra energy is awarded in&nbsp;%s"), "Extra energy is awarded in&nbsp;%s");
    // The header is kept like any entry, but the empty text looks up as itself.
    EXPECT_TRUE(c.contains(kHeaderSource));
    EXPECT_EQ(c.lookup(""), "");
}

TEST(MoReader, ReadsMsgfmtCatalogueInEitherByteOrder) {
    for (const char* file : {"sample-le.mo", "sample-be.mo"}) {
        SCOPED_TRACE(file);
        const std::string bytes = readFixture(file);
        // Twenty bytes hold the five header words: magic, revision, entry count and the offsets of
        // the two tables.
        ASSERT_GE(bytes.size(), 20u);
        MoReadResult read = readMoCatalogue(bytes);
        EXPECT_EQ(read.error, "");
        expectSample(read.catalogue);
        MoReadResult fromFile = readMoCatalogueFile(fixturePath(file));
        EXPECT_EQ(fromFile.error, "");
        expectSample(fromFile.catalogue);
    }
    // The big-endian twin really is big-endian.
    EXPECT_EQ(readFixture("sample-be.mo").substr(0, 4), std::string("\x95\x04\x12\xDE", 4));
    // The magic number is 0x950412DE; written low byte first it gives DE 12 04 95, high byte first
    // 95 04 12 DE.
    EXPECT_EQ(readFixture("sample-le.mo").substr(0, 4), std::string("\xDE\x12\x04\x95", 4));
}

// Writes a little-endian word into the bytes.
void putWord(std::string& bytes, std::size_t offset, std::uint32_t v) {
    // The low byte goes first, so 0x10000000 becomes 00 00 00 10. Indexing does not grow the
    // string: the four bytes must already exist.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Starts from the last byte and shifts upwards, undoing putWord. The cast matters where char is
// signed: 0xDE would otherwise extend to 0xFFFFFFDE and spoil the higher bytes in the OR.
std::uint32_t getWord(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

TEST(MoReader, RejectsADamagedCatalogueWhole) {
    const std::string good = readFixture("sample-le.mo");
    ASSERT_GE(good.size(), 20u);
    // A table starting at size - 4 has four bytes left, while one descriptor, a length and an
    // offset, needs eight.
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    // Table positions are read from the fixture, so the damage hits real descriptors. sources + 8
    // is the second descriptor, and + 4 skips its length to reach its offset.
    const std::uint32_t sources = getWord(good, 12);
    // In the second translation's descriptor, a length of 0xFFFFFFFF added to the offset in 32
    // bits gives offset - 1, which would pass a plain end check. The table offset 0xFFFFFFF8 wraps
    // likewise: adding 8 gives 0.
    const std::uint32_t translations = getWord(good, 16);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* error;  // the start of the error text
    } cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, "ERROR: Unknown magic number"},
        {"other magic", [](std::string& b) { b[0] = 'X'; }, "ERROR: Unknown magic number 58 12 04 95"},
        {"revision 1", [](std::string& b) { putWord(b, 4, 1); }, "ERROR: Invalid version number 1"},
        {"cut in the header", [](std::string& b) { b.resize(12); }, "ERROR: Truncated catalogue"},
        {"entry count past the file", [](std::string& b) { putWord(b, 8, 0x10000000); }, "ERROR: Truncated"},
        {"source table past the end", [size](std::string& b) { putWord(b, 12, size - 4); }, "ERROR: Truncated"},
        {"translation table wraps around", [](std::string& b) { putWord(b, 16, 0xFFFFFFF8); }, "ERROR: Truncated"},
        {"a text offset past the end", [sources](std::string& b) { putWord(b, sources + 8 + 4, 0x7FFFFFFF); },
         "ERROR: Truncated"},
        {"a length that wraps the offset", [translations](std::string& b) { putWord(b, translations + 8, 0xFFFFFFFF); },
         "ERROR: Truncated"},
        {"the last text without its end", [](std::string& b) { b.pop_back(); }, "ERROR: Truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        MoReadResult read = readMoCatalogue(bytes);
        // rfind with position 0 can match at the start alone, so this is a starts-with test.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
        EXPECT_EQ(read.catalogue.size(), 0u);
        EXPECT_EQ(read.catalogue.lookup("Game Over!"), "Game Over!");
    }
}

TEST(MoReader, LaterEntryOfTheSameSourceWins) {
    // Two entries "a" -> "1" and "a" -> "2", hand-built (msgfmt refuses them).
    std::string b(20 + 16 + 16, '\0');
    // Layout: header at 0, two source descriptors at 20, two translation descriptors at 36, texts
    // from 52. The revision word stays 0 from the fill.
    b.replace(0, 4, "\xDE\x12\x04\x95", 4);
    putWord(b, 8, 2);
    putWord(b, 12, 20);
    putWord(b, 16, 36);
    const std::size_t texts = b.size();
    // The length 6 is needed because a plain C string would end at the first NUL. The literal is
    // split so that \0 followed by 1 is not read as the octal escape \01.
    b += std::string(
        "a\0"
        "1\0"
        "2\0",
        6);
    putWord(b, 20, 1), putWord(b, 24, texts);
    putWord(b, 28, 1), putWord(b, 32, texts);
    putWord(b, 36, 1), putWord(b, 40, texts + 2);
    putWord(b, 44, 1), putWord(b, 48, texts + 4);
    MoReadResult read = readMoCatalogue(b);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.catalogue.lookup("a"), "2");
}

TEST(MoReader, PathErrors) {
    EXPECT_EQ(readMoCatalogueFile("").error, "ERROR: Invalid path argument");
    MoReadResult missing = readMoCatalogueFile(fixturePath("no-such-catalogue.mo"));
    EXPECT_EQ(missing.error, "ERROR: No such file or directory");
    EXPECT_EQ(missing.catalogue.lookup("Game Over!"), "Game Over!");
    const auto dir = fixturePath("");
    EXPECT_EQ(readMoCatalogueFile(dir).error.rfind("ERROR: ", 0), 0u);
}

}  // namespace
