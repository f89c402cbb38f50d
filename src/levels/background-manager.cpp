/*
 * Cross-fades the group's background to a new random gradient on each load. init must supply the
 * group first, since loadBackground does nothing without one. Every fade carries the manager's
 * tag, so the destructor can cancel them together.
 */
#include "levels/background-manager.h"

#include "platform/group.h"
#include "platform/random.h"
#include "platform/rect.h"
#include "platform/tweens.h"

// The object's address keeps the tag distinct among living managers, so cancelling by tag leaves
// another manager's fades alone.
BackgroundManager::BackgroundManager(engine::Tweens& tweens, engine::Random& random, double width, double height)
    : tweens_(tweens),
      random_(random),
      width_(width),
      height_(height),
      tag_("background-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {}

BackgroundManager::~BackgroundManager() { tweens_.cancelTag(tag_); }

void BackgroundManager::init(std::shared_ptr<engine::Group> group) { group_ = std::move(group); }

void BackgroundManager::loadBackground() {
    if (!group_) return;
    if (auto old = std::exchange(current_, nullptr)) {
        // Held weakly, so the callback does not keep the rectangle alive and does nothing if it is
        // already gone.
        std::weak_ptr<engine::Rect> weak = old;
        tweens_.to(old, {.time = FADE_OUT_MS,
                         .alpha = 0.0,
                         .onComplete =
                             [weak] {
                                 if (auto rect = weak.lock()) rect->removeSelf();
                             },
                         .tag = tag_});
    }
    auto rect = engine::Rect::create(width_, height_);
    rect->alpha = 0.5;
    rect->blend = engine::BlendMode::add;
    // Each draw is 0 or 1, which picks one of four corners; the gradient ends at the opposite one,
    // so (1, 0) runs to (0, 1).
    const double cornerX = random_.random(0, 1);
    const double cornerY = random_.random(0, 1);
    engine::Gradient gradient;
    gradient.from = PIECE_COLORS[random_.random(0, static_cast<int>(PIECE_COLORS.size()) - 1)];
    gradient.to = BRIGHT_COLORS[random_.random(0, static_cast<int>(BRIGHT_COLORS.size()) - 1)];
    gradient.start = engine::Point{cornerX, cornerY};
    gradient.end = engine::Point{1 - cornerX, 1 - cornerY};
    rect->setFillGradient(gradient);
    group_->insert(rect);
    tweens_.to(rect, {.time = FADE_IN_MS, .alpha = 1.0, .tag = tag_});
    current_ = rect;
}
