/*
 * Builds sheets of numbered frames and looks frames up by number or name. The grid and
 * single-image builders only compute rectangles and hand them to fromFrames, which checks the name
 * index against the table. A lookup by name becomes a number first, then takes the same range
 * check as any other. The texture is fetched on first use.
 */
#include "platform/image-sheet.h"

#include <cmath>

#include "platform/texture-cache.h"

namespace engine {

std::shared_ptr<ImageSheet> ImageSheet::fromFrames(std::string path, std::vector<SheetFrame> frames,
                                                   double contentWidth, double contentHeight,
                                                   std::map<std::string, int, std::less<>> names) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->path_ = std::move(path);
    sheet->frames_ = std::move(frames);
    sheet->contentWidth_ = contentWidth;
    sheet->contentHeight_ = contentHeight;
    // A name that points outside the table is dropped: it must never read
    // past the frames.
    for (auto it = names.begin(); it != names.end();) {
        // Numbers start at 1, so with three frames 1 to 3 are kept while 0 and 4 are dropped.
        if (it->second < 1 || static_cast<std::size_t>(it->second) > sheet->frames_.size()) {
            it = names.erase(it);
        } else {
            ++it;
        }
    }
    sheet->names_ = std::move(names);
    return sheet;
}

std::shared_ptr<ImageSheet> ImageSheet::fromGrid(std::string path, GridOptions grid, double contentWidth,
                                                 double contentHeight) {
    std::vector<SheetFrame> frames;
    if (grid.frameWidth > 0 && grid.frameHeight > 0) {
        // The small addition makes up for rounding: 0.3 / 0.1 comes out just below 3 and would
        // lose a column. A real partial frame is still cut, as 100 / 32 gives 3.
        const int columns = static_cast<int>(std::floor(contentWidth / grid.frameWidth + 1e-9));
        const int rows = static_cast<int>(std::floor(contentHeight / grid.frameHeight + 1e-9));
        int total = columns * rows;
        // numFrames can only lower the count; asking for 10 where 6 fit gives 6.
        if (grid.numFrames > 0 && grid.numFrames < total) total = grid.numFrames;
        for (int i = 0; i < total; ++i) {
            SheetFrame f;
            // With 3 columns, i = 4 lands in column 1 of row 1. When no column fits, total is 0
            // and this division is never reached.
            f.x = (i % columns) * grid.frameWidth;
            f.y = (i / columns) * grid.frameHeight;
            f.width = grid.frameWidth;
            f.height = grid.frameHeight;
            frames.push_back(f);
        }
    }
    return fromFrames(std::move(path), std::move(frames), contentWidth, contentHeight);
}

std::shared_ptr<ImageSheet> ImageSheet::singleImage(std::string path, double contentWidth, double contentHeight) {
    SheetFrame f;
    f.width = contentWidth;
    f.height = contentHeight;
    return fromFrames(std::move(path), {f}, contentWidth, contentHeight);
}

const SheetFrame* ImageSheet::frame(int index) const {
    if (index < 1 || static_cast<std::size_t>(index) > frames_.size()) return nullptr;
    return &frames_[static_cast<std::size_t>(index - 1)];
}

std::optional<int> ImageSheet::frameIndex(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) {
        // insert reports true only for a name not seen before, which limits reports to one per
        // name. Without a reporter nothing is recorded, so one set later still hears of earlier
        // misses.
        if (report_ && reported_.insert(std::string(name)).second) report_(name);
        return std::nullopt;
    }
    return it->second;
}

const SheetFrame* ImageSheet::frame(std::string_view name) const {
    auto index = frameIndex(name);
    return index ? frame(*index) : nullptr;
}

std::shared_ptr<Texture> ImageSheet::texture(TextureCache& cache, const std::string& resolvedPath) const {
    // Once a texture is held, later calls ignore resolvedPath. A null result is not kept, and the
    // next call asks the cache again.
    if (!texture_) texture_ = cache.get(resolvedPath);
    return texture_;
}

}  // namespace engine
