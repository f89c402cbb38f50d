#include "art/sheet-library.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "art/sheet-catalogue.h"

namespace art {

SheetInfoLibrary::SheetInfoLibrary(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

std::shared_ptr<const SheetInfo> SheetInfoLibrary::load(std::string_view modulePath)
{
    if (const auto it = loaded_.find(modulePath); it != loaded_.end())
        return it->second;
    const auto file = descriptorFileForModule(modulePath);
    if (!file) {
        lastError_ = "not a descriptor module path: \"" + std::string(modulePath) + "\"";
        return nullptr;
    }
    const std::filesystem::path path = root_ / *file;
    std::ifstream in(path);
    if (!in) {
        lastError_ = "cannot read the descriptor " + path.string();
        return nullptr;
    }
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        lastError_ = "the descriptor " + path.string() + " is not valid JSON";
        return nullptr;
    }
    std::string error;
    auto info = SheetInfo::fromJson(data, error);
    if (!info) {
        lastError_ = "the descriptor " + path.string() + " is malformed: " + error;
        return nullptr;
    }
    auto record = std::make_shared<const SheetInfo>(std::move(*info));
    loaded_.emplace(std::string(modulePath), record);
    return record;
}

std::filesystem::path builtAssetsRoot()
{
    return std::filesystem::path(PRISMORA_BUILD_DIR) / "assets";
}

}  // namespace art
