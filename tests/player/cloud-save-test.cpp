/*
 * Runs cloud saves against a real temporary folder under simulated time. A Device keeps its
 * service's keys as files in that folder, and a second Device over the same folder plays another
 * machine. Timed work such as the first sync and the polling moves on only when advance() steps
 * the shared clock and fires the timers. Holdings stands in for the local state a merge changes,
 * and dropFile() for a write made elsewhere.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/timers.h"
#include "player/folder-cloud.h"
#include "player/game-data-cloud.h"
#include "tvn/timer.h"

namespace fs = std::filesystem;

namespace {

// Local holdings that take what is larger, as the inventory and energy do.
struct Holdings : CloudHoldings {
    long long energy = 50, stars = 100, lives = 3;
    Record items = Record::object();
    int hudRefreshes = 0;

    // Refuses anything but an integer above the local value, and reports whether the local value
    // changed. With energy at 50, a cloud value of 60 is stored and gives true; with lives at 3, a
    // cloud value of 2 gives false.
    static bool takeLarger(const Record& v, long long& local) {
        if (!v.is_number_integer() || v.get<long long>() <= local) return false;
        local = v.get<long long>();
        return true;
    }
    bool syncEnergy(const Record& e) override { return takeLarger(e, energy); }
    bool syncHoldings(const Record& s, const Record& l, const Record* i) override {
        bool changed = takeLarger(s, stars);
        // The call stands left of the || so that it runs even when stars already changed; the
        // other way round, lives would be skipped.
        changed = takeLarger(l, lives) || changed;
        // The list may be null. The comparison counts entries, not quantities: one cloud entry
        // replaces an empty list, while a list of equal length is ignored.
        if (i && i->size() > items.size()) {
            items = *i;
            changed = true;
        }
        return changed;
    }
    void refreshHud() override { ++hudRefreshes; }
};

// One device: its service over the shared folder, and its cloud save.
struct Device {
    Device(const fs::path& folder, engine::Timers& timers, TVNTimer& tvn, engine::Log& log)
        : service(folder, timers), cloud(service, tvn, log, [](const SavedGame& g, std::string& problem) {
              // The saved game's own check stands in: a board must be a map.
              if (!g.boardData.is_object()) problem = "no board";
              return g.boardData.is_object();
          }) {
        service.start();
        cloud.init();
    }
    // Declared before cloud because cloud is constructed from it. Members are destroyed in reverse
    // order, so the service also outlives the cloud save.
    FolderCloud service;
    GameDataCloud cloud;
};

class CloudSave : public ::testing::Test {
protected:
    static fs::path freshFolder() {
        std::random_device rd;
        auto dir =
            fs::temp_directory_path() / ("prismora-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
        return dir;
    }
    void SetUp() override {
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { fs::remove_all(folder); }

    // Steps frame by frame instead of jumping, so timers fire at each frame's own time, as in a
    // running game. The small tolerance absorbs rounding in the summed frame times, which could
    // otherwise cost an extra frame.
    void advance(engine::Ms ms) {
        const engine::Ms end = clock.now() + ms;
        while (clock.now() + 1e-9 < end) {
            clock.advanceFrame();
            timers.fire(clock.now());
        }
    }
    static SavedGame game(int level) { return SavedGame{{{"level", level}}, {{"points", 10}}, {}, {{"rows", {}}}}; }
    // Another device's write: a file changed in the shared folder.
    void dropFile(const std::string& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << text;
    }

    fs::path folder = freshFolder();
    engine::Log log;
    // Declaration order matters here: timers is built on the clock, and tvn on timers.
    engine::Clock clock;
    engine::Timers timers{clock};
    TVNTimer tvn{timers};
};

TEST_F(CloudSave, ARunningGameCarriesToAnotherDevice) {
    {
        Device a(folder, timers, tvn, log);
        a.cloud.saveGame(1, game(4));  // before the first sync: held, then sent
        EXPECT_EQ(a.service.pendingCount(), 1u);
        advance(FolderCloud::READY_AFTER_MS);
        EXPECT_EQ(a.service.pendingCount(), 0u);
    }
    // The clock does not move after this device is built, so the load below must work before its
    // first sync is due.
    Device b(folder, timers, tvn, log);
    auto carried = b.cloud.loadGame(1);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->levelData["level"], 4);
    EXPECT_FALSE(b.cloud.loadGame(0));
}

TEST_F(CloudSave, MergeTakesTheLargerOnceWhenReady) {
    Device d(folder, timers, tvn, log);
    Holdings local;
    d.cloud.saveCloudData(60, 120, 2, Record{{"101", {{"id", 101}, {"quantity", 3}}}});
    d.cloud.startPoll(local);
    advance(GameDataCloud::POLL_MS);  // ready since 2000 ms: the merge runs
    EXPECT_EQ(local.energy, 60);
    EXPECT_EQ(local.stars, 120);
    EXPECT_EQ(local.lives, 3);  // 2 in the cloud is less
    EXPECT_EQ(local.items.size(), 1u);
    EXPECT_EQ(local.hudRefreshes, 1);
    EXPECT_TRUE(d.cloud.loadedCloudData());
    EXPECT_FALSE(d.cloud.polling());

    // Stars spent locally are written to the cloud copy, so no later merge brings them back.
    local.stars = 20;
    d.cloud.saveCloudData(local.energy, local.stars, local.lives, local.items);
    EXPECT_EQ(d.cloud.loadCloudData().stars, 20);
}

// Each text fails in its own way: a number that is no integer, a negative count, something that is
// not JSON, and a list where a map is needed. The file named money is what fills copy.stars.
TEST_F(CloudSave, CloudHoldingsThatAreNotCountsChangeNothing) {
    Device d(folder, timers, tvn, log);
    advance(FolderCloud::READY_AFTER_MS);
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"energy", "1e300"}, {"money", "-5"}, {"lives", "0x10"}, {"items", "[1,2]"}})
        dropFile("latest/data/" + key, text);
    const CloudHoldingsCopy copy = d.cloud.loadCloudData();
    EXPECT_TRUE(copy.energy.is_null());
    EXPECT_TRUE(copy.stars.is_null());
    EXPECT_TRUE(copy.lives.is_null());
    EXPECT_FALSE(copy.items);
}

TEST_F(CloudSave, NoMergeWhenTheGameScreenComesFirst) {
    Device d(folder, timers, tvn, log);
    Holdings local;
    // These values all exceed the local ones, so a merge that ran in spite of stopPoll() would
    // show in the checks below.
    d.cloud.saveCloudData(900, 900, 9, Record::object());
    d.cloud.startPoll(local);
    advance(GameDataCloud::POLL_MS - 1000);
    d.cloud.stopPoll();
    advance(3 * GameDataCloud::POLL_MS);
    EXPECT_EQ(local.stars, 100);
    EXPECT_EQ(local.hudRefreshes, 0);
}

TEST_F(CloudSave, ConflictsKeepTheHigherLevel) {
    struct Case {
        std::string device, cloud, kept;
    };
    const std::string level7 = game(7).toRecord().dump(), level9 = game(9).toRecord().dump();
    const std::string noLevel = R"({"levelData":{"level":"high"},"boardData":{}})";
    const std::string noBoard = R"({"levelData":{"level":12},"boardData":5})";
    const std::string earlier9 =
        "local function init() return { levelData = { level = 9 }, pointData = {}, feederData = {}, boardData = {} } end";
    // Each row gives the device's text, the cloud's text and the one kept. Level 9 beats 7 from
    // either side, and at equal levels the device's text stays. A text whose level is no number,
    // or whose board is no map, loses even when it claims level 12. The earlier Lua form competes
    // too and is kept unchanged.
    const std::vector<Case> cases{
        {level7, level9, level9},  {level9, level7, level9},  {level9, level9 + " ", level9}, {level7, noLevel, level7},
        {level7, noBoard, level7}, {noLevel, level9, level9}, {level7, earlier9, earlier9},
    };
    for (const auto& c : cases) {
        // Clears the last case's game1 before the new device starts, so each case begins without a
        // stored text.
        fs::remove_all(folder);
        Device d(folder, timers, tvn, log);
        advance(FolderCloud::READY_AFTER_MS);
        dropFile("developer/game1", c.cloud);  // another device wrote since this one looked
        d.cloud.saveGameString("game1", c.device);
        advance(100);  // the upload's event runs the check
        EXPECT_FALSE(d.service.developerString("game1").inConflict) << c.device << " / " << c.cloud;
        EXPECT_EQ(d.cloud.getGameString("game1"), c.kept) << c.device << " / " << c.cloud;
    }
}

TEST_F(CloudSave, NewDataFromAnotherDeviceIsSeen) {
    Device d(folder, timers, tvn, log);
    int newData = 0;
    d.service.events().add([&](CloudSyncEvent e) { newData += e == CloudSyncEvent::newData; });
    advance(FolderCloud::READY_AFTER_MS);
    dropFile("developer/game2", game(3).toRecord().dump());
    advance(FolderCloud::POLL_MS);
    EXPECT_EQ(newData, 1);
    ASSERT_TRUE(d.cloud.loadGame(2));
    // A text from the cloud that is no saved game is ignored with a line.
    dropFile("developer/game0", "{\"levelData\":{\"level\":1},\"boardData\":[]}");
    EXPECT_FALSE(d.cloud.loadGame(0));
    EXPECT_TRUE(log.contains("cloud saved game game0 ignored: no board"));
}

// Taken literally, both keys would climb out of their own subfolders to folder/escape; the parent
// folder is checked as well, in case a key is resolved from the folder itself.
TEST_F(CloudSave, KeysCannotLeaveTheFolder) {
    Device d(folder, timers, tvn, log);
    advance(FolderCloud::READY_AFTER_MS);
    d.service.setDeveloperString("../escape", "x");
    d.service.setLatestString("data", "../../escape", "x");
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(folder / "escape"));
}

TEST_F(CloudSave, NothingLeftRunningWhenGone) {
    {
        Device d(folder, timers, tvn, log);
        Holdings local;
        // The poll is still running when the block ends, and local is destroyed before d, so a
        // registration left behind would later reach dead objects.
        d.cloud.startPoll(local);
        d.cloud.saveGame(0, game(1));
    }
    EXPECT_EQ(tvn.registeredCount(), 0u);
    advance(3 * GameDataCloud::POLL_MS);  // nothing calls back into the freed objects
}

}  // namespace

namespace {

TEST_F(CloudSave, WritesHeldForTheFirstSyncAreKeptWhenTheRunEnds) {
    {
        Device d(folder, timers, tvn, log);
        d.cloud.saveCloudData(7, 8, 9, Record::object());
        d.cloud.saveGame(2, game(5));
        // Four holdings (energy, money, lives, items) and one game make five. The clock never
        // moves in this test, so the writes must reach the folder without the first sync, by the
        // time d is gone.
        EXPECT_EQ(d.service.pendingCount(), 5u);
    }
    Device next(folder, timers, tvn, log);
    EXPECT_EQ(next.cloud.loadCloudData().stars, 8);
    ASSERT_TRUE(next.cloud.loadGame(2));
}

}  // namespace
