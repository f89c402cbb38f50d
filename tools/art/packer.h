#pragma once
// Packs rectangles into a fixed area (maximal free rectangles, best short
// side fit). Deterministic: the same input always gives the same layout.

#include <optional>
#include <vector>

namespace packer {

struct Size {
    int width = 0;
    int height = 0;
};

struct Placement {
    int x = 0;
    int y = 0;
};

// Places every rectangle (with padding between rectangles, none at the
// image's edges) or gives nothing when they do not all fit.
std::optional<std::vector<Placement>> pack(const std::vector<Size>& sizes, int areaWidth, int areaHeight, int padding);

}  // namespace packer
