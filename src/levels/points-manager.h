#pragma once
// PointsManager: the current level's points and what one cleared piece is
// worth (10 at each level start; Frenzy raises it by one every second).

struct PointData {
    long long levelPoints = 0;
};

class PointsManager {
public:
    void init(int level, int scorePerPiece);
    PointData getSavePointData() const;
    void loadData(const PointData& data);
    void increaseScorePerPiece();
    // pieces x the score per piece.
    long long calcPoints(int pieces) const;
    void trackPoints(long long points);

    int level() const { return level_; }
    int scorePerPiece() const { return scorePerPiece_; }
    long long levelPoints() const { return levelPoints_; }

private:
    int level_ = 0;
    int scorePerPiece_ = 0;
    long long levelPoints_ = 0;
};
