#pragma once
// ScoreManager: the running game's total score, the one shown on the game
// screen, submitted to the leaderboard and saved with the level.

class ScoreManager {
public:
    void init();
    long long getScore() const;
    void setScore(long long value);
    void updateScore(long long points);

private:
    long long score_ = 0;
};
