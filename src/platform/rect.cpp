#include "platform/rect.h"

namespace engine {

std::shared_ptr<Rect> Rect::create(double width, double height) {
    return std::shared_ptr<Rect>(new Rect(width < 0 ? 0 : width, height < 0 ? 0 : height));
}

}  // namespace engine
