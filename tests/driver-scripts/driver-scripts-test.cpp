// The scripts in tests/scripts/ played on the built game, as a player would
// play them: each state line they print is checked, so the flows through the
// screens and dialogs stay working.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/welcome-bonus.h"

namespace {

using nlohmann::json;

class DriverScripts : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = std::filesystem::temp_directory_path() /
                ("prismora-scripts-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(data_);
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    // The first game's tutorial and the first menu's welcome pack count as
    // seen in every documents directory a script plays on (the scripts are
    // about what follows them), unless the test is about one of them.
    void markTutorialShown(const std::filesystem::path& data) const {
        if (firstStart_ || std::filesystem::exists(data / "state-data.lua")) return;
        std::filesystem::create_directories(data);
        std::ofstream(data / "state-data.lua")
            << (markTutorial_ ? R"({"showedTutorial": true, "showedWelcomeBonus": true})"
                              : R"({"showedWelcomeBonus": true})");
    }

    // Runs one script of tests/scripts/ on the documents directory of this
    // test (or the one given, with more options) and answers its state lines.
    std::vector<json> play(const std::string& script, const std::string& options = "",
                           const std::filesystem::path& data = {}) {
        markTutorialShown(data.empty() ? data_ : data);
        // Built by appends: GCC 12 misreports -Wrestrict on a chain of + here.
        std::string command = "'";
        command.append(PRISMORA_BUILD_DIR).append("/prismora' --headless ").append(options).append(" --data '");
        command.append((data.empty() ? data_ : data).string());
        command.append("' --script '").append(PRISMORA_SOURCE_DIR).append("/tests/scripts/").append(script);
        command.append("' 2>/dev/null");
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        std::array<char, 65536> buf{};
        while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << ": " << out;
        std::vector<json> states;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) states.push_back(json::parse(line));
        return states;
    }

    std::string readData(const std::string& name) const {
        std::ifstream in(data_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path data_;
    bool markTutorial_ = true;
    // Nothing marked as seen: the first start as it comes.
    bool firstStart_ = false;
};

std::vector<std::string> dialogs(const json& state) { return state["dialogs"].get<std::vector<std::string>>(); }

TEST_F(DriverScripts, MenuToGameAndBack) {
    const auto s = play("menu-to-game-and-back.txt");
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0]["scene"], "scripts.menu");
    EXPECT_EQ(dialogs(s[1]), std::vector<std::string>{"gameModes"});
    EXPECT_EQ(s[2]["scene"], "scripts.game-scene");
    EXPECT_EQ(s[2]["game"]["mode"], 0);
    EXPECT_EQ(s[2]["lives"], 3);
    EXPECT_GT(s[3]["score"].get<int>(), 0);  // the feeder swipe pays for each piece
    EXPECT_EQ(dialogs(s[4]), std::vector<std::string>{"pause"});
    EXPECT_TRUE(dialogs(s[5]).empty());
    EXPECT_EQ(dialogs(s[6]), std::vector<std::string>{"pause"});
    EXPECT_EQ(s[7]["scene"], "scripts.menu");
    EXPECT_TRUE(s[7]["game"].is_null());
    EXPECT_TRUE(std::filesystem::exists(data_ / "0game-data.lua"));
}

TEST_F(DriverScripts, AFreshPlayersFirstGameIsCoachedAndTheNextIsNot) {
    markTutorial_ = false;
    const auto s = play("first-game-tutorial.txt");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0]["tutorial"], 1);
    EXPECT_EQ(s[0]["holdings"]["items"][std::to_string(101)], 1);  // the bomb step 4 asks for
    EXPECT_TRUE(s[0]["feeder"].empty());
    EXPECT_EQ(s[1]["tutorial"], 1);  // neither the pause nor the back key opened anything
    EXPECT_EQ(s[1]["modal"], nullptr);
    EXPECT_EQ(s[2]["tutorial"], 2);
    EXPECT_GT(s[2]["score"].get<int>(), 0);  // the square was cleared
    EXPECT_EQ(s[3]["tutorial"], 3);
    EXPECT_GT(s[3]["score"].get<int>(), s[2]["score"].get<int>());
    EXPECT_EQ(s[4]["tutorial"], 4);
    EXPECT_EQ(s[4]["board"], s[3]["board"]);  // the counter's step leaves the board alone
    EXPECT_EQ(s[5]["tutorial"], nullptr);
    EXPECT_EQ(s[5]["holdings"]["items"][std::to_string(101)], 0);
    EXPECT_EQ(s[5]["feeder"], json::array({101}));
    EXPECT_EQ(s[5]["help"]["page"], "gameModeContext");
    EXPECT_EQ(json::parse(readData("state-data.lua"))["showedTutorial"], true);
    EXPECT_EQ(s[6]["scene"], "scripts.game-scene");
    EXPECT_EQ(s[6]["tutorial"], nullptr);
    EXPECT_EQ(s[6]["level"], 1);
    EXPECT_FALSE(s[6]["feeder"].empty());  // the feeder runs from the start
}

// A Frenzy level's end opens the prize wheel; the prize it stops on shows
// until the tap grants it, once, into the holdings; Continue leads on to the
// replay dialog.
TEST_F(DriverScripts, AFrenzyLevelEndsInThePrizeWheelWhosePrizeIsHeld) {
    const auto s = play("frenzy-prize-wheel.txt", "--test-fixtures");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[1]["modal"]["target"], "lucky-spin");
    EXPECT_EQ(s[1]["wheel"]["result"], nullptr);
    const json& reward = s[2]["reward"];
    ASSERT_EQ(reward["source"], "wheel");
    EXPECT_EQ(s[2]["wheel"]["result"], s[2]["wheel"]["angle"]);
    EXPECT_EQ(s[2]["holdings"], s[0]["holdings"]);  // nothing before the tap
    std::map<int, int> units;
    for (const auto& id : reward["items"]) ++units[id.get<int>()];
    EXPECT_EQ(s[3]["holdings"]["stars"].get<int>() - s[2]["holdings"]["stars"].get<int>(), units[118]);
    EXPECT_EQ(s[3]["holdings"]["lives"].get<int>() - s[2]["holdings"]["lives"].get<int>(), units[108]);
    EXPECT_EQ(s[3]["energy"]["bolts"].get<int>() - s[2]["energy"]["bolts"].get<int>(), units[900]);
    EXPECT_TRUE(s[3]["reward"].is_null());
    EXPECT_EQ(dialogs(s[4]), std::vector<std::string>{"replay60sMode"});
    EXPECT_EQ(s[4]["wheel"], nullptr);
}

// The first start's welcome pack: the bags' wheel on the first menu, the
// question over it, No spins again, Yes has the bag revealed and held; the
// next start on the same data shows no wheel.
TEST_F(DriverScripts, TheFirstStartsWelcomePackIsOpenedOnce) {
    firstStart_ = true;
    const auto s = play("welcome-pack.txt");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["modal"]["target"], "lucky-spin");
    EXPECT_EQ(dialogs(s[1]), std::vector<std::string>{"welcomePackAwardConfirm"});
    EXPECT_EQ(s[1]["reward"]["source"], "welcomePack");
    EXPECT_EQ(s[1]["reward"]["pack"], welcomePackForAngle(s[1]["wheel"]["result"].get<double>()));
    EXPECT_EQ(s[2]["modal"], nullptr);
    int units = s[2]["holdings"]["stars"].get<int>();
    for (const auto& [id, count] : s[2]["holdings"]["items"].items()) units += count.get<int>();
    EXPECT_TRUE(units == 10 || units == 23 || (units >= 11 && units <= 18)) << units;
    const auto again = play("welcome-pack-2.txt");
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0]["modal"], nullptr);
}

TEST_F(DriverScripts, ContinueAfterQuit) {
    const auto first = play("continue-after-quit.txt");
    ASSERT_EQ(first.size(), 1u);
    const int score = first[0]["score"].get<int>();
    ASSERT_GT(score, 0);
    // The first run ended in a game: quitting saved it.
    const auto second = play("continue-after-quit-2.txt");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(dialogs(second[0]), (std::vector<std::string>{"gameModes", "newGameConfirmation"}));
    EXPECT_EQ(second[1]["scene"], "scripts.game-scene");
    EXPECT_EQ(second[1]["mode"], 0);
    EXPECT_EQ(second[1]["level"], first[0]["level"]);
    EXPECT_EQ(second[1]["score"], score);
}

TEST_F(DriverScripts, WhatTheShopSoldIsPlayedAndKeptForTheNextRun) {
    const auto first = play("shop-buy-and-play.txt", "--test-fixtures --now 1700000000");
    ASSERT_EQ(first.size(), 5u);
    // 50 stars less a bomb pack (15) and five bolts (20).
    EXPECT_EQ(dialogs(first[0]), std::vector<std::string>{"shop"});
    EXPECT_EQ(first[0]["holdings"], (json{{"stars", 15}, {"lives", 3}, {"items", {{"101", 8}}}}));
    EXPECT_EQ(first[0]["energy"]["bolts"], 55);
    // The shop over the game holds its feeder still; closed, the game goes on.
    EXPECT_EQ(first[1]["scene"], "scripts.game-scene");
    EXPECT_EQ(dialogs(first[2]), std::vector<std::string>{"shop"});
    // The first classic game's achievement gave 5 stars.
    EXPECT_EQ(first[2]["holdings"], (json{{"stars", 5}, {"lives", 3}, {"items", {{"101", 16}}}}));
    EXPECT_EQ(first[2]["feeder"], first[1]["feeder"]);
    EXPECT_TRUE(dialogs(first[3]).empty());
    EXPECT_GT(first[3]["feeder"].size(), first[1]["feeder"].size());
    // The bomb fed from the grid is in the feeder and spent.
    const auto& feeder = first[4]["feeder"];
    EXPECT_NE(std::find(feeder.begin(), feeder.end(), json(101)), feeder.end());
    EXPECT_EQ(first[4]["holdings"]["items"]["101"], 15);
    // A minute later, on the same data: everything as the first run left it.
    const auto second = play("shop-buy-and-play-2.txt", "--now 1700000060");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["holdings"], first[4]["holdings"]);
    EXPECT_EQ(second[0]["energy"]["bolts"], 55);
    EXPECT_TRUE(second[0]["energy"]["nextBoltIn"].is_number());
}

TEST_F(DriverScripts, TheCloudCarriesARunningGameToAnotherDevice) {
    // Two devices of the Amazon build: their own data folders, one cloud.
    const std::string cloud = "--flavour amazon --cloud '" + (data_ / "cloud").string() + "'";
    const auto first = play("continue-after-quit.txt", cloud, data_ / "device-a");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data_ / "device-a" / "0game-data.lua"));  // the cloud holds it
    const auto second = play("continue-after-quit-2.txt", cloud, data_ / "device-b");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(dialogs(second[0]), (std::vector<std::string>{"gameModes", "newGameConfirmation"}));
    EXPECT_EQ(second[1]["mode"], 0);
    EXPECT_EQ(second[1]["level"], first[0]["level"]);
    EXPECT_EQ(second[1]["score"], first[0]["score"]);
    EXPECT_EQ(second[1]["cloud"], (json{{"ready", true}, {"pending", 0}}));
}

TEST_F(DriverScripts, TheCloudMergesTheLargerHoldingsOnAnotherDevice) {
    const std::string cloud = "--flavour amazon --test-fixtures --cloud '" + (data_ / "cloud").string() + "'";
    const auto first = play("cloud-grant-stars.txt", cloud, data_ / "device-a");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["cloud"], (json{{"ready", false}, {"pending", 4}}));
    const auto second = play("cloud-merge.txt", cloud, data_ / "device-b");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["holdings"]["stars"], 250);
}

TEST_F(DriverScripts, TheMenuHudCountsAFlightWhenItLandsAndAnnouncesARechargedBolt) {
    const auto first = play("hud-earn.txt", "--test-fixtures --now 1800000000");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["holdings"]["stars"], 5);
    EXPECT_EQ(first[0]["hud"]["stars"], 0);
    EXPECT_EQ(first[0]["hud"]["flights"], 1);
    EXPECT_EQ(first[1]["hud"]["stars"], 5);
    EXPECT_EQ(first[1]["hud"]["flights"], 0);
    EXPECT_EQ(first[1]["hud"]["energy"], 50);
    // The landing's sound, once.
    const auto sounds = first[1]["audio"]["sounds"].get<std::vector<std::string>>();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "item-earned"), 1) << first[1]["audio"].dump();
    const auto second = play("hud-energy-banner.txt", "--now 1800000901");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["banner"], (json{{"text", "Energy recharged"}, {"waiting", 0}}));
    EXPECT_EQ(second[0]["hud"]["energy"], 51);
    EXPECT_EQ(second[1]["banner"]["text"], nullptr);
}

// Every help page opened and closed as a player would, in a language with
// long words and in one without blanks: the game help from the pause dialog,
// scrolled to its end and back, closed back to the pause dialog (by its close
// button and by the back key) and the game; then the three mode descriptions
// from the game modes' information buttons, each closed back to the modes.
TEST_F(DriverScripts, EveryHelpPageOpensAndReturnsToWhereThePlayerWas) {
    for (const std::string lang : {"en_gb", "de", "ja"}) {
        SCOPED_TRACE(lang);
        std::filesystem::remove_all(data_);
        const auto s = play("help-pages.txt", "--lang " + lang);
        ASSERT_EQ(s.size(), 13u);
        const json& help = s[0]["help"];
        ASSERT_TRUE(help.is_object());
        EXPECT_EQ(help["page"], "gameHelp");
        EXPECT_EQ(help["entries"].size(), 30u);
        EXPECT_EQ(help["scroll"], 0);
        const double bottom = help["minScroll"].get<double>();
        EXPECT_LT(bottom, -244 * 4);  // far longer than the view
        EXPECT_EQ(s[1]["help"]["scroll"], -244);
        EXPECT_EQ(s[2]["help"]["scroll"], bottom);  // scrolled down to the end, no further
        EXPECT_EQ(s[3]["help"]["scroll"], bottom + 244);
        EXPECT_EQ(s[4]["help"]["scroll"], 0);  // and back up to the top, no further
        for (int i = 0; i < 5; ++i) EXPECT_EQ(dialogs(s[i]), std::vector<std::string>{"pause"}) << i;
        for (int i : {5, 6}) {
            EXPECT_TRUE(s[i]["help"].is_null()) << i;
            EXPECT_EQ(dialogs(s[i]), std::vector<std::string>{"pause"}) << i;
        }
        EXPECT_TRUE(dialogs(s[7]).empty());
        EXPECT_EQ(s[7]["scene"], "scripts.game-scene");
        EXPECT_EQ(s[7]["game"]["gameOver"], false);
        // The descriptions: Frenzy, Panic, Tumbrix; after each the modes again.
        const std::vector<std::pair<int, int>> pages = {{8, 2}, {10, 1}, {11, 0}};
        for (const auto& [i, mode] : pages) {
            EXPECT_EQ(s[i]["help"]["page"], "gameModeDesc") << i;
            EXPECT_EQ(s[i]["help"]["mode"], mode) << i;
            EXPECT_EQ(s[i]["help"]["entries"].size(), 1u) << i;
            EXPECT_EQ(dialogs(s[i]), std::vector<std::string>{"gameModes"}) << i;
        }
        for (int i : {9, 12}) {
            EXPECT_TRUE(s[i]["help"].is_null()) << i;
            EXPECT_EQ(dialogs(s[i]), std::vector<std::string>{"gameModes"}) << i;
        }
    }
}

TEST_F(DriverScripts, ModesToGameOver) {
    const auto s = play("modes-to-game-over.txt");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0]["mode"], 2);
    EXPECT_EQ(s[0]["timeLeft"], 60);
    EXPECT_EQ(dialogs(s[1]), std::vector<std::string>{"gameOver"});
    EXPECT_EQ(s[1]["gameOver"], true);
    EXPECT_TRUE(dialogs(s[2]).empty());  // Retry: a new Frenzy game
    EXPECT_EQ(s[2]["gameOver"], false);
    EXPECT_EQ(s[2]["timeLeft"], 60);
    EXPECT_EQ(dialogs(s[3]), std::vector<std::string>{"options"});
    EXPECT_TRUE(dialogs(s[4]).empty());  // the back key closed the options
    EXPECT_EQ(s[5]["mode"], 1);
    EXPECT_EQ(s[6]["scene"], "scripts.game-scene");
    EXPECT_TRUE(dialogs(s[6]).empty());
}

TEST_F(DriverScripts, ServicesStandIns) {
    const auto s = play("services.txt", "--test-fixtures");
    ASSERT_EQ(s.size(), 6u);
    // The Frenzy overflow: the mode's achievement, the score, the overflow's
    // interstitial on screen until it is closed.
    EXPECT_EQ(s[0]["achievements"], json::array({"prismora.played.frenzy"}));
    EXPECT_EQ(s[0]["leaderboard"], (json{{"2", 0}}));
    EXPECT_EQ(s[0]["ads"], (json{{"shown", {"overflow"}}, {"card", true}}));
    EXPECT_EQ(s[1]["ads"], (json{{"shown", json::array()}, {"card", false}}));
    // The menu's interstitial, then the third level-up's.
    EXPECT_EQ(s[2]["level"], 4);
    EXPECT_EQ(s[2]["ads"], (json{{"shown", {"menu", "levelUp"}}, {"card", true}}));
    EXPECT_GT(s[2]["leaderboard"]["0"].get<long long>(), 0);
    // A ready video plays at the next level-up instead; completed, it thanks
    // the player, and the next level comes once the thanks are closed.
    EXPECT_EQ(s[3]["ads"], (json{{"shown", {"video:chartboost"}}, {"card", true}}));
    EXPECT_EQ(s[4]["modal"]["id"], "messege");
    EXPECT_EQ(s[4]["ads"]["card"], false);
    EXPECT_EQ(s[5]["level"], 5);
    EXPECT_TRUE(dialogs(s[5]).empty());
    // The same achievement in the stand-in service's file; the game's events
    // in the analytics file.
    const json services = json::parse(readData("game-services.json"));
    EXPECT_EQ(services["achievements"], json::array({"prismora.played.frenzy", "prismora.played.tumbrix"}));
    const std::string analytics = readData("analytics.jsonl");
    for (const char* id : {"\"id\":\"frenzy:new\"", "\"id\":\"frenzy:gameover\"", "\"id\":\"tumbrix:complete\""})
        EXPECT_NE(analytics.find(id), std::string::npos) << id;
}

// The game with an assets folder that holds no art (here beside a copy of
// the program, where it looks first) stops at once with one clear line,
// instead of running with blank screens.
TEST_F(DriverScripts, WithoutItsArtTheGameStopsWithOneLine) {
    std::filesystem::create_directories(data_ / "bin" / "assets");
    const auto program = data_ / "bin" / "prismora";
    std::filesystem::copy_file(std::filesystem::path(PRISMORA_BUILD_DIR) / "prismora", program);
    const std::string command =
        "'" + program.string() + "' --headless --data '" + (data_ / "docs").string() + "' --script /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("holds no game art"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(data_ / "docs" / "state-data.lua"));
}

TEST_F(DriverScripts, TheNextDaysDailyGift) {
    const auto first = play("daily-gift.txt", "--now 1780000000");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(dialogs(first[0]).empty());
    EXPECT_TRUE(first[0]["reward"].is_null());
    const auto second = play("daily-gift-2.txt", "--now 1780086400");
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(dialogs(second[0]), std::vector<std::string>{"dailyBonus"});
    EXPECT_EQ(second[0]["reward"]["stage"], "choose");
    EXPECT_EQ(second[1]["reward"]["stage"], "throwing");
    const auto items = second[1]["reward"]["items"].get<std::vector<int>>();
    ASSERT_GE(items.size(), 2u);
    ASSERT_LE(items.size(), 12u);
    EXPECT_TRUE(second[2]["reward"].is_null());
    EXPECT_TRUE(second[2]["overlay"].is_null());
    // Every unit reached the holdings: stars, lives (over the new player's 3) and power-ups.
    const json& h = second[2]["holdings"];
    long long units = h["stars"].get<long long>() + h["lives"].get<long long>() - 3;
    for (const auto& [id, count] : h["items"].items()) units += count.get<long long>();
    EXPECT_EQ(units, static_cast<long long>(items.size()));
    // A third run on the same day offers nothing.
    const auto third = play("daily-gift.txt", "--now 1780090000");
    EXPECT_TRUE(dialogs(third[0]).empty());
}

// The language picker from the menu's globe: Japanese chosen closes the
// picker, and the choice outlives the run.
TEST_F(DriverScripts, TheLanguagePickerSwitchesToJapaneseForGood) {
    const auto s = play("language-picker.txt");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NE(s[0]["language"], "ja");
    EXPECT_EQ(dialogs(s[1]), std::vector<std::string>{"selectLanguage"});
    EXPECT_EQ(s[2]["language"], "ja");
    EXPECT_TRUE(dialogs(s[2]).empty());
    EXPECT_EQ(s[2]["scene"], "scripts.menu");
    const auto again = play("language-picker-2.txt");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["language"], "ja");
}

}  // namespace
