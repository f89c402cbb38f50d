/*
 * Checks how an earlier edition's saved files and star balance are taken over into the new data
 * folder. A test plants files where an OstrelSource expects them, runs the take-over functions
 * directly or through start(), and reads the result from GameData, with the balance in
 * data.ostrelMoney. The flag that start() writes last is what makes later starts skip the work.
 * The Android and iOS layouts differ in their preferences format and in how they treat that flag.
 */
#include "player/ostrel-migration.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/log.h"
#include "player/game-data.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder and an earlier edition's folder, both under a temp dir.
class OstrelMigrationTest : public ::testing::Test {
protected:
    // Creates only the data folder. The earlier edition's folder is left to each test, because its
    // absence is itself a case.
    static fs::path freshFolder() {
        std::random_device rd;
        const fs::path dir =
            fs::temp_directory_path() / ("prismora-ostrel-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir / "data");
        return dir;
    }
    void SetUp() override {
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { fs::remove_all(top); }

    OstrelSource source(OstrelSource::Layout layout) {
        OstrelSource s;
        s.layout = layout;
        s.root = top / "earlier";
        return s;
    }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A start as the app makes it: files, stars, then the flag.
    void start(const OstrelSource& s) {
        checkFilesSavedFromOstrel(data, s, log, acceptAll);
        checkStarsSavedFromOstrel(data, s, log);
        // Written even when nothing was found. It has to come last: set any earlier, it would make
        // a first start look like a repeated one.
        data.saveHalcyraFlag();
    }

    static bool acceptAll(const SavedGame&, std::string&) { return true; }

    // Order matters: the store opens a folder under top, and data is built on the store and the
    // log.
    fs::path top = freshFolder();
    engine::Log log;
    engine::DocumentStore store{top / "data"};
    GameData data{store, log};
};

// Lua source with a comment, a local variable and number keys, so the reader must handle more than
// a plain returned table. The keys [0] arrive as the text "0" in the loaded board.
const char* kFrenzyGame =
    "-- earlier edition\nlocal function init()\n local g = { levelData = { level = 3, mode = 2 },"
    " pointData = { points = 900 }, feederData = {}, boardData = { rows = { [0] = { [0] = 4 } } } }\n"
    " return g\nend";

TEST_F(OstrelMigrationTest, AndroidTakesOverOnlyTheFilesFound) {
    const auto s = source(OstrelSource::Layout::android);
    write(s.filesFolder() / "2game-data.lua", kFrenzyGame);
    write(s.filesFolder() / "state-data.lua", "local function init() return { broken = ");
    start(s);

    auto game = data.loadGame(2);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->levelData["level"], 3);
    EXPECT_EQ(game->pointData["points"], 900);
    EXPECT_EQ(game->boardData["rows"]["0"]["0"], 4);
    EXPECT_FALSE(data.loadGame(0));
    EXPECT_FALSE(data.loadState());  // did not parse: skipped, defaults stay
    EXPECT_FALSE(data.ostrelMoney);  // no preferences file on Android is no balance
}

TEST_F(OstrelMigrationTest, AGameFailingTheCheckIsLeftWithALine) {
    const auto s = source(OstrelSource::Layout::android);
    write(s.filesFolder() / "2game-data.lua", kFrenzyGame);
    write(s.filesFolder() / "0game-data.lua", kFrenzyGame);
    // The verdict rests on the mode stored inside the game, not on the file name. Both files hold
    // mode 2, so 0game-data.lua is refused as well and the count stays 0.
    const auto onlyMode0 = [](const SavedGame& game, std::string& problem) {
        problem = "a bad board";
        return game.levelData.value("mode", -1) != 2;
    };
    // Both files are the Frenzy game: the check refuses both.
    EXPECT_EQ(checkFilesSavedFromOstrel(data, s, log, onlyMode0), 0);
    EXPECT_FALSE(data.loadGame(0));
    EXPECT_FALSE(data.loadGame(2));
    EXPECT_TRUE(log.contains("earlier edition's 2game-data.lua not taken over: a bad board"));
}

TEST_F(OstrelMigrationTest, SecondStartTakesNothingOver) {
    const auto s = source(OstrelSource::Layout::android);
    fs::create_directories(s.filesFolder());
    // This first start finds an empty folder but still sets the flag, so the files added
    // afterwards are ignored by the second start.
    start(s);
    write(s.filesFolder() / "audit-data.lua", "local function init() return { levels = 9 } end");
    write(s.preferencesFile(), "<map><int name=\"pz.money\" value=\"40\"/></map>");
    start(s);
    EXPECT_FALSE(data.loadAudit());
    EXPECT_FALSE(data.ostrelMoney);
}

TEST_F(OstrelMigrationTest, AndroidWithoutAnEarlierFolderSaysSo) {
    start(source(OstrelSource::Layout::android));
    EXPECT_TRUE(log.contains(">>>> no ostrel file found!!"));
}

TEST_F(OstrelMigrationTest, StarBalanceFromEachPreferencesForm) {
    const std::string binary = [] {
        // dict { "pz.money": 250 } in the binary form
        std::string b = "bplist00";
        b += "\xD1\x01\x02";
        b += "\x58pz.money";
        b += "\x10\xFA";
        // Taken before the trailer is added: 8 + 3 + 9 + 2 = 22 bytes, small enough for the single
        // byte at the trailer's end.
        const std::size_t table = b.size();
        std::string trailer(32, '\0');
        trailer[15] = 3;
        trailer[31] = static_cast<char>(table);
        return b + trailer;
    }();
    struct Case {
        OstrelSource::Layout layout;
        std::string prefs;
        std::optional<long long> stars;
    };
    // In the first case the string entry of the same name and the other integer are passed over,
    // and the first matching integer, 120, wins over the later 5. Zero, negative, non-integer and
    // non-numeric values, and a list cut off before its value, all give no balance instead of 0.
    const std::vector<Case> cases{
        {OstrelSource::Layout::android,
         "<map><string name=\"pz.money\">9</string><int name=\"other\" value=\"7\"/>"
         "<int name=\"pz.money\" value=\"120\"/><int name=\"pz.money\" value=\"5\"/></map>",
         120},
        {OstrelSource::Layout::ios,
         "<plist><dict><key>other</key><integer>3</integer><key>pz.money</key><integer>250</integer></dict></plist>",
         250},
        {OstrelSource::Layout::ios, binary, 250},
        {OstrelSource::Layout::android, "<map><int name=\"pz.money\" value=\"0\"/></map>", std::nullopt},
        {OstrelSource::Layout::android, "<map><int name=\"pz.money\" value=\"-4\"/></map>", std::nullopt},
        {OstrelSource::Layout::android, "<map><int name=\"pz.money\" value=\"1e300\"/></map>", std::nullopt},
        {OstrelSource::Layout::android, "<map><int name=\"pz.money\" value=\"lots\"/></map>", std::nullopt},
        {OstrelSource::Layout::ios, "<plist><dict><key>pz.money</key>", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both folders are emptied so that no record or preferences file carries over, and the
        // balance is reset because the same data object serves all cases.
        fs::remove_all(top / "data");
        fs::remove_all(top / "earlier");
        fs::create_directories(top / "data");
        data.ostrelMoney.reset();
        const auto s = source(c.layout);
        write(s.preferencesFile(), c.prefs);
        checkStarsSavedFromOstrel(data, s, log);
        EXPECT_EQ(data.ostrelMoney, c.stars) << c.prefs;
    }
}

TEST_F(OstrelMigrationTest, IosRules) {
    const auto s = source(OstrelSource::Layout::ios);
    checkStarsSavedFromOstrel(data, s, log);
    EXPECT_TRUE(log.contains(">>> plist file doesn't exist"));

    // Holdings already marked as taken over, with stars, stop the star take-over.
    write(s.preferencesFile(), "<plist><dict><key>pz.money</key><integer>250</integer></dict></plist>");
    // It takes both the mark and a balance of 30 here; the 250 in the preferences must then be
    // left alone.
    data.saveInventory(Record{{"rollbackHalcyra", true}, {"money", 30}});
    checkStarsSavedFromOstrel(data, s, log);
    EXPECT_FALSE(data.ostrelMoney);

    // A flag without rollback lets the files through on iOS (not on Android).
    data.save(GameDataFiles::HALCYRA_FLAG, Record{{"halcyra", true}});
    write(s.filesFolder() / "config-data.lua", "local function init() return { music = false, sfx = true } end");
    EXPECT_EQ(checkFilesSavedFromOstrel(data, s, log, acceptAll), 1);
    ASSERT_TRUE(data.loadConfig());
    EXPECT_EQ((*data.loadConfig())["music"], false);
}

TEST_F(OstrelMigrationTest, NothingWithoutAnEarlierFolder) {
    // A default source names no earlier edition. Unlike an Android source whose folder is missing,
    // it must leave the log empty, and the file planted nearby must not be picked up.
    OstrelSource none;
    write(top / "files" / "state-data.lua", "local function init() return { a = 1 } end");
    start(none);
    EXPECT_FALSE(data.loadState());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
