/*
 * Keeps one running total that can be reset, replaced or added to.
 */
#include "levels/score-manager.h"

void ScoreManager::init() { score_ = 0; }

long long ScoreManager::getScore() const { return score_; }

void ScoreManager::setScore(long long value) { score_ = value; }

void ScoreManager::updateScore(long long points) { score_ += points; }
