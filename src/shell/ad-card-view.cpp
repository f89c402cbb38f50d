/*
 * Draws a placeholder advertisement over the whole stage and takes it away again. All its parts
 * hang in one group, which is null while no card is shown, so removing that group removes the
 * card. The close button only tells the owner through a callback; hiding is left to `hideCard`.
 */
#include "shell/ad-card-view.h"

#include "grid/tumbrix-constants.h"
#include "platform/engine.h"
#include "platform/rect.h"
#include "platform/text.h"
#include "platform/widget-text-button.h"

namespace {

const char* subtitle(const AdCard& card) {
    // The interstitial case leaves the switch to share the default line at the end.
    switch (card.kind) {
        case AdCard::Kind::video:
            return "Rewarded video: watch it to the end for the reward";
        case AdCard::Kind::moreApps:
            return "More games";
        case AdCard::Kind::interstitial:
            break;
    }
    return "Your ad could be here";
}

}  // namespace

StageAdCard::StageAdCard(engine::Engine& engine, const BoardFonts& fonts, std::function<void()> close)
    : engine_(engine), fonts_(fonts), close_(std::move(close)) {}

// A card left on the stage would keep a button whose callback points to this destroyed object.
StageAdCard::~StageAdCard() { hideCard(); }

void StageAdCard::hideCard() {
    // Does nothing when no card is up, so it can be called repeatedly.
    if (group_) group_->removeSelf();
    group_.reset();
}

void StageAdCard::showCard(const AdCard& card) {
    // A card already up is removed first, so two never stack.
    hideCard();
    const auto& content = engine_.content();
    const double W = content.viewableWidth();
    const double H = content.viewableHeight();
    group_ = engine::Group::create();
    // Children are placed relative to the screen's centre. With a height of 400 the panel spans
    // -120 to 120, the title sits at -60 and the button at 80.
    group_->setPosition(content.centerX(), content.centerY());

    auto shade = engine::Rect::create(W, H);
    shade->setFillColor(0.05, 0.05, 0.1, 0.92);
    // The card is modal: no touch reaches what lies beneath.
    shade->addTouchListener([](const engine::TouchEvent&) { return true; });
    group_->insert(shade);

    auto panel = engine::Rect::create(W * 0.7, H * 0.6);
    panel->setFillColor(0.95, 0.95, 0.9, 1);
    group_->insert(panel);

    // Narrower than the panel's 0.7, leaving a margin of 5% of the screen width on each side.
    const double textWidth = W * 0.6;
    auto title = engine::Text::create({.text = "Advertisement",
                                       .font = fonts_.DIALOG_TITLE_FONT,
                                       .fontSize = 28,
                                       .width = textWidth,
                                       .align = engine::TextAlign::center,
                                       .color = {0.15, 0.15, 0.2, 1}},
                                      engine_.textMeasurer());
    title->setPosition(0, -H * 0.15);
    group_->insert(title);
    auto line = engine::Text::create({.text = subtitle(card),
                                      .font = fonts_.DIALOG_TEXT_FONT,
                                      .fontSize = 14,
                                      .width = textWidth,
                                      .align = engine::TextAlign::center,
                                      .color = {0.3, 0.3, 0.35, 1}},
                                     engine_.textMeasurer());
    line->setPosition(0, 0);
    group_->insert(line);

    // Without the button, the card stays until the owner hides or replaces it.
    if (card.closable) {
        auto close = engine::TextButton::create(
            engine_, {.text = "Close", .font = fonts_.DIALOG_TITLE_FONT, .fontSize = 20, .color = {0.1, 0.35, 0.8, 1}},
            [this] {
                // Calling an empty `std::function` throws, so a missing callback makes the button
                // do nothing.
                if (close_) close_();
            });
        close->setPosition(0, H * 0.2);
        group_->insert(close);
    }
    // The group joins the stage once it is complete.
    engine_.stage().insert(group_);
}
