/*
 * Exercises the combo count, the level's points and the running score as plain objects, with no
 * clock or engine behind them. Combo cases are scripts of one character per step, run through a
 * fresh tracker and compared as whole lists of counts. The other tests call the methods directly
 * and read the totals back.
 */
#include <gtest/gtest.h>

#include "levels/combo-tracker.h"
#include "levels/points-manager.h"
#include "levels/score-manager.h"

namespace {

// Applies a script of groups ('3'..'9' pieces) and misses ('m') to a fresh
// tracker and answers the combo after each step.
std::vector<int> comboAfter(const std::string& script) {
    ComboTracker combo;
    combo.init(20);
    std::vector<int> out;
    for (char c : script) {
        if (c == 'm')
            combo.misHit();
        else
            combo.trackCombo(1, c - '0');
        out.push_back(combo.getComboCount());
    }
    return out;
}

TEST(ComboTracker, GroupsRaiseAndMissesWearDown) {
    struct Case {
        std::string script;
        std::vector<int> combos;
    };
    // A run of misses costs more after the first: from 10 the fifth script falls to 9, then 4,
    // then 0. In the last script the group in between brings the second miss back to a loss of 1.
    const Case cases[] = {
        {"m", {0}},              // a miss at 0 stays at 0
        {"2", {0}},              // a pair is no group
        {"333m", {1, 2, 3, 2}},  // 3 survives one miss as 2
        {"33m", {1, 2, 0}},      // 2 ends at the first miss
        {"3333333333mmm", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 4, 0}},
        {"3333333333m3m", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 10, 9}},  // a group clears the run
    };
    for (const Case& c : cases) EXPECT_EQ(comboAfter(c.script), c.combos) << c.script;
}

TEST(ComboTracker, CapsAtThirtyAndResetKeepsMisses) {
    ComboTracker combo;
    combo.init(20);
    for (int i = 0; i < 40; ++i) combo.trackCombo(7, 5);
    EXPECT_EQ(combo.getComboCount(), MAX_COMBO_COUNT);
    // Forty groups stop at the cap, so the points are 30 * 20 = 600.
    EXPECT_EQ(combo.calculatePoints(20), 600);
    combo.misHit();
    EXPECT_EQ(combo.getComboCount(), 29);
    EXPECT_EQ(combo.misHitCount(), 1);
    combo.reset();
    EXPECT_EQ(combo.getComboCount(), 0);
    EXPECT_EQ(combo.misHitCount(), 1);
}

TEST(PointsManager, TracksLevelPointsAndScorePerPiece) {
    PointsManager points;
    points.init(4, 10);
    EXPECT_EQ(points.calcPoints(5), 50);
    points.increaseScorePerPiece();
    // A piece is now worth 11, so 5 * 11 = 55.
    EXPECT_EQ(points.calcPoints(5), 55);
    points.trackPoints(30);
    points.trackPoints(80);
    EXPECT_EQ(points.getSavePointData().levelPoints, 110);
    // init clears the 110 points and also returns the piece score to 10: three pieces give 30
    // below, not 33.
    points.init(5, 10);
    EXPECT_EQ(points.levelPoints(), 0);
    points.loadData(PointData{777});
    EXPECT_EQ(points.levelPoints(), 777);
    EXPECT_EQ(points.calcPoints(3), 30);
}

TEST(ScoreManager, AddsSetsAndRestarts) {
    ScoreManager score;
    score.updateScore(30);
    score.updateScore(80);
    EXPECT_EQ(score.getScore(), 110);
    score.setScore(5000);
    score.updateScore(-1);
    EXPECT_EQ(score.getScore(), 4999);
    score.init();
    EXPECT_EQ(score.getScore(), 0);
}

}  // namespace
