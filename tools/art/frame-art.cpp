/*
 * Picks a frame's painter by its sheet's key: "game" goes to gameFrame, "localized-fr" to
 * wordFrame with "fr", and any other key to interfaceFrame.
 */
#include "frame-art.h"

namespace frameart {

raster::Painter sheetFramePainter(const art::SheetEntry& sheet, const art::FrameEntry& frame) {
    if (sheet.key == "game") return gameFrame(frame);
    constexpr std::string_view localized = "localized-";
    if (sheet.key.compare(0, localized.size(), localized) == 0)
        return wordFrame(std::string_view(sheet.key).substr(localized.size()), frame);
    return interfaceFrame(sheet.key, frame);
}

}  // namespace frameart
