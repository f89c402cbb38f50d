#pragma once
// AdCardView of the app: the ad stand-in's card drawn full screen on the
// engine's stage, above every scene and overlay. It takes every touch while
// it shows ("Advertisement", what kind of ad it stands for) and shows its
// close button once the stand-in allows it.

#include <functional>
#include <memory>

#include "platform/group.h"
#include "player/local-ads.h"

namespace engine {
class Engine;
}
struct BoardFonts;

class StageAdCard : public AdCardView {
public:
    // `close` runs when the player presses the card's close button.
    StageAdCard(engine::Engine& engine, const BoardFonts& fonts, std::function<void()> close);
    ~StageAdCard() override;
    StageAdCard(const StageAdCard&) = delete;
    StageAdCard& operator=(const StageAdCard&) = delete;

    void showCard(const AdCard& card) override;
    void hideCard() override;

    bool isShown() const { return group_ != nullptr; }

private:
    engine::Engine& engine_;
    const BoardFonts& fonts_;
    std::function<void()> close_;
    std::shared_ptr<engine::Group> group_;
};
