// The command line, and the prismora executable run headless as a user would.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/driver-launch.h"
#include "platform/driver-options.h"
#include "platform/files.h"

namespace {

TEST(LaunchOptions, GoodCommandLines) {
    auto parsed = engine::parseLaunchOptions({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);

    parsed = engine::parseLaunchOptions({"--headless", "--seed", "42", "--data", "/tmp/d", "--device", "ipad",
                                         "--script", "run.txt", "--test-fixtures"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.device, "ipad");
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_TRUE(o.testFixtures);

    parsed = engine::parseLaunchOptions({"--headless"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->script, "-");  // standard input by default
    EXPECT_EQ(parsed.options->flavour, "desktop");

    for (const auto& flavour : engine::launchFlavourNames()) {
        parsed = engine::parseLaunchOptions({"--flavour", flavour});
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->flavour, flavour);
    }

    EXPECT_EQ(parsed.options->language, std::nullopt);

    // The platform takes the code as given; the game checks it (below).
    parsed = engine::parseLaunchOptions({"--lang", "ja"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->language, "ja");
    EXPECT_FALSE(parsed.options->now);  // the real wall clock

    parsed = engine::parseLaunchOptions({"--now", "1800000000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->now, 1'800'000'000);
}

TEST(LaunchOptions, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--seed", "-3"}, "--seed takes a whole number from 0, not '-3'"},
        {{"--headless", "--seed", "x"}, "--seed takes a whole number from 0, not 'x'"},
        {{"--headless", "--device", "toaster"}, "unknown device 'toaster'"},
        {{"--flavour", "windows"}, "unknown flavour 'windows'"},
        {{"--flavour"}, "--flavour needs a value"},
        {{"--script", "a.txt"}, "--script works only with --headless"},
        {{"--test-fixtures"}, "--test-fixtures works only with --headless"},
        {{"--headless", "--data", ""}, "--data needs a value"},
        {{"--headless", "--lang"}, "--lang needs a value"},
        {{"--now", "-5"}, "--now takes whole seconds from 0, not '-5'"},
        {{"--now", "12.5"}, "--now takes whole seconds from 0, not '12.5'"},
        {{"--now"}, "--now needs a value"},
    };
    for (const Case& k : cases) {
        const auto parsed = engine::parseLaunchOptions(k.args);
        EXPECT_FALSE(parsed.options) << k.error;
        EXPECT_EQ(parsed.error, k.error);
    }
}

TEST(LaunchOptions, EngineSettings) {
    engine::LaunchOptions headless;
    headless.headless = true;
    headless.device = "iphone";
    const auto device = engine::launchDevice(headless, "fr_FR.UTF-8");
    EXPECT_EQ(device.model, "iPhone");
    EXPECT_EQ(device.language, "en");  // headless runs ignore the locale
    auto cfg = engine::launchEngineConfig(headless, device, {}, 999);
    EXPECT_EQ(cfg.seed, 1u);
    headless.seed = 5;
    EXPECT_EQ(engine::launchEngineConfig(headless, device, {}, 999).seed, 5u);

    engine::LaunchOptions window;
    window.dataDir = "/tmp/saves";
    const auto desk = engine::launchDevice(window, "fr_FR.UTF-8");
    EXPECT_EQ(desk.language, "fr");
    cfg = engine::launchEngineConfig(window, desk, {}, 999);
    EXPECT_EQ(cfg.seed, 999u);
    EXPECT_EQ(cfg.documentsDir, std::filesystem::path("/tmp/saves"));
}

struct Result {
    int status;
    std::string out;
};

// Runs the game binary with a shell line of arguments and its input, after
// an optional command prefix (an environment change).
Result runPrismora(const std::string& arguments, const std::string& input = "", const std::string& prefix = "") {
    const std::string exe = std::string(PRISMORA_BUILD_DIR) + "/prismora";
    const auto dir = std::filesystem::temp_directory_path() / ("prismora-exe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "in.txt";
    FILE* f = std::fopen(in.c_str(), "w");
    std::fputs(input.c_str(), f);
    std::fclose(f);
    const std::string command = prefix + "'" + exe + "' " + arguments + " < '" + in.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(PrismoraExecutable, RunsAScriptFromStandardInput) {
    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-data-" + std::to_string(::getpid()));
    const auto r = runPrismora("--headless --seed 3 --data '" + data.string() + "' --script -", "wait 250\nstate\n");
    EXPECT_EQ(r.status, 0) << r.out;
    const auto line = r.out.substr(r.out.find('{'));
    const auto state = nlohmann::json::parse(line.substr(0, line.find('\n')));
    EXPECT_EQ(state["frame"], 15);
    EXPECT_EQ(state["time"], 250);
    std::filesystem::remove_all(data);
}

TEST(PrismoraExecutable, BadInputExitsTwoWithAClearMessage) {
    auto r = runPrismora("--headless --speed 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("prismora: unknown option '--speed'"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: prismora"), std::string::npos) << r.out;

    for (const std::string script : {"/no/such/script.txt", "/tmp"}) {
        r = runPrismora("--headless --script " + script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("cannot read the script " + script), std::string::npos) << r.out;
    }

    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-bad-" + std::to_string(::getpid()));
    r = runPrismora("--headless --data '" + data.string() + "'", "wait 10\nfly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 2: unknown command 'fly'"), std::string::npos) << r.out;
    std::filesystem::remove_all(data);
}

TEST(PrismoraExecutable, LangPicksTheRunsLanguageAndRefusesCodesOutsideTheList) {
    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-lang-" + std::to_string(::getpid()));
    auto r = runPrismora("--headless --lang vi --data '" + data.string() + "'", "wait 1100\nstate\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"language\":\"vi\""), std::string::npos) << r.out;
    for (const std::string bad : {"pt", "'fr\nx'", "../de", "JA"}) {
        r = runPrismora("--headless --lang " + bad + " --data '" + data.string() + "'", "state\n");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("prismora: --lang takes one of en_gb, en_us, zh, fr, de, it, es, ja, vi"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find('{'), std::string::npos) << "the game must not start: " << r.out;
    }
    std::filesystem::remove_all(data);
}

TEST(PrismoraExecutable, ASecondGameOnTheSameDataFolderSaysSoAndWritesNothing) {
    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-busy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        engine::DocumentStore running(data);  // the game already running there
        ASSERT_EQ(running.claim(), engine::DocumentStore::Claim::owned);
        const auto r = runPrismora("--headless --data '" + data.string() + "'", "wait 3500\nstate\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("prismora: Prismora is already running with the saved games in " + data.string()),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("\"frame\""), std::string::npos) << r.out;  // the script never ran
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data)) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{".lock"});
    }
    // Once the first game has gone, the folder is free again.
    const auto r = runPrismora("--headless --data '" + data.string() + "'", "wait 100\nstate\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data / "halcyra-flag.lua"));
    std::filesystem::remove_all(data);
}

TEST(PrismoraExecutable, AScriptWithoutLineEndsIsRefused) {
    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-zero-" + std::to_string(::getpid()));
    const auto r = runPrismora("--headless --data '" + data.string() + "' --script /dev/zero");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("line 1: line too long"), std::string::npos) << r.out;
    std::filesystem::remove_all(data);
}

TEST(PrismoraExecutable, WithoutADisplayItNamesTheHeadlessDriver) {
    // The test environment names SDL's dummy video driver; this run has no
    // display of any kind.
    const auto r = runPrismora("", "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("cannot open the game's window"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("prismora --headless --script FILE"), std::string::npos) << r.out;
}

}  // namespace

namespace {

nlohmann::json lastState(const std::string& out) {
    const auto end = out.rfind('}');
    const auto begin = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(begin == std::string::npos ? 0 : begin + 1, end + 1));
}

}  // namespace

// The wall clock of --now runs with the virtual clock, so a second run 3 h
// 20 min later on the same documents finds the bolts regenerated; granted
// holdings are saved and come back.
TEST(PrismoraExecutable, HoldingsAndEnergyLastAcrossRunsOnTheGivenWallClock) {
    const auto data = std::filesystem::temp_directory_path() / ("prismora-exe-econ-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const long long t0 = 1'800'000'000;
    {
        std::FILE* f = std::fopen((data / "energy-data.lua").c_str(), "w");
        std::fputs(("{\"energy\": 10, \"genStartedTime\": " + std::to_string(t0) + "}").c_str(), f);
        std::fclose(f);
    }
    const std::string args = "--headless --test-fixtures --data '" + data.string() + "' --now ";
    auto r = runPrismora(args + std::to_string(t0), "wait 1100\ngrant 118 50\ngrant 101 3\ngrant 108 2\nstate\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto s = lastState(r.out);
    EXPECT_EQ(s["holdings"], (nlohmann::json{{"stars", 50}, {"lives", 5}, {"items", {{"101", 3}}}})) << r.out;
    EXPECT_EQ(s["energy"]["bolts"], 10);
    EXPECT_EQ(s["energy"]["nextBoltIn"], 899);

    r = runPrismora(args + std::to_string(t0 + 3 * 3600 + 20 * 60 - 1), "wait 1000\nstate\n");
    ASSERT_EQ(r.status, 0) << r.out;
    s = lastState(r.out);
    EXPECT_EQ(s["holdings"]["stars"], 50);
    EXPECT_EQ(s["holdings"]["lives"], 5);
    EXPECT_EQ(s["energy"], (nlohmann::json{{"bolts", 23}, {"nextBoltIn", 600}})) << r.out;

    // Without --test-fixtures a grant is refused and stops the script.
    r = runPrismora("--headless --data '" + data.string() + "'", "wait 1100\ngrant 118 5\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("grant: refused"), std::string::npos) << r.out;
    r = runPrismora(args + "0", "wait 1100\ngrant 2103 5\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("no item the player can hold"), std::string::npos) << r.out;
    std::filesystem::remove_all(data);
}
