/*
 * Sizes a clipping group and works out which part of its children can show.
 */
#include "platform/container.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Container> Container::create(double width, double height) {
    // The constructor is protected, which std::make_shared could not reach.
    return std::shared_ptr<Container>(new Container(width < 0 ? 0 : width, height < 0 ? 0 : height));
}

bool Container::hitsPoint(double cx, double cy) const { return DisplayObject::hitsPoint(cx, cy); }

std::optional<Bounds> Container::contentBounds() const {
    auto children = Group::contentBounds();
    if (!children) return std::nullopt;
    const Bounds clip = DisplayObject::contentBounds().value();
    Bounds out{std::max(children->xMin, clip.xMin), std::max(children->yMin, clip.yMin),
               std::min(children->xMax, clip.xMax), std::min(children->yMax, clip.yMax)};
    // Children wholly outside leave an inverted box, so nothing; those that just touch the edge
    // keep a box of zero width or height.
    if (out.xMin > out.xMax || out.yMin > out.yMax) return std::nullopt;
    return out;
}

}  // namespace engine
