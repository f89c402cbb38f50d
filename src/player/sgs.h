#pragma once
// Sgs: the front to the platform's game service (the leaderboard and the 27
// achievements). It holds the running build's identifiers, submits scores,
// opens the service's views and keeps the lifetime counters behind the
// achievements in `audit`: each report raises or adds to its counter, tests
// every threshold of its family in ascending order and reports each one met,
// on every call. The first report of an achievement on this device grants
// its in-game reward; every report sends the unlock again, so one that
// failed reaches the service later.
//
// A counter or map absent from `audit` (an older file) reads as 0 or empty
// and is written at the next save.

#include <optional>
#include <string>
#include <vector>

#include "player/achievements.h"
#include "player/game-data.h"

class AchievementReward;
class GameService;

// Where `audit` lives and how it is saved (whole).
class AuditStore {
public:
    virtual ~AuditStore() = default;
    virtual Record& audit() = 0;
    virtual void saveAudit() = 0;
};

// `audit` in memory, counting its saves.
class MemoryAudit : public AuditStore {
public:
    Record& audit() override { return audit_; }
    void saveAudit() override { ++saves_; }
    int saves() const { return saves_; }

private:
    Record audit_ = Record::object();
    int saves_ = 0;
};

class Sgs {
public:
    Sgs(AuditStore& audit, GameService& service, AchievementReward& rewards,
        BuildFlavour flavour = BuildFlavour::desktop);

    // Starts the service (once, with the other managers).
    void init();

    const std::string& leaderboardId() const { return ids_.leaderboard; }
    const std::string& idOf(AchievementId key) const;
    std::optional<AchievementId> keyOf(const std::string& id) const;

    // An empty id means the one leaderboard.
    void showLeaderboard(const std::string& leaderboardId = {});
    void showAchievements();
    // `mode` travels with the score as its tag.
    void submitScore(const std::string& leaderboardId, long long score, int mode);
    void unlockAchievement(const std::string& id);

    // Grants the reward on the first report on this device, enters the id
    // in both maps of `audit`, sends the unlock and saves `audit`.
    void reportAchievement(const std::string& id);
    void reportPlayedGameMode(int mode);
    void reportReachedLevel(int level);
    void reportPlayedLevel(int count);
    void reportAchievingPoints(long long score);
    void reportCollectedStars(long long count);
    void reportPlayedFrenzyTime(int seconds);

    // The achievements `audit` holds as reported, in table order.
    std::vector<AchievementId> unlockedAchievements() const;
    // An `audit` counter, 0 when absent or not a number.
    long long counter(const std::string& key) const;

private:
    Record& audit();
    Record& map(const std::string& key);
    // Raises the counter to `value` when that is higher (or it is absent);
    // answers the counter.
    long long raise(const std::string& key, long long value);
    long long add(const std::string& key, long long value);
    void reportMet(AchievementFamily family, long long value);

    AuditStore& audit_;
    GameService& service_;
    AchievementReward& rewards_;
    GameServiceIds ids_;
};
