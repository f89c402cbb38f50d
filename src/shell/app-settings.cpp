/*
 * Picks the store page and the rating page that fit a build's flavour.
 */
#include "shell/app-settings.h"

const std::string& AppSettings::storeUrl(BuildFlavour flavour) const {
    if (flavour == BuildFlavour::amazon) return amazonUrl;
    if (flavour == BuildFlavour::android) return googlePlayUrl;
    // Both iOS and the desktop end here, so a post has a link in each flavour.
    return appStoreUrl;
}

// The pointer leads into this object and lasts as long as it does.
const std::string* AppSettings::ratePage(BuildFlavour flavour) const {
    switch (flavour) {
        case BuildFlavour::amazon:
            return &rateAppUrlAmazon;
        case BuildFlavour::iOS:
            return &rateAppUrl;
        case BuildFlavour::android:
            return &rateAppUrlAndroid;
        case BuildFlavour::desktop:
            break;
    }
    return nullptr;
}
