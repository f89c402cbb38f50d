/*
 * Builds the image sheets the screens draw from and the sprites of short effects. A sheet passes
 * through load(), which finds its catalogue entry, gets the descriptor from the library, turns the
 * frame table into an engine sheet and keeps both in a Held. The loaders for the shared sheets
 * wrap load(), and sheet() reaches them by key, loading on demand. Effects skip the descriptors:
 * they cut a strip image into a grid through stripSheet() and add frame sequences. reported_ is
 * shared by the sheets so that a missing descriptor or frame name is logged once.
 */
#include "shell/datablock.h"

#include <numeric>

#include "art/sheet-catalogue.h"
#include "common/utils.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "shell/languages.h"

namespace {

// What a sheet whose descriptor cannot be read holds: no frames, so every
// name gives no position and every image of it draws nothing.
std::shared_ptr<const art::SheetInfo> emptyInfo() {
    // One shared instance, because load() compares pointers with it to tell a sheet that has no
    // descriptor.
    static const auto empty = std::make_shared<const art::SheetInfo>(art::SheetTable{{}, 1, 1}, art::FrameIndex{});
    return empty;
}

}  // namespace

std::string localizedFileCode(std::optional<std::string_view> languageCode) {
    const LanguageInfo* language = languageCode ? findLanguage(*languageCode) : nullptr;
    return language ? std::string(language->fileCode) : "en";
}

std::shared_ptr<engine::ImageSheet> buildImageSheet(const std::string& imagePath, const art::SheetInfo& info) {
    const art::SheetTable& table = info.getSheet();
    std::vector<engine::SheetFrame> frames;
    frames.reserve(table.frames.size());
    // The order of the table is kept, as the name index refers to frames by position.
    for (const art::SheetFrame& f : table.frames) {
        engine::SheetFrame frame;
        frame.x = f.x;
        frame.y = f.y;
        frame.width = f.width;
        frame.height = f.height;
        if (f.source) {
            frame.trimmed = true;
            frame.sourceX = f.source->sourceX;
            frame.sourceY = f.source->sourceY;
            frame.sourceWidth = f.source->sourceWidth;
            frame.sourceHeight = f.source->sourceHeight;
        }
        frames.push_back(frame);
    }
    std::map<std::string, int, std::less<>> names(info.frameIndex().begin(), info.frameIndex().end());
    return engine::ImageSheet::fromFrames(imagePath, std::move(frames), table.sheetContentWidth,
                                          table.sheetContentHeight, std::move(names));
}

std::shared_ptr<engine::Image> frameImage(const std::shared_ptr<const engine::ImageSheet>& sheet,
                                          const art::SheetInfo* info, std::string_view frameName) {
    // The descriptor alone decides the position; the sheet's own lookup below serves only to
    // report.
    const std::optional<int> position = info ? info->getFrameIndex(frameName) : std::nullopt;
    if (!position && sheet) sheet->frameIndex(frameName);  // the sheet says once that it lacks the name
    return engine::Image::fromSheet(sheet, position.value_or(0));
}

Datablock::Datablock(engine::Engine& engine, std::shared_ptr<art::SheetInfoLibrary> library)
    : engine_(engine), library_(std::move(library)) {
    if (!library_) {
        // The reader keeps a reference to the engine's resources, so the engine must outlive this
        // object.
        library_ = std::make_shared<art::SheetInfoLibrary>(
            [&resources = engine.resources()](const std::string& relative) { return resources.read(relative); });
    }
}

// The key must be in the art catalogue, as the entry is used straight away. The descriptor is read
// only when the Held has none, so loading the game sheet after an unload rebuilds it from the
// descriptor still held. A failed read is kept as well, in the form of emptyInfo(), and is not
// tried again until the Held loses its info.
void Datablock::load(Held& held, const std::string& sheetKey) {
    const art::SheetEntry& entry = *art::findSheet(sheetKey);
    const std::string& imagePath = entry.imagePath;
    if (!held.info) {
        held.info = library_->load(entry.modulePath);
        if (!held.info) {
            // Said once per sheet: the dialog, menu and shop sheets are built
            // anew for every screen that asks.
            if (reported_.insert(imagePath).second)
                engine_.log().print("datablock: " + library_->lastError() + "; the sheet " + imagePath +
                                    " has no frames");
            held.info = emptyInfo();
        }
    }
    auto sheet = buildImageSheet(imagePath, *held.info);
    // A frame name the sheet lacks is said once per sheet and name; a sheet
    // without its descriptor has said so already.
    if (held.info != emptyInfo()) {
        // The reporter captures this, so the Datablock has to outlive name lookups on the sheets
        // it hands out.
        sheet->setMissingFrameReporter([this, imagePath](std::string_view name) {
            // The newline keeps these entries apart from the bare image paths that mark missing
            // descriptors in the same set.
            if (reported_.insert(imagePath + '\n' + std::string(name)).second)
                engine_.log().print("datablock: the sheet " + imagePath + " has no frame " + quotedForLog(name));
        });
    }
    held.sheet = std::move(sheet);
}

void Datablock::loadCommonAssets() {
    if (!common_.sheet) load(common_, "common");
}

void Datablock::unloadCommonAssets() { common_.sheet.reset(); }

void Datablock::loadGameAssets() {
    if (!game_.sheet) load(game_, "game");
}

void Datablock::unloadGameAssets() { game_.sheet.reset(); }

void Datablock::loadLocalizedAssets(std::optional<std::string_view> languageCode) {
    unloadLocalizedAssets();
    if (languageCode && !isInterfaceLanguageCode(*languageCode))
        engine_.log().print("datablock: no interface language " + quotedForLog(*languageCode) +
                            "; using the English sheet");
    // Only the eight known file codes ever reach a path.
    const std::string code = ::localizedFileCode(languageCode);
    // The descriptor is kept when the file code is unchanged, so reloading the same language
    // rebuilds only the sheet. On a change it must go, or load() would pair the new image with the
    // old language's frames.
    if (code != localizedCode_) localized_.info.reset();
    localizedCode_ = code;
    load(localized_, "localized-" + code);
}

void Datablock::unloadLocalizedAssets() { localized_.sheet.reset(); }

void Datablock::loadWheelAssets() {
    if (!wheel_.sheet) load(wheel_, "wheel");
}

void Datablock::unloadWheelAssets() { wheel_ = {}; }

void Datablock::loadHelpAssets() {
    if (!help_.sheet) load(help_, "help");
}

void Datablock::unloadHelpAssets() { help_ = {}; }

std::shared_ptr<const engine::ImageSheet> Datablock::sheet(const std::string& key) {
    // Each row ties a key to a loader and the Held it fills, through member pointers; the two must
    // belong to the same sheet, since the loader runs first and the Held is then read.
    struct Shared {
        const char* key;
        void (Datablock::*load)();
        Held Datablock::*held;
    };
    static constexpr Shared shared[] = {{"common", &Datablock::loadCommonAssets, &Datablock::common_},
                                        {"game", &Datablock::loadGameAssets, &Datablock::game_},
                                        {"help", &Datablock::loadHelpAssets, &Datablock::help_},
                                        {"wheel", &Datablock::loadWheelAssets, &Datablock::wheel_}};
    for (const Shared& s : shared)
        if (key == s.key) {
            (this->*s.load)();
            return (this->*s.held).sheet;
        }
    if (key == "localized") {
        if (!localized_.sheet) {
            // The language last loaded; the file code of a language is also its interface code, but for English.
            const std::string last = localizedCode_;
            loadLocalizedAssets(last.empty() || last == "en" ? std::nullopt : std::optional<std::string_view>(last));
        }
        return localized_.sheet;
    }
    if (key == "dialog" || key == "menu" || key == "shop" || key == "shop-tabs") {
        // The Held is local, so nothing of the sheet stays here and two calls with one key give
        // two sheets; reported_ still keeps their log lines to one.
        Held own;
        load(own, key);
        return own.sheet;
    }
    return nullptr;
}

std::shared_ptr<const engine::ImageSheet> Datablock::stripSheet(std::string_view imagePath) {
    const art::StripEntry* strip = art::findStrip(imagePath);
    if (!strip) return nullptr;
    // The sheet gets the catalogue's path, not the caller's view, which may point into a temporary
    // string.
    return engine::ImageSheet::fromGrid(strip->imagePath,
                                        {double(strip->frameWidth), double(strip->frameHeight), strip->frameCount},
                                        strip->contentWidth, strip->contentHeight);
}

std::shared_ptr<engine::Sprite> Datablock::oneShot(std::string_view imagePath, const char* sequence) const {
    // A strip passed here must have at least 8 frames, as the sequence plays frames 1 to 8 once.
    return engine::Sprite::create(stripSheet(imagePath),
                                  {{.name = sequence, .start = 1, .count = 8, .time = 500, .loopCount = 1}});
}

std::shared_ptr<engine::Sprite> Datablock::createAttentionEffectAnim() const {
    // Frames 1 and 8 are never shown: the flash shrinks from 7 to 2 and grows back to 6.
    return engine::Sprite::create(
        stripSheet("images/effects/attention-effect.png"),
        {{.name = "noLoop", .frames = {7, 6, 5, 4, 3, 2, 3, 4, 5, 6}, .time = 500, .loopCount = 1}});
}

std::shared_ptr<engine::Sprite> Datablock::createLifeEarnedEffectAnim() const {
    return engine::Sprite::create(stripSheet("images/effects/live-piece-animation.png"),
                                  {{.name = "flare", .start = 1, .count = 16, .time = 1500, .loopCount = 0}});
}

std::shared_ptr<engine::Sprite> Datablock::createStopFeederEffectAnim() const {
    return oneShot("images/effects/stop-effect.png", "noLoop");
}

std::shared_ptr<engine::Sprite> Datablock::createStopFeederEffectEndAnim() const {
    return oneShot("images/effects/stop-effect-end.png", "noLoop");
}

std::shared_ptr<engine::Sprite> Datablock::createGiftBagOpenEffectAnim(int bagColour) const {
    // The path built from the colour has to be in the strip catalogue, or stripSheet() gives the
    // sprite a null sheet.
    const char* colour = bagColour == 1 ? "red" : bagColour == 2 ? "yellow" : bagColour == 3 ? "blue" : "brown";
    return oneShot(std::string("images/effects/gift-bag-") + colour + "-open.png", "noLoop");
}

std::shared_ptr<engine::Sprite> Datablock::createGiftBoxOpenEffectAnim(int boxColour) const {
    // Box 1 of the daily gift's dialog takes the last branch, as would 0 or 4.
    const char* path = boxColour == 2   ? "images/effects/gift-box-green-open.png"
                       : boxColour == 3 ? "images/effects/gift-box-blue-open.png"
                                        : "images/effects/gift-box-open.png";
    return oneShot(path, "noLoop");
}

std::shared_ptr<engine::Sprite> Datablock::createEffectLineFireAnim() const {
    // Filled with 1 to 8 and then shuffled, so "random" shows every frame exactly once; the order
    // is fixed per sprite, and a replay repeats it.
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 1);
    utils::shuffleArray(order, engine_.random());
    return engine::Sprite::create(stripSheet("images/effects/effect-line-fire.png"),
                                  {{.name = "normal", .start = 1, .count = 8, .time = 500, .loopCount = 1},
                                   {.name = "random", .frames = std::move(order), .time = 500, .loopCount = 1}});
}

std::shared_ptr<engine::Sprite> Datablock::createEffectBlowingAnim() const {
    return oneShot("images/effects/blowing-piece-animation.png", "noLoop");
}

std::shared_ptr<engine::Sprite> Datablock::createDestroyLockAnim(int lockKind) const {
    const char* metal = lockKind == 3 ? "gold" : lockKind == 2 ? "silver" : "bronze";
    return oneShot(std::string("images/effects/destroy-lock-") + metal + ".png", "noLoop");
}
