#pragma once
// The logical content area: its size in content units, the scale to the
// screen's pixels (scaled evenly to fill the screen, the overflow cropped),
// the viewable part of the content, and the image-file suffix by scale.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ImageSuffix {
    std::string suffix{};  // e.g. "@2x"
    double minScale = 1;   // used from this content scale on
};

struct ContentArea {
    double width = 320;  // content units, as laid out (landscape: width is the long side)
    double height = 480;
    int pixelWidth = 320;  // screen pixels in the same orientation
    int pixelHeight = 480;
    std::vector<ImageSuffix> suffixes{};

    // Pixels per content unit (fill: the larger of the two axis ratios).
    double scale() const;
    // The whole screen in content units.
    double actualWidth() const;
    double actualHeight() const;
    // The part of the content area the screen shows (never more than the area).
    double viewableWidth() const;
    double viewableHeight() const;
    // Content point at the screen's top-left corner (positive where the
    // content is cropped away on that side).
    double screenOriginX() const;
    double screenOriginY() const;
    double centerX() const { return width / 2; }
    double centerY() const { return height / 2; }

    // The suffix with the highest minScale not above scale(); "" for none.
    std::string suffix() const;
    // The file to load for an image path: "a/b.png" -> "a/b@2x.png" when that
    // file exists (asked through `exists`), falling back to smaller suffixes
    // and then to the path itself.
    std::string resolveImagePath(const std::string& path, const std::function<bool(const std::string&)>& exists) const;
    // Screen pixel -> content point and back.
    double toContentX(double px) const;
    double toContentY(double py) const;
};

// Our desktop profile: a landscape 640 x 400 content area in a 1280 x 800
// window (content scale 2), with "@2x" from scale 1.5 and "@4x" from 2.5.
ContentArea desktopContentArea();

}  // namespace engine
