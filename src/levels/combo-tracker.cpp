#include "levels/combo-tracker.h"

void ComboTracker::init(int scoresPerCombo) {
    scoresPerCombo_ = scoresPerCombo;
    numCombo_ = 0;
    misHitCount_ = 0;
}

void ComboTracker::reset() { numCombo_ = 0; }

void ComboTracker::trackCombo(int /*level*/, int pieces) {
    if (pieces < COMBO_TARGET_PIECES) return;
    if (numCombo_ < MAX_COMBO_COUNT) ++numCombo_;
    misHitCount_ = 0;
}

long long ComboTracker::calculatePoints(int pointsPerStep) const {
    return static_cast<long long>(numCombo_) * pointsPerStep;
}

void ComboTracker::misHit() {
    ++misHitCount_;
    numCombo_ -= (misHitCount_ == 1) ? 1 : 5;
    // A combo under two is no combo: it ends, and so does the run of misses.
    if (numCombo_ < 2) {
        numCombo_ = 0;
        misHitCount_ = 0;
    }
}
