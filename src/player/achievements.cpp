/*
 * Holds the fixed data of the achievements and makes each build's service identifiers. Position
 * ties it together: the short names, the table rows and the identifiers all follow the order of
 * AchievementId, so a key used as an index finds its entry in each. gameServiceIds builds an
 * identifier from the short name, or on Android from the index alone, while the table is handed
 * out on its own. A new achievement therefore has to go in at the same position in the enum, the
 * names and the table, and be counted in ACHIEVEMENT_COUNT.
 */
#include "player/achievements.h"

namespace {

using F = AchievementFamily;

// The short name of each achievement, from which every service's
// identifier is made.
constexpr std::array<std::string_view, ACHIEVEMENT_COUNT> kShortNames = {
    "played.frenzy",  "played.tumbrix", "played.panic",   "level.10",   "level.20",   "level.30",
    "level.40",       "level.50",       "level.100",      "levels.50",  "levels.100", "levels.500",
    "levels.1000",    "points.1m",      "points.5m",      "points.10m", "points.50m", "points.100m",
    "survived.speed", "survived.storm", "survived.virus", "stars.1k",   "stars.10k",  "stars.100k",
    "frenzy.120s",    "frenzy.180s",    "frenzy.240s"};

// Numbers count from 1 and are padded to two digits, so index 0 ends in 01 and index 26 in 27. The
// index must stay below 99: with three digits the unsigned 2 - n.size() would wrap to a huge
// length and the string constructor would throw.
std::string googlePlayId(int index) {
    // The service's opaque identifiers are 18 characters long.
    std::string n = std::to_string(index + 1);
    return "CgkIprismoraEAIQ" + std::string(2 - n.size(), '0') + n;
}

}  // namespace

const std::array<AchievementInfo, ACHIEVEMENT_COUNT>& achievementTable() {
    // Built on the first call and shared by reference afterwards, so callers may keep the
    // reference. In the playedMode rows a 0 is a real mode number; in the survived rows it only
    // fills the field.
    static const std::array<AchievementInfo, ACHIEVEMENT_COUNT> table = {{
        {ACHIEVEMENT_ID_PLAYED_FRENZY_MODE, "Frenzied Fingers", F::playedMode, 2},
        {ACHIEVEMENT_ID_PLAYED_TUMBRIX_MODE, "Chilled", F::playedMode, 0},
        {ACHIEVEMENT_ID_PLAYED_PANIC_MODE, "Don't Panic!", F::playedMode, 1},
        {ACHIEVEMENT_ID_REACHED_LEVEL_10, "Beginner", F::reachedLevel, 10},
        {ACHIEVEMENT_ID_REACHED_LEVEL_20, "Apprentice", F::reachedLevel, 20},
        {ACHIEVEMENT_ID_REACHED_LEVEL_30, "Rookie", F::reachedLevel, 30},
        {ACHIEVEMENT_ID_REACHED_LEVEL_40, "Ninja", F::reachedLevel, 40},
        {ACHIEVEMENT_ID_REACHED_LEVEL_50, "Master", F::reachedLevel, 50},
        {ACHIEVEMENT_ID_REACHED_LEVEL_100, "Grand Master", F::reachedLevel, 100},
        {ACHIEVEMENT_ID_PLAYED_50_LEVELS, "Adept", F::playedLevels, 50},
        {ACHIEVEMENT_ID_PLAYED_100_LEVELS, "Maestro", F::playedLevels, 100},
        {ACHIEVEMENT_ID_PLAYED_500_LEVELS, "Maven", F::playedLevels, 500},
        {ACHIEVEMENT_ID_PLAYED_1000_LEVELS, "Veteran", F::playedLevels, 1000},
        {ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS, "Millionaire", F::points, 1000000},
        {ACHIEVEMENT_ID_ACHIEVING_5_MIL_POINTS, "Climber", F::points, 5000000},
        {ACHIEVEMENT_ID_ACHIEVING_10_MIL_POINTS, "Journeyman", F::points, 10000000},
        {ACHIEVEMENT_ID_ACHIEVING_50_MIL_POINTS, "Top Ranker", F::points, 50000000},
        {ACHIEVEMENT_ID_ACHIEVING_100_MIL_POINTS, "Leader", F::points, 100000000},
        {ACHIEVEMENT_ID_SURVIVING_SPEED_DEMON, "Need for Speed", F::survived, 0},
        {ACHIEVEMENT_ID_SURVIVING_BLOCK_STORM, "Storm Chaser", F::survived, 0},
        {ACHIEVEMENT_ID_SURVIVING_VIRUS, "Doctor in the House", F::survived, 0},
        {ACHIEVEMENT_ID_COLLECTING_1K_STARS, "Gold Digger", F::stars, 1000},
        {ACHIEVEMENT_ID_COLLECTING_10K_STARS, "Mr Miser", F::stars, 10000},
        {ACHIEVEMENT_ID_COLLECTING_100K_STARS, "Bank Robber", F::stars, 100000},
        {ACHIEVEMENT_ID_PLAY_120S_FRENZY, "Extra Time", F::frenzySeconds, 120},
        {ACHIEVEMENT_ID_PLAY_180S_FRENZY, "Stop the Clock", F::frenzySeconds, 180},
        {ACHIEVEMENT_ID_PLAY_240S_FRENZY, "Time Traveller", F::frenzySeconds, 240},
    }};
    return table;
}

// Builds a new set on each call. Index 3, for example, becomes prismora_amzn_level.10 on Amazon, a
// number ending in 04 on Android and prismora.level.10 elsewhere.
GameServiceIds gameServiceIds(BuildFlavour flavour) {
    GameServiceIds ids;
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i) {
        const std::string name(kShortNames[static_cast<std::size_t>(i)]);
        std::string& id = ids.achievements[static_cast<std::size_t>(i)];
        // There is no default case: a new flavour needs a case here and in the switch below, or
        // its identifiers stay empty.
        switch (flavour) {
            case BuildFlavour::amazon:
                id = "prismora_amzn_" + name;
                break;
            case BuildFlavour::android:
                id = googlePlayId(i);
                break;
            case BuildFlavour::iOS:
            case BuildFlavour::desktop:
                id = "prismora." + name;
                break;
        }
    }
    switch (flavour) {
        case BuildFlavour::amazon:
            ids.leaderboard = "prismora_amzn_leaderboard";
            break;
        case BuildFlavour::android:
            // Ends in 00, which googlePlayId does not produce for an achievement because it counts
            // from 1.
            ids.leaderboard = "CgkIprismoraEAIQ00";
            break;
        case BuildFlavour::iOS:
        case BuildFlavour::desktop:
            ids.leaderboard = "prismora.leaderboard";
            break;
    }
    return ids;
}
