/*
 * Owns the two meters and the glowing background of one game screen and passes the screen's calls
 * on to them. They do not exist until initMeters and initBackground have run; before that the
 * show, update and load calls do nothing and meterState reports null. The engine, timers, sound
 * and sheets are held by reference and must outlive the helper.
 */
#include "shell/game-helper.h"

#include "platform/engine.h"
#include "platform/group.h"

namespace {
// The meters and the background take a shared pointer, but the screen passes a reference. The
// group must already be owned by a shared_ptr, or shared_from_this() throws.
std::shared_ptr<engine::Group> held(engine::Group& group) {
    return std::static_pointer_cast<engine::Group>(group.shared_from_this());
}
}  // namespace

GameHelper::GameHelper(engine::Engine& engine, TVNTimer& timers, GameSound& sound, SheetSource& sheets,
                       double boardShiftX)
    : engine_(engine),
      timers_(timers),
      sound_(sound),
      sheets_(sheets),
      boardShiftX_(boardShiftX),
      random_(engine.privateRandom(0x6267)) {}

GameHelper::~GameHelper() = default;

void GameHelper::initMeters(engine::Group& boardGroup) {
    auto sheet = sheets_.sheet("game");
    timer_ = std::make_unique<TimerMeter>(engine_, timers_, sound_, sheet, boardShiftX_);
    progress_ = std::make_unique<ProgressMeter>(timers_, sheet, boardShiftX_);
    timer_->init(held(boardGroup));
    progress_->init(held(boardGroup));
}

// The meters are told to destroy themselves but the objects stay held, so timerMeter() and
// progressMeter() still return non-null afterwards.
void GameHelper::destroyMeters() {
    if (timer_) timer_->destroy();
    if (progress_) progress_->destroy();
}

void GameHelper::showProgressMeter(bool visible) {
    if (!progress_) return;
    if (visible) {
        progress_->showMeter();
    } else {
        progress_->hideMeter();
    }
}

void GameHelper::showTimerMeter(bool visible) {
    if (!timer_) return;
    if (visible) {
        timer_->showMeter();
    } else {
        timer_->hideMeter();
    }
}

void GameHelper::progressUpdate(int percent) {
    if (progress_) progress_->update(percent);
}

void GameHelper::timerUpdate(int percent, int seconds) {
    if (timer_) timer_->update(percent, seconds);
}

void GameHelper::initBackground(engine::Group& backgroundGroup) {
    const auto& content = engine_.content();
    background_ = std::make_unique<BackgroundManager>(engine_.tweens(), random_, content.viewableWidth(),
                                                      content.viewableHeight());
    background_->init(held(backgroundGroup));
}

void GameHelper::loadBackground() {
    if (background_) background_->loadBackground();
}

nlohmann::json GameHelper::meterState() const {
    // Both keys are present from the start, so a reader finds null, not a missing key, for a meter
    // that is hidden or not made yet.
    nlohmann::json state = {{"timer", nullptr}, {"progress", nullptr}};
    if (timer_ && timer_->shown()) state["timer"] = timer_->percent();
    if (progress_ && progress_->shown()) state["progress"] = progress_->percent();
    return state;
}
