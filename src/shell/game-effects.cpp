/*
 * Answers the effect requests of the special pieces, the board and the level code by passing them
 * on: sprites come from the datablock and go back to the caller to place, while particles come
 * from the effect generator and go into the group the caller hands over. The effect classes keep
 * references, so the datablock, the generator and the screen parts must outlive them. The grid and
 * the shake callback may be unset, and a request for either then does nothing. panicEventsArt
 * returns closures instead, which share ownership of the sheet they draw from.
 */
#include "shell/game-effects.h"

#include <string>
#include <utility>

#include "board/panic-events.h"
#include "levels/effect-generator.h"
#include "levels/shine-effect-manager.h"
#include "platform/emitter.h"
#include "platform/group.h"
#include "platform/image.h"
#include "shell/datablock.h"
#include "shell/item-manager.h"
#include "shell/shell-services.h"

namespace {

// The slow feeder's snow: an emitter placed at once, emitting only while on.
class EmitterSnow : public FeederSnow {
public:
    // Stopped at once, so a newly placed emitter gives no snow until the feeder calls start().
    explicit EmitterSnow(std::shared_ptr<engine::ParticleEmitter> emitter) : emitter_(std::move(emitter)) {
        emitter_->stop();
    }
    // Dropping the handle also takes the emitter off the screen, so an owner that forgets remove()
    // leaves no snow behind. After an explicit remove() this calls removeSelf() a second time.
    ~EmitterSnow() override { remove(); }
    void start() override { emitter_->start(); }
    void stop() override { emitter_->stop(); }
    void remove() override { emitter_->removeSelf(); }

private:
    std::shared_ptr<engine::ParticleEmitter> emitter_;
};

}  // namespace

GameEffects::GameEffects(const Datablock& datablock, EffectGenerator& particles, std::function<void()> shake)
    : datablock_(datablock), particles_(particles), shake_(std::move(shake)) {}

void GameEffects::createNukeEffect(double x, double y, engine::Group& group) {
    particles_.createNukeEffect(x, y, group);
}

std::unique_ptr<FeederSnow> GameEffects::createSnowFlakeEffect(double x, double y, engine::Group& group) {
    auto emitter = particles_.createSnowFlakeEffect();
    // Without an emitter there is no handle either, so callers must be ready for null.
    if (!emitter) return nullptr;
    emitter->setPosition(x, y);
    group.insert(emitter);
    // The group and the returned handle now share the emitter: the group draws it, the handle
    // switches and removes it.
    return std::make_unique<EmitterSnow>(std::move(emitter));
}

std::shared_ptr<engine::Sprite> GameEffects::createEffectLineFireAnim() {
    return datablock_.createEffectLineFireAnim();
}

std::shared_ptr<engine::Sprite> GameEffects::createEffectBlowingAnim() { return datablock_.createEffectBlowingAnim(); }

std::shared_ptr<engine::Sprite> GameEffects::createStopFeederEffectAnim() {
    return datablock_.createStopFeederEffectAnim();
}

std::shared_ptr<engine::Sprite> GameEffects::createStopFeederEffectEndAnim() {
    return datablock_.createStopFeederEffectEndAnim();
}

void GameEffects::collectItem(int itemId, double x, double y) {
    if (grid_) grid_->collectItem(itemId, x, y);
}

void GameEffects::shakeScreen() {
    if (shake_) shake_();
}

// The generator takes the piece value last, after the group, while this interface takes it first.
void GameBoardEffects::createPieceDestroyEffect(int value, double x, double y, engine::Group& group) {
    particles_.createPieceDestroyEffect(x, y, group, value);
}

void GameBoardEffects::createBonusPieceDestroy(double x, double y, engine::Group& group) {
    particles_.createBonusPieceDestroy(x, y, group);
}

void GameBoardEffects::createStarPieceDestroyEffect(int value, double x, double y, engine::Group& group) {
    particles_.createStarPieceDestroyEffect(x, y, group, value);
}

void GameBoardEffects::createBombEffect(double x, double y, engine::Group& group) {
    particles_.createBombEffect(x, y, group);
}

GameLevelEffects::GameLevelEffects(TVNTimer& timers, bool smallDevice, EffectGenerator& particles,
                                   GameScreenParts& parts, std::function<void()> sparkle)
    : shine_(std::make_unique<ShineEffectManager>(timers, smallDevice, std::move(sparkle))),
      particles_(particles),
      parts_(parts) {}

// Defined here because the header only forward-declares ShineEffectManager, and unique_ptr needs
// the complete type to delete it.
GameLevelEffects::~GameLevelEffects() = default;

void GameLevelEffects::startShine() { shine_->start(); }

void GameLevelEffects::stopShine() { shine_->stop(); }

bool GameLevelEffects::shineRunning() const { return shine_->running(); }

void GameLevelEffects::loadBackground() { parts_.loadBackground(); }

void GameLevelEffects::createPieceSparkingEffect(double x, double y, engine::Group& group) {
    particles_.createPieceSparkingEffect(x, y, group);
}

std::shared_ptr<engine::Sprite> GameBoardEffects::createDestroyLockAnim(int level) {
    return datablock_.createDestroyLockAnim(level);
}

std::shared_ptr<engine::Sprite> GameBoardEffects::createAttentionEffectAnim() {
    return datablock_.createAttentionEffectAnim();
}

PanicEventArt panicEventsArt(Datablock& datablock) {
    datablock.loadGameAssets();
    // The sheet the creatures are drawn from stays theirs even if the
    // datablock drops it later; images already drawn keep it too.
    auto sheet = datablock.gameSheet();
    auto info = datablock.gameSheetInfo();
    // Both closures stand alone: the first copies the sheet and info pointers, the second captures
    // nothing, so neither refers back to the datablock argument.
    return PanicEventArt{
        .gameImage = [sheet, info](std::string_view frame) -> std::shared_ptr<engine::DisplayObject> {
            return frameImage(sheet, info.get(), frame);
        },
        .stripSprite = [](const std::string& path,
                          const engine::SpriteSequence& sequence) -> std::shared_ptr<engine::DisplayObject> {
            // A strip that cannot be had gives null rather than a sprite without frames.
            auto strip = Datablock::stripSheet(path);
            if (!strip) return nullptr;
            return engine::Sprite::create(strip, {sequence});
        },
    };
}
