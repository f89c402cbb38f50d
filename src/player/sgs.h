#pragma once
// Sgs: the front to the platform's game service (leaderboard and
// achievements). This build has no game service client: the front keeps what
// it was asked, in order, so the game's reports can be checked, and sends
// nothing anywhere.

#include <string>
#include <vector>

class Sgs {
public:
    struct Call {
        std::string operation;
        long long value = 0;  // the score, level, count, mode or seconds
        std::string id;       // the leaderboard or achievement id, where one is given
        bool operator==(const Call&) const = default;
    };

    // The one leaderboard of every mode (configuration of the build).
    std::string LEADERBOARD_ID = "prismora.leaderboard";
    // The Panic events' survival achievements.
    std::string ACHIEVEMENT_ID_SURVIVING_SPEED_DEMON = "prismora.survived.speed.demon";
    std::string ACHIEVEMENT_ID_SURVIVING_BLOCK_STORM = "prismora.survived.block.storm";
    std::string ACHIEVEMENT_ID_SURVIVING_VIRUS = "prismora.survived.virus";

    void submitScore(const std::string& leaderboardId, long long score);
    void reportAchievement(const std::string& id);
    void reportPlayedGameMode(int mode);
    void reportReachedLevel(int level);
    void reportPlayedLevel(int count);
    void reportAchievingPoints(long long score);
    void reportPlayedFrenzyTime(int seconds);

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }

private:
    void record(std::string operation, long long value, std::string id = {});
    std::vector<Call> calls_;
};
