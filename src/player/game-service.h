#pragma once
// GameService: what the game asks of the platform's game service (Game
// Center, Google Play game services, GameCircle): start, show the
// leaderboard and achievement views, submit a score, unlock an achievement.
// The default does nothing, as on a platform without one.
//
// LocalGameService is our own stand-in for it: the best score of each mode
// and every unlocked achievement kept in "game-services.json" in the data
// folder, and the views shown by whatever GameServiceViews is bound.

#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {
class DocumentStore;
class Log;
}  // namespace engine

class GameService {
public:
    virtual ~GameService() = default;
    virtual void start() {}
    virtual void showLeaderboard(const std::string& /*leaderboardId*/) {}
    virtual void showAchievements() {}
    // `context` is the score's tag (the game mode), which the services keep
    // beside the value.
    virtual void submitScore(const std::string& /*leaderboardId*/, long long /*score*/, int /*context*/) {}
    virtual void unlockAchievement(const std::string& /*id*/) {}
};

// Where the stand-in shows its leaderboard and achievements.
class GameServiceViews {
public:
    virtual ~GameServiceViews() = default;
    virtual void showLeaderboard() {}
    virtual void showAchievements() {}
};

class LocalGameService : public GameService {
public:
    static constexpr const char* FILE_NAME = "game-services.json";

    // Without a store the records stay in memory.
    LocalGameService(engine::DocumentStore* store, engine::Log* log);

    void setViews(GameServiceViews* views) { views_ = views; }

    // Loads the file (a file that cannot be read is kept aside as
    // "game-services.json.corrupt" and the service starts empty). A score or
    // unlock sent before it loads the file first, so the file's records are
    // kept; the file is read once.
    void start() override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;
    void submitScore(const std::string& leaderboardId, long long score, int context) override;
    void unlockAchievement(const std::string& id) override;

    // The best score submitted per mode.
    const std::map<int, long long>& bestScores() const { return best_; }
    const std::set<std::string>& unlocked() const { return unlocked_; }
    int scoresSubmitted() const { return submitted_; }
    int unlocksSent() const { return unlocksSent_; }
    // The leaderboard the last score went to.
    const std::string& lastLeaderboard() const { return lastLeaderboard_; }

private:
    void load();
    void save();

    engine::DocumentStore* store_;
    engine::Log* log_;
    GameServiceViews* views_ = nullptr;
    std::map<int, long long> best_;
    std::set<std::string> unlocked_;
    std::string lastLeaderboard_;
    int submitted_ = 0;
    int unlocksSent_ = 0;
    bool loaded_ = false;
};
