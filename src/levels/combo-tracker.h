#pragma once
// ComboTracker: the combo count. Every group of three or more raises it (up
// to MAX_COMBO_COUNT); misses in a row wear it down and end it below 2.

inline constexpr int MAX_COMBO_COUNT = 30;

class ComboTracker {
public:
    // The group size that counts for the combo, the same at every level.
    static constexpr int COMBO_TARGET_PIECES = 3;

    void init(int scoresPerCombo);
    // Ends the combo; the run of misses is left as it is.
    void reset();
    // The level does not change the target; callers pass it all the same.
    void trackCombo(int level, int pieces);
    // The combo count x the points per step.
    long long calculatePoints(int pointsPerStep) const;
    void misHit();
    int getComboCount() const { return numCombo_; }

    int scoresPerCombo() const { return scoresPerCombo_; }
    int misHitCount() const { return misHitCount_; }

private:
    int scoresPerCombo_ = 0;
    int numCombo_ = 0;
    int misHitCount_ = 0;
};
