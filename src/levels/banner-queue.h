#pragma once
// BannerQueue: the in-app banners as the game asks for them. Each one is the
// game sheet's bar in the hud's group, slides in over 1000 ms, stays 2000 ms
// and slides out, in the language's text font; they show one after another
// in the order they were asked for.

#include <optional>
#include <string>

struct BannerIcon {
    // A frame of the game sheet.
    std::string frame;
    double scale = 1;
};

class BannerQueue {
public:
    virtual ~BannerQueue() = default;
    // The text as it stands (look it up first where it is translated).
    virtual void announce(const std::string& text, double fontSize, std::optional<BannerIcon> icon = std::nullopt) = 0;
};
