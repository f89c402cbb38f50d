/*
 * Steps a player through a guide drawn over the game screen. A call to init builds the layer and
 * arms the first step; start then advances the counter through nextStep, and showTutForCurrentStep
 * rebuilds the overlay from masks and target. The holes and the touch checks both come from
 * cellBox, so at the steps with a bounded target the lit area and the accepted area agree. The
 * waiting flag keeps repeated start calls from advancing until wait sets it again. After done,
 * nothing can be drawn until init has run.
 */
#include "shell/tutorial.h"

#include <string>

#include "grid/tumbrix-constants.h"
#include "levels/combo-tracker.h"
#include "levels/text-lookup.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/rect.h"
#include "platform/rich-text.h"
#include "platform/text.h"

namespace {

constexpr const char* kHandImage = "images/tutorial/hand-1.png";
constexpr const char* kArrowImage = "images/tutorial/arrow.png";
// The content sizes the art is drawn at.
constexpr double kHandWidth = 36, kHandHeight = 48;
constexpr double kArrowWidth = 30, kArrowHeight = 40;
// The hand's finger tip sits this far right of and below its top-left corner.
constexpr double kFingerOffset = 8;
constexpr double kCaptionSize = 15;
constexpr double kComboTextSize = 14;
constexpr double kComboCounterY = -46;
// Texts keep this far from the screen's right edge, so no glyph touches it.
constexpr double kEdgeMargin = 4;

// The viewable area less a rectangular hole: full-height strips left and
// right of it, and between them the parts above and below it.
std::vector<TutorialBox> around(const TutorialBox& area, const TutorialBox& hole) {
    // The boxes meet at their edges without overlapping. The masks are translucent, so an overlap
    // would show as a darker patch.
    return {{area.left, area.top, hole.left, area.bottom},
            {hole.right, area.top, area.right, area.bottom},
            {hole.left, area.top, hole.right, hole.top},
            {hole.left, hole.bottom, hole.right, area.bottom}};
}

}  // namespace

Tutorial::Tutorial(TutorialScreen screen) : screen_(std::move(screen)) {}

Tutorial::~Tutorial() {
    if (tutGroup_) tutGroup_->removeSelf();
}

// Starts over from any state. The step counter goes to 0 with the waiting flag set, so the next
// start shows step 1.
void Tutorial::init(const TutorialBoardInfo& info) {
    if (tutGroup_) tutGroup_->removeSelf();
    tutGroup_ = engine::Group::create();
    // The layer is asked for at each init. It is already centred on the screen, while the stage is
    // not, so the fallback moves the group to the content centre to keep centre-relative points
    // valid.
    if (auto layer = screen_.layer ? screen_.layer() : nullptr) {
        layer->insert(tutGroup_);
    } else {
        const auto& content = screen_.engine.content();
        tutGroup_->setPosition(content.centerX(), content.centerY());
        screen_.engine.stage().insert(tutGroup_);
    }
    // The old overlay was a child of the group removed above, so dropping the reference is enough.
    group_.reset();
    tutInfo_ = info;
    step_ = 0;
    waiting_ = true;
    isShowing_ = true;
}

bool Tutorial::start() {
    if (step_ > STEP_COUNT) return false;
    if (waiting_) nextStep();
    return true;
}

void Tutorial::nextStep() {
    ++step_;
    showTutForCurrentStep();
}

// The step number stays as it is; the next start raises it before showing anything.
void Tutorial::wait() {
    waiting_ = true;
    destroy();
}

// Takes down only the step's overlay and leaves the step number and the waiting flag alone.
// Calling it with no overlay does nothing.
void Tutorial::destroy() {
    if (group_) group_->removeSelf();
    group_.reset();
}

void Tutorial::done() {
    isShowing_ = false;
    destroy();
    if (tutGroup_) tutGroup_->removeSelf();
    tutGroup_.reset();
}

TutorialBox Tutorial::cellBox(const PiecePos& centre) const {
    return {centre.x - BOARD_CELL_WIDTH / 2, centre.y - BOARD_CELL_HEIGHT / 2, centre.x + BOARD_CELL_WIDTH / 2,
            centre.y + BOARD_CELL_HEIGHT / 2};
}

// Moves the screen's corner from content coordinates to centre-relative ones. With the origin at
// -20, the centre at 160 and a viewable width of 360, left is -180 and right is 180.
TutorialBox Tutorial::viewable() const {
    const auto& content = screen_.engine.content();
    const double left = content.screenOriginX() - content.centerX();
    const double top = content.screenOriginY() - content.centerY();
    return {left, top, left + content.viewableWidth(), top + content.viewableHeight()};
}

PiecePos Tutorial::comboCounter() const { return {-190 + screen_.layout.BOARD_HUD_SHIFT_X, kComboCounterY}; }

std::vector<PiecePos> Tutorial::cellsOf(int step) const {
    const TVNList<PiecePos>& list = step == 1 ? tutInfo_.tutBlock1Data : tutInfo_.tutBlock2Data;
    if (step != 1 && step != 2) return {};
    return list.elements();
}

// Steps 1 and 2 need exactly 9 and 3 cells, because the corners are read by index. Another count
// gives no boxes, and the step then draws no overlay.
std::vector<TutorialBox> Tutorial::masks(int step) const {
    const TutorialBox area = viewable();
    const std::vector<PiecePos> cells = cellsOf(step);
    if (step == 1 && cells.size() == 9) {
        // The square: cell 1 top-left, cell 3 top-right, cell 7 bottom-left.
        const TutorialBox first = cellBox(cells[0]);
        return around(area, {first.left, first.top, cellBox(cells[2]).right, cellBox(cells[6]).bottom});
    }
    if (step == 2 && cells.size() == 3) {
        // The L: cell 1 above its corner cell 2, cell 3 right of the corner.
        const TutorialBox top = cellBox(cells[0]), corner = cellBox(cells[1]), right = cellBox(cells[2]);
        // Left strip, right strip, above cell 1, above cell 3, below the bottom row. With 40 by 40
        // cells centred at (0,0), (0,40) and (40,40), the strips end at x -20 and begin at 60, the
        // upper boxes reach down to y -20 and 20, and the lowest begins at 60.
        return {{area.left, area.top, top.left, area.bottom},
                {right.right, area.top, area.right, area.bottom},
                {top.left, area.top, top.right, top.top},
                {right.left, area.top, right.right, right.top},
                {corner.left, corner.bottom, right.right, area.bottom}};
    }
    if (step == 3) return around(area, cellBox(comboCounter()));
    if (step == 4) return around(area, cellBox(screen_.bombButton()));
    return {};
}

// Goes by the step number alone, whether or not an overlay is up. Step 3 accepts a touch anywhere,
// as its counter is only there to be looked at.
bool Tutorial::isValidTouch(double x, double y) {
    switch (step_) {
        case 1:
        case 2:
            for (const PiecePos& cell : cellsOf(step_))
                if (cellBox(cell).contains(x, y)) return true;
            return false;
        case 3:
            return true;
        case 4:
            return cellBox(screen_.bombButton()).contains(x, y);
        default:
            return false;
    }
}

// Uses the same cell counts as masks, so a step that got boxes also has a target once its overlay
// group exists.
std::optional<PiecePos> Tutorial::target() const {
    if (!group_) return std::nullopt;
    const std::vector<PiecePos> cells = cellsOf(step_);
    if (step_ == 1 && cells.size() == 9) return cells[4];  // the middle of the square
    if (step_ == 2 && cells.size() == 3) return cells[1];  // the corner of the L
    if (step_ == 3) return comboCounter();
    if (step_ == 4) return screen_.bombButton();
    return std::nullopt;
}

void Tutorial::showTutForCurrentStep() {
    // Cleared even if the step turns out to draw nothing, so a further start does not advance
    // again before wait or init.
    waiting_ = false;
    destroy();
    const std::vector<TutorialBox> boxes = masks(step_);
    // Leaves the overlay null, which makes target report none.
    if (boxes.empty() || !tutGroup_) return;
    group_ = engine::Group::create();
    tutGroup_->insert(group_);
    for (const TutorialBox& box : boxes) {
        auto mask = engine::Rect::create(box.right - box.left, box.bottom - box.top);
        mask->fill = {0, 0, 0, 1};
        mask->alpha = MASK_ALPHA;
        // Anchored at the top-left corner, so the box's left and top serve directly as the
        // position.
        mask->anchorX = mask->anchorY = 0;
        mask->setPosition(box.left, box.top);
        group_->insert(mask);
    }

    const std::string font = screen_.textFont ? screen_.textFont() : std::string();
    const TutorialBox area = viewable();
    auto hand = engine::Image::fromFile(kHandImage, kHandWidth, kHandHeight);
    // The hand's centre; its drawn width (turned on its side at step 4).
    double handX = 0, handY = 0, handWidth = kHandWidth;
    if (step_ == 1 || step_ == 2) {
        // The finger tip on the middle of the square, on the corner of the L.
        const PiecePos at = *target();
        // The image is placed by its centre, so the tip's offset is taken off and half the size
        // added: the centre lands 10 right of and 16 below the target.
        handX = at.x - kFingerOffset + kHandWidth / 2;
        handY = at.y - kFingerOffset + kHandHeight / 2;
    } else if (step_ == 3) {
        handX = area.right - 200;
        handY = area.bottom - 50;
        const PiecePos counter = comboCounter();
        auto arrow = engine::Image::fromFile(kArrowImage, kArrowWidth, kArrowHeight);
        arrow->rotation = -45;
        arrow->setPosition(counter.x + kArrowWidth, counter.y + kArrowHeight);
        group_->insert(arrow);
        const std::string text = screen_.text.lookup("Combo Chain") + " " +
                                 screen_.text.lookup(
                                     "This is the number of combos that you have achieved without "
                                     "breaking the chain. Points scored for tumbrixing blocks are "
                                     "multiplied by this amount.") +
                                 " " +
                                 fillPlaceholder(screen_.text.lookup("The maximum size of the combo chain is %s."),
                                                 std::to_string(MAX_COMBO_COUNT));
        // The text starts 60 right of the counter. With the counter at x -190 and the right edge
        // at 240, it starts at -130 and may be 366 wide.
        const double textX = arrow->x + kArrowWidth;
        auto block = engine::RichText::create(
            {.text = text, .font = font, .fontSize = kComboTextSize, .width = area.right - kEdgeMargin - textX});
        block->setPosition(textX, arrow->y);
        group_->insert(block);
    } else {
        const PiecePos bomb = screen_.bombButton();
        // On its side the hand spans its height across, 48 instead of 36, and the caption's start
        // has to allow for that.
        hand->rotation = 270;
        handX = bomb.x + kHandWidth / 2;
        handY = bomb.y - kHandHeight / 2 + 3;
        handWidth = kHandHeight;
    }
    hand->setPosition(handX, handY);
    group_->insert(hand);

    auto caption =
        engine::Text::create({.text = screen_.text.lookup("Tap to continue"), .font = font, .fontSize = kCaptionSize},
                             screen_.engine.textMeasurer());
    caption->anchorX = 0;
    caption->anchorY = 1;
    // The caption starts at the hand's right edge. At step 3 that is 200 - 18 = 182 short of the
    // screen's right edge, which leaves 178 of room after the margin.
    const double captionX = handX + handWidth / 2 + (step_ == 4 ? 2 : 0);
    caption->setPosition(captionX, handY);
    // A translation longer than the room right of the hand is drawn smaller
    // rather than cut off at the screen's edge.
    const double room = area.right - kEdgeMargin - captionX;
    // A room of 100 for a width of 125 gives a scale of 0.8. Without the check on room, a caption
    // starting past the margin would get a zero or negative scale.
    if (caption->width() > room && room > 0) {
        const double scale = room / caption->width();
        caption->setScale(scale, scale);
    }
    group_->insert(caption);
}
