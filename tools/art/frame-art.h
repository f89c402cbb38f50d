#pragma once
// Which drawing makes which frame: the painter of every catalogue frame, the
// frames of the strip images and the single images of the screens.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "art/sheet-catalogue.h"
#include "raster.h"

namespace frameart {

raster::Painter sheetFramePainter(const art::SheetEntry& sheet, const art::FrameEntry& frame);

// Paints frame n (from 1) of a strip in content units of one frame.
void paintStripFrame(cairo_t* cr, const art::StripEntry& strip, int n);

struct SingleImage {
    std::string path;  // "images/menu/menu-bg.png"
    int width = 0;
    int height = 0;
    raster::Painter paint;
};
std::vector<SingleImage> singleImages();

// Painters by sheet, in their own files.
raster::Painter gameFrame(const art::FrameEntry& frame);
raster::Painter interfaceFrame(std::string_view sheetKey, const art::FrameEntry& frame);
raster::Painter wordFrame(std::string_view languageCode, const art::FrameEntry& frame);
// Reads the languages' catalogues ("fr.mo", ...) the word buttons take their
// words from; before any word frame is drawn. Throws when one is unreadable.
void loadWordCatalogues(const std::filesystem::path& dir);

}  // namespace frameart
