#pragma once
// Loads sheet descriptors by module path ("images.game.game-assets") from
// the art folder, once per run: a second load of the same module answers the
// same record.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "art/sheet-info.h"

namespace art {

class SheetInfoLibrary {
public:
    // Reads a file by its path relative to the art folder; nothing when it
    // cannot be read.
    using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;

    // Descriptors from files under the folder.
    explicit SheetInfoLibrary(std::filesystem::path assetsRoot);
    explicit SheetInfoLibrary(Reader reader);

    // The descriptor, or nothing when the module path is malformed or its
    // file is missing or broken; lastError then says why. A failed load is
    // tried again on the next call.
    std::shared_ptr<const SheetInfo> load(std::string_view modulePath);

    const std::string& lastError() const { return lastError_; }

private:
    Reader read_;
    std::map<std::string, std::shared_ptr<const SheetInfo>, std::less<>> loaded_;
    std::string lastError_;
};

// The art folder the build writes ("<build>/assets").
std::filesystem::path builtAssetsRoot();

}  // namespace art
