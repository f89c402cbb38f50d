/*
 * Plays a text script against the engine without a window. run() reads a line at a time, runLine()
 * splits it into words, and runCommand() acts on a built-in command or passes the words to a
 * handler from the registry. An error message travels back up as an optional string and ends the
 * run with its line number. Two times are kept: scriptTime_, what the script has asked for, and
 * the engine's clock, which moves only in whole frames; catchUp() steps the engine until the clock
 * reaches scriptTime_.
 */
#include "platform/driver.h"

#include <chrono>
#include <thread>

#include <cmath>
#include <istream>
#include <ostream>

#include "platform/engine.h"
#include "platform/render-software.h"

namespace engine {

namespace {

using Words = std::vector<std::string>;

// A day of frames: a longer wait is a slip of the keyboard, not a test.
constexpr long long kLongestWait = 24LL * 3600 * 1000;

// The count includes the command's own name, so "wait MS" expects 2.
std::optional<std::string> expectCount(const Words& w, std::size_t count, const char* usage) {
    if (w.size() != count) return std::string("expected '") + usage + "'";
    return std::nullopt;
}

// Parses the numbers w[first..]: an error naming the first bad one.
std::optional<std::string> numbers(const Words& w, std::size_t first, std::vector<double>& out) {
    // Numbers read before a bad one stay in out, so callers drop the list on an error.
    for (std::size_t i = first; i < w.size(); ++i) {
        auto n = parseDriverNumber(w[i]);
        if (!n) return "'" + w[i] + "' is not a number";
        out.push_back(*n);
    }
    return std::nullopt;
}

std::optional<TouchPhase> phaseOf(std::string_view word) {
    if (word == "began") return TouchPhase::began;
    if (word == "moved") return TouchPhase::moved;
    if (word == "ended") return TouchPhase::ended;
    if (word == "cancelled") return TouchPhase::cancelled;
    return std::nullopt;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

enum class LineRead { line, end, tooLong, failed };

// One line of at most `cap` characters (its end not counted). A longer line
// is read no further: a script without line ends (a device, a stray binary)
// must not grow one line until the memory runs out.
LineRead readLine(std::istream& in, std::string& line, std::size_t cap) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    // After the last line the stream carries eofbit, so the next call ends here; a stream already
    // marked bad is a failure, not an end.
    if (!buf || !in.good()) return in.bad() ? LineRead::failed : LineRead::end;
    try {
        for (;;) {
            const auto c = buf->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios::eofbit);
                // A last line without a line end still counts as a line.
                return line.empty() ? LineRead::end : LineRead::line;
            }
            if (c == '\n') return LineRead::line;
            // Tested after the line end, so a line of exactly cap characters passes and only one
            // more is too long.
            if (line.size() >= cap) return LineRead::tooLong;
            line.push_back(static_cast<char>(c));
        }
    } catch (...) {
        // A stream buffer that cannot read (a failed device read) throws.
        in.setstate(std::ios::badbit);
        return LineRead::failed;
    }
}

}  // namespace

// Script time starts at the engine's present time, so a driver made for an engine that has already
// run has no frames to catch up.
HeadlessDriver::HeadlessDriver(Engine& engine, DriverRegistry& registry, std::ostream& out, std::ostream& err)
    : engine_(engine), registry_(registry), out_(out), err_(err), scriptTime_(engine.now()) {}

HeadlessDriver::~HeadlessDriver() = default;

std::vector<std::string> HeadlessDriver::words(std::string_view line) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // Only a '#' at the start of a word opens a comment: "a#b" is one word, while "a #b" gives
        // just "a".
        if (i >= line.size() || line[i] == '#') break;  // a comment runs to the end
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

int HeadlessDriver::run(std::istream& script) {
    std::string line;
    // Counts blank and comment lines too, so that messages match the script as an editor shows it.
    for (int number = 1;; ++number) {
        const LineRead read = readLine(script, line, MAX_LINE_LENGTH);
        if (read == LineRead::end) break;
        if (read == LineRead::tooLong) {
            err_ << "line " << number << ": line too long (more than " << MAX_LINE_LENGTH << " characters)\n";
            // 2 marks a script that could not be read or run to its end; the lines after it are
            // not tried.
            return 2;
        }
        if (read == LineRead::failed) {
            err_ << "line " << number << ": cannot read the script\n";
            return 2;
        }
        if (auto error = runLine(line)) {
            err_ << "line " << number << ": " << *error << '\n';
            return 2;
        }
        // Asked after each line, so the rest of the script is left unread once the app wants to
        // exit. That is a normal end and returns 0.
        if (engine_.app().exitRequested()) {
            engine_.app().close();
            err_ << "line " << number << ": the app asked to exit\n";
            return 0;
        }
    }
    return 0;
}

std::optional<std::string> HeadlessDriver::runLine(std::string_view line) {
    const Words w = words(line);
    if (w.empty()) return std::nullopt;
    return runCommand(w, line);
}

std::optional<std::string> HeadlessDriver::runCommand(const Words& w, std::string_view line) {
    const std::string& name = w[0];
    if (name == "wait") {
        if (auto e = expectCount(w, 2, "wait MS")) return e;
        auto ms = parseDriverNumber(w[1]);
        if (!ms || *ms < 0) return "wait takes milliseconds from 0, not '" + w[1] + "'";
        // Besides catching slips, the limit bounds the number of frames catchUp() must step for
        // one line.
        if (*ms > kLongestWait) return "wait takes at most " + std::to_string(kLongestWait) + " ms (a day)";
        // Adding to the script's time instead of stepping per wait keeps rounding from piling up.
        // If a frame were 16 ms, four waits of 10 ms would run 3 frames (48 ms), where rounding up
        // each wait would run 4.
        scriptTime_ += *ms;
        catchUp();
        return std::nullopt;
    }
    if (name == "touch") return touch(w);
    if (name == "tap") return tap(w);
    if (name == "swipe") return swipe(w);
    if (name == "key") {
        if (auto e = expectCount(w, 2, "key NAME")) return e;
        // Down and up come in the same frame, with no engine step between them.
        engine_.app().key({w[1], KeyPhase::down});
        engine_.app().key({w[1], KeyPhase::up});
        return std::nullopt;
    }
    if (name == "suspend" || name == "resume") {
        if (auto e = expectCount(w, 1, name.c_str())) return e;
        if (name == "suspend")
            engine_.app().suspend();
        else
            engine_.app().resume();
        return std::nullopt;
    }
    // Gets the raw line and not the words, since splitting would lose the blanks inside a path.
    if (name == "screenshot") return screenshot(line);
    if (name == "state") {
        if (auto e = expectCount(w, 1, "state")) return e;
        // std::endl flushes, so a program reading the output through a pipe sees the answer before
        // it sends the next command.
        out_ << state().dump() << std::endl;
        return std::nullopt;
    }
    // Comes after the built-in names; registerCommand() refuses those, so no registered command is
    // hidden by them.
    if (const auto* command = registry_.findCommand(name)) {
        return command->handler(Words(w.begin() + 1, w.end()));
    }
    return "unknown command '" + name + "'";
}

std::optional<std::string> HeadlessDriver::touch(const Words& w) {
    if (auto e = expectCount(w, 4, "touch began|moved|ended|cancelled X Y")) return e;
    auto phase = phaseOf(w[1]);
    if (!phase) return "unknown touch phase '" + w[1] + "'";
    std::vector<double> p;
    // Both numbers are checked before anything is dispatched, so a bad line sends no touch.
    if (auto e = numbers(w, 2, p)) return e;
    engine_.touch().dispatch(*phase, p[0], p[1]);
    return std::nullopt;
}

std::optional<std::string> HeadlessDriver::tap(const Words& w) {
    if (auto e = expectCount(w, 3, "tap X Y")) return e;
    std::vector<double> p;
    if (auto e = numbers(w, 1, p)) return e;
    engine_.touch().dispatch(TouchPhase::began, p[0], p[1]);
    // Script time moves on by one frame length between press and release, and catchUp() steps the
    // engine as far as that needs.
    scriptTime_ += kFrameMs;
    catchUp();
    engine_.touch().dispatch(TouchPhase::ended, p[0], p[1]);
    return std::nullopt;
}

std::optional<std::string> HeadlessDriver::swipe(const Words& w) {
    if (auto e = expectCount(w, 6, "swipe X1 Y1 X2 Y2 MS")) return e;
    std::vector<double> p;
    if (auto e = numbers(w, 1, p)) return e;
    const double ms = p[4];
    if (ms < 0 || ms > kLongestWait) return "a swipe takes milliseconds from 0 to " + std::to_string(kLongestWait);
    const double x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
    engine_.touch().dispatch(TouchPhase::began, x1, y1);
    // Progress is measured from the clock and not from scriptTime_, because the clock may already
    // be ahead of the script by part of a frame.
    const Ms start = engine_.now();
    scriptTime_ += ms;
    // A swipe of 0 ms skips the loop, and with it the division by ms: it sends one move to the end
    // point and steps no frame.
    double done = ms > 0 ? 0 : 1;
    if (ms == 0) engine_.touch().dispatch(TouchPhase::moved, x2, y2);
    while (done < 1) {
        engine_.step();
        // With 16 ms frames and a 100 ms swipe from x = 0 to 200, the first move has done = 0.16
        // and x = 32. The seventh frame gives 1.12, cut to 1, so the last move lands on the end
        // point and not beyond it.
        done = std::min(1.0, (engine_.now() - start) / ms);
        engine_.touch().dispatch(TouchPhase::moved, x1 + (x2 - x1) * done, y1 + (y2 - y1) * done);
    }
    engine_.touch().dispatch(TouchPhase::ended, x2, y2);
    return std::nullopt;
}

std::optional<std::string> HeadlessDriver::screenshot(std::string_view line) {
    // The file is the rest of the line, so a path may hold blanks.
    auto start = line.find("screenshot") + std::string_view("screenshot").size();
    // Only blanks can stand before the command's name, so the first match is the name itself even
    // when the path contains the same word.
    std::string_view rest = line.substr(start);
    // Starts at 1 because the test looks one character back. "a#1.png" keeps its '#', while "a.png
    // # note" is cut to "a.png" once the blanks are trimmed.
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '#' && isBlank(rest[i - 1])) {
            rest = rest.substr(0, i);  // a trailing comment
            break;
        }
    }
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    if (rest.empty()) return std::string("expected 'screenshot FILE'");
    // Made for the first screenshot and kept for later ones, so scripts without screenshots do not
    // pay for a renderer.
    if (!camera_) camera_ = std::make_unique<SoftwareRenderer>(engine_);
    camera_->renderFrame();
    std::string error;
    if (!camera_->saveScreenshot(std::string(rest), &error)) {
        return "cannot write the screenshot " + std::string(rest) + ": " + error;
    }
    return std::nullopt;
}

void HeadlessDriver::catchUp() {
    // Whole frames until the clock has reached the script's time.
    while (engine_.now() < scriptTime_ - 1e-6) {
        engine_.step();
        // Without real time the frames run as fast as the machine allows.
        if (!realTime_) continue;
        // The wall clock and the virtual clock are tied together once, after the first paced
        // frame, and later frames are timed from that pair.
        if (!wallStart_) {
            wallStart_ = std::chrono::steady_clock::now();
            virtualStart_ = engine_.now();
        }
        // Sleeps until an absolute moment, so time spent in step() is absorbed and late wake-ups
        // do not add up over many frames.
        std::this_thread::sleep_until(*wallStart_ +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double, std::milli>(engine_.now() - virtualStart_)));
    }
}

nlohmann::json HeadlessDriver::state() const {
    // The registered fields go in first and the built-in ones are added to them; registerState()
    // refuses the built-in names, so neither overwrites the other.
    nlohmann::json s = registry_.stateFields();
    // An empty name is written as null, so a reader can tell "no scene" or "no overlay" from a
    // name.
    auto nameOrNull = [](const std::string& name) {
        return name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
    };
    s["scene"] = nameOrNull(engine_.scenes().currentSceneName());
    s["overlay"] = nameOrNull(engine_.scenes().overlayName());
    // Frame times are thirds of milliseconds: printed to the microsecond.
    s["time"] = std::round(engine_.now() * 1000) / 1000;
    s["frame"] = engine_.clock().frame();
    return s;
}

}  // namespace engine
