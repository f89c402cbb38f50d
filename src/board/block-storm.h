#pragma once
// Block Storm: a cloud drifts in, and while it rains the board is locked and
// every loop tick drops 3 to 11 pieces onto the board from above; after
// `activateTime` ticks (1 to 4) the cloud drifts off to the right.

#include "board/panic-event.h"

class BlockStorm : public PanicEvent {
public:
    explicit BlockStorm(PanicEventServices services);

    PanicEventKind kind() const override { return PanicEventKind::blockStorm; }
    void init(PanicEventObserver& observer) override;
    void doneStartAnimation() override;
    void loop() override;
    // Every 250 ms: the two rain frames cross-fade.
    void effectLoop();
    void stop(bool animated) override;
    void done() override;
    void pause() override;
    void resume() override;
    // A drift target: x from -100 to 200, y from -100 to -60.
    std::pair<int, int> getRandomMovePos();

protected:
    void onStart() override;

private:
    engine::TimerId effectLoopTimer_;
    bool effectFlag_ = true;
    std::shared_ptr<engine::DisplayObject> rain1_, rain2_, lightning_, rainSplash_, cloud_, title_;
};
