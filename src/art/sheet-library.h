#pragma once
// Loads sheet descriptors by module path ("images.game.game-assets") from
// the art folder, once per run: a second load of the same module answers the
// same record.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "art/sheet-info.h"

namespace art {

class SheetInfoLibrary {
public:
    explicit SheetInfoLibrary(std::filesystem::path assetsRoot);

    // The descriptor, or nothing when the module path is malformed or its
    // file is missing or broken; lastError then says why. A failed load is
    // tried again on the next call.
    std::shared_ptr<const SheetInfo> load(std::string_view modulePath);

    const std::string& lastError() const { return lastError_; }
    const std::filesystem::path& assetsRoot() const { return root_; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const SheetInfo>, std::less<>> loaded_;
    std::string lastError_;
};

// The art folder the build writes ("<build>/assets").
std::filesystem::path builtAssetsRoot();

}  // namespace art
