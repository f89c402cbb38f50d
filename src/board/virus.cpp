/*
 * Runs the event as a chain in which one stage sets off the next. onStart glides the group in, the
 * end of that glide calls doneStartAnimation, and the timer started there runs loop, which counts
 * ticks until it calls stop. From stop, control reaches done at once or after a glide out.
 */
#include "board/virus.h"

Virus::Virus(PanicEventServices services) : PanicEvent(std::move(services), "virusTransTag") {}

void Virus::init(PanicEventObserver& observer) {
    observer_ = &observer;
    activateTime_ = draw(5, 10);
    elapsedTime_ = 0;
    buildGroup();
    engine::SpriteSequence seq;
    seq.name = "flap";
    seq.start = 1;
    seq.count = 2;
    seq.time = 250;
    seq.loopCount = 0;
    wings_ = addStripSprite("images/effects/virus-wings.png", seq, 1.1, 50, -20);
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(wings_)) sprite->play();
    addImage("BUG", 0, 0);
    mouth_ = addImage("BUG_MOUTH", -4, 26);
}

std::pair<int, int> Virus::getRandomMovePos() {
    const int x = draw(-100, 200);
    const int y = draw(-100, -60);
    return {x, y};
}

void Virus::onStart() {
    if (!group()) return;
    sound().playVirusBubbleSound();
    placeGroup(60, -services_.visibleHeight / 2 + 100);
    const auto [x, y] = getRandomMovePos();
    glideGroup(x, y, 1000, [this]() { doneStartAnimation(); });
}

void Virus::doneStartAnimation() {
    if (!isRunning()) return;
    if (observer_) observer_->virusStarted();
    // The observer's callback may have stopped the event, and then no timer may start.
    if (!isRunning()) return;
    loopTimer_ = startTimer(
        1000, [this]() { loop(); }, 0);
}

void Virus::loop() {
    const auto [x, y] = getRandomMovePos();
    glideGroup(x, y, 1000);
    std::vector<engine::TweenParams> pulse;
    for (double s : {0.5, 1.0, 0.8}) {
        engine::TweenParams p;
        p.time = 250;
        p.xScale = s;
        p.yScale = s;
        pulse.push_back(p);
    }
    tweenChain(mouth_, pulse);
    ++elapsedTime_;
    // The count is raised before the test, so with a draw of 5 the sixth tick stops the event.
    if (elapsedTime_ > activateTime_) stop(true);
}

void Virus::stop(bool animated) {
    if (!isRunning()) return;
    // done() tests isRunning() as well, so pausing must leave it true for the event to finish.
    pause();
    cancelTweens();
    if (animated)
        glideGroup(services_.visibleWidth / 2 + 100, 0, 1000, [this]() { done(); });
    else
        done();
}

void Virus::done() {
    if (!isRunning()) return;
    finish();
    sound().stopVirusBubbleSound();
    if (observer_) observer_->virusDone();
    destroy();
}
