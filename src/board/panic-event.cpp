/*
 * Carries what the Panic creatures have in common: the running flag, one display group, tweens
 * under one tag and timers kept in one scope. A derived event builds its group first, adds images
 * to it, and does its entry in onStart, which start calls. finish stops the timers and tweens but
 * leaves the group on display; destroy takes the group away.
 */
#include "board/panic-event.h"

#include <algorithm>

std::string_view panicEventName(PanicEventKind kind) {
    switch (kind) {
        case PanicEventKind::speedDemon:
            return "speed-demon";
        case PanicEventKind::blockStorm:
            return "block-storm";
        case PanicEventKind::virus:
            return "virus";
        case PanicEventKind::none:
            break;
    }
    // Reached for none, whose case breaks out of the switch; the caller gets an empty view.
    return {};
}

PanicEvent::PanicEvent(PanicEventServices services, std::string tweenTag)
    : services_(std::move(services)), tag_(std::move(tweenTag)) {}

// Chained tweens hold a callback on this object, so tweens and timers are cancelled before its
// members go.
PanicEvent::~PanicEvent() {
    cancelTimers();
    cancelTweens();
    destroy();
}

void PanicEvent::start() {
    if (running_) return;
    // Set before onStart, so a start called from inside the entry returns at once. finish clears
    // it, and the event can then start again.
    running_ = true;
    onStart();
}

// Holds loopTimer_ alone; a derived event with other timers to hold must override both pause and
// resume.
void PanicEvent::pause() { pauseTimer(loopTimer_); }

void PanicEvent::resume() {
    if (services_.timers) services_.timers->resume(loopTimer_);
}

void PanicEvent::destroy() {
    if (!group_) return;
    group_->removeAll();
    group_->removeSelf();
    group_.reset();
}

// Images already in the group keep their art; the new makers serve later addImage and
// addStripSprite calls.
void PanicEvent::setImageMakers(PanicEventServices::ImageMaker gameImage, PanicEventServices::StripMaker stripSprite) {
    services_.gameImage = std::move(gameImage);
    services_.stripSprite = std::move(stripSprite);
}

void PanicEvent::buildGroup() {
    // Removes an earlier group first, so building twice does not leave two creatures in the scene.
    destroy();
    group_ = engine::Group::create();
    group_->setPosition(services_.centerX, services_.centerY);
    // With no observer or no scene the group still exists, undisplayed, and can take images.
    if (observer_) {
        if (auto scene = observer_->sceneGroup()) scene->insert(group_);
    }
}

// Needs buildGroup to have run, since the group is used without a test. The result is not null
// even without art, so callers can tween it directly.
std::shared_ptr<engine::DisplayObject> PanicEvent::addImage(std::string_view frame, double x, double y) {
    std::shared_ptr<engine::DisplayObject> image;
    if (services_.gameImage) image = services_.gameImage(frame);
    if (!image) image = engine::Group::create();
    image->setPosition(x, y);
    group_->insert(image);
    return image;
}

std::shared_ptr<engine::DisplayObject> PanicEvent::addStripSprite(const std::string& path,
                                                                  const engine::SpriteSequence& sequence, double scale,
                                                                  double x, double y) {
    std::shared_ptr<engine::DisplayObject> sprite;
    if (services_.stripSprite) sprite = services_.stripSprite(path, sequence);
    if (!sprite) sprite = engine::Group::create();
    sprite->setScale(scale, scale);
    sprite->setPosition(x, y);
    group_->insert(sprite);
    return sprite;
}

void PanicEvent::placeGroup(double x, double y) {
    if (group_) group_->setPosition(services_.centerX + x, services_.centerY + y);
}

// With the centre at 240, an x of -100 glides the group to 140. The next step may run before this
// call returns, so the caller must have its state ready beforehand.
void PanicEvent::glideGroup(double x, double y, engine::Ms time, std::function<void()> then) {
    engine::TweenParams p;
    p.time = time;
    p.x = services_.centerX + x;
    p.y = services_.centerY + y;
    // A creature whose group has left the display (its screen went away)
    // cannot glide; its next step follows at once so that the event still ends.
    if (!group_ || group_->isRemoved() || !services_.tweens) {
        if (then) then();
        return;
    }
    p.onComplete = std::move(then);
    tweenTo(group_, std::move(p));
}

void PanicEvent::tweenTo(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params) {
    if (!target || !services_.tweens) return;
    // Replaces whatever tag the caller set, because cancelTweens finds the event's tweens by this
    // one.
    params.tag = tag_;
    services_.tweens->to(target, std::move(params));
}

// Starts the first step and lets its completion call this method again with the rest. For steps A,
// B and C, the end of A starts the chain B, C, the end of B starts C, and the end of C passes an
// empty list, which returns. A step's own onComplete runs before the next step starts. The target
// is held weakly, so a waiting chain does not keep a removed object alive.
void PanicEvent::tweenChain(const std::shared_ptr<engine::DisplayObject>& target,
                            std::vector<engine::TweenParams> steps) {
    if (steps.empty() || !target) return;
    auto rest = std::make_shared<std::vector<engine::TweenParams>>(steps.begin() + 1, steps.end());
    engine::TweenParams first = std::move(steps.front());
    auto previous = std::move(first.onComplete);
    std::weak_ptr<engine::DisplayObject> weak = target;
    first.onComplete = [this, weak, rest, previous]() {
        if (previous) previous();
        if (auto t = weak.lock()) tweenChain(t, *rest);
    };
    tweenTo(target, std::move(first));
}

void PanicEvent::cancelTweens() {
    if (services_.tweens) services_.tweens->cancelTag(tag_);
}

// Without a generator the answer is the low end, so draw(3, 7) gives 3.
int PanicEvent::draw(int from, int to) { return services_.random ? services_.random->random(from, to) : from; }

engine::TimerId PanicEvent::startTimer(engine::Ms delay, std::function<void()> fn, int iterations) {
    if (!services_.timers) return {};
    // The scope remembers the id, which is how cancelTimers reaches timers whose ids the caller
    // did not keep.
    return timers_.keep(*services_.timers, services_.timers->startTimer(delay, std::move(fn), iterations));
}

// Takes the caller's own id by reference and empties it, so it no longer names a cancelled timer.
void PanicEvent::cancelTimer(engine::TimerId& id) {
    if (services_.timers) services_.timers->cancel(id);
    id = {};
}

void PanicEvent::pauseTimer(engine::TimerId id) {
    if (services_.timers) services_.timers->pause(id);
}

void PanicEvent::cancelTimers() {
    timers_.cancelAll();
    // The scope cancels the timer but cannot clear this copy of its id.
    loopTimer_ = {};
}

void PanicEvent::finish() {
    running_ = false;
    cancelTimers();
    cancelTweens();
}
