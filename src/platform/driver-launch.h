#pragma once
// Turning the command line into the engine's settings.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/driver-options.h"
#include "platform/engine.h"

namespace engine {

// The device of the options (a profile), with the locale given (headless
// runs keep the profile's "en"/"US" so that they repeat exactly).
DeviceRecord launchDevice(const LaunchOptions& options, const char* localeValue);

// Seed: the option's, else 1 headless, else `fallbackSeed` (a window draws
// a new game each run). Documents: --data, else the XDG default.
EngineConfig launchEngineConfig(const LaunchOptions& options, const DeviceRecord& device, const ContentArea& content,
                                std::uint64_t fallbackSeed);

// The installed art: "assets" beside the executable, else the build tree's.
std::filesystem::path installedResourceDir();

// Why the art folder cannot serve (missing, or without the game sheet's
// descriptor), in one sentence; nothing when it holds the art.
std::optional<std::string> missingArt(const std::filesystem::path& resourceDir);

}  // namespace engine
