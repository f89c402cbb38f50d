#include "player/sgs.h"

#include <utility>

void Sgs::record(std::string operation, long long value, std::string id) {
    calls_.push_back(Call{std::move(operation), value, std::move(id)});
}

void Sgs::submitScore(const std::string& leaderboardId, long long score) {
    record("submitScore", score, leaderboardId.empty() ? LEADERBOARD_ID : leaderboardId);
}

void Sgs::reportAchievement(const std::string& id) { record("reportAchievement", 0, id); }

void Sgs::reportPlayedGameMode(int mode) { record("reportPlayedGameMode", mode); }

void Sgs::reportReachedLevel(int level) { record("reportReachedLevel", level); }

void Sgs::reportPlayedLevel(int count) { record("reportPlayedLevel", count); }

void Sgs::reportAchievingPoints(long long score) { record("reportAchievingPoints", score); }

void Sgs::reportPlayedFrenzyTime(int seconds) { record("reportPlayedFrenzyTime", seconds); }

std::vector<Sgs::Call> Sgs::callsOf(const std::string& operation) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.operation == operation) out.push_back(c);
    return out;
}
