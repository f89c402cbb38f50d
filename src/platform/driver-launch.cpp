#include "platform/driver-launch.h"

#include <system_error>

namespace engine {

DeviceRecord launchDevice(const LaunchOptions& options, const char* localeValue) {
    const DeviceRecord* profile = findDeviceProfile(options.device);
    DeviceRecord device = profile ? *profile : DeviceRecord{};
    if (!options.headless) readSystemLocale(localeValue, device.language, device.country);
    return device;
}

EngineConfig launchEngineConfig(const LaunchOptions& options, const DeviceRecord& device,
                                const ContentArea& content, std::uint64_t fallbackSeed) {
    EngineConfig config;
    config.seed = options.seed.value_or(options.headless ? 1 : fallbackSeed);
    config.device = device;
    config.content = content;
    if (options.dataDir) config.documentsDir = *options.dataDir;
    config.resourceDir = installedResourceDir();
    return config;
}

std::filesystem::path installedResourceDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(PRISMORA_BUILD_DIR) / "assets";
}

}  // namespace engine
