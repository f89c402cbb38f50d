/*
 * Builds the bar from a frame, a clipped fill and an icon, and animates the fill by resizing its
 * clip. update() sets a target and restarts a repeating timer whose steps change currentSize_ and
 * redraw through show(). init() must supply a group before showMeter(), which builds nothing
 * without one, and update() does nothing until the meter has been built.
 */
#include "levels/progress-meter.h"

#include <algorithm>
#include <cmath>

#include "platform/container.h"
#include "platform/group.h"
#include "platform/image.h"
#include "tvn/timer.h"

namespace {
constexpr double CLIP_Y = -11;
constexpr engine::Ms STEP_MS = 10;
}  // namespace

ProgressMeter::ProgressMeter(TVNTimer& timers, std::shared_ptr<const engine::ImageSheet> gameSheet, double boardShiftX)
    : timers_(timers), sheet_(std::move(gameSheet)), boardShiftX_(boardShiftX) {}

ProgressMeter::~ProgressMeter() { destroy(); }

void ProgressMeter::init(std::shared_ptr<engine::Group> group) { group_ = std::move(group); }

void ProgressMeter::showMeter() {
    if (!group_ || frame_) return;
    const double x = 220 + boardShiftX_;
    frame_ = engine::Image::fromSheet(sheet_, "PROCESS_BAR_part-1");
    frame_->setPosition(x, -12);
    group_->insert(frame_);
    fill_ = engine::Image::fromSheet(sheet_, "TIME_PROGRESS_POINT");
    clip_ = engine::Container::create(fill_->width(), fill_->height());
    clip_->setPosition(x, CLIP_Y);
    clip_->insert(fill_);
    group_->insert(clip_);
    maxSize_ = fill_->height();
    currentSize_ = maxSize_;
    targetSize_ = maxSize_;
    icon_ = engine::Image::fromSheet(sheet_, "PROCESS_BAR_part-2");
    icon_->setPosition(222 + boardShiftX_, CLIP_Y - (frame_->height() + icon_->height() * 0.75) / 2);
    group_->insert(icon_);
    initialised_ = true;
}

void ProgressMeter::hideMeter() {
    for (auto* part : {&frame_, &fill_, &icon_}) {
        if (*part) (*part)->removeSelf();
        part->reset();
    }
    if (clip_) clip_->removeSelf();
    clip_.reset();
}

void ProgressMeter::update(int percentage) {
    if (!initialised_) return;
    // Capped at 100 percent and rounded down to whole units: with maxSize_ at 150, 33 percent
    // gives a target of 49.
    targetSize_ = std::floor(maxSize_ * std::min(percentage, 100) / 100.0);
    const bool grows = currentSize_ <= targetSize_;
    timers_.cancel(step_);
    step_ = timers_.startTimer(
        STEP_MS,
        [this, grows] {
            // The direction was fixed when the run began, and min or max lands the last step
            // exactly on the target, as in 97, 99, 100. The equality test below relies on that to
            // end the timer.
            currentSize_ =
                grows ? std::min(currentSize_ + STEP, targetSize_) : std::max(currentSize_ - STEP, targetSize_);
            show(static_cast<int>(std::floor(currentSize_)));
            if (currentSize_ == targetSize_) {
                timers_.cancel(step_);
                step_ = {};
            }
        },
        0);
}

void ProgressMeter::show(int size) {
    // hideMeter() does not stop the step timer, so a step can still arrive when the parts are
    // gone.
    if (!clip_) return;
    const double fillHeight = fill_->height();
    clip_->setHeight(size);
    // Shifts the centre down by half the lost height: for a fill 100 high, size 60 moves the clip
    // from -11 to 9, and its lower edge stays at 39.
    clip_->y = CLIP_Y + fillHeight / 2 - size / 2.0;
    // The fill stays put on the board: the clip uncovers its lower part.
    fill_->y = CLIP_Y - clip_->y;
}

void ProgressMeter::destroy() {
    initialised_ = false;
    timers_.cancel(step_);
    step_ = {};
    hideMeter();
}

int ProgressMeter::percent() const {
    // Before the first showMeter() maxSize_ is 0, and the test avoids dividing by it.
    return maxSize_ > 0 ? static_cast<int>(std::lround(currentSize_ / maxSize_ * 100)) : 0;
}
