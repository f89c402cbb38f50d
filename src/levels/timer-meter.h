#pragma once
// TimerMeter (`timerMeter`): the Frenzy clock's bar on the board layer, with
// its turning cog, its slider and the seconds left. Each update moves the bar
// one step (at most 30 units) 100 ms later, so a larger change is caught up
// over the following seconds; every step turns the cog and flips the bar's
// frame, so the clock ticks once a second.

#include <memory>
#include <string>

#include "platform/timers.h"
#include "platform/tweens.h"

namespace engine {
class Engine;
class Group;
class Image;
class ImageSheet;
class Text;
}  // namespace engine
class GameSound;
class TVNTimer;

class TimerMeter {
public:
    static constexpr double MAX_SIZE = 195;
    static constexpr double STEP = 30;

    TimerMeter(engine::Engine& engine, TVNTimer& timers, GameSound& sound,
               std::shared_ptr<const engine::ImageSheet> gameSheet, double boardShiftX);
    ~TimerMeter();
    TimerMeter(const TimerMeter&) = delete;
    TimerMeter& operator=(const TimerMeter&) = delete;

    void init(std::shared_ptr<engine::Group> group);
    void showMeter();
    void hideMeter();
    void update(int percentage, int seconds);
    void destroy();

    bool shown() const { return bar1_ != nullptr; }
    double currentSize() const { return currentSize_; }
    // The share of the bar shown, in whole percent.
    int percent() const;

private:
    void step(bool growing, int seconds);
    std::shared_ptr<engine::Image> image(const char* frame, double x, double y);

    engine::Engine& engine_;
    TVNTimer& timers_;
    GameSound& sound_;
    std::shared_ptr<const engine::ImageSheet> sheet_;
    double boardShiftX_;
    std::shared_ptr<engine::Group> group_;
    double currentSize_ = MAX_SIZE;
    double targetSize_ = MAX_SIZE;
    bool tick_ = false;
    std::shared_ptr<engine::Image> bar1_, bar2_, cogTimer_, cog_, slider_;
    std::shared_ptr<engine::Text> seconds_;
    engine::TimerId step_;
    engine::TweenId turn_;
};
