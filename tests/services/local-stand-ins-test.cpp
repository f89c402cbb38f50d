/*
 * Checks the file-backed game service, the analytics log and the choice of analytics keys. The
 * tests that touch files run on DataFolder, which gives each one its own folder, and put a
 * DocumentStore over it. Records pass from one LocalGameService to the next through that store:
 * the first writes them, and a second one, once started, has to show them again. The key test
 * needs no folder, because a recording client keeps the setup that Analytics hands it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "player/analytics.h"
#include "player/game-service.h"

namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("prismora-services-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const std::string& name) {
        // A missing file reads as an empty string, because a stream that failed to open is at its
        // end at once. Binary mode keeps the line ends exactly as written, which the whole-text
        // comparisons need.
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    engine::Log log;
};

using LocalGameServiceTest = DataFolder;

TEST_F(LocalGameServiceTest, KeepsTheBestScorePerModeAndEveryUnlockAcrossRuns) {
    engine::DocumentStore store(dir);
    {
        // The inner scope destroys this service before the next one is made, so the second can
        // know the records only from the store.
        LocalGameService service(&store, &log);
        service.start();
        service.submitScore("board", 500, 0);
        service.submitScore("board", 300, 0);
        service.submitScore("board", 900, 2);
        service.unlockAchievement("a");
        service.unlockAchievement("a");
        service.unlockAchievement("b");
        // The count is of calls sent, so the repeated "a" counts: a, a, b makes 3, while the
        // stored set below holds two ids.
        EXPECT_EQ(service.unlocksSent(), 3);
    }
    LocalGameService again(&store, &log);
    again.start();
    EXPECT_EQ(again.bestScores(), (std::map<int, long long>{{0, 500}, {2, 900}}));
    EXPECT_EQ(again.unlocked(), (std::set<std::string>{"a", "b"}));
}

// A report that comes before the service starts (a game started from the
// driver during the splash) adds to the file's records and does not write
// over them; the later start keeps what was sent.
TEST_F(LocalGameServiceTest, AScoreOrUnlockBeforeTheStartKeepsTheFilesRecords) {
    for (bool unlockFirst : {false, true}) {
        SCOPED_TRACE(unlockFirst ? "unlock" : "score");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // store is made. Opening it also truncates the file, so the second round starts from the
        // same records as the first.
        std::ofstream(dir / LocalGameService::FILE_NAME) << R"({"scores": {"0": 500}, "achievements": ["a"]})";
        engine::DocumentStore store(dir);
        LocalGameService service(&store, &log);
        if (unlockFirst) {
            service.unlockAchievement("b");
        } else {
            service.submitScore("board", 900, 2);
        }
        service.start();
        LocalGameService again(&store, &log);
        again.start();
        for (const LocalGameService* s : {&service, &again}) {
            EXPECT_EQ(s->bestScores().at(0), 500);
            EXPECT_TRUE(s->unlocked().contains("a"));
            EXPECT_EQ(s->unlocked().contains("b"), unlockFirst);
            EXPECT_EQ(s->bestScores().contains(2), !unlockFirst);
        }
    }
}

TEST_F(LocalGameServiceTest, AFileThatCannotBeReadIsKeptAsideAndTheServiceStartsEmpty) {
    // One text that does not parse, one that parses to an array and one object whose scores are
    // not a map: all three have to take the same path.
    for (const char* text : {"{not json", "[1, 2]", "{\"scores\": 5}"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir / LocalGameService::FILE_NAME) << text;
        engine::DocumentStore store(dir);
        LocalGameService service(&store, &log);
        service.start();
        EXPECT_TRUE(service.bestScores().empty());
        EXPECT_EQ(read(std::string(LocalGameService::FILE_NAME) + ".corrupt"), text);
        service.submitScore("board", 10, 1);
        auto saved = nlohmann::json::parse(read(LocalGameService::FILE_NAME));
        EXPECT_EQ(saved["scores"]["1"], 10);
    }
}

using AnalyticsLogTest = DataFolder;

TEST_F(AnalyticsLogTest, EachEventIsOneJsonLineWithItsTimeIdAndFieldsAndNoKey) {
    engine::DocumentStore store(dir);
    double now = 1500;
    // The clock is read through a reference, so setting now to 2500 moves the time of the events
    // logged after it.
    AnalyticsLog events(&store, [&] { return now; });
    AnalyticsKeys keys{.iOSGameKey = "g-key-123", .iOSSecretKey = "s-key-456"};
    Analytics analytics(events, BuildFlavour::iOS, keys);
    analytics.init();
    analytics.logEvent("design", {.event_id = "tumbrix:new"});
    now = 2500;
    analytics.logEvent("design", {.event_id = "panic:gameover", .level = 3, .livesLeft = 0});
    analytics.logEvent("design", {.event_id = "Clicked:gamemodeHelp", .mode = "frenzy"});
    const std::string text = read(AnalyticsLog::FILE_NAME);
    // Fields come out in alphabetical order, and those left unset are absent. A zero that was set
    // is still written, as livesLeft shows.
    EXPECT_EQ(text,
              "{\"id\":\"tumbrix:new\",\"time\":1500.0,\"type\":\"design\"}\n"
              "{\"id\":\"panic:gameover\",\"level\":3,\"livesLeft\":0,\"time\":2500.0,\"type\":\"design\"}\n"
              "{\"id\":\"Clicked:gamemodeHelp\",\"mode\":\"frenzy\",\"time\":2500.0,\"type\":\"design\"}\n");
    EXPECT_EQ(text.find("key"), std::string::npos);
    EXPECT_TRUE(events.started());
    EXPECT_FALSE(events.debug());
}

TEST(AnalyticsKeys, EachBuildStartsTheClientWithItsOwnPair) {
    struct Recorder : AnalyticsClient {
        void start(const AnalyticsClientSetup& s) override { setup = s; }
        AnalyticsClientSetup setup;
    };
    const AnalyticsKeys keys{"ig", "is", "ag", "as", "zg", "zs"};
    struct Case {
        BuildFlavour flavour;
        const char* game;
        const char* secret;
        bool debug;
    };
    // Desktop has no pair of its own: it takes the iOS one with debug on, and a debug setup has
    // the sending of events off.
    for (const Case& c :
         {Case{BuildFlavour::iOS, "ig", "is", false}, Case{BuildFlavour::android, "ag", "as", false},
          Case{BuildFlavour::amazon, "zg", "zs", false}, Case{BuildFlavour::desktop, "ig", "is", true}}) {
        Recorder client;
        Analytics analytics(client, c.flavour, keys);
        analytics.init();
        EXPECT_EQ(client.setup.gameKey, c.game);
        EXPECT_EQ(client.setup.secretKey, c.secret);
        EXPECT_EQ(client.setup.debug, c.debug);
        EXPECT_EQ(client.setup.sendEvents, !c.debug);
        EXPECT_FALSE(client.setup.sendWhileRoaming);
        EXPECT_TRUE(client.setup.archiveEvents);
        EXPECT_EQ(client.setup.build, "1.0");
    }
}

}  // namespace
