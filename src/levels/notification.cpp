/*
 * Runs each banner through slide in, stay and slide out, where the completion of one step starts
 * the next and finish() is the common end that moves on to the queue. The ids of the running tween
 * and timer are kept in one scope for cancelling at destruction. A frame listener compares the
 * current step with its id and calls finish() when that tween or timer is no longer alive.
 */
#include "levels/notification.h"

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/text.h"
#include "tvn/timer.h"

namespace {

// Room between the bar's left end, the icon and the text.
constexpr double kInset = 5;
// Where a banner starts above the top edge, and where it comes to rest below it.
constexpr double kStartAbove = 100;
constexpr double kRestBelow = 30;

}  // namespace

Notification::Notification(engine::Engine& engine, TVNTimer& timers, double viewableHeight)
    : engine_(engine), timers_(timers), viewableHeight_(viewableHeight) {}

Notification::~Notification() {
    // The listener and the step callbacks capture this, so they are withdrawn before the members
    // they use are destroyed.
    if (watcher_) engine_.removeFrameListener(watcher_);
    scope_.cancelAll();
    if (banner_) banner_->removeSelf();
}

void Notification::show(NotificationRecord record) {
    queue_.add(std::make_shared<NotificationRecord>(std::move(record)));
    showNext();
}

std::optional<std::string> Notification::showingText() const {
    if (!showing_ || !current_) return std::nullopt;
    return current_->text.text;
}

void Notification::showNext() {
    if (showing_) return;
    std::shared_ptr<NotificationRecord> next;
    // Discards unusable records instead of stopping at them, so one whose parent was removed while
    // it waited does not hold up those behind it.
    while (!next) {
        auto front = queue_.popFirst();
        if (!front) return;
        // A record without a parent has nowhere to show.
        if (*front && (*front)->group && !(*front)->group->isRemoved()) next = *front;
    }
    showing_ = true;
    current_ = next;
    build(*next);
    step_ = Step::slideIn;
    // y is measured from the parent's centre: with a viewable height of 480 the banner slides from
    // -340 to rest at -210.
    slide_ = scope_.keep(engine_.tweens(), engine_.tweens().to(banner_, {.time = next->speed,
                                                                         .y = -viewableHeight_ / 2 + kRestBelow,
                                                                         .onComplete = [this] { stay(); }}));
    // One listener serves a whole run of banners, since finish() keeps it while another banner
    // follows.
    if (!watcher_) watcher_ = engine_.addFrameListener([this](const engine::FrameEvent&) { watch(); });
}

void Notification::build(const NotificationRecord& record) {
    banner_ = engine::Group::create();
    auto bar = engine::Image::fromSheet(record.bg.sheet, record.bg.frame);
    banner_->insert(bar);
    // With a bar 300 wide, the left end is at -150 and text without an icon begins at -145. An
    // icon 40 wide is centred at -125 and moves the text to -100.
    double textLeft = -bar->width() / 2 + kInset;
    if (record.icon) {
        auto icon = engine::Image::fromSheet(record.icon->sheet, record.icon->frame);
        // Placed by its own width; the scale grows it about its centre.
        icon->setPosition(-bar->width() / 2 + kInset + icon->width() / 2, 0);
        icon->setScale(record.icon->scale, record.icon->scale);
        banner_->insert(icon);
        textLeft = icon->x + icon->width() / 2 + kInset;
    }
    auto text = engine::Text::create(
        {.text = record.text.text, .font = record.text.font, .fontSize = record.text.fontSize, .color = {1, 1, 1, 1}},
        engine_.textMeasurer());
    // Anchored at its left edge, so textLeft is where the text begins whatever its length.
    text->anchorX = 0;
    text->setPosition(textLeft, 0);
    banner_->insert(text);
    banner_->setPosition(0, -viewableHeight_ / 2 - kStartAbove);
    record.group->insert(banner_);
}

void Notification::stay() {
    step_ = Step::stay;
    stay_ = scope_.keep(timers_, timers_.startTimer(current_->showTime, [this] { slideOut(); }));
}

void Notification::slideOut() {
    step_ = Step::slideOut;
    slide_ = scope_.keep(engine_.tweens(), engine_.tweens().to(banner_, {.time = current_->speed,
                                                                         .y = -viewableHeight_ / 2 - kStartAbove,
                                                                         .onComplete = [this] { finish(); }}));
}

void Notification::finish() {
    showing_ = false;
    step_ = Step::none;
    current_.reset();
    if (banner_) banner_->removeSelf();
    banner_.reset();
    // showing_ must already be false here, because showNext() returns at once while it is set. If
    // the queue gives nothing to show, it stays false and the listener is dropped.
    showNext();
    if (!showing_ && watcher_) {
        engine_.removeFrameListener(watcher_);
        watcher_ = {};
    }
}

void Notification::watch() {
    bool alive = true;
    switch (step_) {
        case Step::none:
            return;
        case Step::slideIn:
        case Step::slideOut:
            alive = engine_.tweens().isAlive(slide_);
            break;
        case Step::stay:
            alive = timers_.isAlive(stay_);
            break;
    }
    if (!alive) finish();
}
