/*
 * Checks how GameData keeps records as files, using a real DocumentStore on a temporary folder.
 * The tests call GameData's save and load methods, then look at the folder and the captured log
 * for what was written, set aside or reported. Raw helpers bypass GameData to plant damaged files
 * and read exact bytes. MAKE_DATA must come first in a test that uses the store, because it points
 * the fixture's store at the folder before building the GameData on it.
 */
#include "player/game-data.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("prismora-gamedata-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeRaw(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty text, the same as an empty file, so tests check
    // existence separately where that matters.
    std::string readRaw(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sorted because directory iteration has no fixed order. Every entry is listed, including
    // temporary and set-aside files, so comparing the whole list also catches strays.
    std::vector<std::string> files() {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    engine::Log log;
    // Members are built before SetUp() chooses dir, so this store is only a starting value that
    // MAKE_DATA replaces.
    engine::DocumentStore store{""};
};

// Declares a local named data in the calling test, so it can be used once per scope. Failure hooks
// later set on the fixture's store take effect in data's saves.
#define MAKE_DATA()                     \
    store = engine::DocumentStore(dir); \
    GameData data(store, log)

// These names are the format on disk: after a rename, records saved under the old name would no
// longer be found. A mode is one digit in front of the name, so -1 and 10 have no file.
TEST_F(GameDataTest, FileNamesAreExact) {
    EXPECT_EQ(*GameDataFiles::game(0), "0game-data.lua");
    EXPECT_EQ(*GameDataFiles::game(2), "2game-data.lua");
    EXPECT_FALSE(GameDataFiles::game(-1));
    EXPECT_FALSE(GameDataFiles::game(10));
    EXPECT_STREQ(GameDataFiles::STATE, "state-data.lua");
    EXPECT_STREQ(GameDataFiles::CONFIG, "config-data.lua");
    EXPECT_STREQ(GameDataFiles::AUDIT, "audit-data.lua");
    EXPECT_STREQ(GameDataFiles::ENERGY, "energy-data.lua");
    EXPECT_STREQ(GameDataFiles::INVENTORY, "inventory-data.lua");
    EXPECT_STREQ(GameDataFiles::HALCYRA_FLAG, "halcyra-flag.lua");
}

TEST_F(GameDataTest, EachNamedRecordRoundTripsThroughItsOwnFile) {
    MAKE_DATA();
    struct Case {
        void (GameData::*save)(const Record&);
        std::optional<Record> (GameData::*load)();
        const char* file;
    };
    const Case cases[] = {
        {&GameData::saveState, &GameData::loadState, "state-data.lua"},
        {&GameData::saveConfig, &GameData::loadConfig, "config-data.lua"},
        {&GameData::saveAudit, &GameData::loadAudit, "audit-data.lua"},
        {&GameData::saveEnergy, &GameData::loadEnergy, "energy-data.lua"},
        {&GameData::saveInventory, &GameData::loadInventory, "inventory-data.lua"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Nothing may load yet although earlier cases have already saved their records, which
        // shows that no two kinds share a file.
        EXPECT_FALSE((data.*c.load)());
        // The changing n makes each record distinct, so a load from the wrong file would not
        // compare equal. The list is out of order on purpose, since order must survive, and the
        // text goes beyond ASCII.
        const Record record = {{"n", ++n}, {"flag", true}, {"text", "é ü"}, {"nested", {{"list", {3, 1, 2}}}}};
        (data.*c.save)(record);
        EXPECT_TRUE(fs::exists(dir / c.file));
        auto back = (data.*c.load)();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, record);
    }
    // Exactly five files means that no temporary file stays behind after a successful save.
    EXPECT_EQ(files().size(), 5u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameDataTest, SavedGameGoesToTheModesFileOnly) {
    MAKE_DATA();
    EXPECT_FALSE(data.loadGame(0));
    EXPECT_FALSE(data.loadGame(2));
    // The board is saved with number keys; they come back as text.
    Record board;
    board["cells"][std::to_string(10)][std::to_string(11)] = {{"value", 5}};
    data.saveGame(2, {{"isGameOver", false}, {"list", {101, 103}}}, {{"levelPoints", 40}}, {{"rowsPushed", 3}}, board);
    EXPECT_EQ(files(), std::vector<std::string>{"2game-data.lua"});
    auto game = data.loadGame(2);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->levelData["list"], Record({101, 103}));
    EXPECT_EQ(game->pointData["levelPoints"], 40);
    EXPECT_EQ(game->feederData["rowsPushed"], 3);
    EXPECT_EQ(game->boardData["cells"]["10"]["11"]["value"], 5);
    EXPECT_FALSE(data.loadGame(0));
}

// Keeps each mode's game as a record, so a game passes through toRecord() and fromRecord() as it
// would with real storage. The map is public so that a test can see what arrived.
class FakeCloud : public SavedGameCloud {
public:
    void saveGame(int mode, const SavedGame& game) override { games[mode] = game.toRecord(); }
    std::optional<SavedGame> loadGame(int mode) override {
        // Checked first because operator[] would insert an empty record for a mode that was never
        // saved.
        if (!games.count(mode)) return std::nullopt;
        return SavedGame::fromRecord(games[mode]);
    }
    std::map<int, Record> games;
};

// An attached cloud replaces the local file for both directions: the save leaves the folder empty,
// and the load returns what the cloud holds.
TEST_F(GameDataTest, WithACloudTheGameWritesNoFile) {
    MAKE_DATA();
    FakeCloud cloud;
    data.setCloud(&cloud);
    EXPECT_FALSE(data.loadGame(2));
    data.saveGame(2, {{"level", 4}}, {}, {}, {});
    EXPECT_TRUE(files().empty());
    ASSERT_TRUE(cloud.games.count(2));
    EXPECT_EQ(data.loadGame(2)->levelData["level"], 4);
}

// A save replaces the whole record instead of merging into it, so the key b from the first save
// must be gone.
TEST_F(GameDataTest, SavingTwiceKeepsOnlyTheSecondRecord) {
    MAKE_DATA();
    data.saveState({{"a", 1}, {"b", 2}});
    data.saveState({{"a", 3}});
    EXPECT_EQ(*data.loadState(), Record({{"a", 3}}));
    EXPECT_EQ(files(), std::vector<std::string>{"state-data.lua"});
}

TEST_F(GameDataTest, HalcyraFlagIsWrittenAllTrue) {
    MAKE_DATA();
    EXPECT_FALSE(data.loadHalcyraFlag());
    data.saveHalcyraFlag();
    auto flag = data.loadHalcyraFlag();
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->halcyra);
    EXPECT_TRUE(flag->rollback);
    EXPECT_TRUE(flag->stars);
    // A flag file missing a field reads that field as false.
    writeRaw("halcyra-flag.lua", R"({"halcyra": true})");
    EXPECT_FALSE(data.loadHalcyraFlag()->stars);
}

// Loading adds no defaults: a key absent from the file stays absent, and the code using the record
// has to cope with that.
TEST_F(GameDataTest, RecordsAreUsedAsTheyStand) {
    MAKE_DATA();
    writeRaw("config-data.lua", R"({"music": false})");
    auto config = data.loadConfig();
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->contains("sfx"));
    EXPECT_EQ((*config)["music"], false);
}

TEST_F(GameDataTest, ABadFileIsKeptAsideWithOneLineAndLoadsAsNothing) {
    MAKE_DATA();
    // The first two texts fail to parse; the last two are valid JSON but no object. Both kinds
    // must be moved away, each with its own reason in the log.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"{\"music\": tru", "is not valid JSON"},
        {"", "is not valid JSON"},
        {"[1, 2]", "does not hold a record"},
        {"42", "does not hold a record"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        writeRaw("config-data.lua", c.text);
        EXPECT_FALSE(data.loadConfig());
        EXPECT_FALSE(fs::exists(dir / "config-data.lua"));
        // The folder is not emptied between cases, so the names pile up: the first is .corrupt,
        // then come .corrupt-2, .corrupt-3 and .corrupt-4. No earlier copy is overwritten.
        const std::string aside =
            n == 0 ? "config-data.lua.corrupt" : "config-data.lua.corrupt-" + std::to_string(n + 1);
        ++n;
        EXPECT_EQ(readRaw(aside), c.text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("config-data.lua"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos);
        EXPECT_NE(log.lines()[0].find(aside), std::string::npos);
    }
}

TEST_F(GameDataTest, AFileTooDeepOrTooLargeIsKeptAsideWithoutBuildingIt) {
    MAKE_DATA();
    // The surrounding object counts as a level. With a limit of 64, nested(63) reaches exactly 64
    // levels and loads, while nested(64) reaches 65 and is refused.
    const auto nested = [](int depth) {
        return "{\"showedWelcome\": true, \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    const auto deepObjects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        return text + "1" + std::string(depth, '}');
    };
    // The value alone fills the cap, and the nine characters around it push the file over.
    const std::string big = "{\"x\": \"" + std::string(GameData::MAX_RECORD_BYTES, 'x') + "\"}";
    // The last text is both too large and too deep, yet the size is what gets reported, so size is
    // judged before nesting.
    const struct {
        const char* name;
        std::string text;
        const char* why;  // null: it loads
    } cases[] = {
        {"as deep as allowed", nested(GameData::MAX_RECORD_DEPTH - 1), nullptr},
        {"one level too deep", nested(GameData::MAX_RECORD_DEPTH), "nests deeper than 64 levels"},
        // Deep enough to overflow the stack wherever such a record is copied
        // or written out.
        {"very deep", nested(200000), "nests deeper than 64 levels"},
        {"deep objects", deepObjects(100000), "nests deeper than 64 levels"},
        {"larger than the cap", big, "is larger than 1 MB"},
        {"large and never closed", std::string(3 << 20, '['), "is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty folder makes each case's set-aside name plain .corrupt again. files() returns a
        // finished list, so removing entries does not disturb a running directory iteration.
        for (const auto& f : files()) fs::remove(dir / f);
        log.clear();
        writeRaw("state-data.lua", c.text);
        const auto record = data.loadState();
        if (!c.why) {
            ASSERT_TRUE(record);
            EXPECT_EQ((*record)["showedWelcome"], true);
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        EXPECT_FALSE(record);
        EXPECT_EQ(files(), std::vector<std::string>{"state-data.lua.corrupt"});
        EXPECT_EQ(readRaw("state-data.lua.corrupt").size(), c.text.size());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("state-data.lua"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << log.lines()[0];
    }
    // A saved game that nests too deep is set aside when the game-modes
    // dialog looks for it, so the next look finds nothing instead of crashing.
    writeRaw("0game-data.lua",
             "{\"levelData\": {\"level\": 1, \"x\": " + std::string(50000, '[') + std::string(50000, ']') + "}}");
    EXPECT_FALSE(data.loadGame(0));
    EXPECT_FALSE(data.loadGame(0));
    EXPECT_TRUE(fs::exists(dir / "0game-data.lua.corrupt"));
}

// The returned text names both the old and the new file, and is empty when there is no local file
// to move. A second call picks a fresh name, leaving the first copy untouched. With a cloud
// attached the game has no local file, so the result is empty again.
TEST_F(GameDataTest, ARefusedGameIsSetAsideOnAskingAndSaysWhereItWent) {
    MAKE_DATA();
    EXPECT_EQ(data.setAsideGame(1), "");  // nothing to keep
    data.saveGame(1, {{"level", 3}}, {}, {}, {});
    const std::string saved = readRaw("1game-data.lua");
    EXPECT_EQ(data.setAsideGame(1), "1game-data.lua kept as 1game-data.lua.corrupt");
    EXPECT_EQ(readRaw("1game-data.lua.corrupt"), saved);
    EXPECT_FALSE(data.loadGame(1));
    data.saveGame(1, {{"level", 1}}, {}, {}, {});
    EXPECT_EQ(data.setAsideGame(1), "1game-data.lua kept as 1game-data.lua.corrupt-2");
    EXPECT_EQ(readRaw("1game-data.lua.corrupt"), saved);
    EXPECT_TRUE(log.lines().empty());  // the caller writes the one line
    FakeCloud cloud;
    data.setCloud(&cloud);
    data.saveGame(1, {{"level", 3}}, {}, {}, {});
    EXPECT_EQ(data.setAsideGame(1), "");
}

// A save also looks at what it is about to replace: unreadable content is moved aside first, with
// one log line, and only then does the new game take the name.
TEST_F(GameDataTest, ABadFileIsKeptAsideBeforeASaveReplacesIt) {
    MAKE_DATA();
    writeRaw("2game-data.lua", "garbage");
    data.saveGame(2, {{"level", 7}}, {}, {}, {});
    EXPECT_EQ(readRaw("2game-data.lua.corrupt"), "garbage");
    EXPECT_EQ(data.loadGame(2)->levelData["level"], 7);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(GameDataTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
    MAKE_DATA();
    data.saveAudit({{"levelsPlayed", 3}});
    for (auto step : {engine::DocumentStore::WriteStep::open, engine::DocumentStore::WriteStep::write,
                      engine::DocumentStore::WriteStep::sync, engine::DocumentStore::WriteStep::rename}) {
        log.clear();
        // Fails exactly one step per round. The step is captured by value because the hook is kept
        // in the store after this statement.
        store.setFailureHook([step](engine::DocumentStore::WriteStep s) { return s == step; });
        // The new record is far longer than the old one, so even a partial overwrite would show in
        // the load below. The folder check then makes sure the failed attempt leaves no temporary
        // file.
        data.saveAudit({{"levelsPlayed", 99}, {"padding", std::string(10000, 'x')}});
        EXPECT_EQ(*data.loadAudit(), Record({{"levelsPlayed", 3}}));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(files(), std::vector<std::string>{"audit-data.lua"});
    }
}

TEST_F(GameDataTest, AProcessKilledMidWriteLeavesTheOldFileWhole) {
    MAKE_DATA();
    data.saveState({{"showedTutorial", true}});
    const std::string before = readRaw("state-data.lua");
    // The child gets its own copy of the store, so the hook set there does not affect the parent's
    // saves.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with the new record in the temporary file, before
        // it replaces the old one.
        store.setFailureHook([](engine::DocumentStore::WriteStep s) {
            // _exit() ends the child without running destructors or the rest of the test, so it
            // cannot remove the folder the parent still needs. Status 0 means the flush step was
            // reached; if the save returned instead, the child would end with 1.
            if (s == engine::DocumentStore::WriteStep::flush) ::_exit(0);
            return false;
        });
        data.saveState({{"showedTutorial", false}, {"padding", std::string(1 << 20, 'y')}});
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Without these two checks the test could pass although the child never got as far as the
    // flush step.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readRaw("state-data.lua"), before);
    EXPECT_EQ(*data.loadState(), Record({{"showedTutorial", true}}));
    // The next save succeeds over the leftover temporary file.
    data.saveState({{"showedTutorial", false}});
    EXPECT_EQ(*data.loadState(), Record({{"showedTutorial", false}}));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
