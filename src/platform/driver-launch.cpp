/*
 * Turns parsed launch options into a device record and an engine configuration, and finds and
 * checks the art folder. launchDevice() supplies the record that launchEngineConfig() copies into
 * the configuration, where installedResourceDir() fills in the art path.
 */
#include "platform/driver-launch.h"

#include <system_error>

namespace engine {

DeviceRecord launchDevice(const LaunchOptions& options, const char* localeValue) {
    const DeviceRecord* profile = findDeviceProfile(options.device);
    // A name with no profile falls back to a default record. The profile is copied, so the locale
    // below changes only this run's device.
    DeviceRecord device = profile ? *profile : DeviceRecord{};
    if (!options.headless) readSystemLocale(localeValue, device.language, device.country);
    return device;
}

EngineConfig launchEngineConfig(const LaunchOptions& options, const DeviceRecord& device, const ContentArea& content,
                                std::uint64_t fallbackSeed) {
    EngineConfig config;
    config.seed = options.seed.value_or(options.headless ? 1 : fallbackSeed);
    config.device = device;
    config.content = content;
    if (options.dataDir) config.documentsDir = *options.dataDir;
    config.resourceDir = installedResourceDir();
    return config;
}

std::optional<std::string> missingArt(const std::filesystem::path& resourceDir) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(resourceDir, ec))
        return "the assets folder " + resourceDir.string() +
               " is missing; build the art (cmake --build BUILD --target prismora_assets) or install it beside the program";
    if (!std::filesystem::is_regular_file(resourceDir / "images/game/game-assets.json", ec))
        return "the assets folder " + resourceDir.string() +
               " holds no game art; build the art (cmake --build BUILD --target prismora_assets) or install it beside the program";
    return std::nullopt;
}

std::filesystem::path installedResourceDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    // Reached when the executable's link cannot be read or no assets folder lies beside it; this
    // path is returned unchecked, and missingArt() can test it.
    return std::filesystem::path(PRISMORA_BUILD_DIR) / "assets";
}

}  // namespace engine
