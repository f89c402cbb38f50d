#pragma once
// Virus: a bug flies about over the board for 5 to 10 loop ticks. While it is
// there every counted row push infects the board again (the controller's
// virusInfected) and the feeder drops nothing from the top.

#include "board/panic-event.h"

class Virus : public PanicEvent {
public:
    explicit Virus(PanicEventServices services);

    PanicEventKind kind() const override { return PanicEventKind::virus; }
    void init(PanicEventObserver& observer) override;
    void doneStartAnimation() override;
    void loop() override;
    void stop(bool animated) override;
    void done() override;
    // A flight target: x from -100 to 200, y from -100 to -60.
    std::pair<int, int> getRandomMovePos();

protected:
    void onStart() override;

private:
    std::shared_ptr<engine::DisplayObject> wings_, mouth_;
};
