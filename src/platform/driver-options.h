#pragma once
// The command line of the prismora executable:
//
//   prismora                       the game in a window
//   prismora --headless [--seed N] [--data DIR] [--device NAME] [--flavour NAME]
//            [--lang CODE] [--legacy DIR] [--cloud DIR] [--script FILE|-] [--test-fixtures] [--now UNIX_SECONDS]
//
// --seed, --data, --device, --flavour, --lang, --legacy, --cloud and --now also apply to the window.
// The game checks the language code (the platform does not know its list).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    std::optional<std::uint64_t> seed;               // none: headless 1, window from the clock
    std::optional<std::filesystem::path> dataDir;    // none: the XDG data home
    std::optional<std::filesystem::path> legacyDir;  // the earlier edition's saves, taken over once
    std::optional<std::filesystem::path> cloudDir;   // the Amazon build's cloud (none: beside the data)
    std::string device = "desktop";                  // a device profile name
    std::string flavour = "desktop";                 // the store build: desktop, ios, android, amazon
    std::string script = "-";                        // a file, or "-" for standard input
    std::optional<std::string> language;             // an interface language code for the run
    bool testFixtures = false;
    std::optional<std::int64_t> now;  // none: the real wall clock
    bool help = false;
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // set when the command line is good
    std::string error;                     // else why not
};

LaunchParse parseLaunchOptions(const std::vector<std::string>& args);
// The store builds --flavour takes.
const std::vector<std::string>& launchFlavourNames();
// The usage text (options, device names).
std::string launchUsage();

}  // namespace engine
