#pragma once
// An image: one frame of an image sheet (a file is a one-frame sheet), drawn
// at the frame's content size times its own size factor, with a
// multiplicative tint. An image of an unknown frame draws nothing and has
// size 0.

#include <memory>
#include <string_view>

#include "platform/color.h"
#include "platform/display-object.h"
#include "platform/image-sheet.h"

namespace engine {

class Image : public DisplayObject {
public:
    // Frame by number (from 1) or by name.
    static std::shared_ptr<Image> fromSheet(std::shared_ptr<const ImageSheet> sheet, int frame);
    static std::shared_ptr<Image> fromSheet(std::shared_ptr<const ImageSheet> sheet, std::string_view name);
    // A whole file at a content size.
    static std::shared_ptr<Image> fromFile(std::string path, double width, double height);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { width_ = w < 0 ? 0 : w; }
    void setHeight(double h) override { height_ = h < 0 ? 0 : h; }

    Color tint;  // white = untinted
    void setFillColor(double r, double g, double b, double a = 1) { tint = {r, g, b, a}; }

    const std::shared_ptr<const ImageSheet>& sheet() const { return sheet_; }
    // The frame drawn, or null when the frame is unknown.
    const SheetFrame* frame() const;
    int frameNumber() const { return frameNumber_; }
    // Nothing for an unknown frame.
    std::optional<Bounds> drawBounds() const override;

protected:
    Image(std::shared_ptr<const ImageSheet> sheet, int frame);
    // Shows another frame of the same sheet (sprites), resizing to it.
    void showFrame(int frame);

private:
    std::shared_ptr<const ImageSheet> sheet_;
    int frameNumber_ = 0;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace engine
