/*
 * Builds image sheets from the art catalogue's specs on first request and caches them by catalogue
 * key, with the language folded into the key of the localized sheet.
 */
#include "shell/catalogue-sheets.h"

#include "art/sheet-catalogue.h"

namespace {

// Frames stacked in one column: where each lies on the packed image is the
// descriptor's business; here only the names and sizes matter.
std::shared_ptr<const engine::ImageSheet> fromSpec(const art::SheetSpec& spec) {
    std::vector<engine::SheetFrame> frames;
    std::map<std::string, int, std::less<>> names;
    double y = 0;
    for (const auto& f : spec.frames) {
        frames.push_back({.x = 0, .y = y, .width = double(f.width), .height = double(f.height)});
        // Taken after the push, so indices start at 1: the first frame is 1, not 0.
        names[f.name] = static_cast<int>(frames.size());
        y += f.height;
    }
    return engine::ImageSheet::fromFrames(spec.imagePath, std::move(frames), spec.contentWidth,
                                          spec.contentHeight, std::move(names));
}

}  // namespace

std::shared_ptr<const engine::ImageSheet> CatalogueSheets::sheet(const std::string& key) {
    const std::string catalogueKey = key == "localized" ? "localized-" + language_ : key;
    auto it = loaded_.find(catalogueKey);
    if (it != loaded_.end()) return it->second;
    const art::SheetSpec* spec = art::findSheet(catalogueKey);
    // A language without its own sheet gets the English one, cached under the requested language's
    // key. Keys that find nothing are not cached and are looked up again next time.
    if (!spec && key == "localized") spec = art::findSheet("localized-en");
    if (!spec) return nullptr;
    auto sheet = fromSpec(*spec);
    loaded_[catalogueKey] = sheet;
    return sheet;
}

void CatalogueSheets::setLanguage(std::string code) { language_ = std::move(code); }
