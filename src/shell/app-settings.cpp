#include "shell/app-settings.h"

const std::string& AppSettings::getAppStoreUrl(const DeviceConfig& device) const {
    if (device.isAmazonStore()) return amazonUrl;
    if (device.isAndroid()) return googlePlayUrl;
    return appStoreUrl;
}

const std::string* AppSettings::rateAppPage(const DeviceConfig& device) const {
    if (device.isAmazonStore()) return &rateAppUrlAmazon;
    if (device.isiOS()) return &rateAppUrl;
    if (device.isAndroid()) return &rateAppUrlAndroid;
    return nullptr;
}
