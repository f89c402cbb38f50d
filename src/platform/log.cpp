/*
 * Passes each line to the sink or to standard error, storing it first when capturing.
 */
#include "platform/log.h"

#include <cstdio>

namespace engine {

void Log::print(std::string_view line) {
    if (capturing_) lines_.emplace_back(line);
    if (sink_) {
        sink_(line);
    } else {
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& l : lines_) {
        if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
