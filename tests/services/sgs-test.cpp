/*
 * Checks how Sgs turns reports from the game into achievement unlocks, rewards and scores. A
 * report updates a counter or flag in the audit record, and the thresholds it meets are sent to
 * the service as unlocks; a reward is granted only the first time, which the audit's map of local
 * unlocks remembers. Recorders take the place of the service and the rewards, and the audit is in
 * memory, so the tests can compare the order of calls, the stored record and the number of saves.
 */
#include "player/sgs.h"

#include <set>

#include <gtest/gtest.h>

#include "player/achievement-reward.h"
#include "player/game-service.h"

namespace {

// The unlocks in the order they reach the service.
class RecordingService : public GameService {
public:
    void unlockAchievement(const std::string& id) override { unlocks.push_back(id); }
    void submitScore(const std::string& board, long long score, int context) override {
        scores.push_back({board, score, context});
    }
    struct Score {
        std::string board;
        long long score;
        int context;
        bool operator==(const Score&) const = default;
    };
    std::vector<std::string> unlocks;
    std::vector<Score> scores;
};

class RecordingRewards : public AchievementReward {
public:
    void unlockedAchievement(AchievementId key, const std::string&) override {
        // The key is recorded before the hook runs, so a reward granted from inside the hook comes
        // after the one that caused it.
        granted.push_back(key);
        if (onGrant) onGrant(key);
    }
    std::vector<AchievementId> granted;
    std::function<void(AchievementId)> onGrant;
};

struct SgsTest : ::testing::Test {
    MemoryAudit audit;
    RecordingService service;
    RecordingRewards rewards;
    // Sgs is built from the three members above, so it has to stay declared after them: members
    // are constructed in order of declaration.
    Sgs sgs{audit, service, rewards};

    std::vector<std::string> ids(std::initializer_list<AchievementId> keys) {
        std::vector<std::string> out;
        for (AchievementId k : keys) out.push_back(sgs.idOf(k));
        return out;
    }
};

TEST_F(SgsTest, EveryFamilyReportsEachMetThresholdInAscendingOrderOnEveryCall) {
    struct Case {
        const char* name;
        std::function<void(Sgs&)> report;
        std::vector<AchievementId> met;
    };
    // The values lie on or near a threshold: level 30 meets 10, 20 and 30, level 9 meets none, and
    // 999,999 is one point short of the first million. Mode 7 has no achievement.
    const std::vector<Case> cases = {
        {"level 30",
         [](Sgs& s) { s.reportReachedLevel(30); },
         {ACHIEVEMENT_ID_REACHED_LEVEL_10, ACHIEVEMENT_ID_REACHED_LEVEL_20, ACHIEVEMENT_ID_REACHED_LEVEL_30}},
        {"level 9", [](Sgs& s) { s.reportReachedLevel(9); }, {}},
        {"100 levels",
         [](Sgs& s) { s.reportPlayedLevel(100); },
         {ACHIEVEMENT_ID_PLAYED_50_LEVELS, ACHIEVEMENT_ID_PLAYED_100_LEVELS}},
        {"5 million",
         [](Sgs& s) { s.reportAchievingPoints(5'000'000); },
         {ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS, ACHIEVEMENT_ID_ACHIEVING_5_MIL_POINTS}},
        {"999,999", [](Sgs& s) { s.reportAchievingPoints(999'999); }, {}},
        {"100k stars",
         [](Sgs& s) { s.reportCollectedStars(100'000); },
         {ACHIEVEMENT_ID_COLLECTING_1K_STARS, ACHIEVEMENT_ID_COLLECTING_10K_STARS,
          ACHIEVEMENT_ID_COLLECTING_100K_STARS}},
        {"240 s",
         [](Sgs& s) { s.reportPlayedFrenzyTime(240); },
         {ACHIEVEMENT_ID_PLAY_120S_FRENZY, ACHIEVEMENT_ID_PLAY_180S_FRENZY, ACHIEVEMENT_ID_PLAY_240S_FRENZY}},
        {"frenzy", [](Sgs& s) { s.reportPlayedGameMode(2); }, {ACHIEVEMENT_ID_PLAYED_FRENZY_MODE}},
        {"classic", [](Sgs& s) { s.reportPlayedGameMode(0); }, {ACHIEVEMENT_ID_PLAYED_TUMBRIX_MODE}},
        {"panic", [](Sgs& s) { s.reportPlayedGameMode(1); }, {ACHIEVEMENT_ID_PLAYED_PANIC_MODE}},
        {"mode 7", [](Sgs& s) { s.reportPlayedGameMode(7); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryAudit fresh;
        RecordingService svc;
        RecordingRewards rw;
        Sgs s(fresh, svc, rw);
        std::vector<std::string> expected;
        for (AchievementId k : c.met) expected.push_back(s.idOf(k));
        c.report(s);
        EXPECT_EQ(svc.unlocks, expected);
        EXPECT_EQ(rw.granted, c.met);
        // There is one save for each achievement newly met, so a report that meets none, such as
        // level 9, leaves the count at 0.
        EXPECT_EQ(fresh.saves(), static_cast<int>(c.met.size()));
        // Again: every met one is sent again, none rewarded again.
        svc.unlocks.clear();
        // The families that add up now stand at 200 levels and 200,000 stars, which meets nothing
        // further, so the same expected list holds.
        c.report(s);
        EXPECT_EQ(svc.unlocks, expected);
        EXPECT_EQ(rw.granted, c.met);
    }
}

// Level 11 meets only the level 10 threshold, which is already unlocked: the service hears of it a
// second time, the reward is not repeated, and both maps hold the id.
TEST_F(SgsTest, ReachingLevelTenRewardsOnceAndLevelElevenOnlyResends) {
    sgs.reportReachedLevel(10);
    sgs.reportReachedLevel(11);
    EXPECT_EQ(rewards.granted, std::vector<AchievementId>{ACHIEVEMENT_ID_REACHED_LEVEL_10});
    EXPECT_EQ(service.unlocks, ids({ACHIEVEMENT_ID_REACHED_LEVEL_10, ACHIEVEMENT_ID_REACHED_LEVEL_10}));
    EXPECT_EQ(audit.audit()["maxLevelReached"], 11);
    EXPECT_EQ(audit.audit()["localAchievementsUnlocked"][sgs.idOf(ACHIEVEMENT_ID_REACHED_LEVEL_10)], true);
    EXPECT_EQ(audit.audit()["achievementsUnlocked"][sgs.idOf(ACHIEVEMENT_ID_REACHED_LEVEL_10)], true);
}

// The thresholds are compared with the stored maximum and not with the level reported. The larger
// of 120 and 1 is 120, which meets all six levels from 10 to 100, and the stored 120 is not
// lowered.
TEST_F(SgsTest, ACarriedOverMaximumReportsEveryLevelAchievementEvenForLevelOne) {
    audit.audit() = Record{{"maxLevelReached", 120}};
    sgs.reportReachedLevel(1);
    EXPECT_EQ(service.unlocks, ids({ACHIEVEMENT_ID_REACHED_LEVEL_10, ACHIEVEMENT_ID_REACHED_LEVEL_20,
                                    ACHIEVEMENT_ID_REACHED_LEVEL_30, ACHIEVEMENT_ID_REACHED_LEVEL_40,
                                    ACHIEVEMENT_ID_REACHED_LEVEL_50, ACHIEVEMENT_ID_REACHED_LEVEL_100}));
    EXPECT_EQ(rewards.granted.size(), 6u);
    EXPECT_EQ(audit.audit()["maxLevelReached"], 120);
}

// Frenzy time and points keep the largest single report (60 and 60 give 60, 500 and 200 give 500),
// while levels and stars add up. 600 and 400 stars make exactly 1,000, and a threshold counts as
// met when it is equalled.
TEST_F(SgsTest, MaximaStayMaximaAndSumsAdd) {
    sgs.reportPlayedFrenzyTime(60);
    sgs.reportPlayedFrenzyTime(60);
    sgs.reportAchievingPoints(500);
    sgs.reportAchievingPoints(200);
    sgs.reportPlayedLevel(1);
    sgs.reportPlayedLevel(1);
    sgs.reportCollectedStars(600);
    sgs.reportCollectedStars(400);
    EXPECT_EQ(sgs.counter("secondsPlayedFrenzy"), 60);
    EXPECT_EQ(sgs.counter("pointsAchieved"), 500);
    EXPECT_EQ(sgs.counter("levelsPlayed"), 2);
    EXPECT_EQ(sgs.counter("starsCollected"), 1000);
    EXPECT_EQ(rewards.granted, std::vector<AchievementId>{ACHIEVEMENT_ID_COLLECTING_1K_STARS});
}

TEST_F(SgsTest, AnAuditWithoutCountersOrMapsReadsZeroAndWritesThemAtTheNextSave) {
    // A string where a number belongs and a number where a map belongs: reading must treat both as
    // absent.
    audit.audit() = Record{{"pointsAchieved", "lots"}, {"playedMode", 3}};
    EXPECT_EQ(sgs.counter("pointsAchieved"), 0);
    EXPECT_EQ(sgs.counter("levelsPlayed"), 0);
    sgs.reportPlayedLevel(1);
    sgs.reportPlayedGameMode(0);
    const Record& a = audit.audit();
    EXPECT_EQ(a["levelsPlayed"], 1);
    EXPECT_EQ(a["playedMode"], (Record{{"0", true}}));
    EXPECT_EQ(a["achievementsUnlocked"], (Record{{sgs.idOf(ACHIEVEMENT_ID_PLAYED_TUMBRIX_MODE), true}}));
    EXPECT_EQ(a["localAchievementsUnlocked"], a["achievementsUnlocked"]);
    // The one level played changes its counter without a save, since it meets no threshold; the
    // mode's unlock then saves the record once.
    EXPECT_EQ(audit.saves(), 1);
}

TEST_F(SgsTest, AnAuditFromTheEarlierEditionRewardsWhatIsStillMet) {
    const std::string id = sgs.idOf(ACHIEVEMENT_ID_PLAYED_PANIC_MODE);
    // Only the map of unlocks sent is filled, and the local one is missing. The reward depends on
    // the local one, so the first report grants it and the second does not.
    audit.audit() = Record{{"achievementsUnlocked", {{id, true}}}};
    sgs.reportPlayedGameMode(1);
    sgs.reportPlayedGameMode(1);
    EXPECT_EQ(rewards.granted, std::vector<AchievementId>{ACHIEVEMENT_ID_PLAYED_PANIC_MODE});
}

TEST_F(SgsTest, ARewardThatMeetsAnotherAchievementIsReportedInsideAndEachRewardedOnce) {
    // The points reward's stars meet the first star achievement.
    rewards.onGrant = [this](AchievementId key) {
        // The hook calls back into sgs while the outer report is still running. The second
        // million-point report grants nothing, so the hook does not run again and the stars stay
        // at 1,000.
        if (key == ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS) sgs.reportCollectedStars(1000);
    };
    sgs.reportAchievingPoints(1'000'000);
    sgs.reportAchievingPoints(1'000'000);
    EXPECT_EQ(rewards.granted,
              (std::vector<AchievementId>{ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS, ACHIEVEMENT_ID_COLLECTING_1K_STARS}));
    EXPECT_EQ(sgs.unlockedAchievements(),
              (std::vector<AchievementId>{ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS, ACHIEVEMENT_ID_COLLECTING_1K_STARS}));
}

TEST_F(SgsTest, SurvivalAchievementsAreReportedDirectly) {
    sgs.reportAchievement(sgs.idOf(ACHIEVEMENT_ID_SURVIVING_VIRUS));
    EXPECT_EQ(rewards.granted, std::vector<AchievementId>{ACHIEVEMENT_ID_SURVIVING_VIRUS});
    // The survival flags keep their stored defaults: nothing here sets them.
    EXPECT_FALSE(audit.audit().contains("survivedVirus"));
}

TEST(SgsFlavours, EachBuildHasItsOwnIdentifiersAndScoresGoToItsLeaderboard) {
    struct Case {
        BuildFlavour flavour;
        std::string leaderboard;
        std::string frenzy;
    };
    for (const Case& c : {Case{BuildFlavour::desktop, "prismora.leaderboard", "prismora.played.frenzy"},
                          Case{BuildFlavour::iOS, "prismora.leaderboard", "prismora.played.frenzy"},
                          Case{BuildFlavour::android, "CgkIprismoraEAIQ00", "CgkIprismoraEAIQ01"},
                          Case{BuildFlavour::amazon, "prismora_amzn_leaderboard", "prismora_amzn_played.frenzy"}}) {
        SCOPED_TRACE(std::string(flavourName(c.flavour)));
        MemoryAudit audit;
        RecordingService service;
        AchievementReward none;
        Sgs sgs(audit, service, none, c.flavour);
        EXPECT_EQ(sgs.leaderboardId(), c.leaderboard);
        EXPECT_EQ(sgs.idOf(ACHIEVEMENT_ID_PLAYED_FRENZY_MODE), c.frenzy);
        EXPECT_EQ(sgs.keyOf(c.frenzy), ACHIEVEMENT_ID_PLAYED_FRENZY_MODE);
        sgs.submitScore("", 4200, 1);
        EXPECT_EQ(service.scores.back(), (RecordingService::Score{c.leaderboard, 4200, 1}));
        // 28 distinct identifiers.
        std::set<std::string> all{sgs.leaderboardId()};
        // 27 achievements and the leaderboard make 28; two with the same identifier would leave
        // the set smaller.
        for (const AchievementInfo& a : achievementTable()) all.insert(sgs.idOf(a.key));
        EXPECT_EQ(all.size(), 28u);
        if (c.flavour == BuildFlavour::android) {
            for (const auto& id : all) EXPECT_EQ(id.size(), 18u);
        }
    }
}

}  // namespace
