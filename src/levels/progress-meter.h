#pragma once
// ProgressMeter (`progressMeter`): the level's progress bar of the classic
// and Panic modes. An update moves the fill 2 units every 10 ms toward its
// target, with one step timer (a new update continues from where the fill
// is); the fill keeps its lower edge and grows upward.

#include <memory>

#include "platform/timers.h"

namespace engine {
class Container;
class Group;
class Image;
class ImageSheet;
}  // namespace engine
class TVNTimer;

class ProgressMeter {
public:
    static constexpr double STEP = 2;

    ProgressMeter(TVNTimer& timers, std::shared_ptr<const engine::ImageSheet> gameSheet, double boardShiftX);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    void init(std::shared_ptr<engine::Group> group);
    void showMeter();
    void hideMeter();
    void update(int percentage);
    void destroy();

    bool shown() const { return frame_ != nullptr; }
    double maxSize() const { return maxSize_; }
    double currentSize() const { return currentSize_; }
    int percent() const;

private:
    void show(int size);

    TVNTimer& timers_;
    std::shared_ptr<const engine::ImageSheet> sheet_;
    double boardShiftX_;
    std::shared_ptr<engine::Group> group_;
    bool initialised_ = false;
    double maxSize_ = 0;
    double currentSize_ = 0;
    double targetSize_ = 0;
    std::shared_ptr<engine::Image> frame_, fill_, icon_;
    std::shared_ptr<engine::Container> clip_;
    engine::TimerId step_;
};
