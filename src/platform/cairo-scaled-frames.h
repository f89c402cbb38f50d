#pragma once
// Sheet frames scaled once to the size they are drawn at. An image drawn at
// another size than its texels (the board's pieces: 68 texels shown on 51
// pixels) costs pixman a filtered sample of every pixel, every frame it is
// drawn; from a copy at that size it costs a plain copy. A size is copied
// the second frame it is asked for, so a size that changes every frame (a
// zoom) is never copied; sizes not drawn for a while go, as does everything
// past a memory limit.

#include <cstddef>
#include <map>
#include <tuple>

#include "platform/damage-region.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class ScaledFrames {
public:
    ScaledFrames() = default;
    ~ScaledFrames();
    ScaledFrames(const ScaledFrames&) = delete;
    ScaledFrames& operator=(const ScaledFrames&) = delete;

    // The texels `within` of `source` (an ARGB32 image surface) scaled by
    // `sx`, `sy` device pixels per texel (both above 0) as Cairo draws them
    // (its own filter, the frame's edge pixels padded, the frame's edge
    // smoothed where it falls between pixels), on a surface of the whole
    // pixels they cover, its corner at the frame's. Null — draw it yourself —
    // the first frame a size is asked for, or past the limit. Owned by the
    // cache, which keeps `source` alive while it holds a copy of it.
    cairo_surface_t* get(cairo_surface_t* source, const PixelRect& within, double sx, double sy);
    // A frame was drawn: sizes not asked for in the last kIdleFrames go.
    void endFrame();

    std::size_t copies() const;
    std::size_t bytes() const { return bytes_; }

    static constexpr long long kIdleFrames = 120;
    static constexpr std::size_t kByteLimit = 24u << 20;

private:
    // Source, frame, and the scale in thousandths.
    using Key = std::tuple<cairo_surface_t*, int, int, int, int, long, long>;
    struct Entry {
        cairo_surface_t* copy = nullptr;  // null while asked for once
        long long firstFrame = 0;
        long long lastFrame = 0;
    };
    void drop(std::map<Key, Entry>::iterator it);

    std::map<Key, Entry> frames_;
    long long frame_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace engine
