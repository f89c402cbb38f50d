#pragma once
// The game's one leaderboard and its 27 achievements: each achievement's
// key, title, the counter family that reports it and its threshold, and its
// identifier on each game service (Game Center, Google Play game services,
// Amazon GameCircle). The identifiers are configuration of each build.

#include <array>
#include <string>
#include <string_view>

#include "player/build-flavour.h"

enum AchievementId : int {
    ACHIEVEMENT_ID_PLAYED_FRENZY_MODE,
    ACHIEVEMENT_ID_PLAYED_TUMBRIX_MODE,
    ACHIEVEMENT_ID_PLAYED_PANIC_MODE,
    ACHIEVEMENT_ID_REACHED_LEVEL_10,
    ACHIEVEMENT_ID_REACHED_LEVEL_20,
    ACHIEVEMENT_ID_REACHED_LEVEL_30,
    ACHIEVEMENT_ID_REACHED_LEVEL_40,
    ACHIEVEMENT_ID_REACHED_LEVEL_50,
    ACHIEVEMENT_ID_REACHED_LEVEL_100,
    ACHIEVEMENT_ID_PLAYED_50_LEVELS,
    ACHIEVEMENT_ID_PLAYED_100_LEVELS,
    ACHIEVEMENT_ID_PLAYED_500_LEVELS,
    ACHIEVEMENT_ID_PLAYED_1000_LEVELS,
    ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS,
    ACHIEVEMENT_ID_ACHIEVING_5_MIL_POINTS,
    ACHIEVEMENT_ID_ACHIEVING_10_MIL_POINTS,
    ACHIEVEMENT_ID_ACHIEVING_50_MIL_POINTS,
    ACHIEVEMENT_ID_ACHIEVING_100_MIL_POINTS,
    ACHIEVEMENT_ID_SURVIVING_SPEED_DEMON,
    ACHIEVEMENT_ID_SURVIVING_BLOCK_STORM,
    ACHIEVEMENT_ID_SURVIVING_VIRUS,
    ACHIEVEMENT_ID_COLLECTING_1K_STARS,
    ACHIEVEMENT_ID_COLLECTING_10K_STARS,
    ACHIEVEMENT_ID_COLLECTING_100K_STARS,
    ACHIEVEMENT_ID_PLAY_120S_FRENZY,
    ACHIEVEMENT_ID_PLAY_180S_FRENZY,
    ACHIEVEMENT_ID_PLAY_240S_FRENZY,
};
inline constexpr int ACHIEVEMENT_COUNT = 27;

// The `audit` counter an achievement's threshold is tested on; survival
// achievements have none (the game controller reports them directly), and
// the mode achievements are met by being played.
enum class AchievementFamily { playedMode, reachedLevel, playedLevels, points, survived, stars, frenzySeconds };

struct AchievementInfo {
    AchievementId key;
    std::string_view title;
    AchievementFamily family;
    long long threshold;  // the counter's value that meets it (the mode number for modes)
};

const std::array<AchievementInfo, ACHIEVEMENT_COUNT>& achievementTable();

// The 28 identifiers of one build: the leaderboard and every achievement.
struct GameServiceIds {
    std::string leaderboard;
    std::array<std::string, ACHIEVEMENT_COUNT> achievements;
};

// Game Center's set serves iOS and every platform that is neither Android
// nor the Amazon build; Google Play's the Android build; GameCircle's Amazon's.
GameServiceIds gameServiceIds(BuildFlavour flavour);
