#pragma once
// Turning the command line into the engine's settings.

#include <cstdint>
#include <filesystem>

#include "platform/driver-options.h"
#include "platform/engine.h"

namespace engine {

// The device of the options (a profile), with the locale given (headless
// runs keep the profile's "en"/"US" so that they repeat exactly).
DeviceRecord launchDevice(const LaunchOptions& options, const char* localeValue);

// Seed: the option's, else 1 headless, else `fallbackSeed` (a window draws
// a new game each run). Documents: --data, else the XDG default.
EngineConfig launchEngineConfig(const LaunchOptions& options, const DeviceRecord& device,
                                const ContentArea& content, std::uint64_t fallbackSeed);

// The installed art: "assets" beside the executable, else the build tree's.
std::filesystem::path installedResourceDir();

}  // namespace engine
