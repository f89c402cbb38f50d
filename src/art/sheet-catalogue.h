#pragma once
// The packed images of the game and the frames each must hold: names, sizes
// in content units (the untrimmed size of a trimmed frame), whether the packer
// trims them, and the content size of the packed image. The art tool packs by
// this catalogue and the run-time loads sheets by its paths.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct FrameEntry {
    std::string name;
    int width = 0;
    int height = 0;
    bool trimmed = false;
};

// A companion's source size that is not the exact multiple of the plain one.
struct SourceSizeOverride {
    int scale = 2;  // 2 or 4
    std::string frame;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

struct SheetEntry {
    std::string key;         // "dialog", "game", "localized-de", ...
    std::string imagePath;   // "images/dialog/dialog-assets.png"
    std::string modulePath;  // "images.dialog.dialog-assets"
    int contentWidth = 0;    // 0: the packer picks the smallest power of two that fits
    int contentHeight = 0;
    std::vector<FrameEntry> frames;  // in frame order (byte order of "name.png")
    std::vector<SourceSizeOverride> sourceOverrides;
    // Trimmed frames that keep source fields even when nothing was cut away.
    bool alwaysWriteSource = false;

    const FrameEntry* findFrame(std::string_view name) const;
};

// A strip image of equal frames, numbered from 1 left to right, row by row.
struct StripEntry {
    std::string imagePath;
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 0;
    int rows = 0;
    int frameCount = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};

// Every packed image; the game sheet's frames come from game-sheet.h.
const std::vector<SheetEntry>& sheetCatalogue();
const SheetEntry* findSheet(std::string_view key);

// Strip images: the effect sprites, the menu globe, the Panic-event strips.
const std::vector<StripEntry>& stripCatalogue();
const StripEntry* findStrip(std::string_view imagePath);

// The language file codes that have a localized sheet, in byte order.
const std::vector<std::string>& localizedFileCodes();

// True when the two names stand in this order in a sheet: byte order of the
// file names "a.png" and "b.png".
bool frameNameLess(std::string_view a, std::string_view b);

// "images.dialog.dialog-assets" with scale 2 -> "images.dialog.dialog-assets@2x";
// scale 1 gives the path unchanged. The same for image paths before ".png".
std::string companionModulePath(std::string_view modulePath, int scale);
std::string companionImagePath(std::string_view imagePath, int scale);

// A module path is dot-separated components of letters, digits, '_', '-' and
// '@'; the descriptor file is the path with '/' for '.' and ".json" appended.
// Anything else (empty parts, "..", slashes) gives nothing.
std::optional<std::string> descriptorFileForModule(std::string_view modulePath);

}  // namespace art
