/*
 * Fits the content area to the screen by one even scale and picks image files to suit it. The
 * sizes, origins and suffix choices derive from scale() on each call, so nothing needs refreshing
 * when a size field changes.
 */
#include "platform/content-area.h"

#include <algorithm>

namespace engine {

double ContentArea::scale() const {
    if (width <= 0 || height <= 0) return 1;
    // The larger ratio fills both axes: 640 x 400 units on 1024 x 768 pixels give max(1.6, 1.92) =
    // 1.92, so the screen shows 533.3 of the 640 units across and screenOriginX() is 53.3.
    return std::max(pixelWidth / width, pixelHeight / height);
}

double ContentArea::actualWidth() const { return pixelWidth / scale(); }
double ContentArea::actualHeight() const { return pixelHeight / scale(); }
double ContentArea::viewableWidth() const { return std::min(width, actualWidth()); }
double ContentArea::viewableHeight() const { return std::min(height, actualHeight()); }
double ContentArea::screenOriginX() const { return (width - actualWidth()) / 2; }
double ContentArea::screenOriginY() const { return (height - actualHeight()) / 2; }

double ContentArea::toContentX(double px) const { return screenOriginX() + px / scale(); }
double ContentArea::toContentY(double py) const { return screenOriginY() + py / scale(); }

namespace {
std::vector<ImageSuffix> sortedDescending(std::vector<ImageSuffix> s) {
    std::sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.minScale > b.minScale; });
    return s;
}
}  // namespace

std::string ContentArea::suffix() const {
    const double s = scale();
    for (const auto& candidate : sortedDescending(suffixes)) {
        // The tolerance lets a scale that rounding left just under the limit still count.
        if (s >= candidate.minScale - 1e-9) return candidate.suffix;
    }
    return "";
}

std::string ContentArea::resolveImagePath(const std::string& path,
                                          const std::function<bool(const std::string&)>& exists) const {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? path.substr(0, dot) : path;
    const std::string ext = hasExt ? path.substr(dot) : "";
    const double s = scale();
    for (const auto& candidate : sortedDescending(suffixes)) {
        if (s + 1e-9 < candidate.minScale) continue;
        std::string name = stem + candidate.suffix + ext;
        // An empty `exists` accepts no name, so the path comes back as given.
        if (exists && exists(name)) return name;
    }
    return path;
}

ContentArea desktopContentArea() {
    ContentArea c;
    c.width = 640;
    c.height = 400;
    c.pixelWidth = 1280;
    c.pixelHeight = 800;
    c.suffixes = {{"@2x", 1.5}, {"@4x", 2.5}};
    return c;
}

}  // namespace engine
