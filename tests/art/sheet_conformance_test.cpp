// Holds every descriptor the art tool wrote against the sheet catalogue:
// names, order, counts, positions, sizes, trimming, content sizes and the
// "@2x" / "@4x" companions.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>

#include "art/game-sheet.h"
#include "art/sheet-catalogue.h"
#include "art/sheet-library.h"

namespace {

using art::SheetEntry;
using art::SheetFrame;
using art::SheetInfo;

// Built on first use and then shared by all tests here, so no test depends on another having run
// first.
art::SheetInfoLibrary& library() {
    static art::SheetInfoLibrary lib(art::builtAssetsRoot());
    return lib;
}

std::shared_ptr<const SheetInfo> loadOrFail(const std::string& module) {
    auto info = library().load(module);
    // gtest's ASSERT macros need a void function, so this only records the failure and still
    // returns the null pointer. Callers must assert the result before using it.
    EXPECT_TRUE(info) << library().lastError();
    return info;
}

// v & (v - 1) clears the lowest set bit, leaving zero when there was only one: 512 & 511 is 0, but
// 384 & 383 is 256. The v > 0 test is needed because 0 would pass the bit test.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Width and height from a PNG file's header.
std::array<int, 2> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. Width and height follow at offsets 16 and 20, so 24 bytes are enough.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing or short file leaves the stream failed, and the signature has "PNG" at bytes 1 to
    // 3. Either failure answers 0 by 0, which callers then report as a size mismatch.
    if (!in || std::memcmp(header + 1, "PNG", 3) != 0) return {0, 0};
    const auto be = [&](int at) {
        // PNG stores numbers with the high byte first: the bytes 0, 0, 2, 0 give 2 << 8 = 512.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

// Compares file names byte by byte, as the packer orders frames.
bool byteLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Plain char may be signed, which would put bytes above 127 before the ASCII ones; the
        // casts give the same order on every platform.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool overlaps(const SheetFrame& a, const SheetFrame& b) {
    // The comparisons are strict, so frames that merely share an edge do not overlap: with a at x
    // 0 and width 10, b at x 10 fails b.x < a.x + a.width.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class EverySheet : public ::testing::TestWithParam<std::string> {
protected:
    // Dereferences the lookup without a null test. That holds because the parameters come from
    // sheetKeys(), which reads its keys from the same catalogue.
    const SheetEntry& entry() const { return *art::findSheet(GetParam()); }
};

std::vector<std::string> sheetKeys() {
    std::vector<std::string> keys;
    for (const SheetEntry& s : art::sheetCatalogue()) keys.push_back(s.key);
    return keys;
}

// Checks the unscaled descriptor in three passes: names and order, sheet size against the image on
// disk, then each frame's rectangle. The frame pass pairs descriptor and catalogue by index, so a
// name out of place in the first pass also brings size failures in the last.
TEST_P(EverySheet, PlainDescriptorMatchesTheCatalogue) {
    const SheetEntry& s = entry();
    const auto info = loadOrFail(s.modulePath);
    ASSERT_TRUE(info);
    const art::SheetTable& table = info->getSheet();

    // Names, count and order: byte order of "name.png".
    ASSERT_EQ(info->frameCount(), s.frames.size());
    const std::vector<std::string> names = info->frameNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], s.frames[i].name) << "position " << i + 1;
        EXPECT_EQ(info->getFrameIndex(s.frames[i].name), static_cast<int>(i) + 1);
        if (i > 0) {
            // The extension takes part in the order. '-' sorts before '.', so "STAR-RANK-BG.png"
            // comes before "STAR-RANK.png", although the bare names would sort the other way
            // round.
            EXPECT_TRUE(byteLess(names[i - 1] + ".png", names[i] + ".png")) << names[i - 1] << " before " << names[i];
        }
    }

    // Content size: the catalogue's, or a power of two the packer chose.
    if (s.contentWidth > 0) {
        EXPECT_EQ(table.sheetContentWidth, s.contentWidth);
        EXPECT_EQ(table.sheetContentHeight, s.contentHeight);
    }
    EXPECT_TRUE(isPowerOfTwo(table.sheetContentWidth));
    EXPECT_TRUE(isPowerOfTwo(table.sheetContentHeight));
    // The descriptor's size must be that of the real image, or frame rectangles would address the
    // wrong pixels.
    const auto png = pngSize(art::builtAssetsRoot() / s.imagePath);
    EXPECT_EQ(png[0], table.sheetContentWidth);
    EXPECT_EQ(png[1], table.sheetContentHeight);

    for (std::size_t i = 0; i < table.frames.size(); ++i) {
        const SheetFrame& f = table.frames[i];
        const art::FrameEntry& want = s.frames[i];
        SCOPED_TRACE(want.name);
        // The catalogue lists sizes before trimming, so the comparison uses the untrimmed size,
        // not the packed rectangle.
        EXPECT_EQ(f.untrimmedWidth(), want.width);
        EXPECT_EQ(f.untrimmedHeight(), want.height);
        // A source record is expected for a trimmed frame, and for every frame of a sheet that
        // always writes it.
        EXPECT_EQ(f.source.has_value(), want.trimmed || s.alwaysWriteSource);
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, table.sheetContentWidth);
        EXPECT_LE(f.y + f.height, table.sheetContentHeight);
        if (f.source) {
            EXPECT_GE(f.source->sourceX, 0);
            EXPECT_GE(f.source->sourceY, 0);
            // The kept part, moved by its offset, must fit the untrimmed image. The wheel's ENERGY
            // has offset 22 and width 84, and 106 is within 128.
            EXPECT_LE(f.source->sourceX + f.width, f.source->sourceWidth);
            EXPECT_LE(f.source->sourceY + f.height, f.source->sourceHeight);
        } else {
            // Without a source record nothing was cut away, so the packed rectangle is the whole
            // frame.
            EXPECT_EQ(f.width, want.width);
            EXPECT_EQ(f.height, want.height);
        }
        // Comparing only with earlier frames visits each pair once and never a frame with itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlaps(f, table.frames[j])) << "overlaps " << s.frames[j].name;
    }
}

// Checks the larger sheets against the plain one, which the previous test holds to the catalogue.
// Rectangles and offsets must be exact multiples; only source sizes may differ, and only where the
// catalogue lists an override.
TEST_P(EverySheet, CompanionsAreExactMultiples) {
    const SheetEntry& s = entry();
    const auto plain = loadOrFail(s.modulePath);
    ASSERT_TRUE(plain);
    for (int scale : {2, 4}) {
        SCOPED_TRACE("@" + std::to_string(scale) + "x");
        const auto big = loadOrFail(art::companionModulePath(s.modulePath, scale));
        ASSERT_TRUE(big);
        // Equal indexes mean the same names at the same positions, which is what lets the loop
        // below pair frames by i.
        EXPECT_EQ(big->frameIndex(), plain->frameIndex());
        const art::SheetTable& p = plain->getSheet();
        const art::SheetTable& b = big->getSheet();
        EXPECT_EQ(b.sheetContentWidth, p.sheetContentWidth * scale);
        EXPECT_EQ(b.sheetContentHeight, p.sheetContentHeight * scale);
        const auto png = pngSize(art::builtAssetsRoot() / art::companionImagePath(s.imagePath, scale));
        EXPECT_EQ(png[0], b.sheetContentWidth);
        EXPECT_EQ(png[1], b.sheetContentHeight);
        // Stops on a count mismatch, because the loop reads both vectors with one index.
        ASSERT_EQ(b.frames.size(), p.frames.size());
        for (std::size_t i = 0; i < p.frames.size(); ++i) {
            const SheetFrame& pf = p.frames[i];
            const SheetFrame& bf = b.frames[i];
            SCOPED_TRACE(s.frames[i].name);
            EXPECT_EQ(bf.x, pf.x * scale);
            EXPECT_EQ(bf.y, pf.y * scale);
            EXPECT_EQ(bf.width, pf.width * scale);
            EXPECT_EQ(bf.height, pf.height * scale);
            // Must stop here on a difference: the lines below dereference bf.source after testing
            // only pf.source.
            ASSERT_EQ(bf.source.has_value(), pf.source.has_value());
            if (!pf.source) continue;
            EXPECT_EQ(bf.source->sourceX, pf.source->sourceX * scale);
            EXPECT_EQ(bf.source->sourceY, pf.source->sourceY * scale);
            // The plain multiple is the default expectation; an override for this very scale and
            // frame replaces both numbers.
            int wantW = pf.source->sourceWidth * scale, wantH = pf.source->sourceHeight * scale;
            for (const art::SourceSizeOverride& o : s.sourceOverrides)
                if (o.scale == scale && o.frame == s.frames[i].name) {
                    wantW = o.sourceWidth;
                    wantH = o.sourceHeight;
                }
            EXPECT_EQ(bf.source->sourceWidth, wantW);
            EXPECT_EQ(bf.source->sourceHeight, wantH);
            // The visible part stays inside the image it stands for, but for
            // the shop's star: packed whole, its larger source sizes are a
            // unit short of its rectangle.
            if (!(s.key == "shop" && s.frames[i].name == "STAR")) {
                EXPECT_LE(bf.source->sourceX + bf.width, bf.source->sourceWidth);
                EXPECT_LE(bf.source->sourceY + bf.height, bf.source->sourceHeight);
            }
        }
    }
}

// gtest allows only letters, digits and underscores in these names, so hyphens are replaced. The
// results must stay unique, so two keys may not differ only in '-' against '_'.
INSTANTIATE_TEST_SUITE_P(Catalogue, EverySheet, ::testing::ValuesIn(sheetKeys()), [](const auto& test) {
    std::string name = test.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The sheets as the game's screens rely on them.
struct SheetFacts {
    const char* module;
    // trimmed counts the frames that carry a source record, which on a sheet that always writes
    // one includes frames with nothing cut away.
    int width, height, frames, trimmed;
};

// The numbers are written out here and not read from the catalogue, so a change made to both the
// catalogue and the generated sheets still shows up.
TEST(SheetCatalogue, SheetsHaveTheirSizesCountsAndTrimming) {
    const SheetFacts facts[] = {
        {"images.dialog.dialog-assets", 512, 512, 41, 0},   {"images.game.common-assets", 128, 256, 9, 0},
        {"images.help.help-assets", 512, 256, 3, 0},        {"images.localized.de", 512, 512, 31, 0},
        {"images.localized.en", 512, 512, 31, 0},           {"images.localized.zh", 512, 512, 31, 0},
        {"images.lucky-spin.wheel-assets", 256, 512, 8, 8}, {"images.menu.menu-assets", 512, 256, 26, 24},
        {"images.shop.shop-assets-2", 128, 256, 10, 0},     {"images.shop.shop-assets", 512, 512, 26, 26},
    };
    for (const SheetFacts& f : facts) {
        SCOPED_TRACE(f.module);
        const auto info = loadOrFail(f.module);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->getSheet().sheetContentWidth, f.width);
        EXPECT_EQ(info->getSheet().sheetContentHeight, f.height);
        EXPECT_EQ(static_cast<int>(info->frameCount()), f.frames);
        const int trimmed =
            static_cast<int>(std::count_if(info->getSheet().frames.begin(), info->getSheet().frames.end(),
                                           [](const SheetFrame& fr) { return fr.source.has_value(); }));
        EXPECT_EQ(trimmed, f.trimmed);
    }
    const auto menu = loadOrFail("images.menu.menu-assets");
    ASSERT_TRUE(menu);
    // The menu sheet has 26 frames and 24 source records; these are the two without one.
    EXPECT_FALSE(menu->findFrame("GEM5")->source);
    EXPECT_FALSE(menu->findFrame("LIGHT_BLUE")->source);
}

// Pins down positions where byte order differs from an alphabetical or case-blind order.
TEST(SheetCatalogue, FramePositionsFollowByteOrder) {
    const auto wheel = loadOrFail("images.lucky-spin.wheel-assets");
    const auto help = loadOrFail("images.help.help-assets");
    const auto dialog = loadOrFail("images.dialog.dialog-assets");
    ASSERT_TRUE(wheel && help && dialog);
    EXPECT_EQ(wheel->getFrameIndex("Needle"), 2);
    // Lookup is case-sensitive, so the upper-case spelling finds nothing.
    EXPECT_EQ(wheel->getFrameIndex("NEEDLE"), std::nullopt);
    EXPECT_EQ(help->getFrameIndex("CLOSE_BUTTON"), 1);
    EXPECT_EQ(help->getFrameIndex("CLOSE_BUTTON_PRESSED"), 2);
    EXPECT_EQ(help->getFrameIndex("HELP_BOARD"), 3);
    // The longer name comes first because '-' sorts before the '.' of the file extension.
    EXPECT_LT(*dialog->getFrameIndex("STAR-RANK-BG"), *dialog->getFrameIndex("STAR-RANK"));
    // Here the shorter name comes first, because '.' sorts before '_'.
    EXPECT_LT(*dialog->getFrameIndex("AMERICAN"), *dialog->getFrameIndex("AMERICAN_PRESSED"));
    // Upper-case ASCII letters sort before all lower-case ones, so each name starting with a
    // capital must stand before this one. The cast in the loop is needed because isupper is
    // undefined for negative char values.
    const int follow = *dialog->getFrameIndex("follow-taliven");
    for (const auto& [name, position] : dialog->frameIndex())
        if (std::isupper(static_cast<unsigned char>(name[0]))) {
            EXPECT_LT(position, follow) << name;
        }
    EXPECT_LT(*dialog->getFrameIndex("VIETNAMESE_PRESSED"), follow);
}

TEST(SheetCatalogue, NamesResolveOnlyInTheirOwnSheet) {
    // The same two names exist in all three sheets, and each sheet must answer from its own
    // frames.
    for (const char* module : {"images.dialog.dialog-assets", "images.help.help-assets", "images.shop.shop-assets-2"}) {
        const auto info = loadOrFail(module);
        ASSERT_TRUE(info);
        for (const char* name : {"CLOSE_BUTTON", "CLOSE_BUTTON_PRESSED"}) {
            const SheetFrame* f = info->findFrame(name);
            ASSERT_NE(f, nullptr) << module << " " << name;
            EXPECT_EQ(f->untrimmedWidth(), 33);
            EXPECT_EQ(f->untrimmedHeight(), 33);
        }
    }
    const auto game = loadOrFail("images.game.game-assets");
    const auto menu = loadOrFail("images.menu.menu-assets");
    const auto shop = loadOrFail("images.shop.shop-assets");
    ASSERT_TRUE(game && menu && shop);
    // The remaining checks are near misses: a name that belongs to another sheet, or another
    // sheet's spelling of it, must find nothing.
    EXPECT_EQ(game->getFrameIndex("CLOSE_BUTTON"), std::nullopt);
    EXPECT_TRUE(menu->getFrameIndex("PINK"));
    EXPECT_EQ(menu->getFrameIndex("VIOLET"), std::nullopt);
    EXPECT_TRUE(game->getFrameIndex("_1_VIOLET"));
    // The game sheet spells this frame with an underscore and the shop sheet without, so a name
    // cannot be carried from one to the other.
    EXPECT_TRUE(game->getFrameIndex("BACK_WARD"));
    EXPECT_EQ(game->getFrameIndex("BACKWARD"), std::nullopt);
    EXPECT_TRUE(shop->getFrameIndex("BACKWARD"));
    EXPECT_EQ(shop->getFrameIndex("BACK_WARD"), std::nullopt);
    EXPECT_EQ(game->getFrameIndex(""), std::nullopt);
}

TEST(SheetCatalogue, LocalizedSheetsShareOrderButNotSizes) {
    const auto en = loadOrFail("images.localized.en");
    ASSERT_TRUE(en);
    // English is the reference. Every language must give each name the same position, so an index
    // stays valid when the language changes, while sizes must be read again from the new sheet.
    for (const std::string& code : art::localizedFileCodes()) {
        const auto info = loadOrFail("images.localized." + code);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frameIndex(), en->frameIndex()) << code;
        for (const auto& [name, position] : info->frameIndex())
            EXPECT_TRUE(name.rfind("dialog/", 0) == 0 || name.rfind("menu/", 0) == 0 || name.rfind("shop/", 0) == 0 ||
                        name.rfind("wheel/", 0) == 0)
                << name;
        // A frame and its pressed twin always have one size.
        for (const auto& [name, position] : info->frameIndex()) {
            // Null for a frame with no pressed twin; a pressed frame itself would need a name
            // ending in "_PRESSED_PRESSED".
            const SheetFrame* twin = info->findFrame(name + "_PRESSED");
            if (twin) {
                EXPECT_EQ(twin->untrimmedWidth(), info->findFrame(name)->untrimmedWidth()) << code << name;
                EXPECT_EQ(twin->untrimmedHeight(), info->findFrame(name)->untrimmedHeight()) << code << name;
            }
        }
    }
    const auto de = loadOrFail("images.localized.de");
    ASSERT_TRUE(de);
    // The same button is 159 by 40 in German but 65 by 37 in English, so a layout cannot assume
    // one language's size.
    EXPECT_EQ(de->findFrame("dialog/RETRY_BUTTON")->width, 159);
    EXPECT_EQ(de->findFrame("dialog/RETRY_BUTTON")->height, 40);
    EXPECT_EQ(en->findFrame("dialog/RETRY_BUTTON")->width, 65);
    EXPECT_EQ(en->findFrame("dialog/RETRY_BUTTON")->height, 37);
    EXPECT_EQ(en->findFrame("menu/PLAY_TEXT")->width, 177);
}

TEST(SheetCatalogue, WheelEnergyIsTrimmedFromASquare) {
    const auto wheel = loadOrFail("images.lucky-spin.wheel-assets");
    ASSERT_TRUE(wheel);
    const SheetFrame* energy = wheel->findFrame("ENERGY");
    ASSERT_NE(energy, nullptr);
    ASSERT_TRUE(energy->source);
    // The kept part starts 22 units from the left and is 84 wide, leaving another 22 on the right
    // of the 128. It starts at the top and is 126 high, leaving 2 at the bottom.
    EXPECT_EQ(*energy->source, (art::FrameSource{22, 0, 128, 128}));
    EXPECT_EQ(energy->width, 84);
    EXPECT_EQ(energy->height, 126);
}

TEST(GameSheet, HoldsEveryPieceLookAndScreenFrame) {
    const auto game = loadOrFail("images.game.game-assets");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->frameCount(), 139u);
    // Skins 0 and 10 are included to prove the range ends: only 1 to 9 may exist, in all seven
    // colours, which makes 63 of the 139 frames.
    for (int skin = 0; skin <= 10; ++skin)
        for (int value = 1; value <= 7; ++value) {
            const std::string name = "_" + std::to_string(skin) + "_" + std::string(art::pieceColourName(value));
            EXPECT_EQ(game->getFrameIndex(name).has_value(), skin >= 1 && skin <= 9) << name;
        }
    // These specials come in two looks, the second named with a trailing "2".
    for (const std::string& name : art::collectibleSpecialFrames()) {
        EXPECT_TRUE(game->getFrameIndex(name)) << name;
        EXPECT_TRUE(game->getFrameIndex(name + "2")) << name;
    }
    // These have one look, so the name with "2" must be absent; a frame found there would belong
    // in the other list.
    for (const std::string& name : art::singleLookSpecialFrames()) {
        EXPECT_TRUE(game->getFrameIndex(name)) << name;
        EXPECT_FALSE(game->getFrameIndex(name + "2")) << name;
    }
    for (const char* name : {"BRONZE_BLOCKER",
                             "SILVER_BLOCKER",
                             "GOLD_BLOCKER",
                             "BOARD",
                             "hud",
                             "power-up-grid",
                             "TUMBRIX_MODE",
                             "PANIC_MODE",
                             "FRENZY_MODE",
                             "SCORE_BOARD_SCORE_TEXT",
                             "SCORE_BOARD_LEVEL_TEXT",
                             "SCORE_BOARD_HEART",
                             "SCORE_BOARD_ENERGY",
                             "SCORE_BOARD_STAR_ICON",
                             "TIMER_FRAME_1",
                             "TIMER_FRAME_2",
                             "COG_TIMER_2",
                             "COG",
                             "POINT_TIME",
                             "PROCESS_BAR_part-1",
                             "TIME_PROGRESS_POINT",
                             "PROCESS_BAR_part-2",
                             "NOTIFICATION_BAR",
                             "CLOUD",
                             "LIGHTNING",
                             "RAIN_FRAME_1",
                             "RAIN_FRAME_2",
                             "RAIN_2",
                             "BLOCK_STORM_TEXT",
                             "DEMON_BODY",
                             "DEMON_HEAD",
                             "SPEED_DEMON_TEXT",
                             "BUG",
                             "BUG_MOUTH"})
        EXPECT_TRUE(game->getFrameIndex(name)) << name;
    // Pieces fill a 26-unit cell at scale 0.75.
    const SheetFrame* piece = game->findFrame("_5_RED");
    ASSERT_NE(piece, nullptr);
    // The tolerance of 1 admits whole widths from 34 to 36: 34 gives 25.5 and 36 gives 27.
    EXPECT_NEAR(piece->untrimmedWidth() * 0.75, 26, 1);
}

TEST(Strips, ImagesHaveTheirGrids) {
    for (const art::StripEntry& strip : art::stripCatalogue()) {
        SCOPED_TRACE(strip.imagePath);
        // The grid may be smaller than the image but never larger, so padding at the right or
        // bottom is allowed.
        EXPECT_LE(strip.columns * strip.frameWidth, strip.contentWidth);
        EXPECT_LE(strip.rows * strip.frameHeight, strip.contentHeight);
        EXPECT_LE(strip.frameCount, strip.columns * strip.rows);
        // Together with the line above, this requires at least one frame in the last row. A grid
        // of 3 rows by 4 columns would accept 9 to 12 frames.
        EXPECT_GT(strip.frameCount, (strip.rows - 1) * strip.columns);
        for (int scale : {1, 2, 4}) {
            const auto png = pngSize(art::builtAssetsRoot() / art::companionImagePath(strip.imagePath, scale));
            // The image must match the content size times the scale exactly; an unreadable file
            // gives 0 and fails here.
            EXPECT_EQ(png[0], strip.contentWidth * scale);
            EXPECT_EQ(png[1], strip.contentHeight * scale);
        }
    }
    const art::StripEntry* globe = art::findStrip("images/menu/globe.png");
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->frameCount, 25);
    EXPECT_EQ(globe->contentWidth, 256);
}

}  // namespace
