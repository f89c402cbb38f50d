#pragma once
// LuckySpinHandler: the overlay handler of the prize wheel. The player spins
// it with a swipe; it eases to a stop on a whole-number angle and reports
// that angle to its listener, which decides the prize and answers with
// another spin or the end (then Continue shows). The wheel knows nothing of
// prizes. One wheel is open at a time; each opening starts ready.

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/image.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "platform/widget-button.h"
#include "shell/modal-handler.h"
#include "shell/shell-context.h"

namespace engine {
class Random;
}

// A swipe as the wheel reads it: none unless it moved more than 15 units
// along one axis. It is horizontal when it moved less up or down than
// sideways (equal is vertical); right or up turns the wheel
// counter-clockwise.
struct WheelSwipe {
    bool counterClockwise = false;
    double length = 0;
};
std::optional<WheelSwipe> readWheelSwipe(double dx, double dy);
// The degrees one spin turns: 751 to 1059 below 100 units of swipe, 1051 to
// 1359 below 300, else 1351 to 1659.
int wheelTurn(double swipeLength, engine::Random& random);
// The reported angle of a rotation: reduced into [0, 360) when outside
// [0, 360], else unchanged (so exactly 360 stays 360).
double wheelAngle(double rotation);

class LuckySpinHandler : public ModalHandler {
public:
    static constexpr double SWIPE_THRESHOLD = 15;
    static constexpr engine::Ms SPIN_TIME = 2000;
    // The needle's kick on every other tenth frame of a spin, in degrees.
    static constexpr double NEEDLE_KICK = 8;

    explicit LuckySpinHandler(ShellContext& context);
    ~LuckySpinHandler() override;

    void create(const ModalRecordPtr& params, engine::Group& group) override;
    void show(const engine::SceneEvent& event, engine::Group& group) override;
    void destroy(const engine::SceneEvent& event, engine::Group& group) override;

    // Runs a named button ("continue", while it shows).
    bool press(const std::string& name);
    // {"angle", "spinning", "result"} while the wheel is open, else null:
    // the angle the wheel stands at now, whether it turns, and the angle of
    // its last stop (null until it stopped, and again while it turns).
    nlohmann::json state() const;
    bool isOpen() const { return group_ != nullptr; }
    bool isReady() const { return ready_; }
    bool isSpinning() const { return spinning_; }
    // The background that takes the swipes (null while closed).
    const std::shared_ptr<engine::Image>& swipeArea() const { return background_; }

private:
    void onSwipe(double dx, double dy);
    void spin(bool counterClockwise, double length);
    void onFrame();
    void stopped();
    void setPrompt(const std::string& english);
    void onContinue();

    ShellContext& ctx_;
    ModalRecordPtr params_;
    // The overlay this wheel was opened in; the listener's answer to Continue
    // may replace it before the wheel reports its close.
    std::weak_ptr<engine::Scene> overlay_;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> wheel_;
    std::shared_ptr<engine::Image> needle_;
    std::shared_ptr<engine::Text> prompt_;
    std::shared_ptr<engine::Button> continue_;
    bool ready_ = false;
    bool spinning_ = false;
    bool counterClockwise_ = false;
    std::optional<double> result_;
    int frames_ = 0;
    bool tickFlag_ = false;
    // Each opening's token: an answer given for an earlier opening does
    // nothing to this one.
    std::shared_ptr<int> opening_;
    // The running spin's tween and per-frame listener.
    engine::Scope spin_;
};
