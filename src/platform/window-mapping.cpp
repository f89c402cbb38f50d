/*
 * Fits a frame into a window with one scale for both axes and centres it.
 */
#include "platform/window-mapping.h"

#include <algorithm>

namespace engine {

Letterbox fitLetterbox(int screenW, int screenH, int windowW, int windowH) {
    Letterbox box;
    // The default box keeps scale 1, so toScreenX and toScreenY still have a usable divisor.
    if (screenW <= 0 || screenH <= 0 || windowW <= 0 || windowH <= 0) return box;
    // A 400x800 screen in an 800x800 window gives min(2, 1) = 1, and offsetX 200.
    box.scale = std::min(static_cast<double>(windowW) / screenW, static_cast<double>(windowH) / screenH);
    box.width = screenW * box.scale;
    box.height = screenH * box.scale;
    box.offsetX = (windowW - box.width) / 2;
    box.offsetY = (windowH - box.height) / 2;
    return box;
}

}  // namespace engine
