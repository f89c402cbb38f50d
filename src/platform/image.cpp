/*
 * Shows one frame of a shared sheet and takes its size from that frame; a missing sheet or unknown
 * frame becomes frame 0, which has no size and no draw bounds.
 */
#include "platform/image.h"

namespace engine {

Image::Image(std::shared_ptr<const ImageSheet> sheet, int frame) : sheet_(std::move(sheet)) { showFrame(frame); }

std::shared_ptr<Image> Image::fromSheet(std::shared_ptr<const ImageSheet> sheet, int frame) {
    return std::shared_ptr<Image>(new Image(std::move(sheet), frame));
}

std::shared_ptr<Image> Image::fromSheet(std::shared_ptr<const ImageSheet> sheet, std::string_view name) {
    // The name is looked up before sheet is moved away in the next statement.
    const int index = sheet ? sheet->frameIndex(name).value_or(0) : 0;
    return fromSheet(std::move(sheet), index);
}

std::shared_ptr<Image> Image::fromFile(std::string path, double width, double height) {
    return fromSheet(ImageSheet::singleImage(std::move(path), width, height), 1);
}

const SheetFrame* Image::frame() const { return sheet_ ? sheet_->frame(frameNumber_) : nullptr; }

std::optional<Bounds> Image::drawBounds() const {
    if (!frame()) return std::nullopt;
    return localBox();
}

void Image::showFrame(int frame) {
    const SheetFrame* f = sheet_ ? sheet_->frame(frame) : nullptr;
    frameNumber_ = f ? frame : 0;
    // A trimmed frame gives its untrimmed size here, so trimming does not change the object's box.
    width_ = f ? f->contentWidth() : 0;
    height_ = f ? f->contentHeight() : 0;
}

}  // namespace engine
