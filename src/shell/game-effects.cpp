#include "shell/game-effects.h"

#include <string>
#include <utility>

#include "board/panic-events.h"
#include "platform/image.h"
#include "shell/datablock.h"

GameEffects::GameEffects(const Datablock& datablock, std::function<void()> shake)
    : datablock_(datablock), shake_(std::move(shake)) {}

std::shared_ptr<engine::Sprite> GameEffects::createEffectLineFireAnim() { return datablock_.createEffectLineFireAnim(); }

std::shared_ptr<engine::Sprite> GameEffects::createEffectBlowingAnim() { return datablock_.createEffectBlowingAnim(); }

std::shared_ptr<engine::Sprite> GameEffects::createStopFeederEffectAnim() {
    return datablock_.createStopFeederEffectAnim();
}

std::shared_ptr<engine::Sprite> GameEffects::createStopFeederEffectEndAnim() {
    return datablock_.createStopFeederEffectEndAnim();
}

void GameEffects::shakeScreen() {
    if (shake_) shake_();
}

std::shared_ptr<engine::Sprite> GameBoardEffects::createDestroyLockAnim(int level) {
    return datablock_.createDestroyLockAnim(level);
}

std::shared_ptr<engine::Sprite> GameBoardEffects::createAttentionEffectAnim() {
    return datablock_.createAttentionEffectAnim();
}

void givePanicEventsArt(PanicEvents& events, Datablock& datablock) {
    datablock.loadGameAssets();
    // The sheet the creatures are drawn from stays theirs even if the
    // datablock drops it later; images already drawn keep it too.
    auto sheet = datablock.gameSheet();
    auto info = datablock.gameSheetInfo();
    events.setImageMakers(
        [sheet, info](std::string_view frame) -> std::shared_ptr<engine::DisplayObject> {
            return frameImage(sheet, info.get(), frame);
        },
        [](const std::string& path, const engine::SpriteSequence& sequence) -> std::shared_ptr<engine::DisplayObject> {
            auto strip = Datablock::stripSheet(path);
            if (!strip) return nullptr;
            return engine::Sprite::create(strip, {sequence});
        });
}
