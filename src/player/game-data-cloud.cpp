/*
 * Moves saved games and holdings between the game and the synchronisation service, and parses each
 * text that comes back before using it. Saved games go out through `saveGameString`, which also
 * notes the key, and come back through `decode`. Sync events lead to `checkConflicts`, which looks
 * at the noted keys alone and compares the two decoded games. Holdings take another path: a timer
 * calls `merge`, which hands the cloud's values to `CloudHoldings`. Conflicts are noticed only
 * after `init`, and the merge needs `startPoll`.
 */
#include "player/game-data-cloud.h"

#include <cmath>
#include <cstdlib>

#include "platform/log.h"
#include "player/ostrel-record.h"
#include "tvn/timer.h"

namespace {

constexpr const char* kDataMap = "data";
constexpr std::size_t kMaxText = 1 << 20;
constexpr int kMaxDepth = 64;

std::string gameKey(int mode) { return "game" + std::to_string(mode); }

// A JSON record within the size and depth a saved game can have.
std::optional<Record> parseBounded(const std::string& text) {
    if (text.size() > kMaxText) return std::nullopt;
    bool tooDeep = false;
    Record r = Record::parse(
        text,
        [&](int depth, Record::parse_event_t, Record&) {
            // Returning false makes the parser drop the value but read on, so the flag is what
            // tells a cut-down record from a whole one.
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || r.is_discarded()) return std::nullopt;
    return r;
}

// A holding as the cloud wrote it: a whole number of 0 or more, else null.
Record wholeCount(const std::optional<std::string>& text) {
    // Eighteen digits fit a 64-bit integer, whose largest value has nineteen, so the conversion
    // cannot overflow. "042" gives 42; "-5" and "1.5" give null.
    if (!text || text->empty() || text->size() > 18) return nullptr;
    for (char c : *text)
        if (c < '0' || c > '9') return nullptr;
    return std::strtoll(text->c_str(), nullptr, 10);
}

}  // namespace

GameDataCloud::GameDataCloud(CloudSyncService& service, TVNTimer& timers, engine::Log& log, SavedGameCheck check)
    : service_(service), timers_(timers), log_(log), check_(std::move(check)) {}

GameDataCloud::~GameDataCloud() {
    // Timer and listener both call back with `this`, so they must be gone before the object is.
    stopPoll();
    service_.events().remove(listener_);
}

void GameDataCloud::init() {
    if (listener_) return;
    listener_ = service_.events().add([this](CloudSyncEvent event) {
        // This device's own write may be what uncovers a conflict, so a finished upload is a
        // reason to look as well.
        if (event == CloudSyncEvent::newData || event == CloudSyncEvent::uploadComplete) checkConflicts();
    });
}

void GameDataCloud::startPoll(CloudHoldings& holdings) {
    // Replaced even while a poll runs, so the next tick uses the newest holdings; the object must
    // live until polling has stopped.
    holdings_ = &holdings;
    if (loadedCloudData_ || polling()) return;
    checkTimer_ = timers_.startTimer(
        POLL_MS, [this] { merge(); }, 0);
}

void GameDataCloud::stopPoll() {
    if (checkTimer_) timers_.cancel(checkTimer_);
    checkTimer_ = {};
}

bool GameDataCloud::polling() const { return timers_.isAlive(checkTimer_); }

void GameDataCloud::merge() {
    // Returning here leaves the timer running, so the next tick tries again.
    if (!service_.isReady() || !holdings_) return;
    const CloudHoldingsCopy cloud = loadCloudData();
    // Both syncs are called whatever the first answers. When neither changes a value the flag
    // stays false, and a later `startPoll` polls again.
    if (holdings_->syncEnergy(cloud.energy)) loadedCloudData_ = true;
    if (holdings_->syncHoldings(cloud.stars, cloud.lives, cloud.items ? &*cloud.items : nullptr))
        loadedCloudData_ = true;
    holdings_->refreshHud();
    stopPoll();
}

void GameDataCloud::saveGame(int mode, const SavedGame& game) { saveGameString(gameKey(mode), game.toRecord().dump()); }

std::optional<SavedGame> GameDataCloud::loadGame(int mode) {
    const auto text = getGameString(gameKey(mode));
    if (!text) return std::nullopt;
    std::string problem;
    auto game = decode(*text, problem);
    if (!game) log_.print("cloud saved game " + gameKey(mode) + " ignored: " + problem);
    return game;
}

void GameDataCloud::saveGameString(const std::string& key, const std::string& text) {
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    service_.setDeveloperString(key, text);
}

std::optional<std::string> GameDataCloud::getGameString(const std::string& key) const {
    return service_.developerString(key).value;
}

void GameDataCloud::saveCloudData(long long energy, long long stars, long long lives, const Record& items) {
    service_.setLatestString(kDataMap, "energy", std::to_string(energy));
    // Stars are stored under "money"; `loadCloudData` reads the same name, so the two must change
    // together.
    service_.setLatestString(kDataMap, "money", std::to_string(stars));
    service_.setLatestString(kDataMap, "lives", std::to_string(lives));
    service_.setLatestString(kDataMap, "items", items.dump());
}

CloudHoldingsCopy GameDataCloud::loadCloudData() const {
    CloudHoldingsCopy copy{nullptr, nullptr, nullptr, std::nullopt};
    for (const std::string& key : service_.latestKeys(kDataMap)) {
        const auto text = service_.latestString(kDataMap, key);
        if (key == "energy")
            copy.energy = wholeCount(text);
        else if (key == "money")
            copy.stars = wholeCount(text);
        else if (key == "lives")
            copy.lives = wholeCount(text);
        else if (key == "items" && text) {
            auto items = text->find(ostrelRecord::MARKER) != std::string::npos ? ostrelRecord::parse(*text)
                                                                               : parseBounded(*text);
            if (items && items->is_object()) copy.items = std::move(*items);
        }
    }
    return copy;
}

std::optional<SavedGame> GameDataCloud::decode(const std::string& text, std::string& problem) const {
    const bool earlier = text.find(ostrelRecord::MARKER) != std::string::npos;
    auto record = earlier ? ostrelRecord::parse(text) : parseBounded(text);
    if (!record || !record->is_object()) {
        problem = earlier ? "not a record in the earlier form" : "not a JSON record";
        return std::nullopt;
    }
    // The level is required here because `checkConflicts` reads it untested, and reading a missing
    // key from a const record is undefined.
    const auto level = record->find("levelData");
    if (level == record->end() || !level->is_object() || !level->contains("level") || !(*level)["level"].is_number()) {
        problem = "no level";
        return std::nullopt;
    }
    SavedGame game = SavedGame::fromRecord(*record);
    if (!check_(game, problem)) return std::nullopt;
    return game;
}

void GameDataCloud::checkConflicts() {
    for (const std::string& key : keys_) {
        const CloudDeveloperString s = service_.developerString(key);
        if (!s.inConflict) continue;
        // Only "game" and one more character pass, such as "game3"; a key of another shape stays
        // in conflict.
        if (key.size() != 5 || key.rfind("game", 0) != 0) continue;
        std::string deviceProblem, cloudProblem;
        const auto device = decode(s.deviceValue, deviceProblem);
        const auto cloud = decode(s.cloudValue, cloudProblem);
        std::string chosen;
        if (device && cloud) {
            // Level 7 on the device and 9 in the cloud keep the cloud's text; 9 and 9 keep the
            // device's. The text itself is written back, not a re-encoded game.
            chosen = device->levelData["level"].get<double>() >= cloud->levelData["level"].get<double>() ? s.deviceValue
                                                                                                         : s.cloudValue;
        } else if (device) {
            chosen = s.deviceValue;
        } else if (cloud) {
            chosen = s.cloudValue;
        } else {
            // Neither is a saved game: the device's own text stays.
            log_.print("cloud conflict on " + key + ": neither text is a saved game (" + deviceProblem + "; " +
                       cloudProblem + ")");
            chosen = s.deviceValue;
        }
        service_.resolveConflict(key, chosen);
    }
}
