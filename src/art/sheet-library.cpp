/*
 * Turns a module path into a shared sheet record: the path becomes a file name, the reader
 * supplies its text, and the JSON parser and SheetInfo::fromJson do the rest. A step that fails
 * sets lastError_ and returns null, and a later success does not clear that text, so it counts
 * only after a null result. Only finished records enter loaded_.
 */
#include "art/sheet-library.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "art/sheet-catalogue.h"

namespace art {

SheetInfoLibrary::SheetInfoLibrary(std::filesystem::path assetsRoot)
    : read_([root = std::move(assetsRoot)](const std::string& relative) -> std::optional<std::string> {
          std::ifstream in(root / relative, std::ios::binary);
          if (!in) return std::nullopt;
          return std::string(std::istreambuf_iterator<char>(in), {});
      }) {}

SheetInfoLibrary::SheetInfoLibrary(Reader reader) : read_(std::move(reader)) {}

std::shared_ptr<const SheetInfo> SheetInfoLibrary::load(std::string_view modulePath) {
    // The map's transparent comparator lets the string_view be looked up without building a
    // string.
    if (const auto it = loaded_.find(modulePath); it != loaded_.end()) return it->second;
    const auto file = descriptorFileForModule(modulePath);
    if (!file) {
        lastError_ = "not a descriptor module path: \"" + std::string(modulePath) + "\"";
        return nullptr;
    }
    const std::optional<std::string> text = read_ ? read_(*file) : std::nullopt;
    if (!text) {
        lastError_ = "cannot read the descriptor " + *file;
        return nullptr;
    }
    // With exceptions switched off by the last argument, bad text gives a discarded value.
    const nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) {
        lastError_ = "the descriptor " + *file + " is not valid JSON";
        return nullptr;
    }
    std::string error;
    auto info = SheetInfo::fromJson(data, error);
    if (!info) {
        lastError_ = "the descriptor " + *file + " is malformed: " + error;
        return nullptr;
    }
    auto record = std::make_shared<const SheetInfo>(std::move(*info));
    loaded_.emplace(std::string(modulePath), record);
    return record;
}

std::filesystem::path builtAssetsRoot() { return std::filesystem::path(PRISMORA_BUILD_DIR) / "assets"; }

}  // namespace art
