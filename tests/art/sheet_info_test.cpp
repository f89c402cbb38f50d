// The descriptor record, its JSON form, module paths and the loader.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "art/sheet-catalogue.h"
#include "art/sheet-info.h"
#include "art/sheet-library.h"

namespace {

using art::SheetInfo;
using nlohmann::json;

// Gives the tests a small valid record: frame 1 is a plain 10 by 10, frame 2 is 6 by 8 with a 10
// by 10 source, and both fit a 32 by 16 sheet. Indexes count from 1. The malformed cases below
// edit these frames by position, so a change here changes what those cases prove.
SheetInfo twoFrames() {
    art::SheetTable table{{{0, 0, 10, 10, std::nullopt}, {10, 0, 6, 8, art::FrameSource{2, 1, 10, 10}}}, 32, 16};
    return SheetInfo(table, {{"Needle", 2}, {"BOARD", 1}});
}

TEST(SheetInfo, LooksUpNamesExactly) {
    const SheetInfo info = twoFrames();
    EXPECT_EQ(info.getFrameIndex("BOARD"), 1);
    EXPECT_EQ(info.getFrameIndex("Needle"), 2);
    // Near misses: the lookup does not fold case, trim a space or drop a file extension.
    for (const char* missing : {"", "NEEDLE", "needle", "Needle ", "BOARD.png"})
        EXPECT_EQ(info.getFrameIndex(missing), std::nullopt) << missing;
    // Equal addresses show that getSheet returns a reference to one stored object, not a fresh
    // copy.
    EXPECT_EQ(&info.getSheet(), &info.getSheet());
    EXPECT_EQ(info.frameNames(), (std::vector<std::string>{"BOARD", "Needle"}));
    // The untrimmed width, 10, comes from the frame's source, while width is the 6 it takes up in
    // the sheet.
    EXPECT_EQ(info.findFrame("Needle")->untrimmedWidth(), 10);
    EXPECT_EQ(info.findFrame("Needle")->width, 6);
}

// The indexes must use each number from 1 to the frame count exactly once, or the constructor
// throws. With two frames, {1, 1} leaves frame 2 unnamed, 3 is past the end, 0 is below the start
// and a lone 1 is too few.
TEST(SheetInfo, RejectsAnIndexThatIsNotOneToCount) {
    const art::SheetTable table{{{0, 0, 4, 4, std::nullopt}, {4, 0, 4, 4, std::nullopt}}, 8, 8};
    EXPECT_THROW(SheetInfo(table, {{"A", 1}, {"B", 1}}), std::invalid_argument);
    EXPECT_THROW(SheetInfo(table, {{"A", 1}, {"B", 3}}), std::invalid_argument);
    EXPECT_THROW(SheetInfo(table, {{"A", 0}, {"B", 1}}), std::invalid_argument);
    EXPECT_THROW(SheetInfo(table, {{"A", 1}}), std::invalid_argument);
    // The indexes are right here, so the empty name alone causes the throw.
    EXPECT_THROW(SheetInfo(table, {{"", 1}, {"B", 2}}), std::invalid_argument);
    EXPECT_THROW(SheetInfo(art::SheetTable{{}, 0, 8}, {}), std::invalid_argument);
    EXPECT_NO_THROW(SheetInfo(table, {{"A", 2}, {"B", 1}}));
}

TEST(SheetInfo, JsonRoundTripKeepsEveryField) {
    const SheetInfo info = twoFrames();
    std::string error;
    const auto back = SheetInfo::fromJson(info.toJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->getSheet(), info.getSheet());
    EXPECT_EQ(back->frameIndex(), info.frameIndex());
}

TEST(SheetInfo, MalformedJsonIsRefusedWithAReason) {
    const json good = twoFrames().toJson();
    // Each change is made to a fresh copy of the good record, so a refusal comes from that change
    // alone.
    const auto broken = [&](auto change) {
        json copy = good;
        change(copy);
        return copy;
    };
    // Some values would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would become 1,
    // BOARD's real index. Others leave the sheet: x = 32 starts a frame at the right edge, and y =
    // 15 puts the bottom of the 8-high frame at 23 of 16. BOARD = 2 collides with Needle.
    const json cases[] = {
        json::array(),
        broken([](json& j) { j.erase("frameIndex"); }),
        broken([](json& j) { j["sheet"].erase("frames"); }),
        broken([](json& j) { j["sheet"]["sheetContentWidth"] = "32"; }),
        broken([](json& j) { j["sheet"]["frames"][0]["x"] = 1.5; }),
        broken([](json& j) { j["sheet"]["frames"][1].erase("sourceWidth"); }),
        broken([](json& j) { j["sheet"]["frames"][0] = 7; }),
        broken([](json& j) { j["frameIndex"]["BOARD"] = "1"; }),
        broken([](json& j) { j["frameIndex"]["BOARD"] = 2; }),
        broken([](json& j) { j["sheet"]["frames"][0]["width"] = 0; }),
        broken([](json& j) { j["sheet"]["frames"][0]["y"] = 5'000'000'000LL; }),
        // Parses, but does not fit its image or wraps when read.
        broken([](json& j) { j["sheet"]["frames"][0]["x"] = j["sheet"]["sheetContentWidth"]; }),
        broken([](json& j) { j["sheet"]["frames"][1]["y"] = j["sheet"]["sheetContentHeight"].get<int>() - 1; }),
        broken([](json& j) { j["frameIndex"]["BOARD"] = 4'294'967'297LL; }),
        broken([](json& j) { j["frameIndex"]["BOARD"] = 18'446'744'073'709'551'615ULL; }),
        broken([](json& j) { j["sheet"]["frames"][0]["y"] = 18'446'744'073'709'551'615ULL; }),
    };
    for (const json& c : cases) {
        // A new string for each case, so a reason left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(SheetInfo::fromJson(c, error)) << c.dump();
        EXPECT_FALSE(error.empty()) << c.dump();
    }
}

TEST(ModulePaths, MapToFilesOnlyWhenWellFormed) {
    EXPECT_EQ(art::descriptorFileForModule("images.dialog.dialog-assets"), "images/dialog/dialog-assets.json");
    EXPECT_EQ(art::descriptorFileForModule("images.menu.menu-assets@2x"), "images/menu/menu-assets@2x.json");
    EXPECT_EQ(art::descriptorFileForModule("images.localized.en"), "images/localized/en.json");
    for (const char* bad :
         {"", ".", "images..en", "images.localized.", ".images", "images/localized/en", "images.localized.../etc",
          "images.localized.e n", "images.localized.-", "images.localized.\\x", "images.localized.en\n"})
        EXPECT_EQ(art::descriptorFileForModule(bad), std::nullopt) << bad;
    EXPECT_EQ(art::companionModulePath("images.help.help-assets", 4), "images.help.help-assets@4x");
    EXPECT_EQ(art::companionModulePath("images.help.help-assets", 1), "images.help.help-assets");
    // The scale suffix goes before the extension; for modules, which have none, it goes at the
    // end, and scale 1 adds nothing.
    EXPECT_EQ(art::companionImagePath("images/help/help-assets.png", 2), "images/help/help-assets@2x.png");
    EXPECT_EQ(art::companionImagePath("images/splash/game-splash.jpg", 4), "images/splash/game-splash@4x.jpg");
}

// Names compare as if their file extension were still attached. STAR-RANK-BG comes before
// STAR-RANK because '-' (0x2D) is below '.' (0x2E), though a plain string compare would put the
// shorter name first. AMERICAN comes before AMERICAN_PRESSED because '.' is below '_' (0x5F).
TEST(FrameOrder, IsTheByteOrderOfTheFileNames) {
    EXPECT_TRUE(art::frameNameLess("STAR-RANK-BG", "STAR-RANK"));
    EXPECT_TRUE(art::frameNameLess("AMERICAN", "AMERICAN_PRESSED"));
    EXPECT_TRUE(art::frameNameLess("VIETNAMESE_PRESSED", "follow-taliven"));
    EXPECT_TRUE(art::frameNameLess("CLOSE_BUTTON_PRESSED", "HELP_BOARD"));
    EXPECT_FALSE(art::frameNameLess("STAR-RANK", "STAR-RANK-BG"));
    // Equal names are not less than each other, as a sort comparator requires.
    EXPECT_FALSE(art::frameNameLess("BOMB", "BOMB"));
}

class LibraryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("prismora-sheet-library-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "images" / "help");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed before the loader reads it. It
    // does not create folders, which is why SetUp makes images/help first.
    void write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    std::filesystem::path root;
};

TEST_F(LibraryFolder, LoadsOnceAndAnswersTheSameRecord) {
    write("images/help/help-assets.json", twoFrames().toJson().dump());
    art::SheetInfoLibrary lib(root);
    const auto first = lib.load("images.help.help-assets");
    ASSERT_TRUE(first) << lib.lastError();
    // With the file gone, the second load can only be answered from memory, and the comparison is
    // of pointers, not contents.
    std::filesystem::remove(root / "images/help/help-assets.json");
    EXPECT_EQ(lib.load("images.help.help-assets"), first);
}

TEST_F(LibraryFolder, MissingBrokenOrUnsafeDescriptorsGiveNothing) {
    write("images/help/broken.json", "{\"sheet\": ");
    write("images/help/wrong.json", "{\"sheet\": {}, \"frameIndex\": {}}");
    art::SheetInfoLibrary lib(root);
    // In order: no file, JSON cut short, JSON of the wrong shape, and two module paths that are
    // malformed. The last is refused for its slashes, although a file lies at that place.
    for (const char* module :
         {"images.help.absent", "images.help.broken", "images.help.wrong", "..images.help", "images/help/broken"}) {
        EXPECT_EQ(lib.load(module), nullptr) << module;
        EXPECT_FALSE(lib.lastError().empty());
    }
    // A failed load is tried again once the file is there.
    write("images/help/absent.json", twoFrames().toJson().dump());
    EXPECT_TRUE(lib.load("images.help.absent"));
}

}  // namespace
