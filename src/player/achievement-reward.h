#pragma once
// AchievementReward: the in-game reward of an achievement, granted the first
// time it is reported on this device. The rewards give the holding and queue
// the banners; the default grants nothing (a build without the rewards).

#include <string>

#include "player/achievements.h"

class AchievementReward {
public:
    virtual ~AchievementReward() = default;
    // `id` is the running build's identifier of `key`.
    virtual void unlockedAchievement(AchievementId /*key*/, const std::string& /*id*/) {}
};
