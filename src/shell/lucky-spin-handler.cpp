/*
 * Runs the lucky spin overlay: a swipe turns the wheel, and the angle where it stops goes to the
 * listener in the dialog's parameters. The path is onSwipe, spin, stopped, and then one of two
 * callbacks through which the listener either arms the wheel again or reveals the continue button.
 * Two flags guard it: one is set while the wheel turns, the other stays down after a stop until a
 * new spin is allowed. A token made at each opening lets late callbacks notice that their dialog
 * has gone.
 */
#include "shell/lucky-spin-handler.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/rect.h"
#include "shell/datablock.h"
#include "shell/localization.h"
#include "shell/modal-scene.h"
#include "tvn/tvn-utils.h"

namespace {

constexpr double kBackgroundWidth = 512;
constexpr double kBackgroundHeight = 385;
constexpr double kWheelSize = 256;
constexpr double kNeedleDistance = 162;
constexpr double kBarHeight = 40;
constexpr double kPromptSize = 14;

const char* const kSwipePrompt = textKey("Swipe left or right on the wheel for a lucky spin ...");
const char* const kSpinningPrompt = textKey("Spinning...");
const char* const kReplayPrompt = textKey("Replay the 'Frenzy' mode for another chance!");

}  // namespace

// The longer axis decides both direction and length, and equal distances count as vertical. A
// swipe of (120, 40) past the threshold is counter-clockwise with length 120. When neither axis
// exceeds the threshold there is no swipe.
std::optional<WheelSwipe> readWheelSwipe(double dx, double dy) {
    const double ax = std::abs(dx);
    const double ay = std::abs(dy);
    if (ax <= LuckySpinHandler::SWIPE_THRESHOLD && ay <= LuckySpinHandler::SWIPE_THRESHOLD) return std::nullopt;
    // Up is negative y on the screen.
    if (ay < ax) return WheelSwipe{.counterClockwise = dx > 0, .length = ax};
    return WheelSwipe{.counterClockwise = dy < 0, .length = ay};
}

// Longer swipes turn further: 15 * 50 + 1 = 751 to 1059 degrees below a length of 100, 1051 to
// 1359 below 300, and 1351 to 1659 from there on. The added 1 to 9 keeps the turn from being a
// multiple of 15. Each spin takes two draws from the shared generator.
int wheelTurn(double swipeLength, engine::Random& random) {
    const int n = swipeLength < 100   ? random.random(50, 70)
                  : swipeLength < 300 ? random.random(70, 90)
                                      : random.random(90, 110);
    return 15 * n + random.random(1, 9);
}

// Brings a rotation into one turn. For -751, fmod leaves -31, which becomes 329; 751 gives 31.
// Exactly 360 is returned unchanged and not as 0, so callers must accept both ends.
double wheelAngle(double rotation) {
    if (rotation >= 0 && rotation <= 360) return rotation;
    const double reduced = std::fmod(rotation, 360.0);
    return reduced < 0 ? reduced + 360 : reduced;
}

LuckySpinHandler::LuckySpinHandler(ShellContext& context) : ctx_(context) {}

LuckySpinHandler::~LuckySpinHandler() = default;

void LuckySpinHandler::create(const ModalRecordPtr& params, engine::Group& group) {
    // A spin left from an earlier opening must not go on to act on the wheel built below.
    spin_.cancelAll();
    params_ = params;
    overlay_ = ctx_.engine.scenes().overlay();
    // Only its lifetime matters, not its value: callbacks keep a weak pointer to it, which expires
    // when destroy or another create drops it.
    opening_ = std::make_shared<int>(0);
    // Every opening starts ready: nothing else arms the wheel again after
    // its listener has finished with it.
    ready_ = true;
    spinning_ = false;
    result_.reset();
    // Has to precede the needle, which is cut from the wheel sheet.
    ctx_.datablock.loadWheelAssets();

    const auto& content = ctx_.engine.content();
    const double width = content.viewableWidth();
    const double height = content.viewableHeight();
    // On wide screens everything grows with the background: a viewable width of 640 gives 640 /
    // 512 = 1.25, so the wheel is 320 across and the needle sits at 202.5.
    const double scale = ctx_.device.aspectRatio > 1.5 ? width / kBackgroundWidth : 1;

    group_ = engine::Group::create();
    ctx_.tvn.setPos(group_.get());
    group.insert(group_);

    background_ =
        engine::Image::fromFile("images/lucky-spin/bg.png", kBackgroundWidth * scale, kBackgroundHeight * scale);
    background_->isHitTestable = true;
    group_->insert(background_);
    background_->addTouchListener([this](const engine::TouchEvent& e) {
        // Only a release away from the starting point counts, so a plain tap does nothing.
        if (e.phase == engine::TouchPhase::ended && (e.x != e.xStart || e.y != e.yStart))
            onSwipe(e.x - e.xStart, e.y - e.yStart);
        return true;
    });

    const bool bags = params && params->bonusPack;
    wheel_ = engine::Image::fromFile(bags ? "images/lucky-spin/wheel2.png" : "images/lucky-spin/wheel.png",
                                     kWheelSize * scale, kWheelSize * scale);
    group_->insert(wheel_);

    needle_ = engine::Image::fromSheet(ctx_.datablock.wheelSheet(), "Needle");
    needle_->xScale = needle_->yScale = scale;
    needle_->x = kNeedleDistance * scale;
    group_->insert(needle_);

    auto bar = engine::Rect::create(width, kBarHeight);
    bar->setFillColor(0, 0, 0, 0.8);
    bar->y = height / 2 - kBarHeight / 2;
    group_->insert(bar);

    prompt_ =
        engine::Text::create({.font = GameFont::forDevice(ctx_.device).getFontName(ctx_.localization.getTextFont()),
                              .fontSize = kPromptSize,
                              .width = width * 0.97,
                              .align = engine::TextAlign::left,
                              .color = {1, 1, 1, 1}},
                             ctx_.engine.textMeasurer());
    prompt_->anchorX = 0;
    // With the left anchor, this centres a block 97 percent of the screen wide while its text
    // starts at the left margin.
    prompt_->x = -width * 0.97 / 2;
    prompt_->y = height / 2 - kBarHeight / 2;
    group_->insert(prompt_);
    setPrompt(kSwipePrompt);

    continue_ =
        engine::Button::create(ctx_.engine, ctx_.sheets.sheet("localized"), "wheel/LUCKY_SPIN_CONTINUE_BUTTON", [this] {
            ctx_.sound.playButtonSound();
            onContinue();
        });
    continue_->anchorX = 1;
    continue_->anchorY = 1;
    continue_->x = width / 2;
    continue_->y = height / 2;
    // Stays hidden until the listener calls the done callback after a stop.
    continue_->visible = false;
    group_->insert(continue_);
}

void LuckySpinHandler::show(const engine::SceneEvent& event, engine::Group&) {
    if (event.phase == engine::ScenePhase::did) ctx_.menu.showHud();
}

void LuckySpinHandler::destroy(const engine::SceneEvent&, engine::Group&) {
    // A spin still turning ends here: its tween and its frame listener
    // would otherwise reach a wheel that is gone.
    spin_.cancelAll();
    // From here on the callbacks handed to the listener do nothing, even if it still holds them.
    opening_.reset();
    if (group_) group_->removeSelf();
    group_.reset();
    background_.reset();
    wheel_.reset();
    needle_.reset();
    prompt_.reset();
    continue_.reset();
    params_.reset();
    overlay_.reset();
    spinning_ = false;
    result_.reset();
    // Comes last, after the images that use the assets have been let go.
    ctx_.datablock.unloadWheelAssets();
}

void LuckySpinHandler::onSwipe(double dx, double dy) {
    // A swipe is ignored during a spin and also after a stop, until the listener allows another.
    if (spinning_ || !ready_) return;
    if (auto swipe = readWheelSwipe(dx, dy)) spin(swipe->counterClockwise, swipe->length);
}

void LuckySpinHandler::spin(bool counterClockwise, double length) {
    setPrompt(kSpinningPrompt);
    spinning_ = true;
    counterClockwise_ = counterClockwise;
    result_.reset();
    const int turn = wheelTurn(length, ctx_.engine.random());
    // Whole degrees from where the last spin stopped, so every stop is on a
    // whole-number angle.
    const double goal = std::round(wheel_->rotation) + (counterClockwise ? -turn : turn);
    frames_ = 0;
    tickFlag_ = false;
    const engine::ListenerId frame = ctx_.engine.addFrameListener([this](const engine::FrameEvent&) { onFrame(); });
    // Shared by the two functions below, so that the frame listener can be kept and cancelled
    // together with the tween.
    auto listening = std::make_shared<bool>(true);
    spin_.keep([listening] { return *listening; },
               [this, frame, listening] {
                   *listening = false;
                   ctx_.engine.removeFrameListener(frame);
               });
    spin_.keep(ctx_.engine.tweens(), ctx_.engine.tweens().to(wheel_, {.time = SPIN_TIME,
                                                                      .easing = engine::Easing::outQuad,
                                                                      .rotation = goal,
                                                                      .onComplete = [this] { stopped(); }}));
}

// Acts on every tenth frame and alternates: the needle rests at frame 10, then ticks and kicks at
// frame 20, so there is one tick per twenty frames. The kick's sign follows the direction of the
// spin.
void LuckySpinHandler::onFrame() {
    if (++frames_ % 10 != 0) return;
    tickFlag_ = !tickFlag_;
    if (tickFlag_) {
        needle_->rotation = 0;
    } else {
        ctx_.sound.playTickSound();
        needle_->rotation = counterClockwise_ ? NEEDLE_KICK : -NEEDLE_KICK;
    }
}

// All state is settled before the listener is told, because it may call a callback at once;
// clearing the ready flag or the prompt afterwards would undo what that callback did.
void LuckySpinHandler::stopped() {
    const double angle = wheelAngle(wheel_->rotation);
    result_ = angle;
    ready_ = false;
    spinning_ = false;
    setPrompt("");
    ctx_.sound.playLuckySpinWinSound();
    std::weak_ptr<int> opening = opening_;
    // Called by the listener to grant another spin in the same opening.
    auto prepareNewSpin = [this, opening] {
        if (opening.expired()) return;
        ready_ = true;
        setPrompt(kSwipePrompt);
    };
    // Called by the listener when there are no more spins; the wheel stays disarmed and continue
    // appears.
    auto done = [this, opening] {
        if (opening.expired()) return;
        setPrompt(kReplayPrompt);
        continue_->visible = true;
    };
    auto listener = params_ ? params_->listener.lock() : nullptr;
    if (listener) listener->luckySpinStopped(angle, prepareNewSpin, done);
    // The needle stays as it was last set.
    if (opening.expired()) return;
    // Stops the frame listener, and with it the ticking. The check above keeps this from
    // cancelling a spin of a newer opening, should the listener have replaced the dialog.
    spin_.cancelAll();
}

void LuckySpinHandler::setPrompt(const std::string& english) {
    // An empty text skips the look-up, since in a MO catalogue the empty key holds the header and
    // not a translation.
    if (prompt_) prompt_->setText(english.empty() ? english : ctx_.text.lookup(english));
}

void LuckySpinHandler::onContinue() {
    // Continue does not arm the wheel again: the listener's next step opens
    // another overlay over this one.
    auto listener = params_ ? params_->listener.lock() : nullptr;
    // Taken before the call because destroy, which the listener may trigger, resets the member.
    std::weak_ptr<engine::Scene> overlay = overlay_;
    if (listener) listener->luckySpinClosed();
    // The listener may have replaced (and so freed) the overlay meanwhile.
    if (auto scene = overlay.lock())
        if (auto* modalScene = dynamic_cast<ModalScene*>(scene.get())) modalScene->onHandlerClosed(this);
}

// Presses a button by name; only "continue" is known, and only while it is visible. It repeats the
// button's own steps, sound first.
bool LuckySpinHandler::press(const std::string& name) {
    if (name != "continue" || !continue_ || !continue_->visible) return false;
    ctx_.sound.playButtonSound();
    onContinue();
    return true;
}

// Null while no dialog is open. The angle follows the wheel even during a spin, while the result
// is null until a stop and is cleared when the next spin starts.
nlohmann::json LuckySpinHandler::state() const {
    if (!group_) return nullptr;
    nlohmann::json last = nullptr;
    if (result_) last = *result_;
    return {{"angle", wheelAngle(wheel_->rotation)}, {"spinning", spinning_}, {"result", last}};
}
