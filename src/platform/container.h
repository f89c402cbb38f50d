#pragma once
// A group that clips its children to its own box of width x height.
// Children are placed relative to the container's origin (its anchor point).

#include "platform/group.h"

namespace engine {

class Container : public Group {
public:
    static std::shared_ptr<Container> create(double width, double height);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { width_ = w < 0 ? 0 : w; }
    void setHeight(double h) override { height_ = h < 0 ? 0 : h; }
    bool clipsChildren() const override { return true; }
    bool hitsPoint(double cx, double cy) const override;
    // Children's bounds cut to the clip box.
    std::optional<Bounds> contentBounds() const override;

protected:
    Container(double w, double h) : width_(w), height_(h) {}

private:
    double width_;
    double height_;
};

}  // namespace engine
