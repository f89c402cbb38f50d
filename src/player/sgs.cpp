/*
 * Turns play events into achievement reports. A typical report updates a counter in the audit
 * record, compares the result with the thresholds of one family, and passes each one met to
 * `reportAchievement`, which handles the reward, the unlock and the save. The counters change in
 * memory only; `reportAchievement` is the one place here that saves them.
 */
#include "player/sgs.h"

#include "player/achievement-reward.h"
#include "player/game-service.h"

Sgs::Sgs(AuditStore& audit, GameService& service, AchievementReward& rewards, BuildFlavour flavour)
    : audit_(audit), service_(service), rewards_(rewards), ids_(gameServiceIds(flavour)) {}

void Sgs::init() { service_.start(); }

// The key's number is used directly as an index, so it must be a real achievement key.
const std::string& Sgs::idOf(AchievementId key) const { return ids_.achievements[static_cast<std::size_t>(key)]; }

// An id outside this build's set gives nothing; `reportAchievement` still records and sends such
// an id but grants no reward.
std::optional<AchievementId> Sgs::keyOf(const std::string& id) const {
    for (const AchievementInfo& a : achievementTable())
        if (idOf(a.key) == id) return a.key;
    return std::nullopt;
}

void Sgs::showLeaderboard(const std::string& leaderboardId) {
    service_.showLeaderboard(leaderboardId.empty() ? ids_.leaderboard : leaderboardId);
}

void Sgs::showAchievements() { service_.showAchievements(); }

void Sgs::submitScore(const std::string& leaderboardId, long long score, int mode) {
    service_.submitScore(leaderboardId.empty() ? ids_.leaderboard : leaderboardId, score, mode);
}

void Sgs::unlockAchievement(const std::string& id) { service_.unlockAchievement(id); }

Record& Sgs::audit() {
    Record& a = audit_.audit();
    // Replaces a damaged or missing record in the store itself, so the writers below can index it
    // by key.
    if (!a.is_object()) a = Record::object();
    return a;
}

Record& Sgs::map(const std::string& key) {
    Record& a = audit();
    auto it = a.find(key);
    // An entry of another type is discarded for an empty map.
    if (it == a.end() || !it->is_object()) a[key] = Record::object();
    return a[key];
}

long long Sgs::counter(const std::string& key) const {
    const Record& a = audit_.audit();
    if (!a.is_object()) return 0;
    auto it = a.find(key);
    // Reads without repairing, as it is const. Text counts as 0 here, and a fraction is cut, so
    // 12.7 reads as 12.
    if (it == a.end() || !it->is_number()) return 0;
    return it->is_number_float() ? static_cast<long long>(it->get<double>()) : it->get<long long>();
}

long long Sgs::raise(const std::string& key, long long value) {
    // With 12 stored, a report of 9 answers 12, so thresholds met earlier are reported again and
    // their unlocks resent.
    const long long now = std::max(counter(key), value);
    audit()[key] = now;
    return now;
}

long long Sgs::add(const std::string& key, long long value) {
    const long long now = counter(key) + value;
    audit()[key] = now;
    return now;
}

void Sgs::reportAchievement(const std::string& id) {
    // Entered before the reward is granted: a reward that leads to another
    // report (stars that meet a star achievement) finds this one rewarded.
    const bool firstOnDevice = !map("localAchievementsUnlocked").contains(id);
    map("localAchievementsUnlocked")[id] = true;
    // This map feeds `unlockedAchievements`, while the local one alone decides about the reward.
    map("achievementsUnlocked")[id] = true;
    if (firstOnDevice) {
        if (auto key = keyOf(id)) rewards_.unlockedAchievement(*key, id);
    }
    unlockAchievement(id);
    // Saved last, so changes made to the record while the reward was granted are included.
    audit_.saveAudit();
}

void Sgs::reportMet(AchievementFamily family, long long value) {
    for (const AchievementInfo& a : achievementTable())
        if (a.family == family && value >= a.threshold) reportAchievement(idOf(a.key));
}

void Sgs::reportPlayedGameMode(int mode) {
    map("playedMode")[std::to_string(mode)] = true;
    // Here the threshold holds a mode's number, so it must match exactly; "at least" would also
    // unlock lower modes.
    for (const AchievementInfo& a : achievementTable())
        if (a.family == AchievementFamily::playedMode && a.threshold == mode) reportAchievement(idOf(a.key));
}

void Sgs::reportReachedLevel(int level) { reportMet(AchievementFamily::reachedLevel, raise("maxLevelReached", level)); }

void Sgs::reportPlayedLevel(int count) { reportMet(AchievementFamily::playedLevels, add("levelsPlayed", count)); }

void Sgs::reportAchievingPoints(long long score) {
    reportMet(AchievementFamily::points, raise("pointsAchieved", score));
}

void Sgs::reportCollectedStars(long long count) { reportMet(AchievementFamily::stars, add("starsCollected", count)); }

void Sgs::reportPlayedFrenzyTime(int seconds) {
    reportMet(AchievementFamily::frenzySeconds, raise("secondsPlayedFrenzy", seconds));
}

std::vector<AchievementId> Sgs::unlockedAchievements() const {
    std::vector<AchievementId> out;
    const Record& a = audit_.audit();
    // Presence is tested first because indexing a const JSON object with an absent key is
    // undefined.
    if (!a.is_object() || !a.contains("achievementsUnlocked") || !a["achievementsUnlocked"].is_object()) return out;
    const Record& unlocked = a["achievementsUnlocked"];
    for (const AchievementInfo& info : achievementTable())
        if (unlocked.contains(idOf(info.key))) out.push_back(info.key);
    return out;
}
