// The built game started on an earlier edition's folder (`--legacy`): the
// first start takes its saves over, a later one leaves them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class EarlierEdition : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = fs::temp_directory_path() / ("prismora-earlier-" + std::to_string(::getpid()));
        fs::remove_all(top_);
        fs::create_directories(top_ / "legacy" / "files");
        fs::create_directories(top_ / "legacy" / "shared_prefs");
        std::ofstream(top_ / "script.txt") << "wait 1500\nstate\n";
    }
    void TearDown() override { fs::remove_all(top_); }

    void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // The last state line of the last start.
    nlohmann::json lastState() {
        std::ifstream in(top_ / "out.txt");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        return nlohmann::json::parse(last, nullptr, false);
    }
    nlohmann::json saved(const std::string& name) {
        std::ifstream in(top_ / "data" / name);
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }
    int start(const std::string& data = "data", const std::string& script = "script.txt") {
        // Built by appends: GCC 12 misreports -Wrestrict on a chain of + here.
        std::string command = "'";
        command.append(PRISMORA_BUILD_DIR).append("/prismora' --headless --device android-phone --data '");
        command.append((top_ / data).string()).append("' --legacy '").append((top_ / "legacy").string());
        command.append("' --script '").append((top_ / script).string()).append("' >'");
        command.append((top_ / "out.txt").string()).append("' 2>/dev/null");
        return std::system(command.c_str());
    }

    // A record written out as the earlier edition's script text.
    static std::string script(const nlohmann::json& v) {
        if (v.is_object()) {
            std::string out = "{";
            for (const auto& [key, element] : v.items())
                out += "[" + nlohmann::json(key).dump() + "] = " + script(element) + ", ";
            return out + "}";
        }
        if (v.is_array()) {
            std::string out = "{";
            for (const auto& element : v) out += script(element) + ", ";
            return out + "}";
        }
        return v.is_null() ? "nil" : v.dump();
    }

    fs::path top_;
};

TEST_F(EarlierEdition, FirstStartTakesTheSavesOverOnce) {
    write(top_ / "legacy" / "files" / "config-data.lua",
          "-- saved settings\nlocal function init()\n  return { music = false, sfx = true }\nend");
    // A Panic game as this edition saves it, left by a run on another folder,
    // is what the earlier edition kept in its own form.
    std::ofstream(top_ / "play.txt") << "new-game 1\nwait 4000\n";
    const int play = start("elsewhere", "play.txt");
    ASSERT_TRUE(WIFEXITED(play) && WEXITSTATUS(play) == 0);
    nlohmann::json game = nlohmann::json::parse(std::ifstream(top_ / "elsewhere" / "1game-data.lua"));
    game["levelData"]["level"] = 7;
    write(top_ / "legacy" / "files" / "1game-data.lua",
          "-- earlier edition\nlocal function init()\n  local game = " + script(game) + "\n  return game\nend");
    fs::remove_all(top_ / "elsewhere");
    fs::remove_all(top_ / "data");
    // A game whose board is not one is not taken over.
    write(top_ / "legacy" / "files" / "2game-data.lua",
          "local function init() return { levelData = { level = 2, mode = 2 }, boardData = { rows = 5 } } end");
    write(top_ / "legacy" / "shared_prefs" / "com.halcyra.tumbrix.xml",
          "<?xml version='1.0' encoding='utf-8'?><map><int name=\"pz.money\" value=\"250\" /></map>");

    const int first = start();
    ASSERT_TRUE(WIFEXITED(first) && WEXITSTATUS(first) == 0);
    EXPECT_EQ(saved("config-data.lua")["music"], false);
    EXPECT_EQ(saved("1game-data.lua")["levelData"]["level"], 7);
    EXPECT_EQ(saved("1game-data.lua")["boardData"], game["boardData"]);
    EXPECT_EQ(saved("2game-data.lua"), nullptr);
    EXPECT_EQ(lastState()["migrated"], true);
    EXPECT_EQ(lastState()["holdings"]["stars"], 250);  // the earlier balance, added once
    EXPECT_EQ(saved("halcyra-flag.lua"), (nlohmann::json{{"halcyra", true}, {"rollback", true}, {"stars", true}}));

    write(top_ / "legacy" / "files" / "config-data.lua", "local function init() return { music = true } end");
    const int second = start();
    ASSERT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0);
    EXPECT_EQ(saved("config-data.lua")["music"], false);
    EXPECT_EQ(lastState()["migrated"], false);
    EXPECT_EQ(lastState()["holdings"]["stars"], 250);
}

}  // namespace
