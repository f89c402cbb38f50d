// prismora: the game in a window, or headless on a script (see
// docs/HEADLESS.md). main builds the engine, the renderer and the driver's
// registry, and hands them to the app's entry.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio-mixer.h"
#include "platform/driver-launch.h"
#include "platform/driver-options.h"
#include "platform/driver-registry.h"
#include "platform/driver.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/sdl-window.h"
#include "platform/text-pango.h"
#include "platform/window-loop.h"
#include "platform/window-renderer.h"
#include "shell/app.h"
#include "shell/languages.h"

// Fontconfig keeps its font caches for the life of the process; in a
// sanitizer build the leak checker would report them at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

const char* localeValue() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return nullptr;
}

int runHeadless(engine::Engine& engine, engine::DriverRegistry& registry, const engine::LaunchOptions& options,
                engine::AudioService& audio) {
    std::ifstream file;
    if (options.script != "-") {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.script, ec)) file.open(options.script);
        if (!file.is_open()) {
            std::cerr << "prismora: cannot read the script " << options.script << '\n';
            return 2;
        }
    }
    AppContext context{engine, registry, options, &audio};
    auto app = startApp(context);
    if (!app) return 1;  // it said why
    engine::HeadlessDriver driver(engine, registry, std::cout, std::cerr);
    // For listening to a script through SDL's disk driver (docs/HEADLESS.md).
    if (const char* pace = std::getenv("PRISMORA_REAL_TIME"); pace && std::string(pace) == "1")
        driver.setRealTime(true);
    const int status = driver.run(options.script == "-" ? std::cin : file);
    // The script's end is the player quitting: as a closed window, the app is
    // suspended (a running game is saved) and then exits.
    engine.app().close();
    app.reset();
    return status;
}

int runWindow(engine::Engine& engine, engine::DriverRegistry& registry, const engine::LaunchOptions& options,
              engine::AudioService& audio) {
    std::string error;
    auto window =
        engine::SdlWindow::open("Prismora", engine.content().pixelWidth, engine.content().pixelHeight, &error);
    if (!window) {
        std::cerr << "prismora: cannot open the game's window (" << error << ").\n"
                  << "Without a display, run it headless: prismora --headless --script FILE\n";
        return 1;
    }
    engine::WindowRenderer renderer(engine, *window);
    engine::attachRenderer(engine, renderer);
    engine.urls().setHandler([](const std::string& url) { return engine::openUrlInDesktop(url); });
    engine.messages().setHandler(engine::showDesktopMessageBox);
    AppContext context{engine, registry, options, &audio};
    auto app = startApp(context);
    if (!app) {
        engine::detachRenderer(engine);
        return 1;
    }
    engine::WindowLoop loop(engine, *window, renderer);
    loop.run();
    app.reset();
    engine::detachRenderer(engine);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::LaunchParse parsed = engine::parseLaunchOptions(args);
    if (!parsed.options) {
        std::cerr << "prismora: " << parsed.error << '\n' << engine::launchUsage();
        return 2;
    }
    const engine::LaunchOptions& options = *parsed.options;
    if (options.language && !isInterfaceLanguageCode(*options.language)) {
        std::cerr << "prismora: --lang takes one of " << interfaceLanguageList() << ", not "
                  << quotedForLog(*options.language) << '\n'
                  << engine::launchUsage();
        return 2;
    }
    if (options.help) {
        std::cout << engine::launchUsage();
        return 0;
    }
    // Headless runs never reach a sound card: SDL's dummy driver, or its disk
    // driver when asked for (to hear what a script played).
    if (options.headless) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        if (!asked || std::string(asked) != "disk") setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    const engine::DeviceRecord device = engine::launchDevice(options, localeValue());
    const engine::EngineConfig config = engine::launchEngineConfig(options, device, appContentArea(device),
                                                                   static_cast<std::uint64_t>(std::time(nullptr)));
    // Without its art the game would run with blank screens: say so once and stop.
    if (const auto missing = engine::missingArt(config.resourceDir)) {
        std::cerr << "prismora: " << *missing << '\n';
        return 1;
    }
    engine::Engine engine(config);
    engine.setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
    if (options.now) engine.setSystemTime(std::make_unique<engine::VirtualWallClock>(engine.clock(), *options.now));
    engine::DriverRegistry registry(options.testFixtures);
    // In a window the sound device opens with the first sound loaded, after
    // the first frame; headless at once (a disk driver's file then starts
    // with the run).
    engine::MixerAudio audio(engine.log(), options.headless ? engine::MixerAudio::Opening::now
                                                            : engine::MixerAudio::Opening::whenFirstLoaded);
    return options.headless ? runHeadless(engine, registry, options, audio)
                            : runWindow(engine, registry, options, audio);
}
