#pragma once
// AppSettings: the product name and the pages of the running build, each a
// setting given as a plain text address, and the services' keys.

#include <string>

#include "player/ad-network.h"
#include "player/analytics.h"
#include "player/build-flavour.h"

struct AppSettings {
    std::string name = "Prismora";
    std::string talivenUrl = "https://taliven.example/";
    std::string fbUrl = "https://facebook.example/taliven";
    std::string fbPrismoraUrl = "https://facebook.example/prismora";
    std::string twitterUrl = "https://twitter.example/taliven";
    std::string rateAppUrl = "itms-apps://itunes.example/app/prismora";
    std::string rateAppUrlAndroid = "market://details?id=example.prismora";
    std::string rateAppUrlAmazon = "amzn://apps/android?p=example.prismora";
    std::string appStoreUrl = "https://apps.apple.example/app/prismora";
    std::string googlePlayUrl = "https://play.google.example/store/apps/details?id=example.prismora";
    std::string amazonUrl = "https://www.amazon.example/apps/taliven";
    // The analytics service's keys of each build: none is built in.
    AnalyticsKeys analyticsKeys = {};
    // The ad networks' ids and signatures of each build: none is built in.
    AdSettings adSettings = {};

    // The store page of a build (the links of the social posts) and its
    // rating page (none on the desktop).
    const std::string& storeUrl(BuildFlavour flavour) const;
    const std::string* ratePage(BuildFlavour flavour) const;
};
