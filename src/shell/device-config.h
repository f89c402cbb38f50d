#pragma once
// DeviceConfig: what the whole program reads about the device and the build,
// built once from the platform's device record, and the logical content area
// picked from it by screen size.

#include <string>

#include "platform/content-area.h"
#include "platform/device.h"

struct DeviceConfig {
    std::string model;
    std::string platform;
    std::string environment;
    std::string targetAppStore;
    // The long pixel side over the short one.
    double aspectRatio = 1;
    // The model is an iPhone or an iPad (their simulators included).
    bool iOS = false;
    int pixelShortSide = 0;
    int pixelLongSide = 0;

    static DeviceConfig fromDevice(const engine::DeviceRecord& device);

    bool isiOS() const { return platform == "iPhone OS"; }
    bool isAndroid() const { return platform == "Android"; }
    bool isWinPhone() const { return platform == "WinPhone"; }
    bool isMobile() const { return isiOS() || isAndroid() || isWinPhone(); }
    bool isAmazonStore() const { return targetAppStore == "amazon"; }
    bool isSimulator() const { return environment == "simulator"; }
    // Fewer falling pieces in the menu, lighter effects, no board sparkles.
    bool isSmallAndroidDevice() const { return isAndroid() && pixelLongSide < 1024; }
};

// Content size as short side by long side, in content units.
struct ContentSize {
    int shortSide = 0;
    int longSide = 0;
    bool operator==(const ContentSize&) const = default;
};

// The phone and tablet table by device; a desktop (no mobile platform) gets
// our own profile, 400 x 640 whatever the window's size, so that resizing
// the window only scales the content.
ContentSize chooseContentSize(const DeviceConfig& config);

// The content area laid out in landscape (the long side across) on a screen
// of the given pixel size, with the image suffixes of the device: "@2x" from
// a scale of 1.5, "@4x" from 3 on iOS and from 2.5 elsewhere.
engine::ContentArea makeContentArea(const DeviceConfig& config, int screenPixelWidth, int screenPixelHeight);

// The desktop window at its default size: the content at scale 2.
inline constexpr int kDesktopDefaultScale = 2;
