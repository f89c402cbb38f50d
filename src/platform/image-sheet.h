#pragma once
// An image sheet: one image file cut into frames, either from a frame table
// (rectangles in content units of the plain image, optional trim data) or
// from a grid of equal frames. Frames are numbered from 1; names map to
// numbers through an optional name index. An unknown frame gives nothing.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class TextureCache;

struct SheetFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Trimmed frames: where the visible rectangle sits in the untrimmed image.
    bool trimmed = false;
    double sourceX = 0;
    double sourceY = 0;
    double sourceWidth = 0;
    double sourceHeight = 0;

    // Size the frame stands for (the untrimmed size).
    double contentWidth() const { return trimmed ? sourceWidth : width; }
    double contentHeight() const { return trimmed ? sourceHeight : height; }
};

struct GridOptions {
    double frameWidth = 0;
    double frameHeight = 0;
    int numFrames = 0;  // 0: every whole frame of the sheet
};

class ImageSheet {
public:
    // A sheet from a frame table; the content size is the size of the whole
    // image in content units. Frames outside the image are kept as given.
    static std::shared_ptr<ImageSheet> fromFrames(std::string path, std::vector<SheetFrame> frames, double contentWidth,
                                                  double contentHeight,
                                                  std::map<std::string, int, std::less<>> names = {});
    // A sheet of equal frames, left to right then row by row.
    static std::shared_ptr<ImageSheet> fromGrid(std::string path, GridOptions grid, double contentWidth,
                                                double contentHeight);
    // A whole file as one frame of the given content size.
    static std::shared_ptr<ImageSheet> singleImage(std::string path, double contentWidth, double contentHeight);

    const std::string& path() const { return path_; }
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    std::size_t frameCount() const { return frames_.size(); }

    // Frame by number from 1; nothing outside 1..frameCount.
    const SheetFrame* frame(int index) const;
    // Frame number of a name; nothing when unknown (the reporter, when set,
    // hears each unknown name once).
    std::optional<int> frameIndex(std::string_view name) const;
    void setMissingFrameReporter(std::function<void(std::string_view)> report) { report_ = std::move(report); }
    const SheetFrame* frame(std::string_view name) const;

    // The sheet's texture, loaded once through the cache and kept while the
    // sheet lives. The file is chosen by the renderer (content scale suffix).
    std::shared_ptr<Texture> texture(TextureCache& cache, const std::string& resolvedPath) const;

private:
    ImageSheet() = default;

    std::string path_;
    double contentWidth_ = 0;
    double contentHeight_ = 0;
    std::vector<SheetFrame> frames_;
    std::map<std::string, int, std::less<>> names_;
    std::function<void(std::string_view)> report_;
    mutable std::set<std::string, std::less<>> reported_;
    mutable std::shared_ptr<Texture> texture_;
};

}  // namespace engine
