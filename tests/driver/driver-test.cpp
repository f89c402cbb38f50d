// The headless driver: script lines, the virtual clock, touches, state.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/driver.h"
#include "platform/engine.h"
#include "platform/rect.h"
#include "platform/scenes.h"

namespace {

// Feeds script text to the headless driver and checks the run's status, its two output streams,
// the engine's frame clock and the events that reach listeners. Tests that need a clock at zero
// for every script use runFresh, which builds an engine and driver per script. The others use run
// on the fixture's engine, whose clock, listeners and output text carry over from one run to the
// next within a test. Both share one registry, so a command or state field must be registered
// before the script that names it runs.
struct Touch {
    engine::TouchPhase phase;
    double x, y;
    std::int64_t frame;
};

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : engine_(config()), driver_(engine_, registry_, out_, err_) {}

    // The process id keeps test processes running at once out of each other's folder. Within one
    // process every engine, fresh or not, gets the same path.
    static engine::EngineConfig config() {
        engine::EngineConfig cfg;
        cfg.documentsDir = std::filesystem::temp_directory_path() / ("prismora-driver-" + std::to_string(::getpid()));
        return cfg;
    }

    // A script on a fresh engine of its own.
    struct FreshRun {
        // Held by pointer so a test can still read the clock after runFresh has returned and its
        // local driver is gone.
        std::unique_ptr<engine::Engine> engine;
        int status;
        std::string out, err;
    };
    FreshRun runFresh(const std::string& script) {
        FreshRun r{std::make_unique<engine::Engine>(config()), 0, {}, {}};
        std::ostringstream out, err;
        engine::HeadlessDriver d(*r.engine, registry_, out, err);
        std::istringstream in(script);
        r.status = d.run(in);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Line numbers start again at 1 on each call, while out_ and err_ keep the text of earlier
    // calls, so a test that runs twice sees both outputs joined.
    int run(const std::string& script) {
        std::istringstream in(script);
        return driver_.run(in);
    }

    // A pad over the whole content area that records every touch.
    void recordTouches() {
        auto pad = engine::Rect::create(2000, 2000);
        pad->addTouchListener([this](const engine::TouchEvent& e) {
            // The frame is read at delivery, which lets the tests check when a touch arrived as
            // well as where. The pad sits on the fixture's engine only, so touch tests go through
            // run.
            touches_.push_back({e.phase, e.x, e.y, engine_.clock().frame()});
            if (e.phase == engine::TouchPhase::began) engine_.touch().setFocus(e.target, e.id);
            return true;
        });
        engine_.stage().insert(pad);
    }

    engine::Engine engine_;
    engine::DriverRegistry registry_;
    std::ostringstream out_;
    std::ostringstream err_;
    engine::HeadlessDriver driver_;
    std::vector<Touch> touches_;
};

// Pairs each malformed line with its exact message. A wrong word count, an unreadable number and a
// number out of range are told apart: "1o0" is no number at all, while "1e12" parses and then
// exceeds the limit of a day.
TEST_F(DriverTest, BadLinesStopTheRunWithTheirNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "expected 'wait MS'"},
        {"wait 1o0", "wait takes milliseconds from 0, not '1o0'"},
        {"wait -5", "wait takes milliseconds from 0, not '-5'"},
        {"wait 1e12", "wait takes at most 86400000 ms (a day)"},
        {"tap 10", "expected 'tap X Y'"},
        {"tap 10 y", "'y' is not a number"},
        {"touch pressed 1 2", "unknown touch phase 'pressed'"},
        {"touch began 1 2 3", "expected 'touch began|moved|ended|cancelled X Y'"},
        {"swipe 0 0 10 10", "expected 'swipe X1 Y1 X2 Y2 MS'"},
        {"swipe 0 0 10 10 -1", "a swipe takes milliseconds from 0 to 86400000"},
        {"key", "expected 'key NAME'"},
        {"suspend now", "expected 'suspend'"},
        {"screenshot", "expected 'screenshot FILE'"},
        {"state all", "expected 'state'"},
    };
    for (const Case& k : cases) {
        // Blank and comment lines count: the bad line is line 4; nothing after it runs.
        const auto r = runFresh(std::string("# a comment\n\nwait 100   # trailing comment\n") + k.line + "\nstate\n");
        EXPECT_EQ(r.status, 2) << k.line;
        EXPECT_EQ(r.err, std::string("line 4: ") + k.message + "\n") << k.line;
        EXPECT_EQ(r.out, "") << k.line;
        // The clock at 100 ms shows that the wait before the bad line did run and that the bad
        // line itself took no time.
        EXPECT_NEAR(r.engine->now(), 100, 1e-6) << k.line;
    }
}

TEST_F(DriverTest, TheEndOfTheScriptExitsZero) {
    EXPECT_EQ(run("wait 50\n\n# done\n"), 0);
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(err_.str(), "");
}

TEST_F(DriverTest, ALineTooLongOrAFailedReadStopsTheRun) {
    // The messages expected below spell the limit out as 65536, so a change to this constant needs
    // a change there too.
    const std::size_t cap = engine::HeadlessDriver::MAX_LINE_LENGTH;
    // The longest line runs (here a comment padded to the cap), one more
    // character is refused before it is read whole; so is a script with no
    // line end at all.
    auto r = runFresh("wait 100\n#" + std::string(cap - 1, 'x') + "\nstate\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"frame\""), std::string::npos);
    // One '#' and cap characters make cap + 1, the shortest line that is refused. The script above
    // has '#' and cap - 1, which is exactly cap.
    r = runFresh("wait 100\n#" + std::string(cap, 'x') + "\nstate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 2: line too long (more than 65536 characters)\n");
    EXPECT_EQ(r.out, "");
    r = runFresh(std::string(10 * cap, '\0'));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "line 1: line too long (more than 65536 characters)\n");

    // A read that fails after the first line (a device error, say) is an
    // error, not the script's end.
    class FailingBuffer : public std::streambuf {
    public:
        explicit FailingBuffer(std::string first) : first_(std::move(first)) {
            // The read area points into the member, not the argument, so the buffer must stay
            // where it was built for as long as a stream reads from it.
            setg(first_.data(), first_.data(), first_.data() + first_.size());
        }

    protected:
        // Called once the first line's characters are used up. The istream's own read functions
        // catch the throw and set badbit, which sets this apart from the eofbit of a normal end.
        int_type underflow() override { throw std::ios_base::failure("read error"); }

    private:
        std::string first_;
    };
    FailingBuffer buffer("wait 50\n");
    std::istream failing(&buffer);
    std::ostringstream out, err;
    engine::Engine fresh(config());
    engine::HeadlessDriver driver(fresh, registry_, out, err);
    EXPECT_EQ(driver.run(failing), 2);
    EXPECT_EQ(err.str(), "line 2: cannot read the script\n");
    // The first line ran before the failure was met, so the script is carried out as it is read
    // and not loaded whole beforehand.
    EXPECT_NEAR(fresh.now(), 50, 1e-6);
}

// At 60 frames a second the clock stops on the first frame at or past the sum of the waits. Six
// waits of 10 ms make 60 ms, or 3.6 frames, hence 4. Rounding each wait up by itself would give 6.
TEST_F(DriverTest, WaitsAdvanceTheClockByTheirSumInWholeFrames) {
    struct Case {
        const char* script;
        std::int64_t frames;
    };
    const Case cases[] = {
        {"wait 0", 0},
        {"wait 300", 18},  // 300 ms is 18 frames exactly
        {"wait 1000\nwait 1000", 120},
        {"wait 10", 1},                                               // the next whole frame
        {"wait 10\nwait 10\nwait 10\nwait 10\nwait 10\nwait 10", 4},  // 60 ms, not six frames
        {"wait 16.5\nwait 16.5", 2},
        {"tap 1 1\nwait 1000", 61},  // the tap takes its frame, then 1000 ms more
    };
    for (const Case& k : cases) {
        const auto r = runFresh(k.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.engine->clock().frame(), k.frames) << k.script;
    }
}

TEST_F(DriverTest, ATapIsBeganAndEndedOneFrameApart) {
    recordTouches();
    ASSERT_EQ(run("wait 100\ntap 120 45.5\n"), 0) << err_.str();
    ASSERT_EQ(touches_.size(), 2u);
    EXPECT_EQ(touches_[0].phase, engine::TouchPhase::began);
    EXPECT_EQ(touches_[1].phase, engine::TouchPhase::ended);
    // Compared with the first touch and not with a fixed number, so the wait that leads in does
    // not matter here.
    EXPECT_EQ(touches_[1].frame, touches_[0].frame + 1);
    for (const Touch& t : touches_) {
        EXPECT_EQ(t.x, 120);
        EXPECT_EQ(t.y, 45.5);
    }
}

TEST_F(DriverTest, ASwipeMovesEachFrameAlongTheLine) {
    recordTouches();
    // 100 ms are six frames: six moves a sixth of the way each.
    ASSERT_EQ(run("swipe 0 100 60 40 100\n"), 0) << err_.str();
    // One began, six moved and one ended. The assert stops the test before the indexes below could
    // run past the end.
    ASSERT_EQ(touches_.size(), 8u);
    EXPECT_EQ(touches_.front().phase, engine::TouchPhase::began);
    EXPECT_EQ(touches_.front().frame, 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(touches_[i].phase, engine::TouchPhase::moved);
        EXPECT_EQ(touches_[i].frame, i);
        // Move i lies i sixths along the line: the third is at (30, 70) on frame 3. The points in
        // between are computed, so they get a tolerance, while the end point must be exact.
        EXPECT_NEAR(touches_[i].x, 10.0 * i, 1e-6);
        EXPECT_NEAR(touches_[i].y, 100 - 10.0 * i, 1e-6);
    }
    EXPECT_EQ(touches_.back().phase, engine::TouchPhase::ended);
    EXPECT_EQ(touches_.back().x, 60);
    EXPECT_EQ(touches_.back().y, 40);
    // The end comes on the same frame as the last move and adds no frame of its own.
    EXPECT_EQ(touches_.back().frame, 6);
}

TEST_F(DriverTest, TouchLinesGoStraightToTheContentPoint) {
    recordTouches();
    ASSERT_EQ(run("touch began 5 6\nwait 20\ntouch moved 7 8\ntouch ended 9 10\n"), 0) << err_.str();
    ASSERT_EQ(touches_.size(), 3u);
    EXPECT_EQ(touches_[0].phase, engine::TouchPhase::began);
    EXPECT_EQ(touches_[2].phase, engine::TouchPhase::ended);
    EXPECT_EQ(touches_[1].x, 7);
    EXPECT_EQ(touches_[2].y, 10);
}

TEST_F(DriverTest, KeysAndAppEvents) {
    std::vector<std::string> seen;
    engine_.app().addKeyListener([&](const engine::KeyEvent& k) {
        seen.push_back(k.keyName + (k.phase == engine::KeyPhase::down ? " down" : " up"));
        return true;
    });
    engine_.app().addSystemListener([&](engine::AppEventType t) {
        seen.push_back(t == engine::AppEventType::suspend  ? "suspend"
                       : t == engine::AppEventType::resume ? "resume"
                                                           : "exit");
    });
    ASSERT_EQ(run("key back\nsuspend\nresume\n"), 0) << err_.str();
    // Comparing the whole list checks the order as well, and that the end of the script sends no
    // exit event by itself.
    const std::vector<std::string> expected{"back down", "back up", "suspend", "resume"};
    EXPECT_EQ(seen, expected);
}

TEST_F(DriverTest, TheAppsExitRequestClosesItAndEndsTheRun) {
    std::vector<engine::AppEventType> events;
    engine_.app().addSystemListener([&](engine::AppEventType t) { events.push_back(t); });
    engine_.app().addKeyListener([&](const engine::KeyEvent& k) {
        if (k.phase == engine::KeyPhase::up) engine_.app().requestExit();
        return true;
    });
    // An exit the app asks for is a normal end: the status is 0, although a message names the line
    // that was running.
    EXPECT_EQ(run("wait 100\nkey back\nstate\n"), 0);
    EXPECT_EQ(out_.str(), "");  // the state line never ran
    EXPECT_EQ(err_.str(), "line 2: the app asked to exit\n");
    // The app gets a suspend before the exit, so whatever it does on suspend also happens when it
    // closes.
    const std::vector<engine::AppEventType> expected{engine::AppEventType::suspend, engine::AppEventType::exit};
    EXPECT_EQ(events, expected);
}

class Named : public engine::Scene {};

TEST_F(DriverTest, StateIsOneLineOfJsonWithTheRegisteredFields) {
    int score = 0;
    // The function captures score by reference and is called when a state line runs, so the two
    // lines show 0 and then 1200 from a single registration.
    ASSERT_TRUE(registry_.registerState("score", [&] { return nlohmann::json(score); }));
    engine_.scenes().registerScene("scripts.menu", [] { return std::make_shared<Named>(); });
    engine_.scenes().registerScene("scripts.modal", [] { return std::make_shared<Named>(); });
    ASSERT_EQ(run("state\n"), 0);
    score = 1200;
    engine_.scenes().gotoScene("scripts.menu");
    engine_.scenes().showOverlay("scripts.modal");
    ASSERT_EQ(run("wait 300\nstate\n"), 0);

    std::istringstream lines(out_.str());
    std::string first, second, rest;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    // A third read must fail: each state command writes exactly one line.
    EXPECT_FALSE(std::getline(lines, rest));
    // Parsed values are compared, so the order of the keys in the output is free. Before any scene
    // is shown both names are null, not left out.
    EXPECT_EQ(nlohmann::json::parse(first),
              nlohmann::json::parse(R"({"scene":null,"overlay":null,"time":0,"frame":0,"score":0})"));
    EXPECT_EQ(nlohmann::json::parse(second),
              nlohmann::json::parse(
                  R"({"scene":"scripts.menu","overlay":"scripts.modal","time":300,"frame":18,"score":1200})"));
}

TEST_F(DriverTest, RegisteredCommandsGetTheirWordsAndReportBadOnes) {
    std::vector<std::string> got;
    ASSERT_TRUE(
        registry_.registerCommand("board", "board fill COLOR", [&](const auto& args) -> std::optional<std::string> {
            // The words arrive without the command's own name, and the trailing comment is already
            // cut off. The size is tested first so that args[0] exists. A returned string becomes
            // the error text after the line number and ends the run; nullopt means success.
            if (args.size() != 2 || args[0] != "fill") return "expected 'board fill COLOR'";
            got = args;
            return std::nullopt;
        }));
    EXPECT_EQ(run("board fill 3   # comment\nboard spill\nstate\n"), 2);
    EXPECT_EQ(got, (std::vector<std::string>{"fill", "3"}));
    EXPECT_EQ(err_.str(), "line 2: expected 'board fill COLOR'\n");
}

TEST(DriverRegistry, RefusesBuiltInTakenAndMalformedNames) {
    engine::DriverRegistry r;
    auto ok = [](const auto&) -> std::optional<std::string> { return std::nullopt; };
    auto field = [] { return nlohmann::json(1); };
    EXPECT_TRUE(r.registerCommand("board", "board", ok));
    // "board" is taken by the call above, and wait, tap and state are built in. A name with a
    // blank could never match a single word, and '#' starts a comment.
    for (const char* name : {"board", "wait", "tap", "state", "", "two words", "a#b"}) {
        EXPECT_FALSE(r.registerCommand(name, "", ok)) << name;
    }
    EXPECT_FALSE(r.registerCommand("empty", "", nullptr));
    EXPECT_TRUE(r.registerState("score", field));
    for (const char* name : {"score", "scene", "overlay", "time", "frame", ""}) {
        EXPECT_FALSE(r.registerState(name, field)) << name;
    }
    // The refused calls left nothing behind: one command and one field remain.
    EXPECT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.stateFields(), nlohmann::json::parse(R"({"score":1})"));
    EXPECT_FALSE(r.testFixtures());
    EXPECT_TRUE(engine::DriverRegistry(true).testFixtures());
}

TEST(DriverRegistry, NumberArguments) {
    EXPECT_EQ(engine::parseDriverNumber("12.5"), 12.5);
    EXPECT_EQ(engine::parseDriverNumber("+3"), 3);
    EXPECT_EQ(engine::parseDriverNumber("-0.25"), -0.25);
    // The whole text must be a plain decimal number. Several of these, such as "nan", "0x10" and "
    // 1", would pass strtod, so the parser has to be stricter than that.
    for (const char* bad : {"", "1e", "12px", "nan", "inf", "0x10", " 1"}) {
        EXPECT_FALSE(engine::parseDriverNumber(bad)) << bad;
    }
    EXPECT_EQ(engine::parseDriverInteger("42"), 42);
    EXPECT_FALSE(engine::parseDriverInteger("4.2"));
    // Twenty digits exceed the range of a 64-bit integer; the result is empty and not a clamped
    // value.
    EXPECT_FALSE(engine::parseDriverInteger("99999999999999999999"));
}

TEST_F(DriverTest, ScreenshotsWriteThePngOrStopTheRun) {
    const auto dir = std::filesystem::temp_directory_path() / ("prismora-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "a shot.png";
    // The path is taken up to the comment, with inner blanks kept and the blanks before '#'
    // dropped.
    ASSERT_EQ(run("screenshot " + file.string() + "   # a path may hold blanks\n"), 0) << err_.str();
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    // The folder "missing" was never made, and the driver reports the failed write instead of
    // creating it.
    EXPECT_EQ(run("screenshot " + (dir / "missing" / "x.png").string() + "\n"), 2);
    EXPECT_NE(err_.str().find("line 1: cannot write the screenshot"), std::string::npos) << err_.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
