/*
 * Keeps the level's points as a running sum. calcPoints() only works out a value, which counts
 * once it is passed to trackPoints().
 */
#include "levels/points-manager.h"

void PointsManager::init(int level, int scorePerPiece) {
    level_ = level;
    scorePerPiece_ = scorePerPiece;
    levelPoints_ = 0;
}

PointData PointsManager::getSavePointData() const { return PointData{levelPoints_}; }

void PointsManager::loadData(const PointData& data) { levelPoints_ = data.levelPoints; }

void PointsManager::increaseScorePerPiece() { ++scorePerPiece_; }

// Widened before the multiplication, so a large product does not overflow int.
long long PointsManager::calcPoints(int pieces) const { return static_cast<long long>(pieces) * scorePerPiece_; }

void PointsManager::trackPoints(long long points) { levelPoints_ += points; }
