#pragma once
// Tutorial: the coach marks of the player's first game. Four steps over the
// game screen on the scripted first board: clear the square group, clear the
// L-shaped group, look at the combo counter, feed the bomb from the power-up
// grid. Each step darkens everything but its target, points at it with a
// hand and the caption "Tap to continue", and lets only touches on the
// target through (the controller and the grid ask `isValidTouch` and
// `currentStep`). The controller decides when it runs and calls its steps.
//
// Points are centre-relative content units; the step's overlay lives in a
// layer of its own inside the screen's layer above the game screen, removed
// by `done` or when the tutorial goes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/tumbrix-touch-engine.h"
#include "grid/board-grid.h"

namespace engine {
class Engine;
class Group;
}  // namespace engine
class TextLookup;
struct BoardLayout;

// What the tutorial draws with and points at.
struct TutorialScreen {
    engine::Engine& engine;
    const TextLookup& text;
    // The language's text font, asked each time a step builds its texts.
    std::function<std::string()> textFont;
    const BoardLayout& layout;
    // The centre of the power-up grid's bomb button.
    std::function<PiecePos()> bombButton;
    // The group above the game screen that takes the marks, centred on the
    // screen (the hud's); none given or none yet: the engine's stage.
    std::function<std::shared_ptr<engine::Group>()> layer = nullptr;
};

// A box in centre-relative content units; a point on an edge is inside.
struct TutorialBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const TutorialBox&) const = default;
};

class Tutorial : public TutorialGuide {
public:
    static constexpr int STEP_COUNT = 4;
    // The step that has the player feed the bomb from the power-up grid.
    static constexpr int BOMB_STEP = 4;
    static constexpr double MASK_ALPHA = 0.9;

    explicit Tutorial(TutorialScreen screen);
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    void init(const TutorialBoardInfo& info) override;
    // False once the last step is behind; otherwise shows the next step
    // when one is waiting to show.
    bool start() override;
    void nextStep();
    // The current step's overlay goes; the next start shows the next step.
    void wait() override;
    void destroy() override;
    void done() override;
    bool isValidTouch(double x, double y) override;
    int currentStep() const override { return step_; }
    bool isShowing() const { return isShowing_; }

    // The dark boxes of a step: the viewable area less the step's hole
    // (empty for a step that shows nothing).
    std::vector<TutorialBox> masks(int step) const;
    // The centre-relative point of the current step's target, where its
    // tap goes; none while no step shows.
    std::optional<PiecePos> target() const;
    // The current step's overlay (null when none shows).
    const std::shared_ptr<engine::Group>& overlay() const { return group_; }

private:
    void showTutForCurrentStep();
    TutorialBox cellBox(const PiecePos& centre) const;
    TutorialBox viewable() const;
    std::vector<PiecePos> cellsOf(int step) const;
    PiecePos comboCounter() const;

    TutorialScreen screen_;
    std::shared_ptr<engine::Group> tutGroup_;
    std::shared_ptr<engine::Group> group_;
    TutorialBoardInfo tutInfo_;
    int step_ = 0;
    bool waiting_ = false;
    bool isShowing_ = false;
};
