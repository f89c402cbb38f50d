#pragma once
// The headless driver: runs a script against the engine on its virtual
// clock, one command a line ("#" starts a comment):
//
//   wait MS                       advance MS milliseconds in whole frames
//   touch began|moved|ended|cancelled X Y
//                                 a touch at a content point (origin top left)
//   tap X Y                       began, one frame, ended at one point
//   swipe X1 Y1 X2 Y2 MS          began, moved each frame along the line for
//                                 MS, ended
//   key NAME                      a key pressed and released ("key back")
//   suspend, resume               the app events
//   screenshot FILE               the current frame, software-rendered, as PNG
//   state                         one line of JSON: "scene", "overlay",
//                                 "time", "frame" and every registered field
//
// and every command game components registered. Time is kept as the sum of
// the waits (and of the frames taps and swipes take), so the clock never
// drifts from it by a frame whatever the wait lengths.

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/driver-registry.h"

namespace engine {

class Engine;
class SoftwareRenderer;

class HeadlessDriver {
public:
    // `out` gets the state lines; `err` the error and exit messages.
    HeadlessDriver(Engine& engine, DriverRegistry& registry, std::ostream& out, std::ostream& err);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Frames keep pace with the wall clock (from the first wait on), so that
    // a sound device fed in real time (SDL's disk driver) hears the script's
    // sounds when the script plays them.
    void setRealTime(bool on) { realTime_ = on; }

    // The longest line a script may hold (its end not counted).
    static constexpr std::size_t MAX_LINE_LENGTH = 64 * 1024;

    // Runs the script to its end (0) or to its first bad line ("line N:
    // message" on `err`, 2); a line longer than MAX_LINE_LENGTH and a
    // failed read are bad lines too. When the app asks to exit, the app is
    // closed (suspend, exit) and the run ends there with 0.
    int run(std::istream& script);

    // One line of a script; an error message when it is bad.
    std::optional<std::string> runLine(std::string_view line);

    // What `state` prints.
    nlohmann::json state() const;

    // Splits a line into words, without its comment.
    static std::vector<std::string> words(std::string_view line);

private:
    bool realTime_ = false;
    std::optional<std::chrono::steady_clock::time_point> wallStart_;
    double virtualStart_ = 0;
    std::optional<std::string> runCommand(const std::vector<std::string>& w, std::string_view line);
    std::optional<std::string> touch(const std::vector<std::string>& w);
    std::optional<std::string> tap(const std::vector<std::string>& w);
    std::optional<std::string> swipe(const std::vector<std::string>& w);
    std::optional<std::string> screenshot(std::string_view line);
    // Steps whole frames until the clock reaches the script's time.
    void catchUp();

    Engine& engine_;
    DriverRegistry& registry_;
    std::ostream& out_;
    std::ostream& err_;
    Ms scriptTime_;
    std::unique_ptr<SoftwareRenderer> camera_;  // made at the first screenshot
};

}  // namespace engine
