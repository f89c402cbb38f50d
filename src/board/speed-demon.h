#pragma once
// Speed Demon: the demon shows itself for two seconds, flies off the top, and
// for the next four loop ticks the feeder races (the observer's
// speedDemonStarted and speedDemonDone bracket the effect).

#include "board/panic-event.h"

class SpeedDemon : public PanicEvent {
public:
    explicit SpeedDemon(PanicEventServices services);

    PanicEventKind kind() const override { return PanicEventKind::speedDemon; }
    void init(PanicEventObserver& observer) override;
    void doneStartAnimation() override;
    void loop() override;
    void stop(bool animated) override;
    void done() override;
    // One show step: the head bobs and the title pulses; n steps of 1000 ms.
    void playStartAnimation(int count);

protected:
    void onStart() override;

private:
    void flyOff(std::function<void()> then);

    std::shared_ptr<engine::DisplayObject> head_;
    std::shared_ptr<engine::DisplayObject> title_;
    std::shared_ptr<engine::DisplayObject> lightning_;
};
