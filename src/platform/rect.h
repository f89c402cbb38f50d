#pragma once
// A filled rectangle: one colour or a two-colour gradient, normal or additive.

#include <optional>
#include <utility>

#include "platform/color.h"
#include "platform/display-object.h"

namespace engine {

enum class BlendMode { normal, add };

enum class GradientDirection { down, up, left, right };

struct Gradient {
    Color from{};
    Color to{};
    GradientDirection direction = GradientDirection::down;
    // A gradient between any two points of the box, in units of the box
    // (0,0 top-left, 1,1 bottom-right), e.g. corner to opposite corner.
    // When both are set they take the place of `direction`.
    std::optional<Point> start{};
    std::optional<Point> end{};

    // Where `from` and `to` lie, in units of the box.
    std::pair<Point, Point> unitPoints() const;
};

class Rect : public DisplayObject {
public:
    static std::shared_ptr<Rect> create(double width, double height);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { width_ = w < 0 ? 0 : w; }
    void setHeight(double h) override { height_ = h < 0 ? 0 : h; }

    Color fill;                        // white by default
    std::optional<Gradient> gradient;  // drawn instead of `fill` when set
    BlendMode blend = BlendMode::normal;
    std::optional<Color> stroke;
    double strokeWidth = 0;

    void setFillColor(double r, double g, double b, double a = 1) {
        fill = {r, g, b, a};
        gradient.reset();
    }
    void setFillGradient(Gradient g) { gradient = g; }
    // The box, widened by half the stroke when there is one.
    std::optional<Bounds> drawBounds() const override;

protected:
    Rect(double w, double h) : width_(w), height_(h) {}

private:
    double width_;
    double height_;
};

}  // namespace engine
