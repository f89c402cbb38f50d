/*
 * Runs the storm as a chain of callbacks. init draws the tick limit and creates the images,
 * onStart glides the group in, and the end of that glide starts two timers, one for the drops and
 * one for the rain. loop counts its own ticks and calls stop, whose glide out ends in done.
 */
#include "board/block-storm.h"

#include "grid/tumbrix-constants.h"

namespace {
engine::TweenParams step(engine::Ms time) {
    engine::TweenParams p;
    p.time = time;
    return p;
}

// Each value becomes one step of the given length on both axes: 1.1, 0.9, 1.0 at 250 ms is a 750
// ms pulse that ends at normal size, before the next 1000 ms tick.
std::vector<engine::TweenParams> scales(std::initializer_list<double> values, engine::Ms time) {
    std::vector<engine::TweenParams> steps;
    for (double s : values) {
        auto p = step(time);
        p.xScale = s;
        p.yScale = s;
        steps.push_back(p);
    }
    return steps;
}

std::vector<engine::TweenParams> fades(std::initializer_list<double> values, engine::Ms time) {
    std::vector<engine::TweenParams> steps;
    for (double a : values) {
        auto p = step(time);
        p.alpha = a;
        steps.push_back(p);
    }
    return steps;
}
}  // namespace

BlockStorm::BlockStorm(PanicEventServices services) : PanicEvent(std::move(services), "blockStormTransTag") {}

void BlockStorm::init(PanicEventObserver& observer) {
    observer_ = &observer;
    activateTime_ = draw(1, 4);
    elapsedTime_ = 0;
    effectFlag_ = true;
    buildGroup();
    rain1_ = addImage("RAIN_FRAME_1", 0, 21);
    rain2_ = addImage("RAIN_FRAME_2", 0, 21);
    lightning_ = addImage("LIGHTNING", 0, 18);
    rainSplash_ = addImage("RAIN_2", -3, 15);
    cloud_ = addImage("CLOUD", 0, -25);
    title_ = addImage("BLOCK_STORM_TEXT", 0, -15);
}

void BlockStorm::onStart() {
    if (!group()) return;
    rain1_->alpha = 0;
    rain2_->alpha = 0;
    lightning_->visible = false;
    rainSplash_->visible = false;
    placeGroup(60, -services_.visibleHeight / 2 + 100);
    glideGroup(0, 0, 1000, [this]() { doneStartAnimation(); });
}

// The glide may finish after the event has ended; the check keeps the timers from starting then.
void BlockStorm::doneStartAnimation() {
    if (!isRunning()) return;
    rain1_->alpha = 1;
    lightning_->visible = true;
    rainSplash_->visible = true;
    loopTimer_ = startTimer(
        1000, [this]() { loop(); }, 0);
    effectLoopTimer_ = startTimer(
        250, [this]() { effectLoop(); }, 0);
    if (observer_) observer_->blockStormStarted();
}

std::pair<int, int> BlockStorm::getRandomMovePos() {
    const int x = draw(-100, 200);
    const int y = draw(-100, -60);
    return {x, y};
}

void BlockStorm::loop() {
    const auto [x, y] = getRandomMovePos();
    tweenChain(cloud_, scales({1.1, 0.9, 1.0}, 250));
    tweenChain(title_, scales({0.6, 1.1, 1.0}, 250));
    tweenChain(lightning_, fades({1, 0, 1}, 100));
    glideGroup(x, y, 1000);
    sound().playLightingHitSound();
    startTimer(200, [this]() { sound().playLightingHitSound(); });
    ++elapsedTime_;
    // The count rises before this strict test, so with a limit of 2, ticks 1 and 2 drop pieces and
    // tick 3 only stops the storm.
    if (elapsedTime_ > activateTime_) {
        stop(true);
        return;
    }
    if (observer_) observer_->dropPiecesFromTop(draw(3, BOARD_COLS - 1));
}

// The two 125 ms fades fill one 250 ms tick. The first branch expects rain1_ at 1 and rain2_ at 0,
// as the start leaves them, and ends with them swapped, which is where the other branch begins, so
// the alpha never jumps.
void BlockStorm::effectLoop() {
    if (effectFlag_) {
        tweenChain(rain1_, fades({1, 0}, 125));
        tweenChain(rain2_, fades({0, 1}, 125));
    } else {
        tweenChain(rain1_, fades({0, 1}, 125));
        tweenChain(rain2_, fades({1, 0}, 125));
    }
    effectFlag_ = !effectFlag_;
}

// The rain timer belongs to this class, so the base pause cannot reach it by name; resume mirrors
// this.
void BlockStorm::pause() {
    PanicEvent::pause();
    pauseTimer(effectLoopTimer_);
}

void BlockStorm::resume() {
    PanicEvent::resume();
    if (services_.timers) services_.timers->resume(effectLoopTimer_);
}

// Pausing comes first so that no rain tick starts new fades during the exit, and the old tweens
// are cancelled before the new glide so that a drift from loop cannot pull against it.
void BlockStorm::stop(bool animated) {
    if (!isRunning()) return;
    pause();
    cancelTweens();
    if (animated)
        glideGroup(services_.visibleWidth + 100, 0, 1000, [this]() { done(); });
    else
        done();
}

void BlockStorm::done() {
    if (!isRunning()) return;
    finish();
    effectLoopTimer_ = {};
    if (observer_) observer_->blockStormDone();
    destroy();
}
