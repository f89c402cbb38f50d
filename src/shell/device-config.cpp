/*
 * Reduces the platform's device record to a DeviceConfig and derives from its screen sides and
 * platform the size of the content area and its image suffixes.
 */
#include "shell/device-config.h"

#include <algorithm>

DeviceConfig DeviceConfig::fromDevice(const engine::DeviceRecord& device) {
    DeviceConfig c;
    c.model = device.model;
    c.platform = device.platform;
    c.environment = device.environment;
    c.targetAppStore = device.targetAppStore;
    c.pixelShortSide = device.shortSide();
    c.pixelLongSide = device.longSide();
    // A short side of 0 gives 1 instead of a division by zero.
    c.aspectRatio = c.pixelShortSide > 0 ? static_cast<double>(c.pixelLongSide) / c.pixelShortSide : 1;
    c.iOS = c.model == "iPhone" || c.model == "iPhone Simulator" || c.model == "iPad" || c.model == "iPad Simulator";
    return c;
}

ContentSize chooseContentSize(const DeviceConfig& config) {
    const int width = config.pixelShortSide;
    if (config.iOS || config.isiOS()) {
        // The shape is tested before the width, so a 1536 by 2048 screen, ratio 1.33, gets 384 by
        // 512, while 750 by 1334 falls through to 512 by 640.
        if (config.aspectRatio <= 1.5) return {384, 512};
        if (width <= 640) return {400, 600};
        return {512, 640};
    }
    if (!config.isMobile()) return {400, 640};
    // The limits rise and the first match wins: 480 gives 340 by 640, 481 gives 400 by 600.
    if (width <= 320) return {384, 512};
    if (width <= 480) return {340, 640};
    if (width <= 540) return {400, 600};
    return {400, 640};
}

engine::ContentArea makeContentArea(const DeviceConfig& config, int screenPixelWidth, int screenPixelHeight) {
    const ContentSize size = chooseContentSize(config);
    engine::ContentArea area;
    area.width = size.longSide;
    area.height = size.shortSide;
    area.pixelWidth = std::max(screenPixelWidth, screenPixelHeight);
    area.pixelHeight = std::min(screenPixelWidth, screenPixelHeight);
    const bool apple = config.iOS || config.isiOS();
    area.suffixes = {{"@2x", 1.5}, {"@4x", apple ? 3.0 : 2.5}};
    return area;
}
