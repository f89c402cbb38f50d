#pragma once
// datablock ("scripts/datablock"): holder of the five image sheets that
// several screens share (common, game, localized, wheel, help), each as its
// descriptor and the engine sheet built from it, and the factory of the
// short effect sprites cut from strip images.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "art/sheet-info.h"
#include "art/sheet-library.h"
#include "platform/image-sheet.h"
#include "platform/sprite.h"
#include "shell/shell-services.h"

namespace engine {
class Engine;
class Image;
}  // namespace engine

// The nine interface codes map to the eight file codes of the localized
// sheets; an absent code, and any code outside the nine, give "en".
std::string localizedFileCode(std::optional<std::string_view> languageCode);

// The engine sheet of a descriptor's frame table (the names included, so
// images can also be cut by name).
std::shared_ptr<engine::ImageSheet> buildImageSheet(const std::string& imagePath, const art::SheetInfo& info);

// An image of the named frame; an unknown name or an absent sheet gives an
// image that draws nothing.
std::shared_ptr<engine::Image> frameImage(const std::shared_ptr<const engine::ImageSheet>& sheet,
                                          const art::SheetInfo* info, std::string_view frameName);

class Datablock : public SheetSource {
public:
    // Descriptors come from the library when given (shared with the screens
    // that load their own sheets), else from the engine's resources.
    explicit Datablock(engine::Engine& engine, std::shared_ptr<art::SheetInfoLibrary> library = nullptr);

    void loadCommonAssets();
    void unloadCommonAssets();  // drops the sheet; the descriptor stays
    void loadGameAssets();
    void unloadGameAssets();  // drops the sheet; the descriptor stays
    // Always drops the held localized sheet and builds a new one.
    void loadLocalizedAssets(std::optional<std::string_view> languageCode);
    void unloadLocalizedAssets();  // drops the sheet; the descriptor stays
    void loadWheelAssets();
    void unloadWheelAssets();  // drops the sheet and its descriptor
    void loadHelpAssets();
    void unloadHelpAssets();  // drops the sheet and its descriptor

    // The ten fields: each absent until loaded.
    const std::shared_ptr<const engine::ImageSheet>& commonSheet() const { return common_.sheet; }
    const std::shared_ptr<const art::SheetInfo>& commonSheetInfo() const { return common_.info; }
    const std::shared_ptr<const engine::ImageSheet>& gameSheet() const { return game_.sheet; }
    const std::shared_ptr<const art::SheetInfo>& gameSheetInfo() const { return game_.info; }
    const std::shared_ptr<const engine::ImageSheet>& localizedSheet() const { return localized_.sheet; }
    const std::shared_ptr<const art::SheetInfo>& localizedSheetInfo() const { return localized_.info; }
    const std::shared_ptr<const engine::ImageSheet>& wheelSheet() const { return wheel_.sheet; }
    const std::shared_ptr<const art::SheetInfo>& wheelSheetInfo() const { return wheel_.info; }
    const std::shared_ptr<const engine::ImageSheet>& helpSheet() const { return help_.sheet; }
    const std::shared_ptr<const art::SheetInfo>& helpSheetInfo() const { return help_.info; }
    // The file code of the held localized sheet ("" before the first load).
    const std::string& localizedFileCode() const { return localizedCode_; }

    // Effect sprites: each call builds a new strip sheet and a new sprite,
    // stopped on the first frame of its first sequence, in no group.
    std::shared_ptr<engine::Sprite> createAttentionEffectAnim() const;
    std::shared_ptr<engine::Sprite> createLifeEarnedEffectAnim() const;
    std::shared_ptr<engine::Sprite> createStopFeederEffectAnim() const;
    std::shared_ptr<engine::Sprite> createStopFeederEffectEndAnim() const;
    // 1 red, 2 yellow, 3 blue, any other value brown.
    std::shared_ptr<engine::Sprite> createGiftBagOpenEffectAnim(int bagColour) const;
    // 2 green, 3 blue, any other value the plain box.
    std::shared_ptr<engine::Sprite> createGiftBoxOpenEffectAnim(int boxColour) const;
    // Sequences "normal" and "random" (the frames shuffled once, here).
    std::shared_ptr<engine::Sprite> createEffectLineFireAnim() const;
    std::shared_ptr<engine::Sprite> createEffectBlowingAnim() const;
    // 3 gold, 2 silver, 1 (and anything else) bronze.
    std::shared_ptr<engine::Sprite> createDestroyLockAnim(int lockKind) const;

    // The sheets by key for the screens: "common", "game", "help", "wheel"
    // and "localized" are the held ones (loaded first when not held; the
    // localized one in the language last loaded, else English); "dialog",
    // "menu", "shop" and "shop-tabs" are built anew from their descriptors
    // for the screen that asks; any other key gives null.
    std::shared_ptr<const engine::ImageSheet> sheet(const std::string& key) override;

    // The grid sheet of any strip image of the catalogue (the effects, the
    // menu globe, the Panic-event strips); null for a path outside it.
    static std::shared_ptr<const engine::ImageSheet> stripSheet(std::string_view imagePath);

private:
    struct Held {
        std::shared_ptr<const engine::ImageSheet> sheet;
        std::shared_ptr<const art::SheetInfo> info;
    };
    // Builds the held sheet of a catalogue sheet, reading its descriptor
    // once; an unreadable descriptor leaves a sheet without frames.
    void load(Held& held, const std::string& sheetKey);
    std::shared_ptr<engine::Sprite> oneShot(std::string_view imagePath, const char* sequence) const;

    engine::Engine& engine_;
    std::shared_ptr<art::SheetInfoLibrary> library_;
    Held common_, game_, localized_, wheel_, help_;
    std::string localizedCode_;
    // What was logged: sheets without a descriptor, missing frame names.
    std::set<std::string, std::less<>> reported_;
};
