/*
 * Runs the event as a chain of timed stages: the group glides in, the show repeats its step, the
 * group flies off, and a repeating timer counts ticks until the end. Each stage starts the next
 * from a completion callback or timer, so several of them ask isRunning() again in case a stop
 * came in between. The observer hears of the start only after the group has flown off.
 */
#include "board/speed-demon.h"

namespace {
constexpr double kEntryX = 60;
constexpr double kShowY = -80;
constexpr int kShowSteps = 2;

engine::TweenParams step(engine::Ms time) {
    engine::TweenParams p;
    p.time = time;
    return p;
}

// The pulse of an event's title: 0.6, 1.1, 1 over 250 ms each.
std::vector<engine::TweenParams> titlePulse() {
    std::vector<engine::TweenParams> steps;
    for (double s : {0.6, 1.1, 1.0}) {
        auto p = step(250);
        p.xScale = s;
        p.yScale = s;
        steps.push_back(p);
    }
    return steps;
}
}  // namespace

SpeedDemon::SpeedDemon(PanicEventServices services) : PanicEvent(std::move(services), "speedDemonTransTag") {}

void SpeedDemon::init(PanicEventObserver& observer) {
    observer_ = &observer;
    activateTime_ = 3;
    elapsedTime_ = 0;
    buildGroup();
    addImage("DEMON_BODY", 0, 0);
    head_ = addImage("DEMON_HEAD", 0, -45);
    title_ = addImage("SPEED_DEMON_TEXT", 0, -26);
    engine::SpriteSequence seq;
    seq.name = "loop";
    seq.start = 1;
    seq.count = 4;
    seq.time = 500;
    seq.loopCount = 0;
    lightning_ = addStripSprite("images/effects/speed-demon-lightning.png", seq, 1.1, -46, -70);
}

void SpeedDemon::onStart() {
    if (!group()) return;
    placeGroup(kEntryX, -services_.visibleHeight / 2 + 100);
    auto a = step(200);
    a.x = services_.centerX + kEntryX;
    a.y = services_.centerY + kShowY;
    auto b = step(100);
    b.x = services_.centerX + kEntryX + draw(-5, 5);
    b.y = services_.centerY + kShowY + draw(-5, 5);
    auto c = step(100);
    c.x = services_.centerX + kEntryX + draw(-5, 5);
    c.y = services_.centerY + kShowY + draw(-5, 5);
    // Only the last leg carries the callback, so the show begins after 200 + 100 + 100 ms, once
    // the jitter around the resting point is over.
    c.onComplete = [this]() { playStartAnimation(kShowSteps); };
    tweenChain(group(), {a, b, c});
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(lightning_)) sprite->play();
    sound().playDemonLaughSound();
}

void SpeedDemon::playStartAnimation(int count) {
    if (!isRunning()) return;
    if (count <= 0) {
        doneStartAnimation();
        return;
    }
    std::vector<engine::TweenParams> bob;
    for (double y : {-50.0, -45.0, -50.0, -45.0}) {
        auto p = step(100);
        p.y = y;
        bob.push_back(p);
    }
    tweenChain(head_, bob);
    tweenChain(title_, titlePulse());
    // The bob takes 400 ms and the pulse 750 ms, so both end before the next step reuses the same
    // objects. From a count of 2, the steps run with 2 and 1, and 0 leads to the exit.
    startTimer(1000, [this, count]() { playStartAnimation(count - 1); });
}

void SpeedDemon::flyOff(std::function<void()> then) {
    glideGroup(kEntryX, -services_.visibleHeight / 2 - 100, 100, std::move(then));
}

void SpeedDemon::doneStartAnimation() {
    flyOff([this]() {
        if (!isRunning()) return;
        loopTimer_ = startTimer(
            1000, [this]() { loop(); }, 0);
        if (observer_) observer_->speedDemonStarted();
    });
}

void SpeedDemon::loop() {
    ++elapsedTime_;
    // With activateTime_ at 3, ticks 1 to 3 pass and tick 4 ends the event.
    if (elapsedTime_ > activateTime_) done();
}

void SpeedDemon::stop(bool animated) {
    if (!isRunning()) return;
    // Cancelling comes before flyOff(), which starts a tween of its own that must survive to call
    // done().
    cancelTweens();
    cancelTimers();
    if (animated && group())
        flyOff([this]() { done(); });
    else
        done();
}

void SpeedDemon::done() {
    if (!isRunning()) return;
    finish();
    // A stop during the show also ends here, so speedDemonDone can arrive without an earlier
    // speedDemonStarted.
    if (observer_) observer_->speedDemonDone();
    destroy();
}
