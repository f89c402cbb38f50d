#pragma once
// Tinted copies of sheet frames: the frame's pixels multiplied by a colour,
// made once and kept while the texture lives, so a tinted image costs a plain
// paint each frame. The game tints with a handful of colours; the cache is
// emptied when it grows past a limit all the same.

#include <map>
#include <memory>
#include <tuple>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class CairoTexture;
struct Color;

class TintedFrames {
public:
    TintedFrames() = default;
    ~TintedFrames();
    TintedFrames(const TintedFrames&) = delete;
    TintedFrames& operator=(const TintedFrames&) = delete;

    // The pixels x0..x1, y0..y1 of the texture multiplied by the tint's
    // colour (its alpha is left to the caller). Owned by the cache.
    cairo_surface_t* get(const std::shared_ptr<CairoTexture>& texture, int x0, int y0, int x1, int y1,
                         const Color& tint);
    std::size_t size() const { return frames_.size(); }

    static constexpr std::size_t kLimit = 512;

private:
    using Key = std::tuple<const CairoTexture*, int, int, int, int, int, int, int>;
    struct Entry {
        std::weak_ptr<CairoTexture> texture;  // a new texture at the same address is not this one
        cairo_surface_t* surface = nullptr;
    };
    void clear();

    std::map<Key, Entry> frames_;
};

}  // namespace engine
