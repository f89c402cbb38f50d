#pragma once
// A diagnostic log of plain lines: to standard error by default; tests
// capture it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    void print(std::string_view line);
    // Replaces where lines go (null restores standard error).
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Keeps lines in memory as well (for tests).
    void capture(bool on) { capturing_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(std::string_view fragment) const;

private:
    Sink sink_;
    bool capturing_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
