#pragma once
// CatalogueSheets: the image sheets of the app built from the art catalogue's
// frame table, each loaded once and kept for the run. The localized sheet is
// the one of the language given.

#include <map>
#include <memory>
#include <string>

#include "platform/image-sheet.h"
#include "shell/shell-services.h"

class CatalogueSheets : public SheetSource {
public:
    explicit CatalogueSheets(std::string languageCode = "en") : language_(std::move(languageCode)) {}
    std::shared_ptr<const engine::ImageSheet> sheet(const std::string& key) override;
    void setLanguage(std::string code);

private:
    std::string language_;
    std::map<std::string, std::shared_ptr<const engine::ImageSheet>> loaded_;
};
