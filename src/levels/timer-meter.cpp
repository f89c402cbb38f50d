/*
 * Shows the time as a slider carrying the seconds, with two bar frames that alternate and a cog
 * that turns. update() sets a target and arms a timer for a single step(), which moves the slider
 * once toward it, so going further takes another update(). init() must supply the group before
 * showMeter(). The size also changes while the meter is not shown, so a later step places the
 * slider from the current value.
 */
#include "levels/timer-meter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/text.h"
#include "sound/game-sound.h"
#include "tvn/timer.h"

namespace {
constexpr engine::Ms STEP_DELAY_MS = 100;
}

TimerMeter::TimerMeter(engine::Engine& engine, TVNTimer& timers, GameSound& sound,
                       std::shared_ptr<const engine::ImageSheet> gameSheet, double boardShiftX)
    : engine_(engine), timers_(timers), sound_(sound), sheet_(std::move(gameSheet)), boardShiftX_(boardShiftX) {}

TimerMeter::~TimerMeter() { destroy(); }

void TimerMeter::init(std::shared_ptr<engine::Group> group) {
    group_ = std::move(group);
    currentSize_ = MAX_SIZE;
    targetSize_ = MAX_SIZE;
}

std::shared_ptr<engine::Image> TimerMeter::image(const char* frame, double x, double y) {
    auto img = engine::Image::fromSheet(sheet_, frame);
    img->setPosition(x, y);
    group_->insert(img);
    return img;
}

void TimerMeter::showMeter() {
    if (!group_) return;
    const double barX = 216 + boardShiftX_;
    // The parts are built once; a later call only puts the alternating frames back to the first.
    if (!bar1_) {
        bar1_ = image("TIMER_FRAME_1", barX, 0);
        bar2_ = image("TIMER_FRAME_2", barX, 0);
        const double barW = bar1_->width(), barH = bar1_->height();
        cogTimer_ = image("COG_TIMER_2", 0, barH / 2);
        // Puts the cog's left edge a quarter of the bar's width to the left of the bar's own,
        // whatever the cog's width; the other cog is placed the same way.
        cogTimer_->x = barX + cogTimer_->width() / 2 - barW / 2 - barW / 4;
        cog_ = image("COG", 0, -barH / 2 - 10);
        cog_->x = barX + cog_->width() / 2 - barW / 2 - barW / 4;
        slider_ = image("POINT_TIME", barX + 16, MAX_SIZE / 2);
        seconds_ = engine::Text::create({.text = "0",
                                         .font = "arial-rounded.ttf",
                                         .fontSize = 10,
                                         .align = engine::TextAlign::center,
                                         .color = {0.1, 0.1, 0.1, 1}},
                                        engine_.textMeasurer());
        seconds_->setPosition(slider_->x, slider_->y - 1);
        group_->insert(seconds_);
    }
    bar1_->visible = true;
    bar2_->visible = false;
    tick_ = false;
}

void TimerMeter::hideMeter() {
    for (auto* part : {&bar1_, &bar2_, &cogTimer_, &cog_, &slider_}) {
        if (*part) (*part)->removeSelf();
        part->reset();
    }
    if (seconds_) seconds_->removeSelf();
    seconds_.reset();
}

void TimerMeter::update(int percentage, int seconds) {
    targetSize_ = std::floor(MAX_SIZE * std::min(percentage, 100) / 100.0);
    const bool growing = currentSize_ < targetSize_;
    // Replaces a step still waiting, so updates less than 100 ms apart end in one step with the
    // latest values.
    timers_.cancel(step_);
    step_ = timers_.startTimer(STEP_DELAY_MS, [this, growing, seconds] {
        step_ = {};
        step(growing, seconds);
    });
}

void TimerMeter::step(bool growing, int seconds) {
    if (growing) {
        sound_.playTimerRewindSound();
        // min here and max below keep a step from passing the target.
        currentSize_ = std::min(currentSize_ + STEP, targetSize_);
    } else {
        currentSize_ = std::max(currentSize_ - STEP, targetSize_);
    }
    if (!shown()) return;
    // Size 0 puts the slider at -MAX_SIZE / 2 and the full size at MAX_SIZE / 2, so it moves up as
    // time runs out.
    slider_->setPosition(216 + boardShiftX_ + 16, currentSize_ - MAX_SIZE / 2);
    seconds_->setPosition(slider_->x, slider_->y - 1);
    seconds_->setText(std::to_string(seconds));
    // Cancelled first so that two tweens do not drive the same rotation; the new one turns 2
    // degrees on from the angle reached, backwards while growing.
    engine_.tweens().cancel(turn_);
    turn_ =
        engine_.tweens().to(cogTimer_, {.time = STEP_DELAY_MS, .rotation = cogTimer_->rotation + (growing ? -2 : 2)});
    // Flips on each step, so exactly one of the two frames is visible.
    tick_ = !tick_;
    bar1_->visible = !tick_;
    bar2_->visible = tick_;
}

void TimerMeter::destroy() {
    timers_.cancel(step_);
    step_ = {};
    // The turn acts on cogTimer_, so it ends before hideMeter() removes that image.
    engine_.tweens().cancel(turn_);
    hideMeter();
}

int TimerMeter::percent() const { return static_cast<int>(std::lround(currentSize_ / MAX_SIZE * 100)); }
