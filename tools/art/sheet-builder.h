#pragma once
// Draws the frames of one catalogue sheet at the three resolutions, trims
// them where the catalogue says so, packs them and writes the packed images
// with their descriptors.

#include <filesystem>
#include <string>

#include "art/sheet-catalogue.h"
#include "raster.h"

namespace sheetbuilder {

struct Result {
    std::string imagePath;
    raster::Surface plain;  // the packed plain image, for the contact sheet
    int files = 0;
};

Result buildSheet(const art::SheetEntry& sheet, const std::filesystem::path& outRoot);

// A strip of equal frames at the three resolutions.
Result buildStrip(const art::StripEntry& strip, const std::filesystem::path& outRoot);

}  // namespace sheetbuilder
