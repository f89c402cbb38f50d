/*
 * Reads the command line into LaunchOptions and writes the usage text. parseLaunchOptions() makes
 * one pass over the words, checks each value as it is read and stops at the first error; rules
 * that join several options wait until the pass is over. The result holds either the options or an
 * error message. The flavour list and the device profiles serve both the checks and the help text,
 * so the two stay in step.
 */
#include "platform/driver-options.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/driver-registry.h"

namespace engine {

const std::vector<std::string>& launchFlavourNames() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> names = {"desktop", "ios", "android", "amazon"};
    return names;
}

std::string launchUsage() {
    std::string devices;
    // The separator goes before each name except the first, which is found by the list still being
    // empty.
    for (const auto& name : deviceProfileNames()) devices += (devices.empty() ? "" : ", ") + name;
    std::string flavours;
    for (const auto& name : launchFlavourNames()) flavours += (flavours.empty() ? "" : ", ") + name;
    return "usage: prismora [--seed N] [--data DIR] [--device NAME] [--flavour NAME] [--lang CODE]\n"
           "                [--legacy DIR] [--cloud DIR] [--now UNIX_SECONDS]\n"
           "       prismora --headless [--seed N] [--data DIR] [--device NAME] [--flavour NAME]\n"
           "                [--lang CODE] [--legacy DIR] [--cloud DIR] [--script FILE|-]\n"
           "                [--test-fixtures] [--now UNIX_SECONDS]\n"
           "  --headless       run with no window and no audio device on the virtual clock,\n"
           "                   driven by a script (see docs/HEADLESS.md)\n"
           "  --seed N         seed of the game's random numbers (a whole number)\n"
           "  --data DIR       where the saved files go (default: the XDG data home)\n"
           "  --device NAME    device profile: " +
           devices +
           "\n"
           "  --flavour NAME   store build (ads, analytics, game service, social network): " +
           flavours +
           "\n"
           "  --lang CODE      the interface language for this run (en_gb, en_us, zh, fr, de, it,\n"
           "                   es, ja, vi), in place of the saved and the system's; not saved\n"
           "  --legacy DIR     the earlier edition's saves, taken over on the first start\n"
           "  --cloud DIR      the Amazon build's cloud folder (default: beside the data folder)\n"
           "  --script FILE    the script to run, '-' for standard input (the default)\n"
           "  --test-fixtures  allow the script's test-only commands\n"
           "  --now SECONDS    the wall clock starts at these seconds since 1970 and runs with\n"
           "                   the game's clock (default: the real wall clock)\n"
           "  --help           this text\n";
}

LaunchParse parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    // Kept apart from o.script because an explicit "--script -" equals the default, yet must still
    // be refused without --headless.
    bool scriptGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word whatever it looks like, so "--data --headless" names a folder
        // "--headless". It moves i on, which keeps the loop from reading the value as an option;
        // arg still refers to the option's own word.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--test-fixtures") {
            o.testFixtures = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error.
            o.help = true;
        } else if (arg == "--seed" || arg == "--data" || arg == "--device" || arg == "--script" || arg == "--flavour" ||
                   arg == "--lang" || arg == "--legacy" || arg == "--cloud" || arg == "--now") {
            // When an option is repeated, the later value replaces the earlier one.
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, arg + " needs a value"};
            if (arg == "--seed") {
                // Parsed as a signed number, so the largest seed is that of long long, 2^63 - 1;
                // "-1" and "7x" are refused, "+7" gives 7.
                auto n = parseDriverInteger(*v);
                if (!n || *n < 0) return {std::nullopt, "--seed takes a whole number from 0, not '" + *v + "'"};
                o.seed = static_cast<std::uint64_t>(*n);
            } else if (arg == "--now") {
                auto n = parseDriverInteger(*v);
                if (!n || *n < 0) return {std::nullopt, "--now takes whole seconds from 0, not '" + *v + "'"};
                o.now = *n;
            } else if (arg == "--data") {
                o.dataDir = std::filesystem::path(*v);
            } else if (arg == "--lang") {
                o.language = *v;
            } else if (arg == "--legacy") {
                o.legacyDir = std::filesystem::path(*v);
            } else if (arg == "--cloud") {
                o.cloudDir = std::filesystem::path(*v);
            } else if (arg == "--device") {
                // Checked here so that a misspelt name stops the launch; launchDevice() would
                // quietly use a default record.
                if (!findDeviceProfile(*v)) return {std::nullopt, "unknown device '" + *v + "'"};
                o.device = *v;
            } else if (arg == "--flavour") {
                const auto& names = launchFlavourNames();
                if (std::find(names.begin(), names.end(), *v) == names.end())
                    return {std::nullopt, "unknown flavour '" + *v + "'"};
                o.flavour = *v;
            } else {
                o.script = *v;
                scriptGiven = true;
            }
        } else {
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
    }
    // Tested after the loop so that "--script FILE --headless" works in either order. When both
    // headless-only options were given, the message names --script.
    if (!o.headless && (scriptGiven || o.testFixtures)) {
        return {std::nullopt,
                std::string(scriptGiven ? "--script" : "--test-fixtures") + " works only with --headless"};
    }
    return {o, {}};
}

}  // namespace engine
