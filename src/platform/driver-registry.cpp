/*
 * Holds the script commands and state fields added for a run, and parses numbers for drivers and
 * option readers. Registration refuses a name that is built in or already taken, so a lookup has
 * one possible answer. Handlers and fields are stored as callables: a command's handler is run by
 * whoever looks it up, while the fields are evaluated at each stateFields() call.
 */
#include "platform/driver-registry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<std::string_view, 11> kBuiltInCommands{"wait",   "touch",      "tap",   "swipe", "key", "suspend",
                                                            "resume", "screenshot", "state", "#",     ""};
constexpr std::array<std::string_view, 4> kBuiltInFields{"scene", "overlay", "time", "frame"};

// Scripts are split at blanks and '#' starts a comment, so a name holding either could not be
// called from a script.
bool isWord(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#';
    });
}

}  // namespace

bool DriverRegistry::isBuiltInCommand(std::string_view name) {
    return std::find(kBuiltInCommands.begin(), kBuiltInCommands.end(), name) != kBuiltInCommands.end();
}

bool DriverRegistry::isBuiltInField(std::string_view name) {
    return std::find(kBuiltInFields.begin(), kBuiltInFields.end(), name) != kBuiltInFields.end();
}

bool DriverRegistry::registerCommand(std::string name, std::string usage, CommandHandler handler) {
    // The test for an empty handler matters because calling an empty std::function throws.
    if (!isWord(name) || !handler || isBuiltInCommand(name) || findCommand(name)) return false;
    commands_.push_back({std::move(name), std::move(usage), std::move(handler)});
    return true;
}

bool DriverRegistry::registerState(std::string name, StateField field) {
    // Unlike a command, a field name may contain blanks: it is only a JSON key and is not typed in
    // a script.
    if (name.empty() || !field || isBuiltInField(name)) return false;
    const bool taken = std::any_of(fields_.begin(), fields_.end(), [&](const auto& f) { return f.first == name; });
    if (taken) return false;
    fields_.emplace_back(std::move(name), std::move(field));
    return true;
}

const DriverRegistry::Command* DriverRegistry::findCommand(std::string_view name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    // The pointer leads into commands_, so a later registerCommand() may leave it dangling; use it
    // at once.
    return it == commands_.end() ? nullptr : &*it;
}

nlohmann::json DriverRegistry::stateFields() const {
    // Starts as an object so that a registry without fields gives {} and not null.
    auto out = nlohmann::json::object();
    for (const auto& [name, field] : fields_) out[name] = field();
    return out;
}

std::optional<double> parseDriverNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    // from_chars does not take a leading '+'; scripts may write one.
    if (word.front() == '+') word.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" is caught by the end test.
    // It also accepts "inf" and "nan", which the last test refuses.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parseDriverInteger(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (word.front() == '+') word.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A fraction such as "1.5" stops at the point and is refused, as is a number too large for
    // long long.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

}  // namespace engine
