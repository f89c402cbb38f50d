#pragma once
// The headless driver's extension points. Game components add script
// commands and fields of the `state` line here; the driver owns the built-in
// commands (wait, touch, tap, swipe, key, suspend, resume, screenshot, state).
//
// One registry per app run (and per test), reached through the app context;
// there is no global one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class DriverRegistry {
public:
    using Args = std::vector<std::string>;
    // Runs a command with its arguments (the words after the command name).
    // Answers an error message for a malformed line, nothing when it ran.
    using CommandHandler = std::function<std::optional<std::string>(const Args& args)>;
    using StateField = std::function<nlohmann::json()>;

    struct Command {
        std::string name;
        std::string usage;  // e.g. "board fill COLOR"
        CommandHandler handler;
    };

    explicit DriverRegistry(bool testFixtures = false) : testFixtures_(testFixtures) {}

    // False (and nothing registered) when the name is empty, has blanks, is a
    // built-in command or is taken.
    bool registerCommand(std::string name, std::string usage, CommandHandler handler);
    // A field of the `state` line. False when the name is empty, is a
    // built-in field ("scene", "overlay", "time", "frame") or is taken.
    bool registerState(std::string name, StateField field);

    const Command* findCommand(std::string_view name) const;
    // Registered commands in the order they were added.
    const std::vector<Command>& commands() const { return commands_; }
    // The registered fields evaluated now, as one JSON object.
    nlohmann::json stateFields() const;

    // Whether the run was started with --test-fixtures: commands that only
    // tests may use (placing pieces, forcing events) refuse to run without it.
    bool testFixtures() const { return testFixtures_; }
    void setTestFixtures(bool on) { testFixtures_ = on; }

    static bool isBuiltInCommand(std::string_view name);
    static bool isBuiltInField(std::string_view name);

private:
    bool testFixtures_;
    std::vector<Command> commands_;
    std::vector<std::pair<std::string, StateField>> fields_;
};

// Argument helpers for command handlers: a whole decimal number (no trailing
// characters), nothing otherwise.
std::optional<double> parseDriverNumber(std::string_view word);
std::optional<long long> parseDriverInteger(std::string_view word);

}  // namespace engine
