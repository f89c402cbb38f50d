#pragma once
// TutorialGuide: the first game's coach marks, as the game controller hands
// over to them. The default guide has no steps.

#include "board/tumbrix-engine.h"

class TutorialGuide {
public:
    virtual ~TutorialGuide() = default;
    virtual void init(const TutorialBoardInfo& /*board*/) {}
    // Whether the tutorial takes a press at this centre-relative point.
    virtual bool isValidTouch(double /*x*/, double /*y*/) { return true; }
    virtual int currentStep() const { return 0; }
    virtual void wait() {}
    // The next step; false when none is left.
    virtual bool start() { return false; }
    virtual void destroy() {}
    virtual void done() {}
};
